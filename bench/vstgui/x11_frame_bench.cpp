// A frame of the editor's size in a host's window: invalidate, then idle
// (draw into the bitmap, put into the window). The view paints one solid
// colour, so the figures are mostly the transfer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <gdiplus.h>

#include "support/xvfb.h"
#include "vst3/hosting/editor_window.h"
#include "vst3/hosting/run_loop.h"
#include "vstgui/gdiplusglobals.h"
#include "vstgui/vstguieditor.h"
#include "vstgui/x11frame.h"

namespace {

class BenchEditor : public Steinberg::Vst::VSTGUIEditor {
 public:
  BenchEditor() : VSTGUIEditor(nullptr) {}
  bool PLUGIN_API open(void* parent, const VSTGUI::PlatformType&) override {
    frame_ = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 800, 492), this);
    frame_->setBackgroundColor(VSTGUI::CColor(90, 120, 150, 255));
    frame_->open(parent);
    return true;
  }
  void PLUGIN_API close() override {
    if (frame_ == nullptr) return;
    VSTGUI::CFrame* frame = frame_;
    frame_ = nullptr;
    frame->forget();
  }
  VSTGUI::CFrame* frame() const { return frame_; }
};

// How the dirty part goes to the server.
enum Mode { kPlain = 0, kShared = 1, kAsTheFrameChooses = 2 };

void Redraw(benchmark::State& state) {
  const auto mode = static_cast<Mode>(state.range(0));
  const int size = static_cast<int>(state.range(1));
  const bool shared = mode != kPlain;
  VSTGUI::X11::SetSharedMemoryAllowed(shared);
  VSTGUI::X11::SetSharedMemoryMinimumPixels(mode == kShared ? 0 : VSTGUI::X11::kSharedMemoryMinimumPixels);
  auto* loop = new Steinberg::Linux::PollRunLoop;
  std::string error;
  auto window = Steinberg::Linux::EditorWindow::create(loop, &error);
  auto* editor = new BenchEditor;
  if (window == nullptr || window->embed(editor) != Steinberg::kResultTrue) {
    state.SkipWithError(("no window: " + error).c_str());
  } else {
    loop->runFor(50);
    VSTGUI::X11::FrameStatistics stats;
    VSTGUI::X11::GetFrameStatistics(*editor->frame(), &stats);
    if (stats.shared_memory != shared) state.SkipWithError("shared memory not as asked");
    const VSTGUI::CRect area = size == 0 ? VSTGUI::CRect(0, 0, 800, 492) : VSTGUI::CRect(40, 40, 40 + size, 40 + size);
    for (auto _ : state) {
      editor->frame()->invalidRect(area);
      editor->frame()->idle();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(area.getWidth() * area.getHeight()));
    VSTGUI::X11::FrameStatistics end;
    VSTGUI::X11::GetFrameStatistics(*editor->frame(), &end);
    // The share of puts that went through the segment.
    state.counters["shared"] = static_cast<double>(end.shared_put_requests - stats.shared_put_requests) /
                               static_cast<double>(std::max<std::uint64_t>(end.put_requests - stats.put_requests, 1));
    window->remove();
  }
  editor->release();
  window.reset();
  loop->release();
  VSTGUI::X11::SetSharedMemoryAllowed(true);
  VSTGUI::X11::SetSharedMemoryMinimumPixels(VSTGUI::X11::kSharedMemoryMinimumPixels);
}
// Arguments: the mode; 0 for the whole frame, else the side of a square part.
// Plain and shared at each size give the crossover; the frame's own choice
// should follow the faster of the two.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : {0, 50, 100, 150, 200, 250, 300, 350, 400, 450}) {
    for (int mode : {kShared, kPlain, kAsTheFrameChooses}) b->Args({mode, size});
  }
}
BENCHMARK(Redraw)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  if (!halvex::test::StartXvfb(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  VSTGUI::GDIPlusGlobals::enter();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  VSTGUI::GDIPlusGlobals::exit();
  halvex::test::StopXvfb();
  return 0;
}
