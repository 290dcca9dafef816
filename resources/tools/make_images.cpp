// Build-time tool: draws the two built-in images and writes them as PNG.
//
//   hx_make_images <knob disc.png> <white fallback.png>
//
// The knob's disc texture: 64 by 64, 8-bit RGBA, a brushed-metal disc
// (concentric grain, two soft glints) with an anti-aliased rim and clear
// corners. The fallback: 32 by 32, 8-bit RGB, every pixel white.
// Both are computed from fixed formulas, so every build makes the same bytes.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// libpng reports errors by longjmp, so the part that may jump keeps no
// locals that change after setjmp.
bool WriteRows(png_structp png, png_infop info, std::FILE* file, int width, int height, int color_type,
               const std::uint8_t* pixels, std::size_t row_bytes) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, color_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<std::size_t>(y) * row_bytes);
  png_write_end(png, nullptr);
  return true;
}

bool WritePng(const char* path, int width, int height, int color_type, int channels,
              const std::vector<std::uint8_t>& pixels) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool ok = info != nullptr && WriteRows(png, info, file, width, height, color_type, pixels.data(),
                                               static_cast<std::size_t>(width) * channels);
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  return std::fclose(file) == 0 && ok;
}

// A repeatable value in [-1, 1] for an integer.
double Hash(int n) {
  std::uint32_t x = static_cast<std::uint32_t>(n) * 0x9E3779B1u + 0x85EBCA6Bu;
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return static_cast<double>(x) / 2147483647.5 - 1.0;
}

// Grain that changes along the radius only: fine rings of slightly
// different brightness, blended between neighbours.
double RingGrain(double r) {
  const double t = r * 2.5;
  const int i = static_cast<int>(std::floor(t));
  const double f = t - i;
  return Hash(i) * (1.0 - f) + Hash(i + 1) * f;
}

std::vector<std::uint8_t> KnobDisc(int size) {
  const double kPi = 3.14159265358979323846;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
  const double centre = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = x + 0.5 - centre;
      const double dy = y + 0.5 - centre;
      const double r = std::sqrt(dx * dx + dy * dy);
      const double theta = std::atan2(dy, dx);
      // Glints at the upper left and lower right, as light on turned metal.
      const double glint = std::pow(std::fabs(std::cos(theta + kPi / 4.0)), 10.0);
      const double falloff = 0.92 + 0.08 * (1.0 - r / centre);
      double v = (0.50 + 0.30 * glint + 0.035 * RingGrain(r)) * falloff;
      v = std::clamp(v, 0.0, 1.0);
      // Coverage of the pixel by the disc, one pixel wide at the rim.
      const double alpha = std::clamp(centre - r + 0.5, 0.0, 1.0);
      std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * size + x) * 4;
      p[0] = static_cast<std::uint8_t>(std::lround(v * 236.0));
      p[1] = static_cast<std::uint8_t>(std::lround(v * 240.0));
      p[2] = static_cast<std::uint8_t>(std::lround(v * 248.0));
      p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0));
    }
  }
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <knob disc.png> <white fallback.png>\n", argv[0]);
    return 2;
  }
  if (!WritePng(argv[1], 64, 64, PNG_COLOR_TYPE_RGB_ALPHA, 4, KnobDisc(64))) {
    std::fprintf(stderr, "hx_make_images: cannot write %s\n", argv[1]);
    return 1;
  }
  const std::vector<std::uint8_t> white(32 * 32 * 3, 255);
  if (!WritePng(argv[2], 32, 32, PNG_COLOR_TYPE_RGB, 3, white)) {
    std::fprintf(stderr, "hx_make_images: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
