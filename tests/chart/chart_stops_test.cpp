// The painter's pure parts: gradient stops, pixel curves and the fade factor.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/channel_color.h"
#include "chart/chart_state.h"
#include "frame_builder.h"

namespace orvanto {
namespace {

const float kLog50 = static_cast<float>(std::log10(50.0));
const float kLog20k = static_cast<float>(std::log10(20000.0));
const float kLog1k = 3.0f;

TrackStats Band(std::initializer_list<CurvePoint> now, std::initializer_list<CurvePoint> before = {}) {
  TrackStats s;
  s.points = now;
  s.previous_points = before;
  return s;
}

struct StopCase {
  const char* name;
  TrackStats stats;
  int curve;
  float weight;
  std::uint32_t inner;  // expected colour of every point's stop
};

TEST(ChartStops, ColourFallsWithThicknessAndSlope) {
  const StopCase cases[] = {
      // A thin flat band: 0.5 x 1.2 = 0.6 of track 0's (255, 101, 101).
      {"thin, flat, no hover", Band({{2.0f, -30}, {3.0f, -30}, {4.0f, -30}}), 0, 0.5f, 0xff993c3cu},
      {"another track dimmed by a hover", Band({{2.0f, -30}, {3.0f, -30}}), 0, 0.25f, 0xff4c1e1eu},
      {"hovered track capped at full colour", Band({{2.0f, -30}, {3.0f, -30}}), 0, 2.0f, 0xffff6565u},
      {"track 16 full colour", Band({{2.0f, -30}, {3.0f, -30}}), 16, 2.0f, 0xff65ffffu},
      // 1 dB thick at 3 px per dB: 0.6 / (1 + 3).
      {"1 dB thick", Band({{2.0f, -30}, {3.0f, -30}}, {{2.0f, -31}, {3.0f, -31}}), 0, 0.5f, 0xff260f0fu},
      // Centre line 19 dB over the full width: slope 3 x 19 / 570 = 0.1.
      {"steep", Band({{kLog50, -10}, {kLog20k, -29}}), 0, 0.5f, 0xff8b3737u},
      {"not a number", Band({{2.0f, NAN}, {3.0f, NAN}}), 0, 0.5f, 0xff000000u},
      {"coincident points", Band({{3.0f, -30}, {3.0f, -20}}), 0, 0.5f, 0xff000000u},
      {"one point", Band({{3.0f, -30}}), 0, 0.5f, 0xff993c3cu},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    const GradientStops s = ChartState::ComputeStops(c.stats, c.curve, c.weight, 570, 320);
    const std::size_t n = c.stats.points.size();
    ASSERT_EQ(s.positions.size(), n + 2);
    ASSERT_EQ(s.colours.size(), n + 2);
    for (std::size_t k = 1; k <= n; ++k) EXPECT_EQ(s.colours[k], c.inner) << k;
    EXPECT_EQ(s.colours[0], s.colours[1]);
    EXPECT_EQ(s.colours[n + 1], s.colours[n]);
    EXPECT_EQ(s.positions[0], 0.0f);
    EXPECT_EQ(s.positions[n + 1], 1.0f);
  }
}

// An inner point's slope is the mean of its two one-sided slopes; the ends
// take their one side. Here 19 dB over a quarter of the width on the left
// (0.4 at 3 px per dB), flat on the right.
TEST(ChartStops, InnerStopsAverageTheirTwoSlopes) {
  const float quarter = kLog50 + 0.25f * (kLog20k - kLog50);
  const TrackStats stats = Band({{kLog50, -10}, {quarter, -29}, {kLog20k, -29}});
  const GradientStops s = ChartState::ComputeStops(stats, 0, 0.5f, 570, 320);
  ASSERT_EQ(s.colours.size(), 5u);
  EXPECT_EQ(s.colours[1], 0xff6d2b2bu);  // slope 0.4: 0.6 / 1.4
  EXPECT_EQ(s.colours[2], 0xff7f3232u);  // slope 0.2: 0.6 / 1.2
  EXPECT_EQ(s.colours[3], 0xff993c3cu);  // flat: 0.6
}

TEST(ChartStops, PositionsAreClampedAcrossTheChart) {
  const TrackStats stats = Band({{static_cast<float>(std::log10(20.0)), -30},
                                 {kLog1k, -30},
                                 {static_cast<float>(std::log10(25000.0)), -30},
                                 {NAN, -30}});
  const GradientStops s = ChartState::ComputeStops(stats, 3, 0.5f, 570, 320);
  ASSERT_EQ(s.positions.size(), 6u);
  EXPECT_EQ(s.positions[1], 0.0f);
  EXPECT_NEAR(s.positions[2], (3.0 - std::log10(50.0)) / (std::log10(20000.0) - std::log10(50.0)), 1e-6);
  EXPECT_EQ(s.positions[3], 1.0f);
  EXPECT_EQ(s.positions[4], 0.0f);
}

TEST(ChartStops, SummaryTakesEachOwnersColour) {
  TrackStats summary = Band({{2.0f, -30}, {3.0f, -30}, {4.0f, -30}});
  summary.owners = {0, 16, 1};
  const GradientStops s = ChartState::ComputeStops(summary, 32, 1.0f, 570, 320);
  // Weight 1 x 1.2 caps at full colour.
  EXPECT_EQ(s.colours[1], ChannelColor(0).argb());
  EXPECT_EQ(s.colours[2], ChannelColor(16).argb());
  EXPECT_EQ(s.colours[3], ChannelColor(1).argb());
}

TEST(ChartCurveToBezier, MapsTheAxesOntoTheChart) {
  ChartState chart(ChartState::Options{false, {}});
  const Curve list = chart.curveToBezier({{kLog50, 0.0f}, {kLog1k, -48.0f}, {kLog20k, -96.0f}}, 570, 320);
  ASSERT_EQ(list.size(), 7u);
  EXPECT_NEAR(list[0].x, 0.0f, 1e-4);
  EXPECT_NEAR(list[0].y, 0.0f, 1e-4);
  EXPECT_NEAR(list[3].y, 160.0f, 1e-4);
  EXPECT_NEAR(list[6].x, 570.0f, 1e-3);
  EXPECT_NEAR(list[6].y, 320.0f, 1e-4);
  EXPECT_EQ(chart.curveToBezier({{kLog1k, -10.0f}}, 570, 320).size(), 1u);
  EXPECT_TRUE(chart.curveToBezier({}, 570, 320).empty());
}

// The masked spectrum is drawn with PCHIP (no overshoot); the others with the
// smooth spline, which overshoots a step.
TEST(ChartCurveToBezier, MaskedSpectrumIsShapePreserving) {
  const Curve step = {{2.0f, -60.0f}, {2.5f, -60.0f}, {3.0f, -20.0f}, {3.5f, -20.0f}};
  const auto overshoots = [](const Curve& list) {
    for (const CurvePoint& p : list) {
      if (p.y < 200.0f / 3.0f - 1e-3f || p.y > 200.0f + 1e-3f) return true;  // -20..-60 dB in pixels
    }
    return false;
  };
  ChartState chart(ChartState::Options{false, {}});
  EXPECT_TRUE(overshoots(chart.curveToBezier(step, 570, 320)));
  auto masked = test::MakeFrame({900.0f, 1100.0f}, 1);
  masked->spectrum_select = 1.0f;
  chart.render(*masked);
  EXPECT_FALSE(overshoots(chart.curveToBezier(step, 570, 320)));
}

TEST(ChartFade, FactorPerFrameFollowsTheSpeed) {
  const double frame = 1792.0 / 44100.0;
  EXPECT_NEAR(ChartState::FadeFactor(frame, 1.0f), 0.92194, 5e-6);
  EXPECT_NEAR(ChartState::FadeFactor(frame, 3.0f), 0.97327, 5e-6);
  EXPECT_NEAR(ChartState::FadeFactor(frame, 30.0f), 0.99729, 5e-6);
}

}  // namespace
}  // namespace orvanto
