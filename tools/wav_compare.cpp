// Compares two WAV files sample by sample, e.g. the offline host's output on
// two platforms:
//   orvanto-wav-compare a.wav b.wav [tolerance]
// Prints the largest difference and where it is; exits 0 when the files have
// the same rate, channels and length and every sample is within the
// tolerance (default 1e-5), 1 when not, 2 when a file cannot be read.
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Audio {
  SF_INFO info{};
  std::vector<float> samples;
};

bool Read(const char* path, Audio& audio) {
  SNDFILE* file = sf_open(path, SFM_READ, &audio.info);
  if (file == nullptr) {
    std::fprintf(stderr, "orvanto-wav-compare: cannot read %s: %s\n", path, sf_strerror(nullptr));
    return false;
  }
  audio.samples.resize(static_cast<std::size_t>(audio.info.frames) * static_cast<std::size_t>(audio.info.channels));
  const sf_count_t read = sf_readf_float(file, audio.samples.data(), audio.info.frames);
  sf_close(file);
  return read == audio.info.frames;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: orvanto-wav-compare a.wav b.wav [tolerance]\n");
    return 2;
  }
  const double tolerance = argc == 4 ? std::strtod(argv[3], nullptr) : 1e-5;
  Audio a, b;
  if (!Read(argv[1], a) || !Read(argv[2], b)) return 2;
  if (a.info.samplerate != b.info.samplerate || a.info.channels != b.info.channels || a.info.frames != b.info.frames) {
    std::printf("DIFFERENT formats: %d Hz x %d x %lld frames against %d Hz x %d x %lld frames\n", a.info.samplerate,
                a.info.channels, static_cast<long long>(a.info.frames), b.info.samplerate, b.info.channels,
                static_cast<long long>(b.info.frames));
    return 1;
  }
  double largest = 0.0;
  std::size_t at = 0;
  for (std::size_t i = 0; i < a.samples.size(); ++i) {
    const double d = std::fabs(static_cast<double>(a.samples[i]) - static_cast<double>(b.samples[i]));
    // A NaN on one side only is a difference too.
    if (d > largest || (std::isnan(d) && !std::isnan(largest))) {
      largest = std::isnan(d) ? INFINITY : d;
      at = i;
    }
  }
  const int channels = a.info.channels;
  std::printf("%lld frames, %d channels: largest difference %.3g at frame %zu, channel %zu\n",
              static_cast<long long>(a.info.frames), channels, largest, at / static_cast<std::size_t>(channels),
              at % static_cast<std::size_t>(channels));
  if (largest > tolerance) {
    std::printf("DIFFERENT beyond %.3g\n", tolerance);
    return 1;
  }
  std::printf("within %.3g\n", tolerance);
  return 0;
}
