#include "splines/pchip_spline.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Splines {

namespace {

int Sign(double v) { return (v > 0.0) - (v < 0.0); }

// Secant of one segment; a segment without width (bad input) counts as flat
// so that no slope becomes infinite.
double Secant(double x0, double y0, double x1, double y1) {
  const double h = x1 - x0;
  if (!(h > 0.0)) return 0.0;
  return (y1 - y0) / h;
}

// One-sided three-point end slope, limited so that the end segment stays
// monotone (h0, d0: the end segment; h1, d1: its neighbour).
double EndSlope(double h0, double h1, double d0, double d1) {
  if (!(h0 > 0.0) || !(h1 > 0.0)) return d0;
  double s = ((2.0 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
  if (Sign(s) != Sign(d0)) {
    s = 0.0;
  } else if (Sign(d0) != Sign(d1) && std::fabs(s) > std::fabs(3.0 * d0)) {
    s = 3.0 * d0;
  }
  return s;
}

}  // namespace

PchipSpline::PchipSpline(std::string name) : name_(std::move(name)) {}

void PchipSpline::pushBack(double x, double y) {
  x_.push_back(x);
  y_.push_back(y);
}

void PchipSpline::clear() {
  x_.clear();
  y_.clear();
  d_.clear();
}

void PchipSpline::build() {
  const std::size_t n = x_.size();
  d_.assign(n, 0.0);
  if (n < 2) return;
  if (n == 2) {
    d_[0] = d_[1] = Secant(x_[0], y_[0], x_[1], y_[1]);
    return;
  }
  std::vector<double> h(n - 1);
  std::vector<double> delta(n - 1);
  for (std::size_t k = 0; k + 1 < n; ++k) {
    h[k] = x_[k + 1] - x_[k];
    delta[k] = Secant(x_[k], y_[k], x_[k + 1], y_[k + 1]);
  }
  for (std::size_t k = 1; k + 1 < n; ++k) {
    const double a = delta[k - 1];
    const double b = delta[k];
    if (a * b <= 0.0) {
      d_[k] = 0.0;  // local extremum or flat neighbour: keep it flat
      continue;
    }
    const double w1 = 2.0 * h[k] + h[k - 1];
    const double w2 = h[k] + 2.0 * h[k - 1];
    d_[k] = (w1 + w2) / (w1 / a + w2 / b);
  }
  d_[0] = EndSlope(h[0], h[1], delta[0], delta[1]);
  d_[n - 1] = EndSlope(h[n - 2], h[n - 3], delta[n - 2], delta[n - 3]);
}

std::size_t PchipSpline::segmentOf(double x) const {
  // Index i of the segment [x_i, x_(i+1)] used for x, clamped to the ends.
  const auto it = std::upper_bound(x_.begin(), x_.end(), x);
  std::size_t i = static_cast<std::size_t>(it - x_.begin());
  if (i == 0) return 0;
  i -= 1;
  return std::min(i, x_.size() - 2);
}

double PchipSpline::eval(double x) const {
  const std::size_t n = x_.size();
  if (n == 0 || d_.size() != n) return 0.0;
  if (n == 1) return y_[0];
  const std::size_t i = segmentOf(x);
  const double h = x_[i + 1] - x_[i];
  if (!(h > 0.0)) return y_[i];
  const double t = (x - x_[i]) / h;
  const double t2 = t * t;
  const double t3 = t2 * t;
  return (2.0 * t3 - 3.0 * t2 + 1.0) * y_[i] + (t3 - 2.0 * t2 + t) * h * d_[i] +
         (-2.0 * t3 + 3.0 * t2) * y_[i + 1] + (t3 - t2) * h * d_[i + 1];
}

double PchipSpline::D(double x) const {
  const std::size_t n = x_.size();
  if (n == 0 || d_.size() != n) return 0.0;
  if (n == 1) return 0.0;
  // At a point the derivative is its Hermite slope, exactly.
  const auto it = std::lower_bound(x_.begin(), x_.end(), x);
  if (it != x_.end() && *it == x) return d_[static_cast<std::size_t>(it - x_.begin())];
  const std::size_t i = segmentOf(x);
  const double h = x_[i + 1] - x_[i];
  if (!(h > 0.0)) return d_[i];
  const double t = (x - x_[i]) / h;
  const double t2 = t * t;
  return (6.0 * t2 - 6.0 * t) / h * y_[i] + (3.0 * t2 - 4.0 * t + 1.0) * d_[i] +
         (-6.0 * t2 + 6.0 * t) / h * y_[i + 1] + (3.0 * t2 - 2.0 * t) * d_[i + 1];
}

}  // namespace Splines
