#include "chart/curve_smoothing.h"

#include "splines/pchip_spline.h"

namespace orvanto {

Curve PchipBezier(const Curve& points) {
  Curve controls;
  if (points.size() < 2) return controls;
  Splines::PchipSpline spline("PchipSpline");
  for (const CurvePoint& p : points) spline.pushBack(p.x, p.y);
  spline.build();
  controls.reserve(2 * (points.size() - 1));
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    const double xa = points[k].x, ya = points[k].y;
    const double xb = points[k + 1].x, yb = points[k + 1].y;
    const double x1 = xa * 0.6666666666666666 + xb * 0.3333333333333333;
    const double y1 = ya + spline.D(xa) * (x1 - xa);
    const double x2 = xa * 0.3333333333333333 + xb * 0.6666666666666666;
    const double y2 = yb - spline.D(xb) * (xb - x2);
    controls.push_back({static_cast<float>(x1), static_cast<float>(y1)});
    controls.push_back({static_cast<float>(x2), static_cast<float>(y2)});
  }
  return controls;
}

BezierControls SolveBezierControlPoints(const std::vector<float>& knots) {
  BezierControls out;
  if (knots.size() < 2) return out;
  const std::size_t n = knots.size() - 1;
  const std::vector<float>& k = knots;
  if (n == 1) {
    // The general end rows would bend a lone segment (its first control point
    // at (8 K0 + K1) / 7); the thirds keep it straight.
    out.first.push_back((2.0f * k[0] + k[1]) / 3.0f);
    out.second.push_back((k[0] + 2.0f * k[1]) / 3.0f);
    return out;
  }
  std::vector<float> a(n), b(n), c(n), r(n);
  b[0] = 0.0f, a[0] = 2.0f, c[0] = 1.0f, r[0] = k[0] + 2.0f * k[1];
  for (std::size_t i = 1; i + 1 < n; ++i) {
    b[i] = 1.0f, a[i] = 4.0f, c[i] = 1.0f, r[i] = 4.0f * k[i] + 2.0f * k[i + 1];
  }
  b[n - 1] = 2.0f, a[n - 1] = 7.0f, c[n - 1] = 0.0f, r[n - 1] = 8.0f * k[n - 1] + k[n];
  for (std::size_t i = 1; i < n; ++i) {
    const float w = b[i] / a[i - 1];
    a[i] = static_cast<float>(static_cast<double>(a[i]) - static_cast<double>(c[i - 1]) * w);
    r[i] = static_cast<float>(static_cast<double>(r[i]) - static_cast<double>(r[i - 1]) * w);
  }
  std::vector<float>& q = out.first;
  q.assign(n, 0.0f);
  q[n - 1] = r[n - 1] / a[n - 1];
  for (std::size_t i = n - 1; i-- > 0;) q[i] = (r[i] - c[i] * q[i + 1]) / a[i];
  std::vector<float>& s = out.second;
  s.assign(n, 0.0f);
  for (std::size_t i = 0; i + 1 < n; ++i) s[i] = 2.0f * k[i + 1] - q[i + 1];
  s[n - 1] = static_cast<float>(static_cast<double>(q[n - 1] + k[n]) * 0.5);
  return out;
}

Curve SmoothBezier(const Curve& points) {
  Curve controls;
  if (points.size() < 2) return controls;
  std::vector<float> xs, ys;
  xs.reserve(points.size());
  ys.reserve(points.size());
  for (const CurvePoint& p : points) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  const BezierControls cx = SolveBezierControlPoints(xs);
  const BezierControls cy = SolveBezierControlPoints(ys);
  controls.reserve(2 * cx.first.size());
  for (std::size_t k = 0; k < cx.first.size(); ++k) {
    controls.push_back({cx.first[k], cy.first[k]});
    controls.push_back({cx.second[k], cy.second[k]});
  }
  return controls;
}

Curve ToBezierList(const Curve& points, const Curve& controls) {
  Curve list;
  if (points.empty()) return list;
  list.reserve(3 * (points.size() - 1) + 1);
  list.push_back(points[0]);
  for (std::size_t k = 0; k + 1 < points.size() && 2 * k + 1 < controls.size(); ++k) {
    list.push_back(controls[2 * k]);
    list.push_back(controls[2 * k + 1]);
    list.push_back(points[k + 1]);
  }
  return list;
}

}  // namespace orvanto
