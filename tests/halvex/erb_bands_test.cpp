#include "halvex/erb_bands.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace halvex {
namespace {

TEST(ErbBandsTest, ErbBandsAt44k) {
  const auto bands = CreateErbBands(1.0f, 44100);
  ASSERT_EQ(bands.size(), 45u);
  EXPECT_FLOAT_EQ(bands[0].first, 0.0f);
  EXPECT_FLOAT_EQ(bands[0].second, 24.7f);
  EXPECT_NEAR(bands[1].second, 52.066f, 1e-3);
  EXPECT_NEAR(bands[2].second, 82.386f, 1e-3);
  EXPECT_NEAR(bands[43].first, 18551.37f, 0.01);
  EXPECT_NEAR(bands[44].first, 20578.49f, 0.01);
  EXPECT_EQ(bands[44].second, 22050.0f);
  for (std::size_t i = 1; i < bands.size(); ++i) EXPECT_EQ(bands[i].first, bands[i - 1].second);
}

TEST(ErbBandsTest, ShortLastPieceJoinsThePreviousBand) {
  auto erb_edge = [](float lo) { return static_cast<float>(lo + (24.7 + 0.10793902308707765 * lo)); };
  int merged = 0;
  for (int fs = 8000; fs < 12000; fs += 10) {
    const auto bands = CreateErbBands(1.0f, fs);
    const float nyq = static_cast<float>(fs / 2);
    ASSERT_EQ(bands.back().second, nyq);
    const float lo = bands.back().first;
    const float natural = erb_edge(lo);
    if (natural >= nyq) {
      // The last band was cut at fs/2: the piece was at least half a band.
      EXPECT_GE((nyq - lo) / (natural - lo), 0.5f) << fs;
    } else {
      // The band was widened to fs/2: the piece beyond it was under half a band.
      EXPECT_LT((nyq - natural) / (erb_edge(natural) - natural), 0.5f) << fs;
      ++merged;
    }
  }
  EXPECT_GT(merged, 0);
}

}  // namespace
}  // namespace halvex
