// CVerticalLayoutUI: the box layout as a column, stacking its children top to bottom and
// aligning them across by "childalign". With "sepheight" it is a pane whose bottom (or
// top) edge the user drags to resize it.
#pragma once

#include "ui/controls/box_layout.h"

namespace Nimbo {

class CVerticalLayoutUI : public CBoxLayoutUI {
 public:
  CVerticalLayoutUI();

  // ---- CControlUI -------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;

  // ---- Separator --------------------------------------------------------------------

  // Rows of the separator strip: positive at the bottom edge, negative at the top.
  void SetSepHeight(int height);
  int GetSepHeight() const;
};

}  // namespace Nimbo
