// CLayoutSeparator: the draggable edge that makes a vertical layout ("sepheight") or a
// horizontal one ("sepwidth") a resizable pane. The layout owns one, hands it its events
// and its overlay painting, and lends it the two fields a drag changes.
#pragma once

#include "ui/base/win_types.h"
#include "ui/controls/layout_axis.h"
#include "ui/core/geometry.h"
#include "ui/engine/ui_event.h"

namespace Nimbo {

class Canvas;
class DpiScale;

class CLayoutSeparator {
 public:
  // `axis` is the one the layout stacks along, and so the one the separator resizes.
  // `pos` is the layout's rectangle and `fixedLength` its fixed height (vertical) or
  // width (horizontal); both must outlive the separator, as the layout's own fields do.
  CLayoutSeparator(LayoutAxis axis, CControlUI& layout, CUIRect& pos, int& fixedLength);
  CLayoutSeparator(const CLayoutSeparator&) = delete;
  CLayoutSeparator& operator=(const CLayoutSeparator&) = delete;

  // Rows (columns) of the strip in 96-DPI units: positive at the bottom (right) edge,
  // negative at the top (left) one, 0 for none.
  void SetThickness(int thickness);
  int Thickness() const;
  // Immediate mode resizes while dragging instead of showing a ghost strip.
  void SetImmediate(bool immediate);
  bool IsImmediate() const;
  bool IsDragging() const;

  // Starts, follows and ends drags and sets the resize cursor over the strip; true when
  // the event was the separator's, false when the layout should handle it.
  bool HandleEvent(const UIEvent& event);
  // The ghost strip of a drag that is not immediate.
  void PaintGhost(Canvas& dc) const;

 private:
  static constexpr UINT kDragging = 0x40;

  // The strip of the layout when it has the rectangle `rect`: clipped to it for the
  // vertical layout, not for the horizontal one.
  CUIRect Strip(const RECT& rect) const;
  // The layout's manager's scaler; null while the layout has no manager.
  const DpiScale* Dpi() const;
  int ScaledThickness() const;
  void DragTo(POINT point);

  const LayoutAxis axis_;
  CControlUI& layout_;
  CUIRect& pos_;
  int& fixedLength_;
  int thickness_ = 0;
  UINT dragState_ = 0;
  POINT lastMouse_{0, 0};
  CUIRect dragRect_{0, 0, 0, 0};
  bool immediate_ = false;
};

}  // namespace Nimbo
