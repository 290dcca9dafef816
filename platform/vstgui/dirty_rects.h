// Dirty areas of a window's frame in whole pixels: a short list whose
// touching rectangles are merged, so that a tick puts a few boxes into the
// window rather than one per invalidation.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "vstgui/crect.h"

namespace VSTGUI::dirty_rects {

// Beyond this many separate dirty rectangles they are merged into one.
constexpr std::size_t kMaxDirtyRects = 8;

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool empty() const { return width <= 0 || height <= 0; }
};

inline PixelRect Union(const PixelRect& a, const PixelRect& b) {
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

inline bool Touch(const PixelRect& a, const PixelRect& b) {
  return a.x <= b.right() && b.x <= a.right() && a.y <= b.bottom() && b.y <= a.bottom();
}

inline PixelRect Clip(const PixelRect& r, int width, int height) {
  const int x = std::max(r.x, 0), y = std::max(r.y, 0);
  return {x, y, std::min(r.right(), width) - x, std::min(r.bottom(), height) - y};
}

// A rectangle of frame coordinates grown to the whole pixels it touches.
inline PixelRect WholePixels(const CRect& rect) {
  const int left = static_cast<int>(std::floor(rect.left));
  const int top = static_cast<int>(std::floor(rect.top));
  const int right = static_cast<int>(std::ceil(rect.right));
  const int bottom = static_cast<int>(std::ceil(rect.bottom));
  return {left, top, right - left, bottom - top};
}

// Adds a rectangle to the list, merging what touches it.
inline void AddRect(std::vector<PixelRect>& list, PixelRect r) {
  if (r.empty()) return;
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (Touch(*it, r)) {
        r = Union(*it, r);
        list.erase(it);
        merged = true;
        break;
      }
    }
  }
  list.push_back(r);
  if (list.size() > kMaxDirtyRects) {
    PixelRect all = list.front();
    for (const PixelRect& p : list) all = Union(all, p);
    list.assign(1, all);
  }
}

}  // namespace VSTGUI::dirty_rects
