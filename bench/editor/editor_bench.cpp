// The editor's cost on the user-interface thread, with every track live:
// editor_tick_ms is one 50 ms timer tick (the refresh from the chart's
// snapshot, the frame request, and the redraw of what the tick invalidated);
// editor_full_redraw_ms draws the whole 800 by 492 editor.
#include <cstddef>

#include <gdiplus.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "controller/controller.h"
#include "editor/editor.h"
#include "vst3/hosting/hosting.h"
#include "vst3/ivsteditcontroller.h"

namespace {

using orvanto::AnalysisFrame;

// Frames of the shape the engine sends at 44.1 kHz (45 ERB-wide bands), all
// 32 tracks audible and moving from one frame to the next.
AnalysisFrame MakeFrame(int f) {
  AnalysisFrame a;
  std::memset(&a, 0, sizeof a);
  a.track_count = 32;
  a.channel_count = 2;
  a.sample_rate = 44100;
  a.block_length = 1792;
  a.compensation = 1.0f / 3.0f;
  a.speed = 3.0f;
  a.output_mode = a.spectrum_select = 1.0f / 3.0f;
  a.floor_db = -96.0f;
  a.band_count = 45;
  const double top = 21.4 * std::log10(1.0 + 0.00437 * 22050.0);
  for (int i = 0; i <= 45; ++i) {
    a.band_edges[i] = static_cast<float>((std::pow(10.0, top * i / 45.0 / 21.4) - 1.0) / 0.00437);
  }
  for (int t = 0; t < 32; ++t) {
    for (int b = 0; b < 45; ++b) {
      const double db = -20.0 - 1.5 * t - 0.6 * b - 3.0 * std::sin(0.15 * b + t + 0.1 * f);
      const float e = static_cast<float>(std::pow(10.0, db / 10.0));
      a.input_energy[t][b] = e;
      a.output_energy[t][b] = e * (1.0f + 0.1f * static_cast<float>(f % 2));
      a.change_energy[t][b] = e * 0.1f;
      a.masked_energy[t][b] = t == b % 32 ? 0.0f : e;
    }
  }
  return a;
}

// The product's controller without its worker (frames are processed here),
// and its editor opened off screen.
class OpenEditor {
 public:
  OpenEditor() : controller_(new orvanto::Controller(orvanto::ChartState::Options{false, {}})) {
    host_ = new Steinberg::Vst::HostApplication;
    controller_->initialize(host_);
    view_ = controller_->createView(Steinberg::Vst::ViewType::kEditor);
    editor_ = dynamic_cast<orvanto::Editor*>(view_);
    view_->attached(&window_, Steinberg::kPlatformTypeX11EmbedWindowID);
    for (int i = 0; i < 20; ++i) nextFrame();
    editor_->fireTimer();
    editor_->frame()->render();
  }
  ~OpenEditor() {
    view_->removed();
    view_->release();
    controller_->terminate();
    controller_->release();
    host_->release();
  }
  // The worker's part: one more frame into the chart state.
  void nextFrame() {
    const AnalysisFrame frame = MakeFrame(frame_number_++);
    controller_->chartState().pushFrames(&frame, &frame + 1);
    controller_->chartState().processNextFrame();
  }
  orvanto::Editor& editor() { return *editor_; }

 private:
  orvanto::Controller* controller_;
  Steinberg::Vst::HostApplication* host_ = nullptr;
  Steinberg::IPlugView* view_ = nullptr;
  orvanto::Editor* editor_ = nullptr;
  int window_ = 0;
  int frame_number_ = 0;
};

void BM_EditorTick(benchmark::State& state) {
  OpenEditor open;
  for (auto _ : state) {
    state.PauseTiming();
    open.nextFrame();
    state.ResumeTiming();
    open.editor().fireTimer();
  }
}
BENCHMARK(BM_EditorTick)->Unit(benchmark::kMillisecond);

void BM_EditorFullRedraw(benchmark::State& state) {
  OpenEditor open;
  for (auto _ : state) benchmark::DoNotOptimize(open.editor().frame()->render());
}
BENCHMARK(BM_EditorFullRedraw)->Unit(benchmark::kMillisecond);

// The headline figures: means over a few seconds' worth of ticks.
void ReportFigures() {
  OpenEditor open;
  constexpr int kTicks = 100;
  double tick_ms = 0.0;
  for (int i = 0; i < kTicks; ++i) {
    open.nextFrame();
    const auto start = std::chrono::steady_clock::now();
    open.editor().fireTimer();
    tick_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  std::printf("editor_tick_ms: %.3f\n", tick_ms / kTicks);
  constexpr int kDraws = 50;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kDraws; ++i) benchmark::DoNotOptimize(open.editor().frame()->render());
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  std::printf("editor_full_redraw_ms: %.3f\n", spent.count() / kDraws);
}

}  // namespace

int main(int argc, char** argv) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ReportFigures();
  Gdiplus::GdiplusShutdown(token);
  return 0;
}
