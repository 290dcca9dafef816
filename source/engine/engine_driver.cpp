#include "engine/engine_driver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/mix_engine.h"
#include "engine/realtime_processor.h"
#include "halvex/numeric.h"
#include "model/analysis_frame.h"
#include "model/parameters.h"

namespace orvanto {

void SanitizeBuffer(float limit, float* buffer, std::int32_t length) noexcept {
  // Selects rather than branches, so that the loop vectorises; std::max and
  // std::min keep x itself unless it lies outside (-0 stays -0).
  for (std::int32_t i = 0; i < length; ++i) {
    const float x = buffer[i];
    const float clamped = std::min(std::max(x, -limit), limit);
    buffer[i] = x != x ? 0.0f : clamped;
  }
}

void SanitizeInputBuffer(float limit, float* buffer, std::int32_t length) noexcept {
  // As SanitizeBuffer, by selects: |x| <= FLT_MAX is false for NaN and both
  // infinities.
  constexpr float kFinite = std::numeric_limits<float>::max();
  for (std::int32_t i = 0; i < length; ++i) {
    const float x = buffer[i];
    const float clamped = std::min(std::max(x, -limit), limit);
    buffer[i] = std::fabs(x) <= kFinite ? clamped : 0.0f;
  }
}

namespace {

// What each output mode takes into the output: the remix (wet), the input
// (dry), and the gain left to each band's loudest track (winner).
struct OutputModeGains {
  float wet;
  float dry;
  float winner;
};

// step: the output mode's step value, 0, 1/3, 2/3 or 1.
OutputModeGains GainsOfOutputMode(float step) noexcept {
  if (step < 0.25f) return {0.0f, 1.0f, 1.0f};   // Dry: the input alone
  if (step < 0.5f) return {1.0f, 0.0f, 1.0f};    // Mix: the remix
  if (step < 0.75f) return {1.0f, -1.0f, 1.0f};  // Difference: the remix less the input
  return {1.0f, 0.0f, 0.0f};                     // Unmasked: the remix without the loudest tracks
}

}  // namespace

void ApplyControls(RealtimeProcessor& processor, MixEngine& engine) noexcept {
  const float bypass =
      static_cast<float>(halvex::ToggleFromNormalized(Clamp01(processor.GetParameterValue(kBypass))));
  const OutputModeGains mode = GainsOfOutputMode(QuantizeStep4(processor.GetParameterValue(kOutputMode)));
  for (std::int32_t t = 0; t < kTrackCount; ++t) {
    engine.SetTrackGain(t, Clamp01(processor.GetParameterValue(static_cast<std::int32_t>(kTrackSwitch0) + t)));
  }
  // Bypass fades the remix out and the input in.
  engine.SetWetGain((1.0f - bypass) * mode.wet);
  engine.SetDryGain((1.0f - bypass) * mode.dry + bypass);
  engine.SetWinnerGain(mode.winner);
  engine.SetExponent(IntensityToFactor(processor.GetParameterValue(kIntensity)));
}

void RunMixEngine(RealtimeProcessor& processor, const float* const* const* tracks, float* const* outputs,
                  std::int32_t channels, std::int32_t n) noexcept {
  MixEngine& engine = processor.engine();
  const FrameContext context{&processor, channels, kTrackCount};
  engine.Process(tracks, n, outputs, context);
  for (std::int32_t ch = 0; ch < channels; ++ch) {
    if (outputs[ch] != nullptr) SanitizeBuffer(kSampleLimit, outputs[ch], n);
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
  frame.speed = SpeedFromNormalized(speed);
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
  SanitizeBuffer(kSampleLimit, &frame.input_energy[0][0], kPlane);
  SanitizeBuffer(kSampleLimit, &frame.output_energy[0][0], kPlane);
  SanitizeBuffer(kSampleLimit, &frame.change_energy[0][0], kPlane);
  SanitizeBuffer(kSampleLimit, &frame.masked_energy[0][0], kPlane);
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
