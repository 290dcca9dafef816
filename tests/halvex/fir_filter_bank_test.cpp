#include "halvex/fir_filter_bank.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>
#include <random>
#include <vector>

#include "halvex/erb_bands.h"
#include "halvex/fir_design.h"

namespace {

using halvex::FirFilterBank;
using Complex = std::complex<float>;

constexpr int kFs = 44100;
// The mix engine's band layout at 44.1 kHz: 883 taps (20 ms), decimations up to 64.
constexpr int kEngineFirLength = 883;
constexpr int kEngineMaxDecimation = 64;

std::vector<FirFilterBank::BandConfig> EngineBandConfigs() {
  return halvex::DesignErbBands(halvex::CreateErbBands(1.0f, kFs), kFs, kEngineFirLength, kEngineMaxDecimation);
}

constexpr int kBlock = 1792;

std::vector<float> RandomSignal(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  std::vector<float> x(static_cast<std::size_t>(n));
  for (float& v : x) v = dist(rng);
  return x;
}

// Band outputs of one bank fed with x in calls of the given lengths (cycled).
std::vector<std::vector<Complex>> AnalyzeInCalls(FirFilterBank& bank, const std::vector<float>& x,
                                                 const std::vector<int>& calls) {
  const auto& bands = bank.bands();
  std::vector<std::vector<Complex>> out(bands.size());
  for (std::size_t b = 0; b < bands.size(); ++b) out[b].resize(x.size() / bands[b].decimation);
  std::size_t pos = 0;
  std::size_t c = 0;
  std::vector<Complex*> ptrs(bands.size());
  while (pos < x.size()) {
    const std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(calls[c++ % calls.size()]), x.size() - pos);
    for (std::size_t b = 0; b < bands.size(); ++b) ptrs[b] = out[b].data() + pos / bands[b].decimation;
    bank.Analyze(x.data() + pos, x.data() + pos + len, ptrs.data());
    pos += len;
  }
  return out;
}

std::vector<float> SynthesizeInCalls(FirFilterBank& bank, const std::vector<std::vector<Complex>>& in,
                                     int total, const std::vector<int>& calls) {
  const auto& bands = bank.bands();
  std::vector<float> out(static_cast<std::size_t>(total));
  std::vector<const Complex*> ptrs(bands.size());
  int pos = 0;
  std::size_t c = 0;
  while (pos < total) {
    const int len = std::min(calls[c++ % calls.size()], total - pos);
    for (std::size_t b = 0; b < bands.size(); ++b) ptrs[b] = in[b].data() + pos / bands[b].decimation;
    bank.Synthesize(ptrs.data(), len, out.data() + pos);
    pos += len;
  }
  return out;
}

// Root of the FIR's energy on the E-point DFT bins outside [s, s + C), relative
// to its whole energy.
double OutOfWindowLeak(const halvex::AlignedBuffer<Complex>& fir, int s, int C, int E) {
  std::vector<std::complex<double>> twiddle(static_cast<std::size_t>(E));
  for (int k = 0; k < E; ++k) twiddle[k] = std::polar(1.0, -2 * M_PI * k / E);
  double total = 0;
  for (const Complex& h : fir) total += std::norm(std::complex<double>(h));
  double outside = 0;
  for (int i = C; i < E; ++i) {
    const int k = (s + i) % E;
    std::complex<double> acc = 0;
    for (int j = 0; j < static_cast<int>(fir.size()); ++j) {
      acc += std::complex<double>(fir[j]) * twiddle[(static_cast<long>(k) * j) % E];
    }
    outside += std::norm(acc);
  }
  return std::sqrt(outside / (E * total));
}

// The engine's 45 bands at 44.1 kHz, built once (designing them is the slow part).
class EngineBankTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { configs_ = new std::vector<FirFilterBank::BandConfig>(EngineBandConfigs()); }
  static void TearDownTestSuite() {
    delete configs_;
    configs_ = nullptr;
  }
  static std::vector<FirFilterBank::BandConfig>* configs_;
};
std::vector<FirFilterBank::BandConfig>* EngineBankTest::configs_ = nullptr;

TEST_F(EngineBankTest, SizesOfTheEngineLayout) {
  FirFilterBank bank(*configs_);
  EXPECT_EQ(bank.extended_size(), 2048);
  EXPECT_EQ(bank.max_fir_size(), 883);
  EXPECT_EQ(bank.max_decimation(), 64);
  EXPECT_EQ(bank.max_process_len(), 1152);
  EXPECT_EQ(bank.real_spectrum_size(), 1025);
  std::map<int, int> per_decimation;
  for (const auto& band : bank.bands()) {
    ++per_decimation[band.decimation];
    EXPECT_GE(band.bin_shift, 0);
    EXPECT_LT(band.bin_shift, 2048);
    EXPECT_EQ(band.analysis_filter.size(), 2048u / band.decimation);
  }
  EXPECT_EQ(per_decimation, (std::map<int, int>{{8, 1}, {16, 9}, {32, 13}, {64, 22}}));
  // One complex DFT per size: E and every E/D.
  std::vector<int> sizes;
  for (const auto& [size, dft] : bank.dfts()) {
    EXPECT_EQ(dft.length(), size);
    sizes.push_back(size);
  }
  EXPECT_THAT(sizes, ::testing::UnorderedElementsAre(2048, 256, 128, 64, 32));
  // The lowest band's window starts below 0 Hz and wraps to the top bins.
  EXPECT_LT(configs_->front().frequency, 0.0f);
  EXPECT_GT(bank.bands().front().bin_shift, 1024);
}

// Every band against a direct decimated convolution with its analysis FIR:
// y_b[t] = sum_j h[j] x[t D - j]. Covers bin mapping, scaling, the overlap and
// its move-down, and the decimated tails (a D = 64 band at 883 taps loses a
// part of a sample at every piece if the tail were cut short).
TEST_F(EngineBankTest, AnalysisMatchesDirectDecimatedConvolution) {
  FirFilterBank bank(*configs_);
  const int n = 5 * kBlock;
  const auto x = RandomSignal(n, 1);
  const auto out = AnalyzeInCalls(bank, x, {kBlock});
  double worst = 0;
  int strict = 0;
  int strict_64 = 0;
  for (std::size_t b = 0; b < configs_->size(); ++b) {
    const auto& fir = (*configs_)[b].analysis_fir;
    const int D = (*configs_)[b].decimation;
    std::vector<std::complex<double>> ref(static_cast<std::size_t>(n / D));
    double peak = 0;
    for (int t = 0; t < n / D; ++t) {
      std::complex<double> acc = 0;
      for (int j = 0; j < static_cast<int>(fir.size()) && j <= t * D; ++j) {
        acc += std::complex<double>(fir[j]) * static_cast<double>(x[t * D - j]);
      }
      ref[t] = acc;
      peak = std::max(peak, std::abs(acc));
    }
    double err = 0;
    for (int t = 0; t < n / D; ++t) err = std::max(err, std::abs(std::complex<double>(out[b][t]) - ref[t]));
    // The bank keeps only the E/D bins of the band's window; what the FIR
    // passes outside it is lost by design. Bands whose FIR leaks must stay
    // within the leak, the others within rounding.
    const double leak = OutOfWindowLeak(fir, bank.bands()[b].bin_shift, 2048 / D, 2048);
    if (leak < 1e-6) {
      ++strict;
      if (D == 64) ++strict_64;
      worst = std::max(worst, err / peak);
      EXPECT_LT(err / peak, 1e-6) << "band " << b << " D " << D;
    } else {
      EXPECT_LT(err / peak, 3 * leak) << "band " << b << " D " << D << " leak " << leak;
    }
  }
  EXPECT_GE(strict_64, 5);
  EXPECT_GE(strict, 25);
  RecordProperty("worst_relative_error", std::to_string(worst));
}

TEST_F(EngineBankTest, PiecesInsideOneCallEqualSeparateCalls) {
  // A 1792-sample call runs as 1152 + 640; the same two calls give the same bits.
  FirFilterBank whole(*configs_);
  FirFilterBank split(whole);
  const auto x = RandomSignal(4 * kBlock, 2);
  const auto a = AnalyzeInCalls(whole, x, {kBlock});
  const auto b = AnalyzeInCalls(split, x, {1152, 640});
  EXPECT_EQ(a, b);
  const auto ya = SynthesizeInCalls(whole, a, 4 * kBlock, {kBlock});
  const auto yb = SynthesizeInCalls(split, a, 4 * kBlock, {1152, 640});
  EXPECT_EQ(ya, yb);
}

// Two banks on one workspace, calls interleaved, give the bits of banks with
// scratch of their own (copies share the band filters).
TEST_F(EngineBankTest, SharedWorkspaceGivesTheBitsOfOwnScratch) {
  FirFilterBank own_a(*configs_);
  FirFilterBank own_b(own_a);
  FirFilterBank ws_a(own_a);
  FirFilterBank ws_b(own_a);
  halvex::FirFilterBankWorkspace workspace;
  workspace.Reserve(ws_a);
  const std::size_t bands = own_a.bands().size();
  const std::vector<std::vector<float>> x = {RandomSignal(3 * kBlock, 5), RandomSignal(3 * kBlock, 6)};
  // [bank][band] band signals of the current block, [bank] outputs.
  std::vector<std::vector<std::vector<Complex>>> z(4, std::vector<std::vector<Complex>>(bands));
  std::vector<std::vector<float>> y(4, std::vector<float>(3 * kBlock));
  FirFilterBank* banks[4] = {&own_a, &ws_a, &own_b, &ws_b};
  for (int block = 0; block < 3; ++block) {
    for (int k = 0; k < 4; ++k) {
      std::vector<Complex*> ptrs(bands);
      for (std::size_t b = 0; b < bands; ++b) {
        z[k][b].assign(static_cast<std::size_t>(kBlock / own_a.bands()[b].decimation), Complex());
        ptrs[b] = z[k][b].data();
      }
      const float* in = x[static_cast<std::size_t>(k / 2)].data() + block * kBlock;
      if (k % 2 == 0) {
        banks[k]->Analyze(in, in + kBlock, ptrs.data());
      } else {
        banks[k]->Analyze(in, in + kBlock, ptrs.data(), workspace);
      }
    }
    for (int k = 0; k < 4; ++k) {
      std::vector<const Complex*> ptrs(bands);
      for (std::size_t b = 0; b < bands; ++b) ptrs[b] = z[k][b].data();
      float* out = y[static_cast<std::size_t>(k)].data() + block * kBlock;
      if (k % 2 == 0) {
        banks[k]->Synthesize(ptrs.data(), kBlock, out);
      } else {
        banks[k]->Synthesize(ptrs.data(), kBlock, out, workspace);
      }
    }
    EXPECT_EQ(z[1], z[0]) << "block " << block;
    EXPECT_EQ(z[3], z[2]) << "block " << block;
  }
  EXPECT_EQ(y[1], y[0]);
  EXPECT_EQ(y[3], y[2]);
  EXPECT_NE(y[0], y[2]);
}

TEST_F(EngineBankTest, AnyBlockSizeAgreesToRounding) {
  FirFilterBank ref_bank(*configs_);
  const auto x = RandomSignal(4 * kBlock, 3);
  const auto ref = AnalyzeInCalls(ref_bank, x, {kBlock});
  const auto y_ref = SynthesizeInCalls(ref_bank, ref, 4 * kBlock, {kBlock});
  for (const std::vector<int>& calls : {std::vector<int>{64}, {128, 64, 2304}, {3584}, {1152, 0, 640}}) {
    FirFilterBank bank(*configs_);
    const auto out = AnalyzeInCalls(bank, x, calls);
    for (std::size_t b = 0; b < out.size(); ++b) {
      for (std::size_t t = 0; t < out[b].size(); ++t) {
        ASSERT_NEAR(std::abs(out[b][t] - ref[b][t]), 0.0, 2e-5) << "band " << b << " t " << t;
      }
    }
    // The synthesis filters, cut to their windows, ring a little beyond a
    // piece's linear span, so other piece lengths differ at that level.
    const auto y = SynthesizeInCalls(bank, ref, 4 * kBlock, calls);
    for (std::size_t t = 0; t < y.size(); ++t) ASSERT_NEAR(y[t], y_ref[t], 1e-3) << t;
  }
}

// A sine in a wide band comes back at half amplitude, late by M - 1.
TEST_F(EngineBankTest, SineReturnsAtHalfAmplitudeLateByFirLengthMinusOne) {
  for (const double hz : {4700.0, 9000.0, 15000.0}) {
    FirFilterBank bank(*configs_);
    const int n = 6 * kBlock;
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::sin(2 * M_PI * hz / kFs * i));
    const auto bands = AnalyzeInCalls(bank, x, {kBlock});
    const auto y = SynthesizeInCalls(bank, bands, n, {kBlock});
    double err = 0;
    for (int i = 3 * kBlock; i < n; ++i) err = std::max(err, std::abs(y[i] - 0.5 * x[i - 882]));
    EXPECT_LT(err, 2e-3) << hz << " Hz";
  }
}

TEST(FirFilterBank, SmallBankIdentityTimingAndShapes) {
  // D = 1 uses the size-E DFT; two bands of one D share a DFT; a negative
  // frequency wraps from the top bins.
  const int M = 63;
  auto band = [&](int d, float freq, double lo, double hi) {
    FirFilterBank::BandConfig c;
    c.decimation = d;
    c.frequency = freq;
    const auto h = halvex::DesignBandPassFir(M, lo, hi, 7.0);
    c.analysis_fir = halvex::AlignedBuffer<Complex>(h.begin(), h.end());
    c.synthesis_fir = c.analysis_fir;
    return c;
  };
  std::vector<FirFilterBank::BandConfig> configs = {band(1, 0.0f, 0.0, 0.5), band(4, -0.004f, 0.0, 0.2),
                                                    band(4, 0.25f, 0.26, 0.49)};
  {
    // One full-rate band: a sine inside it returns at half amplitude, M - 1 late.
    FirFilterBank one({band(1, 0.0f, 0.05, 0.45)});
    const int n = 1024;
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::sin(2 * M_PI * 0.35 * i + 0.3));
    const auto bands = AnalyzeInCalls(one, x, {64});
    const auto y = SynthesizeInCalls(one, bands, n, {64});
    double err = 0;
    for (int i = 200; i < n; ++i) err = std::max(err, std::abs(y[i] - 0.5 * x[i - (M - 1)]));
    EXPECT_LT(err, 1e-4);
  }
  FirFilterBank bank(configs);
  EXPECT_EQ(bank.extended_size(), 128);
  EXPECT_EQ(bank.dfts().size(), 2u);
  EXPECT_EQ(bank.bands()[1].bin_shift, static_cast<int>(std::floor(128.0f * (-0.004f + 1.0f))));
  EXPECT_EQ(bank.bands()[2].bin_shift, 32);
}

TEST(FirFilterBank, BinShiftStaysBelowTheTransformSize) {
  // A fraction of -2^-26 rounds to 1.0 in single precision.
  FirFilterBank::BandConfig c;
  c.decimation = 2;
  c.frequency = -std::ldexp(1.0f, -26);
  c.analysis_fir = halvex::AlignedBuffer<Complex>(5u, Complex(0.2f, 0));
  c.synthesis_fir = c.analysis_fir;
  FirFilterBank bank({c});
  EXPECT_EQ(bank.bands()[0].bin_shift, 0);
  std::vector<float> x(64, 1.0f);
  std::vector<Complex> y(32);
  Complex* out[] = {y.data()};
  bank.Analyze(x.data(), x.data() + x.size(), out);  // must not run past the spectrum
  EXPECT_TRUE(std::isfinite(y[31].real()));
}

TEST(FirFilterBank, EmptyAnalyzeChangesNothing) {
  FirFilterBank::BandConfig c;
  c.decimation = 4;
  c.analysis_fir = halvex::AlignedBuffer<Complex>(9u, Complex(1, 0));
  c.synthesis_fir = c.analysis_fir;
  FirFilterBank bank({c});
  float x = 0;
  Complex* out[] = {nullptr};
  bank.Analyze(&x, &x, out);
  EXPECT_EQ(bank.analysis_position(), 0);
  bank.Synthesize(nullptr, 0, nullptr);
  EXPECT_EQ(bank.synthesis_position(), 0);
}

TEST(FirFilterBank, MoveEmptiesTheSourceAndCopyRunsAlike) {
  FirFilterBank::BandConfig c;
  c.decimation = 2;
  c.frequency = 0.1f;
  const auto h = halvex::DesignBandPassFir(31, 0.12, 0.3, 7.0);
  c.analysis_fir = halvex::AlignedBuffer<Complex>(h.begin(), h.end());
  c.synthesis_fir = c.analysis_fir;
  FirFilterBank original({c});
  const auto x = RandomSignal(256, 4);
  AnalyzeInCalls(original, x, {64});
  FirFilterBank copy(original);
  FirFilterBank moved(std::move(original));
  EXPECT_TRUE(original.empty());
  EXPECT_EQ(original.real_dft(), nullptr);
  EXPECT_TRUE(original.dfts().empty());
  EXPECT_TRUE(original.bands().empty());
  EXPECT_EQ(AnalyzeInCalls(copy, x, {64}), AnalyzeInCalls(moved, x, {64}));
  FirFilterBank assigned({c});
  assigned = copy;
  EXPECT_EQ(AnalyzeInCalls(assigned, x, {128}), AnalyzeInCalls(copy, x, {128}));
}

using FirFilterBankDeathTest = ::testing::Test;

TEST(FirFilterBankDeathTest, RefusesBadConfigurationsAndLengths) {
  auto config = [](int d, int taps) {
    FirFilterBank::BandConfig c;
    c.decimation = d;
    c.analysis_fir = halvex::AlignedBuffer<Complex>(static_cast<std::uint32_t>(taps), Complex(1, 0));
    c.synthesis_fir = c.analysis_fir;
    return c;
  };
  EXPECT_DEATH(FirFilterBank({config(3, 5)}), "CeilPowerOf2\\(band_config.decimation\\) == band_config.decimation");
  EXPECT_DEATH(FirFilterBank({config(4, 5), config(0, 5)}), "band_config.decimation > 0");
  EXPECT_DEATH(FirFilterBank({config(4, 0)}), "max_fir_size_ > 0");
  EXPECT_DEATH(FirFilterBank(std::vector<FirFilterBank::BandConfig>{}), "max_fir_size_ > 0");
  FirFilterBank bank({config(4, 5)});
  std::vector<float> x(6);
  std::vector<Complex> y(2);
  Complex* out[] = {y.data()};
  EXPECT_DEATH(bank.Analyze(x.data(), x.data() + 6, out), "\\(ed - bg\\) % max_decimation_ == 0");
}

}  // namespace
