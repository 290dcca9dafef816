// VSTGUI stand-in: a point in frame pixels.
#pragma once

namespace VSTGUI {

using CCoord = double;

struct CPoint {
  CCoord x = 0;
  CCoord y = 0;

  constexpr CPoint() = default;
  constexpr CPoint(CCoord x_value, CCoord y_value) : x(x_value), y(y_value) {}

  constexpr CPoint& offset(CCoord dx, CCoord dy) {
    x += dx;
    y += dy;
    return *this;
  }
  constexpr CPoint& operator+=(const CPoint& other) { return offset(other.x, other.y); }
  constexpr CPoint& operator-=(const CPoint& other) { return offset(-other.x, -other.y); }
  constexpr CPoint operator+(const CPoint& other) const { return CPoint(x + other.x, y + other.y); }
  constexpr CPoint operator-(const CPoint& other) const { return CPoint(x - other.x, y - other.y); }
  constexpr bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
  constexpr bool operator!=(const CPoint& other) const { return !(*this == other); }
};

}  // namespace VSTGUI
