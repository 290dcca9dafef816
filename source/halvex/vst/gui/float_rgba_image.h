// An image of float pixels for arithmetic that 8-bit channels cannot hold:
// the knob's glow and the chart's fading canvas. Four floats a pixel in the
// memory order of a 32-bit GDI+ pixel (blue, green, red, alpha), colours
// premultiplied as in PixelFormat32bppPARGB, rows from the top, 1.0 = byte 255.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Gdiplus {
class Image;
class Bitmap;
}  // namespace Gdiplus

namespace halvex::vst {

class FloatRgbaImage {
 public:
  static constexpr int kChannels = 4;

  // Empty: 0 by 0, no block.
  FloatRgbaImage() = default;
  // Zero-filled.
  FloatRgbaImage(std::int32_t width, std::int32_t height);
  FloatRgbaImage(const FloatRgbaImage& other);
  FloatRgbaImage& operator=(const FloatRgbaImage& other);
  // The source is left empty.
  FloatRgbaImage(FloatRgbaImage&& other) noexcept;
  FloatRgbaImage& operator=(FloatRgbaImage&& other) noexcept;
  ~FloatRgbaImage();

  // Keeps the block (and its contents) when the pixel count stays the same;
  // otherwise the new block is uninitialised and the caller fills it.
  void resize(std::int32_t width, std::int32_t height);

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  bool empty() const { return data_ == nullptr; }
  std::size_t pixelCount() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  }
  // 16-byte aligned; null for an empty image.
  float* data() { return data_; }
  const float* data() const { return data_; }
  // The four channels of pixel (x, y); no bounds check.
  float* pixel(std::int32_t x, std::int32_t y) {
    return data_ + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(x)) * kChannels;
  }
  const float* pixel(std::int32_t x, std::int32_t y) const {
    return data_ + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(x)) * kChannels;
  }

  // A new PixelFormat32bppPARGB bitmap of the image's size holding its pixels
  // (clamped to bytes); the caller owns it.
  Gdiplus::Bitmap* toBitmap() const;

 private:
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  float* data_ = nullptr;
};

// The pixels of any GDI+ image, drawn first into a PARGB bitmap of its size.
FloatRgbaImage ImageToFloatRgba(Gdiplus::Image& image);
// Writes the image into the top-left pixels of the bitmap, which must be at
// least as large. A failed lock is left as the bitmap's last status.
void CopyFloatRgbaToBitmap(const FloatRgbaImage& image, Gdiplus::Bitmap& bitmap);

// One running-sum box filter along a line of n pixels lying stride pixels
// apart: pixel k of dst is the sum of src pixels k - r .. k + r inside the
// line, divided by 2r + 1 (outside the line counts as zero). A negative
// radius acts as 0 (a copy). src and dst must not overlap.
void BoxBlurLine(const float* src, float* dst, std::int32_t n, std::int32_t stride, std::int32_t r);
// Columns first, then rows; a new image.
FloatRgbaImage BoxBlur(const FloatRgbaImage& image, std::int32_t r);
// BoxBlur applied iterations times to a copy; 0 or fewer iterations copy.
FloatRgbaImage BoxBlurRepeated(const FloatRgbaImage& image, std::int32_t r, std::int32_t iterations);
// The glow: blur the image's pixels with radius = range truncated (saturating
// at the int range), multiply all four channels by scale and return a new
// PARGB bitmap that the caller owns.
Gdiplus::Bitmap* BlurImage(Gdiplus::Image& image, double range, double scale, std::int32_t iterations);

}  // namespace halvex::vst
