// CHorizontalLayoutUI: places its children left to right. Children with a width share
// what they need; the others (adjustable) split the rest, the last one taking what
// rounding leaves. With "sepwidth" the layout is a pane whose right (or left) edge the
// user drags to resize it.
#pragma once

#include "ui/controls/container.h"
#include "ui/controls/layout_separator.h"

namespace Nimbo {

class CHorizontalLayoutUI : public CContainerUI {
 public:
  CHorizontalLayoutUI();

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

  // Columns of the separator strip: positive at the right edge, negative at the left.
  void SetSepWidth(int width);
  int GetSepWidth() const;
  // Immediate mode resizes while dragging instead of showing a ghost strip.
  void SetSepImmMode(bool immediate);
  bool IsSepImmMode() const;
  bool IsDraggingSeparator() const;

 private:
  CLayoutSeparator separator_;
};

}  // namespace Nimbo
