// CVerticalLayoutUI: stacks its children top to bottom. Children with a height share
// what they need; the others (adjustable) split the rest, the last one taking what
// rounding leaves. With "sepheight" the layout is a pane whose bottom (or top) edge the
// user drags to resize it.
#pragma once

#include "ui/controls/container.h"
#include "ui/controls/layout_separator.h"

namespace Nimbo {

class CVerticalLayoutUI : public CContainerUI {
 public:
  CVerticalLayoutUI();

  // ---- CControlUI -------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // Wants cursor requests while a separator can be dragged.
  UINT ControlFlags() const override;
  void SetPos(const RECT& rect, bool invalidate = true) override;
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  // The ghost of the separator while a drag is in progress.
  void PaintOverlay(Canvas& dc, const RECT& area) override;

  // ---- Separator --------------------------------------------------------------------

  // Rows of the separator strip: positive at the bottom edge, negative at the top.
  void SetSepHeight(int height);
  int GetSepHeight() const;
  // Immediate mode resizes while dragging instead of showing a ghost strip.
  void SetSepImmMode(bool immediate);
  bool IsSepImmMode() const;
  bool IsDraggingSeparator() const;

 private:
  CLayoutSeparator separator_;
};

}  // namespace Nimbo
