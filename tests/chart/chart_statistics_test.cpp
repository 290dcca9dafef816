// Statistics and curves after known frames, processed on the test's thread.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "chart/chart_state.h"
#include "frame_builder.h"

namespace orvanto {
namespace {

using test::EnergyForLevel;
using test::MakeFrame;

constexpr double kC = 1.0 / 48.0;  // 0.5 / (44100 / 1792)

class ChartStatistics : public ::testing::Test {
 protected:
  ChartStatistics() : chart_(ChartState::Options{false, {}}) {}
  ChartState chart_;
};

TEST_F(ChartStatistics, ZeroWidthBandsGiveNoPoints) {
  auto frame = MakeFrame({100.0f, 200.0f, 200.0f, 400.0f}, 2);
  chart_.render(*frame);
  const ChartSnapshot s = chart_.copySnapshot();
  for (const TrackStats* row : {&s.rows[0], &s.rows[1], &s.summary}) {
    ASSERT_EQ(row->points.size(), 2u);
    EXPECT_FLOAT_EQ(row->points[0].x, static_cast<float>(std::log10(150.0)));
    EXPECT_FLOAT_EQ(row->points[1].x, static_cast<float>(std::log10(300.0)));
  }
  EXPECT_EQ(s.summary.owners.size(), 2u);
  // Rows beyond the frame's track count are left alone.
  EXPECT_TRUE(s.rows[2].points.empty());
}

struct DominanceCase {
  const char* name;
  float out0, out1;
  double share0, share1;
};

TEST_F(ChartStatistics, DominanceNeedsTheExactMaximumAboveTheFloor) {
  // Band 900..1100 Hz: norm 132.639 / 200, threshold 10^-9.6 at 1 kHz.
  const double threshold = std::pow(10.0, -9.6) / (132.63902308707765 / 200.0);
  const DominanceCase cases[] = {
      {"tie", 1.0f, 1.0f, kC, kC},
      {"silent", 0.0f, 0.0f, 0.0, 0.0},
      {"louder wins", 2.0f, 1.0f, kC, 0.0},
      {"below floor", static_cast<float>(threshold * 0.99), 0.0f, 0.0, 0.0},
      {"above floor", static_cast<float>(threshold * 1.01), 0.0f, kC, 0.0},
  };
  for (const DominanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChartState chart(ChartState::Options{false, {}});
    auto frame = MakeFrame({900.0f, 1100.0f}, 2);
    frame->output_energy[0][0] = c.out0;
    frame->output_energy[1][0] = c.out1;
    chart.render(*frame);
    const ChartSnapshot s = chart.copySnapshot();
    EXPECT_NEAR(s.rows[0].share, c.share0, 1e-7);
    EXPECT_NEAR(s.rows[1].share, c.share1, 1e-7);
  }
}

TEST_F(ChartStatistics, DominanceCountsOnlyInRangeBands) {
  // 20..40 Hz lies left of 50 Hz: the frame has no in-range band.
  auto frame = MakeFrame({20.0f, 40.0f}, 1);
  frame->output_energy[0][0] = 1.0f;
  chart_.render(*frame);
  EXPECT_EQ(chart_.copySnapshot().rows[0].share, 0.0f);
}

// A band counts when its edges reach into 50 Hz to 20 kHz, whatever its
// centre.
TEST_F(ChartStatistics, InRangeByTheBandEdges) {
  struct Case {
    float lo, hi;
    bool in_range;
  };
  const Case cases[] = {
      {20.0f, 49.9f, false}, {30.0f, 50.0f, true},     {30.0f, 60.0f, true},      {1000.0f, 1100.0f, true},
      {19000.0f, 30000.0f, true}, {20000.0f, 21000.0f, true}, {20001.0f, 22000.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << " to " << c.hi);
    ChartState chart(ChartState::Options{false, {}});
    auto frame = MakeFrame({c.lo, c.hi}, 1);
    frame->output_energy[0][0] = 1.0f;
    chart.render(*frame);
    EXPECT_NEAR(chart.copySnapshot().rows[0].share, c.in_range ? kC : 0.0, 1e-7);
  }
}

// The floor falls 10 dB per decade: at 100 Hz it is ten times, at 10 kHz a
// tenth of the 1 kHz value.
TEST_F(ChartStatistics, TheDominanceFloorScalesWithOneThousandOverTheCentre) {
  struct Case {
    float lo, hi;
  };
  for (const Case& c : {Case{90.0f, 110.0f}, Case{9000.0f, 11000.0f}}) {
    const double fc = 0.5 * (c.lo + c.hi);
    const double norm = 132.63902308707765 / (c.hi - c.lo);
    const double threshold = std::pow(10.0, -9.6) * 1000.0 / fc / norm;
    for (const auto& [factor, share] : {std::pair{0.99, 0.0}, {1.01, kC}}) {
      SCOPED_TRACE(testing::Message() << fc << " Hz, " << factor << " x the floor");
      ChartState chart(ChartState::Options{false, {}});
      auto frame = MakeFrame({c.lo, c.hi}, 1);
      frame->output_energy[0][0] = static_cast<float>(threshold * factor);
      chart.render(*frame);
      EXPECT_NEAR(chart.copySnapshot().rows[0].share, share, 1e-7);
    }
  }
}

TEST_F(ChartStatistics, InterferenceWetAndDry) {
  auto frame = MakeFrame({900.0f, 1100.0f, 1300.0f}, 2);
  // Band 0 goes to track 0, band 1 to track 1 (decided on the outputs).
  frame->output_energy[0][0] = 3.0f;
  frame->output_energy[0][1] = 1.0f;
  frame->output_energy[1][1] = 2.0f;
  frame->input_energy[0][0] = 5.0f;
  frame->input_energy[0][1] = 5.0f;
  frame->input_energy[1][0] = 1.0f;
  chart_.render(*frame);
  const ChartSnapshot s = chart_.copySnapshot();
  EXPECT_NEAR(s.rows[0].interference_wet, 1.0 / 6.0, 1e-5);
  EXPECT_NEAR(s.rows[1].interference_wet, 0.0, 1e-7);
  EXPECT_NEAR(s.total_interference_wet, 1.0 / 6.0, 1e-5);
  EXPECT_NEAR(s.rows[0].interference_dry, 5.0 / 11.0, 1e-5);
  EXPECT_NEAR(s.rows[1].interference_dry, 1.0 / 11.0, 1e-5);
  EXPECT_NEAR(s.total_interference_dry, 6.0 / 11.0, 1e-5);
  EXPECT_NEAR(s.rows[0].share, kC * 0.5, 1e-7);
  EXPECT_NEAR(s.rows[1].share, kC * 0.5, 1e-7);
}

struct LevelCase {
  const char* name;
  float compensation;
  float lo, hi;
  double level;  // on the flat scale; NAN for silence
  double expected;
};

TEST_F(ChartStatistics, LevelsUnderTheFourWeightings) {
  const LevelCase cases[] = {
      {"flat silent", 0.0f, 900.0f, 1100.0f, NAN, -120.0},
      {"flat", 0.0f, 900.0f, 1100.0f, -30.0, -30.0},
      {"tilt 10 at 10 kHz", 1.0f / 3.0f, 9000.0f, 11000.0f, NAN, -110.0},
      {"tilt 15 at 10 kHz", 2.0f / 3.0f, 9000.0f, 11000.0f, NAN, -105.0},
      {"tilt 10 at 1 kHz", 1.0f / 3.0f, 900.0f, 1100.0f, -30.0, -30.0},
      {"loudness at 100 Hz, lower contour", 1.0f, 50.0f, 150.0f, -43.0, -65.0},
      {"loudness at 100 Hz, upper contour", 1.0f, 50.0f, 150.0f, -27.0, -45.0},
      {"loudness at 1 kHz is the identity", 1.0f, 900.0f, 1100.0f, -30.0, -30.0},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChartState chart(ChartState::Options{false, {}});
    auto frame = MakeFrame({c.lo, c.hi}, 1);
    frame->compensation = c.compensation;
    if (!std::isnan(c.level)) frame->output_energy[0][0] = EnergyForLevel(c.level, c.hi - c.lo);
    chart.render(*frame);
    const ChartSnapshot s = chart.copySnapshot();
    ASSERT_EQ(s.rows[0].points.size(), 1u);
    EXPECT_NEAR(s.rows[0].points[0].y, c.expected, 1e-3);
  }
}

TEST_F(ChartStatistics, OutputModeSelectsThePlane) {
  const float selects[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
  const double levels[] = {-10.0, -20.0, -30.0, -40.0};
  for (int m = 0; m < 4; ++m) {
    SCOPED_TRACE(m);
    ChartState chart(ChartState::Options{false, {}});
    auto frame = MakeFrame({900.0f, 1100.0f}, 1);
    frame->spectrum_select = selects[m];
    frame->input_energy[0][0] = EnergyForLevel(levels[0], 200.0);
    frame->output_energy[0][0] = EnergyForLevel(levels[1], 200.0);
    frame->change_energy[0][0] = EnergyForLevel(levels[2], 200.0);
    frame->masked_energy[0][0] = EnergyForLevel(levels[3], 200.0);
    chart.render(*frame);
    EXPECT_NEAR(chart.copySnapshot().rows[0].points.at(0).y, levels[m], 1e-3);
  }
}

TEST_F(ChartStatistics, SummaryTakesTheHighestTrackAndTheLowerOnTies) {
  auto frame = MakeFrame({900.0f, 1100.0f, 1300.0f}, 6);
  frame->output_energy[3][0] = EnergyForLevel(-10.0, 200.0);
  frame->output_energy[1][0] = EnergyForLevel(-20.0, 200.0);
  frame->output_energy[1][1] = EnergyForLevel(-15.0, 200.0);
  frame->output_energy[5][1] = EnergyForLevel(-15.0, 200.0);  // tie with track 1
  frame->output_energy[4][1] = EnergyForLevel(-50.0, 200.0);
  chart_.render(*frame);
  const ChartSnapshot s = chart_.copySnapshot();
  ASSERT_EQ(s.summary.points.size(), 2u);
  EXPECT_EQ(s.summary.owners, (std::vector<std::int32_t>{3, 1}));
  EXPECT_EQ(s.summary.points[0].y, s.rows[3].points[0].y);
  EXPECT_EQ(s.summary.points[1].y, s.rows[1].points[1].y);
  EXPECT_EQ(s.summary.share, 0.0f);
}

TEST_F(ChartStatistics, NoTracksGiveAFloorSummary) {
  auto frame = MakeFrame({900.0f, 1100.0f, 1300.0f}, 0);
  chart_.render(*frame);
  const ChartSnapshot s = chart_.copySnapshot();
  ASSERT_EQ(s.summary.points.size(), 2u);
  for (const CurvePoint& p : s.summary.points) EXPECT_EQ(p.y, -370.0f);
  EXPECT_EQ(s.summary.owners, (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(s.total_interference_wet, 0.0f);
  EXPECT_TRUE(s.rows[0].points.empty());
}

TEST_F(ChartStatistics, PreviousPointsAreTheFrameBefore) {
  auto first = MakeFrame({900.0f, 1100.0f}, 1);
  first->output_energy[0][0] = EnergyForLevel(-30.0, 200.0);
  auto second = MakeFrame({900.0f, 1100.0f}, 1);
  second->output_energy[0][0] = EnergyForLevel(-40.0, 200.0);
  chart_.render(*first);
  const Curve after_first = chart_.copySnapshot().rows[0].points;
  chart_.render(*second);
  const ChartSnapshot s = chart_.copySnapshot();
  EXPECT_EQ(s.rows[0].previous_points, after_first);
  EXPECT_NEAR(s.rows[0].points.at(0).y, -40.0, 1e-3);
}

TEST_F(ChartStatistics, SmoothingRestartsOnASampleRateChange) {
  auto frame = MakeFrame({900.0f, 1100.0f}, 1);
  frame->output_energy[0][0] = 1.0f;
  for (int i = 0; i < 3; ++i) chart_.render(*frame);
  EXPECT_NEAR(chart_.copySnapshot().rows[0].share, 1.0 - std::pow(1.0 - kC, 3), 1e-6);
  frame->sample_rate = 48000;  // q = 48000 / 1792 = 26
  chart_.render(*frame);
  EXPECT_NEAR(chart_.copySnapshot().rows[0].share, 0.5 / 26.0, 1e-7);
  // A block length change alone keeps the coefficient.
  frame->block_length = 896;
  chart_.render(*frame);
  const double c = 0.5 / 26.0;
  EXPECT_NEAR(chart_.copySnapshot().rows[0].share, c + (1.0 - c) * c, 1e-6);
}

TEST(SmoothedValue, MagnitudesBelowTheFloorReadZero) {
  SmoothedValue v{0.0, 0.5, 1e-12};
  v.update(1.5e-12);
  EXPECT_EQ(v.value, 0.0);
  v.update(-4e-12);
  EXPECT_EQ(v.value, -2e-12);
  v.update(1.0);
  EXPECT_DOUBLE_EQ(v.value, 0.5 - 1e-12);
}

struct BadFrame {
  const char* name;
  std::function<void(AnalysisFrame&)> spoil;
};

// Frames come from a message: out-of-range counts and rates are skipped
// whole, never read past the record or divided by.
TEST_F(ChartStatistics, UnusableFramesAreSkipped) {
  const BadFrame cases[] = {
      {"33 tracks", [](AnalysisFrame& f) { f.track_count = 33; }},
      {"negative tracks", [](AnalysisFrame& f) { f.track_count = -1; }},
      {"65 bands", [](AnalysisFrame& f) { f.band_count = 65; }},
      {"negative bands", [](AnalysisFrame& f) { f.band_count = -3; }},
      {"rate 0", [](AnalysisFrame& f) { f.sample_rate = 0; }},
      {"negative rate", [](AnalysisFrame& f) { f.sample_rate = -44100; }},
      {"block 0", [](AnalysisFrame& f) { f.block_length = 0; }},
      {"negative block", [](AnalysisFrame& f) { f.block_length = -1792; }},
      {"block longer than a second", [](AnalysisFrame& f) { f.block_length = 44101; }},
  };
  auto good = MakeFrame({900.0f, 1100.0f}, 1);
  good->output_energy[0][0] = 1.0f;
  chart_.render(*good);
  const ChartSnapshot before = chart_.copySnapshot();
  for (const BadFrame& c : cases) {
    SCOPED_TRACE(c.name);
    auto bad = MakeFrame({900.0f, 1100.0f}, 1);
    bad->output_energy[0][0] = 1.0f;
    c.spoil(*bad);
    EXPECT_FALSE(ChartState::IsUsableFrame(*bad));
    chart_.render(*bad);
    const ChartSnapshot after = chart_.copySnapshot();
    EXPECT_EQ(chart_.processedFrames(), 1u);
    EXPECT_EQ(after.rows[0].share, before.rows[0].share);
    EXPECT_EQ(after.rows[0].points, before.rows[0].points);
    EXPECT_TRUE(after.rows[0].previous_points.empty());
  }
  EXPECT_TRUE(ChartState::IsUsableFrame(*good));
  good->track_count = 0;
  good->band_count = 0;
  EXPECT_TRUE(ChartState::IsUsableFrame(*good));
}

}  // namespace
}  // namespace orvanto
