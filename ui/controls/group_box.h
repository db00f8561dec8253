// CGroupBoxUI: a column of controls framed by a border drawn 5 pixels inside its
// rectangle (rounded with "borderround"), with its text as a caption that breaks the
// border's top line near the left. "textcolor", "disabledtextcolor" and "font" style the
// caption; "bordercolor" and "bordersize" the border (grey, 1 pixel by default). The
// default inset keeps the children clear of the caption and the border.
#pragma once

#include "ui/controls/vertical_layout.h"

namespace Nimbo {

class CGroupBoxUI : public CVerticalLayoutUI {
 public:
  // The border's distance from the rectangle, and the caption's from the border's
  // left end.
  static constexpr int kBorderInset = 5;
  static constexpr int kCaptionIndent = 8;

  CGroupBoxUI();

  // ---- CControlUI -----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // "textcolor", "disabledtextcolor", "font"; others as the vertical layout.
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  void PaintTextLayer(Canvas& dc) override;
  void PaintBorderLines(Canvas& dc) override;

  // ---- Group box ------------------------------------------------------------------------

  DWORD GetTextColor() const { return textColor_; }
  void SetTextColor(DWORD color);
  DWORD GetDisabledTextColor() const { return disabledTextColor_; }
  void SetDisabledTextColor(DWORD color);
  int GetFont() const { return font_; }
  void SetFont(int font);

  // Where the border and the caption go.
  CUIRect FrameRect() const;
  CUIRect CaptionRect() const;

 private:
  CUISize CaptionSize() const;

  DWORD textColor_ = 0;
  DWORD disabledTextColor_ = 0;
  int font_ = -1;
};

}  // namespace Nimbo
