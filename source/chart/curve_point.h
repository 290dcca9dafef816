// One point of a chart curve: x is the base-10 logarithm of a frequency in
// Hz, y a level in dB (or, after mapping, pixel coordinates).
#pragma once

#include <vector>

namespace orvanto {

struct CurvePoint {
  float x = 0.0f;
  float y = 0.0f;

  friend bool operator==(const CurvePoint&, const CurvePoint&) = default;
};

using Curve = std::vector<CurvePoint>;

}  // namespace orvanto
