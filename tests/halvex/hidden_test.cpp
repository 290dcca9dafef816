#include "halvex/hidden.h"

#include <gtest/gtest.h>

namespace {

TEST(HiddenText, RoundTripsNarrowAndWide) {
  EXPECT_EQ(HX_TEXT("intensity"), "intensity");
  EXPECT_EQ(HX_TEXT(""), "");
  EXPECT_EQ(HX_WTEXT(L"Aux In 32"), L"Aux In 32");
  // UTF-8 bytes travel as bytes.
  EXPECT_EQ(HX_TEXT("\xE6\x97\xA5"), "\xE6\x97\xA5");
}

TEST(HiddenText, WordsAreNotThePlainCharacters) {
  constexpr auto h = HX_HIDDEN("bypass");
  const char* plain = "bypass";
  int same = 0;
  for (std::size_t i = 0; i < 6; ++i) same += (h.words[i] == static_cast<unsigned char>(plain[i]));
  EXPECT_EQ(same, 0);
}

TEST(HiddenText, StopsAtFirstNulAndStaysInsideItsWords) {
  constexpr auto padded = halvex::EncodeHiddenPadded<64>("Vendor");
  EXPECT_EQ(halvex::DecodeString(padded), "Vendor");
  // A text that fills its array without a NUL gives all its characters and
  // nothing beyond the last word.
  constexpr auto h = HX_HIDDEN("abcdef");
  EXPECT_EQ(halvex::DecodeString(h.begin(), h.begin() + 3), "abc");
  EXPECT_EQ(halvex::DecodeString(h.begin(), h.begin()), "");
  constexpr auto empty = HX_HIDDEN("");
  EXPECT_EQ(halvex::DecodeWString(empty), L"");
}

}  // namespace

#include <algorithm>
#include <memory>

#include "hidden_table_test.h"

namespace {

TEST(HiddenTable, GeneratedAtBuildTimeDecodesToItsTexts) {
  using namespace halvex_test_texts;
  EXPECT_EQ(halvex::DecodeString(kIntensity), "intensity");
  EXPECT_EQ(halvex::DecodeString(kWithSpaces), "Aux In 32 ");
  EXPECT_EQ(halvex::DecodeString(kEscapes), "a\tb\\cA");
  EXPECT_EQ(halvex::DecodeString(kEmpty), "");
  EXPECT_EQ(halvex::DecodeWString(kWideName), std::wstring(L"Orvanto ") + wchar_t(0xE9) + L"t" + wchar_t(0xE9));
  EXPECT_EQ(halvex::DecodeWString(kWideJapanese), (std::wstring{wchar_t(0x65E5), wchar_t(0x672C), wchar_t(0x8A9E)}));
  // Same words as the compile-time encoder.
  constexpr auto inline_form = HX_HIDDEN("intensity");
  EXPECT_EQ(inline_form.words, kIntensity.words);
}

TEST(HiddenText, ReadsNoWordPastTheEnd) {
  // Exactly three words on the heap: a read beyond them shows under the
  // address sanitizer.
  constexpr auto h = HX_HIDDEN("xyz");
  auto words = std::make_unique<std::uint32_t[]>(3);
  std::copy(h.begin(), h.begin() + 3, words.get());
  EXPECT_EQ(halvex::DecodeString(words.get(), words.get() + 3), "xyz");
  EXPECT_EQ(halvex::DecodeWString(words.get(), words.get() + 3), L"xyz");
  EXPECT_EQ(halvex::DecodeString(words.get(), words.get() + 1), "x");
}

TEST(HiddenText, WideCharactersAreSixteenBitUnits) {
  EXPECT_EQ(HX_WTEXT(L"\u00e9"), std::wstring(1, wchar_t(0xE9)));
  constexpr auto h = halvex::EncodeHiddenPadded<64>(L"Main In");
  EXPECT_EQ(halvex::DecodeWString(h.begin(), h.end()), L"Main In");
}

}  // namespace
