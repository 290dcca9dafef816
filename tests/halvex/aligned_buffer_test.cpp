#include "halvex/aligned_buffer.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <new>

#include "halvex/numeric.h"

namespace {

using halvex::AlignedBuffer;

TEST(AlignedCalloc, AlignedZeroedWithSlackAndOffsetByte) {
  for (std::size_t n : {0u, 1u, 63u, 64u, 1000u}) {
    auto* p = static_cast<unsigned char*>(halvex::AlignedCalloc(n));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u) << n;
    EXPECT_GE(p[-1], 1) << n;
    EXPECT_LE(p[-1], 64) << n;
    const std::size_t readable = halvex::SlackPoisoned() ? n : n + 64;
    for (std::size_t i = 0; i < readable; ++i) ASSERT_EQ(p[i], 0) << n << " at " << i;
    halvex::AlignedFree(p);  // a wrong step back shows under the address sanitizer
  }
}

// One element past a buffer's end lands in the slack: the sanitizer build
// reports it (an off-by-one there once passed every test).
TEST(AlignedBufferDeathTest, AnOverrunIntoTheSlackIsReported) {
  if (!halvex::SlackPoisoned()) GTEST_SKIP() << "only the address-sanitizer build poisons the slack";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const std::uint32_t n : {1u, 16u, 17u, 1000u}) {
    EXPECT_DEATH(
        {
          AlignedBuffer<float> b(n);
          volatile float* data = b.data();
          data[n] = 1.0f;
        },
        "AddressSanitizer") << n;
    EXPECT_DEATH(
        {
          AlignedBuffer<float> b(n);
          volatile float* data = b.data();
          static_cast<void>(data[n + 15]);
        },
        "AddressSanitizer") << n;
  }
}

TEST(AlignedCalloc, HugeCountThrowsInsteadOfWrapping) {
  EXPECT_THROW(halvex::AlignedCalloc(SIZE_MAX - 10), std::bad_alloc);
  // A byte count beyond the address space (as 16-byte elements give on a
  // 32-bit build) throws before anything is allocated.
  struct Huge {
    unsigned char bytes[std::size_t{1} << (sizeof(std::size_t) * 8 - 8)];
  };
  AlignedBuffer<Huge> b;
  EXPECT_THROW(b.resize(1024), std::bad_alloc);
  EXPECT_EQ(b.capacity(), 0u);
  EXPECT_EQ(b.data(), nullptr);
}

TEST(AlignedBuffer, ResizeGrowsKeepsAndNeverClearsWithinCapacity) {
  AlignedBuffer<float> b;
  EXPECT_EQ(b.size(), 0u);
  EXPECT_EQ(b.capacity(), 0u);
  EXPECT_EQ(b.data(), nullptr);
  b.resize(5);
  EXPECT_EQ(b.capacity(), 5u);
  for (float v : b) EXPECT_EQ(v, 0.0f);
  for (int i = 0; i < 5; ++i) b[i] = static_cast<float>(i + 1);
  b.resize(6);
  EXPECT_EQ(b.capacity(), 10u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b[i], i + 1.0f);
  EXPECT_EQ(b[5], 0.0f);
  b.resize(3);
  b.resize(5);
  EXPECT_EQ(b[3], 4.0f);
  EXPECT_EQ(b[4], 5.0f);
  const float* block = b.data();
  b.resize(0);
  EXPECT_EQ(b.data(), block);
  EXPECT_EQ(b.capacity(), 10u);
  b.resize(25);  // larger than twice the capacity: exactly the request
  EXPECT_EQ(b.capacity(), 25u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.data()) % 64, 0u);
}

TEST(AlignedBuffer, FillAndRangeConstructors) {
  AlignedBuffer<float> ones(32, 1.0f);
  EXPECT_EQ(ones.size(), 32u);
  for (float v : ones) EXPECT_EQ(v, 1.0f);
  const std::complex<float> taps[] = {{1, 2}, {3, 4}, {5, 6}};
  AlignedBuffer<std::complex<float>> fir(std::begin(taps), std::end(taps));
  EXPECT_EQ(fir.size(), 3u);
  EXPECT_EQ(fir.capacity(), 3u);
  EXPECT_EQ(fir[2], std::complex<float>(5, 6));
}

TEST(AlignedBuffer, CopiesDeeplyMovesByTakingAndSurvivesSelfAssignment) {
  AlignedBuffer<double> a(4, 2.5);
  AlignedBuffer<double> b(a);
  EXPECT_NE(b.data(), a.data());
  EXPECT_EQ(b[3], 2.5);
  b[0] = 7;
  EXPECT_EQ(a[0], 2.5);

  AlignedBuffer<double>& same = a;
  a = same;
  EXPECT_EQ(a.size(), 4u);
  EXPECT_EQ(a[3], 2.5);

  const double* block = a.data();
  AlignedBuffer<double> moved(std::move(a));
  EXPECT_EQ(moved.data(), block);
  EXPECT_EQ(a.data(), nullptr);
  EXPECT_EQ(a.size(), 0u);
  EXPECT_EQ(a.capacity(), 0u);

  AlignedBuffer<double> target(8, 1.0);
  target = std::move(moved);
  EXPECT_EQ(target.data(), block);
  EXPECT_EQ(moved.data(), nullptr);

  // An empty source keeps the target's block and capacity, size 0.
  AlignedBuffer<double> empty;
  const double* kept = target.data();
  target = empty;
  EXPECT_EQ(target.size(), 0u);
  EXPECT_EQ(target.data(), kept);
  EXPECT_EQ(target.capacity(), 4u);
}

TEST(Numeric, CeilPowerOf2) {
  const std::pair<std::uint32_t, std::uint32_t> table[] = {
      {0, 0}, {1, 1}, {2, 2}, {3, 4}, {1024, 1024}, {1025, 2048}, {1u << 31, 1u << 31}, {(1u << 31) + 1, 0},
      {0xFFFFFFFFu, 0}};
  for (const auto& [in, out] : table) EXPECT_EQ(halvex::CeilPowerOf2(in), out) << in;
  EXPECT_EQ(halvex::CeilPowerOf2(64), 64);
  EXPECT_EQ(halvex::CeilPowerOf2(3), 4);
  static_assert(std::is_same_v<decltype(halvex::CeilPowerOf2(3)), int>);
}

TEST(Numeric, StepIndexFromNormalized) {
  const std::pair<float, int> table[] = {{-0.5f, 0},        {0.0f, 0}, {0.1666f, 0}, {1.0f / 6.0f, 1},
                                         {0.17f, 1},        {0.5f, 2}, {0.84f, 3},   {1.0f, 3},
                                         {2.0f, 3},         {0.49999991f, 1},         {NAN, 3}};
  for (const auto& [x, index] : table) EXPECT_EQ(halvex::StepIndexFromNormalized(x), index) << x;
}

TEST(Numeric, ToggleFromNormalized) {
  const std::pair<float, int> table[] = {{0.4999f, 0}, {0.49999997f, 0}, {0.5f, 1}, {NAN, 1}, {-1.0f, 0}, {3.0f, 1}};
  for (const auto& [x, on] : table) EXPECT_EQ(halvex::ToggleFromNormalized(x), on) << x;
}

}  // namespace
