#include "processor/processor.h"

#include <memory>

namespace orvanto {

using namespace Steinberg;

std::wstring Processor::getInputBusName(int32 index) {
  if (index < 1) return halvex::vst::MainInputBusName();
  return halvex::vst::InputBusNamePrefix() + halvex::vst::DecimalWText(index - 1);
}

int32 Processor::getInputBusFlags(int32 index) {
  if (IsListedHost() && index != 0) return 0;
  return Vst::BusInfo::kDefaultActive;
}

tresult Processor::createRealtimeProcessor() {
  int32 channels = 0;
  if (!OutputChannelCount(channels) || channels == 0) return kResultFalse;
  RealtimeProcessorConfig config;
  config.sample_rate = static_cast<std::int32_t>(processSetup.sampleRate);
  config.channels = channels;
  config.max_block_size = processSetup.maxSamplesPerBlock;
  config.initial_state = state_;
  auto engine = std::make_unique<RealtimeProcessor>(config);
  const int32 latency = engine->latency();
  setRealtimeProcessor(std::move(engine));
  latency_samples_ = latency;
  return kResultOk;
}

tresult PLUGIN_API Processor::canProcessSampleSize(int32 symbolicSampleSize) {
  return symbolicSampleSize == Vst::kSample32 ? kResultOk : kResultFalse;
}

uint32 PLUGIN_API Processor::getTailSamples() { return Vst::kInfiniteTail; }

tresult PLUGIN_API Processor::notify(Vst::IMessage* message) {
  if (!message) return kInvalidArgument;
  if (Vst::MessageIdIs(message->getMessageID(), halvex::vst::kFrameRequestMessageId) && realtime_processor_) {
    return SendQueuedFrames<AnalysisFrame>();
  }
  return Base::notify(message);
}

}  // namespace orvanto
