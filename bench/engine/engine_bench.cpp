// Engine block throughput: 32 tracks of noise (or silence) through the
// real-time processor in host blocks of 512, one thread. Beside it the bare
// transforms that the engine ran through our IPP layer in the same stretch of
// audio are timed on their own (the FFT floor). After the benchmarks the
// figures are printed one per line as "name: value".
#include <benchmark/benchmark.h>

#include <time.h>

#include <complex>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dft_floor.h"
#include "engine/realtime_processor.h"
#include "support/host_block.h"

namespace {

using orvanto::RealtimeProcessor;
using orvanto::test::HostBlock;

constexpr int kHostBlock = 512;
constexpr int kNoiseLength = 1 << 15;

double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

std::map<std::string, double>& Figures() {
  static std::map<std::string, double> figures;
  return figures;
}

// One processor fed host blocks of 32 tracks (stereo or mono).
struct EngineRun {
  std::unique_ptr<RealtimeProcessor> processor;
  HostBlock host;
  std::vector<std::vector<float>> noise;  // [track * channels + c]
  int fs;
  int channels;
  bool loud;
  long long position = 0;

  EngineRun(int sample_rate, int channel_count, bool loud_tracks)
      : host(channel_count, kHostBlock), fs(sample_rate), channels(channel_count), loud(loud_tracks) {
    orvanto::RealtimeProcessorConfig config;
    config.sample_rate = fs;
    config.channels = channels;
    config.max_block_size = kHostBlock;
    processor = std::make_unique<RealtimeProcessor>(config);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-0.5f, 0.5f);
    if (loud) {
      for (int i = 0; i < 32 * channels; ++i) {
        noise.emplace_back(kNoiseLength);
        for (float& x : noise.back()) x = u(rng);
      }
    }
    // Past the start-up, so silent tracks have gone inactive.
    for (int i = 0; i < 40; ++i) Block();
  }

  void Block() {
    const int offset = static_cast<int>(position % (kNoiseLength - kHostBlock));
    for (int t = 0; t < 32; ++t) {
      for (int c = 0; c < channels; ++c) {
        float* dst = host.track(t, c);
        if (loud) {
          std::copy(noise[t * channels + c].begin() + offset, noise[t * channels + c].begin() + offset + kHostBlock, dst);
        } else {
          std::fill(dst, dst + kHostBlock, 0.0f);
        }
      }
    }
    processor->Process(host.data(kHostBlock));
    position += kHostBlock;
  }
};

void RunEngine(benchmark::State& state, int fs, int channels, bool loud, const std::string& figure) {
  EngineRun run(fs, channels, loud);
  long long blocks = 0;
  const double start = ThreadSeconds();
  for (auto _ : state) {
    run.Block();
    ++blocks;
    benchmark::DoNotOptimize(run.host.out(0));
  }
  const double cpu = ThreadSeconds() - start;
  const double audio = static_cast<double>(blocks) * kHostBlock / fs;
  state.counters["cpu_per_audio_s"] = cpu / audio;
  if (!figure.empty()) Figures()[figure] = cpu / audio;
}

void BM_Engine32Stereo44k(benchmark::State& s) { RunEngine(s, 44100, 2, true, "engine_cpu_per_audio_second_44k"); }
void BM_Engine32Stereo48k(benchmark::State& s) { RunEngine(s, 48000, 2, true, "engine_cpu_per_audio_second_48k"); }
void BM_Engine32Stereo96k(benchmark::State& s) { RunEngine(s, 96000, 2, true, "engine_cpu_per_audio_second_96k"); }
void BM_Engine32Mono44k(benchmark::State& s) { RunEngine(s, 44100, 1, true, "engine_mono_cpu_per_audio_second_44k"); }
void BM_Engine32Silent44k(benchmark::State& s) {
  RunEngine(s, 44100, 2, false, "engine_silent_cpu_per_audio_second_44k");
}
BENCHMARK(BM_Engine32Stereo44k)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Engine32Stereo48k)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Engine32Stereo96k)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Engine32Mono44k)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Engine32Silent44k)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The engine against exactly the transforms it ran, over the same audio:
// 32 loud stereo tracks at 44.1 kHz, 56 host blocks (16 engine blocks).
void BM_EngineToFftFloor44k(benchmark::State& state) {
  constexpr int kBlocks = 56;
  EngineRun run(44100, 2, true);
  const halvex::bench::DftCounts counts = halvex::bench::CountDfts([&] {
    for (int i = 0; i < kBlocks; ++i) run.Block();
  });
  halvex::bench::DftFloor fft_floor(counts);

  double engine_cpu = 0, floor_cpu = 0;
  for (auto _ : state) {
    double t0 = ThreadSeconds();
    for (int i = 0; i < kBlocks; ++i) run.Block();
    double t1 = ThreadSeconds();
    fft_floor.Run();
    benchmark::ClobberMemory();
    double t2 = ThreadSeconds();
    engine_cpu += t1 - t0;
    floor_cpu += t2 - t1;
  }
  state.counters["transforms"] = static_cast<double>(fft_floor.total());
  state.counters["ratio"] = engine_cpu / floor_cpu;
  Figures()["engine_to_fft_floor_ratio_44k"] = engine_cpu / floor_cpu;
  Figures()["engine_fft_floor_cpu_per_audio_second_44k"] =
      floor_cpu / (static_cast<double>(state.iterations()) * kBlocks * kHostBlock / 44100.0);
}
BENCHMARK(BM_EngineToFftFloor44k)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const auto& f = Figures();
  for (const auto& [name, value] : f) std::printf("%s: %.4f\n", name.c_str(), value);
  if (f.count("engine_cpu_per_audio_second_44k") && f.count("engine_silent_cpu_per_audio_second_44k")) {
    std::printf("engine_loud_to_silent_ratio_44k: %.1f\n",
                f.at("engine_cpu_per_audio_second_44k") / f.at("engine_silent_cpu_per_audio_second_44k"));
  }
  return 0;
}
