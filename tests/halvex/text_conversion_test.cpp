#include "halvex/text_conversion.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "halvex/error_sink.h"

namespace {

struct Utf8Case {
  std::string bytes;
  std::wstring wide;
};

TEST(Utf8ToWide, DecodesByTheTolerantRules) {
  const Utf8Case table[] = {
      {"", L""},
      {"abc", L"abc"},
      {"\xC3\xA9", std::wstring(1, wchar_t(0xE9))},
      {"\xE6\x97\xA5\xE6\x9C\xAC", std::wstring{wchar_t(0x65E5), wchar_t(0x672C)}},
      {"\xF0\x9F\x98\x80", std::wstring(1, wchar_t(0xF600))},           // low 16 bits, no surrogates
      {"\xC1\x81", L"A"},                                                // over-long
      {"\xF8\x80\x80\x81\x81", L"A"},                                    // five bytes
      {"\xFC\x80\x80\x80\x81\x81", L"A"},                                // six bytes
      {"\xED\xA0\x80", std::wstring(1, wchar_t(0xD800))},                // a lone surrogate passes
      {"\xF4\x8F\xBF\xBF", std::wstring(1, wchar_t(0xFFFF))},            // 0x10FFFF
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
  };
  for (const auto& c : table) EXPECT_EQ(halvex::Utf8ToWide(c.bytes), c.wide) << c.bytes;
}

TEST(Utf8ToWide, ErrorsThrowBadConversion) {
  for (const std::string bad : {"\x80", "a\xBF", "\xE3\x81", "\xC3", "\xC3\x41", "\xF4\x90\x80\x80",
                                "\xE3\x81\xC0", "\xFE\x80\x80\x80\x80"}) {
    try {
      halvex::Utf8ToWide(bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const std::range_error& e) {
      EXPECT_STREQ(e.what(), "bad conversion");
    }
  }
}

TEST(ErrorSink, OneObjectThatTakesEveryKindOfReport) {
  const auto& sink = halvex::GetErrorSink();
  EXPECT_EQ(&sink, &halvex::GetErrorSink());
  const std::runtime_error error("x");
  const std::string text("x");
  static_assert(noexcept(sink.report(error)));
  static_assert(noexcept(sink.report(text)));
  static_assert(noexcept(sink.report(halvex::UnknownFailure{})));
  sink.report(std::runtime_error("x"));
  sink.report(std::string("text"));
  sink.report();
}

}  // namespace
