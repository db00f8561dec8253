// LayoutAxis: the axis a box layout stacks its children along (its main axis), and the
// reads and builds of geometry along an axis that let one algorithm serve rows and
// columns: the same code runs on (width, height) for a row and (height, width) for a
// column.
#pragma once

#include "ui/base/win_types.h"
#include "ui/core/geometry.h"
#include "ui/engine/control.h"

namespace Nimbo {

enum class LayoutAxis { Vertical, Horizontal };

constexpr LayoutAxis CrossAxis(LayoutAxis axis) {
  return axis == LayoutAxis::Vertical ? LayoutAxis::Horizontal : LayoutAxis::Vertical;
}

// ---- Points and sizes -----------------------------------------------------------------

inline int Along(LayoutAxis axis, POINT point) {
  return axis == LayoutAxis::Vertical ? point.y : point.x;
}
inline int Along(LayoutAxis axis, const SIZE& size) {
  return axis == LayoutAxis::Vertical ? size.cy : size.cx;
}
inline int& Along(LayoutAxis axis, SIZE& size) {
  return axis == LayoutAxis::Vertical ? size.cy : size.cx;
}
// The size that is `along` long on `axis` and `across` on the other.
inline CUISize SizeAlong(LayoutAxis axis, int along, int across) {
  return axis == LayoutAxis::Vertical ? CUISize(across, along) : CUISize(along, across);
}

// ---- Rectangles -----------------------------------------------------------------------

// The edge where `axis` starts (top or left) and the one where it ends (bottom or right).
// For a margin record they are the margins before and after the content.
inline int StartEdge(LayoutAxis axis, const RECT& rect) {
  return axis == LayoutAxis::Vertical ? rect.top : rect.left;
}
inline int& StartEdge(LayoutAxis axis, RECT& rect) {
  return axis == LayoutAxis::Vertical ? rect.top : rect.left;
}
inline int EndEdge(LayoutAxis axis, const RECT& rect) {
  return axis == LayoutAxis::Vertical ? rect.bottom : rect.right;
}
inline int& EndEdge(LayoutAxis axis, RECT& rect) {
  return axis == LayoutAxis::Vertical ? rect.bottom : rect.right;
}
inline int LengthAlong(LayoutAxis axis, const RECT& rect) {
  return EndEdge(axis, rect) - StartEdge(axis, rect);
}
// Both margins of a margin record on `axis`.
inline int MarginsAlong(LayoutAxis axis, const RECT& margins) {
  return StartEdge(axis, margins) + EndEdge(axis, margins);
}
// The rectangle spanning [start, end) on `axis` and [crossStart, crossEnd) on the other.
inline CUIRect RectAlong(LayoutAxis axis, int start, int end, int crossStart, int crossEnd) {
  return axis == LayoutAxis::Vertical ? CUIRect(crossStart, start, crossEnd, end)
                                      : CUIRect(start, crossStart, end, crossEnd);
}

// ---- A control's limits ---------------------------------------------------------------

inline int FixedLengthAlong(LayoutAxis axis, const CControlUI& control) {
  return axis == LayoutAxis::Vertical ? control.FixedHeight() : control.FixedWidth();
}
inline int MinLengthAlong(LayoutAxis axis, const CControlUI& control) {
  return axis == LayoutAxis::Vertical ? control.GetMinHeight() : control.GetMinWidth();
}
inline int MaxLengthAlong(LayoutAxis axis, const CControlUI& control) {
  return axis == LayoutAxis::Vertical ? control.GetMaxHeight() : control.GetMaxWidth();
}

}  // namespace Nimbo
