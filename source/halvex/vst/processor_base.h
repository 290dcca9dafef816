// The framework's VST 3 audio processor: buses from the concrete class's
// hooks, an engine rebuilt on every accepted set-up, process with denormals
// flushed, the "b0" activity message and the JSON state stream
// (state_stream.h).
//
// Derived: the concrete class, whose hooks getInputBusCount, getInputBusName,
// getInputBusType, getInputBusFlags and createRealtimeProcessor are called
// without virtual dispatch. Parameters: kCount, Default(tag), Key(tag).
// State: the normalised values, indexable by tag. RealtimeProcessor: the
// engine, with GetPendingValues() and GetSnapshotExchange().
#pragma once

#include <picojson.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "halvex/denormal_flush.h"
#include "halvex/error_sink.h"
#include "halvex/vst/message_ids.h"
#include "halvex/vst/report_exception.h"
#include "halvex/vst/state_stream.h"
#include "vst3/ibstream.h"
#include "vst3/ivstmessage.h"
#include "vst3/vstaudioeffect.h"
#include "vst3/vstspeaker.h"

namespace halvex::vst {

// The processor's writer text in its state (hidden text, decoded on each call).
std::string ProcessorWriterText();

// Bus names (hidden texts).
std::wstring InputBusNamePrefix();
std::wstring MainInputBusName();
std::wstring OutputBusName();
// Standard stream formatting: no sign for positives, no padding.
std::wstring DecimalWText(int value);

// The host rule on a path: lower-cased byte by byte, then matched whole
// against ".*fl[0-9a-z() ]*.exe$", then ".*ilbridge.exe$".
bool IsListedHostPath(const std::string& path);
// The host process's executable, as GetModuleFileNameA reports it.
std::string HostExecutablePath();

template <class Derived, class Parameters, class State, class RealtimeProcessor>
class ProcessorBase : public Steinberg::Vst::AudioEffect {
 public:
  using tresult = Steinberg::tresult;
  using int32 = Steinberg::int32;
  using uint32 = Steinberg::uint32;
  using TBool = Steinberg::TBool;
  using SpeakerArrangement = Steinberg::Vst::SpeakerArrangement;
  using Engine = RealtimeProcessor;
  static constexpr uint32 kParameterCount = Parameters::kCount;

  ProcessorBase() : latency_samples_(0) {
    for (uint32 t = 0; t < kParameterCount; ++t) state_[t] = 0.0f;
    try {
      latency_samples_ = 0;
      for (uint32 t = 0; t < kParameterCount; ++t) state_[t] = Parameters::Default(t);
    } catch (...) {
      ReportCurrentException();
    }
  }

  // The engine goes first, then the component's bus lists.
  ~ProcessorBase() override { realtime_processor_.reset(); }

  // Hooks; the concrete class hides those it changes.
  int32 getInputBusCount() { return 1; }
  std::wstring getInputBusName(int32 index) { return InputBusNamePrefix() + DecimalWText(index); }
  Steinberg::Vst::BusType getInputBusType(int32 index) {
    return index == 0 ? Steinberg::Vst::kMain : Steinberg::Vst::kAux;
  }
  int32 getInputBusFlags(int32 index) { return index == 0 ? Steinberg::Vst::BusInfo::kDefaultActive : 0; }
  tresult createRealtimeProcessor() { return Steinberg::kResultOk; }

  bool IsListedHost() const { return IsListedHostPath(HostExecutablePath()); }

  // IPluginBase
  tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override {
    using namespace Steinberg::Vst;
    try {
      const tresult result = AudioEffect::initialize(context);
      if (result != Steinberg::kResultOk) return result;
      const int32 inputs = self().getInputBusCount();
      for (int32 i = 0; i < inputs; ++i) {
        const std::wstring name = self().getInputBusName(i);
        const int32 flags = self().getInputBusFlags(i);
        addAudioInput(name, SpeakerArr::kStereo, i == 0 ? kMain : kAux, flags);
      }
      addAudioOutput(OutputBusName(), SpeakerArr::kStereo, kMain, BusInfo::kDefaultActive);
      return Steinberg::kResultOk;
    } catch (...) {
      ReportCurrentException();
      return Steinberg::kResultFalse;
    }
  }

  // IComponent
  tresult PLUGIN_API activateBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir, int32 index,
                                 TBool state) override {
    try {
      return AudioEffect::activateBus(type, dir, index, state);
    } catch (...) {
      ReportCurrentException();
      return Steinberg::kResultFalse;
    }
  }

  // Tells the controller whether processing is active; nothing else changes.
  tresult PLUGIN_API setActive(TBool state) override {
    try {
      // A message without an attribute list could not carry the flag: not sent.
      Steinberg::IPtr<Steinberg::Vst::IMessage> message = Steinberg::owned(allocateMessage());
      Steinberg::Vst::IAttributeList* attributes = message ? message->getAttributes() : nullptr;
      if (attributes) {
        message->setMessageID(kActiveMessageId);
        attributes->setInt(kActiveAttributeId, state ? 1 : 0);
        sendMessage(message);
      }
      return Steinberg::kResultOk;
    } catch (...) {
      return Steinberg::kResultFalse;
    }
  }

  tresult PLUGIN_API getState(Steinberg::IBStream* stream) override {
    try {
      if (!stream) return Steinberg::kResultFalse;
      picojson::object object;
      for (uint32 t = 0; t < kParameterCount; ++t) {
        TakePendingValue(t);
        object[Parameters::Key(t)] = picojson::value(static_cast<double>(state_[t]));
      }
      object[StateVersionKey()] = picojson::value(kStateVersion);
      object[StateWriterKey()] = picojson::value(ProcessorWriterText());
      return WriteStateText(stream, picojson::value(object).serialize());
    } catch (...) {
      ReportCurrentException();
      return Steinberg::kResultFalse;
    }
  }

  // A missing or non-numeric member, or one beyond the float range, gives
  // that parameter its default; no value is clamped. A running engine only drops its pending values and
  // is offered the loaded state; the next build starts from it.
  tresult PLUGIN_API setState(Steinberg::IBStream* stream) override {
    try {
      if (!stream) return Steinberg::kResultFalse;
      std::string text;
      if (ReadStateText(stream, text) != Steinberg::kResultOk) return Steinberg::kResultFalse;
      picojson::object loaded;
      if (ParseStateObject(text, loaded) != Steinberg::kResultOk) return Steinberg::kResultFalse;
      const picojson::object object = MigrateState(loaded);
      State local;
      for (uint32 t = 0; t < kParameterCount; ++t) local[t] = 0.0f;
      for (uint32 t = 0; t < kParameterCount; ++t) {
        const auto it = object.find(Parameters::Key(t));
        if (it == object.end() || !StateMemberToFloat(it->second, local[t])) local[t] = Parameters::Default(t);
        if (realtime_processor_) {
          float dropped;
          realtime_processor_->GetPendingValues()[t].TryTake(dropped);
        }
      }
      state_ = local;
      if (realtime_processor_) realtime_processor_->GetSnapshotExchange().Publish(local);
      return Steinberg::kResultOk;
    } catch (...) {
      ReportCurrentException();
      return Steinberg::kResultFalse;
    }
  }

  // IConnectionPoint: only the component base's text message is served here.
  tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) override {
    try {
      if (!message) return Steinberg::kInvalidArgument;
      return AudioEffect::notify(message);
    } catch (...) {
      return Steinberg::kResultFalse;
    }
  }

  // IAudioProcessor. Mono everywhere or stereo everywhere.
  tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                        int32 numOuts) override {
    try {
      if (numIns <= 0 || numOuts <= 0) return Steinberg::kResultFalse;
      if (numIns > getBusCount(Steinberg::Vst::kAudio, Steinberg::Vst::kInput)) return Steinberg::kResultFalse;
      if (numOuts > getBusCount(Steinberg::Vst::kAudio, Steinberg::Vst::kOutput)) return Steinberg::kResultFalse;
      if (!inputs || !outputs) return Steinberg::kResultFalse;
      for (int32 i = 0; i < numIns; ++i) {
        if (inputs[i] != outputs[0]) return Steinberg::kResultFalse;
      }
      for (int32 j = 0; j < numOuts; ++j) {
        if (outputs[j] != outputs[0]) return Steinberg::kResultFalse;
      }
      const int32 channels = Steinberg::Vst::SpeakerArr::getChannelCount(outputs[0]);
      if (channels != 1 && channels != 2) return Steinberg::kResultFalse;
      const tresult result = AudioEffect::setBusArrangements(inputs, numIns, outputs, numOuts);
      if (result != Steinberg::kResultOk) return result;
      SyncPendingValues();
      return self().createRealtimeProcessor();
    } catch (...) {
      ReportCurrentException();
      return Steinberg::kResultFalse;
    }
  }

  tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) override {
    return symbolicSampleSize == Steinberg::Vst::kSample32 || symbolicSampleSize == Steinberg::Vst::kSample64
               ? Steinberg::kResultOk
               : Steinberg::kResultFalse;
  }

  uint32 PLUGIN_API getLatencySamples() override { return static_cast<uint32>(latency_samples_); }

  // A rate that is not finite, below 800 Hz or above 768 kHz (the highest any
  // host offers; the engine's set-up grows with the rate, 20 MHz took half a
  // minute and gigabytes), or a block size below 1, is refused before anything
  // is copied, so no later build can start from it; the old engine stays.
  tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override {
    try {
      if (!IsAcceptableSetup(setup)) return Steinberg::kResultFalse;
      const tresult result = AudioEffect::setupProcessing(setup);
      if (result != Steinberg::kResultOk) return result;
      int32 channels = 0;
      if (!OutputChannelCount(channels) || channels == 0) return Steinberg::kResultFalse;
      SyncPendingValues();
      return self().createRealtimeProcessor();
    } catch (...) {
      ReportCurrentException();
      return Steinberg::kResultFalse;
    }
  }

  tresult PLUGIN_API setProcessing(TBool) override { return Steinberg::kResultOk; }

  // The host's processing thread. Adds no allocation and no lock to the
  // engine's Process (which must have neither); denormals are flushed for
  // the whole engine call.
  tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) noexcept override {
    if (!realtime_processor_) return Steinberg::kResultFalse;
    halvex::ScopedDenormalFlush flush;
    return realtime_processor_->Process(data);
  }

  uint32 PLUGIN_API getTailSamples() override { return 0; }

  // Installs the new engine first, then destroys the one held before.
  void setRealtimeProcessor(std::unique_ptr<Engine> engine) {
    std::unique_ptr<Engine> old = std::move(realtime_processor_);
    realtime_processor_ = std::move(engine);
    old.reset();
  }

  const State& state() const { return state_; }
  Engine* realtimeProcessor() const { return realtime_processor_.get(); }
  const Steinberg::Vst::ProcessSetup& processSetupRecord() const { return processSetup; }

  static constexpr double kHighestSampleRate = 768000.0;

  static bool IsAcceptableSetup(const Steinberg::Vst::ProcessSetup& setup) {
    return std::isfinite(setup.sampleRate) && setup.sampleRate >= 800.0 && setup.sampleRate <= kHighestSampleRate &&
           setup.maxSamplesPerBlock >= 1;
  }

 protected:
  Derived& self() { return static_cast<Derived&>(*this); }

  // The channel count of output bus 0's arrangement; false without that bus.
  bool OutputChannelCount(int32& channels) {
    SpeakerArrangement arrangement = 0;
    if (getBusArrangement(Steinberg::Vst::kOutput, 0, arrangement) != Steinberg::kResultOk) return false;
    channels = Steinberg::Vst::SpeakerArr::getChannelCount(arrangement);
    return true;
  }

  // Values the running engine received and nobody took yet go into state_.
  // An infinite one (a host's out-of-range automation) is dropped: state_
  // must stay writable as JSON.
  void TakePendingValue(uint32 tag) {
    if (!realtime_processor_) return;
    float value;
    if (realtime_processor_->GetPendingValues()[tag].TryTake(value) && std::isfinite(value)) state_[tag] = value;
  }
  void SyncPendingValues() {
    for (uint32 t = 0; t < kParameterCount; ++t) TakePendingValue(t);
  }

  // Empties the engine's analysis queue (Frame: a trivially copyable record,
  // popped by PopAnalysisFrame), then sends each frame, oldest first, as one
  // message with count 1 and the frame's bytes. A message that cannot be
  // allocated, or has no attribute list, drops its frame; send results are
  // not looked at.
  template <class Frame>
  tresult SendQueuedFrames() {
    try {
      std::vector<Frame> frames;
      Frame frame;
      std::memset(static_cast<void*>(&frame), 0, sizeof(Frame));
      while (realtime_processor_->PopAnalysisFrame(frame)) {
        frames.push_back(frame);
        std::memset(static_cast<void*>(&frame), 0, sizeof(Frame));
      }
      for (const Frame& queued : frames) {
        Steinberg::IPtr<Steinberg::Vst::IMessage> message = Steinberg::owned(allocateMessage());
        Steinberg::Vst::IAttributeList* attributes = message ? message->getAttributes() : nullptr;
        if (!attributes) continue;
        message->setMessageID(kFramesMessageId);
        attributes->setInt(kFrameCountAttributeId, 1);
        attributes->setBinary(kFrameDataAttributeId, &queued, static_cast<uint32>(sizeof(Frame)));
        sendMessage(message);
      }
      return Steinberg::kResultOk;
    } catch (...) {
      return Steinberg::kResultFalse;
    }
  }

  State state_;
  std::unique_ptr<Engine> realtime_processor_;
  int32 latency_samples_;
};

}  // namespace halvex::vst
