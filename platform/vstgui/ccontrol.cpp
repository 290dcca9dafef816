#include "vstgui/ccontrol.h"

namespace VSTGUI {

CControl::CControl(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background)
    : CView(size), tag_(tag), listener_(listener) {
  setBackground(background);
}

void CControl::setValue(float value) {
  if (value < min_) value = min_;
  if (value > max_) value = max_;
  if (value != value_) {
    value_ = value;
    setDirty(true);
  }
}

void CControl::setValueNormalized(float value) {
  if (value > 1.f) value = 1.f;
  if (value < 0.f) value = 0.f;
  setValue(getRange() * value + min_);
}

float CControl::getValueNormalized() const {
  const float range = getRange();
  if (range == 0.f) return 0.f;
  return (value_ - min_) / range;
}

void CControl::valueChanged() {
  if (listener_ != nullptr) listener_->valueChanged(this);
}

// Edits nest (a wheel notch during a drag): the listener hears only of the
// outermost begin and end, so the host never sees a nested gesture. An end
// without a begin is dropped.
void CControl::beginEdit() {
  if (editing_++ == 0 && listener_ != nullptr) listener_->controlBeginEdit(this);
}

void CControl::endEdit() {
  if (editing_ == 0) return;
  if (--editing_ == 0 && listener_ != nullptr) listener_->controlEndEdit(this);
}

}  // namespace VSTGUI
