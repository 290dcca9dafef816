// The editor in a host's HWND, under Wine on a virtual display: a test host
// (a top-level window whose thread dispatches the messages) attaches an
// editor of the framework with a knob and a hit area with "HWND". The window
// shows what the frame renders and only dirty parts are blitted again, real
// input (SendInput) reaches the widgets with our button bits as the
// off-screen tests inject them, the pointer leaving ends the hover, the timer
// runs on the thread's messages, and the windows and the window class go
// with the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor_test_support.h"
#include "gdiplus_api.h"
#include "halvex/vst/gui/hx_rect.h"
#include "halvex/vst/gui/my_knob.h"
#include "vst3/hosting/win32_editor_window.h"
#include "vstgui/win32frame.h"

using namespace editor_test;
using namespace halvex::vst;

namespace {

const char* const kStyle = R"({
  "background": {"size": [0, 0, 800, 492], "begin_color": [255, 40, 44, 52]},
  "hit": {"size": [100, 100, 200, 160], "mouseable_size": [100, 100, 200, 160],
          "begin_color": [255, 200, 80, 40], "end_color": [255, 90, 30, 20]},
  "knob": {"center": [500, 250], "view_radius": 50, "mouseable_radius": 50,
           "position_blur_range": 10, "position_blur_scale": 3}
})";

struct Press {
  VSTGUI::CPoint where;
  VSTGUI::int32 buttons;
};

void MakeViews(TestEditor& e, std::vector<Press>* presses) {
  e.addNamedView("background", new HXRect);
  auto* hit = new HXRect;
  hit->mouse_down_callback_ = [presses](VSTGUI::CPoint where, VSTGUI::CButtonState buttons) {
    presses->push_back({where, buttons});
  };
  e.addNamedView("hit", hit);
  e.addNamedView("knob", new MyKnob(VSTGUI::CPoint(0, 0), &e, 3, e.resources(), 0));
}

class Win32HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VSTGUI::Win32::LiveWindowCount(), 0);
    std::string error;
    window_ = Steinberg::Win32::EditorWindow::create(&error);
    ASSERT_NE(window_, nullptr) << error;
    window_->moveTo(1100, 900);  // away from the window
    handler_ = std::make_unique<TestHandler>(&handler_log_);
    controller_ = makeController();
    controller_->setComponentHandler(handler_.get());
    editor_ = new TestEditor(controller_, &log_);
    editor_->files_override = GetResourceFiles();
    editor_->default_style = kStyle;
    editor_->make_views = [this](TestEditor& e) { MakeViews(e, &presses_); };
    controller_->editor = editor_;
  }

  void TearDown() override {
    if (window_ != nullptr) window_->remove();
    window_.reset();
    if (editor_ != nullptr) editor_->release();
    if (controller_ != nullptr) {
      controller_->setComponentHandler(nullptr);
      controller_->release();
    }
    // No window, timer window or class is left behind.
    EXPECT_EQ(VSTGUI::Win32::LiveWindowCount(), 0);
  }

  virtual TestController* makeController() { return new TestController(&log_); }

  bool pumpUntil(const std::function<bool()>& done, int max_ms = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      window_->pumpFor(5);
    }
    return true;
  }

  VSTGUI::Win32::FrameStatistics stats() {
    VSTGUI::Win32::FrameStatistics s;
    if (editor_->frame() != nullptr) VSTGUI::Win32::GetFrameStatistics(*editor_->frame(), &s);
    return s;
  }

  // Attaches the editor and waits for its first picture in the window.
  void embed() {
    ASSERT_EQ(window_->embed(editor_), Steinberg::kResultTrue);
    ASSERT_NE(editor_->frame(), nullptr);
    ASSERT_TRUE(pumpUntil([this] { return stats().paints > 0; }));
    window_->pumpFor(100);
  }

  // Pixels that differ by more than 2 in a channel between the window and
  // the frame's own picture.
  int differingFromThePicture() {
    std::vector<std::uint32_t> screen;
    if (!window_->capture(&screen)) return -1;
    Gdiplus::Bitmap* picture = editor_->frame()->getPlatformFrame()->getOffscreenBitmap();
    if (picture == nullptr) return -1;
    const int width = window_->width(), height = window_->height();
    if (static_cast<int>(picture->GetWidth()) != width) return -1;
    int differing = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        Gdiplus::Color c;
        picture->GetPixel(x, y, &c);
        const std::uint32_t s = screen[static_cast<std::size_t>(y) * width + x];
        const int d = std::max({std::abs(static_cast<int>((s >> 16) & 255) - c.GetR()),
                                std::abs(static_cast<int>((s >> 8) & 255) - c.GetG()),
                                std::abs(static_cast<int>(s & 255) - c.GetB())});
        if (d > 2) ++differing;
      }
    }
    return differing;
  }

  std::unique_ptr<Steinberg::Win32::EditorWindow> window_;
  std::vector<std::string> log_;
  std::vector<std::string> handler_log_;
  std::unique_ptr<TestHandler> handler_;
  TestController* controller_ = nullptr;
  TestEditor* editor_ = nullptr;
  std::vector<Press> presses_;
};

}  // namespace

TEST_F(Win32HostTest, TheWindowShowsTheFramesPictureAndOnlyDirtyPartsAreBlittedAgain) {
  embed();
  EXPECT_EQ(window_->width(), 800);
  EXPECT_EQ(window_->height(), 492);
  EXPECT_EQ(window_->childWindowCount(), 1);
  ASSERT_TRUE(stats().window_alive);
  EXPECT_EQ(differingFromThePicture(), 0);

  // The knob turns: only its part is drawn and blitted.
  const auto before = stats();
  auto* knob = dynamic_cast<MyKnob*>(editor_->views().at("knob"));
  ASSERT_NE(knob, nullptr);
  knob->setValue(0.8f);
  ASSERT_TRUE(pumpUntil([&] { return stats().painted_pixels > before.painted_pixels; }));
  window_->pumpFor(60);
  const auto after = stats();
  const std::uint64_t painted = after.painted_pixels - before.painted_pixels;
  const std::uint64_t drawn = after.drawn_pixels - before.drawn_pixels;
  EXPECT_LT(painted, 800u * 492u / 4);
  EXPECT_GE(painted, 100u * 100u);  // at least the knob's disc
  EXPECT_LT(drawn, 800u * 492u / 4);
  EXPECT_EQ(differingFromThePicture(), 0);

  // A view invalidated at every turn of the host's loop (a chart at every
  // audio block) is painted once a tick, not once a turn.
  const auto quick = stats();
  for (int turn = 0; turn < 50; ++turn) {
    knob->invalid();
    window_->pump();
  }
  EXPECT_LE(stats().paints - quick.paints, 2u);
  window_->pumpFor(150);  // the next ticks paint what is left
  EXPECT_GT(stats().paints, quick.paints);

  // PrintWindow asks the view for its picture: it is blitted from what was
  // drawn, without drawing anything, and is what the screen shows.
  const auto shown = stats();
  std::vector<std::uint32_t> screen;
  ASSERT_TRUE(window_->capture(&screen, true));  // PrintWindow
  EXPECT_EQ(stats().drawn_pixels, shown.drawn_pixels);
  std::vector<std::uint32_t> blitted;
  ASSERT_TRUE(window_->capture(&blitted));
  EXPECT_EQ(screen, blitted);
}

TEST_F(Win32HostTest, ClicksReachTheWidgetsInFrameCoordinatesWithButtonsAndModifiers) {
  embed();
  struct Case {
    int x, y, button;
    bool shift, control;
    VSTGUI::int32 expected;
  };
  const std::vector<Case> cases = {
      {150, 130, 1, false, false, VSTGUI::kLButton},
      {151, 131, 3, false, false, VSTGUI::kRButton},
      {190, 150, 2, false, false, VSTGUI::kMButton},
      {110, 110, 1, true, false, VSTGUI::kLButton | VSTGUI::kShift},
      {130, 140, 2, false, true, VSTGUI::kMButton | VSTGUI::kControl},
      {140, 120, 3, true, true, VSTGUI::kRButton | VSTGUI::kShift | VSTGUI::kControl},
  };
  for (const Case& c : cases) {
    presses_.clear();
    // Apart in time, so that no press is taken for a double click.
    window_->pumpFor(600);
    ASSERT_TRUE(window_->click(c.x, c.y, c.button, c.shift, c.control));
    ASSERT_TRUE(pumpUntil([this] { return !presses_.empty(); })) << c.x << "," << c.y;
    ASSERT_EQ(presses_.size(), 1u);
    EXPECT_EQ(presses_[0].where, VSTGUI::CPoint(c.x, c.y));
    EXPECT_EQ(presses_[0].buttons, c.expected) << c.x << "," << c.y;
  }
  // The bits the widgets know: left 2, middle 4, right 8, Shift 256, Control 512.
  EXPECT_EQ(VSTGUI::kLButton | VSTGUI::kMButton | VSTGUI::kRButton | VSTGUI::kShift | VSTGUI::kControl, 0x30e);

  // Two quick presses in one place: the second is a double click.
  presses_.clear();
  window_->pumpFor(600);
  window_->click(120, 120, 1);
  window_->click(120, 120, 1);
  ASSERT_TRUE(pumpUntil([this] { return presses_.size() >= 2; }));
  EXPECT_EQ(presses_[0].buttons, VSTGUI::kLButton);
  EXPECT_EQ(presses_[1].buttons, VSTGUI::kLButton | VSTGUI::kDoubleClick);

  // Outside the hit area nothing is pressed.
  presses_.clear();
  window_->pumpFor(600);
  window_->click(300, 400, 1);
  window_->pumpFor(50);
  EXPECT_TRUE(presses_.empty());
}

TEST_F(Win32HostTest, TheWheelTurnsTheKnobThroughTheHostsEditCalls) {
  embed();
  auto* knob = dynamic_cast<MyKnob*>(editor_->views().at("knob"));
  ASSERT_NE(knob, nullptr);
  const float start = knob->getValue();
  handler_log_.clear();
  // Away from the user (the pointer rests on the knob, the host's window
  // has the focus).
  ASSERT_TRUE(window_->wheel(500, 250, 1));
  ASSERT_TRUE(pumpUntil([this] { return handler_log_.size() >= 3; }));
  EXPECT_GT(knob->getValue(), start);
  EXPECT_EQ(handler_log_.front(), "begin 3");
  EXPECT_EQ(handler_log_[1].rfind("perform 3 ", 0), 0u);
  EXPECT_EQ(handler_log_.back(), "end 3");
  handler_log_.clear();
  const float higher = knob->getValue();
  ASSERT_TRUE(window_->wheel(500, 250, -1));
  ASSERT_TRUE(pumpUntil([this] { return handler_log_.size() >= 3; }));
  EXPECT_LT(knob->getValue(), higher);
  // Beside the knob the wheel turns nothing.
  handler_log_.clear();
  ASSERT_TRUE(window_->wheel(300, 400, 1));
  window_->pumpFor(50);
  EXPECT_TRUE(handler_log_.empty());
}

TEST_F(Win32HostTest, HoverFollowsThePointerAndLeavingTheWindowEndsIt) {
  embed();
  auto* hit = dynamic_cast<HXRect*>(editor_->views().at("hit"));
  ASSERT_NE(hit, nullptr);
  window_->moveTo(400, 400);
  window_->moveTo(150, 130);
  ASSERT_TRUE(pumpUntil([hit] { return hit->isHovered(); }));
  VSTGUI::CPoint where;
  ASSERT_TRUE(editor_->frame()->getCurrentMouseLocation(where));
  EXPECT_EQ(where, VSTGUI::CPoint(150, 130));
  window_->moveTo(300, 300);
  ASSERT_TRUE(pumpUntil([hit] { return !hit->isHovered(); }));
  window_->moveTo(150, 130);
  ASSERT_TRUE(pumpUntil([hit] { return hit->isHovered(); }));
  // Out of the host's window altogether: WM_MOUSELEAVE.
  window_->moveTo(1000, 700);
  ASSERT_TRUE(pumpUntil([hit] { return !hit->isHovered(); }));
  EXPECT_FALSE(editor_->frame()->getCurrentMouseLocation(where));
  EXPECT_EQ(editor_->frame()->getMouseOverView(), nullptr);
}

namespace {

class TickingHostTest : public Win32HostTest {
 protected:
  TestController* makeController() override { return new TickingController(&log_); }
  int ticks() { return static_cast<TickingController*>(controller_)->ticks; }
};

}  // namespace

TEST_F(TickingHostTest, TheEditorTimerRunsOnTheThreadsMessagesAtItsPeriod) {
  embed();
  // The view's window and our timer window.
  EXPECT_EQ(VSTGUI::Win32::LiveWindowCount(), 2);
  const int first = ticks();
  const auto start = std::chrono::steady_clock::now();
  window_->pumpFor(1000);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int fired = ticks() - first;
  // 20 a second; a shared machine may hold the thread up, so a wide margin
  // below, none above.
  EXPECT_LE(fired, static_cast<int>(seconds * 20) + 1);
  EXPECT_GE(fired, 8);
  window_->remove();
  EXPECT_EQ(VSTGUI::Win32::LiveWindowCount(), 0);
  const int after = ticks();
  window_->pumpFor(150);
  EXPECT_EQ(ticks(), after);
}

TEST_F(Win32HostTest, ThePlugInsResizeGoesThroughTheHostAndTheChildWindowFollows) {
  embed();
  EXPECT_TRUE(editor_->frame()->setSize(830, 520));
  EXPECT_EQ(window_->width(), 830);
  EXPECT_EQ(window_->height(), 520);
  window_->pumpFor(100);
  EXPECT_EQ(differingFromThePicture(), 0);
}

TEST_F(Win32HostTest, TheHostMayDestroyItsWindowBeforeRemovingTheView) {
  embed();
  window_->destroyWindow();
  window_->pumpFor(50);
  EXPECT_FALSE(stats().window_alive);
  // The timer window is still there, ticking into a frame drawn off screen.
  EXPECT_EQ(VSTGUI::Win32::LiveWindowCount(), 1);
  EXPECT_EQ(window_->remove(), Steinberg::kResultOk);
  EXPECT_EQ(VSTGUI::Win32::LiveWindowCount(), 0);
}

TEST_F(Win32HostTest, AParentThatIsNoWindowIsRefusedAndTheViewThenOpensInARealOne) {
  int not_a_window = 0;
  EXPECT_EQ(editor_->attached(&not_a_window, Steinberg::kPlatformTypeHWND), Steinberg::kResultFalse);
  EXPECT_EQ(editor_->frame(), nullptr);
  EXPECT_FALSE(editor_->getTimer()->isRunning());
  EXPECT_EQ(VSTGUI::Win32::LiveWindowCount(), 0);
  EXPECT_EQ(editor_->attached(window_->windowHandle(), Steinberg::kPlatformTypeX11EmbedWindowID),
            Steinberg::kResultFalse);
  ASSERT_EQ(window_->embed(editor_), Steinberg::kResultTrue);
  EXPECT_EQ(editor_->attached(window_->windowHandle(), Steinberg::kPlatformTypeHWND),
            Steinberg::kResultFalse);  // attached twice
  EXPECT_EQ(window_->childWindowCount(), 1);
}

TEST_F(Win32HostTest, AHundredAttachAndRemoveCyclesLeaveNoWindowOrTimer) {
  for (int cycle = 0; cycle < 100; ++cycle) {
    ASSERT_EQ(window_->embed(editor_), Steinberg::kResultTrue) << cycle;
    if (cycle % 20 == 0) window_->pumpFor(20);  // some with pictures and ticks
    ASSERT_EQ(window_->remove(), Steinberg::kResultOk) << cycle;
    ASSERT_EQ(VSTGUI::Win32::LiveWindowCount(), 0) << cycle;
  }
  EXPECT_EQ(window_->childWindowCount(), 0);
}
