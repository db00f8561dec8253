// Rectangle arithmetic on RECT, the one home of these helpers for every layer. Edges
// follow Win32: left and top inside, right and bottom outside.
#pragma once

#include <algorithm>

#include "ui/base/win_types.h"

namespace Nimbo {

inline int WidthOf(const RECT& r) {
  return r.right - r.left;
}
inline int HeightOf(const RECT& r) {
  return r.bottom - r.top;
}
// No area: as wide or as high as nothing, or inside out.
inline bool IsEmptyRect(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}
inline bool ContainsPoint(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
// `r` with each edge moved inward by that edge of `insets` (a padding or an inset).
inline RECT InsetBy(const RECT& r, const RECT& insets) {
  return RECT{r.left + insets.left, r.top + insets.top, r.right - insets.right,
              r.bottom - insets.bottom};
}

// The common part of two rectangles; false (and an empty result) when they do not meet.
inline bool IntersectRects(RECT& out, const RECT& a, const RECT& b) {
  out = RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom)};
  if (IsEmptyRect(out)) {
    out = RECT{};
    return false;
  }
  return true;
}

inline bool RectsMeet(const RECT& a, const RECT& b) {
  RECT common;
  return IntersectRects(common, a, b);
}

}  // namespace Nimbo
