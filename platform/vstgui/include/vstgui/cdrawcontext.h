// VSTGUI stand-in: draw contexts. The editor only draws through GDI+, so the
// one concrete context hands out a GDI+ graphics object.
#pragma once

#include "vstgui/crect.h"
#include "vstgui/vstguibase.h"

namespace Gdiplus {
class Graphics;
}

namespace VSTGUI {

class CDrawContext : public CBaseObject {
 public:
  CDrawContext() = default;
};

class GdiplusDrawContext : public CDrawContext {
 public:
  // Not owning: the graphics object belongs to whoever made the context.
  explicit GdiplusDrawContext(Gdiplus::Graphics* graphics) : graphics_(graphics) {}
  Gdiplus::Graphics* getGraphics() const { return graphics_; }

 private:
  Gdiplus::Graphics* graphics_;
};

// Bitmaps are not used by this system; views can hold one, and drawing it is a
// no-op unless a derived class says otherwise.
class CBitmap : public CBaseObject {
 public:
  virtual void draw(CDrawContext* /*context*/, const CRect& /*rect*/, const CPoint& /*offset*/,
                    float /*alpha*/) {}
};

}  // namespace VSTGUI
