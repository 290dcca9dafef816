// The word encoding of hidden texts. Shared by the compile-time encoder
// (hidden.h), the build-time table generators and the run-time decoders, so
// that all of them agree by construction.
#pragma once

#include <cstddef>
#include <cstdint>

namespace halvex {

constexpr std::uint32_t HiddenKey(std::size_t index) {
  std::uint32_t x = static_cast<std::uint32_t>(index) * 0x9E3779B9u + 0x7F4A7C15u;
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  x *= 0x297A2D39u;
  x ^= x >> 15;
  return x;
}

constexpr std::uint32_t EncodeHiddenUnit(std::uint32_t unit, std::size_t index) {
  return (unit + 0x5A17u) ^ HiddenKey(index);
}

constexpr std::uint32_t DecodeHiddenUnit(std::uint32_t word, std::size_t index) {
  return (word ^ HiddenKey(index)) - 0x5A17u;
}

}  // namespace halvex
