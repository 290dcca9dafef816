#include "halvex/vst/controller_base.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace halvex::vst {

using Steinberg::int32;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;
using Steinberg::tresult;

void CopyBytesToString128(const std::string& text, Steinberg::Vst::String128 string) {
  for (std::size_t i = 0; i < 128; ++i) {
    const char byte = i < text.size() ? text[i] : '\0';
    string[i] = static_cast<Steinberg::Vst::TChar>(static_cast<signed char>(byte));
    if (byte == '\0') break;
  }
  string[127] = 0;
}

std::string FormatValueText(const char* format, double value) {
  char buffer[256];
  const int n = std::snprintf(buffer, sizeof(buffer), format, value);
  if (n < 0) return {};
  return std::string(buffer);
}

tresult ReadStateObject(Steinberg::IBStream* state, picojson::object& object) {
  if (!state) return kResultFalse;
  Steinberg::uint8 header[4] = {};
  int32 got = 0;
  if (state->read(header, 4, &got) != kResultOk || got != 4) return kResultFalse;
  const auto count = static_cast<int32>(static_cast<Steinberg::uint32>(header[0]) |
                                        (static_cast<Steinberg::uint32>(header[1]) << 8) |
                                        (static_cast<Steinberg::uint32>(header[2]) << 16) |
                                        (static_cast<Steinberg::uint32>(header[3]) << 24));
  if (count < 0) return kResultFalse;

  // Grow with what actually arrives: any short read fails at once, so a count
  // larger than the stream never reserves more than one chunk beyond it.
  constexpr std::size_t kChunk = 64 * 1024;
  const auto total = static_cast<std::size_t>(count);
  std::string text;
  while (text.size() < total) {
    const std::size_t want = std::min(kChunk, total - text.size());
    const std::size_t offset = text.size();
    text.resize(offset + want);
    got = 0;
    if (state->read(text.data() + offset, static_cast<int32>(want), &got) != kResultOk ||
        got != static_cast<int32>(want)) {
      return kResultFalse;
    }
  }

  picojson::value value;
  const std::string error = picojson::parse(value, text);
  if (!error.empty()) return kResultFalse;
  if (!value.is<picojson::object>()) return kResultFalse;
  object = value.get<picojson::object>();
  return kResultOk;
}

tresult WriteStateText(Steinberg::IBStream* state, const std::string& text) {
  if (!state) return kResultFalse;
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32>::max())) return kResultFalse;
  const auto count = static_cast<Steinberg::uint32>(text.size());
  Steinberg::uint8 header[4] = {static_cast<Steinberg::uint8>(count), static_cast<Steinberg::uint8>(count >> 8),
                                static_cast<Steinberg::uint8>(count >> 16),
                                static_cast<Steinberg::uint8>(count >> 24)};
  int32 done = 0;
  if (state->write(header, 4, &done) != kResultOk || done != 4) return kResultFalse;
  done = 0;
  std::string copy = text;  // write takes a non-const buffer
  if (state->write(copy.data(), static_cast<int32>(copy.size()), &done) != kResultOk ||
      done != static_cast<int32>(copy.size())) {
    return kResultFalse;
  }
  return kResultOk;
}

void ReportCurrentException() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    GetErrorSink().Report(e);
  } catch (const std::string& s) {
    GetErrorSink().Report(s);
  } catch (...) {
    GetErrorSink().Report(UnknownFailure{});
  }
}

}  // namespace halvex::vst
