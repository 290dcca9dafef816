#include "halvex/vst/float_rgba_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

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

}  // namespace
}  // namespace halvex::vst
