#include "chart/reference_curves.h"

#include <cmath>

namespace orvanto {

const std::array<float, 36> Contour40Points = {
    20,   101, 30,   89, 100,  62, 300,   46, 700,   41, 1000,  40,
    1400, 43,  2000, 39, 3000, 36, 4000,  47, 5000,  40, 6000,  45,
    8000, 52,  9000, 54, 10000, 55, 12000, 54, 14000, 52, 15000, 51,
};

const std::array<float, 36> Contour60Points = {
    20,   108, 30,   100, 100,  78, 300,   66, 700,   60, 1000,  60,
    1400, 63,  2000, 60,  3000, 56, 4000,  58, 5000,  62, 6000,  67,
    8000, 72,  9000, 73,  10000, 73, 12000, 72, 14000, 69, 15000, 68,
};

std::vector<float> ToLogFrequency(std::span<const float> table) {
  const std::size_t pairs = table.size() / 2;
  std::vector<float> flat;
  flat.reserve(pairs * 2);
  for (std::size_t k = 0; k < pairs; ++k) {
    flat.push_back(static_cast<float>(std::log10(static_cast<double>(table[2 * k]))));
    flat.push_back(table[2 * k + 1]);
  }
  return flat;
}

Curve PairsToPoints(const std::vector<float>& flat) {
  Curve points;
  points.reserve(flat.size() / 2);
  for (std::size_t k = 0; k + 1 < flat.size(); k += 2) points.push_back({flat[k], flat[k + 1]});
  return points;
}

ReferenceCurves BuildReferenceCurves() {
  return {PairsToPoints(ToLogFrequency(Contour40Points)),
          PairsToPoints(ToLogFrequency(Contour60Points))};
}

const ReferenceCurves& GetReferenceCurves() {
  static const ReferenceCurves curves = BuildReferenceCurves();
  return curves;
}

float InterpolateCurve(const Curve& curve, float x) {
  const std::size_t n = curve.size();
  if (n == 0) return 0.0f;
  std::size_t i = 0;
  while (i < n && x > curve[i].x) ++i;
  if (i == 0) return curve[0].y;
  if (i == n) return curve[n - 1].y;
  const CurvePoint& p0 = curve[i - 1];
  const CurvePoint& p1 = curve[i];
  const float t = (x - p0.x) / (p1.x - p0.x);
  return (1.0f - t) * p0.y + t * p1.y;
}

}  // namespace orvanto
