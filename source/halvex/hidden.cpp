#include "halvex/hidden.h"

#include <vector>

namespace halvex {

std::string DecodeString(const std::uint32_t* begin, const std::uint32_t* end) {
  std::vector<char> chars;
  if (begin != nullptr && end > begin) {
    chars.reserve(static_cast<std::size_t>(end - begin));
    for (const std::uint32_t* p = begin; p < end; ++p) {
      chars.push_back(static_cast<char>(DecodeHiddenUnit(*p, static_cast<std::size_t>(p - begin))));
    }
  }
  std::string out;
  for (char c : chars) {
    if (c == '\0') break;
    out.push_back(c);
  }
  return out;
}

std::wstring DecodeWString(const std::uint32_t* begin, const std::uint32_t* end) {
  std::vector<wchar_t> chars;
  if (begin != nullptr && end > begin) {
    chars.reserve(static_cast<std::size_t>(end - begin));
    for (const std::uint32_t* p = begin; p < end; ++p) {
      const std::uint32_t unit = DecodeHiddenUnit(*p, static_cast<std::size_t>(p - begin));
      chars.push_back(static_cast<wchar_t>(unit & 0xFFFFu));
    }
  }
  std::wstring out;
  for (wchar_t c : chars) {
    if (c == L'\0') break;
    out.push_back(c);
  }
  return out;
}

}  // namespace halvex
