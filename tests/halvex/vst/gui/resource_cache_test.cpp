// The resource cache: each name loaded once, the shared white fallback, the
// built-in font drawing text, and what callers keep beyond the cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gdiplus_api.h"
#include <malloc.h>

#include "halvex/vst/gui/embedded_files.h"
#include "halvex/vst/gui/resource_cache.h"

using namespace halvex::vst;

// Freed memory is overwritten at once, so that a font read from a freed
// buffer draws garbage: AddressSanitizer fills what it frees (the fonts are
// read by FreeType, which it does not instrument, so only the fill shows such
// a read); the C library's allocator does the same when perturbing.
extern "C" const char* __asan_default_options() { return "max_free_fill_size=1073741824:free_fill_byte=165"; }

namespace {

[[maybe_unused]] const bool kPerturbFrees = [] {
#if !defined(__SANITIZE_ADDRESS__) && defined(__GLIBC__)
  mallopt(M_PERTURB, 0x5a);
#endif
  return true;
}();

const char kFont[] = "Courier Prime Code.ttf";
const char kKnob[] = "knob.png";
const char kWhite[] = "white.png";

// A loader over the built-in table (or over given files) that counts how
// often each name is asked for.
struct CountingFiles {
  std::map<std::string, std::vector<std::uint8_t>> extra;
  std::map<std::string, int> loads;
  bool builtin = true;

  ResourceCache::Loader loader() {
    return [this](const std::string& name) {
      ++loads[name];
      const auto found = extra.find(name);
      if (found != extra.end()) return found->second;
      return builtin ? GetResourceFiles()->getBytes(name) : std::vector<std::uint8_t>();
    };
  }
};

struct Pixel {
  int b = 0, g = 0, r = 0, a = 0;
};

std::vector<Pixel> Pixels(Gdiplus::Bitmap& bitmap) {
  const INT w = static_cast<INT>(bitmap.GetWidth());
  const INT h = static_cast<INT>(bitmap.GetHeight());
  Gdiplus::Rect rect(0, 0, w, h);
  Gdiplus::BitmapData data;
  std::vector<Pixel> out;
  if (bitmap.LockBits(&rect, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) != Gdiplus::Ok) return out;
  for (INT y = 0; y < h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(data.Scan0) + y * data.Stride;
    for (INT x = 0; x < w; ++x) out.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
  }
  bitmap.UnlockBits(&data);
  return out;
}

// Draws "Hamburg" in black with the family and counts the inked pixels.
int InkOfText(const Gdiplus::FontFamily& family) {
  Gdiplus::Bitmap bitmap(120, 40, PixelFormat32bppPARGB);
  {
    Gdiplus::Graphics graphics(&bitmap);
    Gdiplus::Font font(&family, 14.f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, 0, 0, 0));
    const WCHAR text[] = L"Hamburg";
    EXPECT_EQ(graphics.DrawString(text, 7, &font, Gdiplus::PointF(4.f, 8.f), &brush), Gdiplus::Ok);
  }
  int ink = 0;
  for (const Pixel& p : Pixels(bitmap)) ink += p.a > 128 ? 1 : 0;
  return ink;
}

// Widths of a run of narrow and of wide letters: equal for a monospaced font.
std::pair<float, float> NarrowAndWideWidths(const Gdiplus::FontFamily& family) {
  Gdiplus::Bitmap scratch(1, 1, PixelFormat32bppPARGB);
  Gdiplus::Graphics graphics(&scratch);
  Gdiplus::Font font(&family, 14.f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
  Gdiplus::RectF narrow, wide;
  EXPECT_EQ(graphics.MeasureString(L"iiiiiiii", 8, &font, Gdiplus::PointF(0, 0), nullptr, &narrow), Gdiplus::Ok);
  EXPECT_EQ(graphics.MeasureString(L"MMMMMMMM", 8, &font, Gdiplus::PointF(0, 0), nullptr, &wide), Gdiplus::Ok);
  return {narrow.Width, wide.Width};
}

std::wstring FamilyName(const Gdiplus::FontFamily& family) {
  WCHAR name[LF_FACESIZE] = {};
  if (family.GetFamilyName(name) != Gdiplus::Ok) return L"";
  return name;
}

TEST(ResourceCache, LoadsEachNameOnceAndSharesTheWhiteFallback) {
  CountingFiles files;
  ResourceCache cache(files.loader());

  const auto family = cache.getFontFamily(kFont);
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(cache.getFontFamily(kFont), family);
  EXPECT_EQ(cache.getFontFamily("missing.ttf"), nullptr);
  EXPECT_EQ(cache.getFontFamily("missing.ttf"), nullptr);

  const auto knob = cache.getImage(kKnob);
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->GetWidth(), 64u);
  EXPECT_EQ(knob->GetHeight(), 64u);
  EXPECT_EQ(knob->GetPixelFormat(), PixelFormat32bppPARGB);
  EXPECT_EQ(cache.getImage(kKnob), knob);

  const auto first_missing = cache.getImage("missing-a.png");
  const auto second_missing = cache.getImage("missing-b.png");
  ASSERT_NE(first_missing, nullptr);
  EXPECT_EQ(second_missing, first_missing);
  EXPECT_EQ(cache.getImage("missing-a.png"), first_missing);
  EXPECT_NE(first_missing, knob);
  EXPECT_EQ(first_missing->GetWidth(), 32u);
  EXPECT_EQ(first_missing->GetHeight(), 32u);
  const std::vector<Pixel> white = Pixels(*first_missing);
  ASSERT_EQ(white.size(), 32u * 32u);
  for (const Pixel& p : white) {
    ASSERT_TRUE(p.r == 255 && p.g == 255 && p.b == 255 && p.a == 255);
  }

  EXPECT_EQ(files.loads[kFont], 1);
  EXPECT_EQ(files.loads["missing.ttf"], 1);
  EXPECT_EQ(files.loads[kKnob], 1);
  EXPECT_EQ(files.loads["missing-a.png"], 1);
  EXPECT_EQ(files.loads["missing-b.png"], 1);
  EXPECT_EQ(files.loads[kWhite], 1);
}

TEST(ResourceCache, BuiltInFontIsCourierPrimeCodeAndDrawsText) {
  ResourceCache cache(GetResourceFiles());
  const auto family = cache.getFontFamily(kFont);
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(FamilyName(*family), L"Courier Prime Code");
  EXPECT_GT(InkOfText(*family), 40);
  // The text really is set in the embedded monospaced face, not in a
  // proportional substitute.
  const auto [narrow, wide] = NarrowAndWideWidths(*family);
  EXPECT_GT(narrow, 40.f);
  EXPECT_NEAR(narrow, wide, 0.5f);
  const auto [sans_narrow, sans_wide] = NarrowAndWideWidths(*Gdiplus::FontFamily::GenericSansSerif());
  EXPECT_LT(sans_narrow, 0.8f * sans_wide);
}

TEST(ResourceCache, FontFamilyOutlivesTheCache) {
  std::shared_ptr<Gdiplus::FontFamily> family;
  {
    ResourceCache cache(GetResourceFiles());
    family = cache.getFontFamily(kFont);
  }
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(FamilyName(*family), L"Courier Prime Code");
  EXPECT_GT(InkOfText(*family), 40);
}

TEST(ResourceCache, FontFromALoaderKeepsTheBytesItIsReadFrom) {
  // GDI+ reads a memory font where it was given: the loader's result must
  // live as long as the family, cache or not. A freed buffer is overwritten
  // as it is freed (see the top), and the heap churn below reuses it, so a
  // font read from one would come out wrong or empty.
  const auto [reference_narrow, reference_wide] = [] {
    ResourceCache cache(GetResourceFiles());
    return NarrowAndWideWidths(*cache.getFontFamily(kFont));
  }();
  CountingFiles files;
  std::shared_ptr<Gdiplus::FontFamily> family;
  {
    ResourceCache cache(files.loader());
    family = cache.getFontFamily(kFont);
  }
  ASSERT_NE(family, nullptr);
  const std::size_t size = GetResourceFiles()->at(kFont).size();
  std::vector<std::vector<std::uint8_t>> churn;
  for (int i = 0; i < 64; ++i) churn.emplace_back(size, static_cast<std::uint8_t>(0xA5 + i));
  EXPECT_GT(InkOfText(*family), 40);
  const auto [narrow, wide] = NarrowAndWideWidths(*family);
  EXPECT_EQ(narrow, reference_narrow);
  EXPECT_EQ(wide, reference_wide);
}

TEST(ResourceCache, ImagesOutliveTheCache) {
  std::shared_ptr<Gdiplus::Bitmap> knob;
  std::shared_ptr<Gdiplus::Bitmap> fallback;
  {
    ResourceCache cache(GetResourceFiles());
    knob = cache.getImage(kKnob);
    fallback = cache.getImage("missing.png");
  }
  ASSERT_NE(knob, nullptr);
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(Pixels(*knob).size(), 64u * 64u);
  EXPECT_EQ(Pixels(*fallback).size(), 32u * 32u);
}

TEST(ResourceCache, FontBytesThatAreNotAFontGiveNoFamilyOnce) {
  CountingFiles files;
  files.extra["junk.ttf"] = std::vector<std::uint8_t>(200, 0x5a);
  ResourceCache cache(files.loader());
  EXPECT_EQ(cache.getFontFamily("junk.ttf"), nullptr);
  EXPECT_EQ(cache.getFontFamily("junk.ttf"), nullptr);
  EXPECT_EQ(files.loads["junk.ttf"], 1);
}

TEST(ResourceCache, UndecodableImageThrowsAndIsTriedAgain) {
  CountingFiles files;
  files.extra["junk.png"] = std::vector<std::uint8_t>(50, 0x11);
  ResourceCache cache(files.loader());
  EXPECT_THROW(cache.getImage("junk.png"), std::runtime_error);
  EXPECT_THROW(cache.getImage("junk.png"), std::runtime_error);
  EXPECT_EQ(files.loads["junk.png"], 2);
  EXPECT_EQ(files.loads[kWhite], 0);
  // The failure stored nothing that later lookups would see.
  EXPECT_NE(cache.getImage("missing.png"), nullptr);
}

TEST(ResourceCache, MissingFallbackGivesEmptyAndIsTriedAgain) {
  CountingFiles files;
  files.builtin = false;
  ResourceCache cache(files.loader());
  EXPECT_EQ(cache.getImage("a.png"), nullptr);
  EXPECT_EQ(cache.getImage("a.png"), nullptr);
  EXPECT_EQ(cache.getImage("b.png"), nullptr);
  EXPECT_EQ(files.loads["a.png"], 1);
  EXPECT_EQ(files.loads[kWhite], 2);
}

TEST(ResourceCache, NullTableReadsAsNoFiles) {
  ResourceCache cache(static_cast<const EmbeddedFiles*>(nullptr));
  EXPECT_EQ(cache.getFontFamily(kFont), nullptr);
  EXPECT_EQ(cache.getImage(kKnob), nullptr);
}

TEST(LoadImageFromMemory, NoBytesGiveNullAndJunkThrows) {
  const std::uint8_t byte = 0;
  EXPECT_EQ(LoadImageFromMemory(nullptr, 10), nullptr);
  EXPECT_EQ(LoadImageFromMemory(&byte, 0), nullptr);
  const std::vector<std::uint8_t> junk(64, 0xa5);
  EXPECT_THROW(LoadImageFromMemory(junk.data(), junk.size()), std::runtime_error);
  // A PNG cut short is not an image either.
  const std::vector<std::uint8_t>& knob = GetResourceFiles()->at(kKnob);
  ASSERT_GT(knob.size(), 100u);
  EXPECT_THROW(LoadImageFromMemory(knob.data(), knob.size() / 2), std::runtime_error);
}

TEST(LoadImageFromMemory, DecodesIntoAnIndependentPargbBitmap) {
  std::vector<std::uint8_t> bytes = GetResourceFiles()->getBytes(kKnob);
  const auto bitmap = LoadImageFromMemory(bytes.data(), bytes.size());
  ASSERT_NE(bitmap, nullptr);
  const std::vector<Pixel> before = Pixels(*bitmap);
  std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
  bytes.clear();
  bytes.shrink_to_fit();
  EXPECT_EQ(bitmap->GetPixelFormat(), PixelFormat32bppPARGB);
  const std::vector<Pixel> after = Pixels(*bitmap);
  ASSERT_EQ(after.size(), before.size());
  int opaque = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    ASSERT_EQ(after[i].a, before[i].a);
    ASSERT_EQ(after[i].r, before[i].r);
    // Premultiplied: no colour exceeds its alpha.
    ASSERT_LE(after[i].r, after[i].a);
    ASSERT_LE(after[i].g, after[i].a);
    ASSERT_LE(after[i].b, after[i].a);
    opaque += after[i].a == 255 ? 1 : 0;
  }
  EXPECT_GT(opaque, 0);
}

}  // namespace
