#include "controller/controller.h"

#include "controller/frame_message.h"
#include "controller/parameter_texts.h"

namespace orvanto {

Controller::Controller() = default;

Controller::Controller(ChartState::Options options) : chart_state_(std::move(options)) {}

Controller::~Controller() = default;

Steinberg::IPlugView* PLUGIN_API Controller::createView(Steinberg::FIDString name) {
  try {
    if (name == nullptr || EditorViewTypeName() != name) return nullptr;
    return CreateEditorView(*this);
  } catch (...) {
    return nullptr;
  }
}

Steinberg::tresult PLUGIN_API Controller::notify(Steinberg::Vst::IMessage* message) {
  if (!message) return Steinberg::kInvalidArgument;
  if (!Steinberg::Vst::MessageIdIs(message->getMessageID(), halvex::vst::kFramesMessageId)) return ControllerBase::notify(message);
  const void* data = nullptr;
  std::size_t frame_count = 0;
  if (ReadFrameMessage(message, data, frame_count) != Steinberg::kResultOk) return Steinberg::kResultFalse;
  try {
    // The bytes are copied here; nothing keeps a pointer into the message.
    chart_state_.pushFrames(data, frame_count);
  } catch (...) {
    return Steinberg::kResultFalse;
  }
  return Steinberg::kResultOk;
}

}  // namespace orvanto
