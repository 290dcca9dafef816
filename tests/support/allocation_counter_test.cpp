#include "support/allocation_counter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Keeps the compiler from pairing away a new with its delete.
template <typename T>
T* Escape(T* p) {
  asm volatile("" : : "g"(p) : "memory");
  return p;
}

struct alignas(128) Overaligned {
  char bytes[128];
};

struct Case {
  const char* name;
  std::function<void()> allocate;
};

TEST(AllocationCounterTest, CountsEveryFormOfAllocation) {
  const std::vector<Case> cases = {
      {"malloc", [] { std::free(Escape(std::malloc(24))); }},
      {"calloc", [] { std::free(Escape(std::calloc(3, 8))); }},
      {"realloc", [] { std::free(Escape(std::realloc(nullptr, 40))); }},
#if defined(_WIN32)
      // The Windows runtime's aligned blocks (aligned new's too).
      {"_aligned_malloc", [] { _aligned_free(Escape(_aligned_malloc(128, 64))); }},
#else
      {"aligned_alloc", [] { std::free(Escape(std::aligned_alloc(64, 128))); }},
      {"posix_memalign",
       [] {
         void* p = nullptr;
         ASSERT_EQ(posix_memalign(&p, 64, 100), 0);
         std::free(Escape(p));
       }},
      {"memalign", [] { std::free(Escape(memalign(32, 64))); }},
#endif
      {"new", [] { delete Escape(new int(1)); }},
      {"new[]", [] { delete[] Escape(new int[7]); }},
      {"nothrow new", [] { delete Escape(new (std::nothrow) int(2)); }},
      {"nothrow new[]", [] { delete[] Escape(new (std::nothrow) int[5]); }},
      {"aligned new", [] { delete Escape(new Overaligned); }},
      {"aligned new[]", [] { delete[] Escape(new Overaligned[2]); }},
      {"aligned nothrow new", [] { delete Escape(new (std::nothrow) Overaligned); }},
      {"string growth", [] { std::string s(100, 'x'); Escape(s.data()); }},
  };
  for (const Case& c : cases) {
    halvex::test::AllocationScope scope;
    c.allocate();
    EXPECT_GE(scope.count(), 1u) << c.name;
  }
}

TEST(AllocationCounterTest, CountsNothingWithoutAllocation) {
  int values[16] = {};
  halvex::test::AllocationScope scope;
  for (int i = 0; i < 16; ++i) values[i] = i * i;
  Escape(values);
  EXPECT_EQ(scope.count(), 0u);
}

TEST(AllocationCounterTest, AlignedBlocksAreAligned) {
  std::unique_ptr<Overaligned> p(new Overaligned);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p.get()) % 128, 0u);
#if defined(_WIN32)
  void* q = _aligned_malloc(512, 256);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(q) % 256, 0u);
  _aligned_free(q);
#else
  void* q = std::aligned_alloc(256, 512);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(q) % 256, 0u);
  std::free(q);
#endif
}

}  // namespace
