#include "ui/controls/horizontal_layout.h"

#include <algorithm>

#include "ui/controls/scroll_bar.h"
#include "ui/core/attribute_values.h"

namespace Nimbo {

CHorizontalLayoutUI::CHorizontalLayoutUI()
    : separator_(LayoutAxis::Horizontal, *this, pos_, fixedWidth_) {}

const UIChar* CHorizontalLayoutUI::ClassName() const {
  return L"HorizontalLayoutUI";
}

void* CHorizontalLayoutUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"HorizontalLayout")) return this;
  return CContainerUI::QueryInterfaceByName(name);
}

UINT CHorizontalLayoutUI::ControlFlags() const {
  return IsEnabled() && separator_.Thickness() != 0 ? kControlFlagSetCursor : 0;
}

void CHorizontalLayoutUI::SetPos(const RECT& rect, bool invalidate) {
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
  const int vPos = vBar ? vScrollBar_->GetScrollPos() : 0;
  const int vRange = vBar ? vScrollBar_->GetScrollRange() : 0;
  const int hPos = hBar ? hScrollBar_->GetScrollPos() : 0;
  // Adjustable children share only the visible width, even with a horizontal bar.
  const CUISize available(rc.Width(), rc.Height() + vRange);

  // The width and height a child may ask for with `width` still free.
  const auto limitsOf = [&available](CControlUI* child, const CUIRect& padding, int width) {
    const int fixedWidth = child->FixedWidth();
    const int fixedHeight = child->FixedHeight();
    return CUISize(std::min(width, fixedWidth >= 1 ? fixedWidth : child->GetMaxWidth()),
                   std::min(available.cy - padding.top - padding.bottom,
                            fixedHeight >= 1 ? fixedHeight : child->GetMaxHeight()));
  };

  // Estimate: what the children with a width take, and how many share the rest.
  int estimated = 0;
  int adjustable = 0;
  int fixedSum = 0;
  int cyNeeded = 0;
  for (int i = 0; i < items_.Count(); ++i) {
    auto* child = static_cast<CControlUI*>(items_[i]);
    if (!child->IsVisible() || child->IsFloat()) continue;
    ++estimated;
    const CUIRect padding = child->GetPadding();
    CUISize size = child->DesiredSize(limitsOf(child, padding, available.cx));
    if (size.cx == 0) {
      ++adjustable;
    } else {
      size.cx = ClampToLimits(size.cx, child->GetMinWidth(), child->GetMaxWidth());
    }
    fixedSum += padding.left + padding.right + size.cx;
    if (size.cy < 1) size.cy = 0;
    size.cy = ClampToLimits(size.cy, child->GetMinHeight(), child->GetMaxHeight());
    cyNeeded = std::max(cyNeeded, padding.top + size.cy + padding.bottom);
  }
  fixedSum += childPadding_ * (estimated - 1);
  const int expand = adjustable > 0 ? std::max(0, (available.cx - fixedSum) / adjustable) : 0;

  // Placement, left to right.
  int remaining = available.cx;
  int x = rc.left - hPos;
  int fixedLeft = fixedSum;
  int placed = 0;
  int adjustableSeen = 0;
  int cxNeeded = 0;
  for (int i = 0; i < items_.Count(); ++i) {
    auto* child = static_cast<CControlUI*>(items_[i]);
    if (!child->IsVisible()) continue;
    if (child->IsFloat()) {
      PlaceFloatChild(i);
      continue;
    }
    ++placed;
    const CUIRect padding = child->GetPadding();
    remaining -= padding.left;
    const CUISize limits = limitsOf(child, padding, remaining);
    fixedLeft -= padding.left + padding.right;
    if (placed > 1) fixedLeft -= childPadding_;
    CUISize size = child->DesiredSize(limits);
    if (size.cx == 0) {
      ++adjustableSeen;
      size.cx = adjustableSeen == adjustable ? std::max(0, remaining - padding.right - fixedLeft)
                                             : expand;
      size.cx = ClampToLimits(size.cx, child->GetMinWidth(), child->GetMaxWidth());
    } else {
      size.cx = ClampToLimits(size.cx, child->GetMinWidth(), child->GetMaxWidth());
      fixedLeft -= size.cx;
    }
    int height = child->GetMaxHeight();
    if (height == 0) height = available.cy - padding.top - padding.bottom;
    if (height < 0) height = 0;
    if (height > limits.cy) height = limits.cy;
    if (height < child->GetMinHeight()) height = child->GetMinHeight();

    int top = 0;
    if (childVAlign_ == kChildAlignVCenter) {
      int center = (rc.top + rc.bottom) / 2;
      if (vBar) center += vRange / 2 - vPos;
      top = center - height / 2;
    } else if (childVAlign_ == kChildAlignBottom) {
      int edge = rc.bottom;
      if (vBar) edge += vRange - vPos;
      top = edge - padding.bottom - height;
    } else {
      top = rc.top - vPos + padding.top;
    }
    const int left = x + padding.left;
    child->SetPos(CUIRect(left, top, left + size.cx, top + height), false);

    x += size.cx + padding.left + padding.right + childPadding_;
    cxNeeded += size.cx + padding.left + padding.right;
    remaining -= size.cx + padding.right + childPadding_;
  }
  cxNeeded += childPadding_ * (estimated - 1);
  UpdateScrollBars(rc, cxNeeded, cyNeeded);
}

void CHorizontalLayoutUI::HandleEvent(UIEvent& event) {
  if (separator_.HandleEvent(event)) return;
  CContainerUI::HandleEvent(event);
}

void CHorizontalLayoutUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (NameIs(name, L"sepwidth")) {
    SetSepWidth(ParseIntValue(value));
  } else if (NameIs(name, L"sepimm")) {
    SetSepImmMode(ParseBoolValue(value));
  } else {
    CContainerUI::SetAttribute(name, value);
  }
}

void CHorizontalLayoutUI::PaintOverlay(Canvas& dc, const RECT& /*area*/) {
  separator_.PaintGhost(dc);
}

void CHorizontalLayoutUI::SetSepWidth(int width) {
  separator_.SetThickness(width);
}

int CHorizontalLayoutUI::GetSepWidth() const {
  return separator_.Thickness();
}

void CHorizontalLayoutUI::SetSepImmMode(bool immediate) {
  separator_.SetImmediate(immediate);
}

bool CHorizontalLayoutUI::IsSepImmMode() const {
  return separator_.IsImmediate();
}

bool CHorizontalLayoutUI::IsDraggingSeparator() const {
  return separator_.IsDragging();
}

}  // namespace Nimbo
