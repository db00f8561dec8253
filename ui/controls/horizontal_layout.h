// CHorizontalLayoutUI: the box layout as a row, placing its children left to right and
// aligning them across by "childvalign". With "sepwidth" it is a pane whose right (or
// left) edge the user drags to resize it.
#pragma once

#include "ui/controls/box_layout.h"

namespace Nimbo {

class CHorizontalLayoutUI : public CBoxLayoutUI {
 public:
  CHorizontalLayoutUI();

  // ---- CControlUI -------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;

  // ---- Separator --------------------------------------------------------------------

  // Columns of the separator strip: positive at the right edge, negative at the left.
  void SetSepWidth(int width);
  int GetSepWidth() const;
};

}  // namespace Nimbo
