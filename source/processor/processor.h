// The module's VST 3 audio processor: 33 stereo inputs (the main bus and one
// auxiliary bus per track), one stereo output, 32-bit samples only, an
// infinite tail, and the analysis frames sent to the controller on request.
#pragma once

#include <string>

#include "engine/realtime_processor.h"
#include "halvex/vst/processor_base.h"
#include "model/parameters.h"

namespace orvanto {

class Processor final
    : public halvex::vst::ProcessorBase<Processor, Parameters, ProcessorState, RealtimeProcessor> {
 public:
  using Base = halvex::vst::ProcessorBase<Processor, Parameters, ProcessorState, RealtimeProcessor>;
  static constexpr int32 kInputBusCount = 33;

  Processor() = default;

  // The factory's create function (defined with the module entry): a new
  // processor's IAudioProcessor, its controller class set.
  static Steinberg::FUnknown* createInstance(void* context);

  // Hooks of the processor base.
  int32 getInputBusCount() { return kInputBusCount; }
  // Bus 0 is the main input; buses 1 to 32 are numbered 0 to 31.
  std::wstring getInputBusName(int32 index);
  // Listed hosts start with the auxiliary buses off.
  int32 getInputBusFlags(int32 index);
  tresult createRealtimeProcessor();

  tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) override;
  uint32 PLUGIN_API getTailSamples() override;
  // "b2" asks for the queued analysis frames; the rest goes to the base.
  tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) override;
};

}  // namespace orvanto
