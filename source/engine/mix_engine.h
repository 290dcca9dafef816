// The band-wise remix: 32 tracks split into ERB-wide complex bands; in each
// band every track's gain follows its envelope relative to the band's loudest
// track; the weighted bands are resynthesised and summed. The output is one
// engine block late on top of the filters' own delay.
#pragma once

#include <complex>
#include <cstdint>
#include <utility>
#include <vector>

#include "halvex/aligned_buffer.h"
#include "halvex/fft_fir_filter.h"
#include "halvex/fir_filter_bank.h"
#include "engine/realtime_processor_config.h"

namespace orvanto {

class RealtimeProcessor;

struct MixEngineConfig {
  std::int32_t track_count = 32;
  std::int32_t channel_count = 2;
  std::int32_t sample_rate = 44100;
  std::int32_t fir_length = 883;
  std::int32_t max_decimation = 64;
  float envelope_time = 0.02f;
  float gain_time = 0.02f;

  MixEngineConfig() = default;
  // Throws std::invalid_argument for a sample rate below 800 Hz (the
  // decimation rule would divide by zero).
  explicit MixEngineConfig(const RealtimeProcessorConfig& config);
};

// The gain smoothing kernel of a band decimated r times less than the
// coarsest: a Hann window of n taps (scaled by 1 / n) summed over a box of r
// taps, so gains set at every r-th sample come out as a smooth curve whose
// r phases weigh alike.
std::vector<float> GainKernel(std::int32_t n, std::int32_t r);

// Where an engine block's analysis frame goes.
struct FrameContext {
  RealtimeProcessor* processor = nullptr;  // null: no frame is written
  std::int32_t channel_count = 0;
  std::int32_t track_count = 32;
};

class MixEngine {
 public:
  explicit MixEngine(const MixEngineConfig& config);
  MixEngine(const MixEngine&) = delete;
  MixEngine& operator=(const MixEngine&) = delete;
  ~MixEngine();

  // tracks[t][ch]: n samples, or null for a silent channel; outputs[ch]: room
  // for n samples (a null channel is not written). n <= 0 does nothing.
  // The audio path, on the processing thread: allocates nothing and takes no
  // lock (every buffer, filter and scratch is sized at construction).
  void Process(const float* const* const* tracks, std::int32_t n, float* const* outputs,
               const FrameContext& context) noexcept;

  void SetTrackGain(std::int32_t track, float gain) noexcept { track_gains_[track] = gain; }
  void SetWinnerGain(float gain) noexcept { winner_gain_ = gain; }
  void SetDryGain(float gain) noexcept { dry_gain_ = gain; }
  void SetWetGain(float gain) noexcept { wet_gain_ = gain; }
  void SetExponent(float exponent) noexcept { exponent_ = exponent; }
  void SetSilenceThreshold(float threshold) noexcept { silence_threshold_ = threshold; }

  const MixEngineConfig& config() const noexcept { return config_; }
  std::int32_t fir_length() const noexcept { return config_.fir_length; }
  std::int32_t block_len() const noexcept { return block_len_; }
  std::int32_t env_len() const noexcept { return env_len_; }
  std::int32_t gain_len() const noexcept { return gain_len_; }
  // 2 * (fir_length / 2) + gain_len + env_len + block_len.
  std::int32_t latency() const noexcept;
  std::int32_t band_count() const noexcept { return static_cast<std::int32_t>(bands_.size()); }
  const std::vector<std::pair<float, float>>& bands() const noexcept { return bands_; }
  const std::vector<halvex::FirFilterBank::BandConfig>& band_configs() const noexcept { return band_configs_; }
  float silence_threshold() const noexcept { return silence_threshold_; }
  float wet_gain() const noexcept { return wet_gain_; }
  float dry_gain() const noexcept { return dry_gain_; }
  float exponent() const noexcept { return exponent_; }
  float winner_gain() const noexcept { return winner_gain_; }
  float track_gain(std::int32_t track) const noexcept { return track_gains_[track]; }
  // Samples a track stays active on a channel after it fell silent.
  std::uint64_t active_limit() const noexcept;
  bool IsActive(std::int32_t track, std::int32_t channel) const noexcept;
  std::int32_t env_taps(std::int32_t band) const noexcept { return env_filters_[0][band].taps(); }
  std::int32_t gain_taps(std::int32_t band) const noexcept { return gain_filters_[band][0].taps(); }
  std::int32_t band_delay(std::int32_t band) const noexcept { return band_delays_[band][0].delay(); }

  // Envelopes at the last point of the last engine block: [channel][band][track].
  float last_env(std::int32_t channel, std::int32_t band, std::int32_t track) const noexcept {
    return last_env_[channel * band_count() + band][track];
  }
  float last_out_env(std::int32_t channel, std::int32_t band, std::int32_t track) const noexcept {
    return last_out_env_[channel * band_count() + band][track];
  }
  std::int32_t last_winner(std::int32_t channel, std::int32_t band) const noexcept {
    return last_winner_[channel][band];
  }

 private:
  using Complex = std::complex<float>;

  void ProcessEngineBlock();
  void ComputeEnvelopes(std::int32_t ch, std::int32_t t);
  void ProcessBand(std::int32_t ch, std::int32_t b);
  float* EnvRow(std::int32_t b, std::int32_t t) noexcept {
    return env_.data() + static_cast<std::size_t>(b * config_.track_count + t) * (block_len_ / config_.max_decimation);
  }

  // [track][channel] flattened as track * channels + channel, and
  // [track][channel][band] as (track * channels + channel) * bands + band.
  std::size_t TrackChannel(std::int32_t t, std::int32_t ch) const noexcept {
    return static_cast<std::size_t>(t) * config_.channel_count + ch;
  }
  std::size_t TrackChannelBand(std::int32_t t, std::int32_t ch, std::int32_t b) const noexcept {
    return TrackChannel(t, ch) * bands_.size() + b;
  }

  MixEngineConfig config_;
  float wet_gain_ = 1.0f;
  float dry_gain_ = 0.0f;
  float exponent_ = 1.0f;
  float winner_gain_ = 1.0f;
  float silence_threshold_ = 0.0f;
  halvex::AlignedBuffer<float> track_gains_;
  std::vector<std::pair<float, float>> bands_;
  std::vector<halvex::AlignedBuffer<float>> last_out_env_;        // [ch * B + b][track]
  std::vector<halvex::AlignedBuffer<float>> last_env_;            // [ch * B + b][track]
  std::vector<halvex::AlignedBuffer<std::int32_t>> last_winner_;  // [ch][band]
  std::vector<halvex::AlignedBuffer<std::int64_t>> silent_run_;   // [track][ch]
  std::int32_t block_len_ = 0;
  std::vector<halvex::AlignedBuffer<float>> input_;               // [track * C + ch]
  std::vector<halvex::AlignedBuffer<float>> output_;              // [ch]
  halvex::AlignedBuffer<float> synth_;
  std::int32_t fill_ = 0;
  // One block of each band signal, [track * B + band] pointing into one
  // arena laid out band by band, so that a band's tracks lie together.
  halvex::AlignedBuffer<Complex> band_arena_;
  std::vector<Complex*> band_signals_;
  std::vector<Complex*> analysis_ptrs_;
  std::vector<const Complex*> synthesis_ptrs_;
  std::vector<halvex::FirFilterBank> filter_banks_;               // [track * C + ch]
  halvex::FirFilterBankWorkspace bank_workspace_;                 // their scratch
  // Per band, in the order ProcessBand visits them, so that one band's
  // state for all tracks lies together: [ch * B + band][track].
  std::vector<std::vector<halvex::DelayLine>> band_delays_;
  std::vector<std::vector<halvex::FftFirFilter>> gain_filters_;
  // The envelope filters in the order ComputeEnvelopes visits them, a
  // track's bands together: [ch * tracks + track][band].
  std::vector<std::vector<halvex::FftFirFilter>> env_filters_;
  halvex::FftFirWorkspace fir_workspace_;  // scratch of all the filters above
  std::vector<halvex::FirFilterBank::BandConfig> band_configs_;
  std::int32_t env_len_ = 0;
  std::int32_t gain_len_ = 0;
  // Envelope points of the current block, [band][track] rows of M, filled
  // right after each track's analysis while its band signals are in cache.
  halvex::AlignedBuffer<float> env_;
  std::vector<halvex::AlignedBuffer<float>> out_env_;
  std::vector<halvex::AlignedBuffer<float>> gains_;
  halvex::AlignedBuffer<float> energy_in_;
  halvex::AlignedBuffer<float> energy_out_;
  halvex::AlignedBuffer<float> peak_;
  halvex::AlignedBuffer<float> work_;
  halvex::AlignedBuffer<std::int32_t> winner_;
  std::vector<std::uint8_t> active_;                              // [track * C + ch], this block
};

}  // namespace orvanto
