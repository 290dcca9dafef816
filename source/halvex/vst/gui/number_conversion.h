// Conversions of style-sheet numbers (JSON doubles) to integers.
#pragma once

#include <cstdint>
#include <limits>

namespace halvex::vst {

// Truncates toward zero. A plain cast of a double outside the int range is
// undefined, and a style sheet may hold any number (1e10 is valid JSON), so
// values beyond the range saturate at its ends; NaN gives 0.
constexpr std::int32_t TruncateToInt32(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483649.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// Style-sheet numbers that end up as floats (GDI+ coordinates and sizes)
// saturate at the float range the same way, so no finite JSON number becomes
// an infinity downstream; NaN gives 0.
constexpr double SaturateToFloatRange(double value) {
  if (!(value == value)) return 0.0;
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (value > kLargest) return kLargest;
  if (value < -kLargest) return -kLargest;
  return value;
}

}  // namespace halvex::vst
