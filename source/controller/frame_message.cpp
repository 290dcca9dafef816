#include "controller/frame_message.h"

#include <cstdint>

#include "halvex/vst/message_ids.h"
#include "model/analysis_frame.h"

namespace orvanto {

Steinberg::tresult ReadFrameMessage(Steinberg::Vst::IMessage* message, const void*& data, std::size_t& frame_count) {
  if (!message) return Steinberg::kInvalidArgument;
  Steinberg::Vst::IAttributeList* attributes = message->getAttributes();
  if (!attributes) return Steinberg::kResultFalse;
  Steinberg::int64 n = 0;
  if (attributes->getInt(halvex::vst::kFrameCountAttributeId, n) != Steinberg::kResultOk) return Steinberg::kResultFalse;
  const void* bytes = nullptr;
  Steinberg::uint32 size = 0;
  if (attributes->getBinary(halvex::vst::kFrameDataAttributeId, bytes, size) != Steinberg::kResultOk) return Steinberg::kResultFalse;
  constexpr std::uint64_t kFrameBytes = sizeof(AnalysisFrame);
  if (n < 0 || size % kFrameBytes != 0 || static_cast<std::uint64_t>(n) != size / kFrameBytes) {
    return Steinberg::kResultFalse;
  }
  if (n > 0 && !bytes) return Steinberg::kResultFalse;
  data = bytes;
  frame_count = static_cast<std::size_t>(n);
  return Steinberg::kResultOk;
}

}  // namespace orvanto
