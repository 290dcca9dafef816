// Counts every heap allocation of the process (malloc, calloc, realloc,
// aligned_alloc, posix_memalign, memalign and every form of operator new), so
// tests can assert that a code path allocates nothing. Link
// halvex_test_support; the counter is live from the start of the process.
#pragma once

#include <cstddef>
#include <cstdint>

namespace halvex::test {

// Allocations made so far, on any thread.
std::uint64_t AllocationCount() noexcept;

// The largest single request (in bytes) since the last reset, on any thread;
// the reset returns the value it cleared.
std::size_t ResetLargestAllocation() noexcept;
std::size_t LargestAllocation() noexcept;

// Blocks allocated and not yet freed (plain builds; the sanitizer builds
// count allocations only).
std::int64_t LiveAllocations() noexcept;

// Plain builds only: the operator new call after `successes` more succeed
// throws std::bad_alloc (once); negative turns it off.
bool CanFailAllocations() noexcept;
void FailNewAfter(std::int64_t successes) noexcept;

// Allocations made since the scope began.
class AllocationScope {
 public:
  AllocationScope() noexcept : start_(AllocationCount()) {}
  std::uint64_t count() const noexcept { return AllocationCount() - start_; }

 private:
  std::uint64_t start_;
};

}  // namespace halvex::test
