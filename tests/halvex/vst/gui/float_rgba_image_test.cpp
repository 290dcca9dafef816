#include "halvex/vst/gui/float_rgba_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "gdiplus_api.h"
#if defined(_WIN32)
#include "win32/wine.h"
#endif


namespace halvex::vst {
namespace {

// A line of one-channel values spread into four identical channels.
std::vector<float> Line(const std::vector<float>& values) {
  std::vector<float> out;
  for (float v : values) out.insert(out.end(), {v, v, v, v});
  return out;
}

std::vector<float> Channel(const std::vector<float>& line, int c) {
  std::vector<float> out;
  for (std::size_t i = c; i < line.size(); i += 4) out.push_back(line[i]);
  return out;
}

TEST(BoxBlurLine, HandCases) {
  struct Case {
    std::vector<float> src;
    int r;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {{0, 0, 3, 0, 0}, 1, {0, 1, 1, 1, 0}},
      // The edge pixel is divided by 2r + 1, not by the pixels that exist.
      {{3, 0, 0}, 1, {1, 1, 0}},
      {{1, 2, 3}, 0, {1, 2, 3}},
      // A negative radius acts as 0.
      {{1, 2, 3}, -1, {1, 2, 3}},
      {{4, 8}, -5, {4, 8}},
  };
  for (const Case& c : cases) {
    const std::vector<float> src = Line(c.src);
    std::vector<float> dst(src.size(), -7.0f);
    BoxBlurLine(src.data(), dst.data(), static_cast<int>(c.src.size()), 1, c.r);
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(Channel(dst, ch), c.expected) << "r " << c.r;
  }
}

TEST(BoxBlurLine, HugeRadiusSumsTheWholeLine) {
  // A radius from a style sheet may be anything up to the int range.
  for (int r : {1000000000, 2147483647}) {
    const std::vector<float> src = Line({5, 0, 10});
    std::vector<float> dst(src.size(), -7.0f);
    BoxBlurLine(src.data(), dst.data(), 3, 1, r);
    const double expected = 15.0 / (2.0 * r + 1.0);
    for (float v : dst) EXPECT_FLOAT_EQ(v, static_cast<float>(expected)) << "r " << r;
  }
}

TEST(BoxBlurLine, StrideTouchesOnlyItsOwnPixels) {
  // Three interleaved lines of 4 pixels; blur the middle one.
  std::vector<float> src(3 * 4 * 4);
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<float>(i % 7);
  std::vector<float> dst(src.size(), -1.0f);
  BoxBlurLine(src.data() + 4, dst.data() + 4, 4, 3, 1);
  for (int p = 0; p < 12; ++p) {
    for (int c = 0; c < 4; ++c) {
      const float got = dst[p * 4 + c];
      if (p % 3 != 1) {
        EXPECT_EQ(got, -1.0f) << "pixel " << p;
        continue;
      }
      const int k = p / 3;
      double sum = 0;
      for (int j = k - 1; j <= k + 1; ++j) {
        if (j >= 0 && j < 4) sum += src[(j * 3 + 1) * 4 + c];
      }
      EXPECT_FLOAT_EQ(got, static_cast<float>(sum / 3.0)) << "pixel " << p;
    }
  }
}

FloatRgbaImage RandomImage(int w, int h, unsigned seed) {
  FloatRgbaImage image(w, h);
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> dist(0.0f, 1.0f);
  for (std::size_t i = 0; i < image.pixelCount() * 4; ++i) image.data()[i] = dist(gen);
  return image;
}

// The box blur written out directly: a column mean, then a row mean, with
// zeros outside the image.
FloatRgbaImage DirectBoxBlur(const FloatRgbaImage& image, int r) {
  const int w = image.width();
  const int h = image.height();
  FloatRgbaImage columns(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 4; ++c) {
        double sum = 0;
        for (int j = y - r; j <= y + r; ++j) {
          if (j >= 0 && j < h) sum += image.pixel(x, j)[c];
        }
        columns.pixel(x, y)[c] = static_cast<float>(sum / (2 * r + 1));
      }
    }
  }
  FloatRgbaImage out(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 4; ++c) {
        double sum = 0;
        for (int i = x - r; i <= x + r; ++i) {
          if (i >= 0 && i < w) sum += columns.pixel(i, y)[c];
        }
        out.pixel(x, y)[c] = static_cast<float>(sum / (2 * r + 1));
      }
    }
  }
  return out;
}

TEST(BoxBlur, MatchesDirectComputation) {
  struct Case {
    int w, h, r;
  };
  for (const Case& c : {Case{5, 2, 1}, Case{17, 9, 3}, Case{8, 23, 5}, Case{6, 4, 10}, Case{1, 7, 2}}) {
    const FloatRgbaImage image = RandomImage(c.w, c.h, static_cast<unsigned>(c.w * 100 + c.h));
    const FloatRgbaImage before(image);
    const FloatRgbaImage blurred = BoxBlur(image, c.r);
    const FloatRgbaImage direct = DirectBoxBlur(image, c.r);
    ASSERT_EQ(blurred.width(), c.w);
    ASSERT_EQ(blurred.height(), c.h);
    for (std::size_t i = 0; i < image.pixelCount() * 4; ++i) {
      ASSERT_NEAR(blurred.data()[i], direct.data()[i], 1e-6) << c.w << "x" << c.h << " r " << c.r << " at " << i;
      ASSERT_EQ(image.data()[i], before.data()[i]) << "the argument changed";
    }
  }
}

TEST(BoxBlur, IsBoxBlurLineDownEachColumnThenAlongEachRow) {
  for (int r : {0, 1, 4, 30}) {
    const FloatRgbaImage image = RandomImage(13, 11, 7);
    FloatRgbaImage columns(13, 11);
    for (int x = 0; x < 13; ++x) BoxBlurLine(image.pixel(x, 0), columns.pixel(x, 0), 11, 13, r);
    FloatRgbaImage expected(13, 11);
    for (int y = 0; y < 11; ++y) BoxBlurLine(columns.pixel(0, y), expected.pixel(0, y), 13, 1, r);
    const FloatRgbaImage blurred = BoxBlur(image, r);
    for (std::size_t i = 0; i < image.pixelCount() * 4; ++i) {
      ASSERT_EQ(blurred.data()[i], expected.data()[i]) << "r " << r << " at " << i;
    }
  }
}

TEST(BoxBlur, NonSquareImageExactValues) {
  // 9 at (2, 0): the column pass gives 3 in both rows of column 2, the row
  // pass then 1 at columns 1 to 3 of both rows.
  FloatRgbaImage image(5, 2);
  for (int c = 0; c < 4; ++c) image.pixel(2, 0)[c] = 9.0f;
  const FloatRgbaImage blurred = BoxBlur(image, 1);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 5; ++x) {
      const float expected = (x >= 1 && x <= 3) ? 1.0f : 0.0f;
      for (int c = 0; c < 4; ++c) EXPECT_EQ(blurred.pixel(x, y)[c], expected) << x << "," << y;
    }
  }
}

TEST(BoxBlur, RadiusZeroAndNoIterationsCopy) {
  const FloatRgbaImage image = RandomImage(7, 3, 5);
  const FloatRgbaImage zero = BoxBlur(image, 0);
  const FloatRgbaImage none = BoxBlurRepeated(image, 4, 0);
  const FloatRgbaImage negative = BoxBlurRepeated(image, 4, -3);
  for (std::size_t i = 0; i < image.pixelCount() * 4; ++i) {
    ASSERT_EQ(zero.data()[i], image.data()[i]);
    ASSERT_EQ(none.data()[i], image.data()[i]);
    ASSERT_EQ(negative.data()[i], image.data()[i]);
  }
  EXPECT_NE(none.data(), image.data());
}

TEST(BoxBlur, RepeatedIsBlurOfBlur) {
  const FloatRgbaImage image = RandomImage(9, 6, 11);
  const FloatRgbaImage twice = BoxBlurRepeated(image, 2, 2);
  const FloatRgbaImage by_hand = BoxBlur(BoxBlur(image, 2), 2);
  for (std::size_t i = 0; i < image.pixelCount() * 4; ++i) ASSERT_EQ(twice.data()[i], by_hand.data()[i]);
}

TEST(BoxBlur, EmptyImages) {
  EXPECT_TRUE(BoxBlur(FloatRgbaImage(), 3).empty());
  const FloatRgbaImage thin = BoxBlur(FloatRgbaImage(4, 0), 1);
  EXPECT_EQ(thin.width(), 4);
  EXPECT_EQ(thin.height(), 0);
}

TEST(FloatRgbaImage, NewImageIsZeroAndAligned) {
  FloatRgbaImage image(13, 7);
  ASSERT_NE(image.data(), nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.data()) % 16, 0u);
  for (std::size_t i = 0; i < image.pixelCount() * 4; ++i) ASSERT_EQ(image.data()[i], 0.0f);
  const FloatRgbaImage empty;
  EXPECT_EQ(empty.width(), 0);
  EXPECT_EQ(empty.height(), 0);
  EXPECT_EQ(empty.data(), nullptr);
}

TEST(FloatRgbaImage, ResizeKeepsBlockOnlyForSamePixelCount) {
  FloatRgbaImage image = RandomImage(3, 2, 1);
  const std::vector<float> contents(image.data(), image.data() + 24);
  const float* block = image.data();
  image.resize(2, 3);
  EXPECT_EQ(image.data(), block);
  EXPECT_EQ(image.width(), 2);
  EXPECT_EQ(image.height(), 3);
  EXPECT_EQ(std::vector<float>(image.data(), image.data() + 24), contents);
  image.resize(4, 4);
  EXPECT_EQ(image.width(), 4);
  EXPECT_EQ(image.height(), 4);
  ASSERT_NE(image.data(), nullptr);
  for (int i = 0; i < 64; ++i) image.data()[i] = 1.0f;  // the whole new block is writable
}

TEST(FloatRgbaImage, CopiesAreDeepAndMovesHandOver) {
  const FloatRgbaImage source = RandomImage(4, 3, 2);
  FloatRgbaImage copy(source);
  ASSERT_NE(copy.data(), source.data());
  copy.data()[0] = 42.0f;
  EXPECT_NE(source.data()[0], 42.0f);

  FloatRgbaImage assigned(1, 1);
  assigned = source;
  EXPECT_EQ(assigned.width(), 4);
  EXPECT_EQ(std::vector<float>(assigned.data(), assigned.data() + 48),
            std::vector<float>(source.data(), source.data() + 48));

  const float* block = copy.data();
  FloatRgbaImage target(2, 2);
  target = std::move(copy);
  EXPECT_EQ(target.data(), block);
  EXPECT_EQ(target.width(), 4);
  EXPECT_EQ(copy.width(), 0);
  EXPECT_EQ(copy.height(), 0);
  EXPECT_EQ(copy.data(), nullptr);

  FloatRgbaImage constructed(std::move(target));
  EXPECT_EQ(constructed.data(), block);
  EXPECT_EQ(target.data(), nullptr);
}

TEST(FloatRgbaImage, SurvivesSelfCopyAndSelfMove) {
  FloatRgbaImage image = RandomImage(5, 5, 3);
  const std::vector<float> contents(image.data(), image.data() + 100);
  const float* block = image.data();
  FloatRgbaImage& alias = image;
  image = alias;
  EXPECT_EQ(image.data(), block);
  image = std::move(alias);
  ASSERT_EQ(image.data(), block);
  EXPECT_EQ(image.width(), 5);
  EXPECT_EQ(std::vector<float>(image.data(), image.data() + 100), contents);
}

// Bytes of a PARGB bitmap, row after row, four a pixel (B, G, R, A).
std::vector<std::uint8_t> ReadBytes(Gdiplus::Bitmap& bitmap) {
  const INT w = static_cast<INT>(bitmap.GetWidth());
  const INT h = static_cast<INT>(bitmap.GetHeight());
  const Gdiplus::Rect rect(0, 0, w, h);
  Gdiplus::BitmapData data;
  std::vector<std::uint8_t> out;
  if (bitmap.LockBits(&rect, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) != Gdiplus::Ok) return out;
  for (INT y = 0; y < h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(data.Scan0) + y * data.Stride;
    out.insert(out.end(), row, row + 4 * w);
  }
  bitmap.UnlockBits(&data);
  return out;
}

std::unique_ptr<Gdiplus::Bitmap> BitmapOf(INT w, INT h, const std::vector<std::uint8_t>& bytes) {
  auto bitmap = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppPARGB);
  const Gdiplus::Rect rect(0, 0, w, h);
  Gdiplus::BitmapData data;
  EXPECT_EQ(bitmap->LockBits(&rect, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &data), Gdiplus::Ok);
  for (INT y = 0; y < h; ++y) {
    std::copy(bytes.begin() + 4 * w * y, bytes.begin() + 4 * w * (y + 1), static_cast<std::uint8_t*>(data.Scan0) + y * data.Stride);
  }
  bitmap->UnlockBits(&data);
  return bitmap;
}

// Every byte value 0..255 in every channel, as valid premultiplied pixels
// (no colour above its alpha).
std::vector<std::uint8_t> AllBytePixels(int w, int h) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < w * h; ++i) {
    const int a = i % 256;
    const int k = i / 256;
    bytes.push_back(static_cast<std::uint8_t>(k == 0 ? a : (a * 3) / 5));
    bytes.push_back(static_cast<std::uint8_t>(k == 0 ? a : a / 2));
    bytes.push_back(static_cast<std::uint8_t>(k == 0 ? a : (a * 7) / 8));
    bytes.push_back(static_cast<std::uint8_t>(k == 0 ? a : 255 - (255 - a) / 4));
  }
  return bytes;
}

TEST(FloatRgbaBitmap, RoundTripThroughPargbBitmapIsExact) {
#if defined(_WIN32)
  // Wine's GDI+ rounds the colours of translucent pixels of a PARGB bitmap
  // between writing and reading them back (a known Wine difference).
  if (hx_win32::RunningUnderWine()) GTEST_SKIP() << "Wine's PARGB bitmaps round translucent colours";
#endif
  constexpr int w = 32, h = 16;  // two runs of all 256 values
  std::vector<std::uint8_t> bytes = AllBytePixels(w, h);
  // The documented pixel: blue 255, green 128, red 0, alpha 255.
  bytes[0] = 255, bytes[1] = 128, bytes[2] = 0, bytes[3] = 255;
  const auto source = BitmapOf(w, h, bytes);

  const FloatRgbaImage image = ImageToFloatRgba(*source);
  ASSERT_EQ(image.width(), w);
  ASSERT_EQ(image.height(), h);
  EXPECT_EQ(image.pixel(0, 0)[0], 1.0f);
  EXPECT_EQ(image.pixel(0, 0)[1], 0.50196081f);
  EXPECT_EQ(image.pixel(0, 0)[2], 0.0f);
  EXPECT_EQ(image.pixel(0, 0)[3], 1.0f);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    ASSERT_EQ(image.data()[i], static_cast<float>(bytes[i]) * 0.003921569f) << "at " << i;
  }

  const std::unique_ptr<Gdiplus::Bitmap> back(image.toBitmap());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetWidth(), static_cast<UINT>(w));
  EXPECT_EQ(back->GetPixelFormat(), PixelFormat32bppPARGB);
  EXPECT_EQ(ReadBytes(*back), bytes);
}

TEST(FloatRgbaBitmap, StraightAlphaImagesArrivePremultiplied) {
  Gdiplus::Bitmap straight(2, 1, PixelFormat32bppARGB);
  ASSERT_EQ(straight.SetPixel(0, 0, Gdiplus::Color(128, 255, 0, 0)), Gdiplus::Ok);
  ASSERT_EQ(straight.SetPixel(1, 0, Gdiplus::Color(255, 10, 20, 30)), Gdiplus::Ok);
  const FloatRgbaImage image = ImageToFloatRgba(straight);
  ASSERT_EQ(image.width(), 2);
  const float k = 0.003921569f;
  const float tolerance = 1.01f * k;
  const float expected[2][4] = {{0, 0, 128 * k, 128 * k}, {30 * k, 20 * k, 10 * k, 255 * k}};
  for (int x = 0; x < 2; ++x) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(image.pixel(x, 0)[c], expected[x][c], tolerance) << x << " " << c;
  }
}

TEST(FloatRgbaBitmap, FloatsClampAndTruncateToBytes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float v;
    int byte;
  };
  const Case cases[] = {{1.5f, 255}, {-0.2f, 0}, {0.999f, 254}, {nan, 255}, {1.0f, 255}, {0.0f, 0},
                        {0.6f, 153}, {inf, 255}, {-inf, 0},    {-0.0f, 0}, {0.5f, 127}, {1e-9f, 0}};
  const int n = static_cast<int>(std::size(cases));
  FloatRgbaImage image(n, 1);
  for (int x = 0; x < n; ++x) {
    for (int c = 0; c < 4; ++c) image.pixel(x, 0)[c] = cases[x].v;
  }
  // A larger bitmap: only its top-left n by 1 pixels change.
  auto bitmap = BitmapOf(n + 2, 2, std::vector<std::uint8_t>(4 * (n + 2) * 2, 77));
  CopyFloatRgbaToBitmap(image, *bitmap);
  EXPECT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
  const std::vector<std::uint8_t> bytes = ReadBytes(*bitmap);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < n + 2; ++x) {
      for (int c = 0; c < 4; ++c) {
        const int expected = (y == 0 && x < n) ? cases[x].byte : 77;
        ASSERT_EQ(bytes[4 * ((n + 2) * y + x) + c], expected) << "x " << x << " y " << y;
      }
    }
  }
}

TEST(FloatRgbaBitmap, TooSmallBitmapIsLeftAloneWithItsStatus) {
  FloatRgbaImage image(4, 4);
  for (std::size_t i = 0; i < image.pixelCount() * 4; ++i) image.data()[i] = 1.0f;
  auto bitmap = BitmapOf(3, 3, std::vector<std::uint8_t>(4 * 9, 9));
  CopyFloatRgbaToBitmap(image, *bitmap);
  EXPECT_NE(bitmap->GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(ReadBytes(*bitmap), std::vector<std::uint8_t>(4 * 9, 9));
}

// BlurImage is the documented chain: to floats, blur with the range
// truncated, scale every channel, back to bytes.
std::vector<std::uint8_t> BlurByHand(Gdiplus::Image& image, int r, float scale, int iterations) {
  FloatRgbaImage f = BoxBlurRepeated(ImageToFloatRgba(image), r, iterations);
  for (std::size_t i = 0; i < f.pixelCount() * 4; ++i) f.data()[i] *= scale;
  const std::unique_ptr<Gdiplus::Bitmap> bitmap(f.toBitmap());
  return ReadBytes(*bitmap);
}

TEST(FloatRgbaBitmap, BlurImageScalesAlphaAndTruncatesItsRange) {
  // Alpha 128 (0.502) times 3 is written 255, alpha 51 (0.2) times 3 is 153.
  {
    const auto bitmap = BitmapOf(2, 1, {0, 0, 128, 128, 0, 0, 51, 51});
    const std::unique_ptr<Gdiplus::Bitmap> glow(BlurImage(*bitmap, 0.0, 3.0, 3));
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(ReadBytes(*glow), (std::vector<std::uint8_t>{0, 0, 255, 255, 0, 0, 153, 153}));
  }
  // A spot on transparent, blurred for real.
  constexpr int w = 21, h = 13;
  std::vector<std::uint8_t> bytes(4 * w * h, 0);
  for (int x = 8; x < 12; ++x) {
    for (int y = 5; y < 8; ++y) {
      for (int c = 0; c < 4; ++c) bytes[4 * (w * y + x) + c] = static_cast<std::uint8_t>(c == 3 ? 255 : 200);
    }
  }
  const auto spot = BitmapOf(w, h, bytes);
  struct Case {
    double range;
    int r;  // what it acts as
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Case& c : {Case{2.9, 2}, Case{-2.9, 0}, Case{-40.0, 0}, Case{nan, 0}, Case{1e10, 2147483647}}) {
    SCOPED_TRACE(c.range);
    const std::unique_ptr<Gdiplus::Bitmap> glow(BlurImage(*spot, c.range, 3.0, 2));
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->GetWidth(), static_cast<UINT>(w));
    EXPECT_EQ(glow->GetHeight(), static_cast<UINT>(h));
    EXPECT_EQ(ReadBytes(*glow), BlurByHand(*spot, c.r, 3.0f, 2));
  }
  // The radius really blurs: ink reaches two pixels beyond the spot, no further.
  const std::unique_ptr<Gdiplus::Bitmap> glow(BlurImage(*spot, 2.9, 1.0, 1));
  const std::vector<std::uint8_t> out = ReadBytes(*glow);
  EXPECT_GT(out[4 * (w * 6 + 6) + 3], 0);
  EXPECT_EQ(out[4 * (w * 6 + 5) + 3], 0);
  EXPECT_GT(out[4 * (w * 6 + 13) + 3], 0);
  EXPECT_EQ(out[4 * (w * 6 + 14) + 3], 0);
}

}  // namespace
}  // namespace halvex::vst
