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

#include "host_audio.h"
#include "host_session.h"
#include "support/xvfb.h"
#include "vst3/hosting/editor_window.h"
#include "vst3/hosting/run_loop.h"
#include "vst3/ivsteditcontroller.h"
#include "support/x11_input.h"

namespace {

[[maybe_unused]] const bool kXvfb = (halvex::test::UseXvfb(), true);

using Steinberg::Vst::ParamID;
using Steinberg::Vst::ParamValue;

// The host's component handler: the user's edits as the host hears them.
class RecordingHandler : public Steinberg::Vst::IComponentHandler {
 public:
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override {
    *obj = nullptr;
    return Steinberg::kNoInterface;
  }
  Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
  Steinberg::uint32 PLUGIN_API release() override { return 1; }
  Steinberg::tresult PLUGIN_API beginEdit(ParamID id) override { return record("begin " + std::to_string(id)); }
  Steinberg::tresult PLUGIN_API performEdit(ParamID id, ParamValue value) override {
    return record("perform " + std::to_string(id) + " " + std::to_string(static_cast<int>(value)));
  }
  Steinberg::tresult PLUGIN_API endEdit(ParamID id) override { return record("end " + std::to_string(id)); }
  Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }
  std::vector<std::string> log;

 private:
  Steinberg::tresult record(const std::string& line) {
    log.push_back(line);
    return Steinberg::kResultOk;
  }
};

constexpr int kTrack = 3;
constexpr ParamID kTrackTag = 5 + kTrack;
// Track i's column is centred at 118 + 15.75 i, from y 368 down.
constexpr int kColumnX = 165;  // track 3
constexpr int kColumnY = 450;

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
    EXPECT_EQ(window_->width(), 800);
    EXPECT_EQ(window_->height(), 492);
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

  // How many pixels of a part of the window differ between two captures.
  static int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int width, int left,
                       int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        if (a[i] != b[i]) ++count;
      }
    }
    return count;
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
  std::vector<std::uint32_t> colours;
  for (int y = 40; y < 340; y += 3) {
    for (int x = 50; x < 600; x += 3) {
      const std::uint32_t c = screen[static_cast<std::size_t>(y) * 800 + x];
      if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
    }
  }
  EXPECT_GT(colours.size(), 500u);
}

TEST_F(EditorWindowTest, ALeftClickOnAColumnTogglesItsTrackAndARightClickSolosIt) {
  handler_.log.clear();
  click(kColumnX, kColumnY, 1);
  ASSERT_TRUE(pumpUntil([this] { return handler_.log.size() >= 3; }));
  const std::string tag = std::to_string(kTrackTag);
  EXPECT_EQ(handler_.log, (std::vector<std::string>{"begin " + tag, "perform " + tag + " 0", "end " + tag}));
  EXPECT_EQ(session_->controller().getParamNormalized(kTrackTag), 0.0);

  // The right click: every track gets one whole edit, only track 3 stays on.
  handler_.log.clear();
  click(kColumnX, kColumnY, 3);
  ASSERT_TRUE(pumpUntil([this] { return handler_.log.size() >= 96; }));
  ASSERT_EQ(handler_.log.size(), 96u);
  for (int t = 0; t < 32; ++t) {
    const std::string id = std::to_string(5 + t);
    EXPECT_EQ(handler_.log[3 * t], "begin " + id);
    EXPECT_EQ(handler_.log[3 * t + 1], "perform " + id + (t == kTrack ? " 1" : " 0"));
    EXPECT_EQ(handler_.log[3 * t + 2], "end " + id);
  }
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
  EXPECT_GT(Differing(before, hovered, 800, 162, 465, 169, 471), 10);
  EXPECT_GT(Differing(before, hovered, 800, 272, 465, 279, 471), 10);
  // Leaving the window clears the highlight on the next tick.
  input_->moveTo(1200, 1000);
  pumpFor(150);
  ASSERT_TRUE(window_->capture(&after));
  EXPECT_EQ(Differing(before, after, 800, 110, 465, 615, 471), 0);
}
