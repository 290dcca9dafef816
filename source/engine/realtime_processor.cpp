#include "engine/realtime_processor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "engine/engine_driver.h"

namespace orvanto {

namespace {

using Steinberg::int32;
using Steinberg::int64;
using Steinberg::uint64;

const double kMonoToStereo = std::sqrt(0.5);

// Time fields come from other modules: add and subtract with wrap-around.
int64 WrapAdd(int64 a, int64 b) noexcept {
  return static_cast<int64>(static_cast<uint64>(a) + static_cast<uint64>(b));
}
int64 WrapSub(int64 a, int64 b) noexcept {
  return static_cast<int64>(static_cast<uint64>(a) - static_cast<uint64>(b));
}

float* const kNoOutputs[RealtimeProcessor::kMaxChannels] = {};

}  // namespace

bool HasInputChannel(const Steinberg::Vst::ProcessData& data, std::int32_t bus, std::int32_t channel) noexcept {
  if (bus >= data.numInputs || data.inputs == nullptr) return false;
  const Steinberg::Vst::AudioBusBuffers& buffers = data.inputs[bus];
  if (buffers.channelBuffers32 == nullptr || buffers.channelBuffers32[channel] == nullptr) return false;
  return ((buffers.silenceFlags >> channel) & 1u) == 0;
}

bool CompareTrackBlocksByRun(const TrackBlock* a, const TrackBlock* b) noexcept {
  return a->run_id < b->run_id || (a->run_id == b->run_id && a->sequence < b->sequence);
}

bool CompareTrackBlocksBySequence(const TrackBlock* a, const TrackBlock* b) noexcept {
  return a->sequence < b->sequence;
}

RealtimeProcessor::RealtimeProcessor(const RealtimeProcessorConfig& config) : Base(config) {
  // A block size below 1 would size the buffers from a negative count.
  if (config.max_block_size < 1) throw std::invalid_argument("maximum block size out of range");
  analysis_queue_ = std::make_unique<AnalysisQueue>();
  engine_ = std::make_unique<MixEngine>(MixEngineConfig(config));
  block_slots_ = std::make_unique<TrackBlock[]>(kBlockSlots);  // value-initialised: zero-filled
  block_pointers_ = std::make_unique<TrackBlock*[]>(kBlockSlots);
  frame_scratch_ = std::make_unique<AnalysisFrame>();
  engine_->SetSilenceThreshold(1e-12f);
  // The first engine block runs under the configured state too, so the output
  // does not depend on how the host splits its blocks.
  ApplyControls(*this, *engine_);
  for (int t = 0; t < kTracks; ++t) {
    track_pointers_[t] = channel_pointers_[t];
    for (int j = 0; j < kMaxChannels; ++j) {
      track_buffers_[kMaxChannels * t + j].resize(static_cast<std::uint32_t>(config.max_block_size));
    }
  }
  shared_ = *GetShared();
}

RealtimeProcessor::~RealtimeProcessor() {
  AnalysisFrame frame;
  while (analysis_queue_ && analysis_queue_->pop(frame)) {
  }
}

void RealtimeProcessor::StartTrack(Steinberg::Vst::ProcessData& data, std::int32_t t, std::int32_t n) {
  started_[t] = true;
  const std::int32_t channels = config().channels;
  for (std::int32_t j = 0; j < channels; ++j) {
    float* buffer = track_buffers_[kMaxChannels * t + j].data();
    if (HasInputChannel(data, t + 1, j)) {
      std::memcpy(buffer, data.inputs[t + 1].channelBuffers32[j], static_cast<std::size_t>(n) * sizeof(float));
    } else {
      std::memset(buffer, 0, static_cast<std::size_t>(n) * sizeof(float));
    }
  }
}

void RealtimeProcessor::PlaceBlock(Steinberg::Vst::ProcessData& data, TrackBlock& block, std::int64_t project_time,
                                   std::int32_t n, std::int64_t& prev_end, bool& consumed, bool& used_up) {
  consumed = false;
  used_up = false;
  const int64 eff = WrapSub(WrapAdd(block.position, block.position_offset), project_time);
  // The caller has refused counts below 1, and counts are at most 1,024: with
  // eff below n the end cannot wrap.
  if (eff >= n) return;
  const int64 end64 = eff + block.frame_count;
  const int64 start = std::max<int64>(eff, 0);
  const int64 end = std::min<int64>(end64, n);
  if (end <= start || start < prev_end) return;

  const std::int32_t t = block.track_index;
  if (!started_[t]) StartTrack(data, t, n);
  const std::int32_t channels = config().channels;
  const std::int32_t k = block.channel_count;
  for (int64 s = start; s < end; ++s) {
    const float* frame = block.samples + (s - eff) * k;
    if (channels == 1 && k == 2) {
      float& y = track_buffers_[kMaxChannels * t][s];
      y = static_cast<float>(static_cast<double>(y) + static_cast<double>(frame[0] + frame[1]) * 0.5);
    } else if (channels == 2 && k == 1) {
      const double x = static_cast<double>(frame[0]) * kMonoToStereo;
      float& y0 = track_buffers_[kMaxChannels * t][s];
      float& y1 = track_buffers_[kMaxChannels * t + 1][s];
      y0 = static_cast<float>(static_cast<double>(y0) + x);
      y1 = static_cast<float>(static_cast<double>(y1) + x);
    } else {
      for (std::int32_t j = 0; j < channels; ++j) track_buffers_[kMaxChannels * t + j][s] += frame[j % k];
    }
  }

  block.position = WrapSub(WrapAdd(project_time, end), block.position_offset);
  block.frame_count = end64 - end;
  if (block.frame_count > 0) {
    std::memmove(block.samples, block.samples + (end - eff) * k,
                 static_cast<std::size_t>(block.frame_count * k) * sizeof(float));
  }
  prev_end = end;
  consumed = true;
  used_up = block.frame_count <= 0;
}

void RealtimeProcessor::GatherSharedBlocks(Steinberg::Vst::ProcessData& data, std::int64_t project_time,
                                           std::int32_t n) {
  auto& queue = shared_->queue;
  int m = 0;
  // At most the slot table per call; senders may keep pushing meanwhile.
  while (m < kBlockSlots && queue.pop(block_slots_[m])) ++m;
  for (int i = 0; i < m; ++i) block_pointers_[i] = &block_slots_[i];
  TrackBlock** pointers = block_pointers_.get();
  std::sort(pointers, pointers + m, CompareTrackBlocksByRun);

  for (int group = 0; group < m;) {
    int group_end = group + 1;
    while (group_end < m && pointers[group_end]->run_id == pointers[group]->run_id) ++group_end;
    std::int64_t prev_end = std::numeric_limits<std::int64_t>::min();
    for (int i = group; i < group_end; ++i) {
      TrackBlock* block = pointers[i];
      if (block == nullptr) continue;
      // A used-up record is dropped before any position arithmetic: a count
      // near the most negative value would make its end wrap.
      if (block->track_index < 0 || block->track_index >= kTracks || block->frame_count <= 0 ||
          !TrackBlockWithinLimits(*block)) {
        pointers[i] = nullptr;
        continue;
      }
      bool consumed = false;
      bool used_up = false;
      PlaceBlock(data, *block, project_time, n, prev_end, consumed, used_up);
      if (!consumed) continue;
      if (used_up) pointers[i] = nullptr;
      for (int j = group; j < i; ++j) pointers[j] = nullptr;
    }
    group = group_end;
  }

  int r = 0;
  for (int i = 0; i < m; ++i) {
    if (pointers[i] != nullptr) pointers[r++] = pointers[i];
  }
  std::sort(pointers, pointers + r, CompareTrackBlocksBySequence);
  const int shed = static_cast<int>(std::max(0.0, std::trunc(static_cast<double>(r) - kShedThreshold)));
  for (int i = shed; i < r; ++i) queue.push(*pointers[i]);
}

Steinberg::tresult RealtimeProcessor::Process(Steinberg::Vst::ProcessData& data) noexcept {
  using namespace Steinberg;
  ReceiveParameterChanges(data);
  const int32 n = data.numSamples;
  if (n <= 0 || data.numInputs < 1 || data.numOutputs < 1) return kResultOk;
  if (data.inputs == nullptr || data.outputs == nullptr) return kResultFalse;

  const int32 channels = config().channels;
  const int32 bus_channels = data.inputs[0].numChannels;
  if (config().max_block_size < n || bus_channels != channels) return kResultFalse;
  for (int32 i = 0; i < data.numInputs; ++i) {
    if (data.inputs[i].numChannels != bus_channels) return kResultFalse;
  }
  for (int32 i = 0; i < data.numOutputs; ++i) {
    if (data.outputs[i].numChannels != bus_channels) return kResultFalse;
  }
  if (channels > kMaxChannels || data.symbolicSampleSize != Vst::kSample32) return kResultFalse;

  std::fill(std::begin(started_), std::end(started_), false);
  if (data.processContext != nullptr) GatherSharedBlocks(data, data.processContext->projectTimeSamples, n);

  for (int t = 0; t < kTracks; ++t) {
    for (int32 j = 0; j < channels; ++j) {
      float*& pointer = channel_pointers_[t][j];
      float* buffer = track_buffers_[kMaxChannels * t + j].data();
      if (started_[t]) {
        pointer = buffer;
      } else if (HasInputChannel(data, t + 1, j)) {
        std::memcpy(buffer, data.inputs[t + 1].channelBuffers32[j], static_cast<std::size_t>(n) * sizeof(float));
        pointer = buffer;
      } else {
        pointer = nullptr;
      }
      if (pointer != nullptr) SanitizeInputBuffer(kSampleLimit, pointer, n);
    }
  }

  float* const* outputs = data.outputs[0].channelBuffers32 != nullptr ? data.outputs[0].channelBuffers32 : kNoOutputs;
  RunMixEngine(*this, track_pointers_, outputs, channels, n);
  return kResultOk;
}

}  // namespace orvanto
