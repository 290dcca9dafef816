// Helpers for the GDI+ layer's tests: bitmaps, pixel reads, pictures for people.
#pragma once

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace gdiplus_test {

// The start-up token of the test environment (tests that shut GDI+ down
// start it again and store the new token here).
ULONG_PTR& EnvironmentToken();

// Premultiplied pixels of a PARGB bitmap, read through LockBits.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> data;  // 0xAARRGGBB premultiplied
  std::uint32_t at(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
  int a(int x, int y) const { return (at(x, y) >> 24) & 0xff; }
  int r(int x, int y) const { return (at(x, y) >> 16) & 0xff; }
  int g(int x, int y) const { return (at(x, y) >> 8) & 0xff; }
  int b(int x, int y) const { return at(x, y) & 0xff; }
};

inline Pixels Read(Gdiplus::Bitmap& bitmap) {
  Pixels p;
  p.width = static_cast<int>(bitmap.GetWidth());
  p.height = static_cast<int>(bitmap.GetHeight());
  Gdiplus::BitmapData data{};
  const Gdiplus::Rect rect(0, 0, p.width, p.height);
  EXPECT_EQ(Gdiplus::Ok, bitmap.LockBits(&rect, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data));
  p.data.resize(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
    std::copy(row, row + p.width, p.data.begin() + static_cast<ptrdiff_t>(y) * p.width);
  }
  bitmap.UnlockBits(&data);
  return p;
}

// Writes the picture under the build folder's test output, for people to look at.
inline void SavePicture(Gdiplus::Bitmap& bitmap, const std::string& name) {
  const char* root = std::getenv("HALVEX_TEST_OUTPUT");
  std::filesystem::path dir = root != nullptr ? root : std::filesystem::temp_directory_path().string();
  dir /= "gdiplus";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path file = dir / (name + ".png");
  const std::string narrow = file.string();
  const std::wstring wide(narrow.begin(), narrow.end());
  EXPECT_EQ(Gdiplus::Ok, bitmap.Save(wide.c_str(), &Gdiplus::kPngEncoderClsid)) << file;
}

}  // namespace gdiplus_test
