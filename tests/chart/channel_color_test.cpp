#include "chart/channel_color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using orvanto::ArgbBytes;
using orvanto::ChannelColor;

TEST(ChannelColor, TracksGoRoundTheColourCircle) {
  struct Case {
    int track;
    ArgbBytes colour;
  };
  const Case cases[] = {
      {0, {255, 255, 101, 101}},  {1, {255, 255, 188, 101}},  {2, {255, 235, 255, 101}},
      {3, {255, 149, 255, 101}},  {8, {255, 178, 101, 255}},  {11, {255, 255, 130, 101}},
      {16, {255, 101, 255, 255}}, {31, {255, 255, 101, 188}},
  };
  for (const auto& c : cases) {
    const ArgbBytes got = ChannelColor(c.track);
    EXPECT_EQ(got, c.colour) << "track " << c.track << ": " << int(got.a) << "," << int(got.r) << ","
                             << int(got.g) << "," << int(got.b);
  }
  EXPECT_EQ(ChannelColor(0).argb(), 0xFFFF6565u);
}

// Every track colour has one component at 255 and its lowest at 101 (m lies
// just below 0.4 in float).
TEST(ChannelColor, EveryTrackHasFullAndLowComponents) {
  for (int t = 0; t < 32; ++t) {
    const ArgbBytes c = ChannelColor(t);
    const int hi = std::max({c.r, c.g, c.b});
    const int lo = std::min({c.r, c.g, c.b});
    EXPECT_EQ(c.a, 255) << t;
    EXPECT_EQ(hi, 255) << t;
    EXPECT_EQ(lo, 101) << t;
  }
}

TEST(HsvToRgb, NegativeOrNanHueGivesGrey) {
  for (float hue : {-10.0f, std::numeric_limits<float>::quiet_NaN()}) {
    float r = -1, g = -1, b = -1;
    orvanto::HsvToRgb(hue, 0.6f, 1.0f, r, g, b);
    EXPECT_FLOAT_EQ(r, 1.0f - 0.6f);
    EXPECT_EQ(r, g);
    EXPECT_EQ(g, b);
  }
}

}  // namespace
