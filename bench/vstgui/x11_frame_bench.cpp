// A frame of the editor's size in a host's window: invalidate, then idle
// (draw into the bitmap, put into the window). The view paints one solid
// colour, so the figures are mostly the transfer.
#include <benchmark/benchmark.h>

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

void Redraw(benchmark::State& state) {
  const bool shared = state.range(0) != 0;
  const int size = static_cast<int>(state.range(1));
  VSTGUI::X11::SetSharedMemoryAllowed(shared);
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
    const VSTGUI::CRect area = size == 0 ? VSTGUI::CRect(0, 0, 800, 492) : VSTGUI::CRect(450, 200, 450 + size, 200 + size);
    for (auto _ : state) {
      editor->frame()->invalidRect(area);
      editor->frame()->idle();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(area.getWidth() * area.getHeight()));
    window->remove();
  }
  editor->release();
  window.reset();
  loop->release();
  VSTGUI::X11::SetSharedMemoryAllowed(true);
}
// Arguments: shared memory (1) or not (0); 0 for the whole frame, else the
// side of a square part.
BENCHMARK(Redraw)->Args({1, 0})->Args({0, 0})->Args({1, 100})->Args({0, 100})->Unit(benchmark::kMicrosecond);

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
