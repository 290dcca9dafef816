// Small integer helpers: power-of-two rounding and the mappings from a
// normalised parameter value to a list step or a switch state.
#pragma once

#include <cstdint>
#include <type_traits>

namespace halvex {

// The smallest power of two that is at least n; 0 for 0 and for anything above
// 2^31 (the unsigned arithmetic wraps), so CeilPowerOf2(x) == x tests for a
// power of two (and lets 0 through).
constexpr std::uint32_t CeilPowerOf2(std::uint32_t n) noexcept {
  n -= 1;
  n |= n >> 1;
  n |= n >> 2;
  n |= n >> 4;
  n |= n >> 8;
  n |= n >> 16;
  return n + 1;
}

// The same for signed arguments, in their own type, so that the power-of-two
// test compares like with like (negative values count as their unsigned bits).
template <typename T>
  requires(std::is_signed_v<T> && std::is_integral_v<T> && sizeof(T) <= 4)
constexpr T CeilPowerOf2(T n) noexcept {
  return static_cast<T>(CeilPowerOf2(static_cast<std::uint32_t>(n)));
}

// Index 0..3 of a four-step list parameter; steps change at 1/6, 1/2, 5/6
// (round half up); NaN counts as 1.
std::int32_t StepIndexFromNormalized(float x) noexcept;
// 0 or 1 of a switch parameter: 1 from 0.5 up; NaN counts as 1.
std::int32_t ToggleFromNormalized(float x) noexcept;

}  // namespace halvex
