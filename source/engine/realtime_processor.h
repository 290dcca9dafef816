// The engine object the processor builds at every processing set-up and
// calls once per host block: gathers the 32 tracks from the auxiliary buses
// and the shared track queue and runs the mix engine on them.
#pragma once

#include <cstdint>
#include <memory>

#include <boost/lockfree/queue.hpp>

#include "engine/mix_engine.h"
#include "engine/realtime_processor_config.h"
#include "engine/shared_track_queue.h"
#include "halvex/aligned_buffer.h"
#include "halvex/vst/realtime_processor_base.h"
#include "model/analysis_frame.h"
#include "model/parameters.h"
#include "model/track_block.h"
#include "vst3/ivstaudioprocessor.h"

namespace orvanto {

class RealtimeProcessor
    : public halvex::vst::RealtimeProcessorBase<Parameters, ProcessorState, RealtimeProcessorConfig> {
 public:
  using Base = halvex::vst::RealtimeProcessorBase<Parameters, ProcessorState, RealtimeProcessorConfig>;
  using OrvantoInterprocessManager = orvanto::OrvantoInterprocessManager;
  using AnalysisQueue = boost::lockfree::queue<AnalysisFrame, boost::lockfree::capacity<32>>;

  static constexpr int kTracks = 32;
  static constexpr int kMaxChannels = 8;
  // One call drains at most the whole shared queue.
  static constexpr int kBlockSlots = static_cast<int>(OrvantoInterprocessManager::kQueueCapacity);
  // Blocks kept beyond 0.9 of the queue are shed (the oldest first), so that
  // senders still find a tenth of it free after a call pushed the rest back.
  static constexpr double kShedThreshold = 0.9 * kBlockSlots;

  // Throws when the configuration is out of range, memory runs out or the
  // shared segment cannot be opened; nothing is left behind.
  explicit RealtimeProcessor(const RealtimeProcessorConfig& config);
  virtual ~RealtimeProcessor();

  // One host block, on the host's processing thread, never two at a time.
  // Allocates nothing and takes no lock: the buffers are sized to the largest
  // block at construction, both queues are lock-free on fixed storage and
  // only pointers are sorted.
  Steinberg::tresult Process(Steinberg::Vst::ProcessData& data) noexcept;

  MixEngine& engine() noexcept { return *engine_; }
  const MixEngine& engine() const noexcept { return *engine_; }
  AnalysisQueue& analysis_queue() noexcept { return *analysis_queue_; }
  // One queued frame into out; false when none is queued.
  bool PopAnalysisFrame(AnalysisFrame& out) noexcept { return analysis_queue_->pop(out); }
  // Scratch for building a frame on the processing thread.
  AnalysisFrame& frame_scratch() noexcept { return *frame_scratch_; }
  std::int32_t latency() const noexcept { return engine_->latency(); }
  // Track t's channel j as handed to the engine in the last call (null: silent).
  const float* track_input(std::int32_t t, std::int32_t j) const noexcept { return channel_pointers_[t][j]; }

 private:
  void GatherSharedBlocks(Steinberg::Vst::ProcessData& data, std::int64_t project_time, std::int32_t n);
  void PlaceBlock(Steinberg::Vst::ProcessData& data, TrackBlock& block, std::int64_t project_time, std::int32_t n,
                  std::int64_t& prev_end, bool& consumed, bool& used_up);
  void StartTrack(Steinberg::Vst::ProcessData& data, std::int32_t t, std::int32_t n);

  std::unique_ptr<AnalysisQueue> analysis_queue_;
  std::unique_ptr<MixEngine> engine_;
  float* channel_pointers_[kTracks][kMaxChannels] = {};
  const float* const* track_pointers_[kTracks] = {};
  halvex::AlignedBuffer<float> track_buffers_[kTracks * kMaxChannels];
  std::unique_ptr<TrackBlock[]> block_slots_;
  std::unique_ptr<TrackBlock*[]> block_pointers_;
  bool started_[kTracks] = {};
  std::unique_ptr<AnalysisFrame> frame_scratch_;
  OrvantoInterprocessManager::Shared* shared_ = nullptr;
};

// True when the bus and its channel exist, the pointers are set and the
// channel's silence flag is clear.
bool HasInputChannel(const Steinberg::Vst::ProcessData& data, std::int32_t bus, std::int32_t channel) noexcept;
bool CompareTrackBlocksByRun(const TrackBlock* a, const TrackBlock* b) noexcept;
bool CompareTrackBlocksBySequence(const TrackBlock* a, const TrackBlock* b) noexcept;

}  // namespace orvanto
