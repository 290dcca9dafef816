// Start-up, bitmaps, pixel locking, fills, strokes, compositing, transforms,
// clipping and error statuses, checked on pixels.
#include <cmath>
#include <cstring>
#include <limits>

#include "gdiplus_test_support.h"

using namespace Gdiplus;
using gdiplus_test::Pixels;
using gdiplus_test::Read;
using gdiplus_test::SavePicture;

namespace {

TEST(GdiplusStartupTest, StartupIsCountedAndObjectsOutliveShutdown) {
  GdiplusStartupInput input;
  ULONG_PTR second = 0;
  ASSERT_EQ(Ok, GdiplusStartup(&second, &input, nullptr));
  EXPECT_NE(second, gdiplus_test::EnvironmentToken());
  GdiplusShutdown(second);
  GdiplusShutdown(second);  // a token counts once
  GdiplusShutdown(0xdead);  // unknown tokens change nothing
  {
    Bitmap still(4, 4, PixelFormat32bppPARGB);
    EXPECT_EQ(Ok, still.GetLastStatus());
  }

  // The last shutdown: new objects are refused, live ones stay usable.
  auto* alive = new Bitmap(4, 4, PixelFormat32bppPARGB);
  auto* graphics = new Graphics(alive);
  GdiplusShutdown(gdiplus_test::EnvironmentToken());
  Bitmap refused(4, 4, PixelFormat32bppPARGB);
  EXPECT_EQ(GdiplusNotInitialized, refused.GetLastStatus());
  EXPECT_EQ(Ok, graphics->Clear(Color(255, 1, 2, 3)));
  delete graphics;
  Color c;
  EXPECT_EQ(Ok, alive->GetPixel(0, 0, &c));
  EXPECT_EQ(Color::MakeARGB(255, 1, 2, 3), c.GetValue());
  delete alive;
  ASSERT_EQ(Ok, GdiplusStartup(&gdiplus_test::EnvironmentToken(), &input, nullptr));
}

TEST(GdiplusStartupTest, RefusesBadInput) {
  ULONG_PTR token = 0;
  GdiplusStartupInput input;
  EXPECT_EQ(InvalidParameter, GdiplusStartup(nullptr, &input, nullptr));
  EXPECT_EQ(InvalidParameter, GdiplusStartup(&token, nullptr, nullptr));
  input.GdiplusVersion = 4;
  EXPECT_EQ(UnsupportedGdiplusVersion, GdiplusStartup(&token, &input, nullptr));
  input.GdiplusVersion = 1;
  input.SuppressBackgroundThread = TRUE;
  EXPECT_EQ(InvalidParameter, GdiplusStartup(&token, &input, nullptr));
}

TEST(GdiplusBitmapTest, NewBitmapsAreTransparentAndBadSizesRefused) {
  Bitmap bitmap(7, 5, PixelFormat32bppPARGB);
  ASSERT_EQ(Ok, bitmap.GetLastStatus());
  EXPECT_EQ(7u, bitmap.GetWidth());
  EXPECT_EQ(5u, bitmap.GetHeight());
  EXPECT_EQ(PixelFormat32bppPARGB, bitmap.GetPixelFormat());
  const Pixels p = Read(bitmap);
  for (std::uint32_t v : p.data) EXPECT_EQ(0u, v);

  const int sizes[][2] = {{0, 0}, {0, 5}, {5, 0}, {-1, 4}, {40000, 1}};
  for (const auto& s : sizes) {
    Bitmap bad(s[0], s[1], PixelFormat32bppPARGB);
    EXPECT_EQ(InvalidParameter, bad.GetLastStatus()) << s[0] << "x" << s[1];
    EXPECT_EQ(0u, bad.GetWidth());
    EXPECT_EQ(InvalidParameter, bad.GetLastStatus()) << "a null bitmap answers InvalidParameter";
  }
}

TEST(GdiplusBitmapTest, LockBitsRoundTripsExactlyAndWritesOnlyTheRecord) {
  Bitmap bitmap(5, 3, PixelFormat32bppPARGB);
  // The record followed by a guard: a lock must not write past the 32 bytes.
  struct {
    BitmapData data;
    unsigned char guard[64];
  } locked;
  std::memset(&locked, 0xA5, sizeof locked);
  static_assert(sizeof(BitmapData) == 8 + 4 + 4 + sizeof(void*) + sizeof(UINT_PTR));
  const Rect all(0, 0, 5, 3);
  ASSERT_EQ(Ok, bitmap.LockBits(&all, ImageLockModeWrite, PixelFormat32bppPARGB, &locked.data));
  for (unsigned char g : locked.guard) ASSERT_EQ(0xA5, g);
  EXPECT_EQ(5u, locked.data.Width);
  EXPECT_EQ(3u, locked.data.Height);
  EXPECT_GE(locked.data.Stride, 20);
  std::vector<std::uint32_t> written;
  for (int y = 0; y < 3; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<BYTE*>(locked.data.Scan0) + y * locked.data.Stride);
    for (int x = 0; x < 5; ++x) {
      const std::uint32_t a = static_cast<std::uint32_t>(40 * x + 60 * y + 10) & 0xff;
      const std::uint32_t v = (a << 24) | ((a / 2) << 16) | ((a / 3) << 8) | (a / 4);  // valid premultiplied
      row[x] = v;
      written.push_back(v);
    }
  }
  ASSERT_EQ(Ok, bitmap.UnlockBits(&locked.data));
  EXPECT_EQ(written, Read(bitmap).data);

  // Straight ARGB through a lock becomes premultiplied in the bitmap.
  BitmapData data{};
  const Rect one(2, 1, 1, 1);
  ASSERT_EQ(Ok, bitmap.LockBits(&one, ImageLockModeWrite, PixelFormat32bppARGB, &data));
  *static_cast<std::uint32_t*>(data.Scan0) = 0x80FF0000u;
  ASSERT_EQ(Ok, bitmap.UnlockBits(&data));
  EXPECT_EQ(0x80800000u, Read(bitmap).at(2, 1));
  Color straight;
  ASSERT_EQ(Ok, bitmap.GetPixel(2, 1, &straight));
  EXPECT_EQ(0x80FF0000u, straight.GetValue());
}

TEST(GdiplusBitmapTest, LockBitsRefusesBadRequests) {
  Bitmap bitmap(8, 8, PixelFormat32bppPARGB);
  BitmapData data{};
  const Rect cases[] = {Rect(0, 0, 9, 8), Rect(-1, 0, 2, 2), Rect(4, 4, 0, 2), Rect(7, 7, 2, 1), Rect(0, 0, 8, -1)};
  for (const Rect& r : cases) {
    EXPECT_EQ(InvalidParameter, bitmap.LockBits(&r, ImageLockModeRead, PixelFormat32bppPARGB, &data))
        << r.X << "," << r.Y << " " << r.Width << "x" << r.Height;
  }
  EXPECT_EQ(InvalidParameter, bitmap.LockBits(nullptr, 0, PixelFormat32bppPARGB, &data));
  EXPECT_EQ(WrongState, bitmap.UnlockBits(&data));
  ASSERT_EQ(Ok, bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data));
  BitmapData second{};
  EXPECT_EQ(WrongState, bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &second));
  EXPECT_EQ(Ok, bitmap.UnlockBits(&data));
}

TEST(GdiplusBitmapTest, DrawsIntoCallerMemory) {
  std::vector<std::uint32_t> memory(16 * 4, 0);
  Bitmap bitmap(16, 4, 64, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(memory.data()));
  ASSERT_EQ(Ok, bitmap.GetLastStatus());
  Graphics graphics(&bitmap);
  graphics.Clear(Color(0xFF112233u));
  EXPECT_EQ(0xFF112233u, memory[0]);
  EXPECT_EQ(0xFF112233u, memory.back());

  // Straight ARGB memory stays straight after drawing.
  std::vector<std::uint32_t> argb(4 * 4, 0);
  Bitmap straight(4, 4, 16, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(argb.data()));
  ASSERT_EQ(Ok, straight.GetLastStatus());
  Graphics g2(&straight);
  SolidBrush half(Color(128, 255, 128, 0));
  g2.SetCompositingMode(CompositingModeSourceCopy);
  g2.FillRectangle(&half, 0, 0, 4, 4);
  const std::uint32_t v = argb[5];
  EXPECT_EQ(128u, v >> 24);
  EXPECT_NEAR(255, static_cast<int>((v >> 16) & 0xff), 2);
  EXPECT_NEAR(128, static_cast<int>((v >> 8) & 0xff), 2);
}

struct CoverageCase {
  PixelOffsetMode offset;
  SmoothingMode smoothing;
  int alpha_before;  // pixel 1, just outside the rectangle (2, 2, 16, 16)
  int alpha_first;   // pixel 2
  int alpha_last;    // pixel 17
  int alpha_after;   // pixel 18
};

class GdiplusCoverageTest : public testing::TestWithParam<CoverageCase> {};

// Half offset: the rectangle covers pixels 2..17 exactly. No offset: pixel
// centres sit on the integers, so anti-aliasing gives half pixels at both edges.
TEST_P(GdiplusCoverageTest, RectangleEdges) {
  const CoverageCase c = GetParam();
  Bitmap bitmap(24, 24, PixelFormat32bppPARGB);
  Graphics graphics(&bitmap);
  graphics.SetPixelOffsetMode(c.offset);
  graphics.SetSmoothingMode(c.smoothing);
  SolidBrush brush(Color(255, 200, 100, 50));
  GraphicsPath path;
  path.AddRectangle(RectF(2, 2, 16, 16));
  ASSERT_EQ(Ok, graphics.FillPath(&brush, &path));
  const Pixels p = Read(bitmap);
  EXPECT_NEAR(c.alpha_before, p.a(1, 10), 2);
  EXPECT_NEAR(c.alpha_first, p.a(2, 10), 2);
  EXPECT_NEAR(c.alpha_last, p.a(17, 10), 2);
  EXPECT_NEAR(c.alpha_after, p.a(18, 10), 2);
  EXPECT_NEAR(c.alpha_first, p.a(10, 2), 2);
  EXPECT_EQ(0xFFC86432u, p.at(10, 10));
}

INSTANTIATE_TEST_SUITE_P(Modes, GdiplusCoverageTest,
                         testing::Values(CoverageCase{PixelOffsetModeHalf, SmoothingModeAntiAlias, 0, 255, 255, 0},
                                         CoverageCase{PixelOffsetModeHalf, SmoothingModeNone, 0, 255, 255, 0},
                                         CoverageCase{PixelOffsetModeNone, SmoothingModeAntiAlias, 0, 128, 255, 128},
                                         CoverageCase{PixelOffsetModeDefault, SmoothingModeAntiAlias, 0, 128, 255,
                                                      128}));

TEST(GdiplusCompositingTest, SourceCopyReplacesAndSourceOverBlends) {
  Bitmap bitmap(20, 10, PixelFormat32bppPARGB);
  Graphics graphics(&bitmap);
  graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
  SolidBrush blue(Color(255, 0, 0, 255));
  graphics.FillRectangle(&blue, 0, 0, 20, 10);
  SolidBrush red(Color(128, 255, 0, 0));
  graphics.SetCompositingMode(CompositingModeSourceOver);
  graphics.FillRectangle(&red, 0, 0, 10, 10);
  graphics.SetCompositingMode(CompositingModeSourceCopy);
  graphics.FillRectangle(&red, 10, 0, 10, 10);
  const Pixels p = Read(bitmap);
  SavePicture(bitmap, "compositing");
  // Over: red at half weight over opaque blue.
  EXPECT_EQ(255, p.a(5, 5));
  EXPECT_NEAR(128, p.r(5, 5), 1);
  EXPECT_NEAR(127, p.b(5, 5), 1);
  // Copy: the translucent red itself, premultiplied.
  EXPECT_EQ(128, p.a(15, 5));
  EXPECT_NEAR(128, p.r(15, 5), 1);
  EXPECT_EQ(0, p.b(15, 5));

  // Twice source-over of (100 red, alpha 128) on transparent gives alpha 192.
  Bitmap clear(4, 4, PixelFormat32bppPARGB);
  Graphics g2(&clear);
  SolidBrush faint(Color(128, 100, 0, 0));
  g2.FillRectangle(&faint, -1, -1, 6, 6);
  EXPECT_EQ(128, Read(clear).a(1, 1));
  EXPECT_NEAR(50, Read(clear).r(1, 1), 1);
  g2.FillRectangle(&faint, -1, -1, 6, 6);
  EXPECT_NEAR(192, Read(clear).a(1, 1), 1);

  // Clear sets the pixels whatever the compositing mode.
  g2.SetCompositingMode(CompositingModeSourceOver);
  g2.Clear(Color(0));
  EXPECT_EQ(0u, Read(clear).at(2, 2));
}

TEST(GdiplusStrokeTest, AntiAliasedLinesAndBeziers) {
  Bitmap bitmap(60, 40, PixelFormat32bppPARGB);
  Graphics graphics(&bitmap);
  graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  Pen pen(Color(255, 255, 255, 255), 1.0f);
  // On pixel centres (half offset): one full row. Between rows: two half rows.
  graphics.DrawLine(&pen, 2.0f, 5.5f, 28.0f, 5.5f);
  graphics.DrawLine(&pen, 2.0f, 10.0f, 28.0f, 10.0f);
  // A Bezier arch from (32, 35) up to about y = 12.5 at its middle and back.
  GraphicsPath path;
  const PointF arch[4] = {PointF(32, 35), PointF(38, 5), PointF(52, 5), PointF(58, 35)};
  ASSERT_EQ(Ok, path.AddBeziers(arch, 4));
  Pen thick(Color(255, 255, 0, 0), 3.0f);
  ASSERT_EQ(Ok, graphics.DrawPath(&thick, &path));
  SavePicture(bitmap, "strokes");
  const Pixels p = Read(bitmap);
  EXPECT_EQ(255, p.a(15, 5));
  EXPECT_EQ(0, p.a(15, 4));
  EXPECT_EQ(0, p.a(15, 6));
  EXPECT_NEAR(128, p.a(15, 9), 2);
  EXPECT_NEAR(128, p.a(15, 10), 2);
  // The arch's apex: B(0.5) = (45, 12.5); the 3-pixel pen covers rows 11..13.
  EXPECT_EQ(255, p.a(45, 12));
  EXPECT_EQ(0, p.a(45, 8));
  EXPECT_EQ(0, p.a(45, 20));
  int partial = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 30; x < 60; ++x) partial += p.a(x, y) > 0 && p.a(x, y) < 255;
  }
  EXPECT_GT(partial, 20) << "anti-aliased edges";
}

TEST(GdiplusPathTest, RefusedPrimitivesAddNothing) {
  GraphicsPath path;
  const PointF three[3] = {PointF(0, 0), PointF(1, 1), PointF(2, 2)};
  EXPECT_EQ(InvalidParameter, path.AddBeziers(three, 3));
  EXPECT_EQ(InvalidParameter, path.AddLines(three, 0));
  EXPECT_EQ(0, path.GetPointCount());
  EXPECT_EQ(InvalidParameter, path.GetLastStatus());
  EXPECT_EQ(Ok, path.GetLastStatus()) << "reading the status clears it";
  path.AddEllipse(0.0f, 0.0f, 10.0f, 10.0f);
  EXPECT_EQ(13, path.GetPointCount());
  // Joining: a second primitive continues the open figure with a line.
  GraphicsPath open;
  open.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
  open.AddLine(10.0f, 5.0f, 0.0f, 5.0f);
  std::vector<BYTE> types(4);
  ASSERT_EQ(4, open.GetPointCount());
  open.GetPathTypes(types.data(), 4);
  EXPECT_EQ((std::vector<BYTE>{PathPointTypeStart, PathPointTypeLine, PathPointTypeLine, PathPointTypeLine}), types);
}

TEST(GdiplusPathTest, FlatteningClampsStepCountsOfUnboundedSegments) {
  // Segment lengths beyond int (or not numbers at all) are clamped before
  // they become step counts: the most steps for an unbounded length, the
  // fewest for a NaN.
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const auto& [control, points] : {std::pair{inf, 257}, {3e38f, 257}, {nan, 3}, {10.0f, 8}}) {
    GraphicsPath path;
    ASSERT_EQ(Ok, path.AddBezier(PointF(0, 0), PointF(control, 0), PointF(0, 1), PointF(1, 1)));
    ASSERT_EQ(Ok, path.Flatten(nullptr, 0.25f)) << control;
    EXPECT_EQ(points, path.GetPointCount()) << control;
  }
  // An arc whose sweep is not a number takes a single segment.
  GraphicsPath arc;
  ASSERT_EQ(Ok, arc.AddArc(0.0f, 0.0f, 10.0f, 10.0f, 0.0f, nan));
  EXPECT_EQ(4, arc.GetPointCount());
}

TEST(GdiplusPathTest, FillModesOfOverlappingFigures) {
  for (FillMode mode : {FillModeAlternate, FillModeWinding}) {
    Bitmap bitmap(30, 10, PixelFormat32bppPARGB);
    Graphics graphics(&bitmap);
    graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
    GraphicsPath path(mode);
    path.AddRectangle(RectF(0, 0, 20, 10));
    path.AddRectangle(RectF(10, 0, 20, 10));
    SolidBrush brush(Color(255, 0, 255, 0));
    graphics.FillPath(&brush, &path);
    const Pixels p = Read(bitmap);
    EXPECT_EQ(255, p.a(5, 5));
    EXPECT_EQ(mode == FillModeWinding ? 255 : 0, p.a(15, 5)) << mode;
  }
}

TEST(GdiplusMatrixTest, OrderAndInverse) {
  Matrix m;
  m.Translate(10, 0);
  m.Rotate(90);  // prepended: rotate first, then move
  PointF p(1, 0);
  m.TransformPoints(&p);
  EXPECT_NEAR(10.0f, p.X, 1e-5f);
  EXPECT_NEAR(1.0f, p.Y, 1e-5f);
  Matrix n;
  n.Translate(10, 0);
  n.Rotate(90, MatrixOrderAppend);  // move first, then rotate
  PointF q(1, 0);
  n.TransformPoints(&q);
  EXPECT_NEAR(0.0f, q.X, 1e-5f);
  EXPECT_NEAR(11.0f, q.Y, 1e-5f);
  ASSERT_EQ(Ok, n.Invert());
  n.TransformPoints(&q);
  EXPECT_NEAR(1.0f, q.X, 1e-4f);
  EXPECT_NEAR(0.0f, q.Y, 1e-4f);
  Matrix singular(0, 0, 0, 0, 1, 1);
  EXPECT_EQ(InvalidParameter, singular.Invert());
  REAL e[6];
  Matrix(1, 2, 3, 4, 5, 6).GetElements(e);
  EXPECT_EQ(6.0f, e[5]);
}

TEST(GdiplusGraphicsTest, TransformsSaveRestoreAndClip) {
  Bitmap bitmap(40, 40, PixelFormat32bppPARGB);
  Graphics graphics(&bitmap);
  graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
  SolidBrush white(Color(255, 255, 255, 255));
  const GraphicsState state = graphics.Save();
  graphics.TranslateTransform(10, 20);
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  graphics.FillRectangle(&white, 0, 0, 4, 4);
  graphics.Restore(state);
  EXPECT_EQ(SmoothingModeNone, graphics.GetSmoothingMode());
  Matrix identity;
  graphics.GetTransform(&identity);
  EXPECT_TRUE(identity.IsIdentity());
  Pixels p = Read(bitmap);
  EXPECT_EQ(255, p.a(10, 20));
  EXPECT_EQ(255, p.a(13, 23));
  EXPECT_EQ(0, p.a(14, 23));
  EXPECT_EQ(0, p.a(0, 0));

  // A clip saved as a region, narrowed, then put back.
  graphics.SetClip(Rect(0, 0, 30, 30));
  Region saved;
  graphics.GetClip(&saved);
  graphics.IntersectClip(Rect(25, 0, 10, 10));
  SolidBrush red(Color(255, 255, 0, 0));
  graphics.FillRectangle(&red, 0, 0, 40, 40);
  p = Read(bitmap);
  EXPECT_EQ(0xFFFF0000u, p.at(27, 5));
  EXPECT_EQ(0u, p.at(31, 5));
  EXPECT_EQ(0u, p.at(27, 12));
  graphics.SetClip(&saved);
  SolidBrush green(Color(255, 0, 255, 0));
  graphics.FillRectangle(&green, 0, 0, 40, 40);
  p = Read(bitmap);
  EXPECT_EQ(0xFF00FF00u, p.at(29, 29));
  EXPECT_EQ(0u, p.at(30, 30));
  RectF bounds;
  graphics.GetClipBounds(&bounds);
  EXPECT_TRUE(bounds.Equals(RectF(0, 0, 30, 30)));
}

TEST(GdiplusErrorTest, NullObjectsAndArgumentsAnswerInvalidParameter) {
  using namespace Gdiplus::DllExports;
  EXPECT_EQ(InvalidParameter, GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppPARGB, nullptr, nullptr));
  EXPECT_EQ(InvalidParameter, GdipGraphicsClear(nullptr, 0));
  EXPECT_EQ(InvalidParameter, GdipFillPath(nullptr, nullptr, nullptr));
  EXPECT_EQ(InvalidParameter, GdipDeleteBrush(nullptr));
  Bitmap bitmap(4, 4, PixelFormat32bppPARGB);
  Graphics graphics(&bitmap);
  EXPECT_EQ(InvalidParameter, graphics.FillRectangle(static_cast<Brush*>(nullptr), 0, 0, 1, 1));
  EXPECT_EQ(InvalidParameter, graphics.GetLastStatus());
  Bitmap none(0, 0, PixelFormat32bppPARGB);
  Graphics on_none(&none);
  EXPECT_EQ(InvalidParameter, on_none.GetLastStatus());
  SolidBrush brush(Color(255, 0, 0, 0));
  EXPECT_EQ(InvalidParameter, on_none.FillRectangle(&brush, 0, 0, 1, 1));
  Pen pen(Color(255, 0, 0, 0), -1.0f);
  EXPECT_EQ(InvalidParameter, pen.GetLastStatus());
  EXPECT_EQ(InvalidParameter, graphics.SetCompositingMode(static_cast<CompositingMode>(7)));
  const PointF same(1, 1);
  LinearGradientBrush degenerate(same, same, Color(0), Color(0));
  EXPECT_NE(Ok, degenerate.GetLastStatus());
}

}  // namespace
