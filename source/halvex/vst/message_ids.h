// Identifiers of the messages between processor and controller, and of their
// attributes. Both sides include this header; neither includes the other's.
#pragma once

namespace halvex::vst {

inline constexpr char kActiveMessageId[] = "b0";         // processor -> controller, int "b0"
inline constexpr char kActiveAttributeId[] = "b0";
inline constexpr char kLatencyMessageId[] = "b1";        // processor -> controller
inline constexpr char kFrameRequestMessageId[] = "b2";   // controller -> processor
inline constexpr char kFramesMessageId[] = "u0";         // processor -> controller
inline constexpr char kFrameDataAttributeId[] = "uk0";   // binary: the frames
inline constexpr char kFrameCountAttributeId[] = "uk1";  // int: number of frames

}  // namespace halvex::vst
