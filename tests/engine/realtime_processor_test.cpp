// The processor end to end: timing, the band rule's fixed figures, the
// output modes and switches, safe inputs and outputs, parameter timing, and
// that processing allocates nothing.
#include "engine/realtime_processor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "engine_test_util.h"
#include "support/allocation_counter.h"

namespace orvanto {
namespace {

using namespace orvanto::test;

constexpr int kBlock = 1792;  // engine block at 44.1 kHz

std::unique_ptr<RealtimeProcessor> MakeProcessor(const ProcessorState& state = ProcessorState(), int channels = 2,
                                                 int max_block = 4096, int sample_rate = 44100) {
  RealtimeProcessorConfig config = MakeConfig(sample_rate, channels, max_block);
  config.initial_state = state;
  return std::make_unique<RealtimeProcessor>(config);
}

ProcessorState StateWith(std::initializer_list<std::pair<ParameterTag, float>> values) {
  ProcessorState state;
  for (const auto& [tag, value] : values) state[tag] = value;
  return state;
}

// Two tracks of stereo noise, track 1 at half the level of track 0.
struct ProportionalInput {
  std::vector<float> left = Noise(16 * kBlock, 1);
  std::vector<float> right = Noise(16 * kBlock, 2);
  void operator()(HostBlock& host, int pos, int n) const {
    for (int i = 0; i < n; ++i) {
      host.track(0, 0)[i] = left[pos + i];
      host.track(0, 1)[i] = right[pos + i];
      host.track(1, 0)[i] = 0.5f * left[pos + i];
      host.track(1, 1)[i] = 0.5f * right[pos + i];
    }
  }
};

std::vector<std::vector<float>> RunProportional(const ProcessorState& state, int total = 8 * kBlock) {
  auto processor = MakeProcessor(state);
  HostBlock host(2, 4096);
  return RunBlocks(*processor, host, total, 512, ProportionalInput());
}

TEST(RealtimeProcessorTest, LatencyAtCommonRates) {
  for (const auto& [fs, latency] : {std::pair{44100, 3570}, {48000, 3968}, {96000, 7936}}) {
    EXPECT_EQ(MakeProcessor(ProcessorState(), 1, 256, fs)->latency(), latency) << fs;
  }
}

TEST(RealtimeProcessorTest, FirstEngineBlockIsSilentAndBypassImpulsePeaksAtTheLatency) {
  for (const float mode : {0.0f, 1.0f / 3}) {
    auto processor = MakeProcessor(StateWith({{kBypass, 1.0f}, {kOutputMode, mode}}));
    HostBlock host(2, 4096);
    const int total = 3 * kBlock;
    auto out = RunBlocks(*processor, host, total, 500, [](HostBlock& h, int pos, int n) {
      for (int c = 0; c < 2; ++c) {
        std::fill(h.track(0, c), h.track(0, c) + n, 0.0f);
        if (pos == 0) h.track(0, c)[0] = 1.0f;
      }
    });
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < kBlock; ++i) ASSERT_EQ(out[c][i], 0.0f) << i;
      int peak = 0;
      for (int i = 0; i < total; ++i) {
        if (std::fabs(out[c][i]) > std::fabs(out[c][peak])) peak = i;
      }
      EXPECT_EQ(peak, 3570);
      EXPECT_NEAR(out[c][peak], 1.0f, 0.05f);
    }
  }
}

// Least-squares ratio of y to x over the settled part, and the worst misfit.
std::pair<double, double> Ratio(const std::vector<float>& y, const std::vector<float>& x, int from) {
  double xy = 0, xx = 0;
  for (std::size_t i = from; i < x.size(); ++i) {
    xy += double(x[i]) * y[i];
    xx += double(x[i]) * x[i];
  }
  const double r = xy / xx;
  double worst = 0, peak = 0;
  for (std::size_t i = from; i < x.size(); ++i) {
    worst = std::max(worst, std::fabs(y[i] - r * x[i]));
    peak = std::max(peak, std::fabs(double(x[i])));
  }
  return {r, worst / peak};
}

TEST(RealtimeProcessorTest, FixedOutputRatiosOfProportionalTracks) {
  const auto bypass = RunProportional(StateWith({{kBypass, 1.0f}}));
  struct Case {
    const char* name;
    ProcessorState state;
    double ratio;
  };
  const Case cases[] = {
      {"processed", ProcessorState(), 0.903877},
      {"difference", StateWith({{kOutputMode, 2.0f / 3}}), -0.096123},
      {"loudest removed", StateWith({{kOutputMode, 1.0f}}), 0.180775},
      {"switch 0 off", StateWith({{kTrackSwitch0, 0.0f}}), 0.180775},
      {"switch 1 off", StateWith({{kTrackSwitch0 + 1, 0.0f}}), 0.723102},
      {"intensity 0", StateWith({{kIntensity, 0.0f}}), 1.0},
      {"half switch 1", StateWith({{kTrackSwitch0 + 1, 0.5f}}), 0.813490},
  };
  const int settled = 3570 + 3 * kBlock;
  for (const Case& c : cases) {
    const auto out = RunProportional(c.state);
    for (int ch = 0; ch < 2; ++ch) {
      const auto [ratio, misfit] = Ratio(out[ch], bypass[ch], settled);
      EXPECT_NEAR(ratio, c.ratio, 2e-4) << c.name << " channel " << ch;
      EXPECT_LT(misfit, 1e-3) << c.name << " channel " << ch;
    }
  }
}

TEST(RealtimeProcessorTest, DryModeEqualsBypassExactly) {
  const auto bypass = RunProportional(StateWith({{kBypass, 1.0f}}), 4 * kBlock);
  const auto dry = RunProportional(StateWith({{kOutputMode, 0.0f}}), 4 * kBlock);
  EXPECT_EQ(bypass, dry);
}

TEST(RealtimeProcessorTest, OutputIsTheSameWhateverTheHostBlockSize) {
  const ProportionalInput input;
  std::vector<std::vector<float>> reference;
  for (const int block : {kBlock, 512, 100, 1}) {
    auto processor = MakeProcessor();
    HostBlock host(2, 4096);
    const auto out = RunBlocks(*processor, host, 4 * kBlock, block, input);
    if (reference.empty()) {
      reference = out;
    } else {
      EXPECT_EQ(out, reference) << "host block " << block;
    }
  }
}

TEST(RealtimeProcessorTest, NonFiniteInputBehavesAsZeroAndHostInputIsUntouched) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const ProportionalInput input;
  // The three values at spots of one track (and one more on a silent track),
  // in every block: all of them together, or one kind alone.
  auto with_values = [&](float a, float b, float c) {
    auto processor = MakeProcessor();
    HostBlock host(2, 4096);
    auto out = RunBlocks(*processor, host, 4 * kBlock, 512, [&](HostBlock& h, int pos, int n) {
      input(h, pos, n);
      h.track(0, 1)[7] = a;
      h.track(0, 0)[100] = b;
      h.track(0, 1)[301] = c;
      h.track(5, 0)[3] = a;
    });
    // The last host block's inputs are as given.
    const float left = host.track(0, 1)[7];
    const bool untouched = std::isnan(a) ? std::isnan(left) : left == a;
    return std::pair{out, untouched};
  };
  auto peak = [](const std::vector<std::vector<float>>& out) {
    float p = 0.0f;
    for (const auto& channel : out) {
      for (float x : channel) p = std::max(p, std::fabs(x));
    }
    return p;
  };
  const auto [zero_out, zero_ok] = with_values(0.0f, 0.0f, 0.0f);
  ASSERT_GT(peak(zero_out), 0.0f);
  struct Case {
    const char* name;
    float a, b, c;
  };
  for (const Case& c : {Case{"NaN, +Inf and -Inf", nan, inf, -inf}, Case{"NaN", nan, nan, nan},
                        Case{"+Inf", inf, inf, inf}, Case{"-Inf", -inf, -inf, -inf}}) {
    SCOPED_TRACE(c.name);
    const auto [out, untouched] = with_values(c.a, c.b, c.c);
    EXPECT_TRUE(untouched);
    for (const auto& channel : out) {
      for (float x : channel) ASSERT_TRUE(std::isfinite(x));
    }
    EXPECT_LE(peak(out), peak(zero_out));
    EXPECT_EQ(out, zero_out);
  }
}

TEST(RealtimeProcessorTest, ParameterChangeReachesTheOutputTwoEngineBlocksLater) {
  const ProportionalInput input;
  const int change_block = 3;
  auto run = [&](bool change) {
    auto processor = MakeProcessor();
    HostBlock host(2, 4096);
    return RunBlocks(*processor, host, 7 * kBlock, kBlock, [&](HostBlock& h, int pos, int n) {
      input(h, pos, n);
      if (change && pos == change_block * kBlock) h.changes().Set(kOutputMode, 1.0);
    });
  };
  const auto plain = run(false);
  const auto changed = run(true);
  for (int ch = 0; ch < 2; ++ch) {
    const auto split = (change_block + 2) * kBlock;
    EXPECT_TRUE(std::equal(plain[ch].begin(), plain[ch].begin() + split, changed[ch].begin()));
    EXPECT_FALSE(std::equal(plain[ch].begin() + split, plain[ch].begin() + split + kBlock, changed[ch].begin() + split));
  }
}

TEST(RealtimeProcessorTest, ProcessAllocatesNothingAfterTheFirstCall) {
  auto processor = MakeProcessor();
  HostBlock host(2, 4096);
  host.SetProjectTime(0);
  const ProportionalInput input;
  input(host, 0, 512);
  processor->Process(host.data(512));
  DrainSharedQueue();
  // The fake host's parameter changes are made up front: only the calls count.
  constexpr int kCalls = 12;
  std::vector<FakeChanges> changes(kCalls);
  for (int k = 0; k < kCalls; ++k) {
    changes[k].Set(kIntensity, 0.05 * k);
    changes[k].Set(kTrackSwitch0 + k, 0.5);
    changes[k].Set(kOutputMode, k % 2 == 0 ? 1.0 : 0.0);
  }
  std::vector<std::vector<float>> noise;
  for (int k = 0; k < kCalls; ++k) noise.push_back(Noise(512, 100 + k));
  AnalysisFrame frame{};
  halvex::test::AllocationScope scope;
  for (int k = 1; k < kCalls; ++k) {
    TrackBlock block{};
    block.track_index = 4 + k % 3;
    block.channel_count = 1 + k % 2;
    block.frame_count = 300;
    block.position = 512 * k + 100;
    block.run_id = 9;
    block.sequence = k;
    (*GetShared())->queue.push(block);
    host.data(512).inputParameterChanges = &changes[k];
    host.SetProjectTime(512 * k);
    input(host, 512 * k, 512);
    std::copy(noise[k].begin(), noise[k].end(), host.track(20, 0));
    processor->Process(host.data(512));
    if (k % 4 == 0) processor->PopAnalysisFrame(frame);
  }
  EXPECT_EQ(scope.count(), 0u);
  host.data(512).inputParameterChanges = &host.changes();
  DrainSharedQueue();
}

TEST(RealtimeProcessorTest, BlockChecks) {
  auto processor = MakeProcessor(ProcessorState(), 2, 128);
  HostBlock host(2, 256);
  host.changes().Set(kIntensity, 0.25);
  EXPECT_EQ(processor->Process(host.data(256)), kResultFalse);
  EXPECT_EQ(processor->GetParameterValue(kIntensity), 0.25f);  // taken in before the checks
  EXPECT_EQ(processor->Process(host.data(128)), kResultOk);
  EXPECT_EQ(processor->Process(host.data(0)), kResultOk);

  host.input(7).numChannels = 1;
  EXPECT_EQ(processor->Process(host.data(64)), kResultFalse);
  host.input(7).numChannels = 2;
  host.output().numChannels = 1;
  EXPECT_EQ(processor->Process(host.data(64)), kResultFalse);
  host.output().numChannels = 2;
  host.data(64).symbolicSampleSize = Vst::kSample64;
  EXPECT_EQ(processor->Process(host.data(64)), kResultFalse);
  host.data(64).symbolicSampleSize = Vst::kSample32;
  EXPECT_EQ(processor->Process(host.data(64)), kResultOk);

  auto mono = MakeProcessor(ProcessorState(), 1, 128);
  EXPECT_EQ(mono->Process(host.data(64)), kResultFalse);  // input bus 0 has two channels
}

TEST(RealtimeProcessorTest, ConfigurationOutOfRangeThrows) {
  EXPECT_THROW(MakeProcessor(ProcessorState(), 2, 0), std::invalid_argument);
  EXPECT_THROW(MakeProcessor(ProcessorState(), 2, -5), std::invalid_argument);
  EXPECT_THROW(MakeProcessor(ProcessorState(), 2, 256, 799), std::invalid_argument);
}

TEST(RealtimeProcessorTest, NullOutputPointersAreSkippedAndTimeAdvances) {
  const ProportionalInput input;
  auto reference_processor = MakeProcessor();
  HostBlock reference_host(2, 4096);
  const auto reference = RunBlocks(*reference_processor, reference_host, 4 * kBlock, 448, input);

  auto processor = MakeProcessor();
  HostBlock host(2, 4096);
  float* keep[2] = {host.out(0), host.out(1)};
  float* partial[2] = {nullptr, host.out(1)};
  std::vector<std::vector<float>> out(2, std::vector<float>(4 * kBlock));
  for (int pos = 0; pos < 4 * kBlock; pos += 448) {
    input(host, pos, 448);
    if (pos < 2 * kBlock) {
      host.output().channelBuffers32 = nullptr;
    } else if (pos < 3 * kBlock) {
      host.output().channelBuffers32 = partial;
    } else {
      host.output().channelBuffers32 = keep;
    }
    ASSERT_EQ(processor->Process(host.data(448)), kResultOk);
    if (pos >= 3 * kBlock) {
      for (int c = 0; c < 2; ++c) std::copy(host.out(c), host.out(c) + 448, out[c].begin() + pos);
    }
  }
  for (int c = 0; c < 2; ++c) {
    EXPECT_TRUE(std::equal(out[c].begin() + 3 * kBlock, out[c].end(), reference[c].begin() + 3 * kBlock));
  }
}

TEST(RealtimeProcessorTest, SilenceFlagMakesAChannelAbsent) {
  auto processor = MakeProcessor();
  HostBlock host(2, 4096);
  host.track(2, 0)[0] = 0.5f;
  host.track(2, 1)[0] = 0.5f;
  host.input(3).silenceFlags = 0b10;
  ASSERT_EQ(processor->Process(host.data(64)), kResultOk);
  ASSERT_NE(processor->track_input(2, 0), nullptr);
  EXPECT_EQ(processor->track_input(2, 0)[0], 0.5f);
  EXPECT_EQ(processor->track_input(2, 1), nullptr);
  EXPECT_NE(processor->track_input(3, 0), nullptr);  // silent samples, but present
  EXPECT_EQ(processor->track_input(3, 0)[0], 0.0f);
}

TEST(RealtimeProcessorTest, OneFramePerEngineBlockAndTheQueueHolds32) {
  auto processor = MakeProcessor();
  HostBlock host(2, 4096);
  host.track(0, 0)[0] = 1.0f;
  AnalysisFrame frame{};
  for (int i = 0; i < 34; ++i) ASSERT_EQ(processor->Process(host.data(kBlock)), kResultOk);
  int count = 0;
  while (processor->PopAnalysisFrame(frame)) {
    ++count;
    EXPECT_EQ(frame.track_count, 32);
    EXPECT_EQ(frame.channel_count, 2);
    EXPECT_EQ(frame.sample_rate, 44100);
    EXPECT_EQ(frame.band_count, 45);
    EXPECT_EQ(frame.block_length, kBlock);
    EXPECT_FLOAT_EQ(frame.compensation, 1.0f / 3);
    EXPECT_NEAR(frame.speed, 3.0f, 3e-6f);
    EXPECT_FLOAT_EQ(frame.output_mode, 1.0f / 3);
    EXPECT_EQ(frame.floor_db, -96.0f);
    EXPECT_EQ(frame.spectrum_select, frame.output_mode);
    EXPECT_EQ(frame.reserved, 0.0f);
    EXPECT_EQ(frame.band_edges[45], 22050.0f);
  }
  EXPECT_EQ(count, 32);
  // After draining, frames flow again.
  ASSERT_EQ(processor->Process(host.data(kBlock)), kResultOk);
  EXPECT_TRUE(processor->PopAnalysisFrame(frame));
  EXPECT_FALSE(processor->PopAnalysisFrame(frame));
}

// Track 0 plays a tone in the top band on the left only; its right channel is
// null, so after the silence limit the track is inactive there. The frame
// must not give the right channel's bands the left's top-band value.
TEST(RealtimeProcessorTest, InactiveChannelKeepsItsOwnBandValues) {
  auto processor = MakeProcessor();
  HostBlock host(2, 4096);
  const auto tone = Sine(8 * kBlock, 21000.0, 44100.0, 0.5f);
  host.input(1).silenceFlags = 0b10;
  for (int k = 0; k < 8; ++k) {
    std::copy(tone.begin() + k * kBlock, tone.begin() + (k + 1) * kBlock, host.track(0, 0));
    ASSERT_EQ(processor->Process(host.data(kBlock)), kResultOk);
  }
  const MixEngine& engine = processor->engine();
  ASSERT_TRUE(engine.IsActive(0, 0));
  ASSERT_FALSE(engine.IsActive(0, 1));
  EXPECT_GT(engine.last_env(0, 44, 0), 0.1f);
  for (int b = 0; b < 44; ++b) EXPECT_LT(engine.last_env(1, b, 0), 1e-6f) << b;
  AnalysisFrame frame{}, last{};
  while (processor->PopAnalysisFrame(frame)) last = frame;
  EXPECT_GT(last.input_energy[0][44], 0.1f);
  for (int b = 0; b < 30; ++b) EXPECT_LT(last.input_energy[0][b], 1e-6f) << b;
}

}  // namespace
}  // namespace orvanto

namespace orvanto {
namespace {

using namespace orvanto::test;

// Two tones in one band (13.6 to 15.1 kHz), track 1 a tenth of track 0: the
// frame's planes carry the fixed figures of the band rule at intensity 0.5.
TEST(RealtimeProcessorFrameTest, OneBandTwoTracksGiveTheFixedPlaneValues) {
  auto processor = MakeProcessor();
  HostBlock host(2, 4096);
  const int total = 10 * kBlock;
  const auto loud = Sine(total, 14100.0, 44100.0, 0.5f);
  const auto soft = Sine(total, 14550.0, 44100.0, 0.05f);
  for (int pos = 0; pos < total; pos += kBlock) {
    for (int c = 0; c < 2; ++c) {
      std::copy(loud.begin() + pos, loud.begin() + pos + kBlock, host.track(0, c));
      std::copy(soft.begin() + pos, soft.begin() + pos + kBlock, host.track(1, c));
    }
    ASSERT_EQ(processor->Process(host.data(kBlock)), kResultOk);
  }
  AnalysisFrame frame{}, last{};
  while (processor->PopAnalysisFrame(frame)) last = frame;
  const int b = 40;
  ASSERT_NEAR(last.band_edges[b], 13579.9f, 0.5f);
  EXPECT_NEAR(last.input_energy[0][b], 0.990558f, 0.990558f * 0.02f);
  EXPECT_NEAR(last.input_energy[1][b], 0.00990558f, 0.00990558f * 0.02f);
  EXPECT_NEAR(last.output_energy[1][b], 9.90558e-5f, 9.90558e-5f * 0.04f);
  EXPECT_NEAR(last.masked_energy[1][b], last.output_energy[1][b], 1e-9f);
  EXPECT_EQ(last.masked_energy[0][b], 0.0f);  // the winner on every channel
  EXPECT_NEAR(last.change_energy[1][b], 0.0080235f, 0.0080235f * 0.03f);
  EXPECT_NEAR(last.output_energy[0][b], last.input_energy[0][b], last.input_energy[0][b] * 1e-4f);
  for (int other : {10, 20, 30}) EXPECT_LT(last.input_energy[0][other], 1e-6f) << other;
  for (int t = 2; t < 32; ++t) EXPECT_EQ(last.input_energy[t][b], 0.0f) << t;
}

}  // namespace
}  // namespace orvanto
