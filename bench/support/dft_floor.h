// The FFT floor of a benchmark: the transforms a piece of code runs through our
// IPP layer, counted while it runs (the layer's transform entry points are
// wrapped at link time), then replayed on their own.
#pragma once

#include <complex>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "halvex/aligned_buffer.h"
#include "halvex/dft.h"

namespace halvex::bench {

enum class DftKind { kComplexForward, kComplexInverse, kRealForward, kRealInverse };

const char* DftKindName(DftKind kind);

// How many calls of each kind, length and batch size (transforms per call,
// 1 but for complex batches).
using DftCounts = std::map<std::tuple<DftKind, int, int>, long long>;

// Counts the transforms that `run` makes.
template <typename Run>
DftCounts CountDfts(Run&& run);

void StartCountingDfts();
DftCounts StopCountingDfts();

// Runs a list of transforms on DFT objects and buffers of its own.
class DftFloor {
 public:
  explicit DftFloor(const DftCounts& counts);
  void Run();
  long long total() const { return total_; }  // transforms, batches counted by their size

 private:
  struct Item {
    DftKind kind;
    long long count;
    std::unique_ptr<Dft<float>> complex;
    std::unique_ptr<RealDft<float>> real;
    AlignedBuffer<std::complex<float>> a, b;
    AlignedBuffer<float> r;
  };
  std::vector<Item> items_;
  long long total_ = 0;
};

template <typename Run>
DftCounts CountDfts(Run&& run) {
  StartCountingDfts();
  run();
  return StopCountingDfts();
}

}  // namespace halvex::bench
