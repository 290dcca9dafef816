// The two built-in loudness reference contours (40 and 60 dB at 1 kHz) as
// curves over log10 frequency.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "chart/curve_point.h"

namespace orvanto {

// (frequency in Hz, level in dB) pairs, 18 of them, in increasing frequency.
extern const std::array<float, 36> Contour40Points;
extern const std::array<float, 36> Contour60Points;

// First the lower contour, then the upper one.
using ReferenceCurves = std::array<Curve, 2>;

// Flat x0, y0, x1, y1... with x = log10 of the frequency; a trailing half
// pair is dropped.
std::vector<float> ToLogFrequency(std::span<const float> table);
Curve PairsToPoints(const std::vector<float>& flat);
ReferenceCurves BuildReferenceCurves();

// Process-wide, built once on first use (thread-safe), read-only afterwards.
const ReferenceCurves& GetReferenceCurves();

// Linear interpolation at x, held constant beyond the end points. An empty
// curve reads 0.
float InterpolateCurve(const Curve& curve, float x);

}  // namespace orvanto
