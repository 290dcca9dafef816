// Turning a curve's points into cubic Bezier control points.
#pragma once

#include <vector>

#include "chart/curve_point.h"

namespace orvanto {

// For n + 1 points, 2n control points: each segment's first, then its second.
// Both expect x to increase strictly; fewer than two points give none.

// Shape-preserving: the chain is the monotone cubic Hermite interpolant, so
// it never overshoots between points.
Curve PchipBezier(const Curve& points);

// C2-continuous spline with zero second derivative at both ends. Two points
// give the thirds of their segment, a straight line.
Curve SmoothBezier(const Curve& points);

struct BezierControls {
  std::vector<float> first;   // one per segment
  std::vector<float> second;  // one per segment
};

// One coordinate of the knots (at least two) -> that coordinate of every
// segment's two control points.
BezierControls SolveBezierControlPoints(const std::vector<float>& knots);

// The GDI+ Bezier layout: P0, then per segment its two control points and its
// end point (3n + 1 points for n + 1 points).
Curve ToBezierList(const Curve& points, const Curve& controls);

}  // namespace orvanto
