/*
 * Lays children out in a grid of equal-width cells, row by row. The column count comes from
 * itemsize's width when that is set, and otherwise from columns. Each row's height is the tallest
 * desired height among its children, measured by RowHeight when the row starts. Children are
 * centred in their cells and shifted by the scroll position, and only the content height goes to
 * the scroll bars.
 */
#include "ui/controls/tile_layout.h"

#include <algorithm>

#include "ui/base/rect.h"
#include "ui/controls/scroll_bar.h"
#include "ui/core/attribute_values.h"

namespace Nimbo {

namespace {

// The height a tile may grow to when its row is measured.
constexpr int kUnboundedHeight = 9999;

}  // namespace

CTileLayoutUI::CTileLayoutUI() = default;

const UIChar* CTileLayoutUI::ClassName() const {
  return L"TileLayoutUI";
}

void* CTileLayoutUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"TileLayout")) return this;
  return CContainerUI::QueryInterfaceByName(name);
}

void CTileLayoutUI::SetPos(const RECT& rect, bool invalidate) {
  CControlUI::SetPos(rect, invalidate);
  CUIRect rc = InsetBy(pos_, GetInset());
  if (items_.IsEmpty()) {
    // With no children, the scroll bars get zero extents.
    UpdateScrollBars(rc, 0, 0);
    return;
  }
  const bool vBar = IsVerticalBarShown();
  const bool hBar = IsHorizontalBarShown();
  if (vBar) rc.right -= vScrollBar_->FixedWidth();
  if (hBar) rc.bottom -= hScrollBar_->FixedHeight();
  // A view 500 wide with a scaled item width of 120 gives 4 columns; a set itemsize overrides the
  // columns attribute.
  if (itemSize_.cx > 0) columns_ = rc.Width() / Scale(itemSize_.cx);
  // A view narrower than one item still gets one column.
  if (columns_ == 0) columns_ = 1;
  // Cells share the view width plus any horizontal scroll range: 400 wide, range 0 and 4 columns
  // give cells 100 wide.
  const int cellWidth = (rc.Width() + GetScrollRange().cx) / columns_;

  const CUISize scrollPos = GetScrollPos();
  int rowTop = rc.top - scrollPos.cy;
  const int rowLeft = rc.left - scrollPos.cx;
  int x = rowLeft;
  int count = 0;
  int rowHeight = 0;
  int cyNeeded = 0;
  const int gap = GetChildPadding();
  const int halfPadding = gap / 2;
  PlaceChildren([&](int i, CControlUI& child) {
    // Each row's height is measured when its first cell is placed.
    if (count % columns_ == 0) rowHeight = RowHeight(i, cellWidth);

    const CUIRect padding = child.GetPadding();
    // Inner cell edges give up half the gap each, so neighbouring cells end up a full gap apart.
    CUIRect cell(x + padding.left + halfPadding, rowTop + padding.top,
                 x + cellWidth - padding.right - halfPadding, rowTop + rowHeight);
    // The first and last columns take their half back on the outer side, keeping the grid flush
    // with the edges: with gap 10 and cells 100 wide, the first cell spans 0 to 95 before padding.
    if (count % columns_ == 0) cell.left -= halfPadding;
    if ((count + 1) % columns_ == 0) cell.right += halfPadding;
    CUISize size = child.DesiredSize(CUISize(cell.Width(), cell.Height()));
    if (size.cx == 0) size.cx = cell.Width();
    if (size.cy == 0) size.cy = cell.Height();
    size.cx = ClampToLimits(size.cx, child.GetMinWidth(), child.GetMaxWidth());
    size.cy = ClampToLimits(size.cy, child.GetMinHeight(), child.GetMaxHeight());
    // A zero desired extent fills the cell; the clamped size is centred in it.
    const int left = (cell.left + cell.right - size.cx) / 2;
    const int top = (cell.top + cell.bottom - size.cy) / 2;
    child.SetPos(CUIRect(left, top, left + size.cx, top + size.cy), true);

    ++count;
    x += cellWidth;
    if (count % columns_ == 0) {
      x = rowLeft;
      // A full row wraps to the left and moves down by its height plus the gap.
      rowTop += gap + rowHeight;
      rowHeight = 0;
    }
    // The bottom of the latest cell in content coordinates, with the scroll offset added back.
    cyNeeded = cell.bottom - rc.top + scrollPos.cy;
  });
  // A horizontal extent of 0 is passed; only the height is reported.
  UpdateScrollBars(rc, 0, cyNeeded);
}

int CTileLayoutUI::RowHeight(int first, int cellWidth) const {
  const int gap = GetChildPadding();
  int height = 0;
  int column = 0;
  // Looks at up to columns_ children from `first`, skipping hidden and float ones.
  for (int i = first; i < items_.Count() && column < columns_; ++i) {
    auto* child = static_cast<CControlUI*>(items_[i]);
    if (!child->IsVisible() || child->IsFloat()) continue;
    const CUIRect padding = child->GetPadding();
    const bool outer = column == 0 || column == columns_ - 1;
    // The width a child would get in its cell, less its padding and its share of the gap, half for
    // the outer columns.
    int offered = cellWidth - padding.left - padding.right - (outer ? gap / 2 : gap);
    offered = ClampToLimits(offered, child->GetMinWidth(), child->GetMaxWidth());
    CUISize size = child->DesiredSize(CUISize(offered, kUnboundedHeight));
    size.cx = ClampToLimits(size.cx, child->GetMinWidth(), child->GetMaxWidth());
    size.cy = ClampToLimits(size.cy, child->GetMinHeight(), child->GetMaxHeight());
    // The height includes the child's vertical padding.
    height = std::max(height, size.cy + padding.top + padding.bottom);
    ++column;
  }
  return height;
}

void CTileLayoutUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (NameIs(name, L"itemsize")) {
    SetItemSize(ParseSizeValue(value));
  } else if (NameIs(name, L"columns")) {
    SetColumns(ParseIntValue(value));
  } else {
    CContainerUI::SetAttribute(name, value);
  }
}

void CTileLayoutUI::SetItemSize(SIZE size) {
  // An unchanged size skips the relayout.
  if (itemSize_.cx == size.cx && itemSize_.cy == size.cy) return;
  itemSize_ = size;
  RequestLayout();
}

void CTileLayoutUI::SetColumns(int columns) {
  // Zero and negative counts are ignored.
  if (columns <= 0) return;
  columns_ = columns;
  RequestLayout();
}

}  // namespace Nimbo
