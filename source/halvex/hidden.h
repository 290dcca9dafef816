// Hidden texts: stored as arrays of 32-bit words, one per character, and
// turned into strings only when needed.
//
//   constexpr auto key = HX_HIDDEN("intensity");        // words, no plain text
//   std::string s = DecodeString(key.begin(), key.end());
//   std::string t = HX_TEXT("intensity");               // the same in one step
//   std::wstring w = HX_WTEXT(L"Main In");
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "halvex/hidden_key.h"

namespace halvex {

template <std::size_t N>
struct HiddenText {
  std::array<std::uint32_t, N> words{};
  const std::uint32_t* begin() const { return words.data(); }
  const std::uint32_t* end() const { return words.data() + N; }
  static constexpr std::size_t size() { return N; }
};

// N counts the literal's terminating NUL, which is encoded too.
template <typename Char, std::size_t N>
consteval HiddenText<N> EncodeHidden(const Char (&text)[N]) {
  HiddenText<N> out;
  for (std::size_t i = 0; i < N; ++i) {
    std::uint32_t unit;
    if constexpr (sizeof(Char) == 1) {
      unit = static_cast<unsigned char>(text[i]);
    } else {
      unit = static_cast<std::uint32_t>(text[i]);
    }
    out.words[i] = EncodeHiddenUnit(unit, i);
  }
  return out;
}

// A hidden text padded to a fixed array of M words (the factory's texts use 64).
template <std::size_t M, typename Char, std::size_t N>
consteval HiddenText<M> EncodeHiddenPadded(const Char (&text)[N]) {
  static_assert(N <= M, "text does not fit its array");
  HiddenText<M> out;
  for (std::size_t i = 0; i < M; ++i) {
    std::uint32_t unit = 0;
    if (i < N) {
      if constexpr (sizeof(Char) == 1) {
        unit = static_cast<unsigned char>(text[i]);
      } else {
        unit = static_cast<std::uint32_t>(text[i]);
      }
    }
    out.words[i] = EncodeHiddenUnit(unit, i);
  }
  return out;
}

// Narrow: one byte per word; stops at the first NUL; never reads at or past end.
std::string DecodeString(const std::uint32_t* begin, const std::uint32_t* end);
// Wide: one 16-bit character per word (held in wchar_t); stops at the first NUL.
std::wstring DecodeWString(const std::uint32_t* begin, const std::uint32_t* end);

template <std::size_t N>
std::string DecodeString(const HiddenText<N>& text) {
  return DecodeString(text.begin(), text.end());
}
template <std::size_t N>
std::wstring DecodeWString(const HiddenText<N>& text) {
  return DecodeWString(text.begin(), text.end());
}

}  // namespace halvex

#define HX_HIDDEN(literal) \
  ([]() { constexpr auto hx_hidden_ = ::halvex::EncodeHidden(literal); return hx_hidden_; }())
#define HX_TEXT(literal) (::halvex::DecodeString(HX_HIDDEN(literal)))
#define HX_WTEXT(literal) (::halvex::DecodeWString(HX_HIDDEN(literal)))
