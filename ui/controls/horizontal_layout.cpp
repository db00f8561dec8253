#include "ui/controls/horizontal_layout.h"

#include <algorithm>
#include <cwchar>

#include "ui/controls/attribute_values.h"
#include "ui/controls/scroll_bar.h"
#include "ui/platform/win_constants.h"
#include "ui/platform/window_api.h"
#include "ui/render/renderer.h"
#include "ui/window/paint_manager.h"

namespace Nimbo {

namespace {

bool NameIs(const UIChar* name, const UIChar* expected) {
  return ::wcscasecmp(name, expected) == 0;
}

// The ghost strip of a separator being dragged: black at alpha 170.
constexpr DWORD kSeparatorGhostColor = 0xAA000000;

}  // namespace

CHorizontalLayoutUI::CHorizontalLayoutUI() = default;

const UIChar* CHorizontalLayoutUI::ClassName() const {
  return L"HorizontalLayoutUI";
}

void* CHorizontalLayoutUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"HorizontalLayout")) return this;
  return CContainerUI::QueryInterfaceByName(name);
}

UINT CHorizontalLayoutUI::ControlFlags() const {
  return IsEnabled() && sepWidth_ != 0 ? kControlFlagSetCursor : 0;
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
  if (sepWidth_ != 0) {
    switch (event.type) {
      case UIEventType::ButtonDown:
        if (IsEnabled()) {
          const CUIRect strip = SeparatorStrip(pos_);
          if (PtInRect(&strip, event.mouse)) {
            dragState_ |= kDragging;
            lastMouse_ = event.mouse;
            dragRect_ = pos_;
            if (!sepImmediate_ && manager_ != nullptr) manager_->AddOverlayPainter(this);
            return;
          }
        }
        break;
      case UIEventType::ButtonUp:
        if ((dragState_ & kDragging) != 0) {
          dragState_ &= ~kDragging;
          if (!sepImmediate_ && manager_ != nullptr) manager_->RemoveOverlayPainter(this);
          pos_ = dragRect_;
          RequestParentLayout();
          return;
        }
        break;
      case UIEventType::MouseMove:
        if ((dragState_ & kDragging) != 0) {
          DragTo(event.mouse);
          return;
        }
        break;
      case UIEventType::CursorRequest:
        if (IsEnabled()) {
          const CUIRect strip = SeparatorStrip(pos_);
          if (PtInRect(&strip, event.mouse)) {
            ::Nimbo::SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
            return;
          }
        }
        break;
      default:
        break;
    }
  }
  CContainerUI::HandleEvent(event);
}

void CHorizontalLayoutUI::DragTo(POINT point) {
  const int dx = point.x - lastMouse_.x;
  lastMouse_ = point;
  CUIRect rc = dragRect_;
  const int minWidth = GetMinWidth();
  const int maxWidth = GetMaxWidth();
  const int oldWidth = dragRect_.Width();
  if (sepWidth_ >= 0) {
    // The pointer has to be past the edge the way it moves, so the edge stays under it.
    if (dx > 0 && point.x < dragRect_.right + sepWidth_) return;
    if (dx < 0 && point.x > dragRect_.right) return;
    rc.right += dx;
    if (rc.Width() <= minWidth) {
      if (oldWidth <= minWidth) return;
      rc.right = rc.left + minWidth;
    }
    if (rc.Width() >= maxWidth) {
      if (oldWidth >= maxWidth) return;
      rc.right = rc.left + maxWidth;
    }
  } else {
    if (dx > 0 && point.x < dragRect_.left) return;
    if (dx < 0 && point.x > dragRect_.left + sepWidth_) return;
    rc.left += dx;
    if (rc.Width() <= minWidth) {
      if (oldWidth <= minWidth) return;
      rc.left = rc.right - minWidth;
    }
    if (rc.Width() >= maxWidth) {
      if (oldWidth >= maxWidth) return;
      rc.left = rc.right - maxWidth;
    }
  }
  CUIRect repaint = SeparatorStrip(dragRect_);
  dragRect_ = rc;
  fixedWidth_ = rc.Width();
  if (sepImmediate_) {
    pos_ = dragRect_;
    RequestParentLayout();
  } else {
    repaint.UnionWith(SeparatorStrip(dragRect_));
    repaint.UnionWith(SeparatorStrip(pos_));
    if (manager_ != nullptr) manager_->InvalidateArea(repaint);
  }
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
  if ((dragState_ & kDragging) == 0 || sepImmediate_) return;
  CRenderer::FillColor(dc, SeparatorStrip(dragRect_), kSeparatorGhostColor);
}

void CHorizontalLayoutUI::SetSepWidth(int width) {
  sepWidth_ = width;
}

int CHorizontalLayoutUI::GetSepWidth() const {
  return sepWidth_;
}

void CHorizontalLayoutUI::SetSepImmMode(bool immediate) {
  if (sepImmediate_ == immediate) return;
  if (immediate && (dragState_ & kDragging) != 0 && manager_ != nullptr) {
    manager_->RemoveOverlayPainter(this);
  }
  sepImmediate_ = immediate;
}

bool CHorizontalLayoutUI::IsSepImmMode() const {
  return sepImmediate_;
}

bool CHorizontalLayoutUI::IsDraggingSeparator() const {
  return (dragState_ & kDragging) != 0;
}

CUIRect CHorizontalLayoutUI::SeparatorStrip(const RECT& rect) const {
  // Unlike the vertical pane's, this strip is not clipped to the rectangle.
  CUIRect strip = rect;
  if (sepWidth_ >= 0) {
    strip.left = rect.right - sepWidth_;
  } else {
    strip.right = rect.left - sepWidth_;
  }
  return strip;
}

}  // namespace Nimbo
