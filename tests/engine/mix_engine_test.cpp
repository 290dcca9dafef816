#include "engine/mix_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <vector>
#include <stdexcept>
#include <utility>

#include "engine/engine_driver.h"
#include "halvex/fft_fir_filter.h"
#include "halvex/fir_design.h"
#include "halvex/fir_filter_bank.h"
#include "model/analysis_frame.h"

namespace orvanto {
namespace {

RealtimeProcessorConfig Config(int sample_rate, int channels = 1) {
  RealtimeProcessorConfig config;
  config.sample_rate = sample_rate;
  config.channels = channels;
  config.max_block_size = 512;
  return config;
}

// A one-track engine: the numbers do not depend on the track count.
MixEngineConfig SmallConfig(int sample_rate) {
  MixEngineConfig config(Config(sample_rate));
  config.track_count = 1;
  return config;
}

struct Numbers {
  int sample_rate;
  int fir_length;
  int max_decimation;
  int bands;
  std::map<int, int> decimations;  // decimation -> band count
  int block_len;
  int smoothing_len;
  int points;
  int latency;
};

TEST(MixEngineTest, NumbersAtCommonRates) {
  const Numbers table[] = {
      {44100, 883, 64, 45, {{8, 1}, {16, 9}, {32, 13}, {64, 22}}, 1792, 448, 28, 3570},
      {48000, 961, 64, 45, {{8, 1}, {16, 8}, {32, 12}, {64, 24}}, 1984, 512, 31, 3968},
      {96000, 1921, 128, 52, {{8, 1}, {16, 6}, {32, 8}, {64, 13}, {128, 24}}, 3968, 1024, 31, 7936},
  };
  for (const Numbers& row : table) {
    SCOPED_TRACE(row.sample_rate);
    const MixEngine engine(SmallConfig(row.sample_rate));
    EXPECT_EQ(engine.fir_length(), row.fir_length);
    EXPECT_EQ(engine.config().max_decimation, row.max_decimation);
    EXPECT_EQ(engine.band_count(), row.bands);
    std::map<int, int> decimations;
    for (const auto& band : engine.band_configs()) ++decimations[band.decimation];
    EXPECT_EQ(decimations, row.decimations);
    EXPECT_EQ(engine.block_len(), row.block_len);
    EXPECT_EQ(engine.env_len(), row.smoothing_len);
    EXPECT_EQ(engine.gain_len(), row.smoothing_len);
    EXPECT_EQ(engine.block_len() / engine.config().max_decimation, row.points);
    EXPECT_EQ(engine.latency(), row.latency);
  }
}

TEST(MixEngineTest, KernelAndDelayLengthsPerDecimationAt44k) {
  const MixEngine engine(SmallConfig(44100));
  struct Row {
    int env_taps, gain_taps, delay;
  };
  const std::map<int, Row> expected = {{8, {113, 120, 112}}, {16, {57, 60, 56}}, {32, {29, 30, 28}}, {64, {15, 15, 14}}};
  for (int b = 0; b < engine.band_count(); ++b) {
    const int d = engine.band_configs()[b].decimation;
    SCOPED_TRACE(b);
    EXPECT_EQ(engine.env_taps(b), expected.at(d).env_taps);
    EXPECT_EQ(engine.gain_taps(b), expected.at(d).gain_taps);
    EXPECT_EQ(engine.band_delay(b), expected.at(d).delay);
  }
  EXPECT_EQ(engine.active_limit(), 7144u);
  EXPECT_EQ(engine.silence_threshold(), 0.0f);
  EXPECT_EQ(engine.wet_gain(), 1.0f);
  EXPECT_EQ(engine.dry_gain(), 0.0f);
  EXPECT_EQ(engine.exponent(), 1.0f);
  EXPECT_EQ(engine.winner_gain(), 1.0f);
}

TEST(MixEngineTest, RatesBelow800HzAreRefused) {
  EXPECT_THROW(MixEngineConfig(Config(799)), std::invalid_argument);
  EXPECT_THROW(MixEngineConfig(Config(0)), std::invalid_argument);
  EXPECT_THROW(MixEngineConfig(Config(-44100)), std::invalid_argument);
  const MixEngineConfig low(Config(800));
  EXPECT_EQ(low.max_decimation, 1);
  const MixEngine engine(SmallConfig(800));
  EXPECT_GE(engine.band_count(), 1);
}

TEST(MixEngineTest, DecimationIsNeverZero) {
  for (int fs : {800, 1000, 8000, 44100, 192000}) {
    const MixEngine engine(SmallConfig(fs));
    for (const auto& band : engine.band_configs()) {
      EXPECT_GE(band.decimation, 1) << fs;
      EXPECT_LE(band.decimation, engine.config().max_decimation) << fs;
    }
  }
}

// The kernel is the window convolved with r ones: its length is n + r - 1,
// every tap is the sum of the r window taps ending there, and every phase of
// r taps sums to the window's sum (so a constant gain stays constant).
TEST(GainKernelTest, HannWindowSummedOverABoxOfR) {
  for (const auto& [n, r] : {std::pair{9, 1}, {9, 4}, {33, 8}, {65, 16}, {5, 3}}) {
    SCOPED_TRACE(testing::Message() << n << " taps, r " << r);
    std::vector<float> h(static_cast<std::size_t>(n));
    halvex::HannWindow(n, h.data(), 1.0 / n);
    const std::vector<float> k = GainKernel(n, r);
    ASSERT_EQ(static_cast<int>(k.size()), n + r - 1);
    double window_sum = 0;
    for (const float x : h) window_sum += x;
    for (int p = 0; p < r; ++p) {
      double phase_sum = 0;
      for (int i = p; i < static_cast<int>(k.size()); i += r) phase_sum += k[static_cast<std::size_t>(i)];
      EXPECT_NEAR(phase_sum, window_sum, 1e-6) << "phase " << p;
    }
    for (int i = 0; i < static_cast<int>(k.size()); ++i) {
      double box = 0;
      for (int j = 0; j < r; ++j) {
        if (i - j >= 0 && i - j < n) box += h[static_cast<std::size_t>(i - j)];
      }
      EXPECT_NEAR(k[static_cast<std::size_t>(i)], box, 1e-7) << i;
    }
  }
}

// The envelope of each band is the window-smoothed power sampled at every
// r-th band sample (the coarsest rate), and the frame reports the block's last
// such sample: an independent filter bank and smoothing filters give the same
// values, block after block, for a tone whose level keeps rising.
TEST(EnvelopeTest, SampledAtTheCoarsestRateAtTheBlocksLastInstant) {
  MixEngine engine(SmallConfig(44100));
  const int block = engine.block_len();
  const int md = engine.config().max_decimation;
  const auto& configs = engine.band_configs();
  const int bands = engine.band_count();

  halvex::FirFilterBank bank(configs);
  halvex::FirFilterBankWorkspace bank_workspace;
  bank_workspace.Reserve(bank);
  std::vector<halvex::FftFirFilter> smoothing;
  halvex::FftFirWorkspace fir_workspace;
  for (int b = 0; b < bands; ++b) {
    const int n = 2 * engine.env_len() / configs[b].decimation + 1;
    std::vector<float> h(static_cast<std::size_t>(n));
    halvex::HannWindow(n, h.data(), 1.0 / n);
    smoothing.emplace_back(n);
    smoothing.back().SetFir(h.data(), h.data() + n);
    fir_workspace.Reserve(smoothing.back());
  }
  std::vector<std::vector<std::complex<float>>> band_signal(static_cast<std::size_t>(bands));
  std::vector<std::complex<float>*> pointers(static_cast<std::size_t>(bands));
  for (int b = 0; b < bands; ++b) {
    band_signal[b].resize(static_cast<std::size_t>(block / configs[b].decimation));
    pointers[b] = band_signal[b].data();
  }

  std::vector<float> input(static_cast<std::size_t>(block)), output(static_cast<std::size_t>(block));
  const float* channel[1] = {input.data()};
  const float* const* tracks[1] = {channel};
  float* outputs[1] = {output.data()};
  for (int k = 0; k < 6; ++k) {
    for (int i = 0; i < block; ++i) {
      const double t = static_cast<double>(k * block + i);
      input[i] = static_cast<float>(1e-4 * t * std::sin(2 * M_PI * 1000.0 * t / 44100.0) +
                                    0.05 * std::sin(2 * M_PI * 150.0 * t / 44100.0));
    }
    engine.Process(tracks, block, outputs, FrameContext{});
    bank.Analyze(input.data(), input.data() + block, pointers.data(), bank_workspace);
    for (int b = 0; b < bands; ++b) {
      const int d = configs[b].decimation;
      const int l = block / d, r = md / d, m = block / md;
      std::vector<float> power(static_cast<std::size_t>(l));
      for (int i = 0; i < l; ++i) power[i] = std::norm(band_signal[b][i]);
      smoothing[b].Process(power.data(), power.data() + l, power.data(), fir_workspace);
      const float expected = std::sqrt(std::max(power[static_cast<std::size_t>((m - 1) * r)], 0.0f));
      ASSERT_NEAR(engine.last_env(0, b, 0), expected, 1e-6f * expected + 1e-12f) << "block " << k << " band " << b;
    }
  }
}

// Block after block, the gains of every band follow an independent filter
// bank, envelope smoothing, band rule, zero-stuffed up-sampling (point k at
// band sample k * r), gain kernel and delay, channel by channel; the sum comes
// out one engine block later. The tracks' levels swell within each block and
// the wet gain changes from block to block, so the gains move at every point:
// a point placed one band sample off, or a phase that drifts from one block
// to the next, shows in the output.
TEST(GainTest, UpSampledFromEachBlocksFirstSampleBlockAfterBlock) {
  struct Case {
    int tracks, channels;
    float exponent;
  };
  const float wet[] = {1.0f, 0.25f, 0.8f, 0.1f, 0.6f, 0.6f, 0.3f, 0.9f};
  for (const Case& c : {Case{1, 1, 1.0f}, Case{2, 2, 3.0f}}) {
    SCOPED_TRACE(testing::Message() << c.tracks << " tracks, " << c.channels << " channels, exponent " << c.exponent);
    MixEngineConfig config = SmallConfig(44100);
    config.track_count = c.tracks;
    config.channel_count = c.channels;
    MixEngine engine(config);
    engine.SetExponent(c.exponent);
    const int block = engine.block_len();
    const int md = engine.config().max_decimation;
    const int m = block / md;
    const auto& configs = engine.band_configs();
    const int bands = engine.band_count();

    // One of each per track and channel, [track * channels + channel].
    struct Unit {
      std::vector<float> input;
      std::vector<std::vector<std::complex<float>>> bands;
      std::vector<std::complex<float>*> pointers;
      std::vector<std::vector<float>> env;  // [band][point]
    };
    const int units = c.tracks * c.channels;
    std::vector<halvex::FirFilterBank> banks;
    halvex::FirFilterBankWorkspace bank_workspace;
    std::vector<halvex::FftFirFilter> smoothing, kernels;  // [unit * bands + band]
    std::vector<halvex::DelayLine> delays;
    halvex::FftFirWorkspace fir_workspace;
    std::vector<Unit> unit(static_cast<std::size_t>(units));
    banks.reserve(static_cast<std::size_t>(units));
    for (int u = 0; u < units; ++u) {
      banks.emplace_back(configs);
      bank_workspace.Reserve(banks.back());
      for (int b = 0; b < bands; ++b) {
        const int d = configs[b].decimation;
        const int n = 2 * engine.env_len() / d + 1;
        std::vector<float> h(static_cast<std::size_t>(n));
        halvex::HannWindow(n, h.data(), 1.0 / n);
        smoothing.emplace_back(n);
        smoothing.back().SetFir(h.data(), h.data() + n);
        fir_workspace.Reserve(smoothing.back());
        const std::vector<float> k = GainKernel(2 * engine.gain_len() / d + 1, md / d);
        kernels.emplace_back(static_cast<int>(k.size()));
        kernels.back().SetFir(k.data(), k.data() + k.size());
        fir_workspace.Reserve(kernels.back());
        delays.emplace_back(engine.band_delay(b));
      }
      unit[u].input.resize(static_cast<std::size_t>(block));
      unit[u].bands.resize(static_cast<std::size_t>(bands));
      unit[u].env.assign(static_cast<std::size_t>(bands), std::vector<float>(static_cast<std::size_t>(m)));
      for (int b = 0; b < bands; ++b) {
        unit[u].bands[b].resize(static_cast<std::size_t>(block / configs[b].decimation));
        unit[u].pointers.push_back(unit[u].bands[b].data());
      }
    }

    std::vector<const float*> channel_inputs(static_cast<std::size_t>(units));
    std::vector<const float* const*> inputs(static_cast<std::size_t>(c.tracks));
    for (int u = 0; u < units; ++u) channel_inputs[u] = unit[u].input.data();
    for (int t = 0; t < c.tracks; ++t) inputs[t] = &channel_inputs[static_cast<std::size_t>(t * c.channels)];
    std::vector<std::vector<float>> output(static_cast<std::size_t>(c.channels), std::vector<float>(block)),
        expected(static_cast<std::size_t>(c.channels), std::vector<float>(block));
    std::vector<float*> outputs;
    for (auto& row : output) outputs.push_back(row.data());
    std::vector<float> synth(static_cast<std::size_t>(block)), work(static_cast<std::size_t>(block)),
        gains(static_cast<std::size_t>(block));
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> noise(-0.1f, 0.1f);
    for (int k = 0; k < static_cast<int>(std::size(wet)); ++k) {
      for (int u = 0; u < units; ++u) {
        for (int i = 0; i < block; ++i) {
          const double swell = 1.0 + 0.8 * std::sin(2 * M_PI * (k * block + i) / (700.0 + 300.0 * u) + u);
          unit[u].input[i] = static_cast<float>(swell) * noise(rng);
        }
      }
      engine.SetWetGain(wet[k]);
      engine.Process(inputs.data(), block, outputs.data(), FrameContext{});
      for (int ch = 0; k > 0 && ch < c.channels; ++ch) {
        float largest = 0.0f;
        for (const float y : expected[ch]) largest = std::max(largest, std::fabs(y));
        ASSERT_GT(largest, 0.01f) << "block " << k - 1 << " channel " << ch;
        for (int i = 0; i < block; ++i) {
          ASSERT_NEAR(output[ch][i], expected[ch][i], 1e-5f * largest)
              << "block " << k - 1 << " channel " << ch << " sample " << i;
        }
      }

      // The reference for this block, heard during the next one.
      for (int u = 0; u < units; ++u) {
        banks[u].Analyze(unit[u].input.data(), unit[u].input.data() + block, unit[u].pointers.data(), bank_workspace);
        for (int b = 0; b < bands; ++b) {
          const int l = block / configs[b].decimation, r = l / m;
          for (int i = 0; i < l; ++i) work[i] = std::norm(unit[u].bands[b][i]);
          smoothing[u * bands + b].Process(work.data(), work.data() + l, work.data(), fir_workspace);
          for (int p = 0; p < m; ++p) unit[u].env[b][p] = std::sqrt(std::max(work[p * r], 0.0f));
        }
      }
      for (int ch = 0; ch < c.channels; ++ch) {
        for (int b = 0; b < bands; ++b) {
          const int l = block / configs[b].decimation, r = l / m;
          std::vector<float> peak(static_cast<std::size_t>(m), 0.0f), in(static_cast<std::size_t>(m), 0.0f),
              out(static_cast<std::size_t>(m), 0.0f);
          for (int t = 0; t < c.tracks; ++t) {
            const std::vector<float>& env = unit[t * c.channels + ch].env[b];
            for (int p = 0; p < m; ++p) {
              in[p] += env[p] * env[p];
              peak[p] = std::max(peak[p], env[p]);
            }
          }
          std::vector<std::vector<float>> rule(static_cast<std::size_t>(c.tracks), std::vector<float>(m));
          for (int t = 0; t < c.tracks; ++t) {
            const std::vector<float>& env = unit[t * c.channels + ch].env[b];
            for (int p = 0; p < m; ++p) {
              rule[t][p] = std::pow(env[p] / (peak[p] + 1e-37f), c.exponent - 1.0f);
              out[p] += env[p] * rule[t][p] * env[p] * rule[t][p];
            }
          }
          for (int t = 0; t < c.tracks; ++t) {
            const int u = t * c.channels + ch;
            std::fill(work.begin(), work.end(), 0.0f);
            for (int p = 0; p < m; ++p) {
              work[p * r] = rule[t][p] * 4.0f * wet[k] * std::sqrt(in[p] / (out[p] + 1e-37f));
            }
            kernels[u * bands + b].Process(work.data(), work.data() + l, gains.data(), fir_workspace);
            delays[u * bands + b].ProcessScaled(unit[u].bands[b].data(), l, gains.data());
          }
        }
        std::fill(expected[ch].begin(), expected[ch].end(), 0.0f);
        for (int t = 0; t < c.tracks; ++t) {
          const int u = t * c.channels + ch;
          banks[u].Synthesize(unit[u].pointers.data(), block, synth.data(), bank_workspace);
          for (int i = 0; i < block; ++i) expected[ch][i] += synth[i];
        }
      }
    }
  }
}

TEST(AnalysisFrameTest, EdgesAt44k) {
  const MixEngine engine(SmallConfig(44100));
  AnalysisFrame frame;
  FillAnalysisFrame(frame, engine, 1, 32, 44100, 1.0f / 3, DefaultOfSpeed(), 1.0f / 3);
  EXPECT_EQ(frame.band_count, 45);
  EXPECT_EQ(frame.band_edges[0], 0.0f);
  EXPECT_FLOAT_EQ(frame.band_edges[1], 24.7f);
  EXPECT_NEAR(frame.band_edges[44], 20578.49f, 0.01);
  EXPECT_EQ(frame.band_edges[45], 22050.0f);
  for (int i = 46; i <= 64; ++i) EXPECT_EQ(frame.band_edges[i], 0.0f) << i;
}

TEST(AnalysisFrameTest, MoreThan64BandsStayInsideTheEdgeTable) {
  MixEngineConfig config(Config(352800));
  config.track_count = 1;
  const MixEngine engine(config);
  ASSERT_EQ(engine.band_count(), 65);
  AnalysisFrame frame;
  std::memset(&frame, 0x7F, sizeof(frame));
  FillAnalysisFrame(frame, engine, 1, 32, 352800, 0, 0, 0);
  EXPECT_EQ(frame.band_count, 64);
  EXPECT_EQ(frame.band_edges[63], engine.bands()[63].first);
  EXPECT_EQ(frame.band_edges[64], engine.bands()[63].second);
  EXPECT_EQ(frame.input_energy[0][0], 0.0f);  // not overwritten by an edge
}

}  // namespace
}  // namespace orvanto

namespace orvanto {
namespace {

// Two mono tracks in a bare engine, no frames.
class TwoTrackEngine : public ::testing::Test {
 protected:
  TwoTrackEngine() : engine_(Make()) {}
  static MixEngineConfig Make() {
    MixEngineConfig config(Config(44100));
    config.track_count = 2;
    return config;
  }
  void Feed(const float* a, const float* b, int n) {
    const float* rows[2][1] = {{a}, {b}};
    const float* const* tracks[2] = {rows[0], rows[1]};
    out_.assign(static_cast<std::size_t>(n), 0.0f);
    float* outputs[1] = {out_.data()};
    engine_.Process(tracks, n, outputs, FrameContext{});
  }
  MixEngine engine_;
  std::vector<float> out_;
};

TEST_F(TwoTrackEngine, EqualEnvelopesGiveTheWinToTheLowerTrack) {
  std::vector<float> x(4 * 1792);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(std::sin(0.37 * i) + std::sin(0.05 * i));
  Feed(x.data(), x.data(), static_cast<int>(x.size()));
  int loud = 0;
  for (int b = 0; b < engine_.band_count(); ++b) {
    if (engine_.last_env(0, b, 0) > 0.0f) {
      EXPECT_EQ(engine_.last_winner(0, b), 0) << b;
      ++loud;
    }
  }
  EXPECT_GT(loud, 0);
}

TEST_F(TwoTrackEngine, SilentTracksHaveNoWinnerAndGiveSilence) {
  engine_.SetSilenceThreshold(1e-12f);
  engine_.SetDryGain(1.0f);
  Feed(nullptr, nullptr, 3 * 1792);
  for (int b = 0; b < engine_.band_count(); ++b) EXPECT_EQ(engine_.last_winner(0, b), -1) << b;
  for (float y : out_) ASSERT_EQ(y, 0.0f);
}

TEST_F(TwoTrackEngine, NullTrackGoesInactiveAfterTheSilenceLimit) {
  engine_.SetSilenceThreshold(1e-12f);
  std::vector<float> loud(7144, 0.5f);
  Feed(nullptr, loud.data(), 7143);
  EXPECT_TRUE(engine_.IsActive(0, 0));
  Feed(nullptr, loud.data(), 1);
  EXPECT_FALSE(engine_.IsActive(0, 0));
  EXPECT_TRUE(engine_.IsActive(1, 0));
  // Quiet samples below the threshold count as silence too; one loud sample revives.
  std::vector<float> quiet(7144, 1e-13f);
  Feed(quiet.data(), quiet.data(), 7144);
  EXPECT_FALSE(engine_.IsActive(1, 0));
  quiet[100] = 1e-3f;
  Feed(quiet.data(), quiet.data(), 200);
  EXPECT_TRUE(engine_.IsActive(0, 0));
}

TEST_F(TwoTrackEngine, WithoutAThresholdZerosStayActive) {
  std::vector<float> zeros(8000, 0.0f);
  Feed(zeros.data(), zeros.data(), 8000);
  EXPECT_TRUE(engine_.IsActive(0, 0));
}

TEST_F(TwoTrackEngine, ExponentOneLeavesEveryTrackAtItsLevel) {
  // Gains of 1 before renormalisation: the processed envelope equals the input's.
  std::vector<float> a(5 * 1792), b(5 * 1792);
  for (std::size_t i = 0; i < a.size(); ++i) {
    a[i] = static_cast<float>(std::sin(0.9 * i));
    b[i] = 0.1f * static_cast<float>(std::sin(2.1 * i));
  }
  engine_.SetExponent(1.0f);
  Feed(a.data(), b.data(), static_cast<int>(a.size()));
  for (int band = 0; band < engine_.band_count(); ++band) {
    for (int t = 0; t < 2; ++t) EXPECT_EQ(engine_.last_out_env(0, band, t), engine_.last_env(0, band, t)) << band;
  }
}

// The band rule at the last envelope point: out_env = env * (env / peak)^(e - 1)
// with the guards as written, bit for bit, whether or not the exponent lets
// the engine skip pow (e = 1 and e = 2 do).
TEST_F(TwoTrackEngine, BandRuleFollowsPowForEveryExponent) {
  std::vector<float> a(5 * 1792), b(5 * 1792);
  for (std::size_t i = 0; i < a.size(); ++i) {
    a[i] = static_cast<float>(std::sin(0.9 * i) + 0.3 * std::sin(0.05 * i));
    b[i] = 0.4f * static_cast<float>(std::sin(2.1 * i) + std::sin(0.2 * i));
  }
  for (const float exponent : {1.0f, 2.0f, 3.0f, 0.5f, 4.0f}) {
    MixEngine engine(Make());
    engine.SetExponent(exponent);
    const float* rows[2][1] = {{a.data()}, {b.data()}};
    const float* const* tracks[2] = {rows[0], rows[1]};
    std::vector<float> out(a.size());
    float* outputs[1] = {out.data()};
    engine.Process(tracks, static_cast<int>(a.size()), outputs, FrameContext{});
    int checked = 0;
    for (int band = 0; band < engine.band_count(); ++band) {
      const float e0 = engine.last_env(0, band, 0);
      const float e1 = engine.last_env(0, band, 1);
      const float inv = 1.0f / (std::max({e0, e1, 0.0f}) + 1e-37f);
      for (const auto& [t, env] : {std::pair{0, e0}, std::pair{1, e1}}) {
        const float gain = std::pow(env * inv, exponent - 1.0f);
        EXPECT_EQ(engine.last_out_env(0, band, t), env * gain) << "e " << exponent << " band " << band;
      }
      checked += e0 > 0.0f && e1 > 0.0f && e0 != e1;
    }
    EXPECT_GT(checked, 10) << exponent;
  }
}

// Every kind of value through the output clamp, at each position of a
// buffer long enough for the vector loop and its remainder.
TEST(SanitizeBuffer, ClampsToTheLimitZeroesNanKeepsTheRest) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float in, out;
  };
  const Case cases[] = {{0.0f, 0.0f},   {-0.0f, -0.0f}, {1.5f, 1.5f},     {-2.0f, -2.0f}, {4.0f, 4.0f},
                        {-4.0f, -4.0f}, {4.5f, 4.0f},   {-1e30f, -4.0f},  {inf, 4.0f},    {-inf, -4.0f},
                        {nan, 0.0f},    {-nan, 0.0f},   {1e-42f, 1e-42f}, {std::nextafter(4.0f, 5.0f), 4.0f}};
  for (const Case& c : cases) {
    for (int at : {0, 5, 16, 36}) {
      std::vector<float> buffer(37, 1.0f);
      buffer[static_cast<std::size_t>(at)] = c.in;
      SanitizeBuffer(4.0f, buffer.data(), static_cast<std::int32_t>(buffer.size()));
      SCOPED_TRACE(testing::Message() << "input " << c.in << " at " << at);
      EXPECT_EQ(std::signbit(buffer[static_cast<std::size_t>(at)]), std::signbit(c.out));
      EXPECT_EQ(buffer[static_cast<std::size_t>(at)], c.out);
      EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 1.0f), 36);
    }
  }
}

}  // namespace
}  // namespace orvanto
