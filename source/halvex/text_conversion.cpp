#include "halvex/text_conversion.h"

#include <cstdint>
#include <stdexcept>

namespace halvex {

std::wstring Utf8ToWide(std::string_view text) {
  const auto fail = [] { throw std::range_error("bad conversion"); };
  std::wstring out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<wchar_t>(lead));
      ++i;
      continue;
    }
    if (lead < 0xC0) fail();  // a continuation byte where a sequence should start
    int continuation;
    std::uint32_t value;
    if (lead < 0xE0) {
      continuation = 1;
      value = lead & 0x1Fu;
    } else if (lead < 0xF0) {
      continuation = 2;
      value = lead & 0x0Fu;
    } else if (lead < 0xF8) {
      continuation = 3;
      value = lead & 0x07u;
    } else if (lead < 0xFC) {
      continuation = 4;
      value = lead & 0x03u;
    } else {
      continuation = 5;
      value = lead & 0x01u;
    }
    if (text.size() - i - 1 < static_cast<std::size_t>(continuation)) fail();  // cut off
    for (int k = 1; k <= continuation; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if (byte < 0x80 || byte > 0xBF) fail();
      value = (value << 6) | (byte & 0x3Fu);
    }
    if (value > 0x10FFFFu) fail();
    out.push_back(static_cast<wchar_t>(value & 0xFFFFu));  // over-long forms pass
    i += static_cast<std::size_t>(continuation) + 1;
  }
  return out;
}

}  // namespace halvex
