#include "engine/mix_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>
#include <stdexcept>
#include <utility>

#include "engine/engine_driver.h"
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

}  // namespace
}  // namespace orvanto
