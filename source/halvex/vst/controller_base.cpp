#include "halvex/vst/controller_base.h"

#include <cstdio>

namespace halvex::vst {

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

}  // namespace halvex::vst
