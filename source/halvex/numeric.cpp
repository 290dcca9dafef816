#include "halvex/numeric.h"

#include <cmath>

namespace halvex {

namespace {
// At most 1 (NaN counts as 1), then at least 0.
float ClampNormalized(float x) {
  const float v = x < 1.0f ? x : 1.0f;
  return v > 0.0f ? v : 0.0f;
}
}  // namespace

std::int32_t StepIndexFromNormalized(float x) noexcept {
  const float scaled = ClampNormalized(x) * 3.0f;
  return static_cast<std::int32_t>(std::floor(static_cast<double>(scaled) + 0.5));
}

std::int32_t ToggleFromNormalized(float x) noexcept {
  return static_cast<std::int32_t>(std::floor(static_cast<double>(ClampNormalized(x)) + 0.5));
}

}  // namespace halvex
