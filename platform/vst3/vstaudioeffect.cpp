#include "vst3/vstaudioeffect.h"

namespace Steinberg {
namespace Vst {

AudioEffect::AudioEffect() : processSetup{kRealtime, kSample32, 1024, 44100.0} {}

tresult PLUGIN_API AudioEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                   SpeakerArrangement* outputs, int32 numOuts) {
  if (numIns < 0 || numOuts < 0) return kInvalidArgument;
  if (static_cast<std::size_t>(numIns) > audioInputs.size() ||
      static_cast<std::size_t>(numOuts) > audioOutputs.size())
    return kResultFalse;
  if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs)) return kInvalidArgument;
  for (int32 i = 0; i < numIns; ++i) getAudioInput(i)->setArrangement(inputs[i]);
  for (int32 i = 0; i < numOuts; ++i) getAudioOutput(i)->setArrangement(outputs[i]);
  return kResultTrue;
}

tresult PLUGIN_API AudioEffect::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) {
  AudioBus* bus = nullptr;
  if (dir == kInput) {
    bus = getAudioInput(index);
  } else if (dir == kOutput) {
    bus = getAudioOutput(index);
  }
  if (!bus) return kInvalidArgument;
  arr = bus->getArrangement();
  return kResultOk;
}

tresult PLUGIN_API AudioEffect::canProcessSampleSize(int32 symbolicSampleSize) {
  return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API AudioEffect::getLatencySamples() { return 0; }

tresult PLUGIN_API AudioEffect::setupProcessing(ProcessSetup& setup) {
  processSetup.maxSamplesPerBlock = setup.maxSamplesPerBlock;
  processSetup.processMode = setup.processMode;
  processSetup.sampleRate = setup.sampleRate;
  if (canProcessSampleSize(setup.symbolicSampleSize) != kResultOk) return kResultFalse;
  processSetup.symbolicSampleSize = setup.symbolicSampleSize;
  return kResultOk;
}

tresult PLUGIN_API AudioEffect::setProcessing(TBool) { return kNotImplemented; }

tresult PLUGIN_API AudioEffect::process(ProcessData&) { return kNotImplemented; }

uint32 PLUGIN_API AudioEffect::getTailSamples() { return kNoTail; }

}  // namespace Vst
}  // namespace Steinberg
