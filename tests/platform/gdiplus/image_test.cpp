// Images from memory (PNG through a stream over movable global memory),
// saving to a stream and back, and pixel locking in each format.
#include <zlib.h>

#include <cstring>

#include "gdiplus_test_support.h"
#include "support/allocation_counter.h"

using namespace Gdiplus;
using gdiplus_test::Pixels;
using gdiplus_test::Read;
using gdiplus_test::SavePicture;

namespace {

// A PNG written here with zlib, independent of the layer's own encoder.
// rgba: 4 bytes per pixel (straight alpha), or 3 when alpha is false.
std::vector<BYTE> MakePng(int width, int height, const std::vector<BYTE>& pixels, bool alpha) {
  std::vector<BYTE> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  auto put32 = [](std::vector<BYTE>* out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<BYTE>(v >> shift));
  };
  auto chunk = [&](const char* type, const std::vector<BYTE>& data) {
    put32(&png, static_cast<std::uint32_t>(data.size()));
    std::vector<BYTE> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(&png, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
  };
  std::vector<BYTE> header;
  put32(&header, static_cast<std::uint32_t>(width));
  put32(&header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, static_cast<BYTE>(alpha ? 6 : 2), 0, 0, 0});
  chunk("IHDR", header);
  const size_t channels = alpha ? 4 : 3;
  std::vector<BYTE> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    const auto row = pixels.begin() + static_cast<ptrdiff_t>(y * width * channels);
    raw.insert(raw.end(), row, row + static_cast<ptrdiff_t>(width * channels));
  }
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<BYTE> packed(packed_size);
  EXPECT_EQ(Z_OK, compress(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size())));
  packed.resize(packed_size);
  chunk("IDAT", packed);
  chunk("IEND", {});
  return png;
}

// The bytes in movable global memory, behind a stream that frees them.
IStream* StreamOver(const std::vector<BYTE>& bytes) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  EXPECT_NE(nullptr, memory);
  if (!bytes.empty()) std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  EXPECT_EQ(S_OK, CreateStreamOnHGlobal(memory, TRUE, &stream));
  return stream;
}

// Takes a bitmap made by the flat calls into the classes.
struct OwnedBitmap : Bitmap {
  explicit OwnedBitmap(GpBitmap* native) : Bitmap(native, Ok) {}
};

// Six pixels, straight RGBA: opaque primaries, a translucent orange, a
// transparent one and a faint white.
const std::vector<BYTE> kRgba = {255, 0,   0, 255, 0, 255, 0, 255, 0,   0,   255, 255,
                                 255, 128, 0, 128, 0, 0,   0, 0,   255, 255, 255, 64};

TEST(GdiplusImageTest, DecodesPngFromMovableMemoryThroughAStream) {
  IStream* stream = StreamOver(MakePng(3, 2, kRgba, true));
  ASSERT_NE(nullptr, stream);
  GpImage* native = nullptr;
  ASSERT_EQ(Ok, DllExports::GdipLoadImageFromStream(stream, &native));
  ASSERT_NE(nullptr, native);
  EXPECT_EQ(0u, stream->Release()) << "the image keeps no reference to the stream";
  // The image owns its pixels: the stream and its memory are gone.
  UINT width = 0, height = 0;
  PixelFormat format = 0;
  GUID raw{};
  DllExports::GdipGetImageWidth(native, &width);
  DllExports::GdipGetImageHeight(native, &height);
  DllExports::GdipGetImagePixelFormat(native, &format);
  DllExports::GdipGetImageRawFormat(native, &raw);
  EXPECT_EQ(3u, width);
  EXPECT_EQ(2u, height);
  EXPECT_EQ(PixelFormat32bppARGB, format);
  EXPECT_TRUE(raw == kImageFormatPng);
  auto* bitmap = reinterpret_cast<GpBitmap*>(native);
  const ARGB opaque[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  for (int x = 0; x < 3; ++x) {
    ARGB c = 0;
    ASSERT_EQ(Ok, DllExports::GdipBitmapGetPixel(bitmap, x, 0, &c));
    EXPECT_EQ(opaque[x], c) << x;
  }
  ARGB orange = 0, clear = 1, faint = 0;
  DllExports::GdipBitmapGetPixel(bitmap, 0, 1, &orange);
  DllExports::GdipBitmapGetPixel(bitmap, 1, 1, &clear);
  DllExports::GdipBitmapGetPixel(bitmap, 2, 1, &faint);
  EXPECT_EQ(128u, orange >> 24);
  EXPECT_EQ(255u, (orange >> 16) & 0xff);
  EXPECT_NEAR(128, static_cast<int>((orange >> 8) & 0xff), 1);
  EXPECT_EQ(0u, clear >> 24);
  EXPECT_EQ(64u, faint >> 24);
  EXPECT_NEAR(255, static_cast<int>(faint & 0xff), 2);

  // Drawn 1:1 into a premultiplied bitmap, with the default settings and
  // with those the resource cache draws with: the premultiplied colours exactly.
  OwnedBitmap image(bitmap);  // disposes it
  for (const bool cache_settings : {false, true}) {
    SCOPED_TRACE(cache_settings ? "half pixel offset, anti-aliased" : "default settings");
    Bitmap target(3, 2, PixelFormat32bppPARGB);
    Graphics graphics(&target);
    if (cache_settings) {
      graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
      graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    }
    ASSERT_EQ(Ok, graphics.DrawImage(&image, 0, 0, 3, 2));
    const Pixels p = Read(target);
    EXPECT_EQ(0xFFFF0000u, p.at(0, 0));
    EXPECT_EQ(0xFF00FF00u, p.at(1, 0));
    EXPECT_EQ(0xFF0000FFu, p.at(2, 0));
    EXPECT_EQ(128, p.a(0, 1));
    EXPECT_NEAR(128, p.r(0, 1), 1);
    EXPECT_NEAR(64, p.g(0, 1), 1);
    EXPECT_EQ(0u, p.at(1, 1));
    EXPECT_EQ(64, p.a(2, 1));
    EXPECT_NEAR(64, p.b(2, 1), 1);
  }
}

TEST(GdiplusImageTest, OpaquePngIsRgbAndTheClassesLoadIt) {
  std::vector<BYTE> rgb;
  for (int i = 0; i < 16 * 16; ++i) rgb.insert(rgb.end(), {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 40});
  IStream* stream = StreamOver(MakePng(16, 16, rgb, false));
  ASSERT_NE(nullptr, stream);
  Bitmap* bitmap = Bitmap::FromStream(stream);
  stream->Release();
  ASSERT_EQ(Ok, bitmap->GetLastStatus());
  EXPECT_EQ(PixelFormat24bppRGB, bitmap->GetPixelFormat());
  Color c;
  ASSERT_EQ(Ok, bitmap->GetPixel(5, 3, &c));  // pixel 53
  EXPECT_EQ(Color::MakeARGB(255, 53, 202, 40), c.GetValue());
  SavePicture(*bitmap, "png_from_memory");
  delete bitmap;
}

TEST(GdiplusImageTest, RefusesHugeImagesBeforeAllocatingForThem) {
  // Headers claiming more pixels than any picture the editor draws, each over
  // one pixel row of data: refused without an allocation of their size.
  struct Case {
    int width, height;
  };
  for (const Case& c : {Case{32767, 32767}, Case{16385, 1}, Case{1, 16385}, Case{4097, 4096}}) {
    std::vector<BYTE> png = MakePng(1, 1, {1, 2, 3, 4}, true);
    for (int i = 0; i < 4; ++i) {
      png[16 + i] = static_cast<BYTE>(c.width >> (24 - 8 * i));
      png[20 + i] = static_cast<BYTE>(c.height >> (24 - 8 * i));
    }
    const uLong crc = crc32(0, png.data() + 12, 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<BYTE>(crc >> (24 - 8 * i));
    IStream* stream = StreamOver(png);
    ASSERT_NE(nullptr, stream);
    GpImage* image = nullptr;
    halvex::test::ResetLargestAllocation();
    EXPECT_EQ(OutOfMemory, DllExports::GdipLoadImageFromStream(stream, &image)) << c.width << " x " << c.height;
    EXPECT_LT(halvex::test::LargestAllocation(), std::size_t{1} << 20) << c.width << " x " << c.height;
    EXPECT_EQ(nullptr, image);
    stream->Release();
  }
  // The largest accepted side.
  IStream* stream = StreamOver(MakePng(16384, 1, std::vector<BYTE>(16384 * 4, 200), true));
  GpImage* image = nullptr;
  ASSERT_EQ(Ok, DllExports::GdipLoadImageFromStream(stream, &image));
  UINT width = 0;
  EXPECT_EQ(Ok, DllExports::GdipGetImageWidth(image, &width));
  EXPECT_EQ(16384u, width);
  DllExports::GdipDisposeImage(image);
  stream->Release();
}

TEST(GdiplusImageTest, RefusesWhatIsNotAPicture) {
  const std::vector<BYTE> good = MakePng(3, 2, kRgba, true);
  std::vector<BYTE> bad_crc = good;
  bad_crc[44] ^= 0x55;  // inside the compressed pixels: the chunk no longer matches its CRC
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"junk", std::vector<BYTE>(50, 0x42)},
      {"signature only", std::vector<BYTE>(good.begin(), good.begin() + 8)},
      {"cut in the header", std::vector<BYTE>(good.begin(), good.begin() + 20)},
      {"cut in the pixels", std::vector<BYTE>(good.begin(), good.begin() + 45)},
      {"corrupt pixel data", bad_crc},
  };
  for (const Case& c : cases) {
    IStream* stream = StreamOver(c.bytes);
    ASSERT_NE(nullptr, stream);
    GpImage* image = reinterpret_cast<GpImage*>(&stream);
    EXPECT_NE(Ok, DllExports::GdipLoadImageFromStream(stream, &image)) << c.name;
    EXPECT_EQ(nullptr, image) << c.name;
    stream->Release();
  }
  GpImage* image = nullptr;
  EXPECT_EQ(InvalidParameter, DllExports::GdipLoadImageFromStream(nullptr, &image));
  Image none(static_cast<IStream*>(nullptr));
  EXPECT_EQ(InvalidParameter, none.GetLastStatus());
  EXPECT_EQ(0u, none.GetWidth());
}

// What is saved is straight alpha: a translucent premultiplied bitmap comes
// back with its own colours, not darkened.
TEST(GdiplusImageTest, SavedToAStreamAndLoadedBack) {
  Bitmap source(8, 4, PixelFormat32bppPARGB);
  {
    Graphics g(&source);
    g.SetPixelOffsetMode(PixelOffsetModeHalf);
    SolidBrush orange(Color(128, 255, 128, 0)), teal(Color(255, 0, 160, 160));
    g.FillRectangle(&orange, 0, 0, 4, 4);
    g.FillRectangle(&teal, 4, 0, 4, 4);
  }
  IStream* stream = nullptr;
  ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
  ASSERT_EQ(Ok, source.Save(stream, &kPngEncoderClsid));
  LARGE_INTEGER start;
  start.QuadPart = 0;
  ASSERT_EQ(S_OK, stream->Seek(start, STREAM_SEEK_SET, nullptr));
  Image loaded(stream);
  stream->Release();
  ASSERT_EQ(Ok, loaded.GetLastStatus());
  ASSERT_EQ(8u, loaded.GetWidth());
  Bitmap target(8, 4, PixelFormat32bppPARGB);
  Graphics graphics(&target);
  ASSERT_EQ(Ok, graphics.DrawImage(&loaded, 0, 0, 8, 4));
  EXPECT_EQ(Read(source).data, Read(target).data);
  Color c;
  source.GetPixel(1, 1, &c);
  EXPECT_EQ(128, c.GetA());
  EXPECT_EQ(255, c.GetR());

  const CLSID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  IStream* other = nullptr;
  ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &other));
  EXPECT_NE(Ok, source.Save(other, &unknown));
  other->Release();
}

struct LockCase {
  const char* name;
  PixelFormat bitmap_format;
  PixelFormat lock_format;
  int bytes_per_pixel;
};

class GdiplusLockFormatTest : public testing::TestWithParam<LockCase> {};

// Bytes written through a lock read back unchanged in the same format, rows
// padded to four bytes; a partial lock leaves the rest of the bitmap alone.
TEST_P(GdiplusLockFormatTest, WriteThenReadIsExact) {
  const LockCase c = GetParam();
  Bitmap bitmap(5, 4, c.bitmap_format);
  ASSERT_EQ(Ok, bitmap.GetLastStatus());
  {
    Graphics g(&bitmap);
    g.Clear(Color(0xFF102030u));
  }
  const Rect part(1, 1, 3, 2);
  BitmapData data{};
  ASSERT_EQ(Ok, bitmap.LockBits(&part, ImageLockModeRead | ImageLockModeWrite, c.lock_format, &data));
  EXPECT_EQ(c.lock_format, data.PixelFormat);
  EXPECT_EQ(0, data.Stride % 4);
  EXPECT_GE(data.Stride, 3 * c.bytes_per_pixel);
  std::vector<BYTE> written;
  for (int y = 0; y < 2; ++y) {
    BYTE* row = static_cast<BYTE*>(data.Scan0) + y * data.Stride;
    for (int i = 0; i < 3 * c.bytes_per_pixel; ++i) {
      BYTE v = static_cast<BYTE>(37 * i + 91 * y + 5);
      if (c.bytes_per_pixel == 4 && i % 4 == 3) v = 255;  // opaque, so every format keeps it
      row[i] = v;
      written.push_back(v);
    }
  }
  ASSERT_EQ(Ok, bitmap.UnlockBits(&data));

  ASSERT_EQ(Ok, bitmap.LockBits(&part, ImageLockModeRead, c.lock_format, &data));
  std::vector<BYTE> read;
  for (int y = 0; y < 2; ++y) {
    const BYTE* row = static_cast<const BYTE*>(data.Scan0) + y * data.Stride;
    read.insert(read.end(), row, row + 3 * c.bytes_per_pixel);
  }
  bitmap.UnlockBits(&data);
  EXPECT_EQ(written, read);
  Color outside;
  bitmap.GetPixel(0, 0, &outside);
  EXPECT_EQ(0xFF102030u, outside.GetValue());
  bitmap.GetPixel(4, 3, &outside);
  EXPECT_EQ(0xFF102030u, outside.GetValue());
  bitmap.GetPixel(1, 3, &outside);
  EXPECT_EQ(0xFF102030u, outside.GetValue());
}

INSTANTIATE_TEST_SUITE_P(
    Formats, GdiplusLockFormatTest,
    testing::Values(LockCase{"pargb", PixelFormat32bppPARGB, PixelFormat32bppPARGB, 4},
                    LockCase{"argb", PixelFormat32bppARGB, PixelFormat32bppARGB, 4},
                    LockCase{"rgb32", PixelFormat32bppRGB, PixelFormat32bppRGB, 4},
                    LockCase{"rgb24", PixelFormat24bppRGB, PixelFormat24bppRGB, 3},
                    LockCase{"rgb24_on_pargb", PixelFormat32bppPARGB, PixelFormat24bppRGB, 3}),
    [](const testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

// A lock into the caller's buffer, with the caller's stride.
TEST(GdiplusImageTest, LockIntoUserBuffer) {
  Bitmap bitmap(3, 2, PixelFormat32bppPARGB);
  std::vector<std::uint32_t> mine(8 * 2, 0xDEADBEEFu);
  BitmapData data{};
  data.Scan0 = mine.data();
  data.Stride = 32;
  const Rect all(0, 0, 3, 2);
  ASSERT_EQ(Ok, bitmap.LockBits(&all, ImageLockModeWrite | ImageLockModeUserInputBuf, PixelFormat32bppPARGB, &data));
  EXPECT_EQ(static_cast<void*>(mine.data()), data.Scan0);
  mine[0] = 0xFF010203u;
  mine[8 + 2] = 0x80400000u;
  mine[1] = mine[2] = mine[8] = mine[9] = 0;
  ASSERT_EQ(Ok, bitmap.UnlockBits(&data));
  const Pixels p = Read(bitmap);
  EXPECT_EQ(0xFF010203u, p.at(0, 0));
  EXPECT_EQ(0x80400000u, p.at(2, 1));
  EXPECT_EQ(0xDEADBEEFu, mine[3]) << "nothing written past the locked width";

  BitmapData short_stride{};
  short_stride.Scan0 = mine.data();
  short_stride.Stride = 8;
  EXPECT_EQ(InvalidParameter,
            bitmap.LockBits(&all, ImageLockModeRead | ImageLockModeUserInputBuf, PixelFormat32bppPARGB, &short_stride));
}

}  // namespace
