// The fixed colour of each track.
#pragma once

#include <cstdint>

namespace orvanto {

// Bytes in the order A, R, G, B; A is always 255.
struct ArgbBytes {
  std::uint8_t a = 255;
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  // The same colour as a GDI+ ARGB value (A in the top byte).
  std::uint32_t argb() const {
    return (std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  }
  friend bool operator==(const ArgbBytes&, const ArgbBytes&) = default;
};

// Hue in degrees, saturation and value in [0, 1]; a negative or NaN hue
// gives the grey of value - chroma.
void HsvToRgb(float hue, float saturation, float value, float& r, float& g, float& b);

// Track t sits at t x 33.75 degrees of hue, saturation 0.6, value 1, so the
// 32 tracks go round the colour circle three times.
ArgbBytes ChannelColor(int track);

}  // namespace orvanto
