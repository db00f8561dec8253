/*
 * Lets the user resize a box layout by dragging a strip at one of its edges. The separator holds
 * references to the owning layout's rectangle and fixed length, and writes both. ButtonDown inside
 * the strip starts a drag from pos_; MouseMove moves a working copy in dragRect_ within the
 * layout's min and max; ButtonUp copies it to pos_ and asks for a relayout. Immediate mode applies
 * every move at once; otherwise a ghost strip is painted until release.
 */
#include "ui/controls/layout_separator.h"

#include "ui/base/win_constants.h"
#include "ui/engine/control.h"
#include "ui/engine/dpi_scale.h"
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

const DpiScale* CLayoutSeparator::Dpi() const {
  CPaintManagerUI* manager = layout_.GetManager();
  return manager != nullptr ? manager->DpiScaleHelper() : nullptr;
}

int CLayoutSeparator::ScaledThickness() const {
  const DpiScale* dpi = Dpi();
  return dpi != nullptr ? dpi->Scale(thickness_) : thickness_;
}

void CLayoutSeparator::SetImmediate(bool immediate) {
  if (immediate_ == immediate) return;
  CPaintManagerUI* manager = layout_.GetManager();
  // Turning immediate on mid-drag drops the overlay, since PaintGhost then draws nothing.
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
  // A thickness of 0 turns the separator off: it takes no events.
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
      // A release with no move in between leaves pos_ as it was, since dragRect_ started as a copy
      // of it.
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
      // A vertical stack resizes top to bottom, so it gets the north-south cursor.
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
  const int thickness = ScaledThickness();
  // A positive thickness puts the strip at the end edge, a negative one at the start: for a
  // vertical axis with top 0 and bottom 100, thickness 4 gives 96-100 and -4 gives 0-4.
  if (thickness >= 0) {
    StartEdge(axis_, strip) = EndEdge(axis_, strip) - thickness;
  } else {
    EndEdge(axis_, strip) = StartEdge(axis_, strip) - thickness;
  }
  // Only vertical strips are clipped to the rectangle; no overlap gives an all-zero rectangle.
  if (axis_ == LayoutAxis::Horizontal) return strip;
  CUIRect clipped;
  if (!IntersectRect(&clipped, &strip, &rect)) return CUIRect(0, 0, 0, 0);
  return clipped;
}

void CLayoutSeparator::DragTo(POINT point) {
  const int along = Along(axis_, point);
  const int delta = along - Along(axis_, lastMouse_);
  // The last position updates even when the move is then ignored, so the next delta starts from
  // here.
  lastMouse_ = point;
  const int minLength = MinLengthAlong(axis_, layout_);
  const int maxLength = MaxLengthAlong(axis_, layout_);
  const int oldLength = LengthAlong(axis_, dragRect_);
  CUIRect rc = dragRect_;
  const int thickness = ScaledThickness();
  if (thickness >= 0) {
    // The pointer has to be past the edge the way it moves, so the edge stays under it.
    const int edge = EndEdge(axis_, dragRect_);
    // With the edge at 100 and thickness 4, a rightward move to 102 is ignored and one to 105
    // grows the length.
    if (delta > 0 && along < edge + thickness) return;
    if (delta < 0 && along > edge) return;
    EndEdge(axis_, rc) += delta;
    // A length reaching the minimum snaps to it once; if it was already there, the move is
    // dropped. Min 50, old 60, delta -20 snaps to 50.
    if (LengthAlong(axis_, rc) <= minLength) {
      if (oldLength <= minLength) return;
      EndEdge(axis_, rc) = StartEdge(axis_, rc) + minLength;
    }
    if (LengthAlong(axis_, rc) >= maxLength) {
      if (oldLength >= maxLength) return;
      EndEdge(axis_, rc) = StartEdge(axis_, rc) + maxLength;
    }
  } else {
    const int edge = StartEdge(axis_, dragRect_);
    if (delta > 0 && along < edge) return;
    if (delta < 0 && along > edge + thickness) return;
    StartEdge(axis_, rc) += delta;
    if (LengthAlong(axis_, rc) <= minLength) {
      if (oldLength <= minLength) return;
      StartEdge(axis_, rc) = EndEdge(axis_, rc) - minLength;
    }
    if (LengthAlong(axis_, rc) >= maxLength) {
      if (oldLength >= maxLength) return;
      StartEdge(axis_, rc) = EndEdge(axis_, rc) - maxLength;
    }
  }
  // The old ghost strip is taken before dragRect_ changes so it can be repainted away.
  CUIRect repaint = Strip(dragRect_);
  dragRect_ = rc;
  // The fixed length is kept in 96-DPI units like every length the skin gives.
  const DpiScale* dpi = Dpi();
  fixedLength_ = dpi != nullptr ? dpi->Unscale(LengthAlong(axis_, rc)) : LengthAlong(axis_, rc);
  if (immediate_) {
    pos_ = dragRect_;
    layout_.RequestParentLayout();
  } else {
    // Invalidates the old ghost, the new ghost and the layout's real strip together.
    repaint.UnionWith(Strip(dragRect_));
    repaint.UnionWith(Strip(pos_));
    if (CPaintManagerUI* manager = layout_.GetManager()) manager->InvalidateArea(repaint);
  }
}

}  // namespace Nimbo
