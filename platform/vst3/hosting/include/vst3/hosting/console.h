#pragma once
// What a command-line host needs to know of its console.

namespace Steinberg {

// True when the standard error stream goes to a terminal (progress lines are
// only for a person watching).
bool ErrorStreamIsTerminal();

}  // namespace Steinberg
