// TextLook: the text and state pictures of a control that draws one text over a button's
// state images without being a button (list header columns, combo boxes): font, alignment,
// colours, padding, inline markup and the normal, hot, pushed, focused and disabled images.
#pragma once

#include "ui/base/win_types.h"
#include "ui/core/geometry.h"
#include "ui/core/ui_string.h"

namespace Nimbo {

class Canvas;
class CPaintManagerUI;

// `style` with the DrawText alignment words of `value` ("left", "center", "right"; or
// "top", "vcenter", "bottom" when not `horizontal`) applied.
UINT AlignedTextStyle(UINT style, const UIChar* value, bool horizontal);

struct TextLook {
  TextLook(UINT style, const RECT& padding) : textStyle(style), textPadding(padding) {}

  // Reads "align", "endellipsis", "font", "textcolor", "disabledtextcolor", "textpadding",
  // "showhtml" and the five state images; false for any other name.
  bool SetAttribute(const UIChar* name, const UIChar* value);
  // The image for the button state bits (button.h); the normal one when that is not set.
  const CUIString& StateImage(UINT state, bool enabled, bool focused) const;
  // Draws `text` in `rect` in the colour for `enabled` (the manager's when none is set).
  void DrawText(Canvas& dc, CPaintManagerUI* manager, RECT rect, const CUIString& text,
                bool enabled) const;

  int font = -1;
  UINT textStyle;
  DWORD textColor = 0;
  DWORD disabledTextColor = 0;
  CUIRect textPadding;
  bool showHtml = false;
  CUIString normalImage;
  CUIString hotImage;
  CUIString pushedImage;
  CUIString focusedImage;
  CUIString disabledImage;
};

}  // namespace Nimbo
