#include "chart/curve_smoothing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using orvanto::Curve;
using orvanto::CurvePoint;
using orvanto::PchipBezier;
using orvanto::SmoothBezier;
using orvanto::SolveBezierControlPoints;

void ExpectFloats(const std::vector<float>& got, const std::vector<float>& want, float tol = 1e-5f) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "entry " << i;
}

TEST(SolveBezierControlPoints, KnownSolutions) {
  auto c3 = SolveBezierControlPoints({0, 1, 2});
  ExpectFloats(c3.first, {1.0f / 3, 4.0f / 3});
  ExpectFloats(c3.second, {2.0f / 3, 5.0f / 3});
  auto c4 = SolveBezierControlPoints({0, 1, 2, 3});
  ExpectFloats(c4.first, {1.0f / 3, 4.0f / 3, 7.0f / 3});
  ExpectFloats(c4.second, {2.0f / 3, 5.0f / 3, 8.0f / 3});
  auto y = SolveBezierControlPoints({0, 0, 10, 10});
  ExpectFloats(y.first, {-10.0f / 9, 20.0f / 9, 110.0f / 9});
  ExpectFloats(y.second, {-20.0f / 9, 70.0f / 9, 100.0f / 9});
  EXPECT_TRUE(SolveBezierControlPoints({5}).first.empty());
}

// A lone segment gets the thirds of its segment, so it draws straight.
TEST(SolveBezierControlPoints, TwoKnotsGiveThirds) {
  auto c = SolveBezierControlPoints({3, 3});
  ExpectFloats(c.first, {3});
  ExpectFloats(c.second, {3});
  auto d = SolveBezierControlPoints({0, 6});
  ExpectFloats(d.first, {2});
  ExpectFloats(d.second, {4});
}

// Property: first and second derivatives match at inner knots, and the second
// derivative is zero at both ends.
TEST(SolveBezierControlPoints, ChainIsC2) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-50.0f, 50.0f);
  for (int trial = 0; trial < 50; ++trial) {
    std::vector<float> k(3 + trial % 8);
    for (auto& v : k) v = u(rng);
    const auto c = SolveBezierControlPoints(k);
    const std::size_t n = k.size() - 1;
    const float tol = 2e-3f;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      EXPECT_NEAR(c.first[i + 1], 2 * k[i + 1] - c.second[i], tol);
      EXPECT_NEAR(c.first[i] - 2 * c.second[i] + k[i + 1], k[i + 1] - 2 * c.first[i + 1] + c.second[i + 1], tol);
    }
    EXPECT_NEAR(k[0] - 2 * c.first[0] + c.second[0], 0.0f, tol);
    EXPECT_NEAR(c.first[n - 1] - 2 * c.second[n - 1] + k[n], 0.0f, tol);
  }
}

TEST(CurveSmoothing, CollinearPointsStayOnTheLine) {
  const Curve line{{0, 1}, {1, 3}, {2, 5}};
  for (const Curve& c : {PchipBezier(line), SmoothBezier(line)}) {
    ASSERT_EQ(c.size(), 4u);
    for (const CurvePoint& p : c) EXPECT_NEAR(p.y, 1 + 2 * p.x, 1e-5f);
  }
}

TEST(CurveSmoothing, PchipNeverLeavesASegmentsRange) {
  const Curve steps{{0, 0}, {1, 0}, {2, 10}, {3, 10}};
  const Curve smooth = SmoothBezier(steps);
  EXPECT_LT(smooth[0].y, 0.0f);  // the C2 spline overshoots here
  const Curve pchip = PchipBezier(steps);
  ASSERT_EQ(pchip.size(), 6u);
  EXPECT_EQ(pchip[0].y, 0.0f);
  EXPECT_EQ(pchip[1].y, 0.0f);
  EXPECT_EQ(pchip[4].y, 10.0f);
  EXPECT_EQ(pchip[5].y, 10.0f);

  std::mt19937 rng(99);
  std::uniform_real_distribution<float> step(0.1f, 5.0f);
  for (int trial = 0; trial < 100; ++trial) {
    Curve pts{{0, 0}};
    for (int i = 0; i < 2 + trial % 10; ++i)
      pts.push_back({pts.back().x + step(rng), pts.back().y + (i % 3 ? step(rng) : 0.0f)});
    const Curve c = PchipBezier(pts);
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
      for (int j : {0, 1}) {
        const CurvePoint& q = c[2 * k + j];
        EXPECT_GE(q.y, pts[k].y - 1e-4f);
        EXPECT_LE(q.y, pts[k + 1].y + 1e-4f);
        EXPECT_GT(q.x, pts[k].x);
        EXPECT_LT(q.x, pts[k + 1].x);
      }
    }
  }
}

TEST(CurveSmoothing, TwoPointsDrawStraight) {
  const Curve seg{{0, 0}, {3, 6}};
  for (const Curve& c : {PchipBezier(seg), SmoothBezier(seg)}) {
    ASSERT_EQ(c.size(), 2u);
    EXPECT_NEAR(c[0].x, 1, 1e-6f);
    EXPECT_NEAR(c[0].y, 2, 1e-6f);
    EXPECT_NEAR(c[1].x, 2, 1e-6f);
    EXPECT_NEAR(c[1].y, 4, 1e-6f);
  }
}

TEST(CurveSmoothing, FewerThanTwoPointsAndTheBezierList) {
  EXPECT_TRUE(PchipBezier({}).empty());
  EXPECT_TRUE(SmoothBezier({{1, 1}}).empty());
  EXPECT_EQ(orvanto::ToBezierList({{1, 2}}, {}).size(), 1u);
  const Curve pts{{0, 0}, {1, 1}, {2, 0}, {3, 1}};
  const Curve list = orvanto::ToBezierList(pts, SmoothBezier(pts));
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list[0], pts[0]);
  EXPECT_EQ(list[3], pts[1]);
  EXPECT_EQ(list[9], pts[3]);
}

}  // namespace
