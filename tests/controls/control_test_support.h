// Shared helpers of the control tests: a control whose fields can be read, and a
// headless window whose procedure hands every message to a paint manager.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "ui/engine/control.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/headless/headless_backend.h"

namespace Nimbo {

inline void PrintTo(const RECT& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
inline void PrintTo(const SIZE& s, std::ostream* out) {
  *out << "(" << s.cx << " x " << s.cy << ")";
}

}  // namespace Nimbo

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

// A headless window of 200 × 150 pixels at the screen origin with a paint manager
// attached; the manager has no root until a test gives it one.
class ManagedWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The window's update rectangle; empty when nothing awaits painting.
  RECT UpdateRect() const;
  void ValidateAll() const;
  // Attaches a root that takes the client area, runs the first paint, and forgets the
  // update area the paint left.
  void AttachAndPaint(CControlUI* root);

  HeadlessBackend* backend_ = nullptr;
  HWND window_ = nullptr;
  std::unique_ptr<CPaintManagerUI> manager_;

 private:
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static CPaintManagerUI* current_;
};

}  // namespace Nimbo::testing
