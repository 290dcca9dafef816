#include "engine/engine_driver.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/mix_engine.h"
#include "engine/realtime_processor.h"
#include "halvex/numeric.h"
#include "model/analysis_frame.h"
#include "model/parameters.h"

namespace orvanto {

void SanitizeBuffer(float limit, float* buffer, std::int32_t length) noexcept {
  for (std::int32_t i = 0; i < length; ++i) {
    const float x = buffer[i];
    buffer[i] = std::isnan(x) ? 0.0f : (x < -limit ? -limit : (x > limit ? limit : x));
  }
}

void ApplyControls(RealtimeProcessor& processor, MixEngine& engine) {
  const float o = static_cast<float>(halvex::ToggleFromNormalized(Clamp01(processor.GetParameterValue(kBypass))));
  const float s = QuantizeStep4(processor.GetParameterValue(kOutputMode));
  float f = 1.0f, g = 0.0f, h = 0.0f;
  if (s < 0.25f) {
    f = 0.0f, g = 1.0f, h = 1.0f;
  } else if (s < 0.5f) {
    f = 1.0f, g = 0.0f, h = 1.0f;
  } else if (s < 0.75f) {
    f = 1.0f, g = -1.0f, h = 1.0f;
  }
  for (std::int32_t t = 0; t < kTrackCount; ++t) {
    engine.SetTrackGain(t, Clamp01(processor.GetParameterValue(static_cast<std::int32_t>(kTrackSwitch0) + t)));
  }
  engine.SetWetGain((1.0f - o) * f);
  engine.SetDryGain((1.0f - o) * g + o);
  engine.SetWinnerGain(h);
  engine.SetExponent(IntensityToFactor(processor.GetParameterValue(kIntensity)));
}

void RunMixEngine(RealtimeProcessor& processor, const float* const* const* tracks, float* const* outputs,
                  std::int32_t channels, std::int32_t n) {
  MixEngine& engine = processor.engine();
  const FrameContext context{&processor, channels, kTrackCount};
  engine.Process(tracks, n, outputs, context);
  for (std::int32_t ch = 0; ch < channels; ++ch) {
    if (outputs[ch] != nullptr) SanitizeBuffer(1e9f, outputs[ch], n);
  }
  ApplyControls(processor, engine);
}

void FillAnalysisFrame(AnalysisFrame& frame, const MixEngine& engine, std::int32_t channels, std::int32_t tracks,
                       std::int32_t sample_rate, float compensation, float speed, float output_mode) noexcept {
  std::memset(&frame, 0, sizeof(frame));
  const std::int32_t bands = std::min(AnalysisFrame::kMaxBands, engine.band_count());
  const std::int32_t planes = std::min(AnalysisFrame::kTracks, std::min(tracks, engine.config().track_count));
  frame.track_count = tracks;
  frame.channel_count = channels;
  frame.sample_rate = sample_rate;
  frame.band_count = bands;
  frame.block_length = engine.block_len();
  frame.compensation = QuantizeStep4(compensation);
  const float v = Clamp01(speed);
  frame.speed = static_cast<float>(std::exp(static_cast<double>(v) * std::log(30.0)));
  frame.output_mode = QuantizeStep4(output_mode);
  frame.floor_db = -96.0f;
  frame.spectrum_select = frame.output_mode;
  frame.reserved = 0.0f;

  // Above 64 bands the last entry is the high edge of the last band described.
  const auto& edges = engine.bands();
  for (std::int32_t b = 0; b < bands; ++b) frame.band_edges[b] = edges[b].first;
  frame.band_edges[bands] = edges[bands - 1].second;

  const double scale = std::pow(10.0, 1.2);
  for (std::int32_t t = 0; t < planes; ++t) {
    for (std::int32_t b = 0; b < bands; ++b) {
      double in = 0, out = 0, change = 0, masked = 0;
      for (std::int32_t ch = 0; ch < channels; ++ch) {
        const double e = engine.last_env(ch, b, t);
        const double o = engine.last_out_env(ch, b, t);
        in += e * e;
        out += o * o;
        change += (o - e) * (o - e);
        if (engine.last_winner(ch, b) != t) masked += o * o;
      }
      frame.input_energy[t][b] = static_cast<float>(in * scale);
      frame.output_energy[t][b] = static_cast<float>(out * scale);
      frame.change_energy[t][b] = static_cast<float>(change * scale);
      frame.masked_energy[t][b] = static_cast<float>(masked * scale);
    }
  }
  constexpr std::int32_t kPlane = AnalysisFrame::kTracks * AnalysisFrame::kMaxBands;
  SanitizeBuffer(1e9f, &frame.input_energy[0][0], kPlane);
  SanitizeBuffer(1e9f, &frame.output_energy[0][0], kPlane);
  SanitizeBuffer(1e9f, &frame.change_energy[0][0], kPlane);
  SanitizeBuffer(1e9f, &frame.masked_energy[0][0], kPlane);
}

void WriteAnalysisFrame(const FrameContext& context, const MixEngine& engine) noexcept {
  if (context.processor == nullptr) return;
  RealtimeProcessor& processor = *context.processor;
  AnalysisFrame& frame = processor.frame_scratch();
  FillAnalysisFrame(frame, engine, context.channel_count, context.track_count, processor.config().sample_rate,
                    processor.GetParameterValue(kCompensation), processor.GetParameterValue(kSpeed),
                    processor.GetParameterValue(kOutputMode));
  processor.analysis_queue().push(frame);
}

}  // namespace orvanto
