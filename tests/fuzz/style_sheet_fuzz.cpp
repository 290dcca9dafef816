// Style sheets of any text applied to one widget of each kind under the
// built-in layout's names, then every widget drawn: the readers, the view
// fallback and the drawing of whatever geometry they accept.
#include <map>
#include <memory>
#include <string>

#include "halvex/vst/gui/editor_style.h"
#include "halvex/vst/gui/embedded_files.h"
#include "halvex/vst/gui/hx_line.h"
#include "halvex/vst/gui/hx_rect.h"
#include "halvex/vst/gui/hx_text.h"
#include "halvex/vst/gui/my_knob.h"
#include "halvex/vst/gui/resource_cache.h"
#include "vstgui/gdiplusglobals.h"

namespace {

using namespace halvex::vst;

struct Widgets {
  ResourceCache resources{GetResourceFiles()};
  std::unique_ptr<HXRect> rect;
  std::unique_ptr<HXLine> line;
  std::unique_ptr<HXText> text;
  std::unique_ptr<MyKnob> knob;
  ViewMap views;
  Widgets() {
    rect = std::make_unique<HXRect>();
    line = std::make_unique<HXLine>(VSTGUI::CPoint(0, 0));
    text = std::make_unique<HXText>(VSTGUI::CPoint(0, 0), &resources);
    knob = std::make_unique<MyKnob>(VSTGUI::CPoint(0, 0), nullptr, 1, &resources, 3);
    views = {{"share_rect0", rect.get()},
             {"frame_line0", line.get()},
             {"track_label0", text.get()},
             {"compensation_knob", knob.get()}};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool entered = (VSTGUI::GDIPlusGlobals::enter(), true);
  (void)entered;
  Widgets widgets;  // fresh widgets: every input starts from the defaults
  ApplyStyleSheet(std::string(reinterpret_cast<const char*>(data), size), widgets.views, "");
  Gdiplus::Bitmap canvas(160, 120, PixelFormat32bppPARGB);
  Gdiplus::Graphics graphics(&canvas);
  IDrawable* drawables[] = {widgets.rect.get(), widgets.line.get(), widgets.text.get(), widgets.knob.get()};
  for (IDrawable* drawable : drawables) drawable->drawGraphics(graphics);
  return 0;
}
