// The mix engine's band layout (ERB bands, decimations, band filters),
// rebuilt here so that the filter bank is tested and measured on the bands
// it really runs with.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "halvex/fir_design.h"
#include "halvex/fir_filter_bank.h"
#include "halvex/numeric.h"

namespace halvex::testing {

inline std::vector<std::pair<float, float>> ErbBands(float scale, std::int32_t fs) {
  std::vector<std::pair<float, float>> bands;
  const float nyq = static_cast<float>(fs / 2);
  float d = 0;
  for (;;) {
    const float c = static_cast<float>(d + scale * (24.7 + 0.10793902308707765 * d));
    if (c >= nyq && (nyq - d) / (c - d) < 0.5f) break;
    bands.emplace_back(d, c);
    if (c >= nyq) break;
    d = c;
  }
  if (!bands.empty()) bands.back().second = nyq;
  return bands;
}

inline int EngineFirLength(std::int32_t fs) {
  return 1 - 2 * static_cast<int>(std::trunc(fs * -0.02 * 0.5));
}

inline int EngineMaxDecimation(std::int32_t fs) {
  return static_cast<int>(CeilPowerOf2(static_cast<std::uint32_t>(fs / 800)));
}

inline FirFilterBank::BandConfig EngineBand(float lo, float hi, std::int32_t fs, int fir_length,
                                            int max_decimation) {
  const double g = std::trunc(0.5 / (static_cast<float>(hi - lo) / fs + 2 * (4.5 / fir_length)));
  const int gi = static_cast<int>(std::min<double>(g, max_decimation));
  const int d = std::max(1, static_cast<int>(CeilPowerOf2(gi)));
  const double c = static_cast<float>(lo + hi) * 0.5 / fs;
  FirFilterBank::BandConfig band;
  band.decimation = d;
  band.frequency = static_cast<float>(c - 0.5 / d);
  const float lo_n = lo / static_cast<float>(fs);
  const float hi_n = hi / static_cast<float>(fs);
  const auto analysis = DesignBandPassFir(fir_length, lo_n, hi_n, 7.0);
  const auto synthesis =
      DesignBandPassFir(fir_length, (lo_n + c - 0.5 / d) * 0.5, (hi_n + c + 0.5 / d) * 0.5, 7.0);
  band.analysis_fir = AlignedBuffer<std::complex<float>>(analysis.begin(), analysis.end());
  band.synthesis_fir = AlignedBuffer<std::complex<float>>(synthesis.begin(), synthesis.end());
  return band;
}

inline std::vector<FirFilterBank::BandConfig> EngineBandConfigs(std::int32_t fs) {
  const int fir_length = EngineFirLength(fs);
  const int max_decimation = EngineMaxDecimation(fs);
  std::vector<FirFilterBank::BandConfig> configs;
  for (const auto& [lo, hi] : ErbBands(1.0f, fs)) {
    configs.push_back(EngineBand(lo, hi, fs, fir_length, max_decimation));
  }
  return configs;
}

}  // namespace halvex::testing
