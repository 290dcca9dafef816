// The module's processor on the real engine: bus layout and the host rule,
// sample sizes, latency after each set-up, processing with denormals
// flushed, the analysis frames on request, and the default state.
#include "processor/processor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/analysis_frame.h"
#include "processor_fakes.h"
#include "support/allocation_counter.h"
#include "support/host_block.h"
#include "vst3/hosting/hosting.h"
#include "vst3/ustring.h"
#include "support/executable_name.h"


#if HALVEX_HAS_MXCSR
#include <xmmintrin.h>  // the tests read the modes independently
#endif

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace processor_test;

ProcessSetup MakeSetup(double rate, int32 block = 1024, int32 size = kSample32) {
  return ProcessSetup{kRealtime, size, block, rate};
}

class ProcessorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    processor_ = new orvanto::Processor;
    host_ = new FlakyHost;
    peer_ = new RecordingPeer;
    ASSERT_EQ(processor_->initialize(host_), kResultOk);
    ASSERT_EQ(processor_->connect(peer_), kResultOk);
  }
  void TearDown() override {
    processor_->terminate();
    EXPECT_EQ(processor_->release(), 0u);
    peer_->release();
    host_->release();
  }
  tresult Request(const char* id) {
    IPtr<IMessage> message = owned(allocateMessage(host_));
    message->setMessageID(id);
    return processor_->notify(message);
  }

  orvanto::Processor* processor_ = nullptr;
  FlakyHost* host_ = nullptr;
  RecordingPeer* peer_ = nullptr;
};

TEST_F(ProcessorTest, BusLayout) {
  EXPECT_EQ(processor_->getBusCount(kAudio, kInput), 33);
  EXPECT_EQ(processor_->getBusCount(kAudio, kOutput), 1);
  EXPECT_EQ(processor_->getBusCount(kEvent, kInput), 0);
  EXPECT_EQ(processor_->getBusCount(kEvent, kOutput), 0);
  const std::wstring prefix = halvex::vst::InputBusNamePrefix();
  for (int32 i = 0; i < 33; ++i) {
    BusInfo info{};
    ASSERT_EQ(processor_->getBusInfo(kAudio, kInput, i, info), kResultOk);
    EXPECT_EQ(info.channelCount, 2) << i;
    EXPECT_EQ(info.busType, i == 0 ? kMain : kAux) << i;
    // Not a listed host: every bus starts active.
    EXPECT_EQ(info.flags, static_cast<uint32>(BusInfo::kDefaultActive)) << i;
    const std::wstring name = WideFromString16(info.name);
    if (i == 0) {
      EXPECT_EQ(name, halvex::vst::MainInputBusName());
    } else {
      EXPECT_EQ(name, prefix + std::to_wstring(i - 1));
    }
  }
  BusInfo info{};
  ASSERT_EQ(processor_->getBusInfo(kAudio, kOutput, 0, info), kResultOk);
  EXPECT_EQ(info.channelCount, 2);
  EXPECT_EQ(info.busType, kMain);
  EXPECT_EQ(WideFromString16(info.name), halvex::vst::OutputBusName());
  EXPECT_NE(halvex::vst::MainInputBusName(), prefix + L"0");

  EXPECT_EQ(processor_->canProcessSampleSize(kSample32), kResultOk);
  EXPECT_EQ(processor_->canProcessSampleSize(kSample64), kResultFalse);
  EXPECT_EQ(processor_->getTailSamples(), 0xFFFFFFFFu);
  EXPECT_EQ(processor_->getLatencySamples(), 0u);
  EXPECT_EQ(processor_->activateBus(kAudio, kInput, 33, true), kResultFalse);
  EXPECT_EQ(processor_->activateBus(kAudio, kInput, 32, true), kResultOk);
}

TEST(ProcessorHostRule, ListedHostsStartWithTheTrackBusesOff) {
  struct Case {
    const char* path;
    bool listed;
  };
  const Case cases[] = {
      {"C:\\Program Files\\Image-Line\\FL Studio 21\\FL64.exe", true},
      {"c:\\x\\reflex.exe", true},
      {"c:\\x\\IlBridge.exe", true},
      {"c:\\x\\fl_studio.exe", false},
      {"c:\\flstudio\\reaper.exe", false},
      {"/usr/bin/x", false},
  };
  for (const Case& c : cases) {
    OverrideExecutableFileName(c.path);
    auto* processor = new orvanto::Processor;
    EXPECT_EQ(processor->IsListedHost(), c.listed) << c.path;
    ASSERT_EQ(processor->initialize(nullptr), kResultOk);
    for (int32 i = 0; i < 33; ++i) {
      BusInfo info{};
      ASSERT_EQ(processor->getBusInfo(kAudio, kInput, i, info), kResultOk);
      const uint32 expected = (c.listed && i != 0) ? 0u : static_cast<uint32>(BusInfo::kDefaultActive);
      EXPECT_EQ(info.flags, expected) << c.path << " bus " << i;
    }
    processor->terminate();
    processor->release();
  }
  OverrideExecutableFileName(nullptr);
}

// Before initialize the processor has no buses: a set-up builds nothing and
// processing is refused.
TEST(ProcessorUninitialized, SetupIsRefusedBeforeInitialize) {
  auto* processor = new orvanto::Processor;
  ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
  EXPECT_EQ(processor->setupProcessing(setup), kResultFalse);
  EXPECT_EQ(processor->realtimeProcessor(), nullptr);
  EXPECT_EQ(processor->getLatencySamples(), 0u);
  ProcessData data;
  EXPECT_EQ(processor->process(data), kResultFalse);
  processor->release();
}

TEST_F(ProcessorTest, LatencyFollowsEachSetup) {
  struct Case {
    double rate;
    uint32 latency;
    std::int32_t engine_rate;
  };
  const Case cases[] = {{44100.0, 3570, 44100}, {48000.0, 3968, 48000}, {96000.0, 7936, 96000}, {44100.9, 3570, 44100}};
  for (const Case& c : cases) {
    ProcessSetup setup = MakeSetup(c.rate);
    ASSERT_EQ(processor_->setupProcessing(setup), kResultOk) << c.rate;
    EXPECT_EQ(processor_->getLatencySamples(), c.latency) << c.rate;
    EXPECT_EQ(processor_->realtimeProcessor()->config().sample_rate, c.engine_rate);
    EXPECT_EQ(processor_->realtimeProcessor()->config().channels, 2);
    EXPECT_EQ(processor_->realtimeProcessor()->config().max_block_size, 1024);
  }
  // A refused set-up keeps engine and latency.
  orvanto::RealtimeProcessor* engine = processor_->realtimeProcessor();
  ProcessSetup refused = MakeSetup(799.0);
  EXPECT_EQ(processor_->setupProcessing(refused), kResultFalse);
  EXPECT_EQ(processor_->realtimeProcessor(), engine);
  EXPECT_EQ(processor_->getLatencySamples(), 3570u);
}

TEST_F(ProcessorTest, SixtyFourBitSetupBuildsNothing) {
  ProcessSetup setup = MakeSetup(44100.0, 512, kSample64);
  EXPECT_EQ(processor_->setupProcessing(setup), kResultFalse);
  EXPECT_EQ(processor_->realtimeProcessor(), nullptr);
  orvanto::test::HostBlock block(2, 64);
  EXPECT_EQ(processor_->process(block.data()), kResultFalse);
  EXPECT_EQ(Request("b2"), kResultFalse);
}

TEST_F(ProcessorTest, MonoEverywhereBuildsAMonoEngine) {
  std::vector<SpeakerArrangement> ins(33, SpeakerArr::kMono);
  SpeakerArrangement out = SpeakerArr::kMono;
  ASSERT_EQ(processor_->setBusArrangements(ins.data(), 33, &out, 1), kResultOk);
  EXPECT_EQ(processor_->realtimeProcessor()->config().channels, 1);
  std::vector<SpeakerArrangement> too_many(34, SpeakerArr::kMono);
  EXPECT_EQ(processor_->setBusArrangements(too_many.data(), 34, &out, 1), kResultFalse);
  orvanto::test::HostBlock block(1, 256);
  EXPECT_EQ(processor_->process(block.data()), kResultOk);
}

TEST_F(ProcessorTest, FramesAreSentOnRequest) {
  ProcessSetup setup = MakeSetup(44100.0, 1024);
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  orvanto::test::HostBlock block(2, 1024);
  const int blocks = 8;
  for (int i = 0; i < blocks; ++i) ASSERT_EQ(processor_->process(block.data()), kResultOk);
  const int expected = blocks * 1024 / processor_->realtimeProcessor()->engine().block_len();
  ASSERT_GT(expected, 1);

  EXPECT_EQ(Request("B2"), kResultFalse);
  EXPECT_TRUE(peer_->received.empty());
  EXPECT_EQ(Request("b2"), kResultOk);
  ASSERT_EQ(static_cast<int>(peer_->received.size()), expected);
  for (const Received& r : peer_->received) {
    EXPECT_EQ(r.id, "u0");
    EXPECT_EQ(r.ints.at("uk1"), 1);
    ASSERT_EQ(r.binaries.at("uk0").size(), sizeof(orvanto::AnalysisFrame));
    orvanto::AnalysisFrame frame;
    std::memcpy(&frame, r.binaries.at("uk0").data(), sizeof(frame));
    EXPECT_EQ(frame.track_count, 32);
    EXPECT_EQ(frame.sample_rate, 44100);
    EXPECT_EQ(frame.block_length, processor_->realtimeProcessor()->engine().block_len());
  }
  EXPECT_EQ(Request("b2"), kResultOk);
  EXPECT_EQ(static_cast<int>(peer_->received.size()), expected);
}

TEST_F(ProcessorTest, ParameterChangesReachTheNextEngine) {
  ProcessSetup setup = MakeSetup(48000.0, 256);
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  orvanto::test::HostBlock block(2, 256);
  auto* changes = new ParameterChanges;
  int32 index = 0;
  int32 point = 0;
  changes->addParameterData(orvanto::kOutputMode, index)->addPoint(10, 1.0, point);
  block.data().inputParameterChanges = changes;
  ASSERT_EQ(processor_->process(block.data()), kResultOk);
  changes->release();
  EXPECT_FLOAT_EQ(processor_->realtimeProcessor()->GetParameterValue(orvanto::kOutputMode), 1.0f);
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  EXPECT_EQ(processor_->state()[orvanto::kOutputMode], 1.0f);
  EXPECT_EQ(processor_->realtimeProcessor()->config().initial_state[orvanto::kOutputMode], 1.0f);
  EXPECT_FLOAT_EQ(processor_->realtimeProcessor()->GetParameterValue(orvanto::kOutputMode), 1.0f);
}

#if HALVEX_HAS_MXCSR
TEST_F(ProcessorTest, DenormalModesAreRestored) {
  ProcessSetup setup = MakeSetup(44100.0, 512);
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  orvanto::test::HostBlock block(2, 512);
  const unsigned original = _mm_getcsr();
  for (unsigned bits : {0u, 0x8000u, 0x40u, 0x8040u}) {
    const unsigned before = (original & ~0x8040u) | bits;
    _mm_setcsr(before);
    const tresult result = processor_->process(block.data());
    const unsigned after = _mm_getcsr();
    _mm_setcsr(original);
    EXPECT_EQ(result, kResultOk);
    EXPECT_EQ(after & 0x8040u, bits);
  }
}
#endif

TEST_F(ProcessorTest, DefaultStateText) {
  auto* stream = new ScriptedStream;
  ASSERT_EQ(processor_->getState(stream), kResultOk);
  const std::string text(stream->bytes.begin() + 4, stream->bytes.end());
  stream->release();
  EXPECT_EQ(text.size(), 529u);
  EXPECT_EQ(text.substr(0, 40), "{\"bypass\":0,\"compensation\":0.33333334326");
  EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos);
}

TEST_F(ProcessorTest, ProcessAllocatesNothingAfterTheFirstBlock) {
  ProcessSetup setup = MakeSetup(44100.0, 512);
  ASSERT_EQ(processor_->setupProcessing(setup), kResultOk);
  orvanto::test::HostBlock block(2, 512);
  // Denormal samples everywhere, inputs and output alike.
  std::vector<float*> channels;
  for (int b = 0; b < orvanto::test::HostBlock::kInputs; ++b) {
    for (int c = 0; c < 2; ++c) channels.push_back(block.bus(b, c));
  }
  for (int c = 0; c < 2; ++c) channels.push_back(block.out(c));
  for (std::size_t k = 0; k < channels.size(); ++k) {
    for (int i = 0; i < 512; ++i) channels[k][i] = 1e-39f * static_cast<float>((k * 512 + i) % 7);
  }
  auto* changes = new ParameterChanges;
  int32 index = 0;
  int32 point = 0;
  changes->addParameterData(orvanto::kIntensity, index)->addPoint(0, 0.9, point);
  block.data().inputParameterChanges = changes;
  ASSERT_EQ(processor_->process(block.data()), kResultOk);
  {
    halvex::test::AllocationScope scope;
    // Enough blocks for several engine blocks and their analysis frames.
    for (int i = 0; i < 12; ++i) ASSERT_EQ(processor_->process(block.data()), kResultOk);
    EXPECT_EQ(scope.count(), 0u);
  }
  changes->release();
}

// A host's whole session with the processor, through its interfaces only:
// the peer is a connection proxy, the state travels in a memory stream, and
// every reference is given back at the end.
TEST(ProcessorSession, AsAHostDrivesIt) {
  auto* host = new FlakyHost;
  auto* controller_side = new RecordingPeer;
  auto* object = new orvanto::Processor;
  IComponent* component = nullptr;
  ASSERT_EQ(object->queryInterface(IComponent::iid, reinterpret_cast<void**>(&component)), kResultOk);
  object->release();  // the host now holds the only reference, as IComponent
  void* unwanted = nullptr;
  EXPECT_EQ(component->queryInterface(FUID(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E), &unwanted), kNoInterface);
  ASSERT_EQ(component->initialize(host), kResultOk);

  IAudioProcessor* audio = nullptr;
  IConnectionPoint* connection = nullptr;
  ASSERT_EQ(component->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&audio)), kResultOk);
  ASSERT_EQ(component->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&connection)), kResultOk);
  auto* to_controller = new ConnectionProxy(connection);
  auto* to_processor = new ConnectionProxy(controller_side);
  ASSERT_EQ(to_controller->connect(controller_side), kResultOk);
  ASSERT_EQ(to_processor->connect(connection), kResultOk);

  // Save and load the state through the host's stream.
  auto* stream = new MemoryStream;
  ASSERT_EQ(component->getState(stream), kResultOk);
  stream->rewind();
  ASSERT_EQ(component->setState(stream), kResultOk);
  stream->release();

  ProcessSetup setup = MakeSetup(48000.0, 480);
  ASSERT_EQ(audio->setupProcessing(setup), kResultOk);
  EXPECT_EQ(audio->getLatencySamples(), 3968u);
  ASSERT_EQ(component->setActive(true), kResultOk);
  ASSERT_EQ(audio->setProcessing(true), kResultOk);
  orvanto::test::HostBlock block(2, 480);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(audio->process(block.data()), kResultOk);

  // The controller's side asks for frames through its proxy.
  IPtr<IMessage> request = owned(allocateMessage(host));
  request->setMessageID("b2");
  ASSERT_EQ(to_processor->notify(request), kResultOk);
  ASSERT_EQ(audio->setProcessing(false), kResultOk);
  ASSERT_EQ(component->setActive(false), kResultOk);

  ASSERT_GE(controller_side->received.size(), 3u);
  EXPECT_EQ(controller_side->received.front().id, "b0");
  EXPECT_EQ(controller_side->received.front().ints.at("b0"), 1);
  EXPECT_EQ(controller_side->received.back().id, "b0");
  EXPECT_EQ(controller_side->received.back().ints.at("b0"), 0);
  const std::size_t frames = controller_side->received.size() - 2;
  EXPECT_EQ(frames, static_cast<std::size_t>(10 * 480 / 1984));
  for (std::size_t i = 1; i <= frames; ++i) EXPECT_EQ(controller_side->received[i].id, "u0");

  EXPECT_TRUE(to_controller->disconnect());
  EXPECT_TRUE(to_processor->disconnect());
  ASSERT_EQ(component->terminate(), kResultOk);
  to_controller->release();
  to_processor->release();
  connection->release();
  audio->release();
  EXPECT_EQ(host->referenceCount(), 1u);
  EXPECT_EQ(controller_side->referenceCount(), 1u);
  EXPECT_EQ(component->release(), 0u);
  controller_side->release();
  host->release();
}

}  // namespace
