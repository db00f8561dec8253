// CTextUI: a label for multi-line text whose inline links can be clicked ("link").
#pragma once

#include "ui/controls/label.h"

namespace Nimbo {

class CTextUI : public CLabelUI {
 public:
  static constexpr int kMaxLinks = 8;

  // Text padding 2,0,2,0; word break, top-left.
  CTextUI();

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // kControlFlagSetCursor while enabled and showing links.
  UINT ControlFlags() const override;
  void HandleEvent(UIEvent& event) override;
  // The fixed size; with autocalcwidth the fixed width is measured first.
  CUISize DesiredSize(SIZE available) override;
  void PaintTextLayer(Canvas& dc) override;

  int LinkCount() const { return linkCount_; }
  const CUIString& LinkText(int index) const { return linkTexts_[index]; }
  int HoverLink() const { return hoverLink_; }

 private:
  // The link under `point`, -1 for none.
  int LinkAt(POINT point) const;

  int linkCount_ = 0;
  RECT linkRects_[kMaxLinks] = {};
  CUIString linkTexts_[kMaxLinks];
  int hoverLink_ = -1;
};

}  // namespace Nimbo
