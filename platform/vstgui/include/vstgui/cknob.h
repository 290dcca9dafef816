// VSTGUI stand-in: the rotary knob's value handling. Angles are radians,
// measured from the positive x axis, clockwise on the screen.
//
// Mouse: a left press begins an edit; dragging up raises the value and down
// lowers it, the whole range over kLinearRange pixels (a quarter with Shift
// held); the value is stored directly, without setValue; release ends the edit.
// Wheel: one notch moves the value by the wheel increment through
// setValueNormalized, inside one edit.
#pragma once

#include "vstgui/ccontrol.h"

namespace VSTGUI {

class CKnob : public CControl, public IFocusDrawing, public IDependency {
 public:
  static constexpr CCoord kLinearRange = 200.0;

  CKnob(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
        CBitmap* handle, const CPoint& offset = CPoint(0, 0));

  virtual void setStartAngle(float angle) { start_angle_ = angle; }
  float getStartAngle() const { return start_angle_; }
  virtual void setRangeAngle(float angle) { range_angle_ = angle; }
  float getRangeAngle() const { return range_angle_; }
  CBitmap* getHandleBitmap() const { return handle_; }
  const CPoint& getOffset() const { return offset_; }

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseCancel() override;
  bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;

 private:
  float start_angle_ = 3.14159265f * 0.75f;
  float range_angle_ = 3.14159265f * 1.5f;
  CBitmap* handle_;
  CPoint offset_;
  bool dragging_ = false;
  CPoint drag_start_point_;
  float drag_start_value_ = 0.f;
};

}  // namespace VSTGUI
