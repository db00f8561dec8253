// Plain rectangle, size and point records. Each is its platform record (RECT, SIZE,
// POINT) with helpers, so it passes wherever the platform layer takes one.
#pragma once

#include <cstdint>

#include "ui/base/rect.h"
#include "ui/base/win_types.h"

namespace Nimbo {

struct CUIRect : RECT {
  CUIRect() = default;
  CUIRect(int32_t l, int32_t t, int32_t r, int32_t b) : RECT{l, t, r, b} {}
  CUIRect(const RECT& rect) : RECT(rect) {}  // NOLINT: same layout, converts freely

  int32_t Width() const { return WidthOf(*this); }
  int32_t Height() const { return HeightOf(*this); }
  // Grows to cover other too; empty rectangles get no special treatment.
  void UnionWith(const RECT& other);
  // Shifts so that left and top become 0.
  void MoveToOrigin() { Offset(-left, -top); }
  void Offset(int32_t dx, int32_t dy);
  // Moves every edge inward: left and top by (dx, dy), right and bottom by (-dx, -dy).
  void Deflate(int32_t dx, int32_t dy);

  bool operator==(const CUIRect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
};

struct CUISize : SIZE {
  CUISize() = default;
  CUISize(int32_t width, int32_t height) : SIZE{width, height} {}
  CUISize(const SIZE& size) : SIZE(size) {}  // NOLINT: same layout, converts freely

  bool operator==(const CUISize& other) const { return cx == other.cx && cy == other.cy; }
};

struct CUIPoint : POINT {
  CUIPoint() = default;
  CUIPoint(int32_t px, int32_t py) : POINT{px, py} {}
  CUIPoint(const POINT& point) : POINT(point) {}  // NOLINT: same layout, converts freely

  bool operator==(const CUIPoint& other) const { return x == other.x && y == other.y; }
};

static_assert(sizeof(CUIRect) == sizeof(RECT) && sizeof(CUISize) == sizeof(SIZE) &&
              sizeof(CUIPoint) == sizeof(POINT));

}  // namespace Nimbo
