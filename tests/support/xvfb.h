// A private X server for the tests that open windows: Xvfb on a free display
// (24-bit, 1280x1024, no window manager), started once for the test program
// and named in DISPLAY. The program fails if Xvfb cannot be started.
#pragma once

#include <string>

namespace halvex::test {

// Starts the server and sets DISPLAY; false with a reason on failure.
bool StartXvfb(std::string* error);
void StopXvfb();

// Registers the server as a GoogleTest environment; call before RUN_ALL_TESTS
// or from a static initialiser.
void UseXvfb();

}  // namespace halvex::test
