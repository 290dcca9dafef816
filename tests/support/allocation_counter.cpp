#include "allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HALVEX_SANITIZER_ALLOCATOR 1
#endif

namespace {

std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::size_t> g_largest{0};
std::atomic<std::uint64_t> g_frees{0};
// Operator new calls left before one fails; negative: none fails.
std::atomic<std::int64_t> g_new_countdown{-1};

inline void CountFree(const void* p) noexcept {
  if (p != nullptr) g_frees.fetch_add(1, std::memory_order_relaxed);
}

// True when this operator new is to fail.
inline bool InjectedFailure() noexcept {
  std::int64_t left = g_new_countdown.load(std::memory_order_relaxed);
  while (left >= 0) {
    if (g_new_countdown.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) return left == 0;
  }
  return false;
}

inline void Count(std::size_t size) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  std::size_t seen = g_largest.load(std::memory_order_relaxed);
  while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
}

}  // namespace

namespace halvex::test {

std::uint64_t AllocationCount() noexcept { return g_allocations.load(std::memory_order_relaxed); }

std::size_t ResetLargestAllocation() noexcept { return g_largest.exchange(0, std::memory_order_relaxed); }

std::size_t LargestAllocation() noexcept { return g_largest.load(std::memory_order_relaxed); }

std::int64_t LiveAllocations() noexcept {
  return static_cast<std::int64_t>(g_allocations.load(std::memory_order_relaxed) -
                                   g_frees.load(std::memory_order_relaxed));
}

bool CanFailAllocations() noexcept {
#ifdef HALVEX_SANITIZER_ALLOCATOR
  return false;
#else
  return true;
#endif
}

void FailNewAfter(std::int64_t successes) noexcept { g_new_countdown.store(successes, std::memory_order_relaxed); }

}  // namespace halvex::test

#ifdef HALVEX_SANITIZER_ALLOCATOR

// The sanitizer owns malloc and operator new; its allocator reports every
// allocation, new included, to this hook.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {

void OnMalloc(const volatile void*, std::size_t size) { Count(size); }
void OnFree(const volatile void*) {}

const int g_hooks_installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);

}  // namespace

#else

#if defined(_WIN32)

// Every call the executable makes to the C runtime's allocators (the
// statically linked C++ runtime's included) goes through its import table:
// the entries are replaced by counting forwarders when the process starts.
// Operator new, replaced below, takes its blocks from the runtime directly.
#include <malloc.h>

#include "win32/import_table.h"

namespace {

using MallocFunction = void* (*)(std::size_t);
using CallocFunction = void* (*)(std::size_t, std::size_t);
using ReallocFunction = void* (*)(void*, std::size_t);
using FreeFunction = void (*)(void*);
using AlignedMallocFunction = void* (*)(std::size_t, std::size_t);

// Null until the entries are replaced (and where one is not imported).
MallocFunction real_malloc = nullptr;
CallocFunction real_calloc = nullptr;
ReallocFunction real_realloc = nullptr;
FreeFunction real_free = nullptr;
AlignedMallocFunction real_aligned_malloc = nullptr;
FreeFunction real_aligned_free = nullptr;

void* CountedMalloc(std::size_t size) {
  Count(size);
  return real_malloc(size);
}
void* CountedCalloc(std::size_t count, std::size_t size) {
  Count(count * size);
  return real_calloc(count, size);
}
void* CountedRealloc(void* pointer, std::size_t size) {
  Count(size);
  CountFree(pointer);
  return real_realloc(pointer, size);
}
void CountedFree(void* pointer) {
  CountFree(pointer);
  real_free(pointer);
}
void* CountedAlignedMalloc(std::size_t size, std::size_t alignment) {
  Count(size);
  return real_aligned_malloc(size, alignment);
}
void CountedAlignedFree(void* pointer) {
  CountFree(pointer);
  real_aligned_free(pointer);
}

template <typename F>
void Replace(const char* name, F counted, F& real) {
  // Null when not imported: then nothing calls the forwarder, the calls go
  // uncounted and the counter's own test fails.
  real = reinterpret_cast<F>(hx_win32::ReplaceImportedFunction(name, reinterpret_cast<void*>(counted)));
}

const bool g_hooks_installed = [] {
  Replace("malloc", &CountedMalloc, real_malloc);
  Replace("calloc", &CountedCalloc, real_calloc);
  Replace("realloc", &CountedRealloc, real_realloc);
  Replace("free", &CountedFree, real_free);
  Replace("_aligned_malloc", &CountedAlignedMalloc, real_aligned_malloc);
  Replace("_aligned_free", &CountedAlignedFree, real_aligned_free);
  return true;
}();

// The runtime's own functions, uncounted (before the replacement, through the
// import table as it still is).
void* RawMalloc(std::size_t size) { return real_malloc ? real_malloc(size) : std::malloc(size); }
void* RawAlignedMalloc(std::size_t alignment, std::size_t size) {
  return real_aligned_malloc ? real_aligned_malloc(size, alignment) : _aligned_malloc(size, alignment);
}
void RawFree(void* p) { real_free ? real_free(p) : std::free(p); }
void RawAlignedFree(void* p) { real_aligned_free ? real_aligned_free(p) : _aligned_free(p); }

}  // namespace

#else


// glibc's own entry points, which the replacements forward to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) {
  Count(size);
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  Count(count * size);
  return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) {
  Count(size);
  CountFree(pointer);
  return __libc_realloc(pointer, size);
}

void free(void* pointer) {
  CountFree(pointer);
  __libc_free(pointer);
}

void* memalign(std::size_t alignment, std::size_t size) {
  Count(size);
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Count(size);
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  Count(size);
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
  void* p = __libc_memalign(alignment, size);
  if (p == nullptr && size != 0) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}

namespace {

void* RawMalloc(std::size_t size) { return __libc_malloc(size); }
void* RawAlignedMalloc(std::size_t alignment, std::size_t size) { return __libc_memalign(alignment, size); }
void RawFree(void* p) { __libc_free(p); }
void RawAlignedFree(void* p) { __libc_free(p); }

}  // namespace

#endif

namespace {

void* NewBlock(std::size_t size) {
  if (InjectedFailure()) throw std::bad_alloc();
  Count(size);
  for (;;) {
    if (void* p = RawMalloc(size == 0 ? 1 : size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* NewAlignedBlock(std::size_t size, std::align_val_t alignment) {
  if (InjectedFailure()) throw std::bad_alloc();
  Count(size);
  const auto a = static_cast<std::size_t>(alignment);
  for (;;) {
    if (void* p = RawAlignedMalloc(a < sizeof(void*) ? sizeof(void*) : a, size == 0 ? 1 : size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void FreeBlock(void* p) noexcept {
  CountFree(p);
  RawFree(p);
}

void FreeAlignedBlock(void* p) noexcept {
  CountFree(p);
  RawAlignedFree(p);
}

}  // namespace

void* operator new(std::size_t size) { return NewBlock(size); }
void* operator new[](std::size_t size) { return NewBlock(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return NewBlock(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return NewBlock(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return NewAlignedBlock(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return NewAlignedBlock(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return NewAlignedBlock(size, alignment);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return NewAlignedBlock(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

void operator delete(void* p) noexcept { FreeBlock(p); }
void operator delete[](void* p) noexcept { FreeBlock(p); }
void operator delete(void* p, std::size_t) noexcept { FreeBlock(p); }
void operator delete[](void* p, std::size_t) noexcept { FreeBlock(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { FreeBlock(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { FreeBlock(p); }
void operator delete(void* p, std::align_val_t) noexcept { FreeAlignedBlock(p); }
void operator delete[](void* p, std::align_val_t) noexcept { FreeAlignedBlock(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { FreeAlignedBlock(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { FreeAlignedBlock(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { FreeAlignedBlock(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { FreeAlignedBlock(p); }

#endif
