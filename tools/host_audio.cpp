#include "host_audio.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <filesystem>

namespace orvanto::host {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::string Format(const char* format, auto... values) {
  char text[512];
  std::snprintf(text, sizeof(text), format, values...);
  return text;
}

std::uint32_t Little32(const unsigned char* b) {
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

// The frames a RIFF WAVE header's data chunk claims, or -1 for other files.
// libsndfile quietly counts only what the file holds, so the claim is read
// from the header itself.
long long ClaimedWavFrames(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  unsigned char head[12];
  if (!file.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0) {
    return -1;
  }
  std::uint32_t block_align = 0;
  unsigned char chunk[8];
  while (file.read(reinterpret_cast<char*>(chunk), 8)) {
    const std::uint32_t size = Little32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      unsigned char format[16];
      if (!file.read(reinterpret_cast<char*>(format), 16)) return -1;
      block_align = format[12] | (format[13] << 8);
      file.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      return block_align > 0 ? static_cast<long long>(size / block_align) : -1;
    } else {
      file.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
    }
  }
  return -1;
}

}  // namespace

bool ReadTrack(const std::string& path, Track& track, std::vector<std::string>& warnings, std::string& error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    error = "cannot read " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  track.name = path;
  track.rate = track.file_rate = info.samplerate;
  track.file_channels = info.channels;
  const std::size_t channels = static_cast<std::size_t>(std::max(info.channels, 1));
  const sf_count_t claimed = std::max<sf_count_t>({info.frames, 0, ClaimedWavFrames(path)});
  std::vector<float> frames;
  sf_count_t held = 0;
  // Read in pieces: a header may claim more than the file holds.
  std::vector<float> piece(65536 * channels);
  for (;;) {
    sf_count_t got = sf_readf_float(file, piece.data(), 65536);
    if (got <= 0) break;
    frames.insert(frames.end(), piece.begin(), piece.begin() + static_cast<long>(got * static_cast<sf_count_t>(channels)));
    held += got;
  }
  sf_close(file);
  if (held < claimed) {
    warnings.push_back(Format("%s: the header claims %lld frames, the file holds %lld; the %lld are used", path.c_str(),
                              static_cast<long long>(claimed), static_cast<long long>(held),
                              static_cast<long long>(held)));
  }
  if (held == 0) warnings.push_back(path + " has no frames; its track stays silent");
  if (info.channels > 2) {
    warnings.push_back(Format("%s has %d channels; channels 1 and 2 are used as left and right", path.c_str(),
                              info.channels));
  }
  const std::size_t n = static_cast<std::size_t>(held);
  track.left.resize(n);
  track.right.resize(n);
  const std::size_t second = channels > 1 ? 1 : 0;
  for (std::size_t i = 0; i < n; ++i) {
    track.left[i] = frames[i * channels];
    track.right[i] = frames[i * channels + second];
  }
  return true;
}

std::vector<Track> DefaultTracks(int rate, double seconds) {
  const std::size_t n = static_cast<std::size_t>(seconds * rate);
  const char* names[6] = {"built-in bass", "built-in kick", "built-in pad", "built-in lead", "built-in noise band",
                          "built-in hiss"};
  std::vector<Track> tracks(6);
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    tracks[t].name = names[t];
    tracks[t].rate = tracks[t].file_rate = rate;
    tracks[t].file_channels = 2;
    tracks[t].left.assign(n, 0.0f);
    tracks[t].right.assign(n, 0.0f);
  }
  unsigned noise = 12345;
  auto white = [&noise]() {
    noise = noise * 1664525u + 1013904223u;
    return static_cast<float>(static_cast<int>(noise >> 9) - (1 << 22)) / static_cast<float>(1 << 22);
  };
  float low = 0, band = 0, hp_prev = 0, hp = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double time = static_cast<double>(i) / rate;
    double beat = std::fmod(time, 0.5);
    // Bass: 55 Hz with harmonics.
    float bass = static_cast<float>(0.3 * std::sin(2 * kPi * 55 * time) + 0.15 * std::sin(2 * kPi * 110 * time) +
                                    0.08 * std::sin(2 * kPi * 165 * time));
    // Kick: a falling sine every half second.
    float kick =
        static_cast<float>(0.6 * std::exp(-beat * 18) * std::sin(2 * kPi * (50 + 90 * std::exp(-beat * 30)) * beat));
    // Pad: a chord around 200-800 Hz.
    float pad = static_cast<float>(0.12 * (std::sin(2 * kPi * 220 * time) + std::sin(2 * kPi * 277.2 * time) +
                                           std::sin(2 * kPi * 329.6 * time) + std::sin(2 * kPi * 440 * time)));
    // Lead: a vibrato tone around 880 Hz.
    float lead = static_cast<float>(0.2 * std::sin(2 * kPi * 880 * time + 3 * std::sin(2 * kPi * 5 * time)));
    // Noise beds: a band around 1-3 kHz and a bright hiss.
    float w = white();
    low += 0.25f * (w - low);
    band = low - band * 0.2f;
    hp = 0.9f * (hp + w - hp_prev);
    hp_prev = w;
    float values[6] = {bass, kick, pad, lead, 0.25f * band, 0.08f * hp};
    for (int t = 0; t < 6; ++t) {
      float pan = 0.5f + 0.12f * static_cast<float>(t - 2);
      tracks[static_cast<std::size_t>(t)].left[i] = values[t] * (1.0f - pan) * 1.4f;
      tracks[static_cast<std::size_t>(t)].right[i] = values[t] * pan * 1.4f;
    }
  }
  return tracks;
}

NonFinite FindNonFinite(const Track& track) {
  NonFinite found;
  const bool mono = track.file_channels == 1;
  for (std::size_t i = 0; i < track.frames(); ++i) {
    const int bad = !std::isfinite(track.left[i]) + (!mono && !std::isfinite(track.right[i]));
    if (bad == 0) continue;
    if (found.count == 0) found.first = i;
    found.count += static_cast<std::size_t>(bad);
  }
  return found;
}

void SilenceNonFinite(Track& track) {
  for (std::vector<float>* channel : {&track.left, &track.right}) {
    for (float& x : *channel) {
      if (!std::isfinite(x)) x = 0.0f;
    }
  }
}

bool Resample(Track& track, int rate, std::string& error) {
  if (track.rate == rate) return true;
  if (track.rate <= 0 || rate <= 0) {
    error = track.name + ": no rate to resample from";
    return false;
  }
  const std::size_t in_frames = track.frames();
  const std::size_t out_frames =
      static_cast<std::size_t>(std::llround(static_cast<double>(in_frames) * rate / track.rate));
  std::vector<float> in(2 * in_frames), out(2 * out_frames + 2);
  for (std::size_t i = 0; i < in_frames; ++i) {
    in[2 * i] = track.left[i];
    in[2 * i + 1] = track.right[i];
  }
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  std::size_t done = 0;
  const soxr_error_t failure = soxr_oneshot(track.rate, rate, 2, in.data(), in_frames, nullptr, out.data(),
                                            out_frames, &done, &io, &quality, nullptr);
  if (failure != nullptr) {
    error = track.name + ": resampling failed: " + failure;
    return false;
  }
  // The resampler may stop a frame short; the rest is silence.
  track.left.assign(out_frames, 0.0f);
  track.right.assign(out_frames, 0.0f);
  for (std::size_t i = 0; i < std::min(done, out_frames); ++i) {
    track.left[i] = out[2 * i];
    track.right[i] = out[2 * i + 1];
  }
  track.rate = rate;
  return true;
}

WavWriter::~WavWriter() { Discard(); }

bool WavWriter::Open(const std::string& path, int rate, std::string& error) {
  Discard();
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  file_ = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file_ == nullptr) {
    error = "cannot write " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  path_ = path;
  return true;
}

bool WavWriter::WriteAndClose(const std::vector<float>& left, const std::vector<float>& right, std::string& error) {
  if (file_ == nullptr) {
    error = "no file open";
    return false;
  }
  std::vector<float> frames(left.size() * 2);
  for (std::size_t i = 0; i < left.size(); ++i) {
    frames[2 * i] = left[i];
    frames[2 * i + 1] = i < right.size() ? right[i] : left[i];
  }
  const sf_count_t wanted = static_cast<sf_count_t>(left.size());
  const sf_count_t written = sf_writef_float(file_, frames.data(), wanted);
  if (written != wanted) error = "cannot write " + path_ + ": " + sf_strerror(file_);
  const bool closed = sf_close(file_) == 0;
  file_ = nullptr;
  if (written == wanted && !closed) error = "cannot finish " + path_;
  if (written == wanted && closed) return true;
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
  return false;
}

void WavWriter::Discard() {
  if (file_ == nullptr) return;
  sf_close(file_);
  file_ = nullptr;
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

Levels MeasureLevels(const std::vector<float>& left, const std::vector<float>& right) {
  double peak = 0.0, sum = 0.0;
  std::size_t count = 0;
  for (const std::vector<float>* channel : {&left, &right}) {
    for (float x : *channel) {
      const double v = static_cast<double>(x);
      peak = std::max(peak, std::fabs(v));
      sum += v * v;
    }
    count += channel->size();
  }
  Levels levels;
  if (peak > 0.0) levels.peak_dbfs = 20.0 * std::log10(peak);
  if (sum > 0.0 && count > 0) levels.rms_dbfs = 10.0 * std::log10(sum / static_cast<double>(count));
  return levels;
}

std::string DecibelText(double dbfs) {
  if (dbfs <= -1e8) return "-inf dBFS";
  return Format("%.1f dBFS", dbfs);
}

}  // namespace orvanto::host

#include "halvex/dft.h"

namespace orvanto::host {
namespace {

// Power in each bin of length/2 + 1, summed over windows and channels.
std::vector<double> PowerSpectrum(const std::vector<float>& left, const std::vector<float>& right, int length) {
  const std::size_t n = static_cast<std::size_t>(length);
  std::vector<double> power(n / 2 + 1, 0.0), window(n), frame(n), spectrum(n + 2);
  for (std::size_t i = 0; i < n; ++i) window[i] = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / length);
  halvex::RealDft<double> dft(length);
  for (const std::vector<float>* channel : {&left, &right}) {
    // Windows start every half length; the last ones run into silence.
    for (std::size_t start = 0; start < channel->size(); start += n / 2) {
      for (std::size_t i = 0; i < n; ++i) {
        frame[i] = start + i < channel->size() ? window[i] * static_cast<double>((*channel)[start + i]) : 0.0;
      }
      dft.Forward(frame.data(), spectrum.data());
      for (std::size_t k = 0; k <= n / 2; ++k) power[k] += spectrum[2 * k] * spectrum[2 * k] + spectrum[2 * k + 1] * spectrum[2 * k + 1];
    }
  }
  return power;
}

}  // namespace

std::vector<double> BandChangesDb(const std::vector<float>& from_left, const std::vector<float>& from_right,
                                  const std::vector<float>& to_left, const std::vector<float>& to_right, int rate,
                                  const std::vector<float>& edges) {
  constexpr int kLength = 8192;
  const std::size_t bands = edges.size() > 1 ? edges.size() - 1 : 0;
  std::vector<double> change(bands, std::nan(""));
  if (bands == 0 || rate <= 0) return change;
  const std::vector<double> from = PowerSpectrum(from_left, from_right, kLength);
  const std::vector<double> to = PowerSpectrum(to_left, to_right, kLength);
  std::vector<double> from_band(bands, 0.0), to_band(bands, 0.0);
  for (std::size_t k = 1; k < from.size(); ++k) {
    const double hz = static_cast<double>(k) * rate / kLength;
    for (std::size_t b = 0; b < bands; ++b) {
      if (hz >= edges[b] && hz < edges[b + 1]) {
        from_band[b] += from[k];
        to_band[b] += to[k];
        break;
      }
    }
  }
  double top = 0.0;
  for (double p : from_band) top = std::max(top, p);
  for (std::size_t b = 0; b < bands; ++b) {
    if (top <= 0.0 || from_band[b] < top * 1e-6) continue;
    change[b] = to_band[b] > 0.0 ? 10.0 * std::log10(to_band[b] / from_band[b]) : -300.0;
  }
  return change;
}

}  // namespace orvanto::host
