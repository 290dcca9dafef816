// Text in an embedded font: a font file added from memory to a private
// collection, measured and drawn at a point with each of the nine alignments.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "gdiplus_test_support.h"

using namespace Gdiplus;
using gdiplus_test::Pixels;
using gdiplus_test::Read;
using gdiplus_test::SavePicture;

namespace {

std::vector<char> FileBytes(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The module's font, converted to TrueType outlines.
std::vector<char> FontBytes() { return FileBytes(HX_TEST_FONT_FILE); }

// The ink's bounding box: columns left..right, rows top..bottom inclusive.
struct Ink {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool empty() const { return right < left; }
};

Ink InkOf(const Pixels& p) {
  Ink ink;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (p.a(x, y) == 0) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

class GdiplusTextTest : public testing::Test {
 protected:
  void SetUp() override {
    collection_ = std::make_unique<PrivateFontCollection>();
    // The fonts read these bytes where they are, so they outlive the fonts.
    bytes_ = FontBytes();
    ASSERT_GT(bytes_.size(), 1000u) << "cannot read " << HX_TEST_FONT_FILE;
    ASSERT_EQ(Ok, collection_->AddMemoryFont(bytes_.data(), static_cast<INT>(bytes_.size())));
    ASSERT_EQ(1, collection_->GetFamilyCount());
    INT found = 0;
    ASSERT_EQ(Ok, collection_->GetFamilies(1, &family_, &found));
    ASSERT_EQ(1, found);
    font_ = std::make_unique<Font>(&family_, 20.0f, FontStyleRegular, UnitPixel);
    ASSERT_EQ(Ok, font_->GetLastStatus());
  }

  RectF Measure(Graphics& g, const WCHAR* text, PointF at, const StringFormat* format = nullptr) {
    RectF box;
    EXPECT_EQ(Ok, g.MeasureString(text, -1, font_.get(), at, format, &box));
    return box;
  }

  std::vector<char> bytes_;
  std::vector<char> more_bytes_;
  std::unique_ptr<PrivateFontCollection> collection_;
  FontFamily family_;
  std::unique_ptr<Font> font_;
};

TEST_F(GdiplusTextTest, MemoryFontIsItsOwnFamilyAndMonospace) {
  WCHAR name[LF_FACESIZE] = {};
  ASSERT_EQ(Ok, family_.GetFamilyName(name));
  EXPECT_EQ(std::wstring(L"Courier Prime Code"), std::wstring(name));
  FontFamily by_name(L"Courier Prime Code", collection_.get());
  EXPECT_EQ(Ok, by_name.GetLastStatus());
  FontFamily missing(L"No Such Family", collection_.get());
  EXPECT_EQ(FontFamilyNotFound, missing.GetLastStatus());
  EXPECT_GT(family_.GetEmHeight(FontStyleRegular), 0);
  EXPECT_GT(family_.GetLineSpacing(FontStyleRegular), family_.GetCellAscent(FontStyleRegular));

  // The embedded monospace face measures, not a proportional fallback.
  Bitmap bitmap(300, 60, PixelFormat32bppPARGB);
  Graphics g(&bitmap);
  const RectF narrow = Measure(g, L"iiiiiiiiii", PointF(0, 0));
  const RectF wide = Measure(g, L"WWWWWWWWWW", PointF(0, 0));
  EXPECT_GT(narrow.Width, 100.0f);
  EXPECT_FLOAT_EQ(narrow.Width, wide.Width);
  EXPECT_NEAR(font_->GetHeight(&g), narrow.Height, 0.01f);
  // One line of a 20-pixel font: about an em, not hundreds of pixels.
  EXPECT_GT(narrow.Height, 20.0f);
  EXPECT_LT(narrow.Height, 30.0f);

  // The glyphs are drawn: ink inside the measured box.
  SolidBrush black(Color(255, 0, 0, 0));
  ASSERT_EQ(Ok, g.DrawString(L"WWWWWWWWWW", -1, font_.get(), PointF(10, 10), &black));
  SavePicture(bitmap, "memory_font");
  const Ink ink = InkOf(Read(bitmap));
  ASSERT_FALSE(ink.empty());
  EXPECT_GT(ink.right - ink.left, 100);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + wide.Width);

  // More of the same font, and bytes that are no font, change nothing.
  more_bytes_ = FontBytes();
  const std::vector<char>& bytes = more_bytes_;
  EXPECT_EQ(Ok, collection_->AddMemoryFont(bytes.data(), static_cast<INT>(bytes.size())));
  EXPECT_EQ(1, collection_->GetFamilyCount());
  const std::vector<char> junk(4096, 'x');
  EXPECT_NE(Ok, collection_->AddMemoryFont(junk.data(), static_cast<INT>(junk.size())));
  EXPECT_NE(Ok, collection_->AddMemoryFont(bytes.data(), 0));
  EXPECT_EQ(1, collection_->GetFamilyCount());
}

TEST_F(GdiplusTextTest, FamiliesOutliveTheirCollection) {
  Bitmap bitmap(200, 40, PixelFormat32bppPARGB);
  Graphics g(&bitmap);
  const RectF before = Measure(g, L"Level", PointF(0, 0));
  std::unique_ptr<FontFamily> kept(family_.Clone());
  font_.reset();
  collection_.reset();
  Font again(kept.get(), 20.0f, FontStyleRegular, UnitPixel);
  ASSERT_EQ(Ok, again.GetLastStatus());
  RectF after;
  ASSERT_EQ(Ok, g.MeasureString(L"Level", -1, &again, PointF(0, 0), &after));
  EXPECT_TRUE(after.Equals(before));
  SolidBrush black(Color(255, 0, 0, 0));
  ASSERT_EQ(Ok, g.DrawString(L"Level", -1, &again, PointF(0, 0), &black));
  EXPECT_FALSE(InkOf(Read(bitmap)).empty());
}

TEST_F(GdiplusTextTest, MemoryFontsReadTheCallersBytesWhereTheyAre) {
  // A second collection on its own buffer: glyphs drawn after the buffer is
  // cleared come from the cleared bytes, so nothing is drawn (a copy would
  // still draw them).
  std::vector<char> bytes = FontBytes();
  PrivateFontCollection own;
  ASSERT_EQ(Ok, own.AddMemoryFont(bytes.data(), static_cast<INT>(bytes.size())));
  FontFamily family;
  INT found = 0;
  ASSERT_EQ(Ok, own.GetFamilies(1, &family, &found));
  Font font(&family, 33.0f, FontStyleRegular, UnitPixel);
  ASSERT_EQ(Ok, font.GetLastStatus());
  SolidBrush black(Color(255, 0, 0, 0));
  {
    Bitmap bitmap(80, 60, PixelFormat32bppPARGB);
    Graphics g(&bitmap);
    ASSERT_EQ(Ok, g.DrawString(L"W", -1, &font, PointF(5, 5), &black));
    EXPECT_FALSE(InkOf(Read(bitmap)).empty());
  }
  std::fill(bytes.begin(), bytes.end(), '\0');
  Bitmap bitmap(80, 60, PixelFormat32bppPARGB);
  Graphics g(&bitmap);
  g.DrawString(L"Q", -1, &font, PointF(5, 5), &black);
  EXPECT_TRUE(InkOf(Read(bitmap)).empty());
}

TEST(GdiplusTextCff, ACffFontIsListedButMakesNoFont) {
  // Debian's font as it comes, with CFF outlines: GDI+ lists its family but
  // makes no font of it.
  const std::vector<char> bytes = FileBytes(HX_TEST_CFF_FONT_FILE);
  ASSERT_GT(bytes.size(), 4u);
  ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OTTO");
  PrivateFontCollection collection;
  ASSERT_EQ(Ok, collection.AddMemoryFont(bytes.data(), static_cast<INT>(bytes.size())));
  ASSERT_EQ(1, collection.GetFamilyCount());
  FontFamily family;
  INT found = 0;
  ASSERT_EQ(Ok, collection.GetFamilies(1, &family, &found));
  Font font(&family, 12.0f, FontStyleRegular, UnitPixel);
  EXPECT_EQ(NotTrueTypeFont, font.GetLastStatus());

  // The converted font is TrueType and makes one.
  const std::vector<char> converted = FontBytes();
  ASSERT_EQ(std::string(converted.begin(), converted.begin() + 4), std::string("\0\1\0\0", 4));
  PrivateFontCollection ttf;
  ASSERT_EQ(Ok, ttf.AddMemoryFont(converted.data(), static_cast<INT>(converted.size())));
  FontFamily ttf_family;
  ASSERT_EQ(Ok, ttf.GetFamilies(1, &ttf_family, &found));
  Font ttf_font(&ttf_family, 12.0f, FontStyleRegular, UnitPixel);
  EXPECT_EQ(Ok, ttf_font.GetLastStatus());
}

struct Alignment {
  StringAlignment horizontal;
  StringAlignment vertical;
};

// Where the alignment puts the box's left (or top) edge, as a fraction of
// its size before the origin: near 0, centre a half, far all of it.
float Before(StringAlignment a) { return a == StringAlignmentNear ? 0.0f : a == StringAlignmentCenter ? 0.5f : 1.0f; }

// At a point, each alignment anchors the measured box there, and the ink
// sits inside that box at the same place within it, to a pixel.
TEST_F(GdiplusTextTest, NineAlignmentsPlaceTheInkAsMeasured) {
  const WCHAR* text = L"Gain -12 dB";
  const PointF origin(200, 100);
  const StringAlignment all[3] = {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar};
  std::vector<Alignment> cases;
  for (StringAlignment v : all) {
    for (StringAlignment h : all) cases.push_back({h, v});
  }
  // The ink's place inside the box, from the first case; the others must match.
  bool have_reference = false;
  float ref_left = 0, ref_top = 0, ref_right = 0, ref_bottom = 0;
  // For people: the nine placements side by side, each box outlined.
  Bitmap sheet(3 * 260, 3 * 80, PixelFormat32bppPARGB);
  Graphics sheet_g(&sheet);
  sheet_g.Clear(Color(255, 255, 255, 255));
  for (const Alignment& a : cases) {
    SCOPED_TRACE(testing::Message() << "horizontal " << a.horizontal << ", vertical " << a.vertical);
    StringFormat format;
    format.SetAlignment(a.horizontal);
    format.SetLineAlignment(a.vertical);
    Bitmap bitmap(400, 200, PixelFormat32bppPARGB);
    Graphics g(&bitmap);
    const RectF box = Measure(g, text, origin, &format);
    EXPECT_NEAR(origin.X - Before(a.horizontal) * box.Width, box.X, 0.01f);
    EXPECT_NEAR(origin.Y - Before(a.vertical) * box.Height, box.Y, 0.01f);
    EXPECT_GT(box.Width, 100.0f);
    EXPECT_NEAR(font_->GetHeight(&g), box.Height, 0.01f);

    SolidBrush black(Color(255, 0, 0, 0));
    ASSERT_EQ(Ok, g.DrawString(text, -1, font_.get(), origin, &format, &black));
    const Ink ink = InkOf(Read(bitmap));
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, box.X - 1);
    EXPECT_LE(ink.right + 1, box.X + box.Width + 1);
    EXPECT_GE(ink.top, box.Y - 1);
    EXPECT_LE(ink.bottom + 1, box.Y + box.Height + 1);
    EXPECT_GT(ink.right - ink.left, box.Width / 2);
    EXPECT_GT(ink.bottom - ink.top, box.Height / 3);
    const float left = ink.left - box.X, top = ink.top - box.Y;
    const float right = ink.right + 1 - (box.X + box.Width), bottom = ink.bottom + 1 - (box.Y + box.Height);
    if (!have_reference) {
      have_reference = true;
      ref_left = left, ref_top = top, ref_right = right, ref_bottom = bottom;
    } else {
      EXPECT_NEAR(ref_left, left, 1.0f);
      EXPECT_NEAR(ref_top, top, 1.0f);
      EXPECT_NEAR(ref_right, right, 1.0f);
      EXPECT_NEAR(ref_bottom, bottom, 1.0f);
    }

    const PointF cell(260.0f * static_cast<int>(a.horizontal) + 130, 80.0f * static_cast<int>(a.vertical) + 40);
    const RectF cell_box = Measure(sheet_g, text, cell, &format);
    Pen outline(Color(255, 0, 160, 255), 1.0f);
    sheet_g.DrawRectangle(&outline, cell_box);
    Pen cross(Color(255, 255, 0, 0), 1.0f);
    sheet_g.DrawLine(&cross, cell.X - 4, cell.Y, cell.X + 4, cell.Y);
    sheet_g.DrawLine(&cross, cell.X, cell.Y - 4, cell.X, cell.Y + 4);
    sheet_g.DrawString(text, -1, font_.get(), cell, &format, &black);
  }
  SavePicture(sheet, "text_alignments");
}

// Lines of a centred block are each centred on the origin.
TEST_F(GdiplusTextTest, CentredLinesOfABlock) {
  Bitmap bitmap(300, 120, PixelFormat32bppPARGB);
  Graphics g(&bitmap);
  StringFormat format;
  format.SetAlignment(StringAlignmentCenter);
  const PointF origin(150, 10);
  const RectF box = Measure(g, L"WW\nWWWWWW", origin, &format);
  EXPECT_NEAR(2 * font_->GetHeight(&g), box.Height, 0.02f);
  SolidBrush black(Color(255, 0, 0, 0));
  ASSERT_EQ(Ok, g.DrawString(L"WW\nWWWWWW", -1, font_.get(), origin, &format, &black));
  SavePicture(bitmap, "text_block");
  const Pixels p = Read(bitmap);
  const int split = static_cast<int>(origin.Y + font_->GetHeight(&g));
  Pixels first = p, second = p;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) (y < split ? second : first).data[static_cast<size_t>(y) * p.width + x] = 0;
  }
  const Ink a = InkOf(first), b = InkOf(second);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NEAR(origin.X, (a.left + a.right + 1) / 2.0f, 1.0f);
  EXPECT_NEAR(origin.X, (b.left + b.right + 1) / 2.0f, 1.0f);
  EXPECT_NEAR(3.0f, (b.right - b.left + 1.0f) / (a.right - a.left + 1.0f), 0.3f);
}

}  // namespace

namespace {

// Installed families come through fontconfig; a family with several files per
// style (DejaVu Sans has condensed and light ones) loads, and an unknown name
// falls back to the generic sans-serif family.
TEST(GdiplusInstalledFontTest, GenericFamilyLoadsAndUnknownNamesFallBackToIt) {
  const FontFamily* sans = FontFamily::GenericSansSerif();
  ASSERT_NE(nullptr, sans);
  ASSERT_EQ(Ok, sans->GetLastStatus());
  WCHAR sans_name[LF_FACESIZE] = {};
  ASSERT_EQ(Ok, sans->GetFamilyName(sans_name));
  EXPECT_NE(0, sans_name[0]);
  EXPECT_TRUE(sans->IsStyleAvailable(FontStyleRegular));
  EXPECT_EQ(sans, FontFamily::GenericSansSerif()) << "one shared object";

  Font fallback(L"No Such Family Anywhere", 12.0f);
  ASSERT_EQ(Ok, fallback.GetLastStatus());
  FontFamily used;
  ASSERT_EQ(Ok, fallback.GetFamily(&used));
  WCHAR used_name[LF_FACESIZE] = {};
  ASSERT_EQ(Ok, used.GetFamilyName(used_name));
  EXPECT_EQ(std::wstring(sans_name), std::wstring(used_name));

  Bitmap bitmap(200, 40, PixelFormat32bppPARGB);
  Graphics g(&bitmap);
  RectF box;
  ASSERT_EQ(Ok, g.MeasureString(L"Output", -1, &fallback, PointF(0, 0), &box));
  EXPECT_GT(box.Width, 20.0f);
  EXPECT_LT(box.Height, 30.0f);
  SolidBrush black(Color(255, 0, 0, 0));
  ASSERT_EQ(Ok, g.DrawString(L"Output", -1, &fallback, PointF(2, 2), &black));
  EXPECT_FALSE(InkOf(Read(bitmap)).empty());
}

}  // namespace
