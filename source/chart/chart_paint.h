// GDI+ helpers of the chart painter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "halvex/vst/gui/float_rgba_image.h"

namespace Gdiplus {
class GpImage;
}

namespace orvanto {

struct GradientStops;

// canvas = keep x canvas + take x byte / 255 for count values; the portable
// loop, and the one the painter calls, vectorised where the CPU allows (the
// same floats).
void BlendBytesPortable(float* canvas, const unsigned char* in, std::size_t count, float keep, float take);
void BlendBytes(float* canvas, const unsigned char* in, std::size_t count, float keep, float take);

// One row of a band's gradient, width pixels from x = 0 to x = width, as
// premultiplied ARGB words: the stops' colours interpolated linearly at the
// pixel centres, as a line gradient with these preset stops gives them.
void GradientRow(const GradientStops& stops, int width, std::uint32_t* row);

// Draws the image into a new premultiplied bitmap of its size and copies its
// bytes (blue, green, red, alpha) into target as byte / 255, resizing target.
// A bitmap that cannot be made or locked leaves target as it was.
void BitmapToFloatRgba(Gdiplus::GpImage* image, halvex::vst::FloatRgbaImage& target);

}  // namespace orvanto
