// VSTGUI stand-in: the reference-counted base object, messages, colours and
// the mouse-button state.
#pragma once

#include <cstdint>

namespace VSTGUI {

using int32 = std::int32_t;
using uint32 = std::uint32_t;
using uint8 = std::uint8_t;
using IdStringPtr = const char*;

enum CMessageResult { kMessageUnknown = 0, kMessageNotified = 1 };

enum CMouseEventResult {
  kMouseEventNotImplemented = 0,
  kMouseEventHandled,
  kMouseEventNotHandled,
  kMouseDownEventHandledButDontNeedMovedOrUpEvents,
};

// Counted object: starts with one reference, deleted when the last one goes.
class CBaseObject {
 public:
  CBaseObject() = default;
  virtual ~CBaseObject() = default;
  CBaseObject(const CBaseObject&) = delete;
  CBaseObject& operator=(const CBaseObject&) = delete;

  virtual void remember() { ++reference_count_; }
  virtual void forget() {
    if (--reference_count_ == 0) delete this;
  }
  int32 getNbReference() const { return reference_count_; }

  virtual CMessageResult notify(CBaseObject* /*sender*/, IdStringPtr /*message*/) {
    return kMessageUnknown;
  }

 private:
  int32 reference_count_ = 1;
};

// Empty bases that CKnob carries, as VSTGUI's does.
class IFocusDrawing {
 public:
  virtual ~IFocusDrawing() = default;
};
class IDependency {
 public:
  virtual ~IDependency() = default;
};

struct CColor {
  uint8 red = 0;
  uint8 green = 0;
  uint8 blue = 0;
  uint8 alpha = 255;

  constexpr CColor() = default;
  constexpr CColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) : red(r), green(g), blue(b), alpha(a) {}
  constexpr bool operator==(const CColor& other) const {
    return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
  }
  constexpr bool operator!=(const CColor& other) const { return !(*this == other); }
};

// The three buttons and Shift and Control sit where the track buttons look
// (mask 0x30e); the other modifiers, double click and buttons 4 and 5 lie
// outside that mask.
enum CButton : int32 {
  kLButton = 1 << 1,
  kMButton = 1 << 2,
  kRButton = 1 << 3,
  kDoubleClick = 1 << 4,
  kButton4 = 1 << 5,
  kButton5 = 1 << 6,
  kShift = 1 << 8,
  kControl = 1 << 9,
  kAlt = 1 << 10,
  kApple = 1 << 11,
};

class CButtonState {
 public:
  static constexpr int32 kButtonMask = kLButton | kMButton | kRButton | kButton4 | kButton5;
  static constexpr int32 kModifierMask = kShift | kControl | kAlt | kApple;

  constexpr CButtonState(int32 state = 0) : state_(state) {}

  constexpr int32 getButtonState() const { return state_ & kButtonMask; }
  constexpr int32 getModifierState() const { return state_ & kModifierMask; }
  // Only the left button pressed (modifiers may be held).
  constexpr bool isLeftButton() const { return getButtonState() == kLButton; }
  constexpr bool isRightButton() const { return getButtonState() == kRButton; }
  constexpr bool isDoubleClick() const { return (state_ & kDoubleClick) != 0; }

  constexpr int32 operator&(int32 mask) const { return state_ & mask; }
  constexpr int32 operator|(int32 mask) const { return state_ | mask; }
  constexpr CButtonState& operator|=(int32 mask) {
    state_ |= mask;
    return *this;
  }
  constexpr bool operator==(const CButtonState& other) const { return state_ == other.state_; }
  constexpr bool operator!=(const CButtonState& other) const { return state_ != other.state_; }
  constexpr operator int32() const { return state_; }

 private:
  int32 state_;
};

}  // namespace VSTGUI
