// Drives the mix engine once per host block: runs it, makes the outputs safe
// and maps the current parameter values into its controls for the next
// block. Also builds the analysis frame of every engine block.
#pragma once

#include <cstdint>

namespace orvanto {

class MixEngine;
class RealtimeProcessor;
struct FrameContext;

// The largest magnitude a sample or a frame's energy keeps on its way in and
// out of the engine: finite, and far above any level a track carries.
inline constexpr float kSampleLimit = 1e9f;

// Values below -limit become -limit, above +limit become +limit, NaN 0.
void SanitizeBuffer(float limit, float* buffer, std::int32_t length) noexcept;
// For samples entering the engine: NaN and both infinities become 0 (an
// infinity clamped to the limit would burst through the band rule for a
// whole envelope time), then the limit as above.
void SanitizeInputBuffer(float limit, float* buffer, std::int32_t length) noexcept;

// The audio path (processing thread; no allocation, no lock), as the two below.
void RunMixEngine(RealtimeProcessor& processor, const float* const* const* tracks, float* const* outputs,
                  std::int32_t channels, std::int32_t n) noexcept;

// Maps the processor's current values into the engine's controls.
void ApplyControls(RealtimeProcessor& processor, MixEngine& engine) noexcept;

struct AnalysisFrame;

// Fills a frame from the engine's last envelopes and the given header values
// (compensation, speed and output mode as normalised parameter values).
void FillAnalysisFrame(AnalysisFrame& frame, const MixEngine& engine, std::int32_t channels, std::int32_t tracks,
                       std::int32_t sample_rate, float compensation, float speed, float output_mode) noexcept;

// Builds the frame of the engine block just processed and pushes it into the
// processor's analysis queue; dropped when the queue is full or the context
// names no processor.
void WriteAnalysisFrame(const FrameContext& context, const MixEngine& engine) noexcept;

}  // namespace orvanto
