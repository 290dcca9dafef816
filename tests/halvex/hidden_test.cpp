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
