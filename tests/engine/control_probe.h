// A control whose protected fields tests can read, for the control base tests and the
// containers that hold one.
#pragma once

#include <vector>

#include "ui/engine/control.h"

namespace Nimbo::testing {

// A control that shows its fields and records the events it handles and the layers it
// paints.
class ProbeControl : public CControlUI {
 public:
  using CControlUI::bkColor2_;
  using CControlUI::bkColor3_;
  using CControlUI::bkColor_;
  using CControlUI::bkImage_;
  using CControlUI::borderColor_;
  using CControlUI::borderRound_;
  using CControlUI::borderSize_;
  using CControlUI::borderStyle_;
  using CControlUI::colorHsl_;
  using CControlUI::cursor_;
  using CControlUI::dragEnabled_;
  using CControlUI::dropEnabled_;
  using CControlUI::enabled_;
  using CControlUI::fixedHeight_;
  using CControlUI::fixedWidth_;
  using CControlUI::fixedXY_;
  using CControlUI::floatAlign_;
  using CControlUI::floatPercent_;
  using CControlUI::focusBorderColor_;
  using CControlUI::focused_;
  using CControlUI::foreColor_;
  using CControlUI::foreImage_;
  using CControlUI::gradient_;
  using CControlUI::isFloat_;
  using CControlUI::keyboardEnabled_;
  using CControlUI::layoutPending_;
  using CControlUI::maxHeight_;
  using CControlUI::maxWidth_;
  using CControlUI::menuUsed_;
  using CControlUI::minHeight_;
  using CControlUI::minWidth_;
  using CControlUI::mouseEnabled_;
  using CControlUI::padding_;
  using CControlUI::paintRect_;
  using CControlUI::resourceText_;
  using CControlUI::shortcut_;
  using CControlUI::sideBorders_;
  using CControlUI::toolTip_;
  using CControlUI::virtualWnd_;
  using CControlUI::visible_;

  void HandleEvent(UIEvent& event) override {
    handled.push_back(event.type);
    CControlUI::HandleEvent(event);
  }

  std::vector<UIEventType> handled;
};

}  // namespace Nimbo::testing
