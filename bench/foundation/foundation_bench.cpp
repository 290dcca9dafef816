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

#include <ipps.h>

#include "engine_band_layout.h"
#include "halvex/dft.h"
#include "halvex/fft_fir_filter.h"
#include "halvex/fir_design.h"
#include "halvex/fir_filter_bank.h"

namespace {

constexpr int kFs = 44100;
constexpr int kBlock = 1792;

enum class Kind { kComplexForward, kComplexInverse, kRealForward, kRealInverse };

bool counting = false;
std::map<std::pair<Kind, const void*>, int> counts;

void Count(Kind kind, const void* plan) {
  if (counting) ++counts[{kind, plan}];
}

}  // namespace

extern "C" {
IppStatus __real_ippsDFTFwd_CToC_32fc(const Ipp32fc*, Ipp32fc*, const IppsDFTSpec_C_32fc*, Ipp8u*);
IppStatus __real_ippsDFTInv_CToC_32fc(const Ipp32fc*, Ipp32fc*, const IppsDFTSpec_C_32fc*, Ipp8u*);
IppStatus __real_ippsDFTFwd_RToCCS_32f(const Ipp32f*, Ipp32f*, const IppsDFTSpec_R_32f*, Ipp8u*);
IppStatus __real_ippsDFTInv_CCSToR_32f(const Ipp32f*, Ipp32f*, const IppsDFTSpec_R_32f*, Ipp8u*);

IppStatus __wrap_ippsDFTFwd_CToC_32fc(const Ipp32fc* s, Ipp32fc* d, const IppsDFTSpec_C_32fc* p, Ipp8u* w) {
  Count(Kind::kComplexForward, p);
  return __real_ippsDFTFwd_CToC_32fc(s, d, p, w);
}
IppStatus __wrap_ippsDFTInv_CToC_32fc(const Ipp32fc* s, Ipp32fc* d, const IppsDFTSpec_C_32fc* p, Ipp8u* w) {
  Count(Kind::kComplexInverse, p);
  return __real_ippsDFTInv_CToC_32fc(s, d, p, w);
}
IppStatus __wrap_ippsDFTFwd_RToCCS_32f(const Ipp32f* s, Ipp32f* d, const IppsDFTSpec_R_32f* p, Ipp8u* w) {
  Count(Kind::kRealForward, p);
  return __real_ippsDFTFwd_RToCCS_32f(s, d, p, w);
}
IppStatus __wrap_ippsDFTInv_CCSToR_32f(const Ipp32f* s, Ipp32f* d, const IppsDFTSpec_R_32f* p, Ipp8u* w) {
  Count(Kind::kRealInverse, p);
  return __real_ippsDFTInv_CCSToR_32f(s, d, p, w);
}
}

namespace {

struct BankRun {
  halvex::FirFilterBank bank;
  std::vector<float> input;
  std::vector<float> output;
  std::vector<std::vector<std::complex<float>>> bands;
  std::vector<std::complex<float>*> analysis_ptrs;
  std::vector<const std::complex<float>*> synthesis_ptrs;

  BankRun() : bank(halvex::testing::EngineBandConfigs(kFs)), input(kBlock), output(kBlock) {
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
struct TransformList {
  std::map<std::pair<Kind, int>, int> per_kind_length;
};

int LengthOf(Kind kind, const void* plan) {
  for (int n = 1; n <= 1 << 16; n *= 2) {
    const halvex::DftSpec* cached = (kind == Kind::kRealForward || kind == Kind::kRealInverse)
                                      ? halvex::GetRealFloatDftSpec(n)
                                      : halvex::GetComplexFloatDftSpec(n);
    if (cached->spec_memory.data() == plan) return n;
  }
  return -1;
}

const TransformList& BankTransforms() {
  static const TransformList list = [] {
    BankRun& run = Bank();
    run.Block();  // warm
    counts.clear();
    counting = true;
    run.Block();
    counting = false;
    TransformList l;
    for (const auto& [key, count] : counts) l.per_kind_length[{key.first, LengthOf(key.first, key.second)}] += count;
    return l;
  }();
  return list;
}

// Objects and buffers to run the counted list on its own.
struct FloorRun {
  struct Item {
    Kind kind;
    int count;
    halvex::Dft<float>* complex = nullptr;
    halvex::RealDft<float>* real = nullptr;
    halvex::AlignedBuffer<std::complex<float>> a, b;
    halvex::AlignedBuffer<float> r;
  };
  std::vector<Item> items;
  std::vector<std::unique_ptr<halvex::Dft<float>>> complex_dfts;
  std::vector<std::unique_ptr<halvex::RealDft<float>>> real_dfts;

  FloorRun() {
    for (const auto& [key, count] : BankTransforms().per_kind_length) {
      const auto [kind, n] = key;
      Item item;
      item.kind = kind;
      item.count = count;
      item.a.resize(static_cast<std::uint32_t>(n));
      item.b.resize(static_cast<std::uint32_t>(n));
      item.r.resize(static_cast<std::uint32_t>(n));
      for (std::uint32_t i = 0; i < item.a.size(); ++i) item.a[i] = {0.001f * i, 0.5f};
      if (kind == Kind::kRealForward || kind == Kind::kRealInverse) {
        real_dfts.push_back(std::make_unique<halvex::RealDft<float>>(n));
        item.real = real_dfts.back().get();
      } else {
        complex_dfts.push_back(std::make_unique<halvex::Dft<float>>(n));
        item.complex = complex_dfts.back().get();
      }
      items.push_back(std::move(item));
    }
  }

  void Block() {
    for (Item& item : items) {
      for (int i = 0; i < item.count; ++i) {
        switch (item.kind) {
          case Kind::kComplexForward: item.complex->Forward(item.a.data(), item.b.data()); break;
          case Kind::kComplexInverse: item.complex->Inverse(item.a.data(), item.b.data()); break;
          case Kind::kRealForward: item.real->Forward(item.r.data(), item.b.data()); break;
          case Kind::kRealInverse: item.real->Backward(item.a.data(), item.r.data()); break;
        }
      }
    }
  }
};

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
  static FloorRun run;
  for (auto _ : state) {
    run.Block();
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

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kComplexForward: return "complex_forward";
    case Kind::kComplexInverse: return "complex_inverse";
    case Kind::kRealForward: return "real_forward";
    case Kind::kRealInverse: return "real_inverse";
  }
  return "?";
}

// The two block figures, taken in alternating short rounds so that both see
// the same machine load; medians over the rounds.
struct Paired {
  double bank_us;
  double floor_us;
  double ratio;
};

Paired MeasurePaired() {
  BankRun& bank = Bank();
  static FloorRun floor;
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
    const double f = time_of([&] { floor.Block(); });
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
  for (const auto& [key, count] : BankTransforms().per_kind_length) {
    std::printf("filterbank_transforms_%s_%d: %d\n", KindName(key.first), key.second, count);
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
