// The component and audio-effect bases of our VST 3 layer as a host drives
// them: interfaces and reference counts, initialisation and connection,
// messages, buses and arrangements, processing set-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vst3/hosting/hosting.h"
#include "vst3/ivstattributes.h"
#include "vst3/ivsthostapplication.h"
#include "vst3/ivstmessage.h"
#include "vst3/ivstcomponent.h"
#include "vst3/ustring.h"
#include "vst3/vstaudioeffect.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// An interface nobody here implements.
const FUID kForeignIid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);

class TestEffect : public AudioEffect {
 public:
  explicit TestEffect(bool* destroyed = nullptr) : destroyed_(destroyed) {}
  ~TestEffect() override {
    if (destroyed_) *destroyed_ = true;
  }
  tresult receiveText(const char8* text) override {
    received_text = text;
    return kResultOk;
  }
  std::string received_text;
  using AudioEffect::processSetup;

 private:
  bool* destroyed_;
};

// A peer that counts what the component does to it.
class CountingPeer : public HostObject<IConnectionPoint> {
 public:
  tresult PLUGIN_API queryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
  tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
  tresult PLUGIN_API disconnect(IConnectionPoint*) override {
    ++disconnects;
    return kResultOk;
  }
  tresult PLUGIN_API notify(IMessage* message) override {
    ids.push_back(message->getMessageID() ? message->getMessageID() : "<null>");
    return kResultOk;
  }
  int disconnects = 0;
  std::vector<std::string> ids;
};

TEST(Vst3Component, ReferenceCountingAndDestruction) {
  bool destroyed = false;
  auto* effect = new TestEffect(&destroyed);
  EXPECT_EQ(effect->getRefCount(), 1);
  EXPECT_EQ(effect->addRef(), 2u);
  IAudioProcessor* processor = effect;
  EXPECT_EQ(processor->addRef(), 3u);  // every interface shares the one count
  EXPECT_EQ(static_cast<IComponent*>(effect)->release(), 2u);
  EXPECT_EQ(effect->release(), 1u);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(processor->release(), 0u);
  EXPECT_TRUE(destroyed);
}

TEST(Vst3Component, QueryInterfaceAnswersEachInterfaceOfOneObject) {
  auto* effect = new TestEffect;
  FUnknown* identity = nullptr;
  ASSERT_EQ(effect->queryInterface(FUnknown::iid, reinterpret_cast<void**>(&identity)), kResultOk);

  struct Case {
    FUID iid;
    void* expected;
  };
  const Case cases[] = {
      {IPluginBase::iid, static_cast<IPluginBase*>(static_cast<ComponentBase*>(effect))},
      {IComponent::iid, static_cast<IComponent*>(effect)},
      {IAudioProcessor::iid, static_cast<IAudioProcessor*>(effect)},
      {IConnectionPoint::iid, static_cast<IConnectionPoint*>(effect)},
      {IProcessContextRequirements::iid, static_cast<IProcessContextRequirements*>(effect)},
  };
  for (const Case& c : cases) {
    void* obj = nullptr;
    ASSERT_EQ(effect->queryInterface(c.iid, &obj), kResultOk);
    EXPECT_EQ(obj, c.expected);
    // Asked through the sub-object, FUnknown gives the same identity back.
    FUnknown* back = nullptr;
    ASSERT_EQ(static_cast<FUnknown*>(obj)->queryInterface(FUnknown::iid, reinterpret_cast<void**>(&back)), kResultOk);
    EXPECT_EQ(back, identity);
    back->release();
    static_cast<FUnknown*>(obj)->release();
  }
  void* obj = reinterpret_cast<void*>(1);
  EXPECT_EQ(effect->queryInterface(kForeignIid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(effect->queryInterface(IComponent::iid, nullptr), kInvalidArgument);
  EXPECT_EQ(static_cast<IAudioProcessor*>(effect)->queryInterface(IComponent::iid, nullptr), kInvalidArgument);
  identity->release();
  EXPECT_EQ(effect->getRefCount(), 1);
  EXPECT_EQ(effect->release(), 0u);
}

TEST(Vst3Component, InitializeOnceAndConnectOnePeer) {
  auto* effect = new TestEffect;
  auto* host = new HostApplication;
  auto* peer = new CountingPeer;
  EXPECT_EQ(effect->allocateMessage(), nullptr);  // no host yet
  EXPECT_EQ(effect->initialize(nullptr), kResultOk);
  EXPECT_EQ(effect->initialize(nullptr), kResultFalse);  // refused even without a context
  EXPECT_EQ(effect->terminate(), kResultOk);
  EXPECT_EQ(effect->initialize(host), kResultOk);
  EXPECT_EQ(host->referenceCount(), 2u);
  EXPECT_EQ(effect->initialize(host), kResultFalse);

  EXPECT_EQ(effect->sendMessage(nullptr), kResultFalse);
  IPtr<IMessage> message = owned(effect->allocateMessage());
  ASSERT_TRUE(message);
  message->setMessageID("hello");
  EXPECT_EQ(effect->sendMessage(message), kResultFalse);  // no peer

  EXPECT_EQ(effect->connect(nullptr), kInvalidArgument);
  EXPECT_EQ(effect->connect(peer), kResultOk);
  EXPECT_EQ(effect->connect(peer), kResultFalse);
  EXPECT_EQ(effect->sendMessage(message), kResultOk);
  EXPECT_EQ(peer->ids, std::vector<std::string>{"hello"});
  auto* stranger = new CountingPeer;
  EXPECT_EQ(effect->disconnect(stranger), kResultFalse);
  stranger->release();

  // terminate lets the peer go and tells it.
  EXPECT_EQ(effect->terminate(), kResultOk);
  EXPECT_EQ(peer->disconnects, 1);
  EXPECT_EQ(peer->referenceCount(), 1u);
  EXPECT_EQ(host->referenceCount(), 1u);
  EXPECT_EQ(effect->disconnect(peer), kResultFalse);
  message = nullptr;
  effect->release();
  peer->release();
  host->release();
}

TEST(Vst3Component, NotifyServesOnlyTheTextMessage) {
  auto* effect = new TestEffect;
  auto* host = new HostApplication;
  ASSERT_EQ(effect->initialize(host), kResultOk);
  EXPECT_EQ(effect->notify(nullptr), kInvalidArgument);
  {
    IPtr<IMessage> message = owned(effect->allocateMessage());
    EXPECT_EQ(effect->notify(message), kResultFalse);  // no id: compared safely
    message->setMessageID("TextMessage");
    EXPECT_EQ(effect->notify(message), kResultFalse);  // no text attribute
    message->getAttributes()->setString("Text", u"h\u00e9llo");
    EXPECT_EQ(effect->notify(message), kResultOk);
    EXPECT_EQ(effect->received_text, "h\xc3\xa9llo");
    message->setMessageID("TextMessage2");
    EXPECT_EQ(effect->notify(message), kResultFalse);
  }
  EXPECT_TRUE(MessageIdIs("b2", "b2"));
  EXPECT_FALSE(MessageIdIs(nullptr, "b2"));
  EXPECT_FALSE(MessageIdIs("b2", nullptr));
  EXPECT_FALSE(MessageIdIs("b2x", "b2"));
  effect->terminate();
  effect->release();
  host->release();
}

TEST(Vst3Component, BusesInfoAndActivation) {
  auto* effect = new TestEffect;
  EXPECT_EQ(effect->getBusCount(kAudio, kInput), 0);
  effect->addAudioInput(std::wstring(L"Main \u00e9"), SpeakerArr::kStereo, kMain, BusInfo::kDefaultActive);
  effect->addAudioInput(std::wstring(200, L'x'), SpeakerArr::kMono, kAux, 0);
  effect->addAudioOutput(std::wstring(L"Out"), SpeakerArr::kStereo);
  EXPECT_EQ(effect->getBusCount(kAudio, kInput), 2);
  EXPECT_EQ(effect->getBusCount(kAudio, kOutput), 1);
  EXPECT_EQ(effect->getBusCount(kEvent, kInput), 0);
  EXPECT_EQ(effect->getBusCount(7, kInput), 0);

  BusInfo info{};
  ASSERT_EQ(effect->getBusInfo(kAudio, kInput, 0, info), kResultOk);
  EXPECT_EQ(info.mediaType, kAudio);
  EXPECT_EQ(info.direction, kInput);
  EXPECT_EQ(info.channelCount, 2);
  EXPECT_EQ(std::u16string(info.name), u"Main \u00e9");
  EXPECT_EQ(info.busType, kMain);
  EXPECT_EQ(info.flags, static_cast<uint32>(BusInfo::kDefaultActive));
  ASSERT_EQ(effect->getBusInfo(kAudio, kInput, 1, info), kResultOk);
  EXPECT_EQ(info.channelCount, 1);
  EXPECT_EQ(strlen16(info.name), 127);  // cut, terminated
  EXPECT_EQ(info.busType, kAux);
  EXPECT_EQ(effect->getBusInfo(kAudio, kInput, 2, info), kInvalidArgument);
  EXPECT_EQ(effect->getBusInfo(kAudio, kInput, -1, info), kInvalidArgument);
  EXPECT_EQ(effect->getBusInfo(kEvent, kOutput, 0, info), kInvalidArgument);

  // Buses start inactive; a missing bus is kResultFalse.
  EXPECT_FALSE(effect->getAudioInput(1)->isActive());
  EXPECT_EQ(effect->activateBus(kAudio, kInput, 1, true), kResultOk);
  EXPECT_TRUE(effect->getAudioInput(1)->isActive());
  EXPECT_EQ(effect->activateBus(kAudio, kInput, 1, false), kResultOk);
  EXPECT_FALSE(effect->getAudioInput(1)->isActive());
  EXPECT_EQ(effect->activateBus(kAudio, kInput, 2, true), kResultFalse);
  EXPECT_EQ(effect->activateBus(kAudio, kOutput, -1, true), kResultFalse);
  EXPECT_EQ(effect->activateBus(kEvent, kInput, 0, true), kResultFalse);

  RoutingInfo in{}, out{};
  EXPECT_EQ(effect->getRoutingInfo(in, out), kNotImplemented);
  EXPECT_EQ(effect->setIoMode(kSimple), kNotImplemented);

  EXPECT_EQ(effect->terminate(), kResultOk);  // removes the buses
  EXPECT_EQ(effect->getBusCount(kAudio, kInput), 0);
  effect->release();
}

TEST(Vst3Component, ControllerClass) {
  auto* effect = new TestEffect;
  TUID cid;
  EXPECT_EQ(effect->getControllerClassId(cid), kResultFalse);  // not set
  const FUID controller(0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00);
  effect->setControllerClass(controller);
  ASSERT_EQ(effect->getControllerClassId(cid), kResultOk);
  EXPECT_EQ(FUID::fromTUID(cid), controller);
  effect->release();
}

TEST(Vst3AudioEffect, ArrangementsAndSetup) {
  auto* effect = new TestEffect;
  effect->addAudioInput(std::wstring(L"In"), SpeakerArr::kStereo);
  effect->addAudioInput(std::wstring(L"Aux"), SpeakerArr::kStereo, kAux, 0);
  effect->addAudioOutput(std::wstring(L"Out"), SpeakerArr::kStereo);

  SpeakerArrangement ins[3] = {SpeakerArr::kMono, SpeakerArr::kMono, SpeakerArr::kMono};
  SpeakerArrangement outs[2] = {SpeakerArr::kMono, SpeakerArr::kMono};
  EXPECT_EQ(effect->setBusArrangements(ins, -1, outs, 1), kInvalidArgument);
  EXPECT_EQ(effect->setBusArrangements(ins, 1, outs, -1), kInvalidArgument);
  EXPECT_EQ(effect->setBusArrangements(ins, 3, outs, 1), kResultFalse);
  EXPECT_EQ(effect->setBusArrangements(ins, 1, outs, 2), kResultFalse);
  SpeakerArrangement arrangement = 0;
  ASSERT_EQ(effect->getBusArrangement(kInput, 0, arrangement), kResultOk);
  EXPECT_EQ(arrangement, SpeakerArr::kStereo);  // nothing changed so far
  EXPECT_EQ(effect->setBusArrangements(ins, 1, outs, 1), kResultOk);
  ASSERT_EQ(effect->getBusArrangement(kInput, 0, arrangement), kResultOk);
  EXPECT_EQ(arrangement, SpeakerArr::kMono);
  ASSERT_EQ(effect->getBusArrangement(kInput, 1, arrangement), kResultOk);
  EXPECT_EQ(arrangement, SpeakerArr::kStereo);  // only the first numIns buses
  ASSERT_EQ(effect->getBusArrangement(kOutput, 0, arrangement), kResultOk);
  EXPECT_EQ(arrangement, SpeakerArr::kMono);
  EXPECT_EQ(effect->getBusArrangement(kOutput, 1, arrangement), kInvalidArgument);
  EXPECT_EQ(effect->getBusArrangement(kInput, -1, arrangement), kInvalidArgument);
  EXPECT_EQ(effect->getBusArrangement(5, 0, arrangement), kInvalidArgument);
  BusInfo info{};
  ASSERT_EQ(effect->getBusInfo(kAudio, kOutput, 0, info), kResultOk);
  EXPECT_EQ(info.channelCount, 1);

  // The set-up record starts at real-time, 32-bit, 1024, 44.1 kHz; a refused
  // sample size still has its mode, block size and rate copied.
  EXPECT_EQ(effect->processSetup.processMode, kRealtime);
  EXPECT_EQ(effect->processSetup.symbolicSampleSize, kSample32);
  EXPECT_EQ(effect->processSetup.maxSamplesPerBlock, 1024);
  EXPECT_EQ(effect->processSetup.sampleRate, 44100.0);
  ProcessSetup setup{kOffline, kSample64, 256, 96000.0};
  EXPECT_EQ(effect->setupProcessing(setup), kResultFalse);
  EXPECT_EQ(effect->processSetup.processMode, kOffline);
  EXPECT_EQ(effect->processSetup.maxSamplesPerBlock, 256);
  EXPECT_EQ(effect->processSetup.sampleRate, 96000.0);
  EXPECT_EQ(effect->processSetup.symbolicSampleSize, kSample32);
  setup = ProcessSetup{kRealtime, kSample32, 128, 48000.0};
  EXPECT_EQ(effect->setupProcessing(setup), kResultOk);
  EXPECT_EQ(effect->processSetup.sampleRate, 48000.0);

  EXPECT_EQ(effect->canProcessSampleSize(kSample32), kResultOk);
  EXPECT_EQ(effect->canProcessSampleSize(kSample64), kResultFalse);
  EXPECT_EQ(effect->getLatencySamples(), 0u);
  EXPECT_EQ(effect->getTailSamples(), kNoTail);
  EXPECT_EQ(effect->getProcessContextRequirements(), 0u);
  effect->release();
}

// Calls through the interface tables the way a C host does: slot n of the
// sub-object's table, with the sub-object as the first argument.
template <class Fn>
Fn Slot(void* interface_pointer, int slot) {
  void** table = *static_cast<void***>(interface_pointer);
  return reinterpret_cast<Fn>(table[slot]);
}

TEST(Vst3Component, SlotOrderSeenFromACHost) {
  auto* effect = new TestEffect;
  effect->addAudioInput(std::wstring(L"In"), SpeakerArr::kStereo);
  effect->addAudioInput(std::wstring(L"Aux"), SpeakerArr::kStereo, kAux, 0);
  effect->addAudioOutput(std::wstring(L"Out"), SpeakerArr::kStereo);

  void* component = static_cast<IComponent*>(effect);
  using AddRef = uint32(PLUGIN_API*)(void*);
  using BusCount = int32(PLUGIN_API*)(void*, int32, int32);
  using Activate = tresult(PLUGIN_API*)(void*, int32, int32, int32, TBool);
  EXPECT_EQ(Slot<AddRef>(component, 1)(component), 2u);
  EXPECT_EQ(Slot<AddRef>(component, 2)(component), 1u);
  EXPECT_EQ(Slot<BusCount>(component, 7)(component, kAudio, kInput), 2);
  EXPECT_EQ(Slot<Activate>(component, 10)(component, kAudio, kInput, 1, 1), kResultOk);
  EXPECT_TRUE(effect->getAudioInput(1)->isActive());

  void* processor = static_cast<IAudioProcessor*>(effect);
  using Arrangement = tresult(PLUGIN_API*)(void*, int32, int32, SpeakerArrangement*);
  using Samples = uint32(PLUGIN_API*)(void*);
  using SampleSize = tresult(PLUGIN_API*)(void*, int32);
  SpeakerArrangement arrangement = 0;
  EXPECT_EQ(Slot<Arrangement>(processor, 4)(processor, kOutput, 0, &arrangement), kResultOk);
  EXPECT_EQ(arrangement, SpeakerArr::kStereo);
  EXPECT_EQ(Slot<SampleSize>(processor, 5)(processor, kSample64), kResultFalse);
  EXPECT_EQ(Slot<Samples>(processor, 6)(processor), 0u);
  EXPECT_EQ(Slot<Samples>(processor, 10)(processor), kNoTail);

  void* connection = static_cast<IConnectionPoint*>(effect);
  using Notify = tresult(PLUGIN_API*)(void*, IMessage*);
  EXPECT_EQ(Slot<Notify>(connection, 5)(connection, nullptr), kInvalidArgument);

  void* requirements = static_cast<IProcessContextRequirements*>(effect);
  EXPECT_EQ(Slot<Samples>(requirements, 3)(requirements), 0u);
  effect->release();
}

// The identifiers hosts look these interfaces up by, as four words.
TEST(Vst3Component, InterfaceIdentifiers) {
  struct Case {
    const char* name;
    FUID iid;
    const char* words;
  };
  const Case cases[] = {
      {"FUnknown", FUnknown::iid, "0000000000000000C000000000000046"},
      {"IPluginBase", IPluginBase::iid, "22888DDB156E45AE8358B34808190625"},
      {"IBStream", IBStream::iid, "C3BF6EA2309947529B6BF9901EE33E9B"},
      {"ISizeableStream", ISizeableStream::iid, "04F9549EE02F4E6E87E86A8747F4E17F"},
      {"IComponent", IComponent::iid, "E831FF31F2D54301928EBBEE25697802"},
      {"IAudioProcessor", IAudioProcessor::iid, "42043F99B7DA453CA569E79D9AAEC33D"},
      {"IProcessContextRequirements", IProcessContextRequirements::iid, "2A654303EF764E3D95B5FE83730EF6D0"},
      {"IConnectionPoint", IConnectionPoint::iid, "70A4156F6E6E4026989148BFAA60D8D1"},
      {"IMessage", IMessage::iid, "936F033BC6C047DBBB0882F813C1E613"},
      {"IAttributeList", IAttributeList::iid, "1E5F0AEBCC7F4533A254401138AD5EE4"},
      {"IStreamAttributes", IStreamAttributes::iid, "D6CE2FFCEFAF4B8C9E74F1BB12DA44B4"},
      {"IHostApplication", IHostApplication::iid, "58E595CCDB2D49698B6AAF8C36A664E5"},
      {"IPlugInterfaceSupport", IPlugInterfaceSupport::iid, "4FB58B9E9EAA4E0FAB361C1CCCB56FEA"},
      {"IVst3ToVst2Wrapper", IVst3ToVst2Wrapper::iid, "29633AEC1D1C47E2BB85B97BD36EAC61"},
  };
  for (const Case& c : cases) {
    FUID::String text;
    c.iid.toString(text);
    EXPECT_STREQ(text, c.words) << c.name;
  }
  // FUnknown's words put C0000000 in the third place.
  EXPECT_EQ(FUnknown::iid.getLong3(), 0xC0000000u);
}

// Wide texts hold 16-bit units; they are narrowed unit by unit, cut to the
// buffer and always terminated.
TEST(Vst3Strings, NarrowingCopiesAndUtf8) {
  TChar buffer[8];
  for (TChar& c : buffer) c = u'?';
  Vst::CopyToString16(std::wstring(L"abcdefghij"), buffer, 8);
  EXPECT_EQ(std::u16string(buffer), u"abcdefg");
  Vst::CopyToString16(static_cast<const wchar_t*>(nullptr), buffer, 8);
  EXPECT_EQ(buffer[0], 0);
  const std::wstring pair = {wchar_t(0xD83D), wchar_t(0xDE00), L'x'};  // U+1F600 as two units
  Vst::CopyToString16(pair, buffer, 8);
  EXPECT_EQ(buffer[0], 0xD83D);
  EXPECT_EQ(buffer[1], 0xDE00);
  EXPECT_EQ(Vst::Utf8FromString16(buffer), "\xF0\x9F\x98\x80x");
  EXPECT_EQ(Vst::WideFromString16(buffer), pair);

  struct Case {
    const char* utf8;
    std::u16string expected;
  };
  const Case cases[] = {
      {"plain", u"plain"},
      {"caf\xC3\xA9", u"caf\u00e9"},
      {"\xE2\x82\xAC", u"\u20ac"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a\xFF" "b", u"a\uFFFDb"},      // not a lead byte
      {"\xC3(", u"\uFFFD("},         // missing continuation
  };
  for (const Case& c : cases) {
    TChar out[16];
    Vst::CopyUtf8ToString16(c.utf8, out, 16);
    EXPECT_EQ(std::u16string(out), c.expected) << c.utf8;
  }
  EXPECT_EQ(strlen16(u"four"), 4);
  TChar tiny[1] = {u'z'};
  strncpy16(tiny, u"abc", 1);
  EXPECT_EQ(tiny[0], 0);
}

}  // namespace
