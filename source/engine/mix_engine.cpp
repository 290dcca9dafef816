#include "engine/mix_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/engine_driver.h"
#include "halvex/erb_bands.h"
#include "halvex/fir_design.h"
#include "halvex/numeric.h"

namespace orvanto {

namespace {

// Half a time span in samples, rounded up to a multiple of m.
std::int32_t SmoothingLength(std::int32_t sample_rate, float time, std::int32_t m) {
  const auto half = static_cast<std::int64_t>(std::trunc(static_cast<float>(sample_rate) * time * -0.5f));
  const std::uint32_t num = static_cast<std::uint32_t>(static_cast<std::int64_t>(m) - 1 - half);
  return m * static_cast<std::int32_t>(num / static_cast<std::uint32_t>(m));
}

// Adds a track's envelope energy and keeps the loudest track of each point
// (the lower of equals). The winner is chosen by a mask, not a branch (which
// the compiler would make of a select), so that the loop vectorises.
void AddTrackPeak(const float* __restrict env, std::int32_t m, std::int32_t t, float* __restrict energy,
                  float* __restrict peak, std::int32_t* __restrict winner) {
  for (std::int32_t k = 0; k < m; ++k) {
    const float e = env[k];
    const float p = peak[k];
    energy[k] += e * e;
    const std::int32_t louder = e > p ? -1 : 0;
    winner[k] = (t & louder) | (winner[k] & ~louder);
    peak[k] = e > p ? e : p;
  }
}

}  // namespace

std::vector<float> GainKernel(std::int32_t n, std::int32_t r) {
  std::vector<float> h(static_cast<std::size_t>(n));
  halvex::HannWindow(n, h.data(), 1.0 / n);
  std::vector<float> k(static_cast<std::size_t>(n + r - 1), 0.0f);
  for (std::int32_t i = 0; i < n; ++i) {
    for (std::int32_t j = 0; j < r; ++j) k[static_cast<std::size_t>(i + j)] += h[static_cast<std::size_t>(i)];
  }
  return k;
}

MixEngineConfig::MixEngineConfig(const RealtimeProcessorConfig& config)
    : channel_count(config.channels), sample_rate(config.sample_rate) {
  // Below 800 Hz the coarsest decimation would be 0.
  if (config.sample_rate < 800) throw std::invalid_argument("sample rate out of range");
  fir_length = static_cast<std::int32_t>(
      1 - 2 * static_cast<std::int64_t>(std::trunc(static_cast<double>(sample_rate) * -0.02 * 0.5)));
  max_decimation = static_cast<std::int32_t>(halvex::CeilPowerOf2(static_cast<std::uint32_t>(sample_rate / 800)));
}

MixEngine::MixEngine(const MixEngineConfig& config) : config_(config) {
  const std::int32_t tracks = config_.track_count;
  const std::int32_t channels = config_.channel_count;
  const std::int32_t fs = config_.sample_rate;
  const std::int32_t md = config_.max_decimation;
  const std::int32_t fir = config_.fir_length;
  if (md < 1 || fir < 1) throw std::invalid_argument("engine configuration out of range");

  track_gains_ = halvex::AlignedBuffer<float>(static_cast<std::uint32_t>(tracks), 1.0f);
  bands_ = halvex::CreateErbBands(1.0f, fs);
  if (bands_.empty()) throw std::invalid_argument("no bands at this sample rate");
  const auto band_count = static_cast<std::int32_t>(bands_.size());

  block_len_ = md * static_cast<std::int32_t>((2u * static_cast<std::uint32_t>(fir) - 1u + static_cast<std::uint32_t>(md)) /
                                              static_cast<std::uint32_t>(md));
  const auto block = static_cast<std::uint32_t>(block_len_);

  for (std::int32_t i = 0; i < channels * band_count; ++i) {
    last_out_env_.emplace_back(static_cast<std::uint32_t>(tracks));
    last_env_.emplace_back(static_cast<std::uint32_t>(tracks));
  }
  for (std::int32_t ch = 0; ch < channels; ++ch) last_winner_.emplace_back(static_cast<std::uint32_t>(band_count));
  for (std::int32_t t = 0; t < tracks; ++t) silent_run_.emplace_back(static_cast<std::uint32_t>(channels));
  for (std::int32_t i = 0; i < tracks * channels; ++i) input_.emplace_back(block);
  for (std::int32_t ch = 0; ch < channels; ++ch) output_.emplace_back(block);
  synth_ = halvex::AlignedBuffer<float>(block);
  analysis_ptrs_.assign(static_cast<std::size_t>(band_count), nullptr);
  synthesis_ptrs_.assign(static_cast<std::size_t>(band_count), nullptr);

  band_configs_ = halvex::DesignErbBands(bands_, fs, fir, md);

  {
    // Slots of block / D samples, rounded up to 64 bytes.
    std::vector<std::size_t> slot(static_cast<std::size_t>(band_count));
    std::size_t total = 0;
    for (std::int32_t b = 0; b < band_count; ++b) {
      slot[static_cast<std::size_t>(b)] = (static_cast<std::size_t>(block_len_ / band_configs_[b].decimation) + 7) / 8 * 8;
      total += slot[static_cast<std::size_t>(b)] * static_cast<std::size_t>(tracks);
    }
    band_arena_ = halvex::AlignedBuffer<Complex>(static_cast<std::uint32_t>(total));
    band_signals_.assign(static_cast<std::size_t>(tracks * band_count), nullptr);
    Complex* next = band_arena_.data();
    for (std::int32_t b = 0; b < band_count; ++b) {
      for (std::int32_t t = 0; t < tracks; ++t) {
        band_signals_[static_cast<std::size_t>(t * band_count + b)] = next;
        next += slot[static_cast<std::size_t>(b)];
      }
    }
  }

  {
    const halvex::FirFilterBank prototype(band_configs_);
    filter_banks_.assign(static_cast<std::size_t>(tracks * channels), prototype);
    bank_workspace_.Reserve(prototype);
  }

  env_len_ = SmoothingLength(fs, config_.envelope_time, md);
  gain_len_ = SmoothingLength(fs, config_.gain_time, md);

  std::vector<halvex::FftFirFilter> env_prototypes;
  std::vector<halvex::FftFirFilter> gain_prototypes;
  std::vector<halvex::DelayLine> delay_prototypes;
  for (const auto& band : band_configs_) {
    const std::int32_t d = band.decimation;
    const std::int32_t r = md / d;
    {
      const std::int32_t n = 2 * env_len_ / d + 1;
      std::vector<float> h(static_cast<std::size_t>(n));
      halvex::HannWindow(n, h.data(), 1.0 / n);
      halvex::FftFirFilter filter(n);
      filter.SetFir(h.data(), h.data() + n);
      filter.DropOwnScratch();  // they run on fir_workspace_
      env_prototypes.push_back(std::move(filter));
    }
    {
      const std::vector<float> k = GainKernel(2 * gain_len_ / d + 1, r);
      halvex::FftFirFilter filter(static_cast<std::int32_t>(k.size()));
      filter.SetFir(k.data(), k.data() + k.size());
      filter.DropOwnScratch();
      gain_prototypes.push_back(std::move(filter));
    }
    delay_prototypes.emplace_back((env_len_ + gain_len_) / d);
  }
  for (const auto& filter : env_prototypes) fir_workspace_.Reserve(filter);
  for (const auto& filter : gain_prototypes) fir_workspace_.Reserve(filter);
  for (std::int32_t ch = 0; ch < channels; ++ch) {
    for (std::int32_t b = 0; b < band_count; ++b) {
      gain_filters_.emplace_back(static_cast<std::size_t>(tracks), gain_prototypes[static_cast<std::size_t>(b)]);
      band_delays_.emplace_back(static_cast<std::size_t>(tracks), delay_prototypes[static_cast<std::size_t>(b)]);
    }
    for (std::int32_t t = 0; t < tracks; ++t) env_filters_.emplace_back(env_prototypes);
  }

  env_ = halvex::AlignedBuffer<float>(static_cast<std::uint32_t>(band_count * tracks * (block_len_ / md)));
  for (std::int32_t t = 0; t < tracks; ++t) {
    out_env_.emplace_back(block);
    gains_.emplace_back(block);
  }
  energy_in_ = halvex::AlignedBuffer<float>(block);
  energy_out_ = halvex::AlignedBuffer<float>(block);
  peak_ = halvex::AlignedBuffer<float>(block);
  work_ = halvex::AlignedBuffer<float>(block);
  winner_ = halvex::AlignedBuffer<std::int32_t>(block);
  active_.assign(static_cast<std::size_t>(tracks * channels), 0);
}

MixEngine::~MixEngine() = default;

std::int32_t MixEngine::latency() const noexcept {
  return 2 * (config_.fir_length / 2) + gain_len_ + env_len_ + block_len_;
}

std::uint64_t MixEngine::active_limit() const noexcept {
  return 2 * (static_cast<std::uint64_t>(config_.fir_length) + gain_len_ + block_len_ + env_len_) + 2;
}

bool MixEngine::IsActive(std::int32_t track, std::int32_t channel) const noexcept {
  return static_cast<std::uint64_t>(silent_run_[track][channel]) < active_limit();
}

void MixEngine::Process(const float* const* const* tracks, std::int32_t n, float* const* outputs,
                        const FrameContext& context) noexcept {
  if (n <= 0) return;
  const std::int32_t channels = config_.channel_count;
  const float threshold = silence_threshold_;
  std::int32_t pos = 0;
  while (pos < n) {
    const std::int32_t chunk = std::min(n - pos, block_len_ - fill_);
    const auto bytes = static_cast<std::size_t>(chunk) * sizeof(float);
    for (std::int32_t ch = 0; ch < channels; ++ch) {
      for (std::int32_t t = 0; t < config_.track_count; ++t) {
        const float* in = tracks[t] != nullptr ? tracks[t][ch] : nullptr;
        float* dst = input_[TrackChannel(t, ch)].data() + fill_;
        std::int64_t& run = silent_run_[t][ch];
        if (in != nullptr) {
          std::memcpy(dst, in + pos, bytes);
          // A count rather than a flag, so that the loop vectorises.
          std::int32_t loud = 0;
          for (std::int32_t i = 0; i < chunk; ++i) loud += std::fabs(dst[i]) >= threshold ? 1 : 0;
          run = loud != 0 ? 0 : run + chunk;
        } else {
          // Once a whole block has been zeroed the buffer is silent already.
          if (run < block_len_) std::memset(dst, 0, bytes);
          run += chunk;
        }
      }
      if (outputs[ch] != nullptr) std::memcpy(outputs[ch] + pos, output_[ch].data() + fill_, bytes);
    }
    fill_ += chunk;
    pos += chunk;
    if (fill_ == block_len_) {
      ProcessEngineBlock();
      WriteAnalysisFrame(context, *this);
      fill_ = 0;
    }
  }
}

void MixEngine::ProcessEngineBlock() {
  const std::int32_t channels = config_.channel_count;
  const std::int32_t tracks = config_.track_count;
  const auto band_count = static_cast<std::int32_t>(bands_.size());
  for (std::int32_t ch = 0; ch < channels; ++ch) {
    for (std::int32_t t = 0; t < tracks; ++t) {
      const bool active = IsActive(t, ch);
      active_[TrackChannel(t, ch)] = active ? 1 : 0;
      if (!active) continue;
      for (std::int32_t b = 0; b < band_count; ++b) analysis_ptrs_[b] = band_signals_[t * band_count + b];
      const float* in = input_[TrackChannel(t, ch)].data();
      filter_banks_[TrackChannel(t, ch)].Analyze(in, in + block_len_, analysis_ptrs_.data(), bank_workspace_);
      ComputeEnvelopes(ch, t);
    }
    for (std::int32_t b = 0; b < band_count; ++b) ProcessBand(ch, b);

    float* out = output_[ch].data();
    std::memset(out, 0, static_cast<std::size_t>(block_len_) * sizeof(float));
    for (std::int32_t t = 0; t < tracks; ++t) {
      const float gain = track_gains_[t];
      if (!active_[TrackChannel(t, ch)] || gain == 0.0f) continue;
      for (std::int32_t b = 0; b < band_count; ++b) synthesis_ptrs_[b] = band_signals_[t * band_count + b];
      filter_banks_[TrackChannel(t, ch)].Synthesize(synthesis_ptrs_.data(), block_len_, synth_.data(), bank_workspace_);
      const float* s = synth_.data();
      for (std::int32_t i = 0; i < block_len_; ++i) out[i] += s[i] * gain;
    }
  }
}

// Envelopes at the coarsest rate of one track's bands, from its fresh band
// signals.
void MixEngine::ComputeEnvelopes(std::int32_t ch, std::int32_t t) {
  const auto band_count = static_cast<std::int32_t>(bands_.size());
  const std::int32_t m = block_len_ / config_.max_decimation;
  float* work = work_.data();
  std::vector<halvex::FftFirFilter>& filters = env_filters_[static_cast<std::size_t>(ch * config_.track_count + t)];
  for (std::int32_t b = 0; b < band_count; ++b) {
    const std::int32_t d = band_configs_[b].decimation;
    const std::int32_t r = config_.max_decimation / d;
    const std::int32_t l = block_len_ / d;
    const Complex* z = band_signals_[t * band_count + b];
    for (std::int32_t i = 0; i < l; ++i) work[i] = z[i].real() * z[i].real() + z[i].imag() * z[i].imag();
    filters[b].Process(work, work + l, work, fir_workspace_);
    float* env = EnvRow(b, t);
    for (std::int32_t k = 0; k < m; ++k) env[k] = std::sqrt(std::max(work[k * r], 0.0f));
  }
}

void MixEngine::ProcessBand(std::int32_t ch, std::int32_t b) {
  const std::int32_t tracks = config_.track_count;
  const auto band_count = static_cast<std::int32_t>(bands_.size());
  const std::int32_t d = band_configs_[b].decimation;
  const std::int32_t r = config_.max_decimation / d;
  const std::int32_t l = block_len_ / d;
  const std::int32_t m = block_len_ / config_.max_decimation;
  float* work = work_.data();
  float* energy_in = energy_in_.data();
  float* energy_out = energy_out_.data();
  float* peak = peak_.data();
  std::int32_t* winner = winner_.data();
  const std::uint8_t* active = active_.data() + ch;  // stride channels
  const std::int32_t channels = config_.channel_count;

  // Total energy and the loudest track; ties go to the lower track.
  std::fill(energy_in, energy_in + m, 0.0f);
  std::fill(peak, peak + m, 0.0f);
  std::fill(winner, winner + m, -1);
  for (std::int32_t t = 0; t < tracks; ++t) {
    if (active[t * channels]) AddTrackPeak(EnvRow(b, t), m, t, energy_in, peak, winner);
  }
  for (std::int32_t k = 0; k < m; ++k) peak[k] = 1.0f / (peak[k] + 1e-37f);

  // The band rule, then the renormalisation to the band's energy.
  std::fill(energy_out, energy_out + m, 0.0f);
  const float power = exponent_ - 1.0f;
  // pow(x, 1) is x and pow(x, 0) is 1, so the default intensity (power 1)
  // and the neutral one skip the call with the same bits.
  const auto rule = [&](auto gain_of) {
    for (std::int32_t t = 0; t < tracks; ++t) {
      if (!active[t * channels]) continue;
      const float* env = EnvRow(b, t);
      float* gains = gains_[t].data();
      float* out_env = out_env_[t].data();
      for (std::int32_t k = 0; k < m; ++k) {
        gains[k] = gain_of(env[k] * peak[k]);
        out_env[k] = env[k] * gains[k];
        energy_out[k] += out_env[k] * out_env[k];
      }
    }
  };
  if (power == 1.0f) {
    rule([](float x) { return x; });
  } else if (power == 0.0f) {
    rule([](float) { return 1.0f; });
  } else {
    rule([power](float x) { return std::pow(x, power); });
  }
  const float wet = wet_gain_;
  const float dry = dry_gain_;
  if (wet != 0.0f) {
    for (std::int32_t k = 0; k < m; ++k) energy_in[k] = 4.0f * wet * std::sqrt(energy_in[k] / (energy_out[k] + 1e-37f));
  }
  if (winner_gain_ != 1.0f) {
    for (std::int32_t k = 0; k < m; ++k) {
      if (winner[k] >= 0) gains_[winner[k]][k] *= winner_gain_;
    }
  }

  // Smoothed, interpolated gains on the delayed band signals.
  for (std::int32_t t = 0; t < tracks; ++t) {
    if (!active[t * channels]) continue;
    float* gains = gains_[t].data();
    std::fill(work, work + l, 0.0f);
    for (std::int32_t k = 0; k < m; ++k) {
      float g = wet != 0.0f ? gains[k] * energy_in[k] : 0.0f;
      if (dry != 0.0f) g += 4.0f * dry;
      work[k * r] = g;
    }
    halvex::DelayLine& delay = band_delays_[ch * band_count + b][t];
    delay.Prefetch();  // its history is cold; the gain filter's transforms hide the miss
    gain_filters_[ch * band_count + b][t].Process(work, work + l, gains, fir_workspace_);
    delay.ProcessScaled(band_signals_[t * band_count + b], l, gains);
  }

  // For the analysis frame. A track inactive on this channel keeps its last
  // values here: its envelope rows hold another band's or channel's values.
  last_winner_[ch][b] = winner[m - 1];
  float* last_env = last_env_[ch * band_count + b].data();
  float* last_out_env = last_out_env_[ch * band_count + b].data();
  for (std::int32_t t = 0; t < tracks; ++t) {
    if (!active[t * channels]) continue;
    last_env[t] = EnvRow(b, t)[m - 1];
    last_out_env[t] = out_env_[t][m - 1];
  }
}

}  // namespace orvanto
