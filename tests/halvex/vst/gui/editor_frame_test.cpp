// The editor frame: size rules, opening and closing, parameter pushes,
// gestures, the parameter finder, the timer's framework work, the style-file
// watch and the context-menu commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "editor_test_support.h"
#include "vst3/pluginfactory.h"
#include "vstgui/cknob.h"

using namespace editor_test;

namespace {

std::int64_t g_now = 1'000'000'000;
std::int64_t TestClock() { return g_now; }

std::string OutputPath(const std::string& file) {
  const char* output = std::getenv("HALVEX_TEST_OUTPUT");
  const std::string folder = output != nullptr ? output : ".";
  std::error_code ignored;  // (a folder that cannot be made fails the write that follows)
  std::filesystem::create_directories(folder, ignored);
  return folder + "/" + file;
}

// Counts the properties it is given.
class PropertyCounter : public VSTGUI::CView {
 public:
  PropertyCounter() : VSTGUI::CView(VSTGUI::CRect(0, 0, 8, 8)) {}
  void setProperty(const std::string& name, const picojson::value& value) override {
    received.push_back(name + "=" + value.serialize());
  }
  std::vector<std::string> received;
};

class EditorFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = 1'000'000'000;
    halvex::vst::SetEditorClockForTesting(&TestClock);
    controller_ = makeController();
    editor_ = new TestEditor(controller_, &log_);
    controller_->editor = editor_;
  }
  void TearDown() override {
    editor_->close();
    editor_->release();
    controller_->release();
    halvex::vst::SetEditorClockForTesting(nullptr);
  }
  virtual TestController* makeController() { return new TestController(&log_); }

  // A control with the tag, added and named.
  VSTGUI::CControl* addControl(const std::string& name, int32 tag, const VSTGUI::CRect& size) {
    auto* control = new VSTGUI::CKnob(size, editor_, tag, nullptr, nullptr);
    editor_->addNamedView(name, control);
    return control;
  }
  // The host's calls go to a log of their own unless one is given (the
  // controller's, to see the order of both).
  TestHandler& useHandler(std::vector<std::string>* log = nullptr) {
    handlers_.push_back(std::make_unique<TestHandler>(log != nullptr ? log : &handler_log_));
    controller_->setComponentHandler(handlers_.back().get());
    return *handlers_.back();
  }
  VSTGUI::CMessageResult tick() {
    return editor_->notify(editor_->getTimer(), VSTGUI::CVSTGUITimer::kMsgTimer);
  }

  std::vector<std::unique_ptr<TestHandler>> handlers_;
  std::vector<std::string> handler_log_;
  std::vector<std::string> log_;
  TestController* controller_ = nullptr;
  TestEditor* editor_ = nullptr;
  int window_ = 0;
};

std::string Set(int tag, double v) { return "set " + std::to_string(tag) + " " + std::to_string(v); }
std::string Pushed(int tag, double v) { return "editor " + std::to_string(tag) + " " + std::to_string(v); }
std::string Perform(int tag, double v) { return "perform " + std::to_string(tag) + " " + std::to_string(v); }

}  // namespace

TEST_F(EditorFrameTest, SizeStaysWithinTheDefaultAndFiftyPixelsMore) {
  struct Case {
    ViewRect in;
    ViewRect out;
  };
  const Case cases[] = {
      {{0, 0, 700, 400}, {0, 0, 800, 492}},
      {{0, 0, 900, 600}, {0, 0, 850, 542}},
      {{0, 0, 820, 500}, {0, 0, 820, 500}},
      {{10, 5, 700, 400}, {10, 5, 810, 497}},
      {{10, 5, 2000, 560}, {10, 5, 860, 547}},
      // Lengths past the int32 range are clamped, not wrapped.
      {{-2000000000, -2000000000, 2000000000, 2000000000}, {-2000000000, -2000000000, -1999999150, -1999999458}},
      {{2000000000, 2000000000, -2000000000, -2000000000}, {2000000000, 2000000000, 2000000800, 2000000492}},
      // An end that would pass the range moves the start back.
      {{2147483000, 2147483600, 2147483647, 2147483647}, {2147482847, 2147483155, 2147483647, 2147483647}},
  };
  for (const Case& c : cases) {
    ViewRect rect = c.in;
    EXPECT_EQ(editor_->checkSizeConstraint(&rect), kResultOk);
    EXPECT_EQ(rect.left, c.out.left);
    EXPECT_EQ(rect.top, c.out.top);
    EXPECT_EQ(rect.right, c.out.right) << c.in.right;
    EXPECT_EQ(rect.bottom, c.out.bottom) << c.in.bottom;
  }
  ViewRect size;
  editor_->getSize(&size);
  EXPECT_EQ(size.getWidth(), 800);
  EXPECT_EQ(size.getHeight(), 492);
  EXPECT_EQ(editor_->getTimer()->getFireTime(), 50u);
  EXPECT_FALSE(editor_->getTimer()->isRunning());
}

TEST_F(EditorFrameTest, OpensOnceWithItsViewsStyleAndTheCurrentValues) {
  editor_->default_style = R"({"counter": {"x": 1}})";
  PropertyCounter* counter = nullptr;
  editor_->make_views = [&counter](TestEditor& e) {
    counter = new PropertyCounter;
    e.addNamedView("counter", counter);
  };
  ASSERT_TRUE(editor_->open(&window_));
  ASSERT_NE(editor_->frame(), nullptr);
  EXPECT_TRUE(editor_->frame()->isOpen());
  EXPECT_EQ(editor_->frame()->getParentWindow(), &window_);
  EXPECT_EQ(editor_->frame()->getViewSize(), VSTGUI::CRect(0, 0, 800, 492));
  EXPECT_EQ(editor_->frame()->getBackgroundColor(), VSTGUI::CColor(127, 127, 127, 255));
  EXPECT_NE(editor_->resources(), nullptr);
  EXPECT_EQ(counter->received, std::vector<std::string>{"x=1"});
  EXPECT_EQ(editor_->styleText(), editor_->default_style);
  ASSERT_EQ(log_.size(), 37u);
  for (int tag = 0; tag < 37; ++tag) EXPECT_EQ(log_[tag], Pushed(tag, 0.01 * tag));

  // A second open changes nothing.
  EXPECT_FALSE(editor_->open(&window_));
  EXPECT_EQ(log_.size(), 37u);
  EXPECT_EQ(editor_->default_style_reads, 1);

  editor_->close();
  EXPECT_EQ(editor_->frame(), nullptr);
  EXPECT_TRUE(editor_->views().empty());
  EXPECT_EQ(editor_->resources(), nullptr);
  // Open again: a new frame, the style and the values again.
  ASSERT_TRUE(editor_->open(&window_));
  EXPECT_EQ(editor_->default_style_reads, 2);
  EXPECT_EQ(log_.size(), 74u);
}

TEST_F(EditorFrameTest, AFailureWhileOpeningStillOpensTheFrameThatExists) {
  editor_->make_views = [](TestEditor& e) {
    e.addNamedView("first", new PropertyCounter);
    throw std::runtime_error("widget failed");
  };
  EXPECT_TRUE(editor_->open(&window_));
  ASSERT_NE(editor_->frame(), nullptr);
  EXPECT_TRUE(editor_->frame()->isOpen());  // a view reported open shows its frame
  EXPECT_EQ(editor_->views().size(), 1u);   // what was built stays
  EXPECT_TRUE(log_.empty());                // the values were not pushed
  EXPECT_EQ(editor_->default_style_reads, 0);
}

TEST_F(EditorFrameTest, GesturesBecomeEditsOnlyForParameterTags) {
  ASSERT_TRUE(editor_->open(&window_));
  log_.clear();
  VSTGUI::CControl* knob = addControl("knob", 2, VSTGUI::CRect(0, 0, 400, 400));
  std::vector<std::string>& handler_log = log_;  // controller and host in one log
  useHandler(&log_);

  // A drag on the knob: one gesture; the value goes to the controller (and
  // back to this editor) before the host hears of it. A wheel notch during
  // the drag stays inside the same gesture.
  knob->setValue(0.5f);
  knob->setWheelInc(0.125f);
  VSTGUI::CPoint start(100, 200);
  editor_->frame()->onMouseDown(start, VSTGUI::kLButton);
  VSTGUI::CPoint up(100, 200 - VSTGUI::CKnob::kLinearRange / 4);
  editor_->frame()->onMouseMoved(up, VSTGUI::kLButton);
  editor_->frame()->onWheel(up, -1.f, VSTGUI::kLButton);
  editor_->frame()->onMouseUp(up, VSTGUI::kLButton);
  EXPECT_EQ(log_, (std::vector<std::string>{"begin 2", Set(2, 0.75), Pushed(2, 0.75), Perform(2, 0.75),
                                            Set(2, 0.625), Pushed(2, 0.625), Perform(2, 0.625), Set(2, 0.75),
                                            Pushed(2, 0.75), Perform(2, 0.75), "end 2"}));

  log_.clear();
  for (int32 tag : {37, -1, 1000}) {
    knob->setTag(tag);
    editor_->controlBeginEdit(knob);
    editor_->valueChanged(knob);
    editor_->controlEndEdit(knob);
  }
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(handler_log.empty());
}

TEST_F(EditorFrameTest, ParameterFinderReportsOnlyControlsWithParameterTags) {
  ParamID tag = 99;
  EXPECT_EQ(editor_->findParameter(10, 10, tag), kResultFalse);  // no frame
  ASSERT_TRUE(editor_->open(&window_));
  addControl("knob", 3, VSTGUI::CRect(0, 0, 50, 50));
  addControl("other", 37, VSTGUI::CRect(100, 0, 150, 50));
  auto* plain = new PropertyCounter;
  plain->setViewSize(VSTGUI::CRect(200, 0, 250, 50));
  editor_->addNamedView("plain", plain);

  EXPECT_EQ(editor_->findParameter(10, 10, tag), kResultOk);
  EXPECT_EQ(tag, 3u);
  tag = 99;
  EXPECT_EQ(editor_->findParameter(110, 10, tag), kResultFalse);
  EXPECT_EQ(editor_->findParameter(210, 10, tag), kResultFalse);
  EXPECT_EQ(editor_->findParameter(400, 300, tag), kResultFalse);
  EXPECT_EQ(tag, 99u);

  // The host reaches the finder through queryInterface.
  void* finder = nullptr;
  ASSERT_EQ(editor_->queryInterface(IParameterFinder::iid, &finder), kResultOk);
  EXPECT_EQ(static_cast<IParameterFinder*>(finder)->findParameter(10, 10, tag), kResultOk);
  static_cast<IParameterFinder*>(finder)->release();
}

TEST_F(EditorFrameTest, FullRedrawComesMoreThanFiveSecondsAfterTheLastOne) {
  const std::int64_t built = g_now;
  EXPECT_EQ(editor_->lastRedrawTime(), built);
  g_now += 60'000'000;
  EXPECT_EQ(tick(), VSTGUI::kMessageNotified);  // no frame yet: nothing to redraw
  EXPECT_EQ(editor_->lastRedrawTime(), built);

  ASSERT_TRUE(editor_->open(&window_));
  g_now = built + 50'000'000;  // exactly 5 s: not yet
  tick();
  EXPECT_EQ(editor_->lastRedrawTime(), built);
  g_now = built + 50'000'001;
  tick();
  EXPECT_EQ(editor_->lastRedrawTime(), built + 50'000'001);

  // The clock set back: wait until it passes the stored time by 5 s.
  const std::int64_t stored = g_now;
  g_now = built - 100'000'000;
  tick();
  g_now = stored + 50'000'000;
  tick();
  EXPECT_EQ(editor_->lastRedrawTime(), stored);
  g_now = stored + 50'000'001;
  tick();
  EXPECT_EQ(editor_->lastRedrawTime(), g_now);

  // Other messages do no framework work.
  g_now += 100'000'000;
  static const char same_text[] = "timer fired";  // an array: never merged with the timer's literal
  EXPECT_EQ(editor_->notify(nullptr, same_text), VSTGUI::kMessageUnknown);
  EXPECT_EQ(editor_->lastRedrawTime(), stored + 50'000'001);
}

// Counts how often it is drawn.
class DrawCounter : public VSTGUI::CView {
 public:
  explicit DrawCounter(const VSTGUI::CRect& size) : VSTGUI::CView(size) {}
  void draw(VSTGUI::CDrawContext* context) override {
    ++draws;
    VSTGUI::CView::draw(context);
  }
  int draws = 0;
};

// The full redraw invalidates the whole frame, so the next idle draws every
// view, also ones that nothing else invalidated, in every corner of the
// frame and in its middle.
TEST_F(EditorFrameTest, TheFullRedrawDrawsEveryView) {
  const std::int64_t built = g_now;
  ASSERT_TRUE(editor_->open(&window_));
  const VSTGUI::CRect frame = editor_->frame()->getViewSize();
  const double w = frame.getWidth(), h = frame.getHeight();
  ASSERT_GT(w, 16);
  ASSERT_GT(h, 16);
  const VSTGUI::CRect places[] = {{0, 0, 8, 8},         {w - 8, 0, w, 8},         {0, h - 8, 8, h},
                                  {w - 8, h - 8, w, h}, {w / 2 - 4, h / 2 - 4, w / 2 + 4, h / 2 + 4}};
  std::vector<DrawCounter*> counters;
  for (const VSTGUI::CRect& place : places) {
    counters.push_back(new DrawCounter(place));
    editor_->addNamedView("counter " + std::to_string(counters.size()), counters.back());
  }
  editor_->frame()->idle();
  std::vector<int> before;
  for (const DrawCounter* counter : counters) before.push_back(counter->draws);
  const auto drawn = [&](int more, const char* when) {
    for (std::size_t i = 0; i < counters.size(); ++i) {
      EXPECT_EQ(counters[i]->draws, before[i] + more) << when << ", view " << i;
    }
  };
  g_now = built + 50'000'000;
  tick();
  editor_->frame()->idle();
  drawn(0, "not yet");
  g_now = built + 50'000'001;
  tick();
  editor_->frame()->idle();
  drawn(1, "after 5 s");
  g_now += 1;
  tick();
  editor_->frame()->idle();
  drawn(1, "the next one waits another 5 s");
}

class TickingEditorTest : public EditorFrameTest {
 protected:
  TestController* makeController() override { return new TickingController(&log_); }
};

TEST_F(TickingEditorTest, EveryTimerTickTicksAControllerThatWantsIt) {
  auto* ticking = static_cast<TickingController*>(controller_);
  ASSERT_TRUE(editor_->open(&window_));
  tick();
  tick();
  editor_->notify(nullptr, "something else");
  EXPECT_EQ(ticking->ticks, 2);
}

TEST_F(EditorFrameTest, WatchedStyleFileIsAppliedWhenItChanges) {
  const std::string path = OutputPath("editor_style_watch.json");
  {
    std::ofstream file(path);
    file << R"({"counter": {"x": 1}})";
  }
  editor_->style_file = path;
  editor_->default_style = R"({"counter": {"built_in": 1}})";
  PropertyCounter* counter = nullptr;
  editor_->make_views = [&counter](TestEditor& e) {
    counter = new PropertyCounter;
    e.addNamedView("counter", counter);
  };
  ASSERT_TRUE(editor_->open(&window_));
  EXPECT_EQ(editor_->default_style_reads, 0);
  EXPECT_EQ(counter->received, std::vector<std::string>{"x=1"});
  tick();  // unchanged: not applied again
  EXPECT_EQ(counter->received.size(), 1u);
  {
    std::ofstream file(path);
    file << R"({"counter": {"x": 2}})";
  }
  tick();
  EXPECT_EQ(counter->received, (std::vector<std::string>{"x=1", "x=2"}));
  // A file that goes away reads as empty text, which applies nothing.
  std::remove(path.c_str());
  tick();
  EXPECT_EQ(editor_->styleText(), "");
  EXPECT_EQ(counter->received.size(), 2u);
}

TEST_F(EditorFrameTest, ResetCommandIsOneWholeGestureToTheDefault) {
  ASSERT_TRUE(editor_->open(&window_));
  std::vector<std::string>& handler_log = log_;  // controller and host in one log
  useHandler(&log_);
  log_.clear();

  EXPECT_EQ(editor_->executeMenuItem(1003), kResultOk);
  const double v = static_cast<double>(TestParams::Default(3));
  EXPECT_EQ(log_, (std::vector<std::string>{"begin 3", Set(3, v), Pushed(3, v), Perform(3, v), "end 3"}));
  EXPECT_EQ(editor_->executeMenuItem(1036), kResultOk);

  log_.clear();
  handler_log.clear();
  for (int32 tag : {1037, 0, 999, 3000, -1000, -1005, 1999}) {
    EXPECT_EQ(editor_->executeMenuItem(tag), kResultFalse) << tag;
  }
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(handler_log.empty());
  EXPECT_EQ(editor_->manual_opened, 0);
  EXPECT_EQ(editor_->executeMenuItem(2017), kResultFalse);
  EXPECT_EQ(editor_->executeMenuItem(2999), kResultFalse);
  EXPECT_EQ(editor_->manual_opened, 2);
}

namespace {

// The parent type a host of this platform attaches with, and one it does not.
#if SMTG_OS_WINDOWS
const FIDString kNativeType = kPlatformTypeHWND;
const FIDString kForeignType = kPlatformTypeX11EmbedWindowID;
#else
const FIDString kNativeType = kPlatformTypeX11EmbedWindowID;
const FIDString kForeignType = kPlatformTypeHWND;
#endif

// Records the editors the controller is told about.
class AttachTrackingController : public TestController {
 public:
  using TestController::TestController;
  void editorAttached(EditorView* editor) override { events.push_back(editor != nullptr ? "attached" : "null"); }
  void editorRemoved(EditorView* editor) override { events.push_back(editor != nullptr ? "removed" : "null"); }
  std::vector<std::string> events;
};

// The host's run loop: records what is registered; nothing runs by itself.
class RecordingRunLoop : public HostSide<Linux::IRunLoop> {
 public:
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
    if (std::memcmp(iid, FUnknown::iid, 16) == 0 || std::memcmp(iid, Linux::IRunLoop::iid, 16) == 0) {
      addRef();
      *obj = static_cast<Linux::IRunLoop*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor) override {
    handlers.push_back(handler);
    return kResultOk;
  }
  tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override {
    return std::erase(handlers, handler) > 0 ? kResultOk : kResultFalse;
  }
  tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) override {
    handler->addRef();
    timers.push_back(handler);
    intervals.push_back(ms);
    return kResultOk;
  }
  tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override {
    if (std::erase(timers, handler) == 0) return kResultFalse;
    handler->release();
    return kResultOk;
  }
  std::vector<Linux::IEventHandler*> handlers;
  std::vector<Linux::ITimerHandler*> timers;
  std::vector<Linux::TimerInterval> intervals;
};

// The host's frame around the plug view, with or without a run loop; owned
// by the test.
class TestPlugFrame : public HostSide<IPlugFrame> {
 public:
  explicit TestPlugFrame(bool with_run_loop = true) : with_run_loop_(with_run_loop) {}
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
    if (std::memcmp(iid, FUnknown::iid, 16) == 0 || std::memcmp(iid, IPlugFrame::iid, 16) == 0) {
      addRef();
      *obj = static_cast<IPlugFrame*>(this);
      return kResultOk;
    }
    if (with_run_loop_ && std::memcmp(iid, Linux::IRunLoop::iid, 16) == 0) {
      run_loop.addRef();
      *obj = static_cast<Linux::IRunLoop*>(&run_loop);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* size) override {
    views.push_back(view);
    sizes.push_back({size->getWidth(), size->getHeight()});
    return kResultOk;
  }
  RecordingRunLoop run_loop;
  std::vector<IPlugView*> views;
  std::vector<std::pair<int32, int32>> sizes;

 private:
  bool with_run_loop_;
};

// The frame opens off screen here: the window itself is the platform
// tests' business.
class HostAttachTest : public EditorFrameTest {
 protected:
  void SetUp() override {
    EditorFrameTest::SetUp();
    previous_maker_ = VSTGUI::SetPlatformFrameMaker(
        [](VSTGUI::CFrame& frame, VSTGUI::PlatformType, VSTGUI::IPlatformFrameConfig*) {
          return VSTGUI::MakeOffscreenPlatformFrame(frame);
        });
  }
  void TearDown() override {
    VSTGUI::SetPlatformFrameMaker(previous_maker_);
    EditorFrameTest::TearDown();
  }
  TestController* makeController() override { return new AttachTrackingController(&log_); }
  AttachTrackingController& tracking() { return *static_cast<AttachTrackingController*>(controller_); }

 private:
  VSTGUI::PlatformFrameMaker previous_maker_ = nullptr;
};

}  // namespace

TEST_F(HostAttachTest, AttachingOpensTheEditorAtItsSizeAndRemovingClosesIt) {
  TestPlugFrame plug_frame;
  ASSERT_EQ(editor_->setFrame(&plug_frame), kResultOk);
  EXPECT_EQ(editor_->attached(&window_, kNativeType), kResultOk);
  EXPECT_TRUE(editor_->getTimer()->isRunning());
  ASSERT_NE(editor_->frame(), nullptr);
  EXPECT_TRUE(editor_->frame()->isOpen());
  EXPECT_EQ(editor_->frame()->getParentWindow(), &window_);
  EXPECT_EQ(plug_frame.sizes, (std::vector<std::pair<int32, int32>>{{800, 492}}));
  EXPECT_EQ(plug_frame.views, std::vector<IPlugView*>{static_cast<IPlugView*>(editor_)});
  EXPECT_EQ(tracking().events, std::vector<std::string>{"attached"});
  EXPECT_EQ(log_.size(), 37u);  // the values were pushed
#if SMTG_OS_LINUX
  // The timer runs on the host's loop, at the editor's period.
  ASSERT_EQ(plug_frame.run_loop.timers.size(), 1u);
  EXPECT_EQ(plug_frame.run_loop.intervals, std::vector<Linux::TimerInterval>{50});
  const std::size_t pushed = log_.size();
  plug_frame.run_loop.timers[0]->onTimer();
  EXPECT_EQ(log_.size(), pushed);  // a tick, no new values
#else
  // The timer runs on a timer window of the view's own.
  EXPECT_NE(editor_->getTimer()->getRunLoop(), nullptr);
  EXPECT_TRUE(plug_frame.run_loop.timers.empty());
#endif

  EXPECT_EQ(editor_->removed(), kResultOk);
  EXPECT_FALSE(editor_->getTimer()->isRunning());
  EXPECT_TRUE(plug_frame.run_loop.timers.empty());
  EXPECT_EQ(editor_->getTimer()->getRunLoop(), nullptr);
  EXPECT_EQ(editor_->frame(), nullptr);
  EXPECT_EQ(editor_->resources(), nullptr);
  EXPECT_EQ(tracking().events, (std::vector<std::string>{"attached", "removed"}));
  ASSERT_EQ(editor_->setFrame(nullptr), kResultOk);
  EXPECT_EQ(plug_frame.run_loop.references, 1u);  // nothing kept
}

TEST_F(HostAttachTest, HostsWithoutRunLoopWrongTypesAndRepeatsAreRefusedAndChangeNothing) {
#if SMTG_OS_LINUX
  TestPlugFrame no_loop(false);
  ASSERT_EQ(editor_->setFrame(&no_loop), kResultOk);
  EXPECT_EQ(editor_->attached(&window_, kNativeType), kResultFalse);
  EXPECT_FALSE(editor_->getTimer()->isRunning());
  EXPECT_EQ(editor_->frame(), nullptr);
  EXPECT_TRUE(no_loop.sizes.empty());
  EXPECT_TRUE(tracking().events.empty());
#endif
  EXPECT_EQ(editor_->removed(), kResultFalse);  // never attached
  EXPECT_TRUE(tracking().events.empty());

  TestPlugFrame plug_frame;
  ASSERT_EQ(editor_->setFrame(&plug_frame), kResultOk);
  EXPECT_EQ(editor_->attached(&window_, kForeignType), kResultFalse);
  EXPECT_EQ(editor_->attached(&window_, "NSView"), kResultFalse);
  EXPECT_EQ(editor_->attached(nullptr, kNativeType), kResultFalse);
  EXPECT_TRUE(tracking().events.empty());
  ASSERT_EQ(editor_->attached(&window_, kNativeType), kResultOk);
  VSTGUI::CFrame* frame = editor_->frame();
  EXPECT_EQ(editor_->attached(&window_, kNativeType), kResultFalse);
  EXPECT_EQ(editor_->frame(), frame);
#if SMTG_OS_LINUX
  EXPECT_EQ(plug_frame.run_loop.timers.size(), 1u);
#endif
  EXPECT_EQ(tracking().events, std::vector<std::string>{"attached"});
  EXPECT_EQ(editor_->removed(), kResultOk);
  EXPECT_EQ(editor_->removed(), kResultFalse);
  EXPECT_EQ(tracking().events, (std::vector<std::string>{"attached", "removed"}));
  ASSERT_EQ(editor_->setFrame(nullptr), kResultOk);
}

// Linux hosts only: a Windows view needs no loop of the host's.
#if SMTG_OS_LINUX
TEST_F(HostAttachTest, AHostContextsRunLoopServesAPlugFrameWithout) {
  RecordingRunLoop context_loop;
  auto* factory = new CPluginFactory(PFactoryInfo());
  EXPECT_EQ(factory->setHostContext(&context_loop), kResultTrue);
  TestPlugFrame no_loop(false);
  ASSERT_EQ(editor_->setFrame(&no_loop), kResultOk);
  EXPECT_EQ(editor_->attached(&window_, kNativeType), kResultOk);
  EXPECT_EQ(context_loop.intervals, std::vector<Linux::TimerInterval>{50});
  EXPECT_EQ(editor_->removed(), kResultOk);
  EXPECT_TRUE(context_loop.timers.empty());
  // A context without a loop takes the loop away again.
  TestPlugFrame plain_context(false);
  EXPECT_EQ(factory->setHostContext(&plain_context), kResultFalse);
  EXPECT_EQ(editor_->attached(&window_, kNativeType), kResultFalse);
  factory->release();
  EXPECT_EQ(context_loop.references, 1u);
  ASSERT_EQ(editor_->setFrame(nullptr), kResultOk);
}
#endif

TEST_F(HostAttachTest, ToolsAttachOffScreenWithoutARunLoop) {
  EXPECT_EQ(editor_->attachedOffscreen(nullptr), kResultFalse);
  ASSERT_EQ(editor_->attachedOffscreen(&window_), kResultOk);
  ASSERT_NE(editor_->frame(), nullptr);
  EXPECT_TRUE(editor_->frame()->isOpen());
  EXPECT_EQ(tracking().events, std::vector<std::string>{"attached"});
  // The caller fires the timer.
  ASSERT_TRUE(editor_->getTimer()->isRunning());
  EXPECT_EQ(editor_->getTimer()->fire(), VSTGUI::kMessageNotified);
  EXPECT_EQ(editor_->attachedOffscreen(&window_), kResultFalse);
  EXPECT_EQ(editor_->attached(&window_, kNativeType), kResultFalse);
  EXPECT_EQ(editor_->removed(), kResultOk);
  EXPECT_EQ(editor_->frame(), nullptr);
  EXPECT_FALSE(editor_->getTimer()->isRunning());
  EXPECT_EQ(tracking().events, (std::vector<std::string>{"attached", "removed"}));
}

TEST_F(HostAttachTest, TheFramesOwnResizeGoesThroughTheHost) {
  TestPlugFrame plug_frame;
  ASSERT_EQ(editor_->setFrame(&plug_frame), kResultOk);
  ASSERT_EQ(editor_->attached(&window_, kNativeType), kResultOk);
  plug_frame.sizes.clear();
  // The plug-in grows its frame: the host is asked; this host does not call
  // onSize back, so the frame applies the size itself.
  EXPECT_TRUE(editor_->frame()->setSize(820, 500));
  EXPECT_EQ(plug_frame.sizes, (std::vector<std::pair<int32, int32>>{{820, 500}}));
  EXPECT_EQ(editor_->frame()->getViewSize(), VSTGUI::CRect(0, 0, 820, 500));
  ViewRect size;
  editor_->getSize(&size);
  EXPECT_EQ(size.getWidth(), 820);
  // The host's own resize is not sent back to it.
  ViewRect host_size(0, 0, 840, 510);
  EXPECT_EQ(editor_->onSize(&host_size), kResultTrue);
  EXPECT_EQ(editor_->frame()->getViewSize(), VSTGUI::CRect(0, 0, 840, 510));
  EXPECT_EQ(plug_frame.sizes.size(), 1u);
  editor_->removed();
  ASSERT_EQ(editor_->setFrame(nullptr), kResultOk);
}

TEST_F(HostAttachTest, AnOpenThatFailsAsksForNoResizeButTheControllerStillHears) {
  TestPlugFrame plug_frame;
  ASSERT_EQ(editor_->setFrame(&plug_frame), kResultOk);
  ASSERT_TRUE(editor_->open(&window_));  // a frame exists: the host's open is refused
  EXPECT_EQ(editor_->attached(&window_, kNativeType), kResultOk);
  EXPECT_TRUE(plug_frame.sizes.empty());
  EXPECT_EQ(tracking().events, std::vector<std::string>{"attached"});
  editor_->removed();
  ASSERT_EQ(editor_->setFrame(nullptr), kResultOk);
}

namespace {

// Fails to give the value of one tag.
class FailingValueController : public TestController {
 public:
  using TestController::TestController;
  ParamValue PLUGIN_API getParamNormalized(ParamID tag) override {
    if (tag == 5) throw std::runtime_error("no value");
    return TestController::getParamNormalized(tag);
  }
};

class FailingValueTest : public EditorFrameTest {
 protected:
  TestController* makeController() override { return new FailingValueController(&log_); }
};

}  // namespace

TEST_F(FailingValueTest, AFailedValuePushStopsThePushButTheFrameStillOpens) {
  editor_->default_style = R"({"counter": {"x": 1}})";
  PropertyCounter* counter = nullptr;
  editor_->make_views = [&counter](TestEditor& e) {
    counter = new PropertyCounter;
    e.addNamedView("counter", counter);
  };
  EXPECT_TRUE(editor_->open(&window_));
  ASSERT_NE(editor_->frame(), nullptr);
  EXPECT_TRUE(editor_->frame()->isOpen());
  EXPECT_EQ(editor_->frame()->getParentWindow(), &window_);
  EXPECT_EQ(counter->received, std::vector<std::string>{"x=1"});  // the style was applied
  EXPECT_EQ(log_.size(), 5u);                                     // tags 0 to 4 only
  EXPECT_FALSE(editor_->open(&window_));
}
