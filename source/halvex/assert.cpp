#include "halvex/assert.h"

#include <cstdio>
#include <cstdlib>

namespace halvex {

void AssertFailed(const char* expression, const char* file, int line) noexcept {
  std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace halvex
