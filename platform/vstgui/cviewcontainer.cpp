#include "vstgui/cviewcontainer.h"

#include <algorithm>

#include "vstgui/ccontrol.h"

namespace VSTGUI {

CViewContainer::CViewContainer(const CRect& size) : CView(size) {}

CViewContainer::~CViewContainer() { removeAll(true); }

bool CViewContainer::addView(CView* view) {
  if (view == nullptr || view->isAttached()) return false;
  children_.push_back(view);
  view->attached(this);
  view->invalid();
  return true;
}

bool CViewContainer::removeView(CView* view, bool with_forget) {
  auto it = std::find(children_.begin(), children_.end(), view);
  if (it == children_.end()) return false;
  view->invalid();
  children_.erase(it);
  if (mouse_down_view_ == view) mouse_down_view_ = nullptr;
  view->removed(this);
  if (with_forget) view->forget();
  return true;
}

bool CViewContainer::removeAll(bool with_forget) {
  mouse_down_view_ = nullptr;
  // Last added first, so the top-most views go first.
  while (!children_.empty()) {
    CView* view = children_.back();
    children_.pop_back();
    view->removed(this);
    if (with_forget) view->forget();
  }
  return true;
}

CView* CViewContainer::getView(int32 index) const {
  if (index < 0 || index >= getNbViews()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

void CViewContainer::setBackgroundColor(const CColor& color) {
  if (color == background_color_) return;
  background_color_ = color;
  invalid();
}

CView* CViewContainer::getViewAt(const CPoint& where, GetViewOptions options) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    CView* view = *it;
    if (!view->isVisible() || !view->getViewSize().pointInside(where)) continue;
    if (options == GetViewOptions::kDeep) {
      if (auto* container = dynamic_cast<CViewContainer*>(view)) {
        if (CView* inner = container->getViewAt(where, options)) return inner;
      }
    }
    return view;
  }
  return nullptr;
}

CView* CViewContainer::getMouseViewAt(const CPoint& where) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    CView* view = *it;
    if (!view->isVisible() || !view->getMouseEnabled()) continue;
    if (auto* container = dynamic_cast<CViewContainer*>(view)) {
      if (!container->getViewSize().pointInside(where)) continue;
      if (CView* inner = container->getMouseViewAt(where)) return inner;
      continue;
    }
    if (view->getMouseableArea().pointInside(where)) return view;
  }
  return nullptr;
}

void CViewContainer::draw(CDrawContext* context) { drawRect(context, getViewSize()); }

void CViewContainer::drawBackgroundRect(CDrawContext* /*context*/, const CRect& /*rect*/) {}

void CViewContainer::drawRect(CDrawContext* context, const CRect& update_rect) {
  drawBackgroundRect(context, update_rect);
  for (CView* view : children_) {
    if (!view->isVisible() || !view->getViewSize().rectOverlap(update_rect)) continue;
    view->drawRect(context, CRect(view->getViewSize()).bound(update_rect));
  }
  setDirty(false);
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons) {
  CView* view = getMouseViewAt(where);
  if (view == nullptr) return kMouseEventNotHandled;
  // A press with a modifier or another button is first offered to a control's
  // listener; a listener that takes it keeps it from the control.
  if (auto* control = dynamic_cast<CControl*>(view)) {
    if (control->getListener() != nullptr &&
        (buttons.getModifierState() != 0 || (buttons.getButtonState() & ~kLButton) != 0)) {
      if (control->getListener()->controlModifierClicked(control, buttons) != 0) {
        return kMouseEventHandled;
      }
    }
  }
  const CMouseEventResult result = view->onMouseDown(where, buttons);
  if (result == kMouseEventHandled) mouse_down_view_ = view;
  return result;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons) {
  CView* view = mouse_down_view_;
  if (view == nullptr) return kMouseEventNotHandled;
  mouse_down_view_ = nullptr;
  return view->onMouseUp(where, buttons);
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons) {
  if (mouse_down_view_ == nullptr) return kMouseEventNotHandled;
  return mouse_down_view_->onMouseMoved(where, buttons);
}

CMouseEventResult CViewContainer::onMouseCancel() {
  CView* view = mouse_down_view_;
  mouse_down_view_ = nullptr;
  return view != nullptr ? view->onMouseCancel() : kMouseEventNotHandled;
}

bool CViewContainer::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
  CView* view = getMouseViewAt(where);
  return view != nullptr && view->onWheel(where, distance, buttons);
}

}  // namespace VSTGUI
