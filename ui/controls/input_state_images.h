// The state images of an input control ("normalimage", "hotimage", "focusedimage",
// "disabledimage"): read from markup and drawn by state, the normal image standing in
// for a state without its own.
#pragma once

#include "ui/core/ui_string.h"

namespace Nimbo {

class Canvas;
class CControlUI;

struct InputStateImages {
  CUIString normal;
  CUIString hot;
  CUIString focused;
  CUIString disabled;

  // Takes the attribute when it is one of the four; false otherwise.
  bool SetAttribute(const UIChar* name, const UIChar* value);
  // Draws the image of the state over `control`: disabled, else focused, else hot.
  void Paint(CControlUI& control, Canvas& dc, bool hot) const;
};

}  // namespace Nimbo
