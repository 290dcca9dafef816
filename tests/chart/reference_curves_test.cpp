#include "chart/reference_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace {

using orvanto::GetReferenceCurves;
using orvanto::InterpolateCurve;

// First in this program to touch the set, so the threads race for its build.
TEST(ReferenceCurves, ConcurrentFirstUseSeesOneSet) {
  std::vector<const orvanto::ReferenceCurves*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&seen, i] { seen[i] = &GetReferenceCurves(); });
  for (auto& t : threads) t.join();
  for (const auto* p : seen) EXPECT_EQ(p, &GetReferenceCurves());
  EXPECT_EQ(GetReferenceCurves()[0].size(), 18u);
}

// Every row of the two contours, point by point.
TEST(ReferenceCurves, TablesHoldTheContours) {
  struct Row {
    float hz, lower, upper;
  };
  const Row rows[18] = {
      {20, 101, 108},  {30, 89, 100},   {100, 62, 78},   {300, 46, 66},   {700, 41, 60},   {1000, 40, 60},
      {1400, 43, 63},  {2000, 39, 60},  {3000, 36, 56},  {4000, 47, 58},  {5000, 40, 62},  {6000, 45, 67},
      {8000, 52, 72},  {9000, 54, 73},  {10000, 55, 73}, {12000, 54, 72}, {14000, 52, 69}, {15000, 51, 68},
  };
  const auto& set = GetReferenceCurves();
  ASSERT_EQ(orvanto::Contour40Points.size(), 36u);
  ASSERT_EQ(orvanto::Contour60Points.size(), 36u);
  for (int k = 0; k < 18; ++k) {
    SCOPED_TRACE(rows[k].hz);
    EXPECT_EQ(orvanto::Contour40Points[2 * k], rows[k].hz);
    EXPECT_EQ(orvanto::Contour40Points[2 * k + 1], rows[k].lower);
    EXPECT_EQ(orvanto::Contour60Points[2 * k], rows[k].hz);
    EXPECT_EQ(orvanto::Contour60Points[2 * k + 1], rows[k].upper);
    const float x = static_cast<float>(std::log10(static_cast<double>(rows[k].hz)));
    EXPECT_EQ(set[0][k], (orvanto::CurvePoint{x, rows[k].lower}));
    EXPECT_EQ(set[1][k], (orvanto::CurvePoint{x, rows[k].upper}));
    // At its own frequency the lookup returns the row's level.
    EXPECT_FLOAT_EQ(InterpolateCurve(set[0], x), rows[k].lower);
    EXPECT_FLOAT_EQ(InterpolateCurve(set[1], x), rows[k].upper);
  }
}

TEST(ReferenceCurves, TablesBecomeLogFrequencyCurves) {
  const auto& set = GetReferenceCurves();
  ASSERT_EQ(set[0].size(), 18u);
  ASSERT_EQ(set[1].size(), 18u);
  EXPECT_FLOAT_EQ(set[0][0].x, std::log10(20.0f));
  EXPECT_EQ(set[0][9].y, 47.0f);  // the lower contour's bump at 4 kHz stays
  EXPECT_EQ(set[1][17].y, 68.0f);
  for (std::size_t k = 1; k < 18; ++k) EXPECT_LT(set[0][k - 1].x, set[0][k].x);
}

TEST(ReferenceCurves, Interpolation) {
  const auto& set = GetReferenceCurves();
  const float mid34 = static_cast<float>(0.5 * (std::log10(3000.0) + std::log10(4000.0)));
  struct Case {
    const char* what;
    float x;
    float lower, upper;
  };
  const Case cases[] = {
      {"at 1 kHz", static_cast<float>(std::log10(1000.0)), 40, 60},
      {"at 100 Hz", 2.0f, 62, 78},
      {"midway 3 to 4 kHz", mid34, 41.5f, 57},
      {"below the table", 1.0f, 101, 108},
      {"above the table", static_cast<float>(std::log10(20000.0)), 51, 68},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), 101, 108},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(InterpolateCurve(set[0], c.x), c.lower, 1e-4) << c.what;
    EXPECT_NEAR(InterpolateCurve(set[1], c.x), c.upper, 1e-4) << c.what;
  }
  EXPECT_EQ(InterpolateCurve({}, 1.0f), 0.0f);
}

TEST(ReferenceCurves, BuildingHelpers) {
  const float odd[] = {100.0f, 62.0f, 1000.0f};
  const auto flat = orvanto::ToLogFrequency(odd);
  ASSERT_EQ(flat.size(), 2u);
  EXPECT_EQ(flat[0], 2.0f);
  EXPECT_EQ(flat[1], 62.0f);
  EXPECT_TRUE(orvanto::ToLogFrequency(std::span<const float>(odd, 1)).empty());
  const auto points = orvanto::PairsToPoints({1, 2, 3, 4});
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[1], (orvanto::CurvePoint{3, 4}));
}

}  // namespace
