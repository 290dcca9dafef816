// What the system's widgets share: the drawing interface (paint with a GDI+
// graphics object in frame pixels), the widget draw that calls it, and the
// widget property lookup (own properties first, then the view's).
#pragma once

#include <functional>
#include <map>
#include <string>

#include <picojson.h>

#include "vstgui/cdrawcontext.h"

namespace Gdiplus {
class Graphics;
}
namespace VSTGUI {
class CView;
}

namespace halvex::vst {

class Property;

class IDrawable {
 public:
  // Not used; kept so drawGraphics has its place after it.
  virtual void prepareDraw(VSTGUI::CDrawContext* /*context*/) {}
  // Paints the widget, in frame pixels.
  virtual void drawGraphics(Gdiplus::Graphics& /*graphics*/) {}

 protected:
  ~IDrawable() = default;
};

// A widget's properties by name; the properties are the widget's members.
using PropertyMap = std::map<std::string, Property*>;

// The GDI+ graphics behind a draw context; null for another kind of context.
Gdiplus::Graphics* GraphicsOf(VSTGUI::CDrawContext* context);

// The widget draw: the view's background bitmap if it has one; then, on a
// GDI+ context, drawGraphics with the world transform reset (the graphics
// state is saved around it) and the view's dirty flag cleared. On another
// context the view stays dirty.
void DrawWidget(VSTGUI::CView& view, IDrawable& drawable, VSTGUI::CDrawContext* context);

// The widget setProperty: the named property reads the value; a name the
// widget lacks goes to the base view's setProperty. Exceptions pass on.
void SetWidgetProperty(VSTGUI::CView& view, const PropertyMap& properties, const std::string& name,
                       const picojson::value& value);

// A listener that only invalidates the view.
std::function<void()> InvalidatingListener(VSTGUI::CView& view);

}  // namespace halvex::vst
