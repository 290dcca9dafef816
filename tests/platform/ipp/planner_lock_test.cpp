// FFTW's planner is not thread-safe. These wrappers stand in for FFTW's
// planning functions (linked with --wrap) and record any call made without
// the layer's planner lock, or while another plan is being made.
#include <fftw3.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "halvex/dft.h"
#include "ipp_planner.h"

namespace {
std::atomic<int> calls{0};
std::atomic<int> unlocked{0};
std::atomic<int> overlapping{0};
std::atomic<int> inside{0};

struct Guard {
  Guard() {
    calls.fetch_add(1);
    if (!hx_ipp::PlannerLockHeldByThisThread()) unlocked.fetch_add(1);
    if (inside.fetch_add(1) != 0) overlapping.fetch_add(1);
  }
  ~Guard() { inside.fetch_sub(1); }
};
}  // namespace

extern "C" {
fftwf_plan __real_fftwf_plan_dft_1d(int, fftwf_complex*, fftwf_complex*, int, unsigned);
fftwf_plan __real_fftwf_plan_dft_r2c_1d(int, float*, fftwf_complex*, unsigned);
fftwf_plan __real_fftwf_plan_dft_c2r_1d(int, fftwf_complex*, float*, unsigned);
fftw_plan __real_fftw_plan_dft_r2c_1d(int, double*, fftw_complex*, unsigned);
fftw_plan __real_fftw_plan_dft_c2r_1d(int, fftw_complex*, double*, unsigned);

fftwf_plan __wrap_fftwf_plan_dft_1d(int n, fftwf_complex* in, fftwf_complex* out, int sign, unsigned flags) {
  Guard g;
  return __real_fftwf_plan_dft_1d(n, in, out, sign, flags);
}
fftwf_plan __wrap_fftwf_plan_dft_r2c_1d(int n, float* in, fftwf_complex* out, unsigned flags) {
  Guard g;
  return __real_fftwf_plan_dft_r2c_1d(n, in, out, flags);
}
fftwf_plan __wrap_fftwf_plan_dft_c2r_1d(int n, fftwf_complex* in, float* out, unsigned flags) {
  Guard g;
  return __real_fftwf_plan_dft_c2r_1d(n, in, out, flags);
}
fftw_plan __wrap_fftw_plan_dft_r2c_1d(int n, double* in, fftw_complex* out, unsigned flags) {
  Guard g;
  return __real_fftw_plan_dft_r2c_1d(n, in, out, flags);
}
fftw_plan __wrap_fftw_plan_dft_c2r_1d(int n, fftw_complex* in, double* out, unsigned flags) {
  Guard g;
  return __real_fftw_plan_dft_c2r_1d(n, in, out, flags);
}
}

namespace {

TEST(PlannerLock, AllPlanningOfAllKindsHoldsTheOneLock) {
  // Three kinds, one length each per thread and round, from eight threads:
  // the per-kind caches may build at the same moment.
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 12; ++i) {
        const int n = 100 + 12 * t + i;
        halvex::Dft<float> c(n);
        halvex::RealDft<float> r(n + 1);
        halvex::RealDft<double> d(n + 2);
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_GT(calls.load(), 8 * 12 * 3);
  EXPECT_EQ(unlocked.load(), 0);
  EXPECT_EQ(overlapping.load(), 0);
  EXPECT_FALSE(hx_ipp::PlannerLockHeldByThisThread());
}

TEST(PlannerLock, TheWrappersSeeAnUnlockedCall) {
  // The check itself works: a direct call outside the layer is counted.
  const int before = unlocked.load();
  std::vector<float> in(8);
  std::vector<fftwf_complex> out(5);
  {
    std::lock_guard<std::mutex> lock(hx_ipp::PlannerMutex());
    static fftwf_plan kept = nullptr;  // plans are never destroyed
    kept = fftwf_plan_dft_r2c_1d(8, in.data(), out.data(), FFTW_ESTIMATE);
    EXPECT_NE(kept, nullptr);
  }
  EXPECT_EQ(unlocked.load(), before + 1);
}

}  // namespace
