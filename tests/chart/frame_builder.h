// Small analysis frames for the chart tests: header and band edges set,
// every plane zero until a test fills it.
#pragma once

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "model/analysis_frame.h"

namespace orvanto::test {

inline std::unique_ptr<AnalysisFrame> MakeFrame(std::initializer_list<float> edges, int tracks = 32,
                                                int sample_rate = 44100, int block_length = 1792) {
  auto frame = std::make_unique<AnalysisFrame>();
  std::memset(frame.get(), 0, sizeof(AnalysisFrame));
  frame->track_count = tracks;
  frame->channel_count = 2;
  frame->sample_rate = sample_rate;
  frame->block_length = block_length;
  frame->compensation = 0.0f;
  frame->speed = 1.0f;
  frame->output_mode = 1.0f / 3.0f;
  frame->floor_db = -96.0f;
  frame->spectrum_select = 1.0f / 3.0f;
  int i = 0;
  for (float e : edges) frame->band_edges[i++] = e;
  frame->band_count = i > 0 ? i - 1 : 0;
  return frame;
}

// count log-spaced bands from lo to hi Hz.
inline std::unique_ptr<AnalysisFrame> MakeLogFrame(int count, float lo, float hi) {
  auto frame = MakeFrame({});
  for (int i = 0; i <= count; ++i) {
    frame->band_edges[i] = static_cast<float>(lo * std::pow(static_cast<double>(hi) / lo, double(i) / count));
  }
  frame->band_count = count;
  return frame;
}

// The plane value that reads `db` on the flat weighting for a band of the
// given width (the chart scales energies to 132.639 Hz).
inline float EnergyForLevel(double db, double width_hz) {
  return static_cast<float>(std::pow(10.0, db / 10.0) * width_hz / 132.63902308707765);
}

}  // namespace orvanto::test
