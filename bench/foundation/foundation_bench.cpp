// Filter bank, FFT FIR filter and DFT throughput. The filter bank runs one
// engine block (1,792 samples) of the engine's 44.1 kHz band layout through
// analysis and synthesis; beside it, the bare transforms that the bank runs
// per block (counted through our IPP layer) are timed on their own, and the
// ratio of the two shows what the bank adds around its transforms. The three
// block figures come from alternating rounds of both (medians), which holds
// up better on a busy machine than two separate runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <complex>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "dft_floor.h"
#include "halvex/dft.h"
#include "halvex/erb_bands.h"
#include "halvex/fft_fir_filter.h"
#include "halvex/fir_design.h"
#include "halvex/fir_filter_bank.h"

namespace {

constexpr int kFs = 44100;
// The mix engine's band layout at 44.1 kHz: 883 taps (20 ms), decimations up to 64.
constexpr int kEngineFirLength = 883;
constexpr int kEngineMaxDecimation = 64;
constexpr int kBlock = 1792;

struct BankRun {
  halvex::FirFilterBank bank;
  std::vector<float> input;
  std::vector<float> output;
  std::vector<std::vector<std::complex<float>>> bands;
  std::vector<std::complex<float>*> analysis_ptrs;
  std::vector<const std::complex<float>*> synthesis_ptrs;

  BankRun() : bank(halvex::DesignErbBands(halvex::CreateErbBands(1.0f, kFs), kFs, kEngineFirLength, kEngineMaxDecimation)), input(kBlock), output(kBlock) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(-1, 1);
    for (float& x : input) x = u(rng);
    for (const auto& band : bank.bands()) {
      bands.emplace_back(static_cast<std::size_t>(kBlock / band.decimation));
    }
    for (auto& b : bands) {
      analysis_ptrs.push_back(b.data());
      synthesis_ptrs.push_back(b.data());
    }
  }

  void Block() {
    bank.Analyze(input.data(), input.data() + kBlock, analysis_ptrs.data());
    bank.Synthesize(synthesis_ptrs.data(), kBlock, output.data());
  }
};

BankRun& Bank() {
  static BankRun run;
  return run;
}

// The transforms of one bank block, by kind and length.
const halvex::bench::DftCounts& BankTransforms() {
  static const halvex::bench::DftCounts counts = [] {
    BankRun& run = Bank();
    run.Block();  // warm
    return halvex::bench::CountDfts([&] { run.Block(); });
  }();
  return counts;
}

// The counted list on its own.
halvex::bench::DftFloor& Floor() {
  static halvex::bench::DftFloor floor(BankTransforms());
  return floor;
}

void BM_FilterBankBlock44k(benchmark::State& state) {
  BankRun& run = Bank();
  for (auto _ : state) {
    run.Block();
    benchmark::DoNotOptimize(run.output.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FilterBankBlock44k)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(9);

void BM_FftFloorBlock44k(benchmark::State& state) {
  halvex::bench::DftFloor& floor = Floor();
  for (auto _ : state) {
    floor.Run();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FftFloorBlock44k)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(9);

// One engine block through an envelope-smoothing filter of each band kind.
void BM_FftFirFilterBlock(benchmark::State& state) {
  const int taps = static_cast<int>(state.range(0));
  const int len = static_cast<int>(state.range(1));
  halvex::FftFirFilter filter(taps);
  std::vector<float> kernel(static_cast<std::size_t>(taps));
  halvex::HannWindow(taps, kernel.data(), 1.0 / taps);
  filter.SetFir(kernel.data(), kernel.data() + taps);
  std::vector<float> in(static_cast<std::size_t>(len), 0.25f), out(static_cast<std::size_t>(len));
  for (auto _ : state) {
    filter.Process(in.data(), in.data() + len, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * len);
}
// (taps, decimated samples per engine block) for d = 8, 16, 32, 64 at 44.1 kHz.
BENCHMARK(BM_FftFirFilterBlock)->Args({113, 224})->Args({60, 112})->Args({30, 56})->Args({15, 28});

void BM_ComplexDft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  halvex::Dft<float> dft(n);
  halvex::AlignedBuffer<std::complex<float>> a(static_cast<std::uint32_t>(n)), b(static_cast<std::uint32_t>(n));
  for (auto _ : state) {
    dft.Forward(a.data(), b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComplexDft)->RangeMultiplier(2)->Range(32, 4096);

void BM_RealDftRoundTrip(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  halvex::RealDft<float> dft(n);
  halvex::AlignedBuffer<float> x(static_cast<std::uint32_t>(n));
  halvex::AlignedBuffer<std::complex<float>> s(static_cast<std::uint32_t>(n / 2 + 1));
  for (auto _ : state) {
    dft.Forward(x.data(), s.data());
    dft.Backward(s.data(), x.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RealDftRoundTrip)->RangeMultiplier(2)->Range(256, 4096);

class CapturingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        // The least of the repetitions: the machine may be busy with other work.
        const std::string name = run.run_name.function_name;
        const double us = seconds * 1e6;
        if (times.count(name) == 0 || us < times[name]) times[name] = us;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

// The two block figures, taken in alternating short rounds so that both see
// the same machine load; medians over the rounds.
struct Paired {
  double bank_us;
  double floor_us;
  double ratio;
};

Paired MeasurePaired() {
  BankRun& bank = Bank();
  halvex::bench::DftFloor& floor = Floor();
  constexpr int kRounds = 301;
  constexpr int kPerRound = 16;
  std::vector<double> bank_us, floor_us, ratios;
  const auto time_of = [](auto&& block) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPerRound; ++i) block();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / kPerRound;
  };
  for (int r = 0; r < kRounds; ++r) {
    const double b = time_of([&] { bank.Block(); });
    const double f = time_of([&] { floor.Run(); });
    bank_us.push_back(b);
    floor_us.push_back(f);
    ratios.push_back(b / f);
  }
  const auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  return {median(bank_us), median(floor_us), median(ratios)};
}

}  // namespace

int main(int argc, char** argv) {
  // Interleave the repetitions of the benchmarks so that both block figures
  // see the same machine load.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  argv = args.data();
  argc = count;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BankTransforms();
  CapturingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto& [key, count] : BankTransforms()) {
    std::printf("filterbank_transforms_%s_%d: %lld\n", halvex::bench::DftKindName(key.first), key.second, count);
  }
  if (reporter.times.count("BM_FilterBankBlock44k") != 0 && reporter.times.count("BM_FftFloorBlock44k") != 0) {
    const Paired paired = MeasurePaired();
    std::printf("filterbank_block_us_44k: %.2f\n", paired.bank_us);
    std::printf("fft_floor_block_us_44k: %.2f\n", paired.floor_us);
    std::printf("filterbank_to_fft_floor_ratio_44k: %.3f\n", paired.ratio);
  }
  benchmark::Shutdown();
  return 0;
}
