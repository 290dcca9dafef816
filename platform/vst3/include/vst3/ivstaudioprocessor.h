#pragma once
// The audio processor interface and the records of processing.

#include <cstddef>

#include "vst3/ivstevents.h"
#include "vst3/ivstparameterchanges.h"
#include "vst3/ivstprocesscontext.h"
#include "vst3/vstspeaker.h"
#include "vst3/vsttypes.h"

namespace Steinberg {
namespace Vst {

// Class category of audio processors in the factory.
#define kVstAudioEffectClass "Audio Module Class"

// Sub-category texts, joined with '|'.
namespace PlugType {
static const CString kFx = "Fx";
static const CString kFxAnalyzer = "Fx|Analyzer";
static const CString kFxDynamics = "Fx|Dynamics";
static const CString kFxEQ = "Fx|EQ";
static const CString kFxFilter = "Fx|Filter";
static const CString kFxMastering = "Fx|Mastering";
static const CString kFxSpatial = "Fx|Spatial";
static const CString kFxTools = "Fx|Tools";
static const CString kAnalyzer = "Analyzer";
static const CString kInstrument = "Instrument";
static const CString kMono = "Mono";
static const CString kStereo = "Stereo";
static const CString kSurround = "Surround";
static const CString kOnlyRealTime = "OnlyRT";
static const CString kNoOfflineProcess = "NoOfflineProcess";
}  // namespace PlugType

// Class flags of a processor in PClassInfo2.
enum ComponentFlags { kDistributable = 1 << 0, kSimpleModeSupported = 1 << 1 };

enum SymbolicSampleSizes { kSample32 = 0, kSample64 = 1 };
enum ProcessModes { kRealtime = 0, kPrefetch = 1, kOffline = 2 };

static const uint32 kNoTail = 0;
static const uint32 kInfiniteTail = kMaxInt32u;

struct ProcessSetup {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 maxSamplesPerBlock;
  SampleRate sampleRate;
};

// One bus's channels; pointers of an inactive bus may be null.
struct AudioBusBuffers {
  int32 numChannels = 0;
  uint64 silenceFlags = 0;  // bit n: channel n is all zero
  union {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
  AudioBusBuffers() : channelBuffers32(nullptr) {}
};

struct ProcessData {
  int32 processMode = 0;
  int32 symbolicSampleSize = kSample32;
  int32 numSamples = 0;
  int32 numInputs = 0;
  int32 numOutputs = 0;
  AudioBusBuffers* inputs = nullptr;
  AudioBusBuffers* outputs = nullptr;
  IParameterChanges* inputParameterChanges = nullptr;
  IParameterChanges* outputParameterChanges = nullptr;
  IEventList* inputEvents = nullptr;
  IEventList* outputEvents = nullptr;
  ProcessContext* processContext = nullptr;
};

// The records cross the host boundary: their layout is the SDK's.
static_assert(sizeof(AudioBusBuffers) == 24 && alignof(AudioBusBuffers) == 8);
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8 && offsetof(AudioBusBuffers, channelBuffers32) == 16);
static_assert(sizeof(ProcessSetup) == 24 && offsetof(ProcessSetup, sampleRate) == 16);
static_assert(offsetof(ProcessData, numOutputs) == 16);
#if defined(__x86_64__) || defined(_M_X64) || defined(__aarch64__)
static_assert(sizeof(ProcessData) == 80);
static_assert(offsetof(ProcessData, inputs) == 24 && offsetof(ProcessData, inputParameterChanges) == 40);
static_assert(offsetof(ProcessData, processContext) == 72);
#elif defined(_WIN32)
static_assert(sizeof(ProcessData) == 48);
static_assert(offsetof(ProcessData, inputs) == 20 && offsetof(ProcessData, inputParameterChanges) == 28);
static_assert(offsetof(ProcessData, processContext) == 44);
#endif

class IAudioProcessor : public FUnknown {
 public:
  virtual tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                SpeakerArrangement* outputs, int32 numOuts) = 0;
  virtual tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) = 0;
  virtual tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) = 0;
  virtual uint32 PLUGIN_API getLatencySamples() = 0;
  virtual tresult PLUGIN_API setupProcessing(ProcessSetup& setup) = 0;
  virtual tresult PLUGIN_API setProcessing(TBool state) = 0;
  virtual tresult PLUGIN_API process(ProcessData& data) = 0;
  virtual uint32 PLUGIN_API getTailSamples() = 0;

  static constexpr FUID iid{0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D};
};

class IAudioPresentationLatency : public FUnknown {
 public:
  virtual tresult PLUGIN_API setAudioPresentationLatencySamples(BusDirection dir, int32 busIndex,
                                                                uint32 latencyInSamples) = 0;

  static constexpr FUID iid{0x309ECE78, 0xEB7D4FAE, 0x8B2225D9, 0x09FD08B6};
};

class IProcessContextRequirements : public FUnknown {
 public:
  enum Flags {
    kNeedSystemTime = 1 << 0,
    kNeedContinousTimeSamples = 1 << 1,
    kNeedProjectTimeMusic = 1 << 2,
    kNeedBarPositionMusic = 1 << 3,
    kNeedCycleMusic = 1 << 4,
    kNeedSamplesToNextClock = 1 << 5,
    kNeedTempo = 1 << 6,
    kNeedTimeSignature = 1 << 7,
    kNeedChord = 1 << 8,
    kNeedFrameRate = 1 << 9,
    kNeedTransportState = 1 << 10
  };
  virtual uint32 PLUGIN_API getProcessContextRequirements() = 0;

  static constexpr FUID iid{0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0};
};

}  // namespace Vst
}  // namespace Steinberg
