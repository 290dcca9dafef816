// Material for the offline host's tests: sound files made here with
// libsndfile, read back, and measured.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvanto::host::test {

constexpr double kPi = 3.14159265358979323846;

struct Sound {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved
  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  std::vector<float> channel(int c) const {
    std::vector<float> out(frames());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
    return out;
  }
};

inline bool WriteSound(const std::filesystem::path& path, const Sound& sound, int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT) {
  SF_INFO info{};
  info.samplerate = sound.rate;
  info.channels = sound.channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  const sf_count_t frames = static_cast<sf_count_t>(sound.frames());
  const bool ok = sf_writef_float(file, sound.samples.data(), frames) == frames;
  return sf_close(file) == 0 && ok;
}

inline Sound ReadSound(const std::filesystem::path& path) {
  SF_INFO info{};
  Sound sound;
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return sound;
  sound.rate = info.samplerate;
  sound.channels = info.channels;
  sound.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
  sf_readf_float(file, sound.samples.data(), info.frames);
  sf_close(file);
  return sound;
}

inline Sound Sine(int rate, int channels, double seconds, double hz, double amplitude = 0.5) {
  Sound sound{rate, channels, {}};
  const std::size_t n = static_cast<std::size_t>(std::llround(seconds * rate));
  for (std::size_t i = 0; i < n; ++i) {
    const float x = static_cast<float>(amplitude * std::sin(2 * kPi * hz * static_cast<double>(i) / rate));
    for (int c = 0; c < channels; ++c) sound.samples.push_back(x);
  }
  return sound;
}

// White noise from a fixed seed, different in each channel.
inline Sound Noise(int rate, int channels, double seconds, unsigned seed = 7, double amplitude = 0.25) {
  Sound sound{rate, channels, {}};
  const std::size_t n = static_cast<std::size_t>(std::llround(seconds * rate)) * static_cast<std::size_t>(channels);
  std::uint32_t state = seed;
  for (std::size_t i = 0; i < n; ++i) {
    state = state * 1664525u + 1013904223u;
    sound.samples.push_back(static_cast<float>(amplitude * (static_cast<double>(state >> 8) / (1 << 23) - 1.0)));
  }
  return sound;
}

// Frequency from the rising zero crossings between 10 % and 90 % of the signal.
inline double MeasuredHz(const std::vector<float>& x, int rate) {
  double first = -1, last = -1;
  int crossings = 0;
  for (std::size_t i = x.size() / 10; i + 1 < x.size() * 9 / 10; ++i) {
    if (x[i] < 0.0f && x[i + 1] >= 0.0f) {
      const double t = static_cast<double>(i) + x[i] / (x[i] - x[i + 1]);
      if (first < 0) first = t;
      last = t;
      ++crossings;
    }
  }
  return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

// The lag of y against x (y[i + lag] ~ x[i]) where their cross-correlation peaks.
inline long PeakLag(const std::vector<float>& x, const std::vector<float>& y, long max_lag) {
  long best = 0;
  double best_value = -1e300;
  const long n = static_cast<long>(std::min(x.size(), y.size()));
  for (long lag = -max_lag; lag <= max_lag; ++lag) {
    double sum = 0.0;
    for (long i = std::max(0L, -lag); i < n && i + lag < static_cast<long>(y.size()); ++i) {
      sum += static_cast<double>(x[static_cast<std::size_t>(i)]) * y[static_cast<std::size_t>(i + lag)];
    }
    if (sum > best_value) best_value = sum, best = lag;
  }
  return best;
}

inline double Peak(const std::vector<float>& x) {
  double p = 0.0;
  for (float v : x) p = std::max(p, std::fabs(static_cast<double>(v)));
  return p;
}

inline double Rms(const std::vector<float>& x) {
  double s = 0.0;
  for (float v : x) s += static_cast<double>(v) * v;
  return x.empty() ? 0.0 : std::sqrt(s / static_cast<double>(x.size()));
}

}  // namespace orvanto::host::test
