// The processor's edges that a plain signal test does not reach: blocks that
// carry only parameter changes, hosts with few or no buses, abutting blocks of
// one sender, tracks that fall silent, and what the outputs and frames are
// clamped to.
#include "engine/realtime_processor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/engine_driver.h"
#include "engine_test_util.h"

namespace orvanto {
namespace {

using namespace orvanto::test;

constexpr std::int64_t kP = 500000;

std::unique_ptr<RealtimeProcessor> MakeProcessor(int channels = 2, int max_block = 512) {
  return std::make_unique<RealtimeProcessor>(MakeConfig(44100, channels, max_block));
}

TrackBlock Block(int track, std::int64_t frames, std::int64_t eff, std::uint64_t run, std::uint64_t sequence,
                 float value) {
  TrackBlock block{};
  block.track_index = track;
  block.channel_count = 1;
  block.frame_count = frames;
  block.position = kP + eff;
  block.run_id = run;
  block.sequence = sequence;
  for (std::int64_t f = 0; f < frames; ++f) block.samples[f] = value;
  return block;
}

std::vector<TrackBlock> Drain() {
  std::vector<TrackBlock> out;
  TrackBlock block;
  while ((*GetShared())->queue.pop(block)) out.push_back(block);
  return out;
}

class IntakeEdgesTest : public ::testing::Test {
 protected:
  void SetUp() override { DrainSharedQueue(); }
  void TearDown() override { DrainSharedQueue(); }
};

// A flush block (no samples), a negative sample count and blocks without an
// input or an output bus return at once, but only after taking in their
// parameter changes; nothing else is touched or checked, the shared queue and
// the bus tables included (a flush may come without buffers).
TEST_F(IntakeEdgesTest, BlocksThatReturnAtOnceStillTakeInTheirChanges) {
  struct Case {
    const char* name;
    int samples, inputs, outputs;
    bool tables = true;
  };
  float value = 0.1f;
  for (const Case& c : {Case{"flush", 0, 33, 1}, Case{"flush without bus tables", 0, 33, 1, false},
                        Case{"negative count", -1, 33, 1}, Case{"no input bus", 64, 0, 1},
                        Case{"no output bus", 64, 33, 0}}) {
    SCOPED_TRACE(c.name);
    auto processor = MakeProcessor();
    HostBlock host(2, 512);
    host.SetProjectTime(kP);
    std::fill(host.out(0), host.out(0) + 512, 7.0f);
    std::fill(host.track(0, 0), host.track(0, 0) + 512, 0.5f);
    ASSERT_TRUE((*GetShared())->queue.push(Block(0, 32, 0, 1, 1, 1.0f)));
    value += 0.2f;
    host.changes().Set(kIntensity, value);
    host.changes().Set(kCompensation, 1.0 - value);
    Vst::ProcessData& data = host.data(c.samples);
    data.numInputs = c.inputs;
    data.numOutputs = c.outputs;
    if (!c.tables) data.inputs = data.outputs = nullptr;
    EXPECT_EQ(processor->Process(data), kResultOk);
    EXPECT_EQ(processor->GetParameterValue(kIntensity), value);
    EXPECT_EQ(processor->GetParameterValue(kCompensation), static_cast<float>(1.0 - value));
    EXPECT_EQ(host.out(0)[0], 7.0f);
    const auto rest = Drain();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].frame_count, 32);
    EXPECT_EQ(rest[0].position, kP);
  }
}

// A host with fewer than 33 input buses: the tracks beyond its buses are
// silent (null for the engine), the others take their buses.
TEST_F(IntakeEdgesTest, TracksBeyondTheHostsBusesAreSilent) {
  for (const int buses : {1, 2, 5, 32, 33}) {
    SCOPED_TRACE(buses);
    auto processor = MakeProcessor();
    HostBlock host(2, 512);
    for (int t = 0; t < 32; ++t) std::fill(host.track(t, 0), host.track(t, 0) + 64, static_cast<float>(t + 1));
    Vst::ProcessData& data = host.data(64);
    data.numInputs = buses;
    ASSERT_EQ(processor->Process(data), kResultOk);
    for (int t = 0; t < 32; ++t) {
      if (t + 1 < buses) {
        ASSERT_NE(processor->track_input(t, 0), nullptr) << t;
        EXPECT_EQ(processor->track_input(t, 0)[63], static_cast<float>(t + 1)) << t;
      } else {
        EXPECT_EQ(processor->track_input(t, 0), nullptr) << t;
      }
    }
  }
}

// The normal streaming case: each block of a run starts where the one before
// ended, and both are mixed in the same call.
TEST_F(IntakeEdgesTest, AbuttingBlocksOfOneRunAreBothMixed) {
  auto processor = MakeProcessor();
  HostBlock host(2, 512);
  host.SetProjectTime(kP);
  ASSERT_TRUE((*GetShared())->queue.push(Block(4, 32, 0, 9, 1, 1.0f)));
  ASSERT_TRUE((*GetShared())->queue.push(Block(4, 32, 32, 9, 2, 2.0f)));
  ASSERT_TRUE((*GetShared())->queue.push(Block(4, 32, 64, 9, 3, 3.0f)));
  ASSERT_EQ(processor->Process(host.data(96)), kResultOk);
  const float* track = processor->track_input(4, 1);
  ASSERT_NE(track, nullptr);
  const float x = static_cast<float>(std::sqrt(0.5));
  for (int s = 0; s < 96; ++s) EXPECT_FLOAT_EQ(track[s], x * static_cast<float>(s / 32 + 1)) << s;
  EXPECT_TRUE(Drain().empty());
}

// A track whose input goes from audio to absent is heard as silence at once:
// the output is that of the same track given zeros from the same moment.
TEST_F(IntakeEdgesTest, ATrackWhoseInputGoesAwayIsZeroed) {
  const std::vector<float> noise = Noise(16 * 1792, 5);
  const int kSwitch = 9 * 512 + 100;  // inside an engine block
  auto run = [&](bool null_after) {
    auto processor = MakeProcessor(2, 512);
    HostBlock host(2, 512);
    std::vector<float*> pointers(2);
    std::vector<float> out;
    for (int pos = 0; pos < 16 * 1792; pos += 256) {
      for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 256; ++i) host.track(0, c)[i] = pos + i < kSwitch ? noise[pos + i] : 0.0f;
      }
      // From the switch on: the bus's channel pointers are null, or zeros.
      host.input(1).channelBuffers32 = null_after && pos >= kSwitch ? nullptr : &pointers[0];
      pointers[0] = host.track(0, 0);
      pointers[1] = host.track(0, 1);
      EXPECT_EQ(processor->Process(host.data(256)), kResultOk);
      out.insert(out.end(), host.out(0), host.out(0) + 256);
    }
    return out;
  };
  const std::vector<float> zeros = run(false);
  const std::vector<float> absent = run(true);
  ASSERT_EQ(zeros.size(), absent.size());
  EXPECT_TRUE(std::equal(zeros.begin(), zeros.end(), absent.begin()));
  EXPECT_GT(*std::max_element(zeros.begin(), zeros.end()), 0.01f);
}

// More than eight channels are refused after the bus checks, with nothing
// written.
TEST_F(IntakeEdgesTest, MoreThanEightChannelsAreRefused) {
  RealtimeProcessorConfig config = MakeConfig(44100, 9, 256);
  std::unique_ptr<RealtimeProcessor> processor;
  try {
    processor = std::make_unique<RealtimeProcessor>(config);
  } catch (const std::exception&) {
    GTEST_SKIP() << "nine channels are refused at construction already";
  }
  HostBlock host(9, 256);
  for (int c = 0; c < 9; ++c) std::fill(host.out(c), host.out(c) + 256, 7.0f);
  host.changes().Set(kIntensity, 0.9);
  EXPECT_EQ(processor->Process(host.data(64)), kResultFalse);
  EXPECT_EQ(processor->GetParameterValue(kIntensity), 0.9f);
  for (int c = 0; c < 9; ++c) EXPECT_EQ(host.out(c)[0], 7.0f) << c;
}

// Outputs and the frames' energy planes stay finite and within 1e9, however
// loud the tracks.
TEST_F(IntakeEdgesTest, OutputsAndPlanesAreClamped) {
  auto processor = MakeProcessor(2, 512);
  HostBlock host(2, 512);
  float largest = 0.0f;
  for (int pos = 0; pos < 6 * 1792; pos += 512) {
    for (int t = 0; t < 32; ++t) {
      for (int c = 0; c < 2; ++c) {
        // Loud and unequal: the quieter tracks lose most of their level.
        const float level = 3e9f / static_cast<float>(t + 1);
        for (int i = 0; i < 512; ++i) host.track(t, c)[i] = ((pos + i) / 7) % 2 != 0 ? level : -level;
      }
    }
    ASSERT_EQ(processor->Process(host.data(512)), kResultOk);
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < 512; ++i) {
        const float y = host.out(c)[i];
        ASSERT_TRUE(std::isfinite(y)) << i;
        ASSERT_LE(std::fabs(y), 1e9f) << i;
        largest = std::max(largest, std::fabs(y));
      }
    }
  }
  EXPECT_EQ(largest, 1e9f);  // the sum reaches the limit
  AnalysisFrame frame;
  int frames = 0;
  float plane_largest = 0.0f;
  while (processor->PopAnalysisFrame(frame)) {
    ++frames;
    for (const auto* plane : {&frame.input_energy, &frame.output_energy, &frame.change_energy, &frame.masked_energy}) {
      for (const auto& row : *plane) {
        for (const float e : row) {
          ASSERT_TRUE(std::isfinite(e));
          ASSERT_LE(e, 1e9f);
          plane_largest = std::max(plane_largest, e);
        }
      }
    }
  }
  EXPECT_GT(frames, 0);
  EXPECT_EQ(plane_largest, 1e9f);
}

// The frame's compensation and output mode are the four-step values, not the
// raw parameter values.
TEST_F(IntakeEdgesTest, FrameHeaderValuesAreQuantisedToFourSteps) {
  MixEngineConfig config(MakeConfig(44100, 1, 512));
  config.track_count = 1;
  const MixEngine engine(config);
  struct Case {
    float raw, stepped;
  };
  for (const Case& c : {Case{0.0f, 0.0f}, Case{0.1f, 0.0f}, Case{0.2f, 1.0f / 3}, Case{0.4f, 1.0f / 3},
                        Case{0.6f, 2.0f / 3}, Case{0.9f, 1.0f}, Case{1.5f, 1.0f}, Case{-1.0f, 0.0f}}) {
    AnalysisFrame frame;
    FillAnalysisFrame(frame, engine, 1, 32, 44100, c.raw, 0.5f, c.raw);
    EXPECT_EQ(frame.compensation, c.stepped) << c.raw;
    EXPECT_EQ(frame.output_mode, c.stepped) << c.raw;
    EXPECT_EQ(frame.spectrum_select, c.stepped) << c.raw;
  }
}

}  // namespace
}  // namespace orvanto
