#include "halvex/fft_fir_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "halvex/fir_design.h"

namespace {

using halvex::DelayLine;
using halvex::FftFirFilter;

std::vector<float> Random(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  std::vector<float> v(static_cast<std::size_t>(n));
  for (float& x : v) x = dist(rng);
  return v;
}

std::vector<float> FilterInChunks(FftFirFilter& f, const std::vector<float>& x, int chunk) {
  std::vector<float> y(x.size());
  for (std::size_t pos = 0; pos < x.size();) {
    const std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(chunk), x.size() - pos);
    f.Process(x.data() + pos, x.data() + pos + len, y.data() + pos);
    pos += len;
  }
  return y;
}

struct FirCase {
  int taps;
  int chunk;  // 0: the whole signal in one call
};

class FftFirFilterAgainstDirect : public ::testing::TestWithParam<FirCase> {};

// Tap 0 weights the current sample; exact linear convolution across pieces,
// calls and move-downs of the pending tail.
TEST_P(FftFirFilterAgainstDirect, MatchesDirectConvolution) {
  const auto [n, chunk] = GetParam();
  FftFirFilter f(n);
  const auto h = Random(n, 10);
  f.SetFir(h.data(), h.data() + n);
  const auto x = Random(3000, 11);
  const auto y = FilterInChunks(f, x, chunk == 0 ? 3000 : chunk);
  double peak = 0;
  double err = 0;
  for (int t = 0; t < 3000; ++t) {
    double acc = 0;
    for (int j = 0; j < n && j <= t; ++j) acc += static_cast<double>(h[j]) * x[t - j];
    peak = std::max(peak, std::abs(acc));
    err = std::max(err, std::abs(acc - y[t]));
  }
  EXPECT_LT(err / peak, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FftFirFilterAgainstDirect,
    ::testing::Values(FirCase{1, 1}, FirCase{1, 0}, FirCase{5, 1}, FirCase{5, 7}, FirCase{5, 12},
                      FirCase{5, 13}, FirCase{441, 7}, FirCase{441, 584}, FirCase{441, 585},
                      FirCase{441, 1000}, FirCase{441, 0}, FirCase{120, 1792}));

TEST(FftFirFilter, LongCallsSplitLikeSeparateCallsBitForBit) {
  // n = 5, b = 16: a call is cut into pieces of 12; calls on those boundaries
  // give the same bits.
  FftFirFilter whole(5);
  const auto h = Random(5, 15);
  whole.SetFir(h.data(), h.data() + 5);
  FftFirFilter split(whole);
  const auto x = Random(240, 16);
  EXPECT_EQ(FilterInChunks(whole, x, 120), FilterInChunks(split, x, 12));
}

TEST(FftFirFilter, SizesAndCopyMidStream) {
  FftFirFilter one(1);
  EXPECT_EQ(one.transform_size(), 2);
  FftFirFilter f(113);
  EXPECT_EQ(f.transform_size(), 256);
  EXPECT_EQ(f.taps(), 113);
  std::vector<float> hann(113);
  halvex::HannWindow(113, hann.data(), 1.0 / 113);
  f.SetFir(hann.data(), hann.data() + hann.size());
  const std::vector<float> dc(600, 1.0f);
  const auto y = FilterInChunks(f, dc, 224);
  EXPECT_NEAR(y[500], 0.5, 1e-5);  // a Hann kernel of scale 1/n sums to 0.5
  FftFirFilter copy(f);
  const auto x = Random(700, 12);
  EXPECT_EQ(FilterInChunks(copy, x, 224), FilterInChunks(f, x, 224));
  FftFirFilter moved(std::move(copy));
  EXPECT_EQ(copy.transform_size(), 0);
  EXPECT_EQ(moved.taps(), 113);
}

// Filters of two sizes on one workspace, calls interleaved, give the bits of
// filters with scratch of their own, also once their own is dropped (and in
// a copy of one dropped); new taps on a copy, which shares the kernel, leave
// the original's kernel alone.
TEST(FftFirFilter, SharedWorkspaceAndSharedKernelKeepFiltersApart) {
  const auto h5 = Random(5, 21);
  const auto h113 = Random(113, 22);
  FftFirFilter small(5);
  small.SetFir(h5.data(), h5.data() + 5);
  FftFirFilter large(113);
  large.SetFir(h113.data(), h113.data() + 113);
  FftFirFilter small_ws(small);
  small_ws.DropOwnScratch();
  FftFirFilter dropped(large);
  dropped.DropOwnScratch();
  FftFirFilter large_ws(dropped);
  FftFirFilter changed(small);
  const auto g = Random(5, 23);
  changed.SetFir(g.data(), g.data() + 5);
  halvex::FftFirWorkspace workspace;
  workspace.Reserve(small_ws);  // grows from 16 to 256 below
  workspace.Reserve(large_ws);

  const auto x = Random(1000, 24);
  std::vector<float> ys(x.size()), yl(x.size()), ys_ws(x.size()), yl_ws(x.size());
  for (std::size_t pos = 0; pos < x.size(); pos += 100) {
    const float* in = x.data() + pos;
    small.Process(in, in + 100, ys.data() + pos);
    small_ws.Process(in, in + 100, ys_ws.data() + pos, workspace);
    large.Process(in, in + 100, yl.data() + pos);
    large_ws.Process(in, in + 100, yl_ws.data() + pos, workspace);
  }
  EXPECT_EQ(ys_ws, ys);
  EXPECT_EQ(yl_ws, yl);

  FftFirFilter fresh_small(5);
  fresh_small.SetFir(h5.data(), h5.data() + 5);
  EXPECT_EQ(FilterInChunks(fresh_small, x, 100), ys);
  FftFirFilter fresh_changed(5);
  fresh_changed.SetFir(g.data(), g.data() + 5);
  EXPECT_EQ(FilterInChunks(changed, x, 100), FilterInChunks(fresh_changed, x, 100));
}

TEST(FftFirFilter, EmptyCallChangesNothing) {
  FftFirFilter a(7);
  FftFirFilter b(7);
  const auto h = Random(7, 13);
  a.SetFir(h.data(), h.data() + 7);
  b.SetFir(h.data(), h.data() + 7);
  const auto x = Random(100, 14);
  float dummy = 0;
  a.Process(x.data(), x.data(), &dummy);
  EXPECT_EQ(FilterInChunks(a, x, 10), FilterInChunks(b, x, 10));
}

TEST(FftFirFilterDeathTest, SetFirTakesExactlyItsTapCount) {
  FftFirFilter f(4);
  std::vector<float> h(9, 1.0f);
  EXPECT_DEATH(f.SetFir(h.data(), h.data() + 9), "last - first == n");
  EXPECT_DEATH(f.SetFir(h.data(), h.data() + 3), "last - first == n");
  EXPECT_DEATH(FftFirFilter(0), "n >= 1");
}

// out[i] == in[i - n], zeros before, whatever the blocks.
TEST(DelayLine, DelaysByItsLengthInAnyBlocks) {
  struct Case {
    int delay;
    std::vector<int> blocks;
  };
  const Case cases[] = {{0, {1, 5, 3}},
                        {3, {1, 2, 5, 3, 7, 1, 0, 2, 9}},
                        {3, {1}},
                        {5, {2, 2, 2, 11, 1, 4}},
                        {14, {28}},
                        {112, {224, 100, 13, 224}}};
  for (const Case& c : cases) {
    DelayLine line(c.delay);
    std::vector<std::complex<float>> in;
    std::vector<std::complex<float>> out;
    for (int round = 0; round < 6; ++round) {
      for (int len : c.blocks) {
        std::vector<std::complex<float>> block(static_cast<std::size_t>(len));
        for (auto& v : block) {
          v = {static_cast<float>(in.size() + 1), -static_cast<float>(in.size())};
          in.push_back(v);
        }
        std::vector<std::complex<float>> y(block.size());
        line.Process(block.data(), block.data() + block.size(), y.data());
        out.insert(out.end(), y.begin(), y.end());
      }
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
      const auto expected = i < static_cast<std::size_t>(c.delay) ? std::complex<float>() : in[i - c.delay];
      ASSERT_EQ(out[i], expected) << "delay " << c.delay << " sample " << i;
    }
  }
}

TEST(DelayLine, WorksInPlace) {
  DelayLine line(4);
  std::vector<std::complex<float>> all;
  std::vector<std::complex<float>> out;
  for (int len : {3, 9, 2, 4, 12}) {
    std::vector<std::complex<float>> block(static_cast<std::size_t>(len));
    for (auto& v : block) {
      v = {static_cast<float>(all.size() + 1), 0};
      all.push_back(v);
    }
    line.Process(block.data(), block.data() + block.size(), block.data());
    out.insert(out.end(), block.begin(), block.end());
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_EQ(out[i], i < 4 ? std::complex<float>() : all[i - 4]) << i;
  }
}

// The fused delay and weighting against Process followed by the multiply,
// bit for bit, over block lengths below, at and above the delay.
TEST(DelayLine, ProcessScaledIsProcessThenMultiply) {
  struct Case {
    int delay;
    std::vector<int> blocks;
  };
  const Case cases[] = {{0, {1, 5, 3}},
                        {3, {1, 2, 5, 3, 7, 1, 0, 2, 9}},
                        {5, {2, 2, 2, 11, 1, 4, 16}},
                        {14, {28}},
                        {112, {224, 100, 13, 224, 400}}};
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  for (const Case& c : cases) {
    DelayLine fused(c.delay);
    DelayLine plain(c.delay);
    for (int round = 0; round < 6; ++round) {
      for (int len : c.blocks) {
        std::vector<std::complex<float>> a(static_cast<std::size_t>(len));
        std::vector<float> g(a.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
          a[i] = {dist(rng), dist(rng)};
          g[i] = dist(rng);
        }
        std::vector<std::complex<float>> b = a;
        fused.ProcessScaled(a.data(), len, g.data());
        plain.Process(b.data(), b.data() + b.size(), b.data());
        for (std::size_t i = 0; i < b.size(); ++i) {
          b[i] *= g[i];
          ASSERT_EQ(a[i], b[i]) << "delay " << c.delay << " round " << round << " sample " << i;
        }
      }
    }
  }
}

}  // namespace
