#include "halvex/dft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "halvex/aligned_buffer.h"

namespace {

using halvex::Dft;
using halvex::RealDft;

TEST(DftCache, OneKindAndLengthShareAPlanKindsDoNot) {
  Dft<float> a(512);
  Dft<float> b(512);
  RealDft<float> r(512);
  RealDft<double> d(512);
  EXPECT_EQ(a.spec(), b.spec());
  EXPECT_EQ(a.spec(), halvex::GetComplexFloatDftSpec(512));
  EXPECT_NE(a.spec(), r.spec());
  EXPECT_NE(r.spec(), d.spec());
  EXPECT_NE(Dft<float>(256).spec(), a.spec());
  // A copy shares the plan and owns a work area with the same bytes.
  RealDft<float> copy(r);
  EXPECT_EQ(copy.spec(), r.spec());
  ASSERT_GT(r.work().size(), 0);
  EXPECT_NE(copy.work().data(), r.work().data());
  EXPECT_EQ(std::memcmp(copy.work().data(), r.work().data(), static_cast<std::size_t>(r.work().size())), 0);
  // The complex kind needs no work area.
  EXPECT_EQ(a.spec()->work_buffer_size, 0);
  EXPECT_EQ(a.work().data(), nullptr);
}

TEST(Dft, ComplexImpulsesAreUnscaledWithTheForwardSign) {
  for (int n : {7, 16, 1024}) {
    Dft<float> dft(n);
    halvex::AlignedBuffer<std::complex<float>> x(static_cast<std::uint32_t>(n)), y(static_cast<std::uint32_t>(n));
    x[0] = 1;
    dft.Forward(x.data(), y.data());
    for (int k = 0; k < n; ++k) ASSERT_EQ(y[k], std::complex<float>(1, 0)) << n << " " << k;
    x[0] = 0;
    x[1] = 1;
    dft.Forward(x.data(), y.data());
    for (int k = 0; k < n; ++k) {
      ASSERT_NEAR(y[k].real(), std::cos(2 * M_PI * k / n), 1e-6);
      ASSERT_NEAR(y[k].imag(), -std::sin(2 * M_PI * k / n), 1e-6);
    }
    dft.Inverse(y.data(), x.data());  // unscaled: n times the impulse
    ASSERT_NEAR(x[1].real(), n, 1e-3 * n);
    ASSERT_NEAR(std::abs(x[0]), 0, 1e-3);
  }
}

TEST(Dft, UnalignedArraysGiveTheAlignedResult) {
  const int n = 64;
  Dft<float> dft(n);
  halvex::AlignedBuffer<std::complex<float>> x(n + 1), y(n + 1), z(n + 1);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> u(-1, 1);
  for (int i = 1; i <= n; ++i) x[i] = {u(rng), u(rng)};
  dft.Forward(x.data() + 1, y.data() + 1);
  dft.Forward(x.data() + 1, z.data());
  halvex::AlignedBuffer<std::complex<float>> a(n), b(n);
  std::memcpy(a.data(), x.data() + 1, n * sizeof(a[0]));
  dft.Forward(a.data(), b.data());
  // Other codelets may run on unaligned arrays: equal to rounding.
  for (int k = 0; k < n; ++k) {
    ASSERT_NEAR(std::abs(y[k + 1] - b[k]), 0, 1e-5) << k;
    ASSERT_NEAR(std::abs(z[k] - b[k]), 0, 1e-5) << k;
  }
}

template <typename T>
void CheckRealRoundTrip(int n, double tol) {
  RealDft<T> dft(n);
  halvex::AlignedBuffer<T> x(static_cast<std::uint32_t>(n)), back(static_cast<std::uint32_t>(n));
  halvex::AlignedBuffer<T> ccs(static_cast<std::uint32_t>(n + 2));
  for (int i = 0; i < n; ++i) x[i] = static_cast<T>(std::sin(0.37 * i) + 0.01 * i);
  dft.Forward(x.data(), ccs.data());
  EXPECT_EQ(ccs[1], 0);
  if (n % 2 == 0) {
    EXPECT_EQ(ccs[n + 1], 0);
  }
  double peak = 0;
  double err = 0;
  for (int k = 0; k <= n / 2; ++k) {
    std::complex<double> ref = 0;
    for (int i = 0; i < n; ++i) ref += static_cast<double>(x[i]) * std::polar(1.0, -2 * M_PI * k * i / n);
    peak = std::max(peak, std::abs(ref));
    err = std::max(err, std::abs(ref - std::complex<double>(ccs[2 * k], ccs[2 * k + 1])));
  }
  EXPECT_LT(err / peak, tol) << n;
  // The inverse leaves its input as it was, byte for byte.
  halvex::AlignedBuffer<T> before(ccs);
  dft.Backward(ccs.data(), back.data());
  EXPECT_EQ(std::memcmp(before.data(), ccs.data(), (n + 2) * sizeof(T)), 0) << n;
  for (int i = 0; i < n; ++i) ASSERT_NEAR(back[i], n * x[i], tol * n * 20) << n << " " << i;
}

TEST(RealDft, FloatForwardBackwardAndUntouchedInput) {
  for (int n : {2, 16, 64, 1000, 2048}) CheckRealRoundTrip<float>(n, 1e-5);
}

TEST(RealDft, DoubleForwardBackward) {
  for (int n : {2, 64, 2048}) CheckRealRoundTrip<double>(n, 1e-12);
}

// A spectrum built in the transform's own work area comes back with the bits
// of one passed from elsewhere, without the copy; nonzero imaginary parts at
// the first and last bins are ignored either way.
TEST(RealDft, BackwardFromTheWorkAreaGivesTheSameBits) {
  for (int n : {2, 32, 256, 2048}) {
    RealDft<float> dft(n);
    ASSERT_GE(dft.work().size(), static_cast<std::int32_t>((n + 2) * sizeof(float))) << n;
    halvex::AlignedBuffer<float> ccs(static_cast<std::uint32_t>(n + 2));
    std::mt19937 rng(static_cast<unsigned>(n));
    std::uniform_real_distribution<float> u(-1, 1);
    for (float& v : ccs) v = u(rng);
    halvex::AlignedBuffer<float> from_elsewhere(static_cast<std::uint32_t>(n)), from_work(static_cast<std::uint32_t>(n));
    dft.Backward(ccs.data(), from_elsewhere.data());
    auto* work = reinterpret_cast<float*>(dft.work().data());
    std::memcpy(work, ccs.data(), (n + 2) * sizeof(float));
    dft.Backward(work, from_work.data());
    EXPECT_EQ(std::memcmp(from_elsewhere.data(), from_work.data(), n * sizeof(float)), 0) << n;
  }
}

TEST(DftCache, RefusedLengthStillYieldsAnObject) {
  for (int n : {0, -1}) {
    ::testing::internal::CaptureStderr();
    Dft<float> c(n);
    RealDft<float> r(n);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.rfind("ipp dft error -", 0), 0u) << printed;
    EXPECT_EQ(c.spec()->spec_memory.size(), 0);
    EXPECT_EQ(c.spec()->work_buffer_size, 0);
    EXPECT_EQ(r.spec()->work_buffer_size, 0);
    std::complex<float> sample(3, 4);
    float real = 5;
    ::testing::internal::CaptureStderr();
    c.Forward(&sample, &sample);
    r.Forward(&real, &real);
    r.Backward(&real, &real);
    EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind("ipp dft error -", 0), 0u);
    EXPECT_EQ(sample, std::complex<float>(3, 4));
    EXPECT_EQ(real, 5.0f);
  }
}

TEST(DftCache, PlansFromManyThreadsAtOnce) {
  std::vector<std::thread> threads;
  std::vector<std::vector<const halvex::DftSpec*>> seen(4);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < 30; ++i) {
        const int n = 3000 + i;
        Dft<float> c(n);
        RealDft<float> r(n);
        RealDft<double> d(n);
        seen[t].push_back(c.spec());
        seen[t].push_back(r.spec());
        seen[t].push_back(d.spec());
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 1; t < 4; ++t) EXPECT_EQ(seen[t], seen[0]);
}

}  // namespace
