/*
 * Steps a hue by track number, converts it to RGB floats and cuts those to bytes. Tracks 0 to 31
 * come from a table built on the first call; other numbers run the same calculation each time.
 */
#include "chart/channel_color.h"

#include <array>
#include <cmath>

namespace orvanto {

void HsvToRgb(float hue, float saturation, float value, float& r, float& g, float& b) {
  const float chroma = saturation * value;
  // fmod keeps the sign, so a negative hue matches no branch below.
  const float sector = static_cast<float>(std::fmod(static_cast<double>(hue) / 60.0, 6.0));
  // Rises through even sectors and falls through odd ones: sector 1.5 gives half of chroma.
  const float x = static_cast<float>(
      static_cast<double>(chroma) *
      (1.0 - std::fabs(std::fmod(static_cast<double>(sector), 2.0) - 1.0)));
  const float m = value - chroma;
  float rr = 0.0f, gg = 0.0f, bb = 0.0f;
  if (sector >= 0.0f && sector < 1.0f) {
    rr = chroma, gg = x;
  } else if (sector >= 1.0f && sector < 2.0f) {
    rr = x, gg = chroma;
  } else if (sector >= 2.0f && sector < 3.0f) {
    gg = chroma, bb = x;
  } else if (sector >= 3.0f && sector < 4.0f) {
    gg = x, bb = chroma;
  } else if (sector >= 4.0f && sector < 5.0f) {
    rr = x, bb = chroma;
  } else if (sector >= 5.0f && sector < 6.0f) {
    rr = chroma, bb = x;
  }
  r = rr + m;
  g = gg + m;
  b = bb + m;
}

namespace {

std::uint8_t ColourByte(float v) {
  const float scaled = v * 255.0f;
  // The negated test also catches NaN, which must not reach the cast.
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= 255.0f) return 255;
  // Truncates: track 1 has green 0.7375, so 188.06 becomes 188.
  return static_cast<std::uint8_t>(scaled);
}

ArgbBytes ComputeChannelColor(int track) {
  const float hue = static_cast<float>(static_cast<double>(track) * 1080.0 * 0.03125);
  float r = 0.0f, g = 0.0f, b = 0.0f;
  HsvToRgb(hue, 0.6f, 1.0f, r, g, b);
  return ArgbBytes{255, ColourByte(r), ColourByte(g), ColourByte(b)};
}

}  // namespace

ArgbBytes ChannelColor(int track) {
  // The painter asks for a colour per gradient stop, every frame.
  static const std::array<ArgbBytes, 32> tracks = [] {
    std::array<ArgbBytes, 32> table;
    for (int t = 0; t < 32; ++t) table[t] = ComputeChannelColor(t);
    return table;
  }();
  if (track >= 0 && track < 32) return tracks[track];
  // Track 32 wraps to hue 0, matching track 0.
  return ComputeChannelColor(track);
}

}  // namespace orvanto
