#include "ui/controls/vertical_layout.h"

#include <algorithm>

#include "ui/controls/scroll_bar.h"
#include "ui/core/attribute_values.h"

namespace Nimbo {

CVerticalLayoutUI::CVerticalLayoutUI()
    : separator_(LayoutAxis::Vertical, *this, pos_, fixedHeight_) {}

const UIChar* CVerticalLayoutUI::ClassName() const {
  return L"VerticalLayoutUI";
}

void* CVerticalLayoutUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"VerticalLayout")) return this;
  return CContainerUI::QueryInterfaceByName(name);
}

UINT CVerticalLayoutUI::ControlFlags() const {
  return IsEnabled() && separator_.Thickness() != 0 ? kControlFlagSetCursor : 0;
}

void CVerticalLayoutUI::SetPos(const RECT& rect, bool invalidate) {
  CControlUI::SetPos(rect, invalidate);
  const CUIRect inset = GetInset();
  CUIRect rc(pos_.left + inset.left, pos_.top + inset.top, pos_.right - inset.right,
             pos_.bottom - inset.bottom);
  const bool vBar = IsVerticalBarShown();
  const bool hBar = IsHorizontalBarShown();
  if (vBar) rc.right -= vScrollBar_->FixedWidth();
  if (hBar) rc.bottom -= hScrollBar_->FixedHeight();
  if (items_.IsEmpty()) {
    UpdateScrollBars(rc, 0, 0);
    return;
  }
  const int hPos = hBar ? hScrollBar_->GetScrollPos() : 0;
  const int hRange = hBar ? hScrollBar_->GetScrollRange() : 0;
  const int vPos = vBar ? vScrollBar_->GetScrollPos() : 0;
  const CUISize available(rc.Width() + hRange,
                          rc.Height() + (vBar ? vScrollBar_->GetScrollRange() : 0));

  // The width and height a child may ask for with `height` still free.
  const auto limitsOf = [&available](CControlUI* child, const CUIRect& padding, int height) {
    const int fixedWidth = child->FixedWidth();
    const int fixedHeight = child->FixedHeight();
    return CUISize(std::min(available.cx - padding.left - padding.right,
                            fixedWidth >= 1 ? fixedWidth : child->GetMaxWidth()),
                   std::min(height, fixedHeight >= 1 ? fixedHeight : child->GetMaxHeight()));
  };

  // Estimate: what the children with a height take, and how many share the rest.
  int estimated = 0;
  int adjustable = 0;
  int fixedSum = 0;
  int cxNeeded = 0;
  for (int i = 0; i < items_.Count(); ++i) {
    auto* child = static_cast<CControlUI*>(items_[i]);
    if (!child->IsVisible() || child->IsFloat()) continue;
    ++estimated;
    const CUIRect padding = child->GetPadding();
    CUISize size = child->DesiredSize(limitsOf(child, padding, available.cy));
    if (size.cy == 0) {
      ++adjustable;
    } else {
      size.cy = ClampToLimits(size.cy, child->GetMinHeight(), child->GetMaxHeight());
    }
    fixedSum += padding.top + padding.bottom + size.cy;
    if (size.cx < 1) size.cx = 0;
    size.cx = ClampToLimits(size.cx, child->GetMinWidth(), child->GetMaxWidth());
    cxNeeded = std::max(cxNeeded, padding.left + size.cx + padding.right);
  }
  fixedSum += childPadding_ * (estimated - 1);
  const int expand = adjustable > 0 ? std::max(0, (available.cy - fixedSum) / adjustable) : 0;

  // Placement, top to bottom.
  int remaining = available.cy;
  int y = rc.top - vPos;
  int fixedLeft = fixedSum;
  int placed = 0;
  int adjustableSeen = 0;
  int cyNeeded = 0;
  for (int i = 0; i < items_.Count(); ++i) {
    auto* child = static_cast<CControlUI*>(items_[i]);
    if (!child->IsVisible()) continue;
    if (child->IsFloat()) {
      PlaceFloatChild(i);
      continue;
    }
    ++placed;
    const CUIRect padding = child->GetPadding();
    remaining -= padding.top;
    const CUISize limits = limitsOf(child, padding, remaining);
    fixedLeft -= padding.top + padding.bottom;
    if (placed > 1) fixedLeft -= childPadding_;
    CUISize size = child->DesiredSize(limits);
    if (size.cy == 0) {
      ++adjustableSeen;
      size.cy = adjustableSeen == adjustable ? std::max(0, remaining - padding.bottom - fixedLeft)
                                             : expand;
      size.cy = ClampToLimits(size.cy, child->GetMinHeight(), child->GetMaxHeight());
    } else {
      size.cy = ClampToLimits(size.cy, child->GetMinHeight(), child->GetMaxHeight());
      fixedLeft -= size.cy;
    }
    int width = child->GetMaxWidth();
    if (width == 0) width = available.cx - padding.left - padding.right;
    if (width < 0) width = 0;
    if (width > limits.cx) width = limits.cx;
    if (width < child->GetMinWidth()) width = child->GetMinWidth();

    int left = 0;
    if (childAlign_ == kChildAlignCenter) {
      int center = (rc.left + rc.right) / 2;
      if (hBar) center += hRange / 2 - hPos;
      left = center - width / 2;
    } else if (childAlign_ == kChildAlignRight) {
      int edge = rc.right;
      if (hBar) edge += hRange - hPos;
      left = edge - padding.right - width;
    } else {
      left = rc.left - hPos + padding.left;
    }
    const int top = y + padding.top;
    child->SetPos(CUIRect(left, top, left + width, top + size.cy), false);

    y += size.cy + padding.top + padding.bottom + childPadding_;
    cyNeeded += size.cy + padding.top + padding.bottom;
    remaining -= size.cy + padding.bottom + childPadding_;
  }
  cyNeeded += childPadding_ * (estimated - 1);
  UpdateScrollBars(rc, cxNeeded, cyNeeded);
}

void CVerticalLayoutUI::HandleEvent(UIEvent& event) {
  if (separator_.HandleEvent(event)) return;
  CContainerUI::HandleEvent(event);
}

void CVerticalLayoutUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (NameIs(name, L"sepheight")) {
    SetSepHeight(ParseIntValue(value));
  } else if (NameIs(name, L"sepimm")) {
    SetSepImmMode(ParseBoolValue(value));
  } else {
    CContainerUI::SetAttribute(name, value);
  }
}

void CVerticalLayoutUI::PaintOverlay(Canvas& dc, const RECT& /*area*/) {
  separator_.PaintGhost(dc);
}

void CVerticalLayoutUI::SetSepHeight(int height) {
  separator_.SetThickness(height);
}

int CVerticalLayoutUI::GetSepHeight() const {
  return separator_.Thickness();
}

void CVerticalLayoutUI::SetSepImmMode(bool immediate) {
  separator_.SetImmediate(immediate);
}

bool CVerticalLayoutUI::IsSepImmMode() const {
  return separator_.IsImmediate();
}

bool CVerticalLayoutUI::IsDraggingSeparator() const {
  return separator_.IsDragging();
}

}  // namespace Nimbo
