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

inline void Count() noexcept { g_allocations.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

namespace halvex::test {

std::uint64_t AllocationCount() noexcept { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace halvex::test

#ifdef HALVEX_SANITIZER_ALLOCATOR

// The sanitizer owns malloc and operator new; its allocator reports every
// allocation, new included, to this hook.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {

void OnMalloc(const volatile void*, std::size_t) { Count(); }
void OnFree(const volatile void*) {}

const int g_hooks_installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);

}  // namespace

#elif defined(_WIN32)

// Every call the executable makes to the C runtime's allocators, the
// statically linked C++ runtime's operator new included, goes through its
// import table: the entries are replaced by counting forwarders when the
// process starts.
#include "win32/import_table.h"

namespace {

using MallocFunction = void* (*)(std::size_t);
using CallocFunction = void* (*)(std::size_t, std::size_t);
using ReallocFunction = void* (*)(void*, std::size_t);
using AlignedMallocFunction = void* (*)(std::size_t, std::size_t);

MallocFunction real_malloc = nullptr;
CallocFunction real_calloc = nullptr;
ReallocFunction real_realloc = nullptr;
AlignedMallocFunction real_aligned_malloc = nullptr;

void* CountedMalloc(std::size_t size) {
  Count();
  return real_malloc(size);
}
void* CountedCalloc(std::size_t count, std::size_t size) {
  Count();
  return real_calloc(count, size);
}
void* CountedRealloc(void* pointer, std::size_t size) {
  Count();
  return real_realloc(pointer, size);
}
void* CountedAlignedMalloc(std::size_t size, std::size_t alignment) {
  Count();
  return real_aligned_malloc(size, alignment);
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
  Replace("_aligned_malloc", &CountedAlignedMalloc, real_aligned_malloc);
  return true;
}();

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
  Count();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  Count();
  return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) {
  Count();
  return __libc_realloc(pointer, size);
}

void free(void* pointer) { __libc_free(pointer); }

void* memalign(std::size_t alignment, std::size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  Count();
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
  void* p = __libc_memalign(alignment, size);
  if (p == nullptr && size != 0) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}

namespace {

void* NewBlock(std::size_t size) {
  Count();
  for (;;) {
    if (void* p = __libc_malloc(size == 0 ? 1 : size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* NewAlignedBlock(std::size_t size, std::align_val_t alignment) {
  Count();
  const auto a = static_cast<std::size_t>(alignment);
  for (;;) {
    if (void* p = __libc_memalign(a < sizeof(void*) ? sizeof(void*) : a, size == 0 ? 1 : size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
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

void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free(p); }

#endif
