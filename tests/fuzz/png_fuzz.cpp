// Images decoded from any bytes, as the resource cache decodes the embedded
// files: through movable memory and a stream into our GDI+ layer, then read.
#include <stdexcept>

#include "halvex/vst/gui/resource_cache.h"
#include "vstgui/gdiplusglobals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool entered = (VSTGUI::GDIPlusGlobals::enter(), true);
  (void)entered;
  std::unique_ptr<Gdiplus::Bitmap> image;
  try {
    image = halvex::vst::LoadImageFromMemory(data, size);
  } catch (const std::runtime_error&) {
    return 0;  // what the cache's caller gets for bytes that are no image
  }
  if (image && image->GetLastStatus() == Gdiplus::Ok) {
    Gdiplus::Bitmap canvas(64, 64, PixelFormat32bppPARGB);
    Gdiplus::Graphics graphics(&canvas);
    graphics.DrawImage(image.get(), 0, 0, 64, 64);
  }
  return 0;
}
