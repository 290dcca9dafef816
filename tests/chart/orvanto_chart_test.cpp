// The chart view drawn through our GDI+ layer with the built-in layout's
// chart entry: its bounds, the grid's lines and labels on pixels, the
// composite over the cached background, and the curves.
#include <cstddef>

#include "gdiplus_api.h"
#if defined(_WIN32)
#include "win32/wine.h"
#endif
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <picojson.h>

#include "chart/orvanto_chart.h"
#include "halvex/vst/gui/embedded_files.h"
#include "halvex/vst/gui/resource_cache.h"

namespace halvex::vst {
namespace {

// GDI+'s PNG encoder.
const CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

using namespace Gdiplus;

constexpr int kWidth = 800;
constexpr int kHeight = 492;
// The built-in layout puts the plot's top left corner here.
constexpr int kLeft = 40;
constexpr int kTop = 28;
constexpr double kPlotW = 570;

double PlotX(double hz) { return kPlotW * (std::log10(hz) - std::log10(50.0)) / (std::log10(20000.0) - std::log10(50.0)); }

// The chart entry of the built-in layout, applied as the style sheet does.
void ApplyBuiltInChartEntry(OrvantoChart& chart) {
  picojson::value doc;
  const std::string error = picojson::parse(doc, GetResourceFiles()->getText("style.json"));
  ASSERT_TRUE(error.empty()) << error;
  const picojson::object& entry = doc.get("orvanto_chart").get<picojson::object>();
  ASSERT_EQ(entry.size(), 6u);
  for (const auto& [name, value] : entry) chart.setProperty(name, value);
}

struct Canvas {
  Bitmap bitmap{kWidth, kHeight, PixelFormat32bppARGB};
  std::vector<std::uint32_t> pixels;

  void read() {
    pixels.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
    const Rect whole(0, 0, kWidth, kHeight);
    BitmapData data{};
    ASSERT_EQ(bitmap.LockBits(&whole, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
    for (int y = 0; y < kHeight; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(data.Scan0) +
                                                               static_cast<std::ptrdiff_t>(y) * data.Stride);
      for (int x = 0; x < kWidth; ++x) pixels[static_cast<std::size_t>(y) * kWidth + x] = row[x];
    }
    bitmap.UnlockBits(&data);
  }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kWidth + x]; }
  // Plot coordinates.
  std::uint32_t plot(int x, int y) const { return at(kLeft + x, kTop + y); }
  static int Green(std::uint32_t argb) { return static_cast<int>((argb >> 8) & 0xff); }
  static int Alpha(std::uint32_t argb) { return static_cast<int>(argb >> 24); }
  // The brightest green in a box of plot coordinates (inclusive).
  int brightest(int x0, int y0, int x1, int y1) const {
    int best = 0;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) best = std::max(best, Green(plot(x, y)));
    }
    return best;
  }

  void save(const std::string& name) {
    const char* dir = std::getenv("HALVEX_TEST_OUTPUT");
    if (dir == nullptr) return;
    std::filesystem::create_directories(dir);
    const std::wstring path = (std::filesystem::path(dir) / name).wstring();
    bitmap.Save(path.c_str(), &kPngEncoder, nullptr);
  }
};

class OrvantoChartTest : public ::testing::Test {
 protected:
  OrvantoChartTest()
      : cache_(std::make_unique<ResourceCache>(GetResourceFiles())),
        chart_(std::make_unique<OrvantoChart>(VSTGUI::CPoint(0, 0), cache_.get())) {
    ApplyBuiltInChartEntry(*chart_);
  }

  // Draws the view as the frame does, onto a grey window.
  void render(Canvas& canvas) {
    {
      Graphics graphics(&canvas.bitmap);
      graphics.Clear(Color(0xff3c3c3c));
      VSTGUI::GdiplusDrawContext context(&graphics);
      chart_->draw(&context);
    }
    canvas.read();
  }

  std::unique_ptr<ResourceCache> cache_;
  std::unique_ptr<OrvantoChart> chart_;
};

TEST_F(OrvantoChartTest, BuiltInLayoutPlacesTheViewAroundA570By320Plot) {
  const VSTGUI::CRect& r = chart_->getViewSize();
  EXPECT_EQ(r, VSTGUI::CRect(4, 4, 634, 372));
  EXPECT_EQ(chart_->leftTop(), VSTGUI::CPoint(40, 28));
  EXPECT_EQ(chart_->plotWidth(), 570.0);
  EXPECT_EQ(chart_->plotHeight(), 320.0);
  EXPECT_EQ(chart_->colorScale(), 30.0);
  EXPECT_EQ(chart_->colorGamma(), 0.5);
  EXPECT_EQ(chart_->getMouseableArea(), VSTGUI::CRect(0, 0, 0, 0));

  // The frame's outline, (12, 12)-(626, 372): opaque black inside, the window
  // outside; the plot (40, 28)-(610, 348) inside it.
  Canvas canvas;
  render(canvas);
  canvas.save("chart_view_empty.png");
  EXPECT_EQ(canvas.at(8, 200), 0xff3c3c3cu);
  EXPECT_EQ(canvas.at(630, 200), 0xff3c3c3cu);
  EXPECT_EQ(canvas.at(300, 8), 0xff3c3c3cu);
  EXPECT_EQ(canvas.at(300, 376), 0xff3c3c3cu);
  for (const auto& [x, y] : {std::pair{16, 200}, {622, 200}, {300, 16}, {300, 368}}) {
    EXPECT_EQ(Canvas::Alpha(canvas.at(x, y)), 255) << x << ", " << y;
    EXPECT_LT(Canvas::Green(canvas.at(x, y)), 0x3c) << x << ", " << y;
  }

  // Properties move the bounds at once; the next draw follows them.
  chart_->setProperty("chart_width", picojson::value(420.0));
  chart_->setProperty("line_count", picojson::value(11.0));
  EXPECT_EQ(chart_->getViewSize(), VSTGUI::CRect(4, 4, 484, 252));
  Canvas smaller;
  render(smaller);
  EXPECT_EQ(smaller.at(480, 100), 0xff3c3c3cu);  // beyond the new frame
  const int x1k = static_cast<int>(std::lround(420.0 * std::log10(20.0) / std::log10(400.0)));
  EXPECT_GT(smaller.brightest(x1k - 1, 100, x1k + 1, 100), smaller.brightest(x1k - 6, 100, x1k - 4, 100) + 20);
}

TEST_F(OrvantoChartTest, GridRowsEveryTwelveDecibelsWithTheirLabels) {
  Canvas canvas;
  render(canvas);
  // A column clear of every frequency line (between 80 and 100 Hz); the
  // frame's gloss darkens downwards, so rows are compared with their
  // neighbourhood.
  const int x = 53;
  for (int i = 0; i < 17; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const int y = 20 * i;
    // A one-pixel line on a whole coordinate, with pixel centres on the
    // halves, covers half of the pixels on either side.
    const int line = canvas.brightest(x, y - 1, x, y);
    const int beside = canvas.brightest(x, y - 6, x, y - 5);
    // The frame's own shade left of the labels, at the row's height.
    const int frame = canvas.brightest(-25, y - 4, -24, y + 4);
    if (i % 2 == 0) {
      EXPECT_GT(line, beside + 20);
      // The label ends 4 pixels left of the plot, centred on the row.
      EXPECT_GT(canvas.brightest(-20, y - 4, -5, y + 4), frame + 80);
      EXPECT_LE(canvas.brightest(-20, y - 8, -5, y - 7), frame + 2);
      EXPECT_LE(canvas.brightest(-3, y - 4, -2, y + 4), frame + 2);
    } else {
      EXPECT_LE(line, beside + 2);
      EXPECT_LE(canvas.brightest(-20, y - 3, -5, y + 3), frame + 2);
    }
  }
}

TEST_F(OrvantoChartTest, TwentyTwoFrequencyLinesAndNineLabels) {
#if defined(_WIN32)
  // Under Wine the 20 kHz line at the plot's right edge is not at its
  // column; not yet explained (Wine's GDI+ or our geometry).
  if (hx_win32::RunningUnderWine()) GTEST_SKIP() << "Wine's GDI+ misses the edge line's column: not yet explained";
#endif
  Canvas canvas;
  render(canvas);
  const int y = 150;
  const auto column = [&](double hz) { return static_cast<int>(std::lround(PlotX(hz))); };
  const int background = canvas.brightest(column(90) - 1, y, column(90) + 1, y);

  const std::vector<double> lines = {50,   60,   70,   80,   100,  200,  300,  400,   500,  600,  700,
                                     800,  1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 10000, 20000};
  ASSERT_EQ(lines.size(), 22u);
  for (const double hz : lines) {
    SCOPED_TRACE(hz);
    const int c = column(hz);
    EXPECT_GT(canvas.brightest(std::max(0, c - 1), y, std::min(569, c), y), background + 15);
  }
  EXPECT_EQ(PlotX(1000), 285.0);
  for (const double hz : {90.0, 900.0, 9000.0}) {
    SCOPED_TRACE(hz);
    const int c = column(hz);
    EXPECT_LE(canvas.brightest(c - 1, y, c + 1, y), background + 2);
  }

  // Labels hang below the plot, centred on their line.
  for (const double hz : {50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0}) {
    SCOPED_TRACE(hz);
    const int c = column(hz);
    EXPECT_GT(canvas.brightest(c - 3, 325, c + 3, 336), 120);
    EXPECT_LT(canvas.brightest(c - 3, 321, c + 3, 322), 90);  // nothing but the frame above the text
  }
  for (const double hz : {300.0, 3000.0, 7000.0}) {
    SCOPED_TRACE(hz);
    const int c = column(hz);
    EXPECT_LT(canvas.brightest(c - 2, 325, c + 2, 336), 60);
  }
}

TEST_F(OrvantoChartTest, WithoutTheFontTheLinesStayAndNoLabelIsDrawn) {
  ResourceCache no_files([](const std::string&) { return std::vector<std::uint8_t>(); });
  OrvantoChart bare(VSTGUI::CPoint(0, 0), &no_files);
  ApplyBuiltInChartEntry(bare);
  Canvas with_font, without_font;
  render(with_font);
  {
    Graphics graphics(&without_font.bitmap);
    graphics.Clear(Color(0xff3c3c3c));
    VSTGUI::GdiplusDrawContext context(&graphics);
    bare.draw(&context);
  }
  without_font.read();
  EXPECT_LT(without_font.brightest(-24, -4, -5, 4), 60);          // no "0"
  EXPECT_LT(without_font.brightest(280, 325, 290, 336), 60);      // no "1k"
  EXPECT_EQ(without_font.plot(285, 150), with_font.plot(285, 150));  // the 1 kHz line
  EXPECT_EQ(without_font.plot(100, 160), with_font.plot(100, 160));  // the -48 dB row
}

TEST_F(OrvantoChartTest, ZeroLayerShowsTheBackgroundAndEveryPlotPixelIsOpaque) {
  Canvas plain;
  render(plain);
  chart_->layer = FloatRgbaImage(570, 320);
  Canvas composed;
  render(composed);
  EXPECT_TRUE(chart_->hasBackgroundCache());
  EXPECT_TRUE(chart_->hasCompositeBitmap());
  int differing = 0;
  for (int y = 0; y < 320; ++y) {
    for (int x = 0; x < 570; ++x) {
      const std::uint32_t p = composed.plot(x, y);
      ASSERT_EQ(Canvas::Alpha(p), 255) << x << ", " << y;
      for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((p >> shift) & 0xff);
        const int b = static_cast<int>((plain.plot(x, y) >> shift) & 0xff);
        if (std::abs(a - b) > 1) ++differing;
      }
    }
  }
  EXPECT_EQ(differing, 0);
  // Outside the plot the frame and labels are those of the direct drawing
  // (to the rounding of the frame's anti-aliased corners).
  const auto close = [](std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
      if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > 1) return false;
    }
    return true;
  };
  int outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool in_plot = x >= kLeft && x < kLeft + 570 && y >= kTop && y < kTop + 320;
      if (!in_plot && !close(composed.at(x, y), plain.at(x, y))) ++outside;
    }
  }
  EXPECT_EQ(outside, 0);
}

TEST_F(OrvantoChartTest, KeptFrameDrawingGivesThePixelsOfDrawingTheFrameDirectly) {
  // The frame, grid and labels drawn straight onto the window, as the view's
  // drawing was first made ...
  Canvas direct;
  {
    Graphics graphics(&direct.bitmap);
    graphics.Clear(Color(0xff3c3c3c));
    graphics.TranslateTransform(static_cast<REAL>(kLeft), static_cast<REAL>(kTop));
    chart_->drawBackground(graphics, 570.0f, 320.0f, 17, 20.0f);
  }
  direct.read();
  // ... and the view's draw from its kept drawing, with and without a layer
  // over the plot, then again after the layout changed and came back.
  Canvas empty, composed, again;
  render(empty);
  chart_->layer = FloatRgbaImage(570, 320);
  render(composed);
  chart_->setProperty("line_margin", picojson::value(10.0));
  Canvas changed;
  render(changed);
  chart_->setProperty("line_margin", picojson::value(20.0));
  render(again);
  const auto close = [](std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
      if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > 1) return false;
    }
    return true;
  };
  int off_empty = 0, off_composed = 0, off_again = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t d = direct.at(x, y);
      off_empty += close(empty.at(x, y), d) ? 0 : 1;
      off_composed += close(composed.at(x, y), d) ? 0 : 1;
      off_again += close(again.at(x, y), d) ? 0 : 1;
    }
  }
  EXPECT_EQ(off_empty, 0);
  EXPECT_EQ(off_composed, 0);
  EXPECT_EQ(off_again, 0);
  // While the margin was 10 the drawn rows lay 20 pixels apart, the -96 dB
  // row at y 160.
  EXPECT_GT(changed.brightest(53, 19, 53, 20), changed.brightest(53, 14, 53, 15) + 20);
  EXPECT_GT(changed.brightest(-20, 156, -5, 164), 120);
  EXPECT_EQ(changed.brightest(-20, 316, -5, 324), 0x3c);  // the window, below the smaller frame
}

TEST_F(OrvantoChartTest, PlotBackgroundFollowsTheRowsAtTheSamePlotHeight) {
  // 33 rows 10 pixels apart keep the 320-pixel plot; the composite's
  // background then has its rows every 20 pixels, not the old 40.
  chart_->layer = FloatRgbaImage(570, 320);
  Canvas before;
  render(before);
  chart_->setProperty("line_count", picojson::value(33.0));
  chart_->setProperty("line_margin", picojson::value(10.0));
  ASSERT_EQ(chart_->plotHeight(), 320.0);
  Canvas after;
  render(after);
  EXPECT_LE(before.brightest(53, 19, 53, 20), before.brightest(53, 14, 53, 15) + 2);
  EXPECT_GT(after.brightest(53, 19, 53, 20), after.brightest(53, 14, 53, 15) + 20);
}

TEST_F(OrvantoChartTest, LayerPixelLandsOnItsPlotPixelBrightenedByTheSquareRoot) {
  chart_->layer = FloatRgbaImage(570, 320);
  // 1/30 on every channel with color_scale 30 adds 1.0: full white.
  // (Columns 204 to 214 lie between the 400 and 500 Hz lines.)
  float* p = chart_->layer.pixel(208, 100);
  for (int c = 0; c < 4; ++c) p[c] = 1.0f / 30.0f;
  // 1/120 adds 0.5 on blue only.
  chart_->layer.pixel(209, 100)[0] = 1.0f / 120.0f;
  Canvas canvas;
  render(canvas);
  EXPECT_GE(Canvas::Green(canvas.plot(208, 100)), 254);
  EXPECT_GE(static_cast<int>(canvas.plot(208, 100) & 0xff), 254);
  const int blue = static_cast<int>(canvas.plot(209, 100) & 0xff);
  const int background_blue = static_cast<int>(canvas.plot(211, 100) & 0xff);
  EXPECT_NEAR(blue - background_blue, 128, 2);
  EXPECT_EQ(Canvas::Green(canvas.plot(209, 100)), Canvas::Green(canvas.plot(211, 100)));
  // Nothing bleeds into the neighbours.
  EXPECT_EQ(canvas.plot(207, 100), canvas.plot(206, 100));
  EXPECT_EQ(canvas.plot(208, 99), canvas.plot(211, 99));
  EXPECT_EQ(canvas.plot(208, 101), canvas.plot(211, 101));

  // A layer of another size than the plot is not composed.
  chart_->layer = FloatRgbaImage(600, 320);
  chart_->layer.pixel(208, 100)[1] = 1.0f;
  Canvas other;
  render(other);
  EXPECT_EQ(other.plot(208, 100), other.plot(211, 100));
}

TEST(ComposeLayer, SquareRootEstimateMatchesThePortableLoop) {
  constexpr std::size_t kCount = 4 * 37 + 3;  // a tail the vector loop leaves
  std::vector<float> layer(kCount), background(kCount), fast(kCount), exact(kCount);
  for (std::size_t i = 0; i < kCount; ++i) {
    layer[i] = static_cast<float>(i % 11) / 10.0f * (i % 3 == 0 ? 1e-6f : 1.0f);
    background[i] = static_cast<float>(i % 5) / 8.0f;
  }
  layer[0] = 0.0f;
  background[0] = 0.0f;
  background[3] = 0.0f;
  ComposeLayer(layer.data(), background.data(), fast.data(), kCount, 30.0f);
  ComposeLayerPortable(layer.data(), background.data(), exact.data(), kCount, 30.0f);
  for (std::size_t i = 0; i < kCount; ++i) {
    const float root = std::sqrt(layer[i] * 30.0f + 1e-37f);
    const float offset = i % 4 == 3 ? 1.0f : 0.0f;
    EXPECT_FLOAT_EQ(exact[i], background[i] + offset + root) << i;
    // The estimate's relative error is under 1.5 * 2^-12.
    EXPECT_NEAR(fast[i], exact[i], 4e-4f * root + 1e-6f) << i;
  }
  // A zero pixel on a clear background: colours under 1e-18, alpha at least 1.
  EXPECT_LT(fast[0], 1e-18f);
  EXPECT_GE(fast[3], 1.0f);

  // Composed straight into bytes: the same bytes as composing and then
  // converting as the float images do, over the clamping cases (negative,
  // zero, inside, one and above, NaN).
  const std::size_t pixels = kCount / 4;
  FloatRgbaImage composed(static_cast<std::int32_t>(pixels), 1);
  std::vector<float> edge_layer(layer.begin(), layer.begin() + static_cast<std::ptrdiff_t>(pixels * 4));
  std::vector<float> edge_background(background.begin(), background.begin() + static_cast<std::ptrdiff_t>(pixels * 4));
  edge_background[4] = -3.0f;
  edge_background[5] = 0.999f;
  edge_background[6] = std::nanf("");
  edge_background[8] = 2.0f;
  edge_layer[9] = -1.0f;
  ComposeLayer(edge_layer.data(), edge_background.data(), composed.data(), pixels * 4, 30.0f);
  Bitmap reference(static_cast<INT>(pixels), 1, PixelFormat32bppPARGB);
  CopyFloatRgbaToBitmap(composed, reference);
  const Rect row(0, 0, static_cast<INT>(pixels), 1);
  BitmapData data{};
  ASSERT_EQ(reference.LockBits(&row, ImageLockModeRead, PixelFormat32bppPARGB, &data), Ok);
  const std::vector<std::uint8_t> expected(static_cast<const std::uint8_t*>(data.Scan0),
                                           static_cast<const std::uint8_t*>(data.Scan0) + pixels * 4);
  reference.UnlockBits(&data);
  for (const std::size_t n : {pixels * 4, std::size_t{20}, std::size_t{12}}) {
    SCOPED_TRACE(n);
    std::vector<std::uint8_t> bytes(n);
    ComposeLayerToBytes(edge_layer.data(), edge_background.data(), bytes.data(), n, 30.0f);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(n)));
  }
}

TEST_F(OrvantoChartTest, CurvesOfFewerThanTwoPointsDrawNothingOthersStayInsideThePlot) {
  Canvas none;
  render(none);
  chart_->curves = {{}, {{2.5f, -40.0f}}};
  chart_->colours = {orvanto::ArgbBytes{255, 255, 0, 0}, orvanto::ArgbBytes{255, 255, 0, 0}};
  Canvas short_curves;
  render(short_curves);
  EXPECT_EQ(short_curves.pixels, none.pixels);

  // A falling line from 0 dB at 50 Hz to far below the plot at 20 kHz, in
  // pure red: red pixels in the plot, none outside it.
  const float lo = static_cast<float>(std::log10(50.0));
  const float hi = static_cast<float>(std::log10(20000.0));
  orvanto::Curve line;
  for (int k = 0; k <= 20; ++k) {
    const float f = static_cast<float>(k) / 20.0f;
    line.push_back({lo + (hi - lo) * f, -200.0f * f});
  }
  chart_->curves = {line};
  chart_->colours = {orvanto::ArgbBytes{255, 255, 0, 0}};
  Canvas drawn;
  render(drawn);
  drawn.save("chart_view_curve.png");
  const auto reddish = [](std::uint32_t p) {
    return static_cast<int>((p >> 16) & 0xff) > static_cast<int>((p >> 8) & 0xff) + 60;
  };
  int inside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!reddish(drawn.at(x, y))) continue;
      const bool in_plot = x >= kLeft && x < kLeft + 570 && y >= kTop && y < kTop + 320;
      (in_plot ? inside : outside)++;
    }
  }
  EXPECT_GT(inside, 200);
  EXPECT_EQ(outside, 0);
  // -48 dB is reached at 24 % of the way: x = 136.8, y = 160.
  EXPECT_TRUE(reddish(drawn.plot(137, 160)) || reddish(drawn.plot(136, 160)) || reddish(drawn.plot(137, 159)));

  // A colour list shorter than the curve list leaves the extra curves out.
  chart_->curves = {line, line};
  chart_->colours = {};
  Canvas uncoloured;
  render(uncoloured);
  EXPECT_EQ(uncoloured.pixels, none.pixels);
}

TEST_F(OrvantoChartTest, CurvesOverTheLayerMatchTheStrokedCurves) {
#if defined(_WIN32)
  // Under Wine the filled outlines come out with gaps along the curves,
  // the stroked ones whole; not yet explained (Wine's GDI+ or our outlines).
  if (hx_win32::RunningUnderWine()) GTEST_SKIP() << "Wine's GDI+ fills these outlines with gaps: not yet explained";
#endif
  // Over a layer the curves are filled outlines drawn into the composite;
  // without one they are stroked on the target. Both show the same lines.
  std::vector<orvanto::Curve> curves;
  std::vector<orvanto::ArgbBytes> colours;
  for (int t = 0; t < 6; ++t) {
    orvanto::Curve c;
    for (int k = 0; k <= 44; ++k) {
      const float x = 1.7f + 2.6f * static_cast<float>(k) / 44.0f;
      c.push_back({x, -30.0f - 8.0f * t - 25.0f * std::sin(3.0f * x + static_cast<float>(t)) *
                                            (k % 7 == 3 ? 1.6f : 1.0f)});
    }
    curves.push_back(c);
    orvanto::ArgbBytes colour = orvanto::ChannelColor(5 * t);
    colour.a = t == 0 ? 255 : 100;
    colours.push_back(colour);
  }
  for (const bool pchip : {false, true}) {
    SCOPED_TRACE(pchip);
    chart_->smoothing = pchip;
    chart_->curves = curves;
    chart_->colours = colours;
    chart_->layer = FloatRgbaImage();
    Canvas stroked;
    render(stroked);
    chart_->layer = FloatRgbaImage(570, 320);
    Canvas filled;
    render(filled);
    if (!pchip) {
      stroked.save("chart_view_curves_stroked.png");
      filled.save("chart_view_curves_filled.png");
    }
    long total = 0;
    int worst = 0, over_24 = 0;
    for (int y = 0; y < 320; ++y) {
      for (int x = 0; x < 570; ++x) {
        for (int shift = 0; shift < 24; shift += 8) {
          const int d = std::abs(static_cast<int>((stroked.plot(x, y) >> shift) & 0xff) -
                                 static_cast<int>((filled.plot(x, y) >> shift) & 0xff));
          total += d;
          worst = std::max(worst, d);
          over_24 += d > 24 ? 1 : 0;
        }
      }
    }
    // Anti-aliasing edges differ by a few levels; a missing, doubled or moved
    // line would differ by far more (a 1-pixel line of 6 curves covers some
    // 10,000 channel values).
    EXPECT_LT(total, 80000);
    EXPECT_LE(worst, 64);
    EXPECT_LE(over_24, 40);
  }
}

TEST_F(OrvantoChartTest, APlotWithoutAreaShowsOnlyItsFrame) {
  chart_->layer = FloatRgbaImage(570, 320);
  chart_->curves = {{{2.0f, -10.0f}, {3.0f, -20.0f}}};
  chart_->colours = {orvanto::ArgbBytes{255, 255, 0, 0}};
  for (const double width : {0.0, -5.0, 0.5}) {
    SCOPED_TRACE(width);
    chart_->setProperty("chart_width", picojson::value(width));
    Canvas canvas;
    render(canvas);
    // The frame's black inside, left of where the plot would be.
    EXPECT_LT(Canvas::Green(canvas.at(kLeft - 12, kTop + 100)), 0x3c);
    EXPECT_FALSE(chart_->hasCompositeBitmap());
  }
}

TEST_F(OrvantoChartTest, DrawLeavesTheClipAndTheTransformAsItFoundThem) {
  Canvas canvas;
  Graphics graphics(&canvas.bitmap);
  graphics.SetClip(Rect(10, 20, 300, 200));
  graphics.TranslateTransform(3.0f, 5.0f);
  chart_->layer = FloatRgbaImage(570, 320);
  chart_->curves = {{{2.0f, -10.0f}, {3.0f, -20.0f}, {4.0f, -30.0f}}};
  chart_->colours = {orvanto::ArgbBytes{255, 0, 255, 0}};
  VSTGUI::GdiplusDrawContext context(&graphics);
  chart_->draw(&context);
  Rect clip;
  graphics.GetClipBounds(&clip);
  // In world coordinates, still under the translation by (3, 5).
  EXPECT_EQ(clip.X, 7);
  EXPECT_EQ(clip.Y, 15);
  EXPECT_EQ(clip.Width, 300);
  EXPECT_EQ(clip.Height, 200);
  Matrix m;
  graphics.GetTransform(&m);
  EXPECT_EQ(m.OffsetX(), 3.0f);
  EXPECT_EQ(m.OffsetY(), 5.0f);
  EXPECT_EQ(graphics.GetCompositingMode(), CompositingModeSourceOver);

  // drawGraphics alone restores the clip it narrowed.
  graphics.ResetTransform();
  graphics.SetClip(Rect(0, 0, 700, 400));
  chart_->drawGraphics(graphics);
  graphics.ResetTransform();
  graphics.GetClipBounds(&clip);
  EXPECT_EQ(clip.X, 0);
  EXPECT_EQ(clip.Width, 700);
  EXPECT_EQ(clip.Height, 400);
}

TEST_F(OrvantoChartTest, CurveToBezierMapsDecibelsAndFrequenciesToPlotPixels) {
  const float lo = static_cast<float>(std::log10(50.0));
  const float hi = static_cast<float>(std::log10(20000.0));
  const orvanto::Curve one = chart_->curveToBezier({{lo, 0.0f}});
  ASSERT_EQ(one.size(), 1u);
  // (log10 50 in single precision lies 1e-8 off the axis' end.)
  EXPECT_NEAR(one[0].x, 0.0f, 1e-4f);
  EXPECT_EQ(one[0].y, 0.0f);

  for (const bool pchip : {false, true}) {
    SCOPED_TRACE(pchip);
    chart_->smoothing = pchip;
    const orvanto::Curve curve = {{lo, 0.0f}, {(lo + hi) / 2.0f, -48.0f}, {hi, -96.0f}, {hi + 0.1f, -90.0f}};
    const orvanto::Curve b = chart_->curveToBezier(curve);
    ASSERT_EQ(b.size(), 10u);
    EXPECT_NEAR(b[0].x, 0.0f, 1e-4f);
    EXPECT_EQ(b[0].y, 0.0f);
    EXPECT_NEAR(b[3].x, 285.0f, 1e-3f);
    EXPECT_FLOAT_EQ(b[3].y, 160.0f);
    EXPECT_NEAR(b[6].x, 570.0f, 1e-3f);
    EXPECT_FLOAT_EQ(b[6].y, 320.0f);
  }
  // The shape-preserving smoothing keeps a rising run's controls within
  // their segment's values; the spline overshoots past the plateau.
  const orvanto::Curve step = {{2.0f, -90.0f}, {2.5f, -10.0f}, {3.0f, -10.0f}, {3.5f, -10.0f}};
  chart_->smoothing = true;
  for (const orvanto::CurvePoint& p : chart_->curveToBezier(step)) EXPECT_GE(p.y, 320.0f * 10.0f / 96.0f - 1e-3f);
  chart_->smoothing = false;
  float top = 1e9f;
  for (const orvanto::CurvePoint& p : chart_->curveToBezier(step)) top = std::min(top, p.y);
  EXPECT_LT(top, 320.0f * 10.0f / 96.0f - 1.0f);
}

}  // namespace
}  // namespace halvex::vst
