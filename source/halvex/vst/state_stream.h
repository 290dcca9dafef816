// The state stream both sides write and read: an int32 little-endian length,
// then a JSON object holding the parameters by key plus a version and a
// writer member. One format for processor and controller.
#pragma once

#include <picojson.h>

#include <string>

#include "vst3/ibstream.h"

namespace halvex::vst {

// The two members every state text carries besides the parameters (hidden
// texts, decoded on each call).
std::string StateVersionKey();
std::string StateWriterKey();
inline constexpr double kStateVersion = 2;

// Reads a state stream's int32 little-endian length and that many bytes of
// text. Anything but kResultOk with the full count, or a negative length, is
// kResultFalse. Memory grows only with the bytes actually read (64 KiB per
// read), so a corrupt length cannot make us allocate gigabytes up front.
Steinberg::tresult ReadStateText(Steinberg::IBStream* stream, std::string& text);
// Writes the length, then the text; each write must be whole.
Steinberg::tresult WriteStateText(Steinberg::IBStream* stream, const std::string& text);
// Parses the text; kResultFalse on a parse error or when the top level is no
// object. A number beyond the double range throws (std::overflow_error).
Steinberg::tresult ParseStateObject(const std::string& text, picojson::object& object);
// The hook a loaded object passes through before it is read: looks up
// "version" and returns the object unchanged.
picojson::object MigrateState(picojson::object object);
// A loaded member as a float: true for a JSON number within the float range.
// A larger magnitude would become infinite, which no later state could write
// (JSON has no infinity), so the caller treats it like a missing member.
bool StateMemberToFloat(const picojson::value& member, float& out);

}  // namespace halvex::vst
