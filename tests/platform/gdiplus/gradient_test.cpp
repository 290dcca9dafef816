// Linear gradients with preset blends, path gradients as exact fans, texture brushes.
#include <cmath>

#include "gdiplus_test_support.h"

using namespace Gdiplus;
using gdiplus_test::Pixels;
using gdiplus_test::Read;
using gdiplus_test::SavePicture;

namespace {

// Rows 0..100 of a gradient from y = 0 to y = 100 with pixel centres on the
// integers (no offset): row y has gradient position y / 100.
TEST(GdiplusGradientTest, VerticalPresetBlendHitsEveryStopAndIsMonotoneBetween) {
  Bitmap bitmap(8, 101, PixelFormat32bppPARGB);
  Graphics graphics(&bitmap);
  // The chart sets its stops through the flat call.
  struct FlatBrush : LinearGradientBrush {
    using LinearGradientBrush::LinearGradientBrush;
    GpLineGradient* raw() const { return native(); }
  };
  FlatBrush brush(PointF(0, 0), PointF(0, 100), Color(255, 0, 0, 0), Color(255, 0, 0, 0));
  ASSERT_EQ(Ok, brush.SetWrapMode(WrapModeTileFlipX));  // position 1 keeps the last colour
  const ARGB colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF2040C0u, 0xFF0000FFu};
  const REAL positions[4] = {0.0f, 0.3f, 0.6f, 1.0f};
  ASSERT_EQ(Ok, DllExports::GdipSetLinePresetBlend(brush.raw(), colours, positions, 4));
  EXPECT_EQ(4, brush.GetInterpolationColorCount());
  GraphicsPath path;
  path.AddRectangle(RectF(-1, -1, 10, 103));
  ASSERT_EQ(Ok, graphics.FillPath(&brush, &path));
  SavePicture(bitmap, "preset_blend");
  const Pixels p = Read(bitmap);
  for (int k = 0; k < 4; ++k) {
    const int row = static_cast<int>(std::lround(positions[k] * 100));
    const Color c(colours[k]);
    EXPECT_NEAR(c.GetR(), p.r(4, row), 2) << "stop " << k;
    EXPECT_NEAR(c.GetG(), p.g(4, row), 2) << "stop " << k;
    EXPECT_NEAR(c.GetB(), p.b(4, row), 2) << "stop " << k;
    EXPECT_EQ(255, p.a(4, row));
  }
  for (int y = 1; y <= 30; ++y) {
    EXPECT_LE(p.r(4, y), p.r(4, y - 1)) << y;
    EXPECT_GE(p.g(4, y), p.g(4, y - 1)) << y;
  }
  for (int y = 31; y <= 60; ++y) {
    EXPECT_LE(p.g(4, y), p.g(4, y - 1)) << y;
    EXPECT_GE(p.b(4, y), p.b(4, y - 1)) << y;
  }
  for (int y = 61; y <= 100; ++y) {
    EXPECT_LE(p.r(4, y), p.r(4, y - 1)) << y;
    EXPECT_LE(p.g(4, y), p.g(4, y - 1)) << y;
    EXPECT_GE(p.b(4, y), p.b(4, y - 1)) << y;
  }
  // The colour varies only vertically.
  for (int y = 0; y < 101; ++y) EXPECT_EQ(p.at(0, y), p.at(7, y)) << y;

  // Blend positions must run from 0 to 1.
  const REAL bad[2] = {0.1f, 1.0f};
  const Color two[2] = {Color(0xFF000000u), Color(0xFFFFFFFFu)};
  EXPECT_EQ(InvalidParameter, brush.SetInterpolationColors(two, bad, 2));
  EXPECT_EQ(InvalidParameter, brush.SetWrapMode(WrapModeClamp));
}

TEST(GdiplusGradientTest, TwoColourGradientAcrossARectangle) {
  Bitmap bitmap(10, 64, PixelFormat32bppPARGB);
  Graphics graphics(&bitmap);
  graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  // As the rectangle widget: from the top edge's colour to the bottom edge's.
  LinearGradientBrush brush(PointF(0, 0), PointF(0, 64), Color(255, 60, 60, 60), Color(255, 40, 40, 40));
  GraphicsPath path;
  path.AddRectangle(RectF(0, 0, 10, 64));
  graphics.FillPath(&brush, &path);
  const Pixels p = Read(bitmap);
  EXPECT_NEAR(60, p.r(5, 0), 1);
  EXPECT_NEAR(40, p.r(5, 63), 1);
  EXPECT_NEAR(50, p.r(5, 32), 1);
}

// One centre colour, one surround colour: linear from the centre to the
// boundary along every ray, whatever the shape.
TEST(GdiplusGradientTest, PathGradientDiscRunsFromCentreToRim) {
  Bitmap bitmap(220, 220, PixelFormat32bppPARGB);
  Graphics graphics(&bitmap);
  graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  GraphicsPath disc;
  disc.AddEllipse(10.0f, 10.0f, 200.0f, 200.0f);
  PathGradientBrush brush(&disc);
  ASSERT_EQ(Ok, brush.GetLastStatus());
  brush.SetCenterColor(Color(255, 255, 0, 0));
  Color rim(255, 0, 0, 255);
  INT count = 1;
  ASSERT_EQ(Ok, brush.SetSurroundColors(&rim, &count));
  PointF centre;
  brush.GetCenterPoint(&centre);
  EXPECT_NEAR(110.0f, centre.X, 0.05f);
  EXPECT_NEAR(110.0f, centre.Y, 0.05f);
  ASSERT_EQ(Ok, graphics.FillPath(&brush, &disc));
  SavePicture(bitmap, "path_gradient_disc");
  const Pixels p = Read(bitmap);
  // Pixel (109, 109) has its centre at (109.5, 109.5), half a pixel from the centre.
  EXPECT_NEAR(255, p.r(109, 109), 3);
  EXPECT_NEAR(0, p.b(109, 109), 3);
  // Near the rim on four rays: pixel centres 98.5 from the centre.
  const int rims[4][2] = {{208, 109}, {11, 109}, {109, 208}, {109, 11}};
  for (const auto& r : rims) {
    EXPECT_NEAR(255 * 0.985, p.b(r[0], r[1]), 3) << r[0] << "," << r[1];
    EXPECT_NEAR(255 * 0.015, p.r(r[0], r[1]), 3) << r[0] << "," << r[1];
  }
  for (int x = 111; x < 209; ++x) {
    EXPECT_LE(p.r(x, 110), p.r(x - 1, 110)) << x;
    EXPECT_GE(p.b(x, 110), p.b(x - 1, 110)) << x;
  }
  // And along a diagonal radius, across the fan's patches.
  for (int k = 1; k < 69; ++k) {
    EXPECT_LE(p.r(110 + k, 110 + k), p.r(109 + k, 109 + k)) << k;
    EXPECT_GE(p.b(110 + k, 110 + k), p.b(109 + k, 109 + k)) << k;
  }
  // Half way out: half way between the colours.
  EXPECT_NEAR(128, p.r(160, 110), 3);
  EXPECT_EQ(0, p.a(2, 2)) << "nothing outside the path";
  EXPECT_EQ(0, p.a(212, 110));
}

TEST(GdiplusGradientTest, PathGradientIsExactOnASquareAndHasNoSeams) {
  Bitmap bitmap(200, 200, PixelFormat32bppPARGB);
  Graphics graphics(&bitmap);
  graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
  GraphicsPath square;
  square.AddRectangle(RectF(0, 0, 200, 200));
  PathGradientBrush brush(&square);
  brush.SetCenterColor(Color(128, 255, 255, 255));
  Color rim(128, 0, 0, 0);
  INT count = 1;
  brush.SetSurroundColors(&rim, &count);
  graphics.FillPath(&brush, &square);
  SavePicture(bitmap, "path_gradient_square");
  const Pixels p = Read(bitmap);
  // Half way to an edge's middle and half way to a corner: both at 0.5. A
  // radial approximation would differ by a factor of sqrt(2) here.
  EXPECT_NEAR(p.r(149, 99), p.r(149, 149), 2);
  EXPECT_NEAR(p.r(49, 99), p.r(149, 149), 2);
  EXPECT_NEAR(64, p.r(149, 149), 3);
  // The translucent fan has one alpha everywhere: no doubled edges between patches.
  for (int y = 0; y < 200; y += 3) {
    for (int x = 0; x < 200; x += 3) ASSERT_NEAR(128, p.a(x, y), 1) << x << "," << y;
  }
  for (int i = 1; i < 199; ++i) ASSERT_NEAR(128, p.a(i, i), 1) << "diagonal seam at " << i;
}

TEST(GdiplusGradientTest, ShadowOfAMovedEllipseFadesToTransparent) {
  Bitmap bitmap(100, 100, PixelFormat32bppPARGB);
  Graphics graphics(&bitmap);
  graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  GraphicsPath path;
  path.AddEllipse(RectF(20, 20, 50, 50));
  Matrix move(1, 0, 0, 1, 5, 5);
  path.Transform(&move);
  PathGradientBrush brush(&path);
  brush.SetCenterColor(Color(255, 0, 0, 0));
  Color rim(0);
  INT count = 1;
  brush.SetSurroundColors(&rim, &count);
  graphics.FillPath(&brush, &path);
  const Pixels p = Read(bitmap);
  EXPECT_GT(p.a(50, 50), 240);
  EXPECT_NEAR(128, p.a(62, 50), 8);
  EXPECT_LT(p.a(73, 50), 20);
  EXPECT_EQ(0, p.a(80, 50));
}

TEST(GdiplusGradientTest, TextureBrushFillsTheBoxWithTheImage) {
  // A 4x4 image: left half red, right half blue.
  Bitmap image(4, 4, PixelFormat32bppPARGB);
  {
    Graphics g(&image);
    g.SetPixelOffsetMode(PixelOffsetModeHalf);
    SolidBrush red(Color(255, 255, 0, 0)), blue(Color(255, 0, 0, 255));
    g.FillRectangle(&red, 0, 0, 2, 4);
    g.FillRectangle(&blue, 2, 0, 2, 4);
  }
  Bitmap bitmap(100, 100, PixelFormat32bppPARGB);
  Graphics graphics(&bitmap);
  graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  TextureBrush brush(&image, WrapModeClamp);
  ASSERT_EQ(Ok, brush.GetLastStatus());
  brush.ScaleTransform(60.0f / 4, 60.0f / 4);
  brush.TranslateTransform(20, 20, MatrixOrderAppend);
  graphics.FillEllipse(&brush, 20, 20, 60, 60);
  SavePicture(bitmap, "texture_disc");
  const Pixels p = Read(bitmap);
  EXPECT_EQ(0xFFFF0000u, p.at(30, 50));
  EXPECT_EQ(0xFF0000FFu, p.at(70, 50));
  EXPECT_EQ(0u, p.at(21, 21)) << "outside the ellipse";
  EXPECT_EQ(0u, p.at(90, 50));
}

}  // namespace
