#include "vst3/ustring.h"

namespace Steinberg {
namespace {

// Appends the UTF-16 form of UTF-8 text; a malformed byte becomes U+FFFD.
std::u16string DecodeUtf8(const char* text) {
  std::u16string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (p && *p) {
    uint32 cp = 0;
    int extra = 0;
    if (*p < 0x80) {
      cp = *p;
    } else if ((*p & 0xE0) == 0xC0) {
      cp = *p & 0x1F;
      extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      cp = *p & 0x0F;
      extra = 2;
    } else if ((*p & 0xF8) == 0xF0) {
      cp = *p & 0x07;
      extra = 3;
    } else {
      out.push_back(u'\uFFFD');
      ++p;
      continue;
    }
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i) {
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (*p & 0x3F);
      ++p;
    }
    if (!ok || cp > 0x10FFFF) {
      out.push_back(u'\uFFFD');
    } else if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16>(cp));
    }
  }
  return out;
}

template <class Char>
void CopyUnits(const Char* text, std::size_t size, char16* dst, int32 capacity) {
  if (!dst || capacity <= 0) return;
  std::size_t limit = static_cast<std::size_t>(capacity - 1);
  std::size_t i = 0;
  for (; text && i < size && i < limit; ++i) dst[i] = static_cast<char16>(text[i]);
  dst[i] = 0;
}

}  // namespace

int32 strlen16(const char16* text) {
  int32 n = 0;
  while (text && text[n]) ++n;
  return n;
}

void strncpy16(char16* dst, const char16* src, int32 capacity) {
  CopyUnits(src, static_cast<std::size_t>(strlen16(src)), dst, capacity);
}

namespace Vst {

void CopyToString16(const std::wstring& text, TChar* dst, int32 capacity) {
  CopyUnits(text.data(), text.size(), dst, capacity);
}

void CopyToString16(const wchar_t* text, TChar* dst, int32 capacity) {
  CopyToString16(std::wstring(text ? text : L""), dst, capacity);
}

void CopyToString16(const std::u16string& text, TChar* dst, int32 capacity) {
  CopyUnits(text.data(), text.size(), dst, capacity);
}

void CopyToString16(const TChar* text, TChar* dst, int32 capacity) { strncpy16(dst, text, capacity); }

void CopyUtf8ToString16(const char* text, TChar* dst, int32 capacity) {
  CopyToString16(DecodeUtf8(text), dst, capacity);
}

std::wstring WideFromString16(const TChar* text) {
  std::wstring out;
  for (int32 i = 0; text && text[i]; ++i) out.push_back(static_cast<wchar_t>(text[i]));
  return out;
}

std::u16string U16FromWide(const std::wstring& text) {
  std::u16string out;
  out.reserve(text.size());
  for (wchar_t c : text) out.push_back(static_cast<char16>(c));
  return out;
}

std::string Utf8FromString16(const TChar* text) {
  std::string out;
  for (int32 i = 0; text && text[i]; ++i) {
    uint32 cp = text[i];
    if (cp >= 0xD800 && cp < 0xDC00 && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32>(text[i + 1]) - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace Vst

bool ConstString::copyTo16(char16* str, uint32 idx, int32 n) const {
  if (!str) return false;
  std::u16string wide = DecodeUtf8(text_.c_str());
  if (idx > wide.size()) idx = static_cast<uint32>(wide.size());
  std::size_t count = wide.size() - idx;
  if (n >= 0 && static_cast<std::size_t>(n) < count) count = static_cast<std::size_t>(n);
  for (std::size_t i = 0; i < count; ++i) str[i] = wide[idx + i];
  str[count] = 0;
  return true;
}

}  // namespace Steinberg
