// The module's editor in a host's window, under a private Xvfb: the built
// bundle loaded as a host loads it, its editor embedded in a top-level window
// on our poll-loop run loop while the processor renders the demo tracks, so
// that frame requests ("b2") and frames ("u0") flow as in a host. Then
// synthetic clicks (XTest) on track column 3 and the hover highlight.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor_window_checks.h"
#include "host_audio.h"
#include "host_session.h"
#include "support/xvfb.h"
#include "vst3/hosting/editor_window.h"
#include "vst3/hosting/run_loop.h"
#include "vst3/ivsteditcontroller.h"
#include "support/x11_input.h"

namespace {

[[maybe_unused]] const bool kXvfb = (halvex::test::UseXvfb(), true);


using namespace orvanto::host::test;

class EditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input_ = std::make_unique<x11_test::XInput>();
    ASSERT_TRUE(input_->ok());
    std::string error;
    session_ = orvanto::host::Session::Load(ORVANTO_BUNDLE, error);
    ASSERT_NE(session_, nullptr) << error;
    session_->controller().setComponentHandler(&handler_);
    loop_ = new Steinberg::Linux::PollRunLoop;
    window_ = Steinberg::Linux::EditorWindow::create(loop_, &error);
    ASSERT_NE(window_, nullptr) << error;
    view_ = session_->controller().createView(Steinberg::Vst::ViewType::kEditor);
    ASSERT_NE(view_, nullptr);
    ASSERT_EQ(window_->embed(view_), Steinberg::kResultTrue);
    EXPECT_EQ(window_->width(), kEditorWidth);
    EXPECT_EQ(window_->height(), kEditorHeight);
    input_->moveTo(1200, 1000);  // away from the window
    renderDemo();
  }

  void TearDown() override {
    if (window_ != nullptr) window_->remove();
    window_.reset();
    if (view_ != nullptr) view_->release();
    if (session_ != nullptr) {
      session_->controller().setComponentHandler(nullptr);
      const auto released = session_->Finish();
      EXPECT_TRUE(released.instance);
    }
    session_.reset();
    if (loop_ != nullptr) {
      EXPECT_EQ(loop_->timerCount(), 0u);
      EXPECT_EQ(loop_->eventHandlerCount(), 0u);
      loop_->release();
    }
  }

  // Two seconds of the demo tracks, the host loop served between blocks (at
  // the rate the audio would come in a host, roughly).
  void renderDemo() {
    const int rate = 48000;
    const std::vector<orvanto::host::Track> tracks = orvanto::host::DefaultTracks(rate, 2.0);
    std::vector<orvanto::host::BlockHook> hooks;
    const auto start = std::chrono::steady_clock::now();
    hooks.push_back([this, start, rate](const orvanto::host::BlockInfo& info) {
      const auto due = start + std::chrono::milliseconds(static_cast<long>(1000.0 * info.done / rate / 4));
      do {
        loop_->runOnce(1);
      } while (std::chrono::steady_clock::now() < due);
    });
    orvanto::host::RenderResult result;
    std::string error;
    ASSERT_TRUE(orvanto::host::Render(session_->plug(), tracks, rate, 512, {}, hooks, result, error)) << error;
    pumpFor(300);
  }

  bool pumpUntil(const std::function<bool()>& done, int max_ms = 3000) { return loop_->runUntil(done, max_ms); }
  void pumpFor(int ms) { loop_->runFor(ms); }

  void click(int x, int y, unsigned int button) {
    input_->moveTo(x, y);
    input_->button(button, true);
    input_->button(button, false);
  }

  std::unique_ptr<x11_test::XInput> input_;
  RecordingHandler handler_;
  std::unique_ptr<orvanto::host::Session> session_;
  Steinberg::Linux::PollRunLoop* loop_ = nullptr;
  std::unique_ptr<Steinberg::Linux::EditorWindow> window_;
  Steinberg::IPlugView* view_ = nullptr;
};

}  // namespace

TEST_F(EditorWindowTest, FramesFlowWhileTheEditorIsOpenAndTheChartShowsThem) {
  // The editor's own timer asked for frames and the processor answered.
  EXPECT_GT(session_->counts().requests, 5);
  EXPECT_GT(session_->counts().frame_messages, 0);
  EXPECT_GT(session_->counts().frames, 0);
  std::vector<std::uint32_t> screen;
  ASSERT_TRUE(window_->capture(&screen));
  // The chart's plot holds more than a background and a grid: curves.
  EXPECT_GT(DistinctColours(screen, 50, 40, 600, 340, 3), 500u);
}

TEST_F(EditorWindowTest, ALeftClickOnAColumnTogglesItsTrackAndARightClickSolosIt) {
  handler_.log.clear();
  click(kColumnX, kColumnY, 1);
  ASSERT_TRUE(pumpUntil([this] { return handler_.log.size() >= 3; }));
  ExpectToggleEdits(handler_.log);
  EXPECT_EQ(session_->controller().getParamNormalized(kTrackTag), 0.0);

  // The right click: every track gets one whole edit, only track 3 stays on.
  handler_.log.clear();
  click(kColumnX, kColumnY, 3);
  ASSERT_TRUE(pumpUntil([this] { return handler_.log.size() >= 96; }));
  ExpectSoloEdits(handler_.log);
  EXPECT_EQ(session_->controller().getParamNormalized(kTrackTag), 1.0);
  EXPECT_EQ(session_->controller().getParamNormalized(5), 0.0);
}

TEST_F(EditorWindowTest, HoveringAColumnHighlightsItsTrackOnTheNextTickAndLeavingClearsIt) {
  std::vector<std::uint32_t> before, hovered, after;
  pumpFor(120);
  ASSERT_TRUE(window_->capture(&before));
  input_->moveTo(kColumnX, kColumnY);
  pumpFor(150);  // a few ticks
  ASSERT_TRUE(window_->capture(&hovered));
  // The mute/solo markers (y 465 to 471) follow the switches and the hover
  // only: track 3's brightens, the others' dim.
  EXPECT_GT(Differing(before, hovered, 162, 465, 169, 471), 10);
  EXPECT_GT(Differing(before, hovered, 272, 465, 279, 471), 10);
  // Leaving the window clears the highlight on the next tick.
  input_->moveTo(1200, 1000);
  pumpFor(150);
  ASSERT_TRUE(window_->capture(&after));
  EXPECT_EQ(Differing(before, after, 110, 465, 615, 471), 0);
}
