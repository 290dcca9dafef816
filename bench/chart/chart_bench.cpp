// The chart worker's cost per analysis frame: statistics and curves for 32
// tracks of 45 bands, then painting and fading the 570 by 320 canvas.
// chart_frame_ms uses jagged spectra under the loudness weighting (tall bands,
// the painter's worst case); chart_frame_smooth_ms mix-like spectra under the
// default tilt. chart_view_draw_ms is the chart view's own draw of the
// worker's image with the 32 tracks' curves, as the editor's refresh hands
// them over (built-in layout, 800 by 492 window). Painting costs about the length of the bands' outlines in
// pixels (every pixel an edge crosses is a cell of the fill's rasteriser).
#include <cstddef>

#include <gdiplus.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "chart/channel_color.h"
#include "chart/chart_state.h"
#include "chart/orvanto_chart.h"
#include "halvex/vst/gui/embedded_files.h"
#include "halvex/vst/gui/resource_cache.h"

namespace {

using orvanto::AnalysisFrame;
using orvanto::ChartState;

// Two frames of the shape the engine sends at 44.1 kHz (45 ERB-wide bands),
// with every track audible and moving between them.
std::vector<AnalysisFrame> MakeFrames(bool smooth = false) {
  std::vector<AnalysisFrame> frames(2);
  for (int f = 0; f < 2; ++f) {
    AnalysisFrame& a = frames[f];
    std::memset(&a, 0, sizeof a);
    a.track_count = 32;
    a.channel_count = 2;
    a.sample_rate = 44100;
    a.block_length = 1792;
    // The loudness weighting looks up both contours; the smooth frames use
    // the default tilt.
    a.compensation = smooth ? 1.0f / 3.0f : 1.0f;
    a.speed = 3.0f;
    a.output_mode = a.spectrum_select = 1.0f / 3.0f;
    a.floor_db = -96.0f;
    a.band_count = 45;
    // ERB-rate spacing from 0 Hz to half the sample rate.
    const double top = 21.4 * std::log10(1.0 + 0.00437 * 22050.0);
    for (int i = 0; i <= 45; ++i) {
      const double e = top * i / 45.0;
      a.band_edges[i] = static_cast<float>((std::pow(10.0, e / 21.4) - 1.0) / 0.00437);
    }
    for (int t = 0; t < 32; ++t) {
      for (int b = 0; b < 45; ++b) {
        // Envelopes move by about a dB from one frame to the next.
        double db = -30.0 - t - 10.0 * std::sin(0.3 * b + t + 0.1 * f);
        if (smooth) {
          // A mix-like spectrum instead: falling toward the top, a few dB
          // between neighbouring bands.
          db = -20.0 - 1.5 * t - 0.6 * b - 3.0 * std::sin(0.15 * b + t + 0.1 * f);
        }
        const float e = static_cast<float>(std::pow(10.0, db / 10.0));
        a.input_energy[t][b] = e;
        a.output_energy[t][b] = e * (1.0f + 0.1f * f);
        a.change_energy[t][b] = e * 0.1f;
        a.masked_energy[t][b] = t == b % 32 ? 0.0f : e;
      }
    }
  }
  return frames;
}

void BM_ChartWorkerFrame(benchmark::State& state) {
  const std::vector<AnalysisFrame> frames = MakeFrames();
  ChartState chart(ChartState::Options{false, {}});
  std::size_t i = 0;
  for (auto _ : state) {
    chart.render(frames[i++ & 1]);
  }
}
BENCHMARK(BM_ChartWorkerFrame)->Unit(benchmark::kMillisecond);

void BM_ChartPaint(benchmark::State& state) {
  const std::vector<AnalysisFrame> frames = MakeFrames();
  ChartState chart(ChartState::Options{false, {}});
  chart.render(frames[0]);
  chart.render(frames[1]);
  for (auto _ : state) {
    chart.paint();
  }
}
BENCHMARK(BM_ChartPaint)->Unit(benchmark::kMillisecond);

void BM_ChartSnapshot(benchmark::State& state) {
  const std::vector<AnalysisFrame> frames = MakeFrames();
  ChartState chart(ChartState::Options{false, {}});
  chart.render(frames[0]);
  chart.render(frames[1]);
  for (auto _ : state) {
    benchmark::DoNotOptimize(chart.getSnapshot());
  }
}
BENCHMARK(BM_ChartSnapshot)->Unit(benchmark::kMillisecond);

void BM_ChartWorkerFrameSmooth(benchmark::State& state) {
  const std::vector<AnalysisFrame> frames = MakeFrames(true);
  ChartState chart(ChartState::Options{false, {}});
  std::size_t i = 0;
  for (auto _ : state) {
    chart.render(frames[i++ & 1]);
  }
}
BENCHMARK(BM_ChartWorkerFrameSmooth)->Unit(benchmark::kMillisecond);

// A chart view laid out as the built-in layout does, holding the worker's
// image and curves after two frames.
struct ViewFixture {
  halvex::vst::ResourceCache cache{halvex::vst::GetResourceFiles()};
  halvex::vst::OrvantoChart view{VSTGUI::CPoint(0, 0), &cache};
  Gdiplus::Bitmap window{800, 492, PixelFormat32bppARGB};
  Gdiplus::Graphics graphics{&window};
  VSTGUI::GdiplusDrawContext context{&graphics};

  ViewFixture() {
    const auto set = [this](const char* name, picojson::value v) { view.setProperty(name, v); };
    set("left_top", picojson::value(picojson::array{picojson::value(40.0), picojson::value(28.0)}));
    set("line_margin", picojson::value(20.0));
    set("line_count", picojson::value(17.0));
    set("chart_width", picojson::value(570.0));
    set("color_scale", picojson::value(30.0));
    set("color_gamma", picojson::value(0.5));
    const std::vector<AnalysisFrame> frames = MakeFrames(true);
    ChartState chart(ChartState::Options{false, {}});
    chart.render(frames[0]);
    chart.render(frames[1]);
    const orvanto::ChartSnapshot snapshot = chart.getSnapshot();
    view.layer = snapshot.chart;
    for (int t = 0; t < orvanto::ChartSnapshot::kRows; ++t) {
      view.curves.push_back(snapshot.row(t).points);
      orvanto::ArgbBytes c = orvanto::ChannelColor(t);
      c.a = 100;
      view.colours.push_back(c);
    }
    view.draw(&context);  // the background cache and the composite bitmap
  }
};

void BM_ChartViewDraw(benchmark::State& state) {
  ViewFixture f;
  for (auto _ : state) f.view.draw(&f.context);
}
BENCHMARK(BM_ChartViewDraw)->Unit(benchmark::kMillisecond);

// The parts: without curves, and without curves or image (the grid alone).
void BM_ChartViewDrawNoCurves(benchmark::State& state) {
  ViewFixture f;
  f.view.curves.clear();
  for (auto _ : state) f.view.draw(&f.context);
}
BENCHMARK(BM_ChartViewDrawNoCurves)->Unit(benchmark::kMillisecond);

void BM_ChartViewDrawGrid(benchmark::State& state) {
  ViewFixture f;
  f.view.curves.clear();
  f.view.layer = halvex::vst::FloatRgbaImage();
  for (auto _ : state) f.view.draw(&f.context);
}
BENCHMARK(BM_ChartViewDrawGrid)->Unit(benchmark::kMillisecond);

void ReportViewDrawTime() {
  ViewFixture f;
  constexpr int kDraws = 200;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kDraws; ++i) f.view.draw(&f.context);
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  std::printf("chart_view_draw_ms: %.3f (curves %zu of %zu points)\n", spent.count() / kDraws, f.view.curves.size(),
              f.view.curves.front().size());
}

// The headline figure: mean worker time per frame over a few seconds of audio.
void ReportFrameTime(const char* name, bool smooth) {
  const std::vector<AnalysisFrame> frames = MakeFrames(smooth);
  ChartState chart(ChartState::Options{false, {}});
  for (int i = 0; i < 10; ++i) chart.render(frames[i & 1]);
  constexpr int kFrames = 250;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) chart.render(frames[i & 1]);
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  std::printf("%s: %.3f\n", name, spent.count() / kFrames);
}

}  // namespace

int main(int argc, char** argv) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ReportFrameTime("chart_frame_ms", false);
  ReportFrameTime("chart_frame_smooth_ms", true);
  ReportViewDrawTime();
  Gdiplus::GdiplusShutdown(token);
  return 0;
}
