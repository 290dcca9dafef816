#include <benchmark/benchmark.h>

#include <cstdint>

#include "halvex/vst/gui/float_rgba_image.h"

namespace {

using halvex::vst::FloatRgbaImage;

FloatRgbaImage Canvas() {
  FloatRgbaImage image(570, 320);
  std::uint32_t x = 12345;
  for (std::size_t i = 0; i < image.pixelCount() * 4; ++i) {
    x = x * 1664525u + 1013904223u;
    image.data()[i] = static_cast<float>(x >> 8) / 16777216.0f;
  }
  return image;
}

// One blur of the chart's 570 by 320 canvas; the cost should not grow with r.
void BM_BoxBlur570x320(benchmark::State& state) {
  const FloatRgbaImage image = Canvas();
  const auto r = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    FloatRgbaImage blurred = halvex::vst::BoxBlur(image, r);
    benchmark::DoNotOptimize(blurred.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(image.pixelCount()));
}
BENCHMARK(BM_BoxBlur570x320)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The knob's glow settings (range 10, 3 iterations) on the canvas size.
void BM_BoxBlurRepeated570x320(benchmark::State& state) {
  const FloatRgbaImage image = Canvas();
  for (auto _ : state) {
    FloatRgbaImage blurred = halvex::vst::BoxBlurRepeated(image, 10, 3);
    benchmark::DoNotOptimize(blurred.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(image.pixelCount()));
}
BENCHMARK(BM_BoxBlurRepeated570x320)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
