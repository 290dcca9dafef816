// GDI+ helpers of the chart painter.
#pragma once

#include "halvex/vst/gui/float_rgba_image.h"

namespace Gdiplus {
class GpImage;
}

namespace orvanto {

// Draws the image into a new premultiplied bitmap of its size and copies its
// bytes (blue, green, red, alpha) into target as byte / 255, resizing target.
// A bitmap that cannot be made or locked leaves target as it was.
void BitmapToFloatRgba(Gdiplus::GpImage* image, halvex::vst::FloatRgbaImage& target);

}  // namespace orvanto
