#include "model/parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "halvex/numeric.h"

namespace orvanto {
namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ParametersTest, Clamp01) {
  struct Case {
    float in, out;
  };
  for (const Case& c : {Case{kNaN, 1.0f}, Case{-0.25f, 0.0f}, Case{1.5f, 1.0f}, Case{0.4f, 0.4f}, Case{1.0f, 1.0f},
                        Case{0.0f, 0.0f}, Case{-std::numeric_limits<float>::infinity(), 0.0f}}) {
    EXPECT_EQ(Clamp01(c.in), c.out) << c.in;
  }
  EXPECT_FALSE(std::signbit(Clamp01(-0.0f)));
}

TEST(ParametersTest, IntensityToFactor) {
  struct Case {
    float in, out;
  };
  for (const Case& c : {Case{0.0f, 1.0f}, Case{-3.0f, 1.0f}, Case{0.5f, 2.0f}, Case{1.0f, 4.0f}, Case{7.0f, 4.0f},
                        Case{kNaN, 4.0f}}) {
    EXPECT_FLOAT_EQ(IntensityToFactor(c.in), c.out) << c.in;
  }
}

TEST(ParametersTest, StepListIndexAndQuantizedStep) {
  struct Case {
    float in;
    int index;
  };
  for (const Case& c : {Case{0.0f, 0}, Case{0.16f, 0}, Case{1.0f / 6.0f + 1e-6f, 1}, Case{0.49f, 1}, Case{0.5f, 2},
                        Case{0.83f, 2}, Case{5.0f / 6.0f + 1e-6f, 3}, Case{1.0f, 3}}) {
    EXPECT_EQ(halvex::StepIndexFromNormalized(c.in), c.index) << c.in;
    EXPECT_FLOAT_EQ(QuantizeStep4(c.in), static_cast<float>(c.index) / 3.0f) << c.in;
  }
  EXPECT_EQ(halvex::StepIndexFromNormalized(DefaultOfStepList()), 1);
}

TEST(ParametersTest, SpeedPlainValue) {
  EXPECT_NEAR(SpeedFromNormalized(DefaultOfSpeed()), 3.0f, 3.0f * 1e-6f);
  EXPECT_FLOAT_EQ(SpeedFromNormalized(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(SpeedFromNormalized(1.0f), 30.0f);
}

TEST(ParametersTest, FreshStateHoldsTheDefaults) {
  const ProcessorState state;
  EXPECT_EQ(state[kBypass], 0.0f);
  EXPECT_EQ(state[kIntensity], 0.5f);
  EXPECT_EQ(state[kCompensation], 0.33333334f);
  EXPECT_EQ(state[kSpeed], 0.32300749f);
  EXPECT_EQ(state[kOutputMode], 0.33333334f);
  for (int k = 0; k < kTrackCount; ++k) EXPECT_EQ(state[kTrackSwitch0 + k], 1.0f) << k;
  for (ParameterTag tag = 0; tag < kParameterCount; ++tag) EXPECT_EQ(state[tag], DefaultOfParameter(tag)) << tag;
}

TEST(ParametersTest, KeysAreDistinctAndTrackKeysSharePrefix) {
  std::set<std::string> keys;
  for (ParameterTag tag = 0; tag < kParameterCount; ++tag) keys.insert(KeyOfParameter(tag));
  EXPECT_EQ(keys.size(), kParameterCount);
  const std::string first = KeyOfTrackSwitch0();
  const std::string last = KeyOfTrackSwitch31();
  ASSERT_GE(first.size(), 1u);
  ASSERT_GE(last.size(), 2u);
  EXPECT_EQ(first.back(), '0');
  EXPECT_EQ(last.substr(last.size() - 2), "31");
  EXPECT_EQ(first.substr(0, first.size() - 1), last.substr(0, last.size() - 2));
  EXPECT_EQ(KeyOfParameter(kTrackSwitch0 + 10), first.substr(0, first.size() - 1) + "10");
  EXPECT_EQ(TrackIndexText9(), "9");
  EXPECT_EQ(TrackIndexText10(), "10");
}

}  // namespace
}  // namespace orvanto
