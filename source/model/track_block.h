// The record companion senders hand track audio over in, through the shared
// track queue. Other modules build it, so its layout is fixed byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvanto {

struct TrackBlock {
  static constexpr int kSampleCapacity = 1024;

  std::int32_t track_index;     // 0..31; anything else is dropped
  std::int32_t channel_count;   // interleaved channels per frame, >= 1
  std::int64_t frame_count;     // frames held from frame 0; <= 0: used up
  std::int64_t position;        // frame 0 is at position + position_offset
  std::int64_t position_offset; // kept as sent; consuming adjusts position
  std::uint64_t run_id;         // one sending run
  std::uint64_t sequence;       // ascending time within a run
  float samples[kSampleCapacity];  // channel c of frame f at f * channel_count + c
};

static_assert(sizeof(TrackBlock) == 4144);
static_assert(alignof(TrackBlock) == 8);
static_assert(offsetof(TrackBlock, track_index) == 0);
static_assert(offsetof(TrackBlock, channel_count) == 4);
static_assert(offsetof(TrackBlock, frame_count) == 8);
static_assert(offsetof(TrackBlock, position) == 16);
static_assert(offsetof(TrackBlock, position_offset) == 24);
static_assert(offsetof(TrackBlock, run_id) == 32);
static_assert(offsetof(TrackBlock, sequence) == 40);
static_assert(offsetof(TrackBlock, samples) == 48);

// True when the record keeps its own limits (at least one channel, and the
// frames in use fit the samples); the test cannot overflow.
inline bool TrackBlockWithinLimits(const TrackBlock& block) noexcept {
  if (block.channel_count < 1) return false;
  return block.frame_count <= 0 || block.frame_count <= TrackBlock::kSampleCapacity / block.channel_count;
}

}  // namespace orvanto
