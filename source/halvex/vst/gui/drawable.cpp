#include "halvex/vst/gui/drawable.h"

#include "gdiplus_api.h"

#include "halvex/vst/gui/properties.h"
#include "vstgui/cview.h"

namespace halvex::vst {

Gdiplus::Graphics* GraphicsOf(VSTGUI::CDrawContext* context) {
  auto* gdiplus_context = dynamic_cast<VSTGUI::GdiplusDrawContext*>(context);
  return gdiplus_context != nullptr ? gdiplus_context->getGraphics() : nullptr;
}

void DrawWidget(VSTGUI::CView& view, IDrawable& drawable, VSTGUI::CDrawContext* context) {
  if (VSTGUI::CBitmap* background = view.getDrawBackground()) {
    background->draw(context, view.getViewSize(), VSTGUI::CPoint(0, 0), 1.f);
  }
  Gdiplus::Graphics* graphics = GraphicsOf(context);
  if (graphics == nullptr) return;
  const Gdiplus::GraphicsState state = graphics->Save();
  graphics->ResetTransform();
  try {
    drawable.drawGraphics(*graphics);
  } catch (...) {
    // Drawing runs inside the host's paint handling: nothing may leave it.
  }
  graphics->Restore(state);
  view.setDirty(false);
}

void SetWidgetProperty(VSTGUI::CView& view, const PropertyMap& properties, const std::string& name,
                       const picojson::value& value) {
  const auto found = properties.find(name);
  if (found != properties.end()) {
    found->second->setFromJson(value);
    return;
  }
  view.VSTGUI::CView::setProperty(name, value);
}

std::function<void()> InvalidatingListener(VSTGUI::CView& view) {
  return [&view] { view.invalid(); };
}

}  // namespace halvex::vst
