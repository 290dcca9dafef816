#include "splines/pchip_spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

Splines::PchipSpline Build(const std::vector<double>& x, const std::vector<double>& y) {
  Splines::PchipSpline s("PchipSpline");
  for (std::size_t i = 0; i < x.size(); ++i) s.pushBack(x[i], y[i]);
  s.build();
  return s;
}

struct SlopeCase {
  const char* what;
  std::vector<double> x;
  std::vector<double> y;
  std::vector<double> slopes;
};

TEST(PchipSpline, SlopesFollowTheMonotoneRule) {
  const SlopeCase cases[] = {
      {"two points: the secant", {1, 3}, {2, 6}, {2, 2}},
      {"collinear: the line's slope", {0, 1, 2, 3}, {1, 3, 5, 7}, {2, 2, 2, 2}},
      // inner: w1 = 5, w2 = 4 -> 9 / (5/1 + 4/2); ends: one-sided three-point
      {"weighted harmonic mean", {0, 1, 3}, {0, 1, 5}, {(4.0 * 1 - 1 * 2) / 3.0, 9.0 / 7.0, (5.0 * 2 - 2 * 1) / 3.0}},
      {"extremum is flat", {0, 1, 2}, {0, 1, 0}, {2, 0, -2}},
      {"end limited to three secants", {0, 1, 2}, {0, 1, -10}, {3, 0, -17}},
      {"end of wrong sign becomes 0", {0, 1, 1.1}, {0, 1, 10}, {0, 3.3 / (1.2 + 2.1 / 90.0), (1.2 * 90.0 - 0.1) / 1.1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto s = Build(c.x, c.y);
    for (std::size_t i = 0; i < c.x.size(); ++i) {
      EXPECT_NEAR(s.slope(i), c.slopes[i], 1e-12) << "point " << i;
      EXPECT_DOUBLE_EQ(s.D(c.x[i]), s.slope(i)) << "point " << i;
    }
  }
}

TEST(PchipSpline, InterpolatesThePoints) {
  const auto s = Build({0, 0.5, 2, 2.5, 4}, {1, -3, 7, 7, 0});
  EXPECT_DOUBLE_EQ(s.eval(0), 1);
  EXPECT_DOUBLE_EQ(s.eval(0.5), -3);
  EXPECT_DOUBLE_EQ(s.eval(2), 7);
  EXPECT_DOUBLE_EQ(s.eval(2.25), 7);  // a flat segment stays flat
  EXPECT_DOUBLE_EQ(s.eval(4), 0);
}

// Property: on increasing data the interpolant never leaves a segment's range
// and never falls, whatever the spacing.
TEST(PchipSpline, MonotoneDataStaysMonotone) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<double> step(0.01, 3.0);
  std::uniform_real_distribution<double> rise(0.0, 5.0);
  for (int trial = 0; trial < 200; ++trial) {
    const int n = 2 + trial % 9;
    std::vector<double> x{0.0};
    std::vector<double> y{0.0};
    for (int i = 1; i < n; ++i) {
      x.push_back(x.back() + step(rng));
      y.push_back(y.back() + (trial % 3 == 0 && i % 2 ? 0.0 : rise(rng)));
    }
    const auto s = Build(x, y);
    for (int k = 0; k + 1 < n; ++k) {
      double last = y[k];
      for (int j = 1; j <= 50; ++j) {
        const double xv = x[k] + (x[k + 1] - x[k]) * j / 50.0;
        const double v = s.eval(xv);
        ASSERT_GE(v, last - 1e-9) << "trial " << trial << " segment " << k;
        ASSERT_LE(v, y[k + 1] + 1e-9) << "trial " << trial << " segment " << k;
        last = v;
      }
      ASSERT_GE(s.slope(k), 0.0);
    }
  }
}

TEST(PchipSpline, DerivativeBetweenPointsMatchesTheValue) {
  const auto s = Build({0, 1, 3, 4}, {0, 2, 3, 8});
  for (double xv : {0.3, 1.7, 2.9, 3.5}) {
    const double h = 1e-6;
    EXPECT_NEAR(s.D(xv), (s.eval(xv + h) - s.eval(xv - h)) / (2 * h), 1e-5) << xv;
  }
}

TEST(PchipSpline, DegenerateInputsGiveFiniteResults) {
  Splines::PchipSpline empty("PchipSpline");
  empty.build();
  EXPECT_EQ(empty.D(1.0), 0.0);
  EXPECT_EQ(empty.eval(1.0), 0.0);

  const auto one = Build({2}, {5});
  EXPECT_EQ(one.D(2.0), 0.0);
  EXPECT_EQ(one.eval(7.0), 5.0);

  // Repeated x is not a valid spline input; it must still not divide by zero.
  const auto repeated = Build({0, 1, 1, 2}, {0, 1, 4, 5});
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(repeated.slope(i)));
}

}  // namespace
