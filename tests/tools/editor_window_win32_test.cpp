// The Windows module's editor in a host's window, under Wine on a virtual
// display: the built bundle loaded as a host loads it, its editor attached
// with "HWND" to a top-level window whose thread dispatches the messages
// while the processor renders the demo tracks, so that frame requests ("b2")
// and frames ("u0") flow as in a host. Then real input (SendInput) on track
// column 3, the hover highlight and its end when the pointer leaves, and the
// window's picture, kept as a PNG in the test output folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "editor_window_checks.h"
#include "host_audio.h"
#include "host_session.h"
#include "vst3/hosting/win32_editor_window.h"
#include "vst3/ivsteditcontroller.h"

namespace {


std::string OutputPath(const std::string& file) {
  const char* output = std::getenv("HALVEX_TEST_OUTPUT");
  const std::string folder = std::string(output != nullptr ? output : ".") + "/editor-window-win32";
  std::error_code ignored;  // (a folder that cannot be made fails the write that follows)
  std::filesystem::create_directories(folder, ignored);
  return folder + "/" + file;
}

using namespace orvanto::host::test;
constexpr int kWidth = kEditorWidth;
constexpr int kHeight = kEditorHeight;
// A client point well outside the window.
constexpr int kOutsideX = kWidth + 150;
constexpr int kOutsideY = kHeight + 150;

class Win32EditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    session_ = orvanto::host::Session::Load(ORVANTO_BUNDLE, error);
    ASSERT_NE(session_, nullptr) << error;
    session_->controller().setComponentHandler(&handler_);
    window_ = Steinberg::Win32::EditorWindow::create(&error);
    ASSERT_NE(window_, nullptr) << error;
    view_ = session_->controller().createView(Steinberg::Vst::ViewType::kEditor);
    ASSERT_NE(view_, nullptr);
    EXPECT_EQ(view_->isPlatformTypeSupported(Steinberg::kPlatformTypeHWND), Steinberg::kResultTrue);
    EXPECT_NE(view_->isPlatformTypeSupported(Steinberg::kPlatformTypeX11EmbedWindowID), Steinberg::kResultTrue);
    ASSERT_EQ(window_->embed(view_), Steinberg::kResultTrue);
    EXPECT_EQ(window_->width(), kWidth);
    EXPECT_EQ(window_->height(), kHeight);
    // The view's own child window, of a class of the module's (not of the
    // host's executable).
    EXPECT_EQ(window_->childWindowCount(), 1);
    const std::string module_file = window_->childModuleFile();
    const std::string bundle_binary = "OrvantoDemo.vst3";
    EXPECT_TRUE(module_file.size() > bundle_binary.size() &&
                module_file.compare(module_file.size() - bundle_binary.size(), bundle_binary.size(),
                                    bundle_binary) == 0)
        << module_file;
    window_->moveTo(kOutsideX, kOutsideY);
    renderDemo();
  }

  void TearDown() override {
    if (window_ != nullptr) {
      window_->remove();
      // removed took our child window away.
      EXPECT_EQ(window_->childWindowCount(), 0);
    }
    window_.reset();
    if (view_ != nullptr) view_->release();
    if (session_ != nullptr) {
      session_->controller().setComponentHandler(nullptr);
      const auto released = session_->Finish();
      EXPECT_TRUE(released.instance);
    }
    session_.reset();
  }

  // Two seconds of the demo tracks, the messages dispatched between blocks
  // (at the rate the audio would come in a host, roughly).
  void renderDemo() {
    const int rate = 48000;
    const std::vector<orvanto::host::Track> tracks = orvanto::host::DefaultTracks(rate, 2.0);
    std::vector<orvanto::host::BlockHook> hooks;
    const auto start = std::chrono::steady_clock::now();
    hooks.push_back([this, start, rate](const orvanto::host::BlockInfo& info) {
      const auto due = start + std::chrono::milliseconds(static_cast<long>(1000.0 * info.done / rate / 4));
      do {
        window_->pumpFor(1);
      } while (std::chrono::steady_clock::now() < due);
    });
    orvanto::host::RenderResult result;
    std::string error;
    ASSERT_TRUE(orvanto::host::Render(session_->plug(), tracks, rate, 512, {}, hooks, result, error)) << error;
    window_->pumpFor(300);
  }

  bool pumpUntil(const std::function<bool()>& done, int max_ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      window_->pumpFor(5);
    }
    return true;
  }

  RecordingHandler handler_;
  std::unique_ptr<orvanto::host::Session> session_;
  std::unique_ptr<Steinberg::Win32::EditorWindow> window_;
  Steinberg::IPlugView* view_ = nullptr;
};

}  // namespace

TEST_F(Win32EditorWindowTest, FramesFlowAndTheWindowShowsTheEditorWithItsChart) {
  // The editor's own timer (a SetTimer timer on this thread) asked for
  // frames and the processor answered.
  EXPECT_GT(session_->counts().requests, 5);
  EXPECT_GT(session_->counts().frame_messages, 0);
  EXPECT_GT(session_->counts().frames, 0);

  std::vector<std::uint32_t> screen, printed;
  ASSERT_TRUE(window_->capture(&screen));
  ASSERT_TRUE(window_->capture(&printed, true));
  std::string error;
  const std::string path = OutputPath("editor-window.png");
  ASSERT_TRUE(window_->savePng(path, &error)) << error;
  EXPECT_GT(std::filesystem::file_size(path), 10000u);

  // The chart's plot holds more than a background and a grid: curves.
  EXPECT_GT(DistinctColours(screen, 50, 40, 600, 340, 3), 500u);
  // The panel around the chart: the editor's dark background, neither the
  // host's black under the view nor an unpainted white.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{5, 480}, {700, 450}, {790, 250}, {620, 20}}) {
    const std::uint32_t p = screen[static_cast<std::size_t>(y) * kWidth + x];
    const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    EXPECT_GT(r + g + b, 3 * 20) << x << "," << y;
    EXPECT_LT(r + g + b, 3 * 110) << x << "," << y;
  }
  // What the screen shows is the frame's own picture (which PrintWindow
  // asks the view for): the paints put it there whole.
  EXPECT_LT(Differing(screen, printed, 0, 0, kWidth, kHeight), kWidth * kHeight / 100);
}

TEST_F(Win32EditorWindowTest, ALeftClickOnAColumnTogglesItsTrackAndARightClickSolosIt) {
  handler_.log.clear();
  ASSERT_TRUE(window_->click(kColumnX, kColumnY, 1));
  ASSERT_TRUE(pumpUntil([this] { return handler_.log.size() >= 3; }));
  ExpectToggleEdits(handler_.log);
  EXPECT_EQ(session_->controller().getParamNormalized(kTrackTag), 0.0);

  // The right click: every track gets one whole edit, only track 3 stays on.
  handler_.log.clear();
  ASSERT_TRUE(window_->click(kColumnX, kColumnY, 3));
  ASSERT_TRUE(pumpUntil([this] { return handler_.log.size() >= 96; }));
  ExpectSoloEdits(handler_.log);
  EXPECT_EQ(session_->controller().getParamNormalized(kTrackTag), 1.0);
  EXPECT_EQ(session_->controller().getParamNormalized(5), 0.0);
}

TEST_F(Win32EditorWindowTest, HoveringAColumnHighlightsItsTrackAndLeavingTheWindowClearsIt) {
  std::vector<std::uint32_t> before, hovered, after;
  window_->pumpFor(120);
  ASSERT_TRUE(window_->capture(&before));
  ASSERT_TRUE(window_->moveTo(kColumnX, kColumnY));
  window_->pumpFor(250);  // a few ticks
  ASSERT_TRUE(window_->capture(&hovered));
  // The mute/solo markers (y 465 to 471) follow the switches and the hover
  // only: track 3's brightens, the others' dim.
  EXPECT_GT(Differing(before, hovered, 162, 465, 169, 471), 10);
  EXPECT_GT(Differing(before, hovered, 272, 465, 279, 471), 10);
  // The pointer leaves the window: WM_MOUSELEAVE ends the hover, the next
  // tick clears the highlight.
  ASSERT_TRUE(window_->moveTo(kOutsideX, kOutsideY));
  window_->pumpFor(400);
  ASSERT_TRUE(window_->capture(&after));
  EXPECT_EQ(Differing(before, after, 110, 465, 615, 471), 0);
}
