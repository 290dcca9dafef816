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

}  // namespace halvex::vst
