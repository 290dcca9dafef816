#pragma once
// The audio-effect base of a processor.

#include "vst3/ivstaudioprocessor.h"
#include "vst3/vstcomponent.h"

namespace Steinberg {
namespace Vst {

class AudioEffect : public Component, public IAudioProcessor, public IProcessContextRequirements {
 public:
  AudioEffect();

  // IAudioProcessor
  // Negative counts give kInvalidArgument, more arrangements than buses
  // kResultFalse; otherwise the first numIns / numOuts buses take them.
  tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                        int32 numOuts) override;
  tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) override;
  tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) override;
  uint32 PLUGIN_API getLatencySamples() override;
  // Copies mode, block size and rate, then refuses (kResultFalse) a sample
  // size that canProcessSampleSize does not accept.
  tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override;
  tresult PLUGIN_API setProcessing(TBool state) override;
  tresult PLUGIN_API process(ProcessData& data) override;
  uint32 PLUGIN_API getTailSamples() override;

  // IProcessContextRequirements: no flags unless the effect sets some.
  uint32 PLUGIN_API getProcessContextRequirements() override { return processContextRequirements; }

  OBJ_METHODS(AudioEffect, Component)
  DEFINE_INTERFACES
  DEF_INTERFACE(IAudioProcessor)
  DEF_INTERFACE(IProcessContextRequirements)
  END_DEFINE_INTERFACES(Component)
  REFCOUNT_METHODS(Component)

 protected:
  ProcessSetup processSetup;
  uint32 processContextRequirements = 0;
};

}  // namespace Vst
}  // namespace Steinberg
