// The "u0" message: analysis frames from the processor.
#pragma once

#include <cstddef>

#include "vst3/ivstmessage.h"

namespace orvanto {

// Reads "uk1" (the frame count n) and "uk0" (the frame bytes) of a "u0"
// message. kResultOk only when both are there, n >= 0 and the byte count is
// exactly n whole 33,072-byte frames (checked by division, so no product can
// overflow); then data and frame_count describe the frames.
Steinberg::tresult ReadFrameMessage(Steinberg::Vst::IMessage* message, const void*& data, std::size_t& frame_count);

}  // namespace orvanto
