#include "halvex/vst/state_stream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "halvex/hidden.h"

namespace halvex::vst {

std::string StateVersionKey() { return HX_TEXT("version"); }
std::string StateWriterKey() { return HX_TEXT("writer"); }

Steinberg::tresult ReadStateText(Steinberg::IBStream* stream, std::string& text) {
  using Steinberg::int32;
  if (!stream) return Steinberg::kResultFalse;
  unsigned char header[4] = {};
  int32 done = 0;
  if (stream->read(header, 4, &done) != Steinberg::kResultOk || done != 4) return Steinberg::kResultFalse;
  const std::uint32_t word = std::uint32_t{header[0]} | (std::uint32_t{header[1]} << 8) |
                             (std::uint32_t{header[2]} << 16) | (std::uint32_t{header[3]} << 24);
  const auto length = static_cast<int32>(word);
  if (length < 0) return Steinberg::kResultFalse;

  constexpr std::size_t kChunk = 64 * 1024;
  std::string bytes;
  std::size_t remaining = static_cast<std::size_t>(length);
  while (remaining > 0) {
    const std::size_t chunk = std::min(remaining, kChunk);
    const std::size_t offset = bytes.size();
    bytes.resize(offset + chunk);
    done = 0;
    if (stream->read(bytes.data() + offset, static_cast<int32>(chunk), &done) != Steinberg::kResultOk ||
        done != static_cast<int32>(chunk)) {
      return Steinberg::kResultFalse;
    }
    remaining -= chunk;
  }
  text = std::move(bytes);
  return Steinberg::kResultOk;
}

Steinberg::tresult WriteStateText(Steinberg::IBStream* stream, const std::string& text) {
  using Steinberg::int32;
  if (!stream) return Steinberg::kResultFalse;
  if (text.size() > 0x7FFFFFFFu) throw std::length_error("state text too long");
  const auto length = static_cast<std::uint32_t>(text.size());
  unsigned char header[4] = {static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                             static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
  int32 done = 0;
  if (stream->write(header, 4, &done) != Steinberg::kResultOk || done != 4) return Steinberg::kResultFalse;
  done = 0;
  std::string copy = text;  // write takes a non-const buffer
  if (stream->write(copy.data(), static_cast<int32>(length), &done) != Steinberg::kResultOk ||
      done != static_cast<int32>(length)) {
    return Steinberg::kResultFalse;
  }
  return Steinberg::kResultOk;
}

Steinberg::tresult ParseStateObject(const std::string& text, picojson::object& object) {
  picojson::value value;
  const std::string error = picojson::parse(value, text);
  if (!error.empty()) return Steinberg::kResultFalse;
  if (!value.is<picojson::object>()) return Steinberg::kResultFalse;
  object = value.get<picojson::object>();
  return Steinberg::kResultOk;
}

bool StateMemberToFloat(const picojson::value& member, float& out) {
  if (!member.is<double>()) return false;
  const double value = member.get<double>();
  if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
  out = static_cast<float>(value);
  return true;
}

picojson::object MigrateState(picojson::object object) {
  const auto it = object.find("version");
  if (it != object.end() && it->second.is<double>()) {
    // Every version so far reads the same way.
    [[maybe_unused]] const double version = it->second.get<double>();
  }
  return object;
}

}  // namespace halvex::vst
