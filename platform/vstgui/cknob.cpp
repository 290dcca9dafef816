#include "vstgui/cknob.h"

namespace VSTGUI {

CKnob::CKnob(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
             CBitmap* handle, const CPoint& offset)
    : CControl(size, listener, tag, background), handle_(handle), offset_(offset) {}

// The system draws its knobs itself; this is only the background bitmap.
void CKnob::draw(CDrawContext* context) {
  if (CBitmap* bitmap = getDrawBackground()) bitmap->draw(context, getViewSize(), offset_, 1.f);
  setDirty(false);
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  beginEdit();
  dragging_ = true;
  drag_start_point_ = where;
  drag_start_value_ = getValueNormalized();
  return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const CButtonState& buttons) {
  if (!dragging_) return kMouseEventNotHandled;
  CCoord range = kLinearRange;
  if (buttons & kShift) range *= 4;
  float normalized = drag_start_value_ + static_cast<float>((drag_start_point_.y - where.y) / range);
  if (normalized < 0.f) normalized = 0.f;
  if (normalized > 1.f) normalized = 1.f;
  const float value = getMin() + normalized * getRange();
  if (value != value_) {
    value_ = value;  // stored as is: a drag is not quantised by setValue
    invalid();
    valueChanged();
  }
  return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint& where, const CButtonState& buttons) {
  if (!dragging_) return kMouseEventNotHandled;
  onMouseMoved(where, buttons);
  dragging_ = false;
  endEdit();
  return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseCancel() {
  if (!dragging_) return kMouseEventNotHandled;
  dragging_ = false;
  const float value = getMin() + drag_start_value_ * getRange();
  if (value != value_) {
    value_ = value;
    invalid();
    valueChanged();
  }
  endEdit();
  return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint& /*where*/, const float& distance, const CButtonState& /*buttons*/) {
  const float before = getValue();
  setValueNormalized(getValueNormalized() + distance * getWheelInc());
  if (getValue() != before) {
    invalid();
    beginEdit();
    valueChanged();
    endEdit();
  }
  return true;
}

}  // namespace VSTGUI
