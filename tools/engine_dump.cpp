// Engine output dumps for checking that a change to the engine's inner loops
// keeps its output: runs the mix engine on a fixed set of 32 tracks (noise,
// tones, silent and intermittent tracks) through every gain-rule branch, and
// writes the output and the per-block analysis values; or compares two dumps.
//
//   orvanto-engine-dump write <file> <rate> <channels>
//   orvanto-engine-dump compare <reference> <candidate> [tolerance]
//   orvanto-engine-dump run <rate> <channels> <seconds>
//
// "compare" prints the largest difference of each stream relative to the
// reference's RMS and fails above the tolerance (2e-7 unless given).
// "write" also checks that host blocks of other sizes give the same bits.
// "run" only runs the engine, in host blocks of 512 (for profilers and
// instruction counts).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/mix_engine.h"

namespace {

using orvanto::FrameContext;
using orvanto::MixEngine;
using orvanto::MixEngineConfig;

constexpr int kTracks = 32;

struct Dump {
  std::int32_t rate = 0;
  std::int32_t channels = 0;
  std::vector<float> audio;     // [sample][channel]
  std::vector<float> analysis;  // per host block: last_env, last_out_env, last_winner
};

// Track t, channel c: a coloured noise, a tone, silence or an intermittent
// signal, each at its own level.
std::vector<std::vector<float>> MakeInputs(int rate, int channels, int total) {
  std::vector<std::vector<float>> in(static_cast<std::size_t>(kTracks * channels), std::vector<float>(total, 0.0f));
  std::mt19937 rng(19);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  for (int t = 0; t < kTracks; ++t) {
    for (int c = 0; c < channels; ++c) {
      std::vector<float>& x = in[static_cast<std::size_t>(t * channels + c)];
      const float level = 0.5f * std::pow(0.8f, static_cast<float>(t));
      const float pole = 0.03f * static_cast<float>(t % 30);
      float state = 0.0f;
      const double freq = 40.0 * std::pow(1.21, t) + 3.0 * c;
      for (int i = 0; i < total; ++i) {
        float v = 0.0f;
        switch (t % 4) {
          case 0:
          case 1:
            state = pole * state + (1.0f - pole) * u(rng);
            v = level * state;
            break;
          case 2: v = level * static_cast<float>(std::sin(2.0 * M_PI * freq * i / rate)); break;
          case 3:
            // Loud, then silent long enough to go inactive, then back.
            v = (i / (rate / 2)) % 3 == 1 ? 0.0f : level * u(rng);
            break;
        }
        x[static_cast<std::size_t>(i)] = v;
      }
    }
  }
  return in;
}

// The controls change every quarter of the run, through each branch of the
// gain rule, the winner gain, dry/wet and a switched-off track.
void SetControls(MixEngine& engine, int quarter) {
  static const float exponents[] = {1.0f, 2.0f, 1.7f, 4.0f};
  static const float winners[] = {1.0f, 0.0f, 1.0f, -1.0f};
  static const float wets[] = {1.0f, 1.0f, 0.0f, 1.0f};
  static const float drys[] = {0.0f, 0.0f, 1.0f, -1.0f};
  engine.SetExponent(exponents[quarter]);
  engine.SetWinnerGain(winners[quarter]);
  engine.SetWetGain(wets[quarter]);
  engine.SetDryGain(drys[quarter]);
  engine.SetTrackGain(5, quarter == 1 ? 0.0f : 1.0f);
  engine.SetTrackGain(9, quarter >= 2 ? 0.5f : 1.0f);
}

// Runs the engine in host blocks cycling through `sizes`; tracks 30 and 31
// are absent (null).
Dump Run(int rate, int channels, int total, const std::vector<int>& sizes, bool analysis) {
  const auto inputs = MakeInputs(rate, channels, total);
  MixEngineConfig config;
  config.sample_rate = rate;
  config.channel_count = channels;
  config.fir_length = static_cast<std::int32_t>(1 - 2 * static_cast<std::int64_t>(std::trunc(rate * -0.02 * 0.5)));
  std::int32_t md = 1;
  while (md < rate / 800) md *= 2;
  config.max_decimation = md;
  MixEngine engine(config);
  engine.SetSilenceThreshold(1e-12f);

  Dump dump;
  dump.rate = rate;
  dump.channels = channels;
  dump.audio.assign(static_cast<std::size_t>(total) * channels, 0.0f);
  std::vector<std::vector<float>> out(static_cast<std::size_t>(channels));
  std::vector<const float*> track_ptrs(static_cast<std::size_t>(kTracks * channels));
  std::vector<const float* const*> tracks(kTracks);
  std::vector<float*> out_ptrs(static_cast<std::size_t>(channels));
  const FrameContext context{};
  std::size_t next = 0;
  for (int pos = 0; pos < total;) {
    // Host blocks end at each quarter, so that the controls change at the
    // same sample whatever the block sizes.
    const int quarter = static_cast<int>(4LL * pos / total);
    const int quarter_end = static_cast<int>((quarter + 1) * static_cast<long long>(total) / 4);
    const int n = std::min(sizes[next++ % sizes.size()], quarter_end - pos);
    SetControls(engine, quarter);
    for (int t = 0; t < kTracks; ++t) {
      for (int c = 0; c < channels; ++c) {
        track_ptrs[static_cast<std::size_t>(t * channels + c)] = inputs[static_cast<std::size_t>(t * channels + c)].data() + pos;
      }
      tracks[static_cast<std::size_t>(t)] = t >= 30 ? nullptr : track_ptrs.data() + t * channels;
    }
    for (int c = 0; c < channels; ++c) {
      out[static_cast<std::size_t>(c)].assign(static_cast<std::size_t>(n), 0.0f);
      out_ptrs[static_cast<std::size_t>(c)] = out[static_cast<std::size_t>(c)].data();
    }
    engine.Process(tracks.data(), n, out_ptrs.data(), context);
    for (int i = 0; i < n; ++i) {
      for (int c = 0; c < channels; ++c) {
        dump.audio[static_cast<std::size_t>(pos + i) * channels + c] = out[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)];
      }
    }
    if (analysis) {
      for (int c = 0; c < channels; ++c) {
        for (int b = 0; b < engine.band_count(); ++b) {
          dump.analysis.push_back(static_cast<float>(engine.last_winner(c, b)));
          for (int t = 0; t < kTracks; ++t) {
            dump.analysis.push_back(engine.last_env(c, b, t));
            dump.analysis.push_back(engine.last_out_env(c, b, t));
          }
        }
      }
    }
    pos += n;
  }
  return dump;
}

bool Write(const std::string& path, const Dump& d) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const std::uint64_t sizes[2] = {d.audio.size(), d.analysis.size()};
  bool ok = std::fwrite(&d.rate, sizeof d.rate, 1, f) == 1 && std::fwrite(&d.channels, sizeof d.channels, 1, f) == 1 &&
            std::fwrite(sizes, sizeof sizes, 1, f) == 1 &&
            std::fwrite(d.audio.data(), sizeof(float), d.audio.size(), f) == d.audio.size() &&
            std::fwrite(d.analysis.data(), sizeof(float), d.analysis.size(), f) == d.analysis.size();
  return std::fclose(f) == 0 && ok;
}

bool Read(const std::string& path, Dump& d) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::uint64_t sizes[2] = {};
  bool ok = std::fread(&d.rate, sizeof d.rate, 1, f) == 1 && std::fread(&d.channels, sizeof d.channels, 1, f) == 1 &&
            std::fread(sizes, sizeof sizes, 1, f) == 1 && sizes[0] < (1ull << 32) && sizes[1] < (1ull << 32);
  if (ok) {
    d.audio.resize(sizes[0]);
    d.analysis.resize(sizes[1]);
    ok = std::fread(d.audio.data(), sizeof(float), d.audio.size(), f) == d.audio.size() &&
         std::fread(d.analysis.data(), sizeof(float), d.analysis.size(), f) == d.analysis.size();
  }
  std::fclose(f);
  return ok;
}

// Largest |a - b| over the RMS of a.
double RelativeError(const std::vector<float>& a, const std::vector<float>& b, std::size_t stride, std::size_t offset) {
  double sum = 0, worst = 0;
  std::size_t n = 0;
  for (std::size_t i = offset; i < a.size(); i += stride, ++n) {
    sum += static_cast<double>(a[i]) * a[i];
    worst = std::max(worst, std::fabs(static_cast<double>(a[i]) - b[i]));
  }
  const double rms = std::sqrt(sum / static_cast<double>(n > 0 ? n : 1));
  return rms > 0 ? worst / rms : worst;
}

int Compare(const Dump& a, const Dump& b, double tolerance) {
  if (a.rate != b.rate || a.channels != b.channels || a.audio.size() != b.audio.size() ||
      a.analysis.size() != b.analysis.size()) {
    std::printf("dumps differ in shape\n");
    return 1;
  }
  bool ok = true;
  for (int c = 0; c < a.channels; ++c) {
    const double e = RelativeError(a.audio, b.audio, static_cast<std::size_t>(a.channels), static_cast<std::size_t>(c));
    std::printf("%d Hz channel %d of %d: max error %.3g of RMS\n", a.rate, c, a.channels, e);
    ok = ok && e <= tolerance;
  }
  // Winners are indices; the envelopes have their own scale.
  std::vector<float> ea, eb;
  std::size_t winners_differ = 0;
  for (std::size_t i = 0; i < a.analysis.size(); i += 2 * kTracks + 1) {
    if (a.analysis[i] != b.analysis[i]) ++winners_differ;
    ea.insert(ea.end(), a.analysis.begin() + static_cast<std::ptrdiff_t>(i) + 1,
              a.analysis.begin() + static_cast<std::ptrdiff_t>(i) + 1 + 2 * kTracks);
    eb.insert(eb.end(), b.analysis.begin() + static_cast<std::ptrdiff_t>(i) + 1,
              b.analysis.begin() + static_cast<std::ptrdiff_t>(i) + 1 + 2 * kTracks);
  }
  const double e = RelativeError(ea, eb, 1, 0);
  std::printf("%d Hz analysis envelopes: max error %.3g of RMS; winners differing: %zu of %zu\n", a.rate, e,
              winners_differ, a.analysis.size() / (2 * kTracks + 1));
  ok = ok && e <= tolerance;
  std::printf("%s\n", ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "write" && argc == 5) {
    const int rate = std::atoi(argv[3]);
    const int channels = std::atoi(argv[4]);
    const int total = 3 * rate;
    const Dump dump = Run(rate, channels, total, {512}, true);
    // Other host block sizes must give the same bits.
    for (const auto& sizes : {std::vector<int>{1, 37, 1000, 4096}, std::vector<int>{4097, 64, 3}}) {
      const Dump other = Run(rate, channels, total, sizes, false);
      if (std::memcmp(other.audio.data(), dump.audio.data(), dump.audio.size() * sizeof(float)) != 0) {
        std::printf("output depends on the host block size\n");
        return 1;
      }
    }
    if (!Write(argv[2], dump)) {
      std::printf("cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  if (mode == "run" && argc == 5) {
    const int rate = std::atoi(argv[2]);
    const Dump dump = Run(rate, std::atoi(argv[3]), static_cast<int>(std::atof(argv[4]) * rate), {512}, false);
    std::printf("%zu samples\n", dump.audio.size());
    return 0;
  }
  if (mode == "compare" && (argc == 4 || argc == 5)) {
    Dump a, b;
    if (!Read(argv[2], a) || !Read(argv[3], b)) {
      std::printf("cannot read the dumps\n");
      return 1;
    }
    return Compare(a, b, argc == 5 ? std::atof(argv[4]) : 2e-7);
  }
  std::printf("usage: %s write <file> <rate> <channels> | compare <reference> <candidate> [tolerance] | run <rate> "
              "<channels> <seconds>\n",
              argv[0]);
  return 2;
}
