// The controller-side half of the analysis chart: a queue of analysis frames,
// one worker thread that turns them into per-track statistics, curves and a
// fading chart image, and the shown state the editor copies.
#pragma once

#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "chart/curve_point.h"
#include "chart/spin_lock_guard.h"
#include "halvex/vst/gui/float_rgba_image.h"
#include "model/analysis_frame.h"

namespace orvanto {

// The painter's off-screen GDI+ bitmap (kept from frame to frame).
struct PaintBitmap;
struct PaintBitmapDeleter {
  void operator()(PaintBitmap* bitmap) const;
};

// One curve with its statistics (a track's, or the summary's).
struct TrackStats {
  Curve points;                       // (log10 band centre, dB), one per band of non-zero width
  Curve previous_points;              // the points of the frame before
  std::vector<std::int32_t> owners;   // summary only: the track that gives each point
  float share = 0.0f;                 // smoothed fraction of in-range bands the track dominates
  float interference_wet = 0.0f;      // processed energy outside dominated bands / all processed energy
  float interference_dry = 0.0f;      // the same for the unprocessed energy
};

struct ChartSnapshot {
  static constexpr int kRows = 32;

  halvex::vst::FloatRgbaImage chart;
  std::array<TrackStats, kRows> rows;
  TrackStats summary;
  float total_interference_wet = 0.0f;
  float total_interference_dry = 0.0f;

  const TrackStats& row(int i) const { return rows.at(static_cast<std::size_t>(i)); }
  static constexpr int rowCount() { return kRows; }
};

// One exponentially smoothed statistic; magnitudes below `floor` read 0.
struct SmoothedValue {
  double value = 0.0;
  double coefficient = 0.0;
  double floor = 0.0;

  void update(double sample) {
    value = (1.0 - coefficient) * value + coefficient * sample;
    if (std::abs(value) < floor) value = 0.0;
  }
};

// Gradient stops of one painted curve (positions across the chart, colours
// as GDI+ ARGB values): n + 2 of each for n points.
struct GradientStops {
  std::vector<float> positions;
  std::vector<std::uint32_t> colours;
};

class ChartState {
 public:
  static constexpr int kWidth = 570;
  static constexpr int kHeight = 320;
  static constexpr std::size_t kQueueFrames = 32;
  static constexpr int kTracks = AnalysisFrame::kTracks;
  static constexpr int kMaxBands = AnalysisFrame::kMaxBands;

  struct Options {
    // Without a worker, frames are processed only by processNextFrame().
    bool start_worker = true;
    // Called on the worker before each frame is processed (tests use it to
    // slow the worker down or to make it fail).
    std::function<void(const AnalysisFrame&)> before_frame;
  };

  ChartState();
  explicit ChartState(Options options);
  ~ChartState();

  ChartState(const ChartState&) = delete;
  ChartState& operator=(const ChartState&) = delete;

  // Appends whole copies of the records under the lock; when 32 are queued the
  // oldest goes first. Never refuses a record.
  void pushFrames(const AnalysisFrame* first, const AnalysisFrame* last);
  // The same from raw message bytes (frame_count whole records, any alignment).
  void pushFrames(const void* bytes, std::size_t frame_count);

  ChartSnapshot copySnapshot();
  ChartSnapshot getSnapshot() { return copySnapshot(); }

  // -1 for none, else 0 to 31; the painter reads it once per painted frame.
  void setHoveredTrack(int track) { hovered_track_.exchange(track); }
  int hoveredTrack() const { return hovered_track_.load(); }

  // Takes the front frame and processes it; false when none is queued. The
  // worker calls it; without a worker tests call it.
  bool processNextFrame();

  // Processes one frame: statistics, curves, then paint(). Worker only (or a
  // test's thread when no worker runs). Unusable frames are skipped.
  void render(const AnalysisFrame& frame);
  void paint();

  // Frames processed since construction (skipped ones not counted).
  std::uint64_t processedFrames() const { return processed_.load(std::memory_order_acquire); }
  // True while the worker thread runs its loop.
  bool workerRunning() const { return worker_running_.load(std::memory_order_acquire); }
  std::size_t queuedFrames();

  // The curve of (log10 Hz, dB) points as a GDI+ Bezier list in pixels of a
  // w by h chart (PCHIP for the masked spectrum, the smooth spline otherwise).
  Curve curveToBezier(const Curve& points, int w, int h) const;
  bool pchipCurves() const { return signal_select_ >= 0.75f; }

  // Whether a frame from a message can be processed without a read outside
  // the record or a division by zero.
  static bool IsUsableFrame(const AnalysisFrame& frame);

  // How much of the canvas a frame of elapsed_seconds keeps at speed
  // persistence; 0 (all new painting) when the speed gives no factor in [0, 1].
  static double FadeFactor(double elapsed_seconds, float persistence);

  // Gradient stops of curve c (0 to 31, 32 the summary) drawn with weight w.
  static GradientStops ComputeStops(const TrackStats& stats, int curve, float weight, int w, int h);

 private:
  void threadEntry();
  void run();
  void resetStatistics(const AnalysisFrame& frame);

  // Ring of kQueueFrames whole frames, allocated once.
  std::unique_ptr<AnalysisFrame[]> frames_;
  std::size_t frames_head_ = 0;
  std::size_t frames_count_ = 0;
  SpinFlag lock_{0};

  // Shown state: written by the worker under lock_ only.
  halvex::vst::FloatRgbaImage canvas_;
  std::array<TrackStats, kTracks> rows_;
  TrackStats summary_;
  float total_interference_wet_ = 0.0f;
  float total_interference_dry_ = 0.0f;

  std::thread worker_;
  std::atomic<std::uint8_t> stop_{0};
  std::int32_t sample_rate_ = 0;
  float weighting_ = 0.0f;
  float persistence_ = 1.0f;
  float signal_select_ = 0.0f;
  std::atomic<std::int32_t> hovered_track_{-1};
  double elapsed_ = 0.0;
  std::unique_ptr<PaintBitmap, PaintBitmapDeleter> paint_bitmap_;
  // Each curve's last Bezier list and what it was made from: a frame's
  // previous curve is mostly the last frame's curve.
  struct BezierCache {
    Curve points;
    Curve bezier;
    int width = 0;
    int height = 0;
    bool pchip = false;
  };
  std::vector<BezierCache> bezier_cache_;

  struct Statistics {
    std::vector<SmoothedValue> dominance;
    std::vector<SmoothedValue> dominant_output;
    std::vector<SmoothedValue> dominant_input;
    std::vector<SmoothedValue> input_sum;
    std::vector<SmoothedValue> output_sum;
  } stats_;

  Options options_;
  std::atomic<std::uint64_t> processed_{0};
  std::atomic<bool> worker_running_{false};
};

}  // namespace orvanto
