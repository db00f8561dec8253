/*
 * Edits CUIRect edges in place: union takes the outer edges, Offset shifts all four, Deflate pulls
 * them inward without clamping.
 */
#include "ui/core/geometry.h"

#include <algorithm>

namespace Nimbo {

void CUIRect::UnionWith(const RECT& other) {
  left = std::min(left, other.left);
  top = std::min(top, other.top);
  right = std::max(right, other.right);
  bottom = std::max(bottom, other.bottom);
}

void CUIRect::Offset(int32_t dx, int32_t dy) {
  left += dx;
  right += dx;
  top += dy;
  bottom += dy;
}

// Deflate(3, 2) turns {0,0,10,10} into {3,2,7,8}.
void CUIRect::Deflate(int32_t dx, int32_t dy) {
  left += dx;
  top += dy;
  right -= dx;
  bottom -= dy;
}

}  // namespace Nimbo
