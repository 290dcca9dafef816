#include "halvex/erb_bands.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "halvex/fir_design.h"
#include "halvex/numeric.h"

namespace halvex {

std::vector<std::pair<float, float>> CreateErbBands(float scale, std::int32_t sample_rate) {
  std::vector<std::pair<float, float>> bands;
  const float nyq = static_cast<float>(sample_rate / 2);
  float d = 0.0f;
  for (;;) {
    const float c = static_cast<float>(static_cast<double>(d) +
                                       static_cast<double>(scale) * (24.7 + 0.10793902308707765 * d));
    if (c >= nyq && (nyq - d) / (c - d) < 0.5f) break;
    bands.emplace_back(d, c);
    if (c >= nyq) break;
    d = c;
  }
  if (!bands.empty()) bands.back().second = nyq;
  return bands;
}

FirFilterBank::BandConfig DesignErbBand(float low, float high, std::int32_t sample_rate, std::int32_t fir_length,
                                        std::int32_t max_decimation) {
  using Complex = std::complex<float>;
  const double dfs = static_cast<double>(sample_rate);
  FirFilterBank::BandConfig band;
  const double g = std::trunc(0.5 / (static_cast<double>(high - low) / dfs + 2.0 * (4.5 / fir_length)));
  std::int32_t d = 1;
  if (g >= 1.0) {
    const auto limited = static_cast<std::uint32_t>(std::min(g, static_cast<double>(max_decimation)));
    d = std::max<std::int32_t>(1, static_cast<std::int32_t>(CeilPowerOf2(limited)));
  }
  band.decimation = d;
  const double c = static_cast<double>(low + high) * 0.5 / dfs;
  band.frequency = static_cast<float>(c - 0.5 / d);
  const float lo_n = low / static_cast<float>(sample_rate);
  const float hi_n = high / static_cast<float>(sample_rate);
  const auto analysis = DesignBandPassFir(fir_length, lo_n, hi_n, 7.0);
  const auto synthesis = DesignBandPassFir(fir_length, (lo_n + c - 0.5 / d) * 0.5, (hi_n + c + 0.5 / d) * 0.5, 7.0);
  band.analysis_fir = AlignedBuffer<Complex>(analysis.begin(), analysis.end());
  band.synthesis_fir = AlignedBuffer<Complex>(synthesis.begin(), synthesis.end());
  return band;
}

std::vector<FirFilterBank::BandConfig> DesignErbBands(const std::vector<std::pair<float, float>>& bands,
                                                      std::int32_t sample_rate, std::int32_t fir_length,
                                                      std::int32_t max_decimation) {
  std::vector<FirFilterBank::BandConfig> configs;
  configs.reserve(bands.size());
  for (const auto& [low, high] : bands) {
    configs.push_back(DesignErbBand(low, high, sample_rate, fir_length, max_decimation));
  }
  return configs;
}

}  // namespace halvex
