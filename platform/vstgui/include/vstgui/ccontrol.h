// VSTGUI stand-in: controls (a view with a tag, a value in [min, max] and a
// listener that hears of gestures and changes).
#pragma once

#include "vstgui/cview.h"

namespace VSTGUI {

class CControl;

class IControlListener {
 public:
  virtual ~IControlListener() = default;
  virtual void valueChanged(CControl* control) = 0;
  // A press with a modifier or a button other than the left one; nonzero
  // means the listener took care of it and the control leaves it alone.
  virtual int32 controlModifierClicked(CControl* /*control*/, CButtonState /*button*/) { return 0; }
  virtual void controlBeginEdit(CControl* /*control*/) {}
  virtual void controlEndEdit(CControl* /*control*/) {}
};

class CControl : public CView {
 public:
  CControl(const CRect& size, IControlListener* listener = nullptr, int32 tag = 0,
           CBitmap* background = nullptr);

  // Stores the value clamped to [min, max] (by comparisons, as VSTGUI does);
  // a change marks the control dirty.
  virtual void setValue(float value);
  float getValue() const { return value_; }
  virtual void setValueNormalized(float value);
  float getValueNormalized() const;
  virtual void setMin(float value) { min_ = value; }
  float getMin() const { return min_; }
  virtual void setMax(float value) { max_ = value; }
  float getMax() const { return max_; }
  float getRange() const { return max_ - min_; }
  virtual void setDefaultValue(float value) { default_value_ = value; }
  float getDefaultValue() const { return default_value_; }
  virtual void setWheelInc(float value) { wheel_inc_ = value; }
  float getWheelInc() const { return wheel_inc_; }

  virtual void setTag(int32 tag) { tag_ = tag; }
  int32 getTag() const { return tag_; }
  virtual void setListener(IControlListener* listener) { listener_ = listener; }
  IControlListener* getListener() const { return listener_; }

  // Tell the listener.
  virtual void valueChanged();
  virtual void beginEdit();
  virtual void endEdit();
  bool isEditing() const { return editing_ > 0; }

 protected:
  float value_ = 0.f;

 private:
  float min_ = 0.f;
  float max_ = 1.f;
  float default_value_ = 0.5f;
  float wheel_inc_ = 0.1f;
  int32 tag_;
  IControlListener* listener_;
  int32 editing_ = 0;
};

}  // namespace VSTGUI
