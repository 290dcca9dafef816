// The project's one assertion: holds in every build type and names the failed
// expression, the source file and the line.
#pragma once

namespace halvex {
[[noreturn]] void AssertFailed(const char* expression, const char* file, int line) noexcept;
}  // namespace halvex

#define HALVEX_ASSERT(expr) \
  ((expr) ? static_cast<void>(0) : ::halvex::AssertFailed(#expr, __FILE__, __LINE__))
