// The analysis record the engine leaves once per engine block: band levels of
// every track before and after the remix, read by the chart. It is copied
// whole across the message channel, so its layout is fixed byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvanto {

struct AnalysisFrame {
  static constexpr int kTracks = 32;
  static constexpr int kMaxBands = 64;

  std::int32_t track_count;   // always 32
  std::int32_t channel_count;
  std::int32_t sample_rate;
  std::int32_t band_count;    // bands described, at most 64
  std::int32_t block_length;  // engine block in samples
  float compensation;         // step value 0, 1/3, 2/3 or 1
  float speed;                // plain value 1..30
  float output_mode;          // step value
  float floor_db;             // -96
  float spectrum_select;      // same as output_mode
  float reserved;
  // Entry i < band_count: low edge of band i in Hz; entry band_count: the
  // high edge of the last described band; later entries 0.
  float band_edges[kMaxBands + 1];
  // [track][band], summed over channels at the block's last envelope point.
  float input_energy[kTracks][kMaxBands];
  float output_energy[kTracks][kMaxBands];
  float change_energy[kTracks][kMaxBands];
  float masked_energy[kTracks][kMaxBands];
};

static_assert(sizeof(AnalysisFrame) == 33072);
static_assert(alignof(AnalysisFrame) == 4);
static_assert(offsetof(AnalysisFrame, track_count) == 0);
static_assert(offsetof(AnalysisFrame, channel_count) == 4);
static_assert(offsetof(AnalysisFrame, sample_rate) == 8);
static_assert(offsetof(AnalysisFrame, band_count) == 12);
static_assert(offsetof(AnalysisFrame, block_length) == 16);
static_assert(offsetof(AnalysisFrame, compensation) == 20);
static_assert(offsetof(AnalysisFrame, speed) == 24);
static_assert(offsetof(AnalysisFrame, output_mode) == 28);
static_assert(offsetof(AnalysisFrame, floor_db) == 32);
static_assert(offsetof(AnalysisFrame, spectrum_select) == 36);
static_assert(offsetof(AnalysisFrame, reserved) == 40);
static_assert(offsetof(AnalysisFrame, band_edges) == 44);
static_assert(offsetof(AnalysisFrame, input_energy) == 304);
static_assert(offsetof(AnalysisFrame, output_energy) == 8496);
static_assert(offsetof(AnalysisFrame, change_energy) == 16688);
static_assert(offsetof(AnalysisFrame, masked_energy) == 24880);

}  // namespace orvanto
