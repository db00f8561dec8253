// CLabelUI: one text in a rectangle with alignment, colours, font, padding and optional
// inline markup; it can size its own width to the text. CTextUI builds on it.
#pragma once

#include "ui/engine/control.h"

namespace Nimbo {

class CLabelUI : public CControlUI {
 public:
  CLabelUI();

  // ---- CControlUI -----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // kControlFlagSetCursor while enabled.
  UINT ControlFlags() const override;
  // With autocalcwidth, also asks the parent for a new layout.
  void SetText(const UIChar* text) override;
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  // With autocalcwidth, measures the text and stores it as the fixed width first;
  // without a fixed height, the font's text height + 4.
  CUISize DesiredSize(SIZE available) override;
  void PaintTextLayer(Canvas& dc) override;

  // ---- Label ----------------------------------------------------------------------------

  virtual bool IsAutoCalcWidth() const;
  virtual void SetAutoCalcWidth(bool autoCalcWidth);

  DWORD GetTextColor() const { return textColor_; }
  void SetTextColor(DWORD color);
  DWORD GetDisabledTextColor() const { return disabledTextColor_; }
  void SetDisabledTextColor(DWORD color);
  int GetFont() const { return font_; }
  void SetFont(int font);
  UINT GetTextStyle() const { return textStyle_; }
  const CUIRect& GetTextPadding() const { return textPadding_; }
  void SetTextPadding(const RECT& padding);
  bool IsShowHtml() const { return showHtml_; }
  void SetShowHtml(bool showHtml);

 protected:
  // Copies the manager's font and disabled colours into fields still 0.
  void TakeDefaultColors();
  // Draws the text of the label in `rect` with `color`.
  void DrawLabelText(Canvas& dc, RECT rect, DWORD color);
  // The height of the label's font, 0 without a manager.
  int FontHeight() const;

  DWORD textColor_ = 0;
  DWORD disabledTextColor_ = 0;
  int font_ = -1;
  UINT textStyle_ = 0x24;
  CUIRect textPadding_{0, 0, 0, 0};
  bool showHtml_ = false;
  bool autoCalcWidth_ = false;
};

// Measures `text` into `rect` (DT_CALCRECT added to `style`) the way a label draws it.
void MeasureLabelText(CPaintManagerUI* manager, RECT& rect, const UIChar* text, int font,
                      UINT style, bool html);

}  // namespace Nimbo
