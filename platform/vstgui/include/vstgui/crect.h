// VSTGUI stand-in: an axis-aligned rectangle in frame pixels (right and bottom
// exclusive, as VSTGUI measures them). Nothing is reordered on construction.
#pragma once

#include <algorithm>

#include "vstgui/cpoint.h"

namespace VSTGUI {

struct CRect {
  CCoord left = 0;
  CCoord top = 0;
  CCoord right = 0;
  CCoord bottom = 0;

  constexpr CRect() = default;
  constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}
  // From an origin and a size, as VSTGUI's CRect (origin, size) does.
  constexpr CRect(const CPoint& origin, const CPoint& size)
      : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y) {}

  constexpr CCoord getWidth() const { return right - left; }
  constexpr CCoord getHeight() const { return bottom - top; }
  constexpr CPoint getTopLeft() const { return CPoint(left, top); }
  constexpr CPoint getSize() const { return CPoint(getWidth(), getHeight()); }
  constexpr CPoint getCenter() const { return CPoint(left + getWidth() / 2, top + getHeight() / 2); }
  constexpr bool isEmpty() const { return !(right > left) || !(bottom > top); }

  constexpr CRect& setWidth(CCoord width) {
    right = left + width;
    return *this;
  }
  constexpr CRect& setHeight(CCoord height) {
    bottom = top + height;
    return *this;
  }
  constexpr CRect& offset(CCoord dx, CCoord dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    return *this;
  }
  constexpr CRect& offset(const CPoint& delta) { return offset(delta.x, delta.y); }
  // Grows the rectangle by dx on the left and right and dy on top and bottom.
  constexpr CRect& extend(CCoord dx, CCoord dy) {
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
    return *this;
  }
  constexpr CRect& inset(CCoord dx, CCoord dy) { return extend(-dx, -dy); }

  constexpr bool pointInside(const CPoint& where) const {
    return where.x >= left && where.x < right && where.y >= top && where.y < bottom;
  }
  constexpr bool rectOverlap(const CRect& other) const {
    return right > other.left && left < other.right && bottom > other.top && top < other.bottom;
  }
  // Intersection; an empty result when the two do not overlap.
  constexpr CRect& bound(const CRect& other) {
    left = std::max(left, other.left);
    top = std::max(top, other.top);
    right = std::min(right, other.right);
    bottom = std::min(bottom, other.bottom);
    if (right < left) right = left;
    if (bottom < top) bottom = top;
    return *this;
  }
  // Smallest rectangle holding both; an empty operand counts as nothing.
  constexpr CRect& unite(const CRect& other) {
    if (other.isEmpty()) return *this;
    if (isEmpty()) return *this = other;
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
    return *this;
  }

  constexpr bool operator==(const CRect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
  constexpr bool operator!=(const CRect& other) const { return !(*this == other); }
};

}  // namespace VSTGUI
