#include "chart/chart_state.h"

#include <windows.h>

#include <cstring>
#include <utility>

#include "halvex/denormal_flush.h"

namespace orvanto {

ChartState::ChartState() : ChartState(Options{}) {}

ChartState::ChartState(Options options)
    : frames_(new AnalysisFrame[kQueueFrames]),
      canvas_(kWidth, kHeight),
      options_(std::move(options)) {
  stop_.store(0);
  if (options_.start_worker) {
    worker_running_.store(true, std::memory_order_release);
    worker_ = std::thread([this] { threadEntry(); });
  }
}

ChartState::~ChartState() {
  stop_.exchange(1);
  if (worker_.joinable()) worker_.join();
}

void ChartState::pushFrames(const AnalysisFrame* first, const AnalysisFrame* last) {
  SpinLockGuard guard(&lock_);
  for (const AnalysisFrame* f = first; f != last; ++f) {
    if (frames_count_ == kQueueFrames) {
      frames_head_ = (frames_head_ + 1) % kQueueFrames;
      --frames_count_;
    }
    std::memcpy(&frames_[(frames_head_ + frames_count_) % kQueueFrames], f, sizeof(AnalysisFrame));
    ++frames_count_;
  }
}

void ChartState::pushFrames(const void* bytes, std::size_t frame_count) {
  // Message bytes carry no alignment promise, so copy them record by record.
  const auto* p = static_cast<const unsigned char*>(bytes);
  SpinLockGuard guard(&lock_);
  for (std::size_t i = 0; i < frame_count; ++i) {
    if (frames_count_ == kQueueFrames) {
      frames_head_ = (frames_head_ + 1) % kQueueFrames;
      --frames_count_;
    }
    std::memcpy(&frames_[(frames_head_ + frames_count_) % kQueueFrames], p + i * sizeof(AnalysisFrame),
                sizeof(AnalysisFrame));
    ++frames_count_;
  }
}

std::size_t ChartState::queuedFrames() {
  SpinLockGuard guard(&lock_);
  return frames_count_;
}

ChartSnapshot ChartState::copySnapshot() {
  ChartSnapshot snapshot;
  // Sized outside the lock, so that the lock covers only the copy.
  snapshot.chart.resize(kWidth, kHeight);
  SpinLockGuard guard(&lock_);
  snapshot.chart = canvas_;
  for (int i = 0; i < kTracks; ++i) snapshot.rows[i] = rows_[i];
  snapshot.summary = summary_;
  snapshot.total_interference_wet = total_interference_wet_;
  snapshot.total_interference_dry = total_interference_dry_;
  return snapshot;
}

bool ChartState::processNextFrame() {
  AnalysisFrame frame;
  std::memset(&frame, 0, sizeof frame);
  {
    SpinLockGuard guard(&lock_);
    if (frames_count_ == 0) return false;
    std::memcpy(&frame, &frames_[frames_head_], sizeof frame);
    frames_head_ = (frames_head_ + 1) % kQueueFrames;
    --frames_count_;
  }
  if (options_.before_frame) options_.before_frame(frame);
  render(frame);
  return true;
}

void ChartState::threadEntry() {
  try {
    run();
  } catch (...) {
    // A failed frame ends the worker; the shown state keeps its last values.
  }
  worker_running_.store(false, std::memory_order_release);
}

void ChartState::run() {
  // The worker's sums and smoothing decay towards zero.
  halvex::ScopedDenormalFlush flush;
  // A refusal (no permission) leaves the priority as it was.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
  while (stop_.load() == 0) {
    Sleep(1);
    for (;;) {
      if (stop_.load() != 0) return;
      if (!processNextFrame()) break;
    }
  }
}

double ChartState::FadeFactor(double elapsed_seconds, float persistence) {
  const double a = std::exp(-elapsed_seconds / (0.5 * static_cast<double>(persistence)));
  // A speed from a corrupt message (not a number, or negative) must not
  // leave the canvas not-a-number or growing for good: show the new painting.
  return a >= 0.0 && a <= 1.0 ? a : 0.0;
}

}  // namespace orvanto
