// The widgets: geometry from their properties, drawing on sampled pixels,
// mouse handling, and the knob's stepping, gestures and rendered line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gdiplus_api.h"
#include <zlib.h>

#include "halvex/vst/gui/embedded_files.h"
#include "halvex/vst/gui/hx_line.h"
#include "halvex/vst/gui/hx_rect.h"
#include "halvex/vst/gui/hx_text.h"
#include "halvex/vst/gui/my_knob.h"
#include "halvex/vst/gui/resource_cache.h"
#include "support/json.h"
#include "vstgui/cframe.h"
#if defined(_WIN32)
#include "win32/wine.h"
#endif

using namespace halvex::vst;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

using halvex::test::ParseJson;

struct Pixel {
  int b = 0, g = 0, r = 0, a = 0;
};

Pixel PixelAt(Gdiplus::Bitmap& bitmap, int x, int y) {
  Gdiplus::Color color;
  bitmap.GetPixel(x, y, &color);
  return Pixel{color.GetB(), color.GetG(), color.GetR(), color.GetA()};
}

// A transparent PARGB canvas with a draw context on it.
struct Canvas {
  Canvas(int width, int height)
      : bitmap(width, height, PixelFormat32bppPARGB), graphics(&bitmap), context(&graphics) {}
  Gdiplus::Bitmap bitmap;
  Gdiplus::Graphics graphics;
  VSTGUI::GdiplusDrawContext context;
};

// Another kind of draw context: widgets draw nothing on it.
class OtherContext : public VSTGUI::CDrawContext {};

template <class Widget>
struct Counting : Widget {
  using Widget::Widget;
  void invalid() override {
    ++invalidations;
    Widget::invalid();
  }
  int invalidations = 0;
};

template <class Widget, class... Args>
Widget* Make(Args&&... args) {
  return new Widget(std::forward<Args>(args)...);
}

struct Forget {
  void operator()(VSTGUI::CBaseObject* object) const { object->forget(); }
};
template <class T>
using Owned = std::unique_ptr<T, Forget>;

}  // namespace

// --- The shared widget draw ------------------------------------------------------

// A widget that records the transform it is drawn under and then changes the
// graphics' state, as real widgets do.
class StateProbe : public VSTGUI::CView, public IDrawable {
 public:
  StateProbe() : VSTGUI::CView(CRect(0, 0, 10, 10)) {}
  void drawGraphics(Gdiplus::Graphics& graphics) override {
    Gdiplus::Matrix seen;
    graphics.GetTransform(&seen);
    seen.GetElements(elements);
    graphics.TranslateTransform(7.0f, 9.0f);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
  }
  float elements[6] = {};
};

TEST(DrawWidgetTest, DrawsInFramePixelsAndRestoresTheGraphicsState) {
  Canvas canvas(20, 20);
  canvas.graphics.TranslateTransform(50.0f, 3.0f);
  canvas.graphics.ScaleTransform(2.0f, 2.0f);
  canvas.graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
  canvas.graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
  Owned<StateProbe> probe(new StateProbe);
  probe->setDirty(true);
  DrawWidget(*probe, *probe, &canvas.context);
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(probe->elements[i], identity[i]) << i;
  Gdiplus::Matrix after;
  canvas.graphics.GetTransform(&after);
  float elements[6] = {};
  after.GetElements(elements);
  const float expected[6] = {2, 0, 0, 2, 50, 3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(elements[i], expected[i]) << i;
  EXPECT_EQ(canvas.graphics.GetSmoothingMode(), Gdiplus::SmoothingModeNone);
  EXPECT_EQ(canvas.graphics.GetCompositingMode(), Gdiplus::CompositingModeSourceOver);
  EXPECT_FALSE(probe->isDirty());
}

// --- HXRect -------------------------------------------------------------------

TEST(HXRectTest, NewRectangleHasItsDefaultGeometryAndTakesNoMouse) {
  Owned<HXRect> rect(new HXRect);
  EXPECT_EQ(rect->getViewSize(), CRect(-4, -4, 12, 12));
  EXPECT_EQ(rect->getMouseableArea(), CRect(0, 0, 0, 0));
  EXPECT_EQ(rect->rect(), CRect(0, 0, 8, 8));
  EXPECT_FALSE(rect->isHovered());
}

TEST(HXRectTest, SizeAndMouseableSizeSetViewAndMouseArea) {
  Owned<Counting<HXRect>> rect(new Counting<HXRect>);
  rect->setProperty("size", ParseJson("[110.125, 368, 125.875, 546]"));
  rect->setProperty("mouseable_size", ParseJson("[110.125, 368, 125.875, 546]"));
  EXPECT_EQ(rect->getViewSize(), CRect(106.125, 364, 129.875, 550));
  EXPECT_EQ(rect->getMouseableArea(), CRect(110.125, 368, 125.875, 546));

  const int invalidations = rect->invalidations;
  rect->setRect(CRect(110.125, 368, 125.875, 546));  // unchanged
  EXPECT_EQ(rect->invalidations, invalidations);
  rect->setBeginColor(Gdiplus::Color(255, 1, 2, 3));
  EXPECT_GT(rect->invalidations, invalidations);
  EXPECT_EQ(rect->getViewSize(), CRect(106.125, 364, 129.875, 550));
  EXPECT_EQ(rect->getMouseableArea(), CRect(110.125, 368, 125.875, 546));

  try {
    rect->setProperty("color", ParseJson("true"));
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "setProperty color true not found");
  }
  EXPECT_THROW(rect->setProperty("size", ParseJson("[1, 2, 3]")), std::out_of_range);
  EXPECT_EQ(rect->rect(), CRect(110.125, 368, 125.875, 546));
}

TEST(HXRectTest, FillsAVerticalGradientFromTheBeginToTheEndColour) {
  Owned<HXRect> rect(new HXRect);
  rect->setProperty("size", ParseJson("[0, 0, 800, 492]"));
  rect->setProperty("begin_color", ParseJson("[255, 60, 60, 60]"));

  OtherContext other;
  rect->draw(&other);
  EXPECT_TRUE(rect->isDirty());  // nothing drawn on a context without GDI+

  Canvas canvas(800, 492);
  rect->draw(&canvas.context);
  EXPECT_FALSE(rect->isDirty());
  const Pixel top = PixelAt(canvas.bitmap, 400, 1);
  EXPECT_NEAR(top.r, 60, 2);
  EXPECT_NEAR(top.g, 60, 2);
  EXPECT_EQ(top.a, 255);
  const Pixel bottom = PixelAt(canvas.bitmap, 400, 490);
  EXPECT_NEAR(bottom.r, 40, 2);
  EXPECT_NEAR(bottom.b, 40, 2);
  int previous = 255;
  for (int y = 1; y <= 490; y += 7) {
    const int value = PixelAt(canvas.bitmap, 400, y).g;
    EXPECT_LE(value, previous) << y;
    previous = value;
  }
}

TEST(HXRectTest, RectangleWithoutHeightPaintsNothing) {
  Owned<HXRect> rect(new HXRect);
  rect->setProperty("size", ParseJson("[10, 20, 60, 20]"));
  rect->setProperty("begin_color", ParseJson("[255, 255, 0, 0]"));
  rect->setProperty("end_color", ParseJson("[255, 255, 0, 0]"));
  Canvas canvas(80, 40);
  rect->draw(&canvas.context);
  for (int x = 0; x < 80; x += 5) {
    for (int y = 15; y < 26; ++y) EXPECT_EQ(PixelAt(canvas.bitmap, x, y).a, 0) << x << "," << y;
  }
}

TEST(HXRectTest, HoverFollowsEnterAndExitAndPressesReachTheCallback) {
  Owned<VSTGUI::CFrame> frame(new VSTGUI::CFrame(CRect(0, 0, 100, 100), nullptr));
  auto* rect = new HXRect;
  frame->addView(rect);
  rect->setProperty("size", ParseJson("[10, 10, 50, 50]"));
  rect->setProperty("mouseable_size", ParseJson("[10, 10, 50, 50]"));
  rect->setProperty("begin_color", ParseJson("[0, 0, 0, 0]"));
  rect->setProperty("end_color", ParseJson("[0, 0, 0, 0]"));

  // Without a callback a press is still taken, and nothing throws.
  CPoint inside(20, 30);
  EXPECT_EQ(frame->onMouseDown(inside, VSTGUI::kLButton), VSTGUI::kMouseEventHandled);
  frame->onMouseUp(inside, VSTGUI::kLButton);
  EXPECT_TRUE(rect->isHovered());

  std::vector<std::pair<CPoint, int>> presses;
  rect->mouse_down_callback_ = [&presses](CPoint where, VSTGUI::CButtonState buttons) {
    presses.emplace_back(where, static_cast<int>(buttons));
  };
  EXPECT_EQ(frame->onMouseDown(inside, VSTGUI::kRButton), VSTGUI::kMouseEventHandled);
  frame->onMouseUp(inside, VSTGUI::kRButton);
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].first, CPoint(20, 30));
  EXPECT_EQ(presses[0].second, static_cast<int>(VSTGUI::kRButton));

  CPoint outside(70, 70);
  frame->onMouseMoved(outside, 0);
  EXPECT_FALSE(rect->isHovered());
  CPoint back(11, 11);
  EXPECT_EQ(rect->onMouseEntered(back, 0), VSTGUI::kMouseEventNotHandled);
  EXPECT_EQ(rect->onMouseExited(back, 0), VSTGUI::kMouseEventNotHandled);
  // Outside the mouseable area (but inside the view) no press arrives.
  CPoint margin(8, 8);
  EXPECT_EQ(frame->onMouseDown(margin, VSTGUI::kLButton), VSTGUI::kMouseEventNotHandled);
  EXPECT_EQ(presses.size(), 1u);
}

// --- HXLine -------------------------------------------------------------------

TEST(HXLineTest, ViewCoversTheOriginAndThePathWithAnEightPixelMargin) {
  struct Case {
    const char* path;
    CRect view;
  };
  const Case cases[] = {
      {"[]", CRect(-8, -8, 8, 8)},
      {R"([{"type": "line", "points": [[636, 160], [792, 160]]}])", CRect(-8, -8, 800, 168)},
      {R"([{"type": "bezier", "points": [[620, -1], [650, -1], [650, 24], [680, 24]]},
          {"type": "line", "points": [[680, 24], [800, 24]]}])",
       CRect(-8, -9, 808, 32)},
      {R"([{"type": "line", "points": []}, {"type": "line", "points": [[-20, 5], [3, 40]]}])",
       CRect(-28, -8, 11, 48)},
  };
  for (const Case& c : cases) {
    Owned<HXLine> line(new HXLine(CPoint(0, 0)));
    line->setProperty("path", ParseJson(c.path));
    line->setProperty("line_width", ParseJson("5"));
    EXPECT_EQ(line->getViewSize(), c.view) << c.path;
    EXPECT_EQ(line->getMouseableArea(), CRect(0, 0, 0, 0));
  }
}

TEST(HXLineTest, ABadPathKeepsTheOldOne) {
  Owned<HXLine> line(new HXLine(CPoint(0, 0)));
  line->setProperty("path", ParseJson(R"([{"type": "line", "points": [[1, 2], [3, 4]]}])"));
  EXPECT_THROW(line->setProperty("path", ParseJson(R"([{"type": "line"}])")), std::out_of_range);
  EXPECT_THROW(line->setProperty("path", ParseJson(R"([{"type": "curve", "points": []}])")), std::logic_error);
  ASSERT_EQ(line->path().size(), 1u);
  EXPECT_EQ(line->path()[0].points.size(), 2u);
}

TEST(HXLineTest, StrokesThePathAndSkipsPrimitivesItCannotDraw) {
  const std::string separator = R"({"type": "line", "points": [[636, 160], [792, 160]]})";
  Owned<HXLine> line(new HXLine(CPoint(0, 0)));
  line->setProperty("path", ParseJson("[" + separator + "]"));
  Canvas plain(800, 200);
  line->draw(&plain.context);
  EXPECT_GT(PixelAt(plain.bitmap, 700, 160).a, 128);
  EXPECT_EQ(PixelAt(plain.bitmap, 700, 166).a, 0);
  EXPECT_EQ(PixelAt(plain.bitmap, 700, 160).r, 0);

  // A Bezier of three points adds nothing; the separator is drawn as before.
  Owned<HXLine> with_bad(new HXLine(CPoint(0, 0)));
  with_bad->setProperty(
      "path", ParseJson(R"([{"type": "bezier", "points": [[636, 160], [700, 100], [792, 160]]}, )" + separator + "]"));
  Canvas other(800, 200);
  with_bad->draw(&other.context);
  for (int x = 600; x < 800; x += 3) {
    for (int y = 90; y < 170; y += 2) {
      ASSERT_EQ(PixelAt(other.bitmap, x, y).a, PixelAt(plain.bitmap, x, y).a) << x << "," << y;
    }
  }
}

TEST(HXLineTest, BezierFollowsItsControlPointsAndTheLineGoesOn) {
  // The title frame: the curve at t = 1/4 lies at (637.8, 2.9), well above
  // the chord from its start to its end (y 6.4 there).
#if defined(_WIN32)
  // Wine's GDI+ flattens a Bezier whose midpoint lies on its chord to the
  // chord itself, which Windows does not.
  if (hx_win32::RunningUnderWine()) GTEST_SKIP() << "Wine draws this S-shaped Bezier as its chord";
#endif
  Owned<HXLine> line(new HXLine(CPoint(0, 0)));
  line->setProperty("path", ParseJson(R"([{"type": "bezier", "points": [[620, -1], [650, -1], [650, 24], [680, 24]]},
                                     {"type": "line", "points": [[680, 24], [800, 24]]}])"));
  line->setProperty("line_width", ParseJson("2"));
  Canvas canvas(820, 40);
  line->draw(&canvas.context);
  EXPECT_GT(std::max(PixelAt(canvas.bitmap, 637, 2).a, PixelAt(canvas.bitmap, 637, 3).a), 100);
  EXPECT_EQ(PixelAt(canvas.bitmap, 637, 7).a, 0);
  EXPECT_GT(PixelAt(canvas.bitmap, 750, 24).a, 128);
  EXPECT_EQ(PixelAt(canvas.bitmap, 750, 28).a, 0);
}

// --- HXText -------------------------------------------------------------------

class HXTextTest : public ::testing::Test {
 protected:
  HXTextTest() : cache_(std::make_unique<ResourceCache>(GetResourceFiles())) {}
  ~HXTextTest() override {
    texts_.clear();
    cache_.reset();
  }
  HXText& make(CPoint position) {
    texts_.emplace_back(new HXText(position, cache_.get()));
    return *texts_.back();
  }
  TextExtent measure(HXText& text) { return MeasureText(text.text(), *text.font()); }

  std::unique_ptr<ResourceCache> cache_;
  std::vector<Owned<HXText>> texts_;
};

TEST_F(HXTextTest, DefaultsCentreTheTextOnItsPosition) {
  HXText& text = make(CPoint(100, 50));
  text.setText("Hello");
  ASSERT_NE(text.font(), nullptr);
  const TextExtent e = measure(text);
  EXPECT_GT(e.width, 10.f);
  EXPECT_GT(e.height, 5.f);
  const CRect& view = text.getViewSize();
  EXPECT_NEAR(view.left, 100 - e.width / 2, 1e-3);
  EXPECT_NEAR(view.right, 100 + e.width / 2, 1e-3);
  EXPECT_NEAR(view.top, 50 - e.height / 2, 1e-3);
  EXPECT_NEAR(view.bottom, 50 + e.height / 2, 1e-3);
  EXPECT_EQ(text.getMouseableArea(), CRect(0, 0, 0, 0));
}

TEST_F(HXTextTest, FarAndNearAlignmentsPutTheAnchorAtTheRightAndTop) {
  HXText& text = make(CPoint(200, 40));
  text.setProperty("text", ParseJson(R"("Level")"));
  text.setProperty("alignment", ParseJson(R"("far")"));
  text.setProperty("line_alignment", ParseJson(R"("near")"));
  const TextExtent e = measure(text);
  const CRect& view = text.getViewSize();
  EXPECT_NEAR(view.left, 200 - e.width, 1e-3);
  EXPECT_NEAR(view.right, 200, 1e-3);
  EXPECT_NEAR(view.top, 40, 1e-3);
  EXPECT_NEAR(view.bottom, 40 + e.height, 1e-3);
}

TEST_F(HXTextTest, LetterSpacingWidensByBytesAndPlacesByCodeUnits) {
  HXText& text = make(CPoint(300, 20));
  text.setProperty("text", ParseJson(R"("Seventy")"));
  text.setProperty("alignment", ParseJson(R"("far")"));
  text.setProperty("letter_spacing", ParseJson("12"));
  EXPECT_NEAR(text.getViewSize().getWidth(), measure(text).width + 84, 1e-3);
  std::vector<double> xs;
  for (int i = 0; i < 7; ++i) xs.push_back(SpacedCharacterX(300, 7, i, AlignmentFactor(Gdiplus::StringAlignmentFar), 12));
  EXPECT_EQ(xs, (std::vector<double>{228, 240, 252, 264, 276, 288, 300}));
  EXPECT_EQ(SpacedCharacterX(300, 3, 0, AlignmentFactor(Gdiplus::StringAlignmentCenter), 10), 290);

  HXText& accented = make(CPoint(0, 0));
  accented.setProperty("text", ParseJson("\"\xC3\xA9\""));  // one code unit, two bytes
  accented.setProperty("letter_spacing", ParseJson("10"));
  EXPECT_NEAR(accented.getViewSize().getWidth(), measure(accented).width + 20, 1e-3);
}

TEST_F(HXTextTest, OnlyARealChangeLaysTheTextOutAgain) {
  HXText& text = make(CPoint(10, 10));
  text.setText("abc");
  const int layouts = text.layoutCount();
  text.setText("abc");
  text.setColor(Gdiplus::Color(255, 0, 0, 0));
  EXPECT_EQ(text.layoutCount(), layouts);
  text.setColor(Gdiplus::Color(255, 9, 0, 0));
  EXPECT_EQ(text.layoutCount(), layouts + 1);
}

TEST_F(HXTextTest, TextThatIsNotUtf8FailsItsLayoutButIsKept) {
  HXText& text = make(CPoint(10, 10));
  try {
    text.setText("\xff");
    ADD_FAILURE() << "no error";
  } catch (const std::range_error& e) {
    EXPECT_STREQ(e.what(), "bad conversion");
  }
  EXPECT_EQ(text.text(), "\xff");
}

TEST_F(HXTextTest, DrawsTheTextInsideItsView) {
  HXText& text = make(CPoint(10, 10));
  text.setProperty("text", ParseJson(R"("Hello")"));
  text.setProperty("alignment", ParseJson(R"("near")"));
  text.setProperty("line_alignment", ParseJson(R"("near")"));
  text.setProperty("font_size", ParseJson("14"));
  text.setProperty("color", ParseJson("[255, 255, 255, 255]"));
  const TextExtent e = measure(text);
  Canvas canvas(200, 60);
  text.draw(&canvas.context);
  int ink = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (PixelAt(canvas.bitmap, x, y).a < 64) continue;
      ++ink;
      EXPECT_GE(x, 9);
      EXPECT_LE(x, 10 + e.width + 1);
      EXPECT_GE(y, 9);
      EXPECT_LE(y, 10 + e.height + 1);
    }
  }
  EXPECT_GT(ink, 30);

  // The empty text draws nothing.
  HXText& empty = make(CPoint(10, 10));
  Canvas blank(40, 40);
  empty.draw(&blank.context);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) ASSERT_EQ(PixelAt(blank.bitmap, x, y).a, 0);
  }
}

namespace {

std::wstring FamilyName(const Gdiplus::FontFamily& family) {
  WCHAR name[LF_FACESIZE] = {};
  family.GetFamilyName(name);
  return name;
}

std::wstring FamilyName(const Gdiplus::Font& font) {
  Gdiplus::FontFamily family;
  font.GetFamily(&family);
  return FamilyName(family);
}

}  // namespace

TEST_F(HXTextTest, FontComesFromTheResourceFilesElseTheInstalledFonts) {
  const auto embedded = cache_->getFontFamily("Courier Prime Code.ttf");
  ASSERT_NE(embedded, nullptr);
  HXText& text = make(CPoint(0, 0));
  ASSERT_NE(text.font(), nullptr);
  EXPECT_EQ(FamilyName(*text.font()), FamilyName(*embedded));
  EXPECT_EQ(text.font()->GetSize(), 9.f);

  text.setProperty("font_name", ParseJson(R"("DejaVu Sans Mono")"));
  EXPECT_EQ(FamilyName(*text.font()), L"DejaVu Sans Mono");
  text.setProperty("font_name", ParseJson(R"("No Such Family At All")"));
  EXPECT_EQ(FamilyName(*text.font()), FamilyName(*Gdiplus::FontFamily::GenericSansSerif()));
}

TEST_F(HXTextTest, SpacedTextDrawsEachCharacterAtItsPitch) {
  // Far alignment: the last character's right edge stands at x, each one 12
  // pixels left of the next; nothing is inked between the columns. Characters
  // of two UTF-8 bytes are placed by UTF-16 units, as ASCII ones (the view's
  // width alone counts the bytes).
  for (const char* json : {R"("IIII")", R"("\u00cd\u00cd\u00cd\u00cd")"}) {
    SCOPED_TRACE(json);
    HXText& text = make(CPoint(150, 30));
    text.setProperty("text", ParseJson(json));
    text.setProperty("alignment", ParseJson(R"("far")"));
    text.setProperty("font_size", ParseJson("14"));
    text.setProperty("color", ParseJson("[255, 255, 255, 255]"));
    text.setProperty("letter_spacing", ParseJson("12"));
    Canvas canvas(200, 60);
    text.draw(&canvas.context);
    std::vector<int> columns(200, 0);
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 200; ++x) columns[x] += PixelAt(canvas.bitmap, x, y).a > 64 ? 1 : 0;
    }
    // Each glyph ends at its anchor: 114, 126, 138, 150.
    for (int anchor : {114, 126, 138, 150}) {
      int ink = 0;
      for (int x = anchor - 9; x <= anchor + 1; ++x) ink += columns[x];
      EXPECT_GT(ink, 5) << anchor;
    }
    for (int x = 0; x < 100; ++x) EXPECT_EQ(columns[x], 0) << x;
    for (int x = 152; x < 200; ++x) EXPECT_EQ(columns[x], 0) << x;
  }
}

// --- MyKnob -------------------------------------------------------------------

class RecordingListener : public VSTGUI::IControlListener {
 public:
  void valueChanged(VSTGUI::CControl* control) override { log.push_back("value " + std::to_string(control->getValue())); }
  void controlBeginEdit(VSTGUI::CControl*) override { log.push_back("begin"); }
  void controlEndEdit(VSTGUI::CControl*) override { log.push_back("end"); }
  std::vector<std::string> log;
};

class MyKnobTest : public ::testing::Test {
 protected:
  ~MyKnobTest() override {
    knobs_.clear();
    caches_.clear();
  }
  // Each knob with a cache of its own, alive as long as the knob.
  MyKnob& make(std::int32_t steps, const EmbeddedFiles* files = nullptr) {
    caches_.push_back(std::make_unique<ResourceCache>(files != nullptr ? files : &empty_files_));
    knobs_.emplace_back(new MyKnob(CPoint(0, 0), &listener_, 1, caches_.back().get(), steps));
    return *knobs_.back();
  }
  void place(MyKnob& knob, double x, double y, double radius) {
    knob.setProperty("center", ParseJson("[" + std::to_string(x) + ", " + std::to_string(y) + "]"));
    knob.setProperty("view_radius", ParseJson(std::to_string(radius)));
    knob.setProperty("mouseable_radius", ParseJson(std::to_string(radius)));
  }

  EmbeddedFiles empty_files_;
  std::vector<std::unique_ptr<ResourceCache>> caches_;
  std::vector<Owned<MyKnob>> knobs_;
  RecordingListener listener_;
};

TEST_F(MyKnobTest, StepsQuantiseEverySetValue) {
  struct Case {
    float in;
    float out;
  };
  const Case cases[] = {{0.16f, 0.f},        {0.17f, 1.f / 3}, {0.4f, 1.f / 3}, {0.5f, 2.f / 3},
                        {0.833f, 2.f / 3},   {0.999f, 1.f},    {1.2f, 1.f},     {-0.3f, 0.f}};
  MyKnob& stepped = make(3);
  for (const Case& c : cases) {
    stepped.setValue(c.in);
    EXPECT_FLOAT_EQ(stepped.getValue(), c.out) << c.in;
  }
  EXPECT_FLOAT_EQ(stepped.getWheelInc(), 1.f / 3);
  MyKnob& continuous = make(0);
  continuous.setValue(0.4f);
  EXPECT_FLOAT_EQ(continuous.getValue(), 0.4f);
  EXPECT_FLOAT_EQ(continuous.getWheelInc(), 0.1f);
}

TEST_F(MyKnobTest, LayoutSetsAnglesMouseAreaAndView) {
  MyKnob& knob = make(0);
  EXPECT_EQ(knob.getViewSize(), CRect(-40, -40, 40, 40));
  knob.setProperty("center", ParseJson("[708, 324]"));
  knob.setProperty("view_radius", ParseJson("50"));
  knob.setProperty("mouseable_radius", ParseJson("45"));
  EXPECT_FLOAT_EQ(knob.getStartAngle(), -3.6651914f);
  EXPECT_FLOAT_EQ(knob.getRangeAngle(), 4.1887903f);
  EXPECT_EQ(knob.getViewSize(), CRect(658, 274, 758, 374));
  EXPECT_EQ(knob.getMouseableArea(), CRect(663, 279, 753, 369));
  knob.setProperty("begin_angle", ParseJson("-90"));
  knob.setProperty("end_angle", ParseJson("90"));
  EXPECT_FLOAT_EQ(knob.getStartAngle(), static_cast<float>(-M_PI));
  EXPECT_FLOAT_EQ(knob.getRangeAngle(), static_cast<float>(M_PI));
  EXPECT_THROW(knob.setProperty("no_such", ParseJson("1")), std::logic_error);
}

TEST_F(MyKnobTest, TickMarksSpreadFromTheBeginToTheEndAngle) {
  const float start = static_cast<float>(-210 * M_PI / 180);
  const float range = static_cast<float>(240 * M_PI / 180);
  auto degrees = [](float radians) { return std::round(radians * 180 / M_PI * 1000) / 1000; };
  const double four[] = {-210, -130, -50, 30};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(degrees(TickMarkAngle(start, range, i, 4)), four[i], 1e-3);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(degrees(TickMarkAngle(start, range, i, 9)), -210 + 30 * i, 1e-3);
  // A single mark stands at the begin angle (not at 0 / 0).
  EXPECT_EQ(TickMarkAngle(start, range, 0, 1), start);
}

TEST_F(MyKnobTest, TickMarkListReadsEachMarkFromZero) {
  MyKnob& knob = make(0);
  ASSERT_EQ(knob.tickMarks().size(), 9u);
  EXPECT_EQ(knob.tickMarks()[0], (MyKnob::TickMark{2, 34, 40, Gdiplus::Color(255, 255, 255, 255)}));
  knob.setProperty("tick_marks", ParseJson(R"([{"width": 2, "zzz": 1}, {"color": [255, 1, 2, 3], "end_radius": 9}])"));
  ASSERT_EQ(knob.tickMarks().size(), 2u);
  EXPECT_EQ(knob.tickMarks()[0], (MyKnob::TickMark{2, 0, 0, Gdiplus::Color(static_cast<Gdiplus::ARGB>(0))}));
  EXPECT_EQ(knob.tickMarks()[1], (MyKnob::TickMark{0, 0, 9, Gdiplus::Color(255, 1, 2, 3)}));
  EXPECT_THROW(knob.setProperty("tick_marks", ParseJson(R"([{"width": "wide"}])")), std::runtime_error);
  EXPECT_EQ(knob.tickMarks().size(), 2u);
}

TEST_F(MyKnobTest, DragIsNotQuantisedButTheWheelSteps) {
  MyKnob& knob = make(3);
  place(knob, 100, 100, 50);
  Owned<VSTGUI::CFrame> frame(new VSTGUI::CFrame(CRect(0, 0, 200, 200), nullptr));
  knob.remember();
  frame->addView(&knob);
  knob.setValue(0.f);
  CPoint start(100, 100);
  frame->onMouseDown(start, VSTGUI::kLButton);
  CPoint moved(100, 100 - VSTGUI::CKnob::kLinearRange / 10);
  frame->onMouseMoved(moved, VSTGUI::kLButton);
  frame->onMouseUp(moved, VSTGUI::kLButton);
  EXPECT_FLOAT_EQ(knob.getValue(), 0.1f);
  EXPECT_EQ(listener_.log, (std::vector<std::string>{"begin", "value " + std::to_string(0.1f), "end"}));

  listener_.log.clear();
  knob.setValue(0.f);
  frame->onWheel(start, 1.f, 0);
  EXPECT_FLOAT_EQ(knob.getValue(), 1.f / 3);
  EXPECT_EQ(listener_.log, (std::vector<std::string>{"begin", "value " + std::to_string(1.f / 3), "end"}));
  frame->removeAll(true);
}

namespace {

// Angle (degrees, counter-clockwise from +x, as seen on screen) of the
// centroid of the line-coloured pixels between two radii.
double LineAngle(Gdiplus::Bitmap& bitmap, double cx, double cy, double r0, double r1) {
  double sx = 0, sy = 0;
  int count = 0;
  for (int y = 0; y < static_cast<int>(bitmap.GetHeight()); ++y) {
    for (int x = 0; x < static_cast<int>(bitmap.GetWidth()); ++x) {
      const double dx = x + 0.5 - cx;
      const double dy = y + 0.5 - cy;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d < r0 || d > r1) continue;
      const Pixel p = PixelAt(bitmap, x, y);
      if (p.g > p.r + 60 && p.b > p.r + 60) {
        sx += dx;
        sy += dy;
        ++count;
      }
    }
  }
  if (count < 5) return 1e9;
  return std::atan2(-sy, sx) * 180 / M_PI;
}

double AngleDistance(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

}  // namespace

TEST_F(MyKnobTest, PositionLinePointsFromEightOClockToFourOClock) {
  MyKnob& knob = make(0);
  place(knob, 100, 100, 50);
  const struct {
    float value;
    double angle;
  } cases[] = {{0.f, 210}, {0.5f, 90}, {1.f, -30}};
  for (const auto& c : cases) {
    knob.setValue(c.value);
    Canvas canvas(200, 200);
    knob.draw(&canvas.context);
    EXPECT_LT(AngleDistance(LineAngle(canvas.bitmap, 100, 100, 13, 26), c.angle), 4) << c.value;
  }
  // The cache is the view's size and survives value changes.
  ASSERT_NE(knob.positionLineCache(), nullptr);
  EXPECT_EQ(const_cast<Gdiplus::Bitmap*>(knob.positionLineCache())->GetWidth(), 100u);
  EXPECT_EQ(const_cast<Gdiplus::Bitmap*>(knob.positionLineCache())->GetHeight(), 100u);
}

TEST_F(MyKnobTest, CachedLineIsTheSharpCapsuleUnderItsGlow) {
  // With the built-in geometry the capsule runs from (65, 50) to (74, 50),
  // 4 pixels wide; the blur spreads a faint glow beyond its edge.
  const auto alpha_at = [](const MyKnob& knob, int x, int y) {
    return PixelAt(*const_cast<Gdiplus::Bitmap*>(knob.positionLineCache()), x, y).a;
  };
  MyKnob& glowing = make(0);
  place(glowing, 708, 324, 50);
  MyKnob& sharp = make(0);
  place(sharp, 708, 324, 50);
  sharp.setProperty("position_blur_range", ParseJson("0"));
  Canvas canvas(800, 400);
  glowing.draw(&canvas.context);
  sharp.draw(&canvas.context);
  ASSERT_NE(glowing.positionLineCache(), nullptr);
  ASSERT_NE(sharp.positionLineCache(), nullptr);
  const Pixel core = PixelAt(*const_cast<Gdiplus::Bitmap*>(sharp.positionLineCache()), 70, 50);
  EXPECT_EQ(core.a, 255);
  EXPECT_NEAR(core.g, 219, 3);
  EXPECT_NEAR(core.b, 223, 3);
  EXPECT_GT(alpha_at(glowing, 70, 50), 250);
  for (int y : {54, 55}) {
    EXPECT_EQ(alpha_at(sharp, 70, y), 0) << y;
    EXPECT_GT(alpha_at(glowing, 70, y), 0) << y;
  }
  EXPECT_EQ(alpha_at(sharp, 60, 50), 0);
  EXPECT_EQ(alpha_at(glowing, 50, 50), 0);  // the glow stays near the line
}

TEST_F(MyKnobTest, OnlyALayoutChangeRendersTheLineAgain) {
  MyKnob& knob = make(0);
  place(knob, 100, 100, 50);
  Canvas canvas(200, 200);
  knob.draw(&canvas.context);
  ASSERT_NE(knob.positionLineCache(), nullptr);
  knob.setProperty("position_line_color", ParseJson("[255, 255, 0, 0]"));
  EXPECT_NE(knob.positionLineCache(), nullptr);
  knob.setProperty("center", ParseJson("[101, 100]"));
  EXPECT_EQ(knob.positionLineCache(), nullptr);
  knob.draw(&canvas.context);
  knob.setProperty("view_radius", ParseJson("40"));
  EXPECT_EQ(knob.positionLineCache(), nullptr);
}

TEST_F(MyKnobTest, NumbersBeyondTheFloatRangeDrawNothingAndStayDefined) {
  // A centre or mark far off any surface: the sheet saturates it, the drawing
  // clamps its step counts (the sanitizer build checks every conversion).
  for (const char* json : {R"({"center": [4.44e38, 100]})", R"({"center": [-1e300, 4.44e38], "view_radius": 1e39})",
                           R"({"tick_marks": [{"width": 4.44e38, "begin_radius": 0, "end_radius": 1e300}]})"}) {
    SCOPED_TRACE(json);
    MyKnob& knob = make(0);
    place(knob, 100, 100, 50);
    const picojson::value settings = ParseJson(json);
    for (const auto& [name, value] : settings.get<picojson::object>()) knob.setProperty(name, value);
    Canvas canvas(200, 200);
    knob.draw(&canvas.context);
    // Moved away, the knob leaves its old place empty.
    if (std::string(json).find("center") != std::string::npos) {
      EXPECT_EQ(PixelAt(canvas.bitmap, 100, 100).a, 0);
    }
  }
}

TEST_F(MyKnobTest, DrawsTickMarksAtTheirAngles) {
  MyKnob& knob = make(0);
  place(knob, 100, 100, 50);
  Canvas canvas(200, 200);
  knob.draw(&canvas.context);
  for (int i = 0; i < 9; ++i) {
    const double t = (-210 + 30 * i) * M_PI / 180;
    const Pixel p = PixelAt(canvas.bitmap, static_cast<int>(100 + 37 * std::cos(t)), static_cast<int>(100 + 37 * std::sin(t)));
    EXPECT_GT(p.r, 150) << i;
    EXPECT_GT(p.g, 150) << i;
  }
  // Between two marks: only the shadow.
  const double between = -195 * M_PI / 180;
  EXPECT_LT(PixelAt(canvas.bitmap, static_cast<int>(100 + 37 * std::cos(between)),
                    static_cast<int>(100 + 37 * std::sin(between))).r,
            100);

  MyKnob& bare = make(0);
  place(bare, 100, 100, 50);
  bare.setProperty("tick_marks", ParseJson("[]"));
  Canvas plain(200, 200);
  bare.draw(&plain.context);
  const double top = -90 * M_PI / 180;
  EXPECT_LT(PixelAt(plain.bitmap, static_cast<int>(100 + 37 * std::cos(top)), static_cast<int>(100 + 37 * std::sin(top))).r,
            100);
}

TEST_F(MyKnobTest, DiscShowsTheImageOrTheFallbackAndSurvivesBadImages) {
  // The real resources: the disc texture, and for an unknown name the white fallback.
  MyKnob& knob = make(0, GetResourceFiles());
  place(knob, 100, 100, 50);
  knob.setProperty("image_name", ParseJson(R"("no such image")"));
  Canvas canvas(200, 200);
  knob.draw(&canvas.context);
  const Pixel disc = PixelAt(canvas.bitmap, 100, 92);
  EXPECT_GT(disc.r, 230);
  EXPECT_GT(disc.g, 230);

  // No image at all (a table without the fallback), and bytes that are not
  // an image: the disc is left out and drawing goes on.
  EmbeddedFiles broken;
  const std::vector<Bytef> junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  std::vector<Bytef> stream(compressBound(static_cast<uLong>(junk.size())));
  uLongf length = static_cast<uLongf>(stream.size());
  ASSERT_EQ(compress(stream.data(), &length, junk.data(), static_cast<uLong>(junk.size())), Z_OK);
  broken.add("junk.png", stream.data(), length);
  ASSERT_FALSE(broken.at("junk.png").empty());
  for (const char* name : {"missing.png", "junk.png"}) {
    MyKnob& knob_without = make(0, &broken);
    place(knob_without, 100, 100, 50);
    knob_without.setProperty("image_name", ParseJson(std::string("\"") + name + "\""));
    Canvas second(200, 200);
    knob_without.draw(&second.context);
    EXPECT_LT(PixelAt(second.bitmap, 100, 92).r, 200) << name;
    EXPECT_NE(knob_without.positionLineCache(), nullptr) << name;  // drawing went on past the disc
  }
}
