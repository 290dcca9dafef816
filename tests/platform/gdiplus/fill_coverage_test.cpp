// Anti-aliased fills: exact coverage at edges, both fill modes, outlines
// running off the bitmap, texture brushes at integer offsets, and agreement
// with the same fill drawn under a clip (which takes cairo's own rasteriser).
#include <gdiplus.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gdiplus_test_support.h"
#include "span_blend.h"

namespace {

using namespace Gdiplus;
using gdiplus_test::Pixels;
using gdiplus_test::Read;

constexpr int kWidth = 96;
constexpr int kHeight = 64;

// Rows of grey on a transparent left half, so that OVER is seen on both.
void PaintBackground(Graphics& g) {
  SolidBrush grey(Color(200, 40, 90, 160));
  g.FillRectangle(&grey, kWidth / 2, 0, kWidth / 2, kHeight);
}

struct ShapeCase {
  const char* name;
  FillMode mode;
  std::function<void(GraphicsPath&)> build;
};

std::vector<ShapeCase> Shapes() {
  return {
      {"band", FillModeAlternate,
       [](GraphicsPath& p) {
         // Two jagged curves one above the other, as the chart's bands.
         std::vector<PointF> top, bottom;
         for (int i = 0; i <= 30; ++i) {
           const float x = -4.0f + i * 3.4f;
           top.emplace_back(x, 30.0f + 20.0f * std::sin(0.7f * i));
           bottom.emplace_back(x, 33.0f + 20.0f * std::sin(0.7f * i + 0.2f));
         }
         p.AddBeziers(top.data(), static_cast<INT>(top.size()));
         std::vector<PointF> back(bottom.rbegin(), bottom.rend());
         p.AddBeziers(back.data(), static_cast<INT>(back.size()));
         p.CloseFigure();
       }},
      {"ellipses off every edge", FillModeAlternate,
       [](GraphicsPath& p) {
         p.AddEllipse(-20.3f, -15.7f, 60.0f, 40.0f);
         p.AddEllipse(60.2f, 30.1f, 70.0f, 50.0f);
       }},
      {"open figure and sliver", FillModeWinding,
       [](GraphicsPath& p) {
         // Not closed: a fill closes it. Then a triangle thinner than a pixel.
         const PointF open[3] = {PointF(5, 5), PointF(40, 12), PointF(12, 50)};
         p.AddLines(open, 3);
         p.StartFigure();
         const PointF sliver[3] = {PointF(50, 2), PointF(90.5f, 60), PointF(90.9f, 60)};
         p.AddPolygon(sliver, 3);
       }},
  };
}

struct Drawn {
  Pixels plain;    // no clip
  Pixels clipped;  // under a clip of the whole bitmap
};

Drawn DrawBoth(const ShapeCase& shape, Brush& brush) {
  Drawn out;
  for (int pass = 0; pass < 2; ++pass) {
    Bitmap bitmap(kWidth, kHeight, PixelFormat32bppPARGB);
    Graphics g(&bitmap);
    g.SetPixelOffsetMode(PixelOffsetModeHalf);
    PaintBackground(g);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    if (pass == 1) g.SetClip(Rect(0, 0, kWidth, kHeight));
    GraphicsPath path(shape.mode);
    shape.build(path);
    EXPECT_EQ(Ok, g.FillPath(&brush, &path));
    (pass == 0 ? out.plain : out.clipped) = Read(bitmap);
  }
  return out;
}

// cairo samples 15 sub-rows a pixel row; exact areas differ from it by at
// most a sub-row's worth at an edge, and not at all inside. (Where edges
// cross inside one pixel the two differ more; see the star below.)
void ExpectAgree(const Drawn& d, const std::string& what) {
  int worst = 0;
  long sum_plain = 0, sum_clipped = 0;
  int differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((d.plain.at(x, y) >> shift) & 0xff);
        const int b = static_cast<int>((d.clipped.at(x, y) >> shift) & 0xff);
        worst = std::max(worst, std::abs(a - b));
        if (shift == 24) {
          sum_plain += a;
          sum_clipped += b;
          differing += std::abs(a - b) > 2;
        }
      }
    }
  }
  EXPECT_LE(worst, 20) << what;
  EXPECT_NEAR(static_cast<double>(sum_plain), static_cast<double>(sum_clipped), 0.004 * sum_clipped + 64) << what;
  EXPECT_LT(differing, kWidth * kHeight / 20) << what;
}

TEST(GdiplusFillCoverageTest, AgreesWithTheClippedFillForSolidAndTextureBrushes) {
  Bitmap tile(7, 3, PixelFormat32bppPARGB);
  {
    Graphics g(&tile);
    for (int x = 0; x < 7; ++x) {
      for (int y = 0; y < 3; ++y) {
        SolidBrush b(Color(static_cast<BYTE>(120 + 20 * y), static_cast<BYTE>(30 * x), static_cast<BYTE>(200 - 25 * x),
                           static_cast<BYTE>(60 * y)));
        g.FillRectangle(&b, x, y, 1, 1);
      }
    }
  }
  for (const ShapeCase& shape : Shapes()) {
    SolidBrush opaque(Color(255, 250, 120, 10));
    ExpectAgree(DrawBoth(shape, opaque), std::string(shape.name) + ", opaque colour");
    SolidBrush translucent(Color(140, 20, 220, 90));
    ExpectAgree(DrawBoth(shape, translucent), std::string(shape.name) + ", translucent colour");
    TextureBrush tiled(&tile, WrapModeTile);
    ExpectAgree(DrawBoth(shape, tiled), std::string(shape.name) + ", tiled texture");
    TextureBrush clamped(&tile, WrapModeClamp);
    clamped.TranslateTransform(20, 10);
    ExpectAgree(DrawBoth(shape, clamped), std::string(shape.name) + ", clamped texture");
  }
}

// A surface too large for one pass is filled a strip of rows at a time: no
// row between strips may be lost, doubled or left with another's cells,
// whichever brush (a gradient is painted by cairo first, over the fill's rows).
TEST(GdiplusFillCoverageTest, LargeSurfacesAgreeAcrossStrips) {
  constexpr int kBigWidth = 1500, kBigHeight = 700;
  auto build = [](GraphicsPath& p) {
    std::vector<PointF> top, bottom;
    // Apart from each other: where outlines cross, exact areas and cairo's
    // samples differ by more than at an edge.
    for (int i = 0; i <= 21; ++i) {
      const float x = -10.0f + i * 38.0f;
      top.emplace_back(x, 350.0f + 330.0f * std::sin(0.9f * i));
      bottom.emplace_back(x, 356.0f + 330.0f * std::sin(0.9f * i));
    }
    p.AddBeziers(top.data(), static_cast<INT>(top.size()));
    std::vector<PointF> back(bottom.rbegin(), bottom.rend());
    p.AddBeziers(back.data(), static_cast<INT>(back.size()));
    p.CloseFigure();
    p.AddRectangle(RectF(830.5f, -20.0f, 40.25f, 800.0f));
    p.AddEllipse(900.0f, 150.0f, 500.0f, 420.0f);
    // Edges a few pixels high over hundreds of pixels: each row crosses
    // several words of the fill's touched bits.
    const PointF sliver[3] = {PointF(20.3f, 690.2f), PointF(800.6f, 693.7f), PointF(20.3f, 695.1f)};
    p.AddPolygon(sliver, 3);
  };
  SolidBrush solid(Color(170, 20, 220, 90));
  LinearGradientBrush gradient(PointF(0, 0), PointF(kBigWidth, 300), Color(255, 255, 0, 0), Color(120, 0, 0, 255));
  Brush* brushes[] = {&solid, &gradient};
  for (Brush* brush : brushes) {
    Pixels drawn[2];
    for (int pass = 0; pass < 2; ++pass) {
      Bitmap bitmap(kBigWidth, kBigHeight, PixelFormat32bppPARGB);
      Graphics g(&bitmap);
      g.SetPixelOffsetMode(PixelOffsetModeHalf);
      g.SetSmoothingMode(SmoothingModeAntiAlias);
      if (pass == 1) g.SetClip(Rect(0, 0, kBigWidth, kBigHeight));
      GraphicsPath path(FillModeAlternate);
      build(path);
      ASSERT_EQ(Ok, g.FillPath(brush, &path));
      drawn[pass] = Read(bitmap);
    }
    int worst = 0, differing = 0;
    long sum_plain = 0, sum_clipped = 0;
    for (int y = 0; y < kBigHeight; ++y) {
      int row_worst = 0;
      for (int x = 0; x < kBigWidth; ++x) {
        for (int shift = 0; shift < 32; shift += 8) {
          const int a = static_cast<int>((drawn[0].at(x, y) >> shift) & 0xff);
          const int b = static_cast<int>((drawn[1].at(x, y) >> shift) & 0xff);
          row_worst = std::max(row_worst, std::abs(a - b));
          if (shift == 24) {
            sum_plain += a;
            sum_clipped += b;
            differing += std::abs(a - b) > 2;
          }
        }
      }
      EXPECT_LE(row_worst, 20) << "row " << y;
      worst = std::max(worst, row_worst);
    }
    EXPECT_LE(worst, 20);
    EXPECT_NEAR(static_cast<double>(sum_plain), static_cast<double>(sum_clipped), 0.004 * sum_clipped + 64);
    EXPECT_LT(differing, kBigWidth * kBigHeight / 20);
    EXPECT_GT(sum_clipped, 255L * 40 * kBigHeight);  // the rectangle alone
  }
}

// A five-pointed star: its centre is outside under the alternate rule and
// inside under winding, its points inside under both. Pixels where two edges
// cross take the mean winding there, so only the sum is compared with cairo.
TEST(GdiplusFillCoverageTest, SelfIntersectingStarFollowsTheFillMode) {
  for (FillMode mode : {FillModeAlternate, FillModeWinding}) {
    SolidBrush brush(Color(255, 250, 120, 10));
    PointF star[5];
    for (int i = 0; i < 5; ++i) {
      const double a = 3.14159265358979 * (0.5 + 0.8 * i);
      star[i] = PointF(static_cast<REAL>(48 + 28 * std::cos(a)), static_cast<REAL>(32 - 28 * std::sin(a)));
    }
    const ShapeCase shape{"star", mode, [&](GraphicsPath& p) { p.AddPolygon(star, 5); }};
    const Drawn d = DrawBoth(shape, brush);
    const std::uint32_t background = d.plain.at(10, 40);  // left half: transparent
    EXPECT_EQ(0u, background);
    EXPECT_EQ(mode == FillModeWinding ? 0xFFFA780Au : d.clipped.at(48, 32), d.plain.at(48, 32)) << mode;
    EXPECT_EQ(0xFFFA780Au, d.plain.at(48, 10)) << "top point, " << mode;
    EXPECT_EQ(0xFFFA780Au, d.plain.at(30, 26)) << "left point, " << mode;
    long sum_plain = 0, sum_clipped = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        sum_plain += d.plain.a(x, y);
        sum_clipped += d.clipped.a(x, y);
      }
    }
    EXPECT_NEAR(static_cast<double>(sum_plain), static_cast<double>(sum_clipped), 0.01 * sum_clipped) << mode;
  }
}

// Exact areas: a rectangle with quarter-pixel edges, one running far off the
// left and top of the bitmap and one far off the right and bottom.
TEST(GdiplusFillCoverageTest, EdgePixelsTakeTheCoveredArea) {
  Bitmap bitmap(20, 12, PixelFormat32bppPARGB);
  Graphics g(&bitmap);
  g.SetPixelOffsetMode(PixelOffsetModeHalf);
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  SolidBrush white(Color(255, 255, 255, 255));
  g.FillRectangle(&white, RectF(-500.0f, -300.0f, 504.25f, 303.5f));  // to x 4.25, y 3.5
  g.FillRectangle(&white, RectF(12.75f, 8.25f, 900.0f, 700.0f));
  const Pixels p = Read(bitmap);
  EXPECT_EQ(255, p.a(0, 0));
  EXPECT_EQ(255, p.a(3, 2));
  EXPECT_NEAR(64, p.a(4, 1), 1);   // a quarter of the column
  EXPECT_NEAR(128, p.a(2, 3), 1);  // half of the row
  EXPECT_NEAR(32, p.a(4, 3), 1);   // an eighth: the corner
  EXPECT_EQ(0, p.a(5, 1));
  EXPECT_EQ(0, p.a(1, 4));
  EXPECT_NEAR(64, p.a(12, 10), 1);   // three quarters of the column are left of the edge
  EXPECT_NEAR(191, p.a(15, 8), 1);  // three quarters of the row
  EXPECT_EQ(255, p.a(19, 11));
  EXPECT_EQ(0, p.a(11, 10));
  EXPECT_EQ(0, p.a(15, 7));
  // Nothing else: every other pixel is empty or full.
  int stray = 0;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool edge = ((x == 4 && y <= 3) || (y == 3 && x <= 4)) || ((x == 12 && y >= 8) || (y == 8 && x >= 12));
      if (!edge) stray += p.a(x, y) != 0 && p.a(x, y) != 255;
    }
  }
  EXPECT_EQ(0, stray);
}

// A texture brush at an integer offset lays the image's pixels one to one:
// tiled everywhere, or clamped to one copy with nothing around it.
TEST(GdiplusFillCoverageTest, TextureBrushPixelsLandOneToOne) {
  Bitmap tile(3, 2, PixelFormat32bppPARGB);
  {
    Graphics g(&tile);
    for (int x = 0; x < 3; ++x) {
      for (int y = 0; y < 2; ++y) {
        SolidBrush b(Color(255, static_cast<BYTE>(80 * x + 10), static_cast<BYTE>(100 * y + 5), 77));
        g.FillRectangle(&b, x, y, 1, 1);
      }
    }
  }
  const Pixels texture = Read(tile);
  for (WrapMode wrap : {WrapModeTile, WrapModeClamp}) {
    Bitmap bitmap(11, 7, PixelFormat32bppPARGB);
    Graphics g(&bitmap);
    g.SetPixelOffsetMode(PixelOffsetModeHalf);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.TranslateTransform(-1, 0);  // the texture's origin moves with the world
    TextureBrush brush(&tile, wrap);
    brush.TranslateTransform(5, 3);
    ASSERT_EQ(Ok, g.FillRectangle(&brush, RectF(1, 0, 11, 7)));
    const Pixels p = Read(bitmap);
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 11; ++x) {
        // Device (x, y) is world (x + 1, y); brush space is world - (5, 3).
        const int u = x + 1 - 5, v = y - 3;
        const bool inside = u >= 0 && u < 3 && v >= 0 && v < 2;
        const std::uint32_t expected =
            wrap == WrapModeTile ? texture.at(((u % 3) + 3) % 3, ((v % 2) + 2) % 2) : (inside ? texture.at(u, v) : 0u);
        EXPECT_EQ(expected, p.at(x, y)) << "wrap " << wrap << " at " << x << ", " << y;
      }
    }
  }
}

// The fill's blends: the vectorised runs give the portable loops' bytes for
// every length (whole blocks and the masked rest) and touch no pixel past
// the run.
TEST(SpanBlend, VectorisedRunsMatchThePortableLoops) {
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  constexpr int kMost = 21;
  for (int n = 0; n <= kMost; ++n) {
    SCOPED_TRACE(n);
    std::vector<std::uint32_t> src(kMost), coverage(kMost), dst(kMost + 4);
    for (auto& v : src) v = next();
    for (int k = 0; k < kMost; ++k) coverage[k] = k % 5 == 0 ? 255 : k % 7 == 0 ? 0 : next() >> 24;
    for (auto& v : dst) v = next();
    const std::uint32_t colour = next() | 0x80000000u;
    std::vector<std::uint32_t> fast(dst), slow(dst);
    Gdiplus::detail::BlendTextureRun(fast.data(), src.data(), coverage.data(), n);
    Gdiplus::detail::BlendTextureRunPortable(slow.data(), src.data(), coverage.data(), n);
    EXPECT_EQ(fast, slow) << "texture";
    fast = dst;
    slow = dst;
    Gdiplus::detail::BlendSolidRun(fast.data(), colour, coverage.data(), n);
    Gdiplus::detail::BlendSolidRunPortable(slow.data(), colour, coverage.data(), n);
    EXPECT_EQ(fast, slow) << "solid";
    for (int k = n; k < kMost + 4; ++k) EXPECT_EQ(fast[k], dst[k]) << "past the run at " << k;
  }
}

}  // namespace
