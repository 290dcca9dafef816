// The VSTGUI stand-in: control values, mouse dispatch and hover, the knob's
// gestures, the timer, reference counts, and the frame's offscreen drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "gdiplus_api.h"

#include "vstgui/vstgui.h"

using namespace VSTGUI;

// The bits the editor's widgets test, and the others kept clear of them.
static_assert(kLButton == 2 && kMButton == 4 && kRButton == 8 && kShift == 256 && kControl == 512);
static_assert(((kAlt | kApple | kDoubleClick | kButton4 | kButton5) & 0x30e) == 0);

namespace {

class GdiplusEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { GDIPlusGlobals::enter(); }
  void TearDown() override { GDIPlusGlobals::exit(); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

// A view that records the mouse events it gets and paints itself in one colour.
class RecordingView : public CView {
 public:
  RecordingView(const CRect& size, std::vector<std::string>* log, std::string name,
                Gdiplus::Color color = Gdiplus::Color(255, 200, 0, 0))
      : CView(size), log_(log), name_(std::move(name)), color_(color) {}
  ~RecordingView() override {
    if (destroyed_ != nullptr) *destroyed_ = true;
  }

  CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override {
    record("down", where);
    return kMouseEventHandled;
  }
  CMouseEventResult onMouseUp(CPoint& where, const CButtonState&) override {
    record("up", where);
    return kMouseEventHandled;
  }
  CMouseEventResult onMouseEntered(CPoint& where, const CButtonState&) override {
    record("enter", where);
    return kMouseEventNotHandled;
  }
  CMouseEventResult onMouseExited(CPoint& where, const CButtonState&) override {
    record("exit", where);
    return kMouseEventNotHandled;
  }
  void draw(CDrawContext* context) override {
    auto* gdiplus_context = dynamic_cast<GdiplusDrawContext*>(context);
    if (gdiplus_context == nullptr) return;
    // Paints well beyond its own area: the frame's clip keeps it inside.
    Gdiplus::SolidBrush brush(color_);
    gdiplus_context->getGraphics()->FillRectangle(&brush, -1000, -1000, 3000, 3000);
    setDirty(false);
    ++draws;
  }
  void invalid() override {
    ++invalidations;
    CView::invalid();
  }

  void setColor(Gdiplus::Color color) { color_ = color; }
  bool* destroyed_ = nullptr;
  int draws = 0;
  int invalidations = 0;

 private:
  void record(const char* what, const CPoint& where) {
    char text[96];
    std::snprintf(text, sizeof(text), "%s %s %g,%g", name_.c_str(), what, where.x, where.y);
    log_->push_back(text);
  }

  std::vector<std::string>* log_;
  std::string name_;
  Gdiplus::Color color_;
};

class RecordingListener : public IControlListener {
 public:
  void valueChanged(CControl* control) override { log.push_back("value " + std::to_string(control->getValue())); }
  int32 controlModifierClicked(CControl*, CButtonState buttons) override {
    log.push_back("modifier " + std::to_string(static_cast<int32>(buttons)));
    return take_modifier_clicks;
  }
  void controlBeginEdit(CControl*) override { log.push_back("begin"); }
  void controlEndEdit(CControl*) override { log.push_back("end"); }

  std::vector<std::string> log;
  int32 take_modifier_clicks = 0;
};

// Counts the calls of the virtual value setter.
class CountingKnob : public CKnob {
 public:
  using CKnob::CKnob;
  void setValue(float value) override {
    ++set_value_calls;
    CKnob::setValue(value);
  }
  int set_value_calls = 0;
};

struct Pixel {
  int b, g, r, a;
};

Pixel PixelAt(Gdiplus::Bitmap& bitmap, int x, int y) {
  Gdiplus::Color color;
  bitmap.GetPixel(x, y, &color);
  return Pixel{color.GetB(), color.GetG(), color.GetR(), color.GetA()};
}

}  // namespace

TEST(VstguiControl, ValueIsClampedToItsRange) {
  struct Case {
    float in;
    float out;
  };
  const Case cases[] = {{-0.5f, 0.f}, {0.f, 0.f}, {0.3f, 0.3f}, {1.f, 1.f}, {1.5f, 1.f}};
  auto* control = new CControl(CRect(0, 0, 10, 10));
  for (const Case& c : cases) {
    control->setValue(c.in);
    EXPECT_FLOAT_EQ(control->getValue(), c.out) << c.in;
  }
  EXPECT_FLOAT_EQ(control->getDefaultValue(), 0.5f);
  control->setValueNormalized(2.f);
  EXPECT_FLOAT_EQ(control->getValue(), 1.f);
  control->forget();
}

TEST(VstguiFrame, MouseGoesToTheTopMostViewUnderItsMouseableArea) {
  std::vector<std::string> log;
  auto* frame = new CFrame(CRect(0, 0, 200, 100), nullptr);
  auto* lower = new RecordingView(CRect(0, 0, 100, 100), &log, "lower");
  auto* upper = new RecordingView(CRect(50, 0, 150, 100), &log, "upper");
  auto* deaf = new RecordingView(CRect(0, 0, 200, 100), &log, "deaf");
  deaf->setMouseableArea(CRect(0, 0, 0, 0));  // on top, but takes nothing
  frame->addView(lower);
  frame->addView(upper);
  frame->addView(deaf);

  CPoint at(60, 10);
  EXPECT_EQ(frame->onMouseDown(at, kLButton), kMouseEventHandled);
  CPoint up_at(10, 10);
  frame->onMouseUp(up_at, kLButton);  // the view that took the press gets the release
  CPoint move(20, 20);
  frame->onMouseMoved(move, 0);
  CPoint away(180, 50);
  frame->onMouseMoved(away, 0);
  // After the release the hover follows the pointer: the lower view is
  // entered at the point of release, and left when the pointer leaves it.
  const std::vector<std::string> expected = {"upper enter 60,10", "upper down 60,10",  "upper up 10,10",
                                             "upper exit 10,10",  "lower enter 10,10", "lower exit 180,50"};
  EXPECT_EQ(log, expected);

  CPoint where;
  ASSERT_TRUE(frame->getCurrentMouseLocation(where));
  EXPECT_EQ(where, CPoint(180, 50));
  // getViewAt looks at view sizes, not mouseable areas.
  EXPECT_EQ(frame->getViewAt(CPoint(60, 10)), deaf);
  EXPECT_EQ(frame->getViewAt(CPoint(250, 10)), nullptr);
  frame->forget();
}

TEST(VstguiFrame, RightClickOnAControlIsOfferedToItsListenerFirst) {
  RecordingListener listener;
  auto* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
  auto* knob = new CountingKnob(CRect(0, 0, 50, 50), &listener, 7, nullptr, nullptr);
  frame->addView(knob);

  CPoint at(10, 10);
  listener.take_modifier_clicks = 1;
  EXPECT_EQ(frame->onMouseDown(at, kRButton), kMouseEventHandled);
  ASSERT_EQ(listener.log.size(), 1u);
  EXPECT_EQ(listener.log[0], "modifier " + std::to_string(static_cast<int32>(kRButton)));

  // A listener that leaves it: the knob sees a right press and ignores it.
  listener.log.clear();
  listener.take_modifier_clicks = 0;
  EXPECT_EQ(frame->onMouseDown(at, kRButton), kMouseEventNotHandled);
  EXPECT_EQ(listener.log.size(), 1u);
  // A plain left press is not offered.
  listener.log.clear();
  frame->onMouseDown(at, kLButton);
  EXPECT_EQ(listener.log, std::vector<std::string>{"begin"});
  frame->onMouseUp(at, kLButton);
  frame->forget();
}

TEST(VstguiKnob, DragStoresTheValueDirectlyAndReportsOneGesture) {
  RecordingListener listener;
  auto* frame = new CFrame(CRect(0, 0, 300, 300), nullptr);
  auto* knob = new CountingKnob(CRect(0, 0, 300, 300), &listener, 1, nullptr, nullptr);
  frame->addView(knob);
  knob->setValue(0.5f);
  knob->set_value_calls = 0;

  CPoint start(100, 150);
  frame->onMouseDown(start, kLButton);
  CPoint moved(100, 150 - CKnob::kLinearRange / 4);  // up a quarter of the range
  frame->onMouseMoved(moved, kLButton);
  frame->onMouseUp(moved, kLButton);
  EXPECT_FLOAT_EQ(knob->getValue(), 0.75f);
  EXPECT_EQ(knob->set_value_calls, 0);
  EXPECT_EQ(listener.log, (std::vector<std::string>{"begin", "value " + std::to_string(0.75f), "end"}));

  // The wheel goes through the value setter, inside one gesture.
  listener.log.clear();
  knob->setWheelInc(0.125f);
  EXPECT_TRUE(frame->onWheel(start, -1.f, 0));
  EXPECT_FLOAT_EQ(knob->getValue(), 0.625f);
  EXPECT_EQ(knob->set_value_calls, 1);
  EXPECT_EQ(listener.log, (std::vector<std::string>{"begin", "value " + std::to_string(0.625f), "end"}));
  frame->forget();
}

TEST(VstguiKnob, AWheelNotchDuringADragStaysInsideTheOneGesture) {
  RecordingListener listener;
  auto* frame = new CFrame(CRect(0, 0, 300, 300), nullptr);
  auto* knob = new CountingKnob(CRect(0, 0, 300, 300), &listener, 1, nullptr, nullptr);
  frame->addView(knob);
  knob->setValue(0.5f);
  knob->setWheelInc(0.125f);

  CPoint start(100, 150);
  frame->onMouseDown(start, kLButton);
  EXPECT_TRUE(frame->onWheel(start, 1.f, kLButton));
  EXPECT_TRUE(knob->isEditing());
  frame->onMouseUp(start, kLButton);
  EXPECT_FALSE(knob->isEditing());
  EXPECT_EQ(listener.log, (std::vector<std::string>{"begin", "value " + std::to_string(0.625f),
                                                    "value " + std::to_string(0.5f), "end"}));
  // An end without a begin is not passed on.
  listener.log.clear();
  knob->endEdit();
  EXPECT_TRUE(listener.log.empty());
  frame->forget();
}

TEST(VstguiButtons, ButtonsShiftAndControlAreTheTrackButtonBitsAndTheRestLieOutside) {
  EXPECT_EQ(kLButton, 2);
  EXPECT_EQ(kMButton, 4);
  EXPECT_EQ(kRButton, 8);
  EXPECT_EQ(kShift, 256);
  EXPECT_EQ(kControl, 512);
  for (int32 other : {kAlt, kApple, kDoubleClick, kButton4, kButton5}) EXPECT_EQ(other & 0x30e, 0) << other;
  const CButtonState state(kLButton | kShift | kDoubleClick);
  EXPECT_TRUE(state.isLeftButton());
  EXPECT_TRUE(state.isDoubleClick());
  EXPECT_EQ(state.getModifierState(), kShift);
}

class TimerTarget : public CBaseObject {
 public:
  CMessageResult notify(CBaseObject* sender, IdStringPtr message) override {
    last_sender = sender;
    last_message = message;
    ++count;
    return kMessageNotified;
  }
  CBaseObject* last_sender = nullptr;
  IdStringPtr last_message = nullptr;
  int count = 0;
};

TEST(VstguiTimer, NotifiesItsTargetOnlyWhileRunning) {
  TimerTarget target;
  auto* timer = new CVSTGUITimer(&target, 50);
  EXPECT_EQ(timer->fire(), kMessageUnknown);
  EXPECT_EQ(target.count, 0);
  ASSERT_TRUE(timer->start());
  EXPECT_EQ(timer->fire(), kMessageNotified);
  EXPECT_EQ(target.last_sender, timer);
  EXPECT_EQ(target.last_message, CVSTGUITimer::kMsgTimer);  // the same object, not just the same text
  EXPECT_FALSE(timer->setFireTime(0));
  EXPECT_EQ(timer->getFireTime(), 50u);
  timer->stop();
  timer->fire();
  EXPECT_EQ(target.count, 1);
  timer->forget();
}

// Records the areas it is asked to redraw.
class AreaRecorder : public CView {
 public:
  explicit AreaRecorder(const CRect& size) : CView(size) {}
  void drawRect(CDrawContext*, const CRect& update_rect) override { areas.push_back(update_rect); }
  std::vector<CRect> areas;
};

TEST(VstguiFrame, PendingAreasStaySeparateUnlessTheyOverlap) {
  auto* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
  auto* view = new AreaRecorder(CRect(0, 0, 100, 100));
  frame->addView(view);
  frame->idle();  // the first whole redraw
  view->areas.clear();

  frame->invalidRect(CRect(0, 0, 10, 10));
  frame->invalidRect(CRect(50, 60, 70, 90));
  frame->invalidRect(CRect(5, 5, 20, 30));  // overlaps the first
  frame->idle();
  ASSERT_EQ(view->areas.size(), 2u);
  EXPECT_EQ(view->areas[0], CRect(50, 60, 70, 90));
  EXPECT_EQ(view->areas[1], CRect(0, 0, 20, 30));
  view->areas.clear();
  frame->idle();
  EXPECT_TRUE(view->areas.empty());

  // A new area that joins two pending ones merges all three.
  frame->invalidRect(CRect(0, 0, 10, 10));
  frame->invalidRect(CRect(30, 0, 40, 10));
  frame->invalidRect(CRect(5, 0, 35, 5));
  frame->idle();
  ASSERT_EQ(view->areas.size(), 1u);
  EXPECT_EQ(view->areas[0], CRect(0, 0, 40, 10));
  frame->forget();
}

TEST(VstguiFrame, OwnsItsViewsOneReferenceEach) {
  std::vector<std::string> log;
  bool kept_destroyed = false;
  bool owned_destroyed = false;
  auto* frame = new CFrame(CRect(0, 0, 10, 10), nullptr);
  auto* kept = new RecordingView(CRect(0, 0, 5, 5), &log, "kept");
  auto* owned = new RecordingView(CRect(0, 0, 5, 5), &log, "owned");
  kept->destroyed_ = &kept_destroyed;
  owned->destroyed_ = &owned_destroyed;
  kept->remember();
  frame->addView(kept);
  frame->addView(owned);
  EXPECT_FALSE(frame->addView(owned));  // already in a container
  frame->forget();
  EXPECT_TRUE(owned_destroyed);
  EXPECT_FALSE(kept_destroyed);
  EXPECT_FALSE(kept->isAttached());
  kept->forget();
  EXPECT_TRUE(kept_destroyed);
}

TEST(VstguiFrame, DrawsBackgroundAndViewsClippedToTheirAreas) {
  std::vector<std::string> log;
  auto* frame = new CFrame(CRect(0, 0, 40, 30), nullptr);
  frame->setBackgroundColor(CColor(127, 127, 127, 255));
  auto* view = new RecordingView(CRect(10, 10, 20, 20), &log, "v", Gdiplus::Color(255, 0, 0, 200));
  frame->addView(view);

  Gdiplus::Bitmap* bitmap = frame->render();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->GetWidth(), 40u);
  EXPECT_EQ(bitmap->GetHeight(), 30u);
  const Pixel background = PixelAt(*bitmap, 2, 2);
  EXPECT_EQ(background.r, 127);
  EXPECT_EQ(background.a, 255);
  const Pixel inside = PixelAt(*bitmap, 15, 15);
  EXPECT_EQ(inside.b, 200);
  EXPECT_EQ(inside.r, 0);
  const Pixel beside = PixelAt(*bitmap, 25, 15);  // the view painted there, the clip kept it out
  EXPECT_EQ(beside.r, 127);
  EXPECT_FALSE(view->isDirty());

  // A later change is drawn on idle, through the pending redraw.
  view->setColor(Gdiplus::Color(255, 0, 180, 0));
  view->invalid();
  const int draws = view->draws;
  frame->idle();
  EXPECT_EQ(view->draws, draws + 1);
  EXPECT_EQ(PixelAt(*bitmap, 15, 15).g, 180);
  frame->idle();  // nothing pending
  EXPECT_EQ(view->draws, draws + 1);
  frame->forget();
}

TEST(VstguiFrame, SavesItselfAsPng) {
  const char* output = std::getenv("HALVEX_TEST_OUTPUT");
  const std::string folder = output != nullptr ? output : ".";
  std::error_code ignored;  // (a folder that cannot be made fails the write that follows)
  std::filesystem::create_directories(folder, ignored);
  const std::string path = folder + "/vstgui_frame.png";
  std::remove(path.c_str());
  auto* frame = new CFrame(CRect(0, 0, 16, 8), nullptr);
  frame->setBackgroundColor(CColor(10, 20, 30, 255));
  ASSERT_TRUE(frame->saveAsPng(path));
  frame->forget();

  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  unsigned char signature[8] = {};
  EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
  std::fclose(file);
  const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  EXPECT_EQ(std::memcmp(signature, png, 8), 0);
}
