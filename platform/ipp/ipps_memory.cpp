#include <cstdint>
#include <cstdlib>
#if defined(_WIN32)
#include <malloc.h>
#endif

#include "ipps.h"

namespace {
constexpr std::size_t kAlignment = 64;

void* AllocateAligned(int count, std::size_t element_size) {
  if (count <= 0) return nullptr;
  // On 32-bit builds the byte count could wrap: refuse instead.
  if (static_cast<std::size_t>(count) > (SIZE_MAX - kAlignment) / element_size) return nullptr;
  std::size_t bytes = static_cast<std::size_t>(count) * element_size;
  bytes = (bytes + kAlignment - 1) / kAlignment * kAlignment;  // aligned_alloc wants a multiple
#if defined(_WIN32)
  return _aligned_malloc(bytes, kAlignment);  // the C runtime there has no aligned_alloc
#else
  return std::aligned_alloc(kAlignment, bytes);
#endif
}
}  // namespace

extern "C" {

Ipp8u* ippsMalloc_8u(int len) { return static_cast<Ipp8u*>(AllocateAligned(len, 1)); }
Ipp32f* ippsMalloc_32f(int len) { return static_cast<Ipp32f*>(AllocateAligned(len, sizeof(Ipp32f))); }
Ipp32fc* ippsMalloc_32fc(int len) {
  return static_cast<Ipp32fc*>(AllocateAligned(len, sizeof(Ipp32fc)));
}
Ipp64f* ippsMalloc_64f(int len) { return static_cast<Ipp64f*>(AllocateAligned(len, sizeof(Ipp64f))); }
#if defined(_WIN32)
void ippsFree(void* ptr) { _aligned_free(ptr); }
#else
void ippsFree(void* ptr) { std::free(ptr); }
#endif

}  // extern "C"
