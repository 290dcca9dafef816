// Bands of equal width on the ERB-rate scale from 0 Hz to half the sample
// rate, and the complex band filters of a FirFilterBank that splits a signal
// into them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "halvex/fir_filter_bank.h"

namespace halvex {

// (low, high) edges in Hz of bands `scale` ERB wide from 0 to fs/2, each
// high edge low + scale * (24.7 + 0.1079 * low); a last piece under half a
// band joins the band before it, and the last band ends at fs/2.
std::vector<std::pair<float, float>> CreateErbBands(float scale, std::int32_t sample_rate);

// The filter-bank band for [low, high) Hz. Its decimation is the power of two
// at or above g = trunc(0.5 / (width / fs + 9 / fir_length)), g first limited
// to max_decimation (1 when g < 1); its FIRs have fir_length taps, Kaiser
// windowed (shape 7): the analysis one passes the band, the synthesis one
// reaches halfway from the band's edges to those of the decimated window.
FirFilterBank::BandConfig DesignErbBand(float low, float high, std::int32_t sample_rate, std::int32_t fir_length,
                                        std::int32_t max_decimation);

// DesignErbBand for each of the bands, in order.
std::vector<FirFilterBank::BandConfig> DesignErbBands(const std::vector<std::pair<float, float>>& bands,
                                                      std::int32_t sample_rate, std::int32_t fir_length,
                                                      std::int32_t max_decimation);

}  // namespace halvex
