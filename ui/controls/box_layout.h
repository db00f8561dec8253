// CBoxLayoutUI: places its children one after another along a main axis, each as long
// as it asks; children that ask for nothing (adjustable) split what is left, the last one
// taking what rounding leaves. Across the axis a child spans the layout unless it has a
// size, and the layout's alignment places it. With a separator thickness the layout is a
// pane whose end (or start) edge the user drags to resize it. The row and the column are
// configurations of it.
#pragma once

#include "ui/controls/container.h"
#include "ui/controls/layout_separator.h"

namespace Nimbo {

class CBoxLayoutUI : public CContainerUI {
 public:
  // ---- CControlUI -------------------------------------------------------------------

  // Wants cursor requests while a separator can be dragged.
  UINT ControlFlags() const override;
  void SetPos(const RECT& rect, bool invalidate = true) override;
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  // The ghost of the separator while a drag is in progress.
  void PaintOverlay(Canvas& dc, const RECT& area) override;

  // ---- Separator --------------------------------------------------------------------

  // Immediate mode resizes while dragging instead of showing a ghost strip.
  void SetSepImmMode(bool immediate);
  bool IsSepImmMode() const;
  bool IsDraggingSeparator() const;

 protected:
  // What makes a box layout a row or a column.
  struct Orientation {
    LayoutAxis axis;
    // The attribute that sets the separator's thickness.
    const UIChar* separatorAttribute;
    // Whether adjustable children also share the scroll range along the axis, not only
    // the visible length.
    bool shareScrollRange;
  };

  explicit CBoxLayoutUI(const Orientation& orientation);

  // Lines of the separator strip: positive at the end edge, negative at the start one.
  void SetSepThickness(int thickness);
  int GetSepThickness() const;

 private:
  enum class CrossAlign { Start, Center, End };

  // The first pass over the children in the flow, before any is placed.
  struct Estimate {
    int inFlow = 0;      // visible and not float
    int adjustable = 0;  // asking for no length
    int fixedSum = 0;    // what the others take along the axis, margins and padding included
    int crossNeeded = 0;
  };

  Estimate EstimateChildren(int mainAvailable, int crossAvailable) const;
  // The size a child may ask for with `length` still free along the axis.
  CUISize LimitsOf(const CControlUI& child, const RECT& padding, int length,
                   int crossAvailable) const;

  // childalign for a column, childvalign for a row.
  CrossAlign CrossAlignment() const;

  const Orientation orientation_;
  CLayoutSeparator separator_;
};

}  // namespace Nimbo
