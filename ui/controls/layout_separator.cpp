#include "ui/controls/layout_separator.h"

#include "ui/base/win_constants.h"
#include "ui/engine/control.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/window_api.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

// The ghost strip of a separator being dragged: black at alpha 170.
constexpr DWORD kGhostColor = 0xAA000000;

}  // namespace

CLayoutSeparator::CLayoutSeparator(LayoutAxis axis, CControlUI& layout, CUIRect& pos,
                                   int& fixedLength)
    : axis_(axis), layout_(layout), pos_(pos), fixedLength_(fixedLength) {}

void CLayoutSeparator::SetThickness(int thickness) {
  thickness_ = thickness;
}

int CLayoutSeparator::Thickness() const {
  return thickness_;
}

void CLayoutSeparator::SetImmediate(bool immediate) {
  if (immediate_ == immediate) return;
  CPaintManagerUI* manager = layout_.GetManager();
  if (immediate && IsDragging() && manager != nullptr) manager->RemoveOverlayPainter(&layout_);
  immediate_ = immediate;
}

bool CLayoutSeparator::IsImmediate() const {
  return immediate_;
}

bool CLayoutSeparator::IsDragging() const {
  return (dragState_ & kDragging) != 0;
}

bool CLayoutSeparator::HandleEvent(const UIEvent& event) {
  if (thickness_ == 0) return false;
  CPaintManagerUI* manager = layout_.GetManager();
  switch (event.type) {
    case UIEventType::ButtonDown: {
      if (!layout_.IsEnabled()) return false;
      const CUIRect strip = Strip(pos_);
      if (!PtInRect(&strip, event.mouse)) return false;
      dragState_ |= kDragging;
      lastMouse_ = event.mouse;
      dragRect_ = pos_;
      if (!immediate_ && manager != nullptr) manager->AddOverlayPainter(&layout_);
      return true;
    }
    case UIEventType::ButtonUp:
      if (!IsDragging()) return false;
      dragState_ &= ~kDragging;
      if (!immediate_ && manager != nullptr) manager->RemoveOverlayPainter(&layout_);
      pos_ = dragRect_;
      layout_.RequestParentLayout();
      return true;
    case UIEventType::MouseMove:
      if (!IsDragging()) return false;
      DragTo(event.mouse);
      return true;
    case UIEventType::CursorRequest: {
      if (!layout_.IsEnabled()) return false;
      const CUIRect strip = Strip(pos_);
      if (!PtInRect(&strip, event.mouse)) return false;
      const int cursor = axis_ == LayoutAxis::Vertical ? IDC_SIZENS : IDC_SIZEWE;
      ::Nimbo::SetCursor(LoadCursorW(nullptr, cursor));
      return true;
    }
    default:
      return false;
  }
}

void CLayoutSeparator::PaintGhost(Canvas& dc) const {
  if (!IsDragging() || immediate_) return;
  CRenderer::FillColor(dc, Strip(dragRect_), kGhostColor);
}

CUIRect CLayoutSeparator::Strip(const RECT& rect) const {
  CUIRect strip = rect;
  if (thickness_ >= 0) {
    LowEdge(strip) = HighEdge(strip) - thickness_;
  } else {
    HighEdge(strip) = LowEdge(strip) - thickness_;
  }
  if (axis_ == LayoutAxis::Horizontal) return strip;
  CUIRect clipped;
  if (!IntersectRect(&clipped, &strip, &rect)) return CUIRect(0, 0, 0, 0);
  return clipped;
}

void CLayoutSeparator::DragTo(POINT point) {
  const int along = Along(point);
  const int delta = along - Along(lastMouse_);
  lastMouse_ = point;
  const bool vertical = axis_ == LayoutAxis::Vertical;
  const int minLength = vertical ? layout_.GetMinHeight() : layout_.GetMinWidth();
  const int maxLength = vertical ? layout_.GetMaxHeight() : layout_.GetMaxWidth();
  const int oldLength = Length(dragRect_);
  CUIRect rc = dragRect_;
  if (thickness_ >= 0) {
    // The pointer has to be past the edge the way it moves, so the edge stays under it.
    const int edge = HighEdge(dragRect_);
    if (delta > 0 && along < edge + thickness_) return;
    if (delta < 0 && along > edge) return;
    HighEdge(rc) += delta;
    if (Length(rc) <= minLength) {
      if (oldLength <= minLength) return;
      HighEdge(rc) = LowEdge(rc) + minLength;
    }
    if (Length(rc) >= maxLength) {
      if (oldLength >= maxLength) return;
      HighEdge(rc) = LowEdge(rc) + maxLength;
    }
  } else {
    const int edge = LowEdge(dragRect_);
    if (delta > 0 && along < edge) return;
    if (delta < 0 && along > edge + thickness_) return;
    LowEdge(rc) += delta;
    if (Length(rc) <= minLength) {
      if (oldLength <= minLength) return;
      LowEdge(rc) = HighEdge(rc) - minLength;
    }
    if (Length(rc) >= maxLength) {
      if (oldLength >= maxLength) return;
      LowEdge(rc) = HighEdge(rc) - maxLength;
    }
  }
  CUIRect repaint = Strip(dragRect_);
  dragRect_ = rc;
  fixedLength_ = Length(rc);
  if (immediate_) {
    pos_ = dragRect_;
    layout_.RequestParentLayout();
  } else {
    repaint.UnionWith(Strip(dragRect_));
    repaint.UnionWith(Strip(pos_));
    if (CPaintManagerUI* manager = layout_.GetManager()) manager->InvalidateArea(repaint);
  }
}

int CLayoutSeparator::Along(POINT point) const {
  return axis_ == LayoutAxis::Vertical ? point.y : point.x;
}

int& CLayoutSeparator::LowEdge(CUIRect& rect) const {
  return axis_ == LayoutAxis::Vertical ? rect.top : rect.left;
}

int& CLayoutSeparator::HighEdge(CUIRect& rect) const {
  return axis_ == LayoutAxis::Vertical ? rect.bottom : rect.right;
}

int CLayoutSeparator::Length(const CUIRect& rect) const {
  return axis_ == LayoutAxis::Vertical ? rect.Height() : rect.Width();
}

}  // namespace Nimbo
