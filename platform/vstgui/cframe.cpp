#include "vstgui/cframe.h"

#include "gdiplus_api.h"
#include "dirty_rects.h"

namespace VSTGUI {

CFrame::CFrame(const CRect& size, VSTGUIEditorInterface* editor)
    : CViewContainer(size), editor_(editor), platform_frame_(MakeOffscreenPlatformFrame(*this)) {
  platform_frame_->setSize(size);
}

CFrame::~CFrame() {
  // The views go before the platform part that draws them.
  removeAll(true);
  mouse_over_view_ = nullptr;
  close();
}

namespace {

PlatformFrameMaker& FrameMaker() {
  static PlatformFrameMaker maker = nullptr;
  return maker;
}

}  // namespace

PlatformFrameMaker SetPlatformFrameMaker(PlatformFrameMaker maker) {
  PlatformFrameMaker previous = FrameMaker();
  FrameMaker() = maker;
  return previous;
}

bool CFrame::open(void* parent, PlatformType type, IPlatformFrameConfig* config) {
  if (open_) return false;
  if (config == nullptr && editor_ != nullptr) config = editor_->getPlatformFrameConfig();
  PlatformFrameMaker maker = FrameMaker() != nullptr ? FrameMaker() : &MakePlatformFrame;
  std::unique_ptr<IPlatformFrame> platform = maker(*this, type, config);
  if (platform == nullptr) return false;
  platform->setSize(getViewSize());
  if (!platform->open(parent, type)) return false;
  // The window's part takes over; what the old one knew of the mouse goes.
  platform_frame_ = std::move(platform);
  parent_window_ = parent;
  open_ = true;
  invalid();
  return true;
}

void CFrame::close() {
  if (!open_) return;
  platform_frame_->close();
  parent_window_ = nullptr;
  open_ = false;
}

bool CFrame::setSize(CCoord width, CCoord height) {
  const CRect& size = getViewSize();
  const CRect wanted(size.left, size.top, size.left + width, size.top + height);
  setViewSize(wanted, true);
  return getViewSize() == wanted;
}

void CFrame::setViewSize(const CRect& rect, bool invalid) {
  if (rect == getViewSize()) return;
  if (editor_ != nullptr) {
    const CRect old_size(getViewSize());
    if (!editor_->beforeSizeChange(rect, old_size)) return;
    // The host may have applied the size already, from inside its resize.
    if (rect == getViewSize()) return;
  }
  CViewContainer::setViewSize(rect, false);
  setMouseableArea(rect);
  platform_frame_->setSize(rect);
  if (invalid) this->invalid();
}

void CFrame::invalidRect(const CRect& rect) {
  CRect clipped(rect);
  clipped.bound(getViewSize());
  if (!clipped.isEmpty()) platform_frame_->invalidRect(clipped);
}

namespace {

// Views marked dirty (a control whose value was set) are redrawn at idle,
// as VSTGUI's frames do.
void InvalidateDirtyViews(CViewContainer& container) {
  for (CView* view : container.getChildren()) {
    if (!view->isVisible()) continue;
    if (auto* inner = dynamic_cast<CViewContainer*>(view)) {
      InvalidateDirtyViews(*inner);
    } else if (view->isDirty()) {
      view->invalid();
    }
  }
}

}  // namespace

void CFrame::idle() {
  InvalidateDirtyViews(*this);
  platform_frame_->idle();
}

bool CFrame::getCurrentMouseLocation(CPoint& where) const {
  return platform_frame_->getCurrentMousePosition(where);
}

void CFrame::updateMouseOver(CPoint& where, const CButtonState& buttons) {
  platform_frame_->setCurrentMousePosition(where);
  CView* view = getMouseViewAt(where);
  if (view == mouse_over_view_) return;
  if (mouse_over_view_ != nullptr) {
    CView* old_view = mouse_over_view_;
    mouse_over_view_ = nullptr;
    CPoint at(where);
    old_view->onMouseExited(at, buttons);
  }
  if (view != nullptr) {
    mouse_over_view_ = view;
    CPoint at(where);
    view->onMouseEntered(at, buttons);
  }
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons) {
  updateMouseOver(where, buttons);
  return CViewContainer::onMouseDown(where, buttons);
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons) {
  platform_frame_->setCurrentMousePosition(where);
  const CMouseEventResult result = CViewContainer::onMouseUp(where, buttons);
  updateMouseOver(where, 0);
  return result;
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons) {
  // While a view holds the mouse it gets the moves; the hover follows after.
  const CMouseEventResult result = CViewContainer::onMouseMoved(where, buttons);
  if (result == kMouseEventNotHandled) {
    updateMouseOver(where, buttons);
  } else {
    platform_frame_->setCurrentMousePosition(where);
  }
  return result;
}

bool CFrame::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
  CPoint at(where);
  updateMouseOver(at, buttons);
  return CViewContainer::onWheel(where, distance, buttons);
}

CMouseEventResult CFrame::onMouseExited(CPoint& where, const CButtonState& buttons) {
  if (mouse_over_view_ != nullptr) {
    CView* old_view = mouse_over_view_;
    mouse_over_view_ = nullptr;
    CPoint at(where);
    old_view->onMouseExited(at, buttons);
  }
  platform_frame_->forgetCurrentMousePosition();
  return kMouseEventHandled;
}

void CFrame::onViewRemoved(CView* view) {
  for (CView* v = mouse_over_view_; v != nullptr; v = v->getParentView()) {
    if (v == view) {
      mouse_over_view_ = nullptr;
      return;
    }
  }
}

namespace {

// The clip of a view: its area grown to whole pixels, so that nothing the view
// paints on a pixel it partly covers is cut.
Gdiplus::Rect PixelRect(const CRect& rect) {
  const dirty_rects::PixelRect p = dirty_rects::WholePixels(rect);
  return Gdiplus::Rect(p.x, p.y, p.width, p.height);
}

}  // namespace

void CFrame::drawRect(CDrawContext* context, const CRect& update_rect) {
  auto* gdiplus_context = dynamic_cast<GdiplusDrawContext*>(context);
  Gdiplus::Graphics* graphics = gdiplus_context != nullptr ? gdiplus_context->getGraphics() : nullptr;
  CRect area(update_rect);
  area.bound(getViewSize());
  if (graphics == nullptr || area.isEmpty()) return;

  // Frame pixels are world units: the views paint with an identity transform.
  const Gdiplus::GraphicsState state = graphics->Save();
  graphics->ResetTransform();
  const Gdiplus::Rect pixels = PixelRect(area);
  graphics->SetClip(pixels);
  // The background replaces what was there, transparency included.
  const CColor& color = getBackgroundColor();
  Gdiplus::SolidBrush background(Gdiplus::Color(color.alpha, color.red, color.green, color.blue));
  graphics->SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
  graphics->FillRectangle(&background, pixels);
  graphics->SetCompositingMode(Gdiplus::CompositingModeSourceOver);
  for (CView* view : getChildren()) {
    if (!view->isVisible() || !view->getViewSize().rectOverlap(area)) continue;
    CRect view_area(view->getViewSize());
    view_area.bound(area);
    graphics->ResetTransform();
    graphics->SetClip(PixelRect(view_area));
    view->drawRect(context, view_area);
    // Drawn whole: no longer dirty, whatever the view's own drawing did.
    if (view_area == view->getViewSize()) view->setDirty(false);
  }
  graphics->Restore(state);
  setDirty(false);
}

namespace {

// GDI+'s PNG encoder.
const CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

}  // namespace

Gdiplus::Bitmap* CFrame::render() {
  Gdiplus::Bitmap* bitmap = platform_frame_->getOffscreenBitmap();
  if (bitmap == nullptr) return nullptr;
  Gdiplus::Graphics graphics(bitmap);
  GdiplusDrawContext context(&graphics);
  drawRect(&context, getViewSize());
  return bitmap;
}

}  // namespace VSTGUI

namespace VSTGUI {

bool CFrame::saveAsPng(const std::string& path) {
  Gdiplus::Bitmap* bitmap = render();
  if (bitmap == nullptr || path.empty()) return false;
  // Paths from tests and tools are ASCII; GDI+ takes them wide.
  std::wstring wide_path;
  for (unsigned char c : path) wide_path.push_back(static_cast<wchar_t>(c));
  return bitmap->Save(wide_path.c_str(), &kPngEncoder, nullptr) == Gdiplus::Ok;
}

}  // namespace VSTGUI
