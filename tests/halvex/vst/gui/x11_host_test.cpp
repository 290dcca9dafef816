// The editor in a host's X11 window, under a private Xvfb: a test host (a
// top-level window, a plug frame with a poll-loop run loop) embeds an editor
// of the framework with a knob and a hit area. The window shows what the
// off-screen frame renders, synthetic input (XTest) reaches the widgets as
// the off-screen tests inject it, the timer runs on the host's loop, and
// the view survives what hosts do to it.
#include <dirent.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gdiplus.h>

#include "editor_test_support.h"
#include "halvex/vst/gui/hx_rect.h"
#include "halvex/vst/gui/my_knob.h"
#include "support/xvfb.h"
#include "vst3/hosting/editor_window.h"
#include "vst3/hosting/run_loop.h"
#include "vstgui/x11frame.h"
#include "support/x11_input.h"

using namespace editor_test;
using namespace halvex::vst;

namespace {

[[maybe_unused]] const bool kXvfb = (halvex::test::UseXvfb(), true);

const char* const kStyle = R"({
  "background": {"size": [0, 0, 800, 492], "begin_color": [255, 40, 44, 52]},
  "hit": {"size": [100, 100, 200, 160], "mouseable_size": [100, 100, 200, 160],
          "begin_color": [255, 200, 80, 40], "end_color": [255, 90, 30, 20]},
  "knob": {"center": [500, 250], "view_radius": 50, "mouseable_radius": 50,
           "position_blur_range": 10, "position_blur_scale": 3}
})";

constexpr int kKnobTag = 3;

struct Press {
  VSTGUI::CPoint where;
  VSTGUI::int32 buttons;
};

// Writes the window's pixels as a PNG in the test output folder, for people
// to look at.
void SaveCapture(std::vector<std::uint32_t>& pixels, int width, int height, const std::string& name) {
  const char* output = std::getenv("HALVEX_TEST_OUTPUT");
  const std::string folder = output != nullptr ? output : ".";
  std::system(("mkdir -p '" + folder + "'").c_str());
  for (std::uint32_t& p : pixels) p |= 0xff000000u;
  Gdiplus::Bitmap bitmap(width, height, width * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(pixels.data()));
  const CLSID png = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
  std::wstring path;
  for (char c : folder + "/" + name) path.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  EXPECT_EQ(bitmap.Save(path.c_str(), &png, nullptr), Gdiplus::Ok);
}

std::size_t OpenDescriptors() {
  std::size_t count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
  }
  return count;
}

// Builds the test editor's widgets; presses on the hit area are recorded.
void MakeViews(TestEditor& e, std::vector<Press>* presses) {
  e.addNamedView("background", new HXRect);
  auto* hit = new HXRect;
  hit->mouse_down_callback_ = [presses](VSTGUI::CPoint where, VSTGUI::CButtonState buttons) {
    presses->push_back({where, buttons});
  };
  e.addNamedView("hit", hit);
  e.addNamedView("knob", new MyKnob(VSTGUI::CPoint(0, 0), &e, kKnobTag, e.resources(), 0));
}

class X11HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input_ = std::make_unique<x11_test::XInput>();
    ASSERT_TRUE(input_->ok()) << "no X display with XTest";
    loop_ = new Steinberg::Linux::PollRunLoop;
    std::string error;
    window_ = Steinberg::Linux::EditorWindow::create(loop_, &error);
    ASSERT_NE(window_, nullptr) << error;
    handler_ = std::make_unique<TestHandler>(&handler_log_);
    controller_ = makeController();
    controller_->setComponentHandler(handler_.get());
    editor_ = makeEditor();
  }

  void TearDown() override {
    if (window_ != nullptr) window_->remove();
    window_.reset();
    if (editor_ != nullptr) editor_->release();
    if (controller_ != nullptr) {
      controller_->setComponentHandler(nullptr);
      controller_->release();
    }
    if (loop_ != nullptr) {
      EXPECT_EQ(loop_->timerCount(), 0u);
      EXPECT_EQ(loop_->eventHandlerCount(), 0u);
      loop_->release();
    }
    input_.reset();
    VSTGUI::X11::SetSharedMemoryAllowed(true);
    VSTGUI::X11::SetSharedMemoryMinimumPixels(VSTGUI::X11::kSharedMemoryMinimumPixels);
  }

  virtual TestController* makeController() { return new TestController(&log_); }

  TestEditor* makeEditor() {
    auto* editor = new TestEditor(controller_, &log_);
    editor->files_override = GetResourceFiles();
    editor->default_style = kStyle;
    editor->make_views = [this](TestEditor& e) { MakeViews(e, &presses_); };
    controller_->editor = editor;
    return editor;
  }

  // Runs the host's loop until the condition holds or the time is up.
  bool pumpUntil(const std::function<bool()>& done, int max_ms = 3000) { return loop_->runUntil(done, max_ms); }
  void pumpFor(int ms) { loop_->runFor(ms); }

  VSTGUI::X11::FrameStatistics stats() {
    VSTGUI::X11::FrameStatistics s;
    if (editor_->frame() != nullptr) VSTGUI::X11::GetFrameStatistics(*editor_->frame(), &s);
    return s;
  }

  // Embeds the editor and waits for its first picture in the window.
  void embed() {
    ASSERT_EQ(window_->embed(editor_), Steinberg::kResultTrue);
    ASSERT_NE(editor_->frame(), nullptr);
    ASSERT_TRUE(pumpUntil([this] { return stats().put_requests > 0; }));
    pumpFor(100);
  }

  // XTest input, in screen coordinates (the host's window sits at 0, 0).
  void moveTo(int x, int y) { input_->moveTo(x, y); }
  void button(unsigned int which, bool down) { input_->button(which, down); }
  void click(int x, int y, unsigned int which = 1) {
    moveTo(x, y);
    button(which, true);
    button(which, false);
  }
  void key(x11_test::Key which, bool down) { input_->key(which, down); }

  // Largest channel difference between the window and the frame's own
  // rendering, and how many pixels differ by more than 2.
  void compareWithRendering(int* max_difference, int* differing) {
    std::vector<std::uint32_t> screen;
    ASSERT_TRUE(window_->capture(&screen));
    Gdiplus::Bitmap* picture = offscreenRendering();
    ASSERT_NE(picture, nullptr);
    *max_difference = 0;
    *differing = 0;
    const int width = window_->width(), height = window_->height();
    ASSERT_EQ(static_cast<int>(picture->GetWidth()), width);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        Gdiplus::Color c;
        picture->GetPixel(x, y, &c);
        const std::uint32_t s = screen[static_cast<std::size_t>(y) * width + x];
        const int d = std::max({std::abs(static_cast<int>((s >> 16) & 255) - c.GetR()),
                                std::abs(static_cast<int>((s >> 8) & 255) - c.GetG()),
                                std::abs(static_cast<int>(s & 255) - c.GetB())});
        *max_difference = std::max(*max_difference, d);
        if (d > 2) ++*differing;
      }
    }
  }

  // A second editor in the same state, drawn off screen only.
  Gdiplus::Bitmap* offscreenRendering() {
    if (reference_ == nullptr) {
      reference_controller_ = new TestController(&reference_log_);
      reference_ = new TestEditor(reference_controller_, &reference_log_);
      reference_->files_override = GetResourceFiles();
      reference_->default_style = kStyle;
      reference_->make_views = [this](TestEditor& e) { MakeViews(e, &reference_presses_); };
      int parent = 0;
      if (!reference_->open(&parent)) return nullptr;
    }
    auto* knob = dynamic_cast<MyKnob*>(editor_->views().at("knob"));
    auto* reference_knob = dynamic_cast<MyKnob*>(reference_->views().at("knob"));
    reference_knob->setValue(knob->getValue());
    return reference_->frame()->render();
  }

  void releaseReference() {
    if (reference_ == nullptr) return;
    reference_->close();
    reference_->release();
    reference_controller_->release();
    reference_ = nullptr;
  }

  std::unique_ptr<x11_test::XInput> input_;
  Steinberg::Linux::PollRunLoop* loop_ = nullptr;
  std::unique_ptr<Steinberg::Linux::EditorWindow> window_;
  std::vector<std::string> log_;
  std::vector<std::string> handler_log_;
  std::unique_ptr<TestHandler> handler_;
  TestController* controller_ = nullptr;
  TestEditor* editor_ = nullptr;
  std::vector<Press> presses_;
  TestEditor* reference_ = nullptr;
  TestController* reference_controller_ = nullptr;
  std::vector<std::string> reference_log_;
  std::vector<Press> reference_presses_;
};

// How the frame's parts go to the server.
enum class PutMode { kPlain, kShared, kBySize };

class X11HostPutTest : public X11HostTest, public ::testing::WithParamInterface<PutMode> {
 protected:
  void SetUp() override {
    X11HostTest::SetUp();
    VSTGUI::X11::SetSharedMemoryAllowed(GetParam() != PutMode::kPlain);
    if (GetParam() == PutMode::kShared) VSTGUI::X11::SetSharedMemoryMinimumPixels(0);
  }
};

std::string PutModeName(const ::testing::TestParamInfo<PutMode>& info) {
  switch (info.param) {
    case PutMode::kPlain: return "Plain";
    case PutMode::kShared: return "Shared";
    case PutMode::kBySize: return "BySize";
  }
  return "";
}

}  // namespace

TEST_P(X11HostPutTest, TheWindowShowsTheOffscreenRenderingAndOnlyDirtyPartsAreSentAgain) {
  const PutMode mode = GetParam();
  embed();
  EXPECT_EQ(stats().shared_memory, mode != PutMode::kPlain);
  EXPECT_EQ(window_->width(), 800);
  EXPECT_EQ(window_->height(), 492);
  int max_difference = 0, differing = 0;
  compareWithRendering(&max_difference, &differing);
  EXPECT_LE(max_difference, 2);
  EXPECT_EQ(differing, 0);
  // The whole first picture is large: it goes through the segment when
  // there is one.
  const auto first = stats();
  switch (mode) {
    case PutMode::kPlain: EXPECT_EQ(first.shared_put_requests, 0u); break;
    case PutMode::kShared: EXPECT_EQ(first.shared_put_requests, first.put_requests); break;
    case PutMode::kBySize: EXPECT_GE(first.shared_put_requests, 1u); break;
  }

  // The knob turns: only its part of the frame goes to the server, through
  // the segment only when every part is to go there.
  const auto before = stats();
  auto* knob = dynamic_cast<MyKnob*>(editor_->views().at("knob"));
  ASSERT_NE(knob, nullptr);
  knob->setValue(0.8f);
  ASSERT_TRUE(pumpUntil([&] { return stats().put_pixels > before.put_pixels; }));
  const auto after = stats();
  const std::uint64_t sent = after.put_pixels - before.put_pixels;
  EXPECT_LT(sent, 800u * 492u / 4);
  EXPECT_GE(sent, 100u * 100u);  // at least the knob's disc
  EXPECT_LT(sent, VSTGUI::X11::kSharedMemoryMinimumPixels);
  const std::uint64_t shared_puts = after.shared_put_requests - before.shared_put_requests;
  EXPECT_EQ(shared_puts, mode == PutMode::kShared ? after.put_requests - before.put_requests : 0u);
  compareWithRendering(&max_difference, &differing);
  EXPECT_LE(max_difference, 2);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(after.x_errors, 0u);
  std::vector<std::uint32_t> screen;
  ASSERT_TRUE(window_->capture(&screen));
  const char* names[] = {"x11_window.png", "x11_window_shm.png", "x11_window_by_size.png"};
  SaveCapture(screen, window_->width(), window_->height(), names[static_cast<int>(mode)]);
  releaseReference();
}

INSTANTIATE_TEST_SUITE_P(SharedMemoryAndPlainRequests, X11HostPutTest,
                         ::testing::Values(PutMode::kPlain, PutMode::kShared, PutMode::kBySize), PutModeName);

TEST_F(X11HostTest, APartGoesThroughTheSegmentFromTheSmallestSizeThatGainsByIt) {
  embed();
  ASSERT_TRUE(stats().shared_memory);
  // Full-width parts just below and at the size, and a small one.
  const std::uint64_t minimum = VSTGUI::X11::kSharedMemoryMinimumPixels;
  const int rows_at = static_cast<int>((minimum + 799) / 800);
  struct Case {
    VSTGUI::CRect part;
    bool shared;
  };
  for (const Case& c : {Case{VSTGUI::CRect(0, 10, 800, 10 + rows_at - 1), false},
                        Case{VSTGUI::CRect(0, 10, 800, 10 + rows_at), true},
                        Case{VSTGUI::CRect(300, 300, 340, 340), false}, Case{VSTGUI::CRect(0, 0, 800, 492), true}}) {
    SCOPED_TRACE(std::to_string(c.part.getWidth()) + "x" + std::to_string(c.part.getHeight()));
    const auto before = stats();
    editor_->frame()->invalidRect(c.part);
    ASSERT_TRUE(pumpUntil([&] { return stats().put_pixels > before.put_pixels; }));
    pumpFor(20);
    const auto after = stats();
    EXPECT_EQ(after.put_pixels - before.put_pixels,
              static_cast<std::uint64_t>(c.part.getWidth() * c.part.getHeight()));
    EXPECT_EQ(after.shared_put_requests - before.shared_put_requests, c.shared ? 1u : 0u);
  }
  int max_difference = 0, differing = 0;
  compareWithRendering(&max_difference, &differing);
  EXPECT_LE(max_difference, 2);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(stats().x_errors, 0u);
  releaseReference();
}

TEST_F(X11HostTest, ClicksReachTheWidgetsInFrameCoordinatesWithButtonsAndModifiers) {
  embed();
  click(150, 130);
  click(151, 131, 3);
  key(x11_test::Key::kShift, true);
  click(110, 110);
  key(x11_test::Key::kShift, false);
  key(x11_test::Key::kControl, true);
  click(190, 150, 2);
  key(x11_test::Key::kControl, false);
  key(x11_test::Key::kAlt, true);
  click(130, 140);
  key(x11_test::Key::kAlt, false);
  ASSERT_TRUE(pumpUntil([this] { return presses_.size() >= 5; }));
  ASSERT_EQ(presses_.size(), 5u);
  EXPECT_EQ(presses_[0].where, VSTGUI::CPoint(150, 130));
  EXPECT_EQ(presses_[0].buttons, VSTGUI::kLButton);
  EXPECT_EQ(presses_[1].where, VSTGUI::CPoint(151, 131));
  EXPECT_EQ(presses_[1].buttons, VSTGUI::kRButton);
  EXPECT_EQ(presses_[2].buttons, VSTGUI::kLButton | VSTGUI::kShift);
  EXPECT_EQ(presses_[3].buttons, VSTGUI::kMButton | VSTGUI::kControl);
  EXPECT_EQ(presses_[4].buttons, VSTGUI::kLButton | VSTGUI::kAlt);

  // Two quick presses in one place: the second is a double click, a third
  // starts afresh.
  presses_.clear();
  click(120, 120);
  click(120, 120);
  click(120, 120);
  ASSERT_TRUE(pumpUntil([this] { return presses_.size() >= 3; }));
  EXPECT_EQ(presses_[0].buttons, VSTGUI::kLButton);
  EXPECT_EQ(presses_[1].buttons, VSTGUI::kLButton | VSTGUI::kDoubleClick);
  EXPECT_EQ(presses_[2].buttons, VSTGUI::kLButton);

  // Outside the hit area nothing is pressed.
  presses_.clear();
  click(300, 400);
  pumpFor(50);
  EXPECT_TRUE(presses_.empty());
}

TEST_F(X11HostTest, DragsAndTheWheelTurnTheKnobThroughTheHostsEditCalls) {
  embed();
  auto* knob = dynamic_cast<MyKnob*>(editor_->views().at("knob"));
  ASSERT_NE(knob, nullptr);
  const float start = knob->getValue();
  moveTo(500, 260);
  button(1, true);
  moveTo(500, 230);
  moveTo(500, 200);
  button(1, false);
  ASSERT_TRUE(pumpUntil([this] { return !handler_log_.empty() && handler_log_.back() == "end 3"; }));
  EXPECT_GT(knob->getValue(), start);
  ASSERT_GE(handler_log_.size(), 3u);
  EXPECT_EQ(handler_log_.front(), "begin 3");
  EXPECT_EQ(handler_log_[1].rfind("perform 3 ", 0), 0u);

  handler_log_.clear();
  const float dragged = knob->getValue();
  moveTo(500, 250);
  button(5, true);  // the wheel towards the user
  button(5, false);
  ASSERT_TRUE(pumpUntil([this] { return handler_log_.size() >= 3; }));
  EXPECT_LT(knob->getValue(), dragged);
  EXPECT_EQ(handler_log_.front(), "begin 3");
  EXPECT_EQ(handler_log_.back(), "end 3");
}

TEST_F(X11HostTest, HoverFollowsThePointerAndLeavingTheWindowEndsIt) {
  embed();
  auto* hit = dynamic_cast<HXRect*>(editor_->views().at("hit"));
  ASSERT_NE(hit, nullptr);
  moveTo(400, 400);
  moveTo(150, 130);
  ASSERT_TRUE(pumpUntil([hit] { return hit->isHovered(); }));
  VSTGUI::CPoint where;
  ASSERT_TRUE(editor_->frame()->getCurrentMouseLocation(where));
  EXPECT_EQ(where, VSTGUI::CPoint(150, 130));
  moveTo(300, 300);
  ASSERT_TRUE(pumpUntil([hit] { return !hit->isHovered(); }));
  moveTo(150, 130);
  ASSERT_TRUE(pumpUntil([hit] { return hit->isHovered(); }));
  // Out of the host's window altogether.
  moveTo(1100, 900);
  ASSERT_TRUE(pumpUntil([hit] { return !hit->isHovered(); }));
  EXPECT_FALSE(editor_->frame()->getCurrentMouseLocation(where));
}

namespace {

class TickingHostTest : public X11HostTest {
 protected:
  TestController* makeController() override { return new TickingController(&log_); }
  int ticks() { return static_cast<TickingController*>(controller_)->ticks; }
};

}  // namespace

TEST_F(TickingHostTest, TheEditorTimerRunsOnTheHostsLoopAtItsPeriod) {
  embed();
  EXPECT_EQ(loop_->timerCount(), 1u);
  EXPECT_EQ(loop_->eventHandlerCount(), 1u);  // the frame's X connection
  const int first = ticks();
  const auto start = std::chrono::steady_clock::now();
  pumpFor(1000);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int fired = ticks() - first;
  // 20 a second (the period itself is checked on a test clock in the run
  // loop's test); a shared machine may hold the loop up, so a wide margin
  // below, none above.
  EXPECT_LE(fired, static_cast<int>(seconds * 20) + 1);
  EXPECT_GE(fired, 10);
  window_->remove();
  EXPECT_EQ(loop_->timerCount(), 0u);
  EXPECT_EQ(loop_->eventHandlerCount(), 0u);
  const int after = ticks();
  pumpFor(120);
  EXPECT_EQ(ticks(), after);
}

TEST_F(X11HostTest, ThePlugInsResizeGoesThroughTheHostAndTheChildWindowFollows) {
  embed();
  EXPECT_TRUE(editor_->frame()->setSize(830, 520));
  EXPECT_EQ(window_->width(), 830);
  EXPECT_EQ(window_->height(), 520);
  const std::uint32_t child = stats().window;
  int width = 0, height = 0;
  ASSERT_TRUE(input_->windowSize(child, &width, &height));
  EXPECT_EQ(width, 830);
  EXPECT_EQ(height, 520);
  // The host's proposal is held to the editor's size rules.
  Steinberg::ViewRect proposal(0, 0, 1000, 300);
  EXPECT_EQ(editor_->checkSizeConstraint(&proposal), Steinberg::kResultOk);
  EXPECT_EQ(proposal.getWidth(), 850);
  EXPECT_EQ(proposal.getHeight(), 492);
  EXPECT_EQ(editor_->onSize(&proposal), Steinberg::kResultTrue);
  ASSERT_TRUE(input_->windowSize(child, &width, &height));
  EXPECT_EQ(width, 850);
  EXPECT_EQ(height, 492);
  pumpFor(60);
  std::vector<std::uint32_t> screen;
  EXPECT_TRUE(window_->capture(&screen));
}

TEST_F(X11HostTest, TheHostMayDestroyItsWindowBeforeRemovingTheView) {
  // The host destroys its window first; the view is removed afterwards.
  ASSERT_EQ(window_->embed(editor_), Steinberg::kResultTrue);
  pumpFor(50);
  window_->destroyWindow();
  pumpFor(50);
  EXPECT_FALSE(stats().window_alive);
  EXPECT_EQ(window_->remove(), Steinberg::kResultOk);
  EXPECT_EQ(editor_->removed(), Steinberg::kResultFalse);  // removed without attached
  EXPECT_EQ(loop_->eventHandlerCount(), 0u);
}

TEST_F(X11HostTest, AWindowIdThatIsNoWindowIsRefusedCleanly) {
  class Frame : public HostSide<Steinberg::IPlugFrame> {
   public:
    explicit Frame(Steinberg::Linux::PollRunLoop* loop) : loop_(loop) {}
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override {
      if (std::memcmp(iid, Steinberg::Linux::IRunLoop::iid, 16) == 0) return loop_->queryInterface(iid, obj);
      *obj = nullptr;
      return Steinberg::kNoInterface;
    }
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView*, Steinberg::ViewRect*) override {
      return Steinberg::kResultTrue;
    }

   private:
    Steinberg::Linux::PollRunLoop* loop_;
  } frame(loop_);
  ASSERT_EQ(editor_->setFrame(&frame), Steinberg::kResultOk);
  const std::size_t descriptors = OpenDescriptors();
  EXPECT_EQ(editor_->attached(reinterpret_cast<void*>(std::uintptr_t{0x3fffff0}), "X11EmbedWindowID"),
            Steinberg::kResultFalse);
  EXPECT_EQ(editor_->frame(), nullptr);
  EXPECT_FALSE(editor_->getTimer()->isRunning());
  EXPECT_EQ(loop_->timerCount(), 0u);
  EXPECT_EQ(loop_->eventHandlerCount(), 0u);
  EXPECT_EQ(OpenDescriptors(), descriptors);
  EXPECT_EQ(editor_->removed(), Steinberg::kResultFalse);
  editor_->setFrame(nullptr);
  // The same view then opens in a real window.
  ASSERT_EQ(window_->embed(editor_), Steinberg::kResultTrue);
  EXPECT_EQ(window_->embed(editor_), Steinberg::kInvalidArgument);  // the host's own guard
  EXPECT_EQ(editor_->attached(reinterpret_cast<void*>(std::uintptr_t{window_->windowId()}), "X11EmbedWindowID"),
            Steinberg::kResultFalse);  // attached twice
  EXPECT_EQ(window_->childWindowCount(), 1);
}

TEST_F(X11HostTest, TwoHundredOpenAndCloseCyclesLeakNoWindowDescriptorTimerOrMemory) {
  // One cycle first, so that what is made once per process is made.
  embed();
  window_->remove();
  const std::size_t descriptors = OpenDescriptors();
  const std::size_t heap = mallinfo2().uordblks;
  for (int cycle = 0; cycle < 200; ++cycle) {
    ASSERT_EQ(window_->embed(editor_), Steinberg::kResultTrue) << cycle;
    if (cycle % 20 == 0) pumpFor(20);  // some with pictures and events
    ASSERT_EQ(window_->remove(), Steinberg::kResultOk) << cycle;
  }
  EXPECT_EQ(OpenDescriptors(), descriptors);
  EXPECT_EQ(window_->childWindowCount(), 0);
  EXPECT_EQ(loop_->timerCount(), 0u);
  EXPECT_EQ(loop_->eventHandlerCount(), 0u);
  const std::size_t grown = mallinfo2().uordblks - std::min(heap, mallinfo2().uordblks);
  EXPECT_LT(grown, 1u << 20) << "heap grew by " << grown << " bytes";
}

TEST_F(X11HostTest, AnXServerThatGoesAwayLeavesTheHostRunning) {
  halvex::test::XvfbServer second;
  std::string display, error;
  ASSERT_TRUE(second.start(&display, &error)) << error;
  const std::string previous = std::getenv("DISPLAY");
  setenv("DISPLAY", display.c_str(), 1);
  auto window = Steinberg::Linux::EditorWindow::create(loop_, &error);
  ASSERT_NE(window, nullptr) << error;
  TestEditor* editor = makeEditor();
  const Steinberg::tresult attached = window->embed(editor);
  setenv("DISPLAY", previous.c_str(), 1);
  ASSERT_EQ(attached, Steinberg::kResultTrue);
  pumpFor(50);
  EXPECT_EQ(loop_->eventHandlerCount(), 1u);

  second.stop();
  // The broken connection is noticed and no longer watched.
  EXPECT_TRUE(pumpUntil([this] { return loop_->eventHandlerCount() == 0; }));
  VSTGUI::X11::FrameStatistics s;
  ASSERT_TRUE(VSTGUI::X11::GetFrameStatistics(*editor->frame(), &s));
  EXPECT_FALSE(s.window_alive);
  pumpFor(120);  // ticks go on, drawing off screen
  EXPECT_EQ(window->remove(), Steinberg::kResultOk);
  window.reset();
  editor->release();
  controller_->editor = editor_;
}
