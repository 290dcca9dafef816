// Monotone piecewise cubic Hermite interpolation (PCHIP).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Splines {

// Points are added in increasing x, then build() computes one Hermite slope
// per point: Fritsch-Butland weighted harmonic means inside, the one-sided
// three-point formula with the monotonicity limits at the ends, the secant
// for two points. Between points the interpolant never overshoots the data.
class PchipSpline {
 public:
  explicit PchipSpline(std::string name = "PchipSpline");

  const std::string& name() const { return name_; }

  void pushBack(double x, double y);
  void clear();
  void build();

  std::size_t numPoints() const { return x_.size(); }

  // Value and first derivative of the built interpolant; outside the points
  // the end cubic is extended. Without points both are 0.
  double eval(double x) const;
  double D(double x) const;

  // The Hermite slope of point i (valid after build()).
  double slope(std::size_t i) const { return d_[i]; }

 private:
  std::size_t segmentOf(double x) const;

  std::string name_;
  std::vector<double> x_;
  std::vector<double> y_;
  std::vector<double> d_;
};

}  // namespace Splines
