// Flush-to-zero and denormals-are-zero for the calling thread, scoped: the
// audio path and the chart worker run under it, so that decaying filter and
// envelope states never turn into denormal numbers, which cost many times a
// normal operation on x86.
#pragma once

// The SSE control register. With GCC and Clang it is read and written with
// the instructions themselves, so a 32-bit build without -msse still flushes
// (every CPU a host runs on has the register).
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__i386__) || defined(__x86_64__))
#define HALVEX_HAS_MXCSR 1
namespace halvex {
inline unsigned ReadMxcsr() noexcept {
  unsigned csr;
  __asm__ volatile("stmxcsr %0" : "=m"(csr));
  return csr;
}
inline void WriteMxcsr(unsigned csr) noexcept { __asm__ volatile("ldmxcsr %0" : : "m"(csr)); }
}  // namespace halvex
#elif defined(_M_X64) || defined(_M_AMD64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
#include <xmmintrin.h>
#define HALVEX_HAS_MXCSR 1
namespace halvex {
inline unsigned ReadMxcsr() noexcept { return _mm_getcsr(); }
inline void WriteMxcsr(unsigned csr) noexcept { _mm_setcsr(csr); }
}  // namespace halvex
#else
#define HALVEX_HAS_MXCSR 0
#endif

namespace halvex {

// Sets the calling thread's flush-to-zero and denormals-are-zero modes for
// its lifetime, then puts both bits back as they were, leaving the others.
// On 64-bit ARM the one FZ bit of the FPCR does both.
class ScopedDenormalFlush {
 public:
  static constexpr unsigned kFlushToZero = 0x8000;
  static constexpr unsigned kDenormalsAreZero = 0x40;

  ScopedDenormalFlush() noexcept {
#if HALVEX_HAS_MXCSR
    kept_ = ReadMxcsr() & (kFlushToZero | kDenormalsAreZero);
    WriteMxcsr(ReadMxcsr() | kFlushToZero);
    WriteMxcsr(ReadMxcsr() | kDenormalsAreZero);
#elif defined(__aarch64__)
    unsigned long long fpcr = 0;
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(fpcr));
    kept_ = static_cast<unsigned>(fpcr & kFpcrFlushToZero ? 1 : 0);
    fpcr |= kFpcrFlushToZero;
    __asm__ __volatile__("msr fpcr, %0" : : "r"(fpcr));
#endif
  }
  ~ScopedDenormalFlush() {
#if HALVEX_HAS_MXCSR
    WriteMxcsr((ReadMxcsr() & ~(kFlushToZero | kDenormalsAreZero)) | kept_);
#elif defined(__aarch64__)
    unsigned long long fpcr = 0;
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(fpcr));
    fpcr = (fpcr & ~kFpcrFlushToZero) | (kept_ ? kFpcrFlushToZero : 0);
    __asm__ __volatile__("msr fpcr, %0" : : "r"(fpcr));
#endif
  }
  ScopedDenormalFlush(const ScopedDenormalFlush&) = delete;
  ScopedDenormalFlush& operator=(const ScopedDenormalFlush&) = delete;

 private:
#if defined(__aarch64__)
  static constexpr unsigned long long kFpcrFlushToZero = 1ull << 24;
#endif
  unsigned kept_ = 0;
};

}  // namespace halvex
