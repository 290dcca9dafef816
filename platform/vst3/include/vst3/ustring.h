#pragma once
// 16-bit strings of the interface. Wide texts (std::wstring, 32-bit on Linux
// but holding 16-bit units) are narrowed unit by unit.

#include <string>

#include "vst3/vsttypes.h"

namespace Steinberg {

// Units before the terminator.
int32 strlen16(const char16* text);

// Copies at most capacity - 1 units and always terminates (capacity > 0).
void strncpy16(char16* dst, const char16* src, int32 capacity);

namespace Vst {

// Into a 16-bit buffer of `capacity` units (128 for a String128), cut to
// capacity - 1 units and terminated. A null source gives the empty text.
void CopyToString16(const std::wstring& text, TChar* dst, int32 capacity = 128);
void CopyToString16(const wchar_t* text, TChar* dst, int32 capacity = 128);
void CopyToString16(const std::u16string& text, TChar* dst, int32 capacity = 128);
void CopyToString16(const TChar* text, TChar* dst, int32 capacity = 128);
// UTF-8 (ASCII included), decoded; characters above U+FFFF become surrogate pairs.
void CopyUtf8ToString16(const char* text, TChar* dst, int32 capacity = 128);

std::wstring WideFromString16(const TChar* text);
std::u16string U16FromWide(const std::wstring& text);
// UTF-8 encoding of a 16-bit text (pairs combined).
std::string Utf8FromString16(const TChar* text);

}  // namespace Vst

// A narrow (UTF-8) text that can be copied into 16-bit buffers.
class ConstString {
 public:
  ConstString(const char8* text) : text_(text ? text : "") {}
  ConstString(const std::string& text) : text_(text) {}
  int32 length() const { return static_cast<int32>(text_.size()); }
  const char8* text8() const { return text_.c_str(); }
  // Copies the text from character idx, at most n units (n < 0: all), terminated.
  // `str` must hold the copied units plus one.
  bool copyTo16(char16* str, uint32 idx = 0, int32 n = -1) const;

 private:
  std::string text_;
};

}  // namespace Steinberg
