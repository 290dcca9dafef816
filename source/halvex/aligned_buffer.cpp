#include "halvex/aligned_buffer.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define HALVEX_POISON_SLACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVEX_POISON_SLACK 1
#endif
#endif

#ifdef HALVEX_POISON_SLACK
#include <sanitizer/asan_interface.h>
#endif

namespace halvex {

namespace {
constexpr std::size_t kAlignment = 64;
// Room for the alignment step (1..64) and 64 zero bytes of slack.
constexpr std::size_t kExtra = 2 * kAlignment;
}  // namespace

void* AlignedCalloc(std::size_t n) {
  if (n > SIZE_MAX - kExtra) throw std::bad_alloc();
  auto* raw = static_cast<unsigned char*>(std::calloc(1, n + kExtra));
  if (raw == nullptr) throw std::bad_alloc();
  const auto raw_address = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (raw_address + kAlignment) & ~std::uintptr_t{kAlignment - 1};
  unsigned char* p = raw + (aligned - raw_address);
  p[-1] = static_cast<unsigned char>(aligned - raw_address);
#ifdef HALVEX_POISON_SLACK
  // Under the address sanitizer the slack past the block is poisoned, so an
  // overrun into it is reported like one past any other allocation.
  ASAN_POISON_MEMORY_REGION(p + n, (raw + n + kExtra) - (p + n));
#endif
  return p;
}

void AlignedFree(void* p) noexcept {
  auto* block = static_cast<unsigned char*>(p);
  std::free(block - block[-1]);
}

bool SlackPoisoned() noexcept {
#ifdef HALVEX_POISON_SLACK
  return true;
#else
  return false;
#endif
}

}  // namespace halvex
