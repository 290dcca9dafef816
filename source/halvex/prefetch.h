// A cache hint for small, scattered state that is used after some other work
// (a transform, say): issuing it early lets the miss overlap that work. It
// changes no result; without a compiler builtin it does nothing.
#pragma once

#include <cstddef>

namespace halvex {

// [p, p + bytes) will soon be read and written.
inline void PrefetchForWrite(const void* p, std::size_t bytes) noexcept {
#if defined(__GNUC__) || defined(__clang__)
  const char* c = static_cast<const char*>(p);
  for (std::size_t i = 0; i < bytes; i += 64) __builtin_prefetch(c + i, 1);
  if (bytes != 0) __builtin_prefetch(c + bytes - 1, 1);
#else
  (void)p;
  (void)bytes;
#endif
}

}  // namespace halvex
