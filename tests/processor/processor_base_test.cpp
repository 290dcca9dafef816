// The framework's processor base driven with a stand-in engine: set-up
// checks and rebuilds, pending values, the state stream, messages and the
// floating-point modes around process.
#include "halvex/vst/processor_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "engine/realtime_processor_config.h"
#include "halvex/vst/realtime_processor_base.h"
#include "model/analysis_frame.h"
#include "model/parameters.h"
#include "processor_fakes.h"
#include "vst3/hosting/hosting.h"
#include "vst3/ustring.h"

#if HALVEX_HAS_MXCSR
#include <xmmintrin.h>  // the tests read the modes independently
#endif

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace processor_test;
using orvanto::AnalysisFrame;
using orvanto::ProcessorState;
using orvanto::RealtimeProcessorConfig;

class FakeEngine
    : public halvex::vst::RealtimeProcessorBase<orvanto::Parameters, ProcessorState, RealtimeProcessorConfig> {
 public:
  using Base = halvex::vst::RealtimeProcessorBase<orvanto::Parameters, ProcessorState, RealtimeProcessorConfig>;
  static inline int alive = 0;
  static inline bool fail_next_build = false;
  static inline unsigned csr_bits_set_in_process = 0;  // MXCSR bits the call turns on

  explicit FakeEngine(const RealtimeProcessorConfig& config) : Base(config) {
    if (fail_next_build) {
      fail_next_build = false;
      throw std::bad_alloc();
    }
    ++alive;
  }
  virtual ~FakeEngine() { --alive; }

  tresult Process(ProcessData& data) {
    ReceiveParameterChanges(data);
#if HALVEX_HAS_MXCSR
    modes_seen = _mm_getcsr() & 0x8040u;
    if (csr_bits_set_in_process != 0) _mm_setcsr(_mm_getcsr() | csr_bits_set_in_process);
#endif
    return kResultOk;
  }
  bool PopAnalysisFrame(AnalysisFrame& out) {
    if (frames.empty()) return false;
    out = frames.front();
    frames.pop_front();
    return true;
  }

  std::deque<AnalysisFrame> frames;
  unsigned modes_seen = 0;
};

// A small processor on the base: three inputs, latency from the rate.
class TestProcessor
    : public halvex::vst::ProcessorBase<TestProcessor, orvanto::Parameters, ProcessorState, FakeEngine> {
 public:
  using Base = halvex::vst::ProcessorBase<TestProcessor, orvanto::Parameters, ProcessorState, FakeEngine>;
  int32 getInputBusCount() { return 3; }
  // Relies on the base's refusal of a set-up without output channels, so
  // that the tests see that refusal.
  tresult createRealtimeProcessor() {
    int32 channels = 0;
    static_cast<void>(OutputChannelCount(channels));
    RealtimeProcessorConfig config;
    config.sample_rate = static_cast<std::int32_t>(processSetup.sampleRate);
    config.channels = channels;
    config.max_block_size = processSetup.maxSamplesPerBlock;
    config.initial_state = state_;
    auto engine = std::make_unique<FakeEngine>(config);
    setRealtimeProcessor(std::move(engine));
    latency_samples_ = config.sample_rate / 100;
    return kResultOk;
  }
  tresult PLUGIN_API notify(IMessage* message) override {
    if (!message) return kInvalidArgument;
    if (MessageIdIs(message->getMessageID(), halvex::vst::kFrameRequestMessageId) && realtime_processor_) {
      return SendQueuedFrames<AnalysisFrame>();
    }
    return Base::notify(message);
  }
  FakeEngine* engine() const { return realtimeProcessor(); }
};

const char kDefaultText[] =
    "{\"bypass\":0,\"compensation\":0.3333333432674408,\"intensity\":0.5,\"output_mode\":0.3333333432674408,"
    "\"speed\":0.3230074942111969,\"track0\":1,\"track1\":1,\"track10\":1,\"track11\":1,\"track12\":1,"
    "\"track13\":1,\"track14\":1,\"track15\":1,\"track16\":1,\"track17\":1,\"track18\":1,\"track19\":1,"
    "\"track2\":1,\"track20\":1,\"track21\":1,\"track22\":1,\"track23\":1,\"track24\":1,\"track25\":1,"
    "\"track26\":1,\"track27\":1,\"track28\":1,\"track29\":1,\"track3\":1,\"track30\":1,\"track31\":1,"
    "\"track4\":1,\"track5\":1,\"track6\":1,\"track7\":1,\"track8\":1,\"track9\":1,\"version\":2,"
    "\"writer\":\"processor\"}";

ProcessSetup MakeSetup(double rate, int32 block = 512, int32 size = kSample32) {
  return ProcessSetup{kRealtime, size, block, rate};
}

class ProcessorBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeEngine::fail_next_build = false;
    processor_ = new TestProcessor;
    host_ = new FlakyHost;
    peer_ = new RecordingPeer;
    ASSERT_EQ(processor_->initialize(host_), kResultOk);
    ASSERT_EQ(processor_->connect(peer_), kResultOk);
  }
  void TearDown() override {
    processor_->terminate();
    EXPECT_EQ(processor_->release(), 0u);
    EXPECT_EQ(FakeEngine::alive, 0);
    peer_->release();
    host_->release();
  }

  std::vector<uint8> SaveState() {
    ScriptedStream* stream = new ScriptedStream;
    EXPECT_EQ(processor_->getState(stream), kResultOk);
    std::vector<uint8> bytes = stream->bytes;
    stream->release();
    return bytes;
  }
  tresult LoadState(std::vector<uint8> bytes) {
    ScriptedStream* stream = new ScriptedStream(std::move(bytes));
    const tresult result = processor_->setState(stream);
    stream->release();
    return result;
  }
  // One processed block of no audio that carries one automation point.
  void ProcessChange(ParamID id, double value) {
    auto* changes = new ParameterChanges;
    int32 index = 0;
    IParamValueQueue* queue = changes->addParameterData(id, index);
    int32 point = 0;
    queue->addPoint(0, value, point);
    ProcessData data;
    data.inputParameterChanges = changes;
    EXPECT_EQ(processor_->process(data), kResultOk);
    changes->release();
  }

  TestProcessor* processor_ = nullptr;
  FlakyHost* host_ = nullptr;
  RecordingPeer* peer_ = nullptr;
};

TEST_F(ProcessorBaseTest, StartsWithDefaultsAndNoEngine) {
  const ProcessorState defaults;
  for (int t = 0; t < 37; ++t) EXPECT_EQ(processor_->state()[t], defaults[t]) << t;
  EXPECT_EQ(processor_->getLatencySamples(), 0u);
  EXPECT_EQ(processor_->getTailSamples(), 0u);
  EXPECT_EQ(processor_->setProcessing(true), kResultOk);
  ProcessData data;
  EXPECT_EQ(processor_->process(data), kResultFalse);
  EXPECT_EQ(processor_->engine(), nullptr);
  EXPECT_EQ(processor_->canProcessSampleSize(kSample64), kResultOk);
  EXPECT_EQ(processor_->canProcessSampleSize(2), kResultFalse);
}

TEST_F(ProcessorBaseTest, DeclaresItsBusesOnceAndReachesEveryInterface) {
  EXPECT_EQ(processor_->getBusCount(kAudio, kInput), 3);
  EXPECT_EQ(processor_->getBusCount(kAudio, kOutput), 1);
  EXPECT_EQ(processor_->getBusCount(kEvent, kInput), 0);
  BusInfo info{};
  ASSERT_EQ(processor_->getBusInfo(kAudio, kInput, 2, info), kResultOk);
  EXPECT_EQ(WideFromString16(info.name), halvex::vst::InputBusNamePrefix() + L"2");
  EXPECT_EQ(info.busType, kAux);
  EXPECT_EQ(info.flags, 0u);
  EXPECT_EQ(info.channelCount, 2);
  ASSERT_EQ(processor_->getBusInfo(kAudio, kOutput, 0, info), kResultOk);
  EXPECT_EQ(WideFromString16(info.name), halvex::vst::OutputBusName());

  // A second initialize is refused and adds nothing.
  EXPECT_EQ(processor_->initialize(host_), kResultFalse);
  EXPECT_EQ(processor_->getBusCount(kAudio, kInput), 3);

  const FUID ids[] = {IComponent::iid, IAudioProcessor::iid, IPluginBase::iid, IConnectionPoint::iid,
                      FUnknown::iid, IProcessContextRequirements::iid};
  for (const FUID& id : ids) {
    void* obj = nullptr;
    ASSERT_EQ(processor_->queryInterface(id, &obj), kResultOk);
    static_cast<FUnknown*>(obj)->release();
  }
  EXPECT_EQ(processor_->getRefCount(), 1);
}

TEST_F(ProcessorBaseTest, RefusedSetupsChangeNothing) {
  ProcessSetup accepted = MakeSetup(48000.0, 256);
  ASSERT_EQ(processor_->setupProcessing(accepted), kResultOk);
  FakeEngine* engine = processor_->engine();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->config().sample_rate, 48000);
  EXPECT_EQ(processor_->getLatencySamples(), 480u);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const ProcessSetup refused[] = {MakeSetup(nan), MakeSetup(inf), MakeSetup(-inf), MakeSetup(799.0), MakeSetup(0.0), MakeSetup(-44100.0),
                                  MakeSetup(768000.5), MakeSetup(20e6), MakeSetup(2147483647.0),
                                  MakeSetup(2147483648.0), MakeSetup(1e300), MakeSetup(44100.0, 0), MakeSetup(44100.0, -1)};
  for (ProcessSetup setup : refused) {
    EXPECT_EQ(processor_->setupProcessing(setup), kResultFalse) << setup.sampleRate << " " << setup.maxSamplesPerBlock;
    EXPECT_EQ(processor_->engine(), engine);
    EXPECT_EQ(processor_->processSetupRecord().sampleRate, 48000.0);
    EXPECT_EQ(processor_->processSetupRecord().maxSamplesPerBlock, 256);
  }
  EXPECT_EQ(processor_->getLatencySamples(), 480u);

  // A later rebuild starts from the last accepted set-up, not a refused one.
  SpeakerArrangement stereo[3] = {SpeakerArr::kStereo, SpeakerArr::kStereo, SpeakerArr::kStereo};
  ASSERT_EQ(processor_->setBusArrangements(stereo, 3, stereo, 1), kResultOk);
  EXPECT_EQ(processor_->engine()->config().sample_rate, 48000);
  EXPECT_EQ(processor_->engine()->config().max_block_size, 256);

  // The highest rate accepted.
  ProcessSetup high = MakeSetup(768000.0, 64);
  EXPECT_EQ(processor_->setupProcessing(high), kResultOk);
  EXPECT_EQ(processor_->engine()->config().sample_rate, 768000);

  // The lowest rate accepted, truncated toward zero.
  ProcessSetup low = MakeSetup(800.9, 1);
  EXPECT_EQ(processor_->setupProcessing(low), kResultOk);
  EXPECT_EQ(processor_->engine()->config().sample_rate, 800);
  EXPECT_EQ(processor_->engine()->config().max_block_size, 1);
}

TEST_F(ProcessorBaseTest, FailedEngineBuildKeepsTheOldEngine) {
  ProcessSetup first = MakeSetup(44100.0);
  ASSERT_EQ(processor_->setupProcessing(first), kResultOk);
  FakeEngine* engine = processor_->engine();
  FakeEngine::fail_next_build = true;
  ProcessSetup second = MakeSetup(96000.0);
  EXPECT_EQ(processor_->setupProcessing(second), kResultFalse);
  EXPECT_EQ(processor_->engine(), engine);
  EXPECT_EQ(processor_->getLatencySamples(), 441u);
  EXPECT_EQ(FakeEngine::alive, 1);
}

TEST_F(ProcessorBaseTest, BusArrangementRules) {
  const SpeakerArrangement S = SpeakerArr::kStereo, M = SpeakerArr::kMono;
  struct Case {
    std::vector<SpeakerArrangement> ins, outs;
    int32 num_ins, num_outs;
    tresult expected;
    int32 channels;
  };
  const Case cases[] = {
      {{S}, {S}, 0, 1, kResultFalse, 0},
      {{S}, {S}, 1, 0, kResultFalse, 0},
      {{S, S, S, S}, {S}, 4, 1, kResultFalse, 0},     // more inputs than buses
      {{S}, {S, S}, 1, 2, kResultFalse, 0},           // more outputs than buses
      {{M, S, S}, {S}, 3, 1, kResultFalse, 0},        // mono input, stereo output
      {{S, S, M}, {S}, 3, 1, kResultFalse, 0},
      {{0x3F, 0x3F}, {0x3F}, 2, 1, kResultFalse, 0},  // six channels everywhere
      {{0, 0}, {0}, 2, 1, kResultFalse, 0},           // no channel
      {{M, M, M}, {M}, 3, 1, kResultOk, 1},
      {{S}, {S}, 1, 1, kResultOk, 2},
  };
  for (const Case& c : cases) {
    std::vector<SpeakerArrangement> ins = c.ins, outs = c.outs;
    FakeEngine* before = processor_->engine();
    EXPECT_EQ(processor_->setBusArrangements(ins.data(), c.num_ins, outs.data(), c.num_outs), c.expected)
        << c.num_ins << " " << c.num_outs;
    if (c.expected == kResultOk) {
      ASSERT_NE(processor_->engine(), nullptr);
      EXPECT_NE(processor_->engine(), before);
      EXPECT_EQ(processor_->engine()->config().channels, c.channels);
      SpeakerArrangement arrangement = 0;
      EXPECT_EQ(processor_->getBusArrangement(kInput, 0, arrangement), kResultOk);
      EXPECT_EQ(arrangement, ins[0]);
    } else {
      EXPECT_EQ(processor_->engine(), before);
    }
  }
  EXPECT_EQ(processor_->setBusArrangements(nullptr, 1, nullptr, 1), kResultFalse);
}

TEST_F(ProcessorBaseTest, PendingValuesCarryOverIntoTheNextEngineAndState) {
  ProcessSetup setup = MakeSetup(44100.0);
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  ProcessChange(orvanto::kIntensity, 0.8);
  ProcessChange(orvanto::kTrackSwitch31, 0.25);
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  EXPECT_EQ(processor_->state()[orvanto::kIntensity], 0.8f);
  EXPECT_EQ(processor_->engine()->config().initial_state[orvanto::kIntensity], 0.8f);
  EXPECT_EQ(processor_->engine()->config().initial_state[orvanto::kTrackSwitch31], 0.25f);

  // Taken by getState as well, just before the member is written.
  ProcessChange(orvanto::kSpeed, 0.1);
  const std::vector<uint8> bytes = SaveState();
  const std::string text(bytes.begin() + 4, bytes.end());
  EXPECT_NE(text.find("\"intensity\":0.80000001192092896"), std::string::npos) << text;
  EXPECT_NE(text.find("\"speed\":0.10000000149011612"), std::string::npos) << text;
  EXPECT_NE(text.find("\"track31\":0.25"), std::string::npos) << text;
}

TEST_F(ProcessorBaseTest, LoadingDrainsPendingValuesAndOffersTheStateToTheEngine) {
  ProcessSetup setup = MakeSetup(44100.0);
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  ProcessChange(orvanto::kIntensity, 0.8);
  ASSERT_EQ(LoadState(StateBytes("{\"intensity\":0.25}")), kResultOk);
  // The running engine keeps its current value.
  EXPECT_FLOAT_EQ(processor_->engine()->GetParameterValue(orvanto::kIntensity), 0.8f);
  ProcessorState published;
  ASSERT_TRUE(processor_->engine()->GetSnapshotExchange().TryRead(published));
  EXPECT_EQ(published[orvanto::kIntensity], 0.25f);
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  EXPECT_EQ(processor_->state()[orvanto::kIntensity], 0.25f);
  EXPECT_EQ(processor_->engine()->config().initial_state[orvanto::kIntensity], 0.25f);
}

TEST_F(ProcessorBaseTest, DefaultStateBytes) {
  const std::vector<uint8> bytes = SaveState();
  const std::string text(bytes.begin() + 4, bytes.end());
  EXPECT_EQ(text, kDefaultText);
  ASSERT_EQ(text.size(), 529u);
  EXPECT_EQ(bytes[0], 0x11);  // 529, least significant byte first
  EXPECT_EQ(bytes[1], 0x02);
  EXPECT_EQ(bytes[2], 0x00);
  EXPECT_EQ(bytes[3], 0x00);
}

TEST_F(ProcessorBaseTest, StateRoundTrip) {
  ASSERT_EQ(LoadState(StateBytes("{\"bypass\":1,\"intensity\":0.1,\"track7\":1.5,\"speed\":-2}")), kResultOk);
  EXPECT_EQ(processor_->state()[orvanto::kIntensity], 0.1f);
  EXPECT_EQ(processor_->state()[orvanto::kTrackSwitch0 + 7], 1.5f);  // never clamped
  EXPECT_EQ(processor_->state()[orvanto::kSpeed], -2.0f);
  const std::vector<uint8> saved = SaveState();
  const std::string text(saved.begin() + 4, saved.end());
  EXPECT_NE(text.find("\"intensity\":0.10000000149011612"), std::string::npos);
  EXPECT_NE(text.find("\"track7\":1.5"), std::string::npos);
  ASSERT_EQ(LoadState(saved), kResultOk);
  EXPECT_EQ(SaveState(), saved);
}

TEST_F(ProcessorBaseTest, LoadedMembersThatAreNotNumbersGiveDefaults) {
  ASSERT_EQ(LoadState(StateBytes("{\"bypass\":1,\"compensation\":0.9}")), kResultOk);
  struct Case {
    const char* text;
    float intensity;
  };
  const Case cases[] = {
      {"{}", 0.5f},
      {"{\"intensity\":\"0.7\"}", 0.5f},
      {"{\"intensity\":true}", 0.5f},
      {"{\"intensity\":null}", 0.5f},
      {"{\"intensity\":[0.7]}", 0.5f},
      {"{\"intensity\":0.1,\"intensity\":0.7}", 0.7f},  // the later one wins
      {"{\"intensity\":0.7} trailing words", 0.7f},
      {" \n{\"intensity\":1e-400}", 0.0f},
  };
  const ProcessorState defaults;
  for (const Case& c : cases) {
    ASSERT_EQ(LoadState(StateBytes(c.text)), kResultOk) << c.text;
    EXPECT_EQ(processor_->state()[orvanto::kIntensity], c.intensity) << c.text;
    // Every absent member takes its default, whatever was loaded before.
    EXPECT_EQ(processor_->state()[orvanto::kBypass], defaults[orvanto::kBypass]) << c.text;
    EXPECT_EQ(processor_->state()[orvanto::kCompensation], defaults[orvanto::kCompensation]) << c.text;
  }
}

// A number that a float cannot hold would become infinite, and JSON has no
// infinity: every later save would fail. Such a member counts as absent.
TEST_F(ProcessorBaseTest, NumbersBeyondTheFloatRangeLoadAsDefaults) {
  struct Case {
    const char* text;
    float intensity;
  };
  const Case cases[] = {
      {"{\"intensity\":1e39}", 0.5f},
      {"{\"intensity\":-1e300}", 0.5f},
      {"{\"intensity\":3.4028234663852886e38}", 3.4028234663852886e38f},  // the largest float
      {"{\"intensity\":-3.4028234663852886e38}", -3.4028234663852886e38f},
      {"{\"intensity\":1e-45}", 1e-45f},  // a denormal float is kept
  };
  for (const Case& c : cases) {
    ASSERT_EQ(LoadState(StateBytes(c.text)), kResultOk) << c.text;
    EXPECT_EQ(processor_->state()[orvanto::kIntensity], c.intensity) << c.text;
    const std::vector<uint8> saved = SaveState();
    ASSERT_GT(saved.size(), 4u) << c.text;
    ASSERT_EQ(LoadState(saved), kResultOk) << c.text;
    EXPECT_EQ(processor_->state()[orvanto::kIntensity], c.intensity) << c.text;
  }
}

// The same for automation: a host value beyond the float range is not taken
// into the state, which keeps its last value and stays writable.
TEST_F(ProcessorBaseTest, InfiniteAutomationIsNotTakenIntoTheState) {
  ProcessSetup setup = MakeSetup(44100.0);
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  ProcessChange(orvanto::kIntensity, 0.75);
  ProcessChange(orvanto::kIntensity, 1e300);
  ProcessChange(orvanto::kSpeed, std::numeric_limits<double>::infinity());
  ProcessChange(orvanto::kBypass, -std::numeric_limits<double>::infinity());
  const std::vector<uint8> saved = SaveState();
  ASSERT_GT(saved.size(), 4u);
  const std::string text(saved.begin() + 4, saved.end());
  EXPECT_NE(text.find("\"intensity\":0.5,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"speed\":0.3230074942111969,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"bypass\":0,"), std::string::npos) << text;
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  EXPECT_EQ(processor_->engine()->config().initial_state[orvanto::kIntensity], 0.5f);
  ProcessChange(orvanto::kIntensity, 0.75);
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  EXPECT_EQ(processor_->state()[orvanto::kIntensity], 0.75f);
}

TEST_F(ProcessorBaseTest, BadStreamsAreRefusedAndChangeNothing) {
  ASSERT_EQ(LoadState(StateBytes("{\"intensity\":0.7}")), kResultOk);
  const std::vector<uint8> before = SaveState();

  EXPECT_EQ(processor_->setState(nullptr), kResultFalse);
  struct Case {
    const char* what;
    std::vector<uint8> bytes;
  };
  std::vector<uint8> negative = StateBytes("{}", 0xFFFFFFFF);
  const Case cases[] = {
      {"empty", {}},
      {"three bytes", {2, 0, 0}},
      {"length 0", LengthField(0)},
      {"negative length", negative},
      {"most negative length", LengthField(INT32_MIN)},
      {"short text", StateBytes("{}", 3)},
      {"huge length, short text", StateBytes("{}", 0x7FFFFFFF)},
      {"array", StateBytes("[1]")},
      {"number", StateBytes("5")},
      {"string", StateBytes("\"x\"")},
      {"not json", StateBytes("intensity=1")},
      {"unfinished", StateBytes("{\"intensity\":0.2")},
      {"number beyond double", StateBytes("{\"intensity\":1e999}")},
      {"other number beyond double", StateBytes("{\"a\":-1e999}")},
  };
  for (const Case& c : cases) {
    auto* stream = new ScriptedStream(c.bytes);
    EXPECT_EQ(processor_->setState(stream), kResultFalse) << c.what;
    // Memory follows what the stream delivers, never the length field alone.
    EXPECT_LE(stream->largest_read_request, 64 * 1024) << c.what;
    stream->release();
    EXPECT_EQ(SaveState(), before) << c.what;
  }
}

TEST_F(ProcessorBaseTest, ShortOrFailedReadsAreRefused) {
  const std::vector<uint8> good = StateBytes("{\"intensity\":0.2}");
  {
    // The text arrives in two reads: one read must deliver it whole.
    auto* stream = new ScriptedStream(good);
    stream->max_read = 10;
    stream->bytes = good;
    EXPECT_EQ(processor_->setState(stream), kResultFalse);
    EXPECT_EQ(stream->reads, 2);
    stream->release();
  }
  {
    auto* stream = new ScriptedStream(good);
    stream->read_result = kResultFalse;
    EXPECT_EQ(processor_->setState(stream), kResultFalse);
    stream->release();
  }
  EXPECT_EQ(processor_->state()[orvanto::kIntensity], 0.5f);
}

TEST_F(ProcessorBaseTest, LongTextsAreReadInPieces) {
  std::string text = "{\"intensity\":0.2,\"note\":\"" + std::string(200000, 'x') + "\"}";
  auto* stream = new ScriptedStream(StateBytes(text));
  EXPECT_EQ(processor_->setState(stream), kResultOk);
  EXPECT_EQ(stream->reads, 1 + 4);  // 200,033 bytes in 64 KiB pieces
  EXPECT_EQ(stream->position, text.size() + 4);
  stream->release();
  EXPECT_EQ(processor_->state()[orvanto::kIntensity], 0.2f);
}

TEST_F(ProcessorBaseTest, FailedWritesAreReported) {
  EXPECT_EQ(processor_->getState(nullptr), kResultFalse);
  struct Case {
    int64 budget;
    tresult result;
    int writes;
  };
  const Case cases[] = {{3, kResultOk, 1}, {4 + 100, kResultOk, 2}, {INT64_MAX, kResultFalse, 1}};
  for (const Case& c : cases) {
    auto* stream = new ScriptedStream;
    stream->write_budget = c.budget;
    stream->write_result = c.result;
    EXPECT_EQ(processor_->getState(stream), kResultFalse) << c.budget;
    EXPECT_EQ(stream->writes, c.writes) << c.budget;
    stream->release();
  }
}

TEST_F(ProcessorBaseTest, ActivityMessages) {
  EXPECT_EQ(processor_->setActive(true), kResultOk);
  EXPECT_EQ(processor_->setActive(false), kResultOk);
  ASSERT_EQ(peer_->received.size(), 2u);
  EXPECT_EQ(peer_->received[0].id, "b0");
  EXPECT_EQ(peer_->received[0].ints.at("b0"), 1);
  EXPECT_EQ(peer_->received[1].ints.at("b0"), 0);
  // setActive never builds an engine.
  EXPECT_EQ(processor_->engine(), nullptr);

  host_->fail = true;
  EXPECT_EQ(processor_->setActive(true), kResultOk);
  EXPECT_EQ(peer_->received.size(), 2u);
  host_->fail = false;

  // A message that could not carry the flag is not sent.
  host_->bare = true;
  EXPECT_EQ(processor_->setActive(true), kResultOk);
  EXPECT_EQ(peer_->received.size(), 2u);
  host_->bare = false;

  EXPECT_EQ(processor_->disconnect(peer_), kResultOk);
  EXPECT_EQ(processor_->setActive(true), kResultOk);
  EXPECT_EQ(peer_->received.size(), 2u);
}

class FrameRequestTest : public ProcessorBaseTest {
 protected:
  tresult Request(const char* id) {
    IPtr<IMessage> message = owned(allocateMessage(host_));
    message->setMessageID(id);
    return processor_->notify(message);
  }
  static AnalysisFrame Frame(int seed) {
    AnalysisFrame frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.track_count = 32;
    frame.sample_rate = seed;
    frame.masked_energy[31][63] = static_cast<float>(seed);
    return frame;
  }
};

TEST_F(FrameRequestTest, QueuedFramesGoOutOnePerMessageInOrder) {
  EXPECT_EQ(Request("b2"), kResultFalse);  // no engine yet
  ProcessSetup setup = MakeSetup(44100.0);
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  EXPECT_EQ(Request("b2"), kResultOk);  // nothing queued
  EXPECT_TRUE(peer_->received.empty());

  for (int i = 1; i <= 3; ++i) processor_->engine()->frames.push_back(Frame(i));
  EXPECT_EQ(Request("b2"), kResultOk);
  ASSERT_EQ(peer_->received.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const Received& r = peer_->received[static_cast<std::size_t>(i)];
    EXPECT_EQ(r.id, "u0");
    EXPECT_EQ(r.ints.at("uk1"), 1);
    const std::vector<uint8>& data = r.binaries.at("uk0");
    ASSERT_EQ(data.size(), 33072u);
    const AnalysisFrame expected = Frame(i + 1);
    EXPECT_EQ(std::memcmp(data.data(), &expected, sizeof(expected)), 0) << i;
  }
  EXPECT_EQ(Request("b2"), kResultOk);
  EXPECT_EQ(peer_->received.size(), 3u);
}

TEST_F(FrameRequestTest, AFrameWithoutMessageIsDropped) {
  ProcessSetup setup = MakeSetup(44100.0);
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  for (int i = 1; i <= 3; ++i) processor_->engine()->frames.push_back(Frame(i));
  host_->fail_at = host_->requests + 2;  // the request message itself, then frame 1, then frame 2 fails
  EXPECT_EQ(Request("b2"), kResultOk);
  ASSERT_EQ(peer_->received.size(), 2u);
  EXPECT_EQ(peer_->received[0].binaries.at("uk0")[8], 1);  // sample_rate field, low byte
  EXPECT_EQ(peer_->received[1].binaries.at("uk0")[8], 3);
  EXPECT_TRUE(processor_->engine()->frames.empty());
}

// Frames whose message has no attribute list are dropped, not sent empty.
TEST_F(FrameRequestTest, AFrameWithoutAttributeListIsDropped) {
  ProcessSetup setup = MakeSetup(44100.0);
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  for (int i = 1; i <= 2; ++i) processor_->engine()->frames.push_back(Frame(i));
  IPtr<IMessage> request = owned(allocateMessage(host_));
  request->setMessageID("b2");
  host_->bare = true;
  EXPECT_EQ(processor_->notify(request), kResultOk);
  EXPECT_TRUE(peer_->received.empty());
  EXPECT_TRUE(processor_->engine()->frames.empty());
}

TEST_F(FrameRequestTest, OtherIdentifiersGoToTheComponentBase) {
  ProcessSetup setup = MakeSetup(44100.0);
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  processor_->engine()->frames.push_back(Frame(1));
  for (const char* id : {"b2x", "B2", "b", "", "b0", "u0"}) EXPECT_EQ(Request(id), kResultFalse) << id;
  EXPECT_EQ(processor_->notify(nullptr), kInvalidArgument);
  {
    IPtr<IMessage> message = owned(allocateMessage(host_));  // no id at all
    EXPECT_EQ(processor_->notify(message), kResultFalse);
  }
  {
    IPtr<IMessage> message = owned(allocateMessage(host_));
    message->setMessageID("TextMessage");
    message->getAttributes()->setString("Text", u"hello");
    EXPECT_EQ(processor_->notify(message), kResultOk);
  }
  {
    IPtr<IMessage> message = owned(allocateMessage(host_));  // a text message without its text
    message->setMessageID("TextMessage");
    EXPECT_EQ(processor_->notify(message), kResultFalse);
  }
  // Messages without attribute list are read null-safely.
  for (const char* id : {"TextMessage", "b0", "u0", "x"}) {
    IPtr<IMessage> message = owned(static_cast<IMessage*>(new BareMessage));
    message->setMessageID(id);
    EXPECT_EQ(processor_->notify(message), kResultFalse) << id;
  }
  EXPECT_TRUE(peer_->received.empty());
  EXPECT_EQ(processor_->engine()->frames.size(), 1u);
}

#if HALVEX_HAS_MXCSR
TEST_F(ProcessorBaseTest, ProcessFlushesDenormalsAndRestoresTheModes) {
  ProcessSetup setup = MakeSetup(44100.0);
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  const unsigned original = _mm_getcsr();
  const unsigned masks[] = {0u, 0x8000u, 0x40u, 0x8040u};
  for (unsigned bits : masks) {
    // Other bits (here round toward zero) belong to the caller and stay.
    const unsigned before = (original & ~0x8040u & ~0x6000u) | 0x6000u | bits;
    _mm_setcsr(before);
    ProcessData data;
    const tresult result = processor_->process(data);
    const unsigned after = _mm_getcsr();
    _mm_setcsr(original);
    EXPECT_EQ(result, kResultOk);
    EXPECT_EQ(processor_->engine()->modes_seen, 0x8040u) << bits;
    EXPECT_EQ(after, before) << bits;
  }
}
#endif

#if HALVEX_HAS_MXCSR
// Only the two flush bits are put back; what the call itself changed in the
// other bits (here the rounding mode and a raised flag) stays as it left it.
TEST_F(ProcessorBaseTest, ModesTheCallChangesStayApartFromTheFlushBits) {
  ProcessSetup setup = MakeSetup(44100.0);
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  const unsigned original = _mm_getcsr();
  constexpr unsigned kRoundDown = 0x2000u, kPrecisionFlag = 0x20u;
  FakeEngine::csr_bits_set_in_process = kRoundDown | kPrecisionFlag;
  for (const unsigned bits : {0u, 0x8000u, 0x40u, 0x8040u}) {
    const unsigned before = (original & ~0x8040u & ~0x6000u & ~0x3Fu) | bits;
    _mm_setcsr(before);
    ProcessData data;
    processor_->process(data);
    const unsigned after = _mm_getcsr();
    _mm_setcsr(original);
    EXPECT_EQ(after, before | kRoundDown | kPrecisionFlag) << bits;
  }
  FakeEngine::csr_bits_set_in_process = 0;
}
#endif

// Before initialize there are no buses, so no engine can be built.
TEST(ProcessorBaseUninitialized, SetupIsRefusedBeforeInitialize) {
  auto* processor = new TestProcessor;
  ProcessSetup setup = MakeSetup(44100.0);
  EXPECT_EQ(processor->setupProcessing(setup), kResultFalse);
  EXPECT_EQ(processor->engine(), nullptr);
  EXPECT_EQ(FakeEngine::alive, 0);
  ProcessData data;
  EXPECT_EQ(processor->process(data), kResultFalse);
  EXPECT_EQ(processor->release(), 0u);
}

TEST(HostRule, MatchesTheListedHostsOnly) {
  struct Case {
    const char* path;
    bool listed;
  };
  const Case cases[] = {
      {"C:\\Program Files\\Image-Line\\FL Studio 21\\FL64.exe", true},
      {"c:\\apps\\fl.exe", true},
      {"D:\\fl (64bit).exe", true},
      {"c:\\x\\FL Studio.EXE", true},
      {"c:\\x\\ILBridge.exe", true},
      {"c:\\x\\myilbridge.exe", true},
      {"c:\\x\\reflex.exe", true},  // the rule looks at the end of the path only
      {"c:\\apps\\fl\\exe", true},  // '.' stands for any character
      {"c:\\x\\fl_studio.exe", false},
      {"c:\\x\\fl-studio.exe", false},
      {"c:\\flstudio\\reaper.exe", false},
      {"c:\\x\\ilbridge.exe.bak", false},
      {"c:\\x\\fl.exe ", false},
      {"/usr/bin/reaper", false},
      {"/usr/bin/ardour8", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(halvex::vst::IsListedHostPath(c.path), c.listed) << c.path;
}

TEST(StateStreamHelpers, MigrateStateKeepsTheObject) {
  picojson::object object;
  object["version"] = picojson::value(7.0);
  object["a"] = picojson::value(std::string("b"));
  const picojson::object migrated = halvex::vst::MigrateState(object);
  EXPECT_EQ(picojson::value(migrated).serialize(), picojson::value(object).serialize());
}

}  // namespace
