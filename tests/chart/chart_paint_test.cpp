// The painted chart image after known frames, through our GDI+ layer.
#include <cstddef>

#include "gdiplus_api.h"
#include "win32/wine.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/channel_color.h"
#include "chart/chart_paint.h"
#include "chart/chart_state.h"
#include "frame_builder.h"

namespace orvanto {
namespace {

// GDI+'s PNG encoder.
const CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

constexpr int kBands = 24;
const double kFrameSeconds = 1792.0 / 44100.0;

// Track t lies flat at `top` - 2t dB across the chart.
std::unique_ptr<AnalysisFrame> FlatTracks(double top, float speed = 1.0f) {
  auto frame = test::MakeLogFrame(kBands, 40.0f, 22000.0f);
  frame->speed = speed;
  for (int t = 0; t < 32; ++t) {
    for (int b = 0; b < kBands; ++b) {
      const double width = frame->band_edges[b + 1] - frame->band_edges[b];
      frame->output_energy[t][b] = test::EnergyForLevel(top - 2.0 * t, width);
    }
  }
  return frame;
}

// The row of pixels whose centre lies at `db` (3 1/3 pixels per dB).
int RowAt(double db) { return static_cast<int>(std::floor(-db * 320.0 / 96.0)); }

const float* Pixel(const ChartSnapshot& s, int x, int y) { return s.chart.pixel(x, y); }

// One painted band as the canvas shows it after one blend with weight 1 - a.
void ExpectBand(const ChartSnapshot& s, int track, double centre_db, float f, double blend) {
  const ArgbBytes c = ChannelColor(track);
  const float* p = Pixel(s, 285, RowAt(centre_db));
  const double expected[4] = {c.b * f, c.g * f, c.r * f, 255.0};
  for (int ch = 0; ch < 4; ++ch) {
    EXPECT_NEAR(p[ch] / blend * 255.0, expected[ch], 1.5) << "track " << track << " channel " << ch;
  }
}

void SavePng(const halvex::vst::FloatRgbaImage& image, double gain, const std::string& name) {
  const char* dir = std::getenv("HALVEX_TEST_OUTPUT");
  if (dir == nullptr) return;
  std::filesystem::create_directories(dir);
  GpBitmap* bitmap = nullptr;
  if (GdipCreateBitmapFromScan0(image.width(), image.height(), 0, PixelFormat32bppPARGB, nullptr, &bitmap) != Ok) return;
  BitmapData data{};
  const GpRect whole(0, 0, image.width(), image.height());
  if (GdipBitmapLockBits(bitmap, &whole, ImageLockModeWrite, PixelFormat32bppPARGB, &data) == Ok) {
    for (int y = 0; y < image.height(); ++y) {
      auto* row = static_cast<unsigned char*>(data.Scan0) + y * data.Stride;
      const float* src = image.pixel(0, y);
      for (int i = 0; i < image.width() * 4; ++i) {
        const double v = (i % 4 == 3 ? 1.0 : std::sqrt(gain * src[i])) * 255.0;
        row[i] = static_cast<unsigned char>(std::clamp(v, 0.0, 255.0));
      }
    }
    GdipBitmapUnlockBits(bitmap, &data);
  }
  const std::wstring path = (std::filesystem::path(dir) / name).wstring();
  GdipSaveImageToFile(reinterpret_cast<GpImage*>(bitmap), path.c_str(), &kPngEncoder, nullptr);
  GdipDisposeImage(reinterpret_cast<GpImage*>(bitmap));
}

using ChartPaint = ::testing::Test;

TEST_F(ChartPaint, EachTrackBandInItsColourAndTheCanvasFades) {
  ChartState chart(ChartState::Options{false, {}});
  chart.render(*FlatTracks(-20.0));
  // A first curve has no thickness yet: nothing is painted.
  const ChartSnapshot first = chart.copySnapshot();
  EXPECT_EQ(Pixel(first, 285, RowAt(-20.5))[3], 0.0f);

  chart.render(*FlatTracks(-21.0));
  const ChartSnapshot s = chart.copySnapshot();
  const double blend = 1.0 - ChartState::FadeFactor(kFrameSeconds, 1.0f);
  SavePng(s.chart, 1.0 / blend, "chart_paint.png");
  // 1 dB thick bands (3 px per dB): tracks at 0.5 x 1.2 / 4, the summary
  // (track 0 everywhere, painted last) at 1.2 / 4.
  ExpectBand(s, 0, -20.5, 0.3f, blend);
  for (int t : {1, 2, 5, 16, 31}) ExpectBand(s, t, -20.5 - 2.0 * t, 0.15f, blend);
  // Between two bands the canvas stays clear.
  for (int t : {0, 7, 30}) EXPECT_EQ(Pixel(s, 285, RowAt(-21.5 - 2.0 * t))[3], 0.0f) << t;
  // Above the loudest track nothing is painted.
  EXPECT_EQ(Pixel(s, 285, RowAt(-10.0))[3], 0.0f);

  // The same curves again: no band, so the canvas only fades (speed 3).
  const float before = Pixel(s, 285, RowAt(-30.5))[2];
  chart.render(*FlatTracks(-21.0, 3.0f));
  const ChartSnapshot faded = chart.copySnapshot();
  const double a = ChartState::FadeFactor(kFrameSeconds, 3.0f);
  EXPECT_NEAR(a, 0.97327, 5e-6);
  EXPECT_NEAR(Pixel(faded, 285, RowAt(-30.5))[2], a * before, 1e-6);
}

// A first frame has no curve before it: the band is drawn between the curve
// and itself, so even a curved first frame paints nothing (closing the curve
// on itself alone would fill the area under its chord).
TEST_F(ChartPaint, ACurvedFirstFramePaintsNothing) {
#if defined(_WIN32)
  // Under Wine a dozen edge pixels of the curve and its reverse keep some
  // coverage; not yet explained (Wine's flattening of a reversed Bezier).
  if (hx_win32::RunningUnderWine()) GTEST_SKIP() << "Wine's GDI+ leaves slivers along a curve and its reverse";
#endif
  ChartState chart(ChartState::Options{false, {}});
  auto frame = test::MakeLogFrame(kBands, 40.0f, 22000.0f);
  for (int b = 0; b < kBands; ++b) {
    const double width = frame->band_edges[b + 1] - frame->band_edges[b];
    const double distance = std::fabs(b - (kBands - 1) / 2.0);
    frame->output_energy[0][b] = test::EnergyForLevel(-15.0 - 4.0 * distance, width);
  }
  chart.render(*frame);
  const ChartSnapshot s = chart.copySnapshot();
  int painted = 0;
  for (int y = 0; y < s.chart.height(); ++y) {
    for (int x = 0; x < s.chart.width(); ++x) painted += Pixel(s, x, y)[3] != 0.0f ? 1 : 0;
  }
  EXPECT_EQ(painted, 0);
}

TEST_F(ChartPaint, HoveredTrackIsBrighterAndTheSummaryHidden) {
  ChartState chart(ChartState::Options{false, {}});
  chart.setHoveredTrack(5);
  chart.render(*FlatTracks(-20.0));
  chart.render(*FlatTracks(-21.0));
  const ChartSnapshot s = chart.copySnapshot();
  const double blend = 1.0 - ChartState::FadeFactor(kFrameSeconds, 1.0f);
  SavePng(s.chart, 1.0 / blend, "chart_paint_hover.png");
  ExpectBand(s, 5, -30.5, 0.6f, blend);
  for (int t : {0, 4, 6, 31}) ExpectBand(s, t, -20.5 - 2.0 * t, 0.075f, blend);

  chart.setHoveredTrack(-1);
  chart.render(*FlatTracks(-20.0));
  const ChartSnapshot after = chart.copySnapshot();
  // Without the hover, track 0 again carries the summary on top.
  const double a = ChartState::FadeFactor(kFrameSeconds, 1.0f);
  const float* p = Pixel(after, 285, RowAt(-20.5));
  const float* q = Pixel(s, 285, RowAt(-20.5));
  EXPECT_NEAR(p[2], a * q[2] + (1.0 - a) * static_cast<int>(255 * 0.3f) / 255.0, 1.5 / 255.0);
}

// A frame's previous curve is taken from the last frame's painting where it
// is the same; a change of curve kind between the frames must not reuse it.
TEST_F(ChartPaint, PreviousCurveFollowsAChangeOfCurveKind) {
  const auto frame = [](double phase, float select) {
    auto f = test::MakeLogFrame(kBands, 40.0f, 22000.0f);
    f->speed = 0.0f;  // the canvas then shows the last painting alone
    f->spectrum_select = select;
    for (int t = 0; t < 32; ++t) {
      for (int b = 0; b < kBands; ++b) {
        const double width = f->band_edges[b + 1] - f->band_edges[b];
        const float e = test::EnergyForLevel(-30.0 - t - 12.0 * std::sin(0.7 * b + phase), width);
        // Every plane alike, so that either choice of spectrum charts the same points.
        f->input_energy[t][b] = f->output_energy[t][b] = f->change_energy[t][b] = f->masked_energy[t][b] = e;
      }
    }
    return f;
  };
  ChartState changed(ChartState::Options{false, {}});
  changed.render(*frame(0.0, 0.0f));  // the smooth spline
  changed.render(*frame(0.4, 1.0f));  // PCHIP
  ChartState pchip(ChartState::Options{false, {}});
  pchip.render(*frame(0.0, 1.0f));
  pchip.render(*frame(0.4, 1.0f));
  const ChartSnapshot a = changed.copySnapshot();
  const ChartSnapshot b = pchip.copySnapshot();
  std::size_t painted = 0, differ = 0;
  for (std::size_t i = 0; i < a.chart.pixelCount() * 4; ++i) {
    painted += a.chart.data()[i] != 0.0f;
    differ += a.chart.data()[i] != b.chart.data()[i];
  }
  EXPECT_GT(painted, 10000u);
  EXPECT_EQ(differ, 0u);
}

TEST_F(ChartPaint, SilentTracksPaintNothing) {
  ChartState chart(ChartState::Options{false, {}});
  chart.render(*FlatTracks(-200.0));
  chart.render(*FlatTracks(-210.0));
  const ChartSnapshot s = chart.copySnapshot();
  for (std::size_t i = 0; i < s.chart.pixelCount() * 4; ++i) ASSERT_EQ(s.chart.data()[i], 0.0f) << i;
}

// Corrupt frames: energies that are not numbers or negative give curves of
// not-a-number levels, and a speed that is not a number gives no fade
// factor. Neither may reach the canvas.
TEST_F(ChartPaint, CorruptLevelsAndSpeedLeaveTheCanvasFinite) {
  ChartState chart(ChartState::Options{false, {}});
  chart.render(*FlatTracks(-20.0));
  auto corrupt = FlatTracks(-21.0);
  for (int t = 0; t < 32; ++t) {
    for (int b = 0; b < kBands; b += 2) corrupt->output_energy[t][b] = t % 2 ? -1.0f : NAN;
  }
  chart.render(*corrupt);
  auto fast = FlatTracks(-20.0);
  fast->speed = NAN;
  chart.render(*fast);
  auto backwards = FlatTracks(-21.0);
  backwards->speed = -1.0f;
  chart.render(*backwards);
  const ChartSnapshot s = chart.copySnapshot();
  for (std::size_t i = 0; i < s.chart.pixelCount() * 4; ++i) {
    ASSERT_TRUE(s.chart.data()[i] >= 0.0f && s.chart.data()[i] <= 1.0f) << i << " " << s.chart.data()[i];
  }
  // The last frame is painted at full strength: factor 0 keeps nothing old.
  EXPECT_EQ(ChartState::FadeFactor(kFrameSeconds, NAN), 0.0);
  EXPECT_EQ(ChartState::FadeFactor(kFrameSeconds, -1.0f), 0.0);
  EXPECT_GT(Pixel(s, 285, RowAt(-20.5))[3], 0.9f);
}

// The painter writes one row of the band's gradient itself; GDI+'s line
// gradient with the same preset stops must give the same colours, to a level.
TEST_F(ChartPaint, GradientRowIsTheLineGradientsRow) {
#if defined(_WIN32)
  // Wine's line gradient takes coincident stops otherwise and lands several
  // levels off between stops even where two colours alone agree.
  if (hx_win32::RunningUnderWine()) GTEST_SKIP() << "Wine's GDI+ interpolates preset stops its own way";
#endif
  constexpr int kW = 570;
  struct Case {
    const char* name;
    std::vector<ARGB> colours;
    std::vector<REAL> positions;
  };
  std::vector<Case> cases;
  {
    // The painter's shape: stops at band centres, the first and last
    // repeated at 0 and 1, some clamped onto the ends.
    Case c{"bands", {}, {}};
    for (int i = 0; i < 49; ++i) {
      c.colours.push_back(ChannelColor(i % 32).argb() & (i % 3 ? 0xff7f7f7fu : 0xffffffffu));
      c.positions.push_back(i < 3 ? 0.0f : i > 45 ? 1.0f : (i - 2) / 44.0f);
    }
    cases.push_back(c);
  }
  cases.push_back({"two", {0xff000000u, 0xffffffffu}, {0.0f, 1.0f}});
  cases.push_back({"steps", {0xffff0000u, 0xffff0000u, 0xff0000ffu, 0xff00ff00u}, {0.0f, 0.3f, 0.3f, 1.0f}});
  cases.push_back({"narrow", {0xff102030u, 0xfff0e0d0u, 0xff405060u, 0xff000000u}, {0.0f, 0.5f, 0.5005f, 1.0f}});
  cases.push_back({"translucent", {0x80ff8000u, 0x20ffffffu, 0xff000000u}, {0.0f, 0.4f, 1.0f}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GradientStops stops;
    stops.positions = c.positions;
    stops.colours.assign(c.colours.begin(), c.colours.end());
    std::vector<std::uint32_t> ours(kW);
    GradientRow(stops, kW, ours.data());

    GpBitmap* row = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(kW, 1, 0, PixelFormat32bppPARGB, nullptr, &row), Ok);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(reinterpret_cast<GpImage*>(row), &g), Ok);
    GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
    GdipSetCompositingMode(g, CompositingModeSourceCopy);
    const GpPointF from(0, 0), to(kW, 0);
    GpLineGradient* brush = nullptr;
    ASSERT_EQ(GdipCreateLineBrush(&from, &to, 0xff000000u, 0xff000000u, WrapModeTile, &brush), Ok);
    ASSERT_EQ(GdipSetLinePresetBlend(brush, c.colours.data(), c.positions.data(), static_cast<INT>(c.colours.size())),
              Ok);
    ASSERT_EQ(GdipFillRectangleI(g, reinterpret_cast<GpBrush*>(brush), 0, 0, kW, 1), Ok);
    GdipDeleteBrush(reinterpret_cast<GpBrush*>(brush));
    GdipDeleteGraphics(g);
    BitmapData data{};
    const GpRect whole(0, 0, kW, 1);
    ASSERT_EQ(GdipBitmapLockBits(row, &whole, ImageLockModeRead, PixelFormat32bppPARGB, &data), Ok);
    const auto* theirs = static_cast<const std::uint32_t*>(data.Scan0);
    int worst = 0;
    for (int x = 0; x < kW; ++x) {
      for (int ch = 0; ch < 4; ++ch) {
        const int a = static_cast<int>((ours[x] >> (8 * ch)) & 0xffu);
        const int b = static_cast<int>((theirs[x] >> (8 * ch)) & 0xffu);
        worst = std::max(worst, std::abs(a - b));
      }
    }
    GdipBitmapUnlockBits(row, &data);
    GdipDisposeImage(reinterpret_cast<GpImage*>(row));
#if defined(_WIN32)
    EXPECT_LE(worst, 2);  // Windows rounds in its own way
#else
    EXPECT_LE(worst, 1);
#endif
  }
}

// The fade's blend of painted bytes into the canvas: the vectorised loop
// gives the portable loop's floats, whatever the count's remainder.
TEST_F(ChartPaint, VectorisedBlendMatchesThePortableOne) {
  std::vector<unsigned char> bytes(203);
  std::vector<float> canvas(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<unsigned char>((i * 37 + 11) % 256);
    canvas[i] = static_cast<float>((i * 53) % 97) / 96.0f;
  }
  for (std::size_t count : {std::size_t{1}, std::size_t{7}, std::size_t{16}, std::size_t{31}, std::size_t{203}}) {
    std::vector<float> fast(canvas), slow(canvas);
    BlendBytes(fast.data(), bytes.data(), count, 0.97327f, 1.0f - 0.97327f);
    BlendBytesPortable(slow.data(), bytes.data(), count, 0.97327f, 1.0f - 0.97327f);
    for (std::size_t i = 0; i < canvas.size(); ++i) ASSERT_EQ(fast[i], slow[i]) << count << " " << i;
  }
}

TEST_F(ChartPaint, BitmapBytesBecomeFloats) {
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 1, 0, PixelFormat32bppPARGB, nullptr, &bitmap), Ok);
  BitmapData data{};
  const GpRect whole(0, 0, 2, 1);
  ASSERT_EQ(GdipBitmapLockBits(bitmap, &whole, ImageLockModeWrite, PixelFormat32bppPARGB, &data), Ok);
  const unsigned char bytes[8] = {255, 128, 0, 255, 0, 0, 0, 0};
  std::memcpy(data.Scan0, bytes, sizeof bytes);
  GdipBitmapUnlockBits(bitmap, &data);
  halvex::vst::FloatRgbaImage image;
  BitmapToFloatRgba(reinterpret_cast<GpImage*>(bitmap), image);
  GdipDisposeImage(reinterpret_cast<GpImage*>(bitmap));
  ASSERT_EQ(image.width(), 2);
  ASSERT_EQ(image.height(), 1);
  const float expected[8] = {1.0f, 0.50196081f, 0.0f, 1.0f, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(image.data()[i], expected[i]) << i;
}

}  // namespace
}  // namespace orvanto
