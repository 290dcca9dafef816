#include "halvex/fir_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace {

TEST(BesselI0, ReferenceValues) {
  // Reference values computed to 30 digits.
  const std::pair<double, double> table[] = {
      {1.0, 1.2660658777520083},     {8.0, 427.5641157218048},        {8.5, 683.1619269901156},
      {12.5, 30596.335155785154},    {7 * M_PI, 304052203.8801949},    {100.0, 1.0737517071310738e42},
      {0.25, 1.0156861412236079},    {29.99, 774024656436.81802},      {30.0, 781672297823.9775},
      {700.0, 1.5295933476718737e302}};
  for (const auto& [x, ref] : table) {
    EXPECT_NEAR(halvex::BesselI0(x) / ref, 1.0, 1e-14) << x;
    EXPECT_EQ(halvex::BesselI0(-x), halvex::BesselI0(x)) << x;
  }
  EXPECT_EQ(halvex::BesselI0(0.0), 1.0);
}

TEST(BesselI0, NanAndInfinitiesBeforeAnyLoop) {
  EXPECT_TRUE(std::isnan(halvex::BesselI0(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(halvex::BesselI0(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
  EXPECT_EQ(halvex::BesselI0(-std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
  EXPECT_EQ(halvex::BesselI0(1000.0), std::numeric_limits<double>::infinity());
}

TEST(KaiserWindow, CentreAndEnds) {
  EXPECT_EQ(halvex::KaiserWindow(441, 882, 7.0), 1.0);
  EXPECT_NEAR(halvex::KaiserWindow(0, 882, 7.0), 1.0 / 304052203.8801949, 1e-22);
  EXPECT_NEAR(halvex::KaiserWindow(882, 882, 7.0), 3.2889e-9, 1e-13);
}

std::complex<double> Response(const std::vector<std::complex<float>>& h, double f) {
  const int half = static_cast<int>(h.size() - 1) / 2;
  std::complex<double> acc = 0;
  for (int j = 0; j < static_cast<int>(h.size()); ++j) {
    acc += std::complex<double>(h[j]) * std::polar(1.0, -2 * M_PI * f * (j - half));
  }
  return acc;
}

TEST(DesignBandPassFir, CentreTapWindowAndPassband) {
  EXPECT_EQ(halvex::DesignBandPassFir(1, 0.1, 0.25, 7.0), (std::vector<std::complex<float>>{{0.15f, 0.0f}}));
  const auto h = halvex::DesignBandPassFir(883, 0.1, 0.2, 7.0);
  ASSERT_EQ(h.size(), 883u);
  EXPECT_EQ(h[441], std::complex<float>(static_cast<float>(0.2 - 0.1), 0.0f));
  // Outer tap (lag -441): the unwindowed value times 1/I0(7 pi).
  const double omega = 2 * M_PI * -441;
  const std::complex<double> raw = (std::polar(1.0, omega * 0.2) - std::polar(1.0, omega * 0.1)) /
                                   std::complex<double>(0, omega);
  EXPECT_NEAR(std::abs(std::complex<double>(h[0])) / std::abs(raw), 3.2889e-9, 1e-12);
  // Positive frequencies only: the mirror band is stopped.
  EXPECT_NEAR(std::abs(Response(h, 0.15)), 1.0, 1e-5);
  EXPECT_LT(std::abs(Response(h, -0.15)), 1e-6);
  EXPECT_LT(std::abs(Response(h, 0.4)), 1e-6);
  const auto reversed = halvex::DesignBandPassFir(883, 0.2, 0.1, 7.0);
  for (std::size_t j = 0; j < h.size(); ++j) ASSERT_EQ(reversed[j], -h[j]) << j;
}

TEST(DesignBandPassFirDeathTest, EvenLengthFails) {
  EXPECT_DEATH(halvex::DesignBandPassFir(4, 0.1, 0.2, 7.0), "n % 2 == 1");
  EXPECT_DEATH(halvex::DesignBandPassFir(-1, 0.1, 0.2, 7.0), "n % 2 == 1");
}

TEST(HannWindow, PeriodicValuesAndSums) {
  std::vector<float> w(4);
  halvex::HannWindow(4, w.data(), 1.0);
  EXPECT_EQ(w, (std::vector<float>{0.0f, 0.5f, 1.0f, 0.5f}));
  float one = 7;
  halvex::HannWindow(1, &one, 1.0);
  EXPECT_EQ(one, 0.0f);
  float untouched = 7;
  halvex::HannWindow(0, &untouched, 1.0);
  EXPECT_EQ(untouched, 7.0f);
  for (int n : {2, 3, 15, 441}) {
    std::vector<float> v(static_cast<std::size_t>(n));
    halvex::HannWindow(n, v.data(), 1.0 / n);
    double sum = 0;
    for (float x : v) sum += x;
    EXPECT_NEAR(sum, 0.5, 1e-6) << n;
  }
}

}  // namespace
