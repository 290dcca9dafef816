// UTF-8 to wide text, one character per code point.
#pragma once

#include <string>
#include <string_view>

namespace halvex {

// One wide character per decoded code point holding its low 16 bits (no
// surrogate pairs; on Linux the 16-bit units sit in 32-bit wchar_t). Over-long
// forms and 5- and 6-byte forms are accepted; a stray continuation byte, a bad
// continuation, a cut-off sequence or a value above 0x10FFFF throws
// std::range_error("bad conversion") and gives no partial result.
std::wstring Utf8ToWide(std::string_view text);

}  // namespace halvex
