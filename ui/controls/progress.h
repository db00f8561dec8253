// CProgressUI: a label whose foreground (image, else colour) covers the part of the
// control that the value takes between min and max: from the left when horizontal, from
// the bottom when vertical; the image is clipped to that part, or stretched into it with
// "isstretchfore". With "showtext" the text is the percentage ("%.0f%%").
#pragma once

#include "ui/controls/label.h"

namespace Nimbo {

class CProgressUI : public CLabelUI {
 public:
  // Horizontal, 0 to 100, at 0.
  CProgressUI();

  // ---- CControlUI -----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // "hor", "min", "max", "value", "isstretchfore", "showtext"; others as CLabelUI.
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  // Both paint only the value's part of the control.
  void PaintForegroundColor(Canvas& dc) override;
  void PaintForegroundImage(Canvas& dc) override;

  // ---- Progress ---------------------------------------------------------------------------

  bool IsHorizontal() const { return horizontal_; }
  void SetHorizontal(bool horizontal = true);
  int GetMinValue() const { return min_; }
  // A min above max moves max up to it; the value is kept within the new range.
  void SetMinValue(int min);
  int GetMaxValue() const { return max_; }
  // A max below min moves min down to it; the value is kept within the new range.
  void SetMaxValue(int max);
  int GetValue() const { return value_; }
  // Clamped to [min, max].
  virtual void SetValue(int value);
  bool IsStretchForeImage() const { return stretchFore_; }
  void SetStretchForeImage(bool stretch);
  bool IsShowText() const { return showText_; }
  void SetShowText(bool showText);

  // The part of pos the value covers.
  virtual CUIRect ValueRect() const;

 protected:
  // Where along the control the value lies, from 0 (min) to 1 (max).
  double ValueFraction() const;
  // The percentage text, when shown.
  void UpdateText();

  bool horizontal_ = true;
  int min_ = 0;
  int max_ = 100;
  int value_ = 0;
  bool stretchFore_ = false;
  bool showText_ = false;
};

}  // namespace Nimbo
