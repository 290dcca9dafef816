// Per-frame statistics and curves of the chart worker.
#include <array>
#include <cmath>
#include <utility>

#include "chart/chart_state.h"
#include "chart/reference_curves.h"

namespace orvanto {
namespace {

// One ERB at 1 kHz: band energies are compared per this bandwidth.
constexpr double kReferenceBandwidth = 132.63902308707765;
constexpr float kSummaryStart = -370.0f;

using Plane = float[AnalysisFrame::kTracks][AnalysisFrame::kMaxBands];

const Plane& SelectedPlane(const AnalysisFrame& frame, float select) {
  if (select < 0.25f) return frame.input_energy;
  if (select < 0.5f) return frame.output_energy;
  if (select < 0.75f) return frame.change_energy;
  return frame.masked_energy;
}

}  // namespace

bool ChartState::IsUsableFrame(const AnalysisFrame& frame) {
  // The record comes from a message: counts beyond the planes would read
  // outside it, and a block of zero length (or longer than a second) has no
  // smoothing coefficient.
  if (frame.track_count < 0 || frame.track_count > kTracks) return false;
  if (frame.band_count < 0 || frame.band_count > kMaxBands) return false;
  if (frame.sample_rate <= 0 || frame.block_length <= 0) return false;
  return frame.sample_rate / frame.block_length > 0;
}

void ChartState::resetStatistics(const AnalysisFrame& frame) {
  const int q = frame.sample_rate / frame.block_length;
  const SmoothedValue initial{0.0, 0.5 / static_cast<double>(q), 1e-12};
  for (std::vector<SmoothedValue>* v : {&stats_.dominance, &stats_.dominant_output, &stats_.dominant_input,
                                        &stats_.input_sum, &stats_.output_sum}) {
    v->clear();
    v->assign(kTracks, initial);
  }
}

void ChartState::render(const AnalysisFrame& frame) {
  if (!IsUsableFrame(frame)) return;

  const std::int32_t old_rate = sample_rate_;
  sample_rate_ = frame.sample_rate;
  weighting_ = frame.compensation;
  persistence_ = frame.speed;
  signal_select_ = frame.spectrum_select;
  if (old_rate != frame.sample_rate) resetStatistics(frame);

  const int tracks = frame.track_count;
  const int bands = frame.band_count;

  // Per band of non-zero width: the quantities every track shares.
  struct Band {
    int index;
    float norm;
    double x;          // log10 of the centre frequency
    double threshold;  // floor level, falling 10 dB per decade
    bool in_range;
    float c40;
    float c60;
  };
  std::array<Band, kMaxBands> band_info;
  int band_total = 0;
  const bool loudness = !(weighting_ < 1.0f) && !(static_cast<double>(weighting_) < 2.0 / 3.0);
  const ReferenceCurves* references = loudness ? &GetReferenceCurves() : nullptr;
  const double floor_power = std::pow(10.0, static_cast<double>(frame.floor_db / 10.0f));
  for (int i = 0; i < bands; ++i) {
    const float lo = frame.band_edges[i];
    const float hi = frame.band_edges[i + 1];
    const float width = hi - lo;
    if (width == 0.0f) continue;
    Band& b = band_info[band_total++];
    b.index = i;
    b.norm = static_cast<float>(kReferenceBandwidth / static_cast<double>(width));
    const double fc = 0.5 * static_cast<double>(lo + hi);
    b.x = std::log10(fc);
    b.threshold = floor_power * 1000.0 / fc;
    b.in_range = hi >= 50.0f && lo <= 20000.0f;
    if (references) {
      b.c40 = InterpolateCurve((*references)[0], static_cast<float>(b.x));
      b.c60 = InterpolateCurve((*references)[1], static_cast<float>(b.x));
    } else {
      b.c40 = b.c60 = 0.0f;
    }
  }

  std::array<float, kMaxBands> max_out{};
  for (int k = 0; k < band_total; ++k) {
    const int i = band_info[k].index;
    float m = 0.0f;
    for (int j = 0; j < tracks; ++j) {
      if (frame.output_energy[j][i] > m) m = frame.output_energy[j][i];
    }
    max_out[k] = m;
  }

  const auto& plane = SelectedPlane(frame, signal_select_);
  const double weighting = weighting_;
  double t_do = 0.0, t_di = 0.0, t_in = 0.0, t_out = 0.0;

  for (int j = 0; j < tracks; ++j) {
    Curve points;
    points.reserve(static_cast<std::size_t>(band_total));
    int n_in = 0, n_dom = 0;
    double dom_out = 0.0, dom_in = 0.0, in_sum = 0.0, out_sum = 0.0;
    for (int k = 0; k < band_total; ++k) {
      const Band& b = band_info[k];
      const int i = b.index;
      const float out = frame.output_energy[j][i];
      const float in = frame.input_energy[j][i];
      if (b.in_range) {
        ++n_in;
        if (out == max_out[k] && static_cast<double>(out * b.norm) >= b.threshold) {
          ++n_dom;
          dom_out += out;
          dom_in += in;
        }
        in_sum += in;
        out_sum += out;
      }
      const double level = 10.0 * std::log10(static_cast<double>(plane[j][i] * b.norm) + 1e-12);
      double y;
      if (weighting < 1.0 / 3.0) {
        y = level;
      } else if (weighting < 2.0 / 3.0) {
        y = level + 10.0 * (b.x - 3.0);
      } else if (weighting_ < 1.0f) {
        y = level + 15.0 * (b.x - 3.0);
      } else {
        const float span = b.c60 - b.c40;
        y = ((level + 105.0) - b.c40) / span * 20.0 + 40.0 - 105.0;
      }
      points.push_back({static_cast<float>(b.x), static_cast<float>(y)});
    }

    stats_.dominance[j].update(static_cast<double>(n_dom) / (static_cast<double>(n_in) + 1e-300));
    stats_.dominant_output[j].update(dom_out);
    stats_.dominant_input[j].update(dom_in);
    stats_.input_sum[j].update(in_sum);
    stats_.output_sum[j].update(out_sum);
    t_do += stats_.dominant_output[j].value;
    t_di += stats_.dominant_input[j].value;
    t_in += stats_.input_sum[j].value;
    t_out += stats_.output_sum[j].value;

    SpinLockGuard guard(&lock_);
    TrackStats& row = rows_[j];
    row.previous_points = std::move(row.points);
    row.points = std::move(points);
    row.share = static_cast<float>(stats_.dominance[j].value);
  }

  Curve summary;
  std::vector<std::int32_t> owners(static_cast<std::size_t>(band_total), 0);
  summary.reserve(static_cast<std::size_t>(band_total));
  for (int k = 0; k < band_total; ++k) summary.push_back({static_cast<float>(band_info[k].x), kSummaryStart});

  for (int j = 0; j < tracks; ++j) {
    // Only this thread writes the rows, so reading the one just published
    // needs no lock.
    const Curve& points = rows_[j].points;
    for (int k = 0; k < band_total; ++k) {
      if (points[k].y > summary[k].y) {
        summary[k].y = points[k].y;
        owners[k] = j;
      }
    }
    const float wet = static_cast<float>((stats_.output_sum[j].value - stats_.dominant_output[j].value) / (t_out + 1e-7));
    const float dry = static_cast<float>((stats_.input_sum[j].value - stats_.dominant_input[j].value) / (t_in + 1e-7));
    SpinLockGuard guard(&lock_);
    rows_[j].interference_wet = wet;
    rows_[j].interference_dry = dry;
  }

  {
    const float total_wet = static_cast<float>((t_out - t_do) / (t_out + 1e-7));
    const float total_dry = static_cast<float>((t_in - t_di) / (t_in + 1e-7));
    SpinLockGuard guard(&lock_);
    summary_.previous_points = std::move(summary_.points);
    summary_.points = std::move(summary);
    summary_.owners = std::move(owners);
    total_interference_wet_ = total_wet;
    total_interference_dry_ = total_dry;
  }

  elapsed_ += static_cast<double>(frame.block_length) * (1.0 / (static_cast<double>(frame.sample_rate) + 1e-37));
  paint();
  processed_.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace orvanto
