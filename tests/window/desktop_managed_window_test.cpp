// A managed window on a real X desktop (the gtk backend): it paints its tree, follows
// the pointer and shows a control's tooltip after the hover time.
#include <gtest/gtest.h>

#include "tests/engine/paint_manager_test_support.h"
#include "tests/support/managed_desktop_window.h"

namespace Nimbo::testing {
namespace {

TEST_F(ManagedDesktopTest, PaintsHoversAndShowsATooltip) {
  CreateManagedWindow(L"managed window", RECT{100, 100, 400, 300});
  ASSERT_FALSE(HasFatalFailure());
  auto* root = new TestBox(L"root");
  root->SetBkColor(0xFF336699);
  auto* button = root->Add(new EventProbe(L"button"), RECT{20, 20, 120, 60});
  button->SetBkColor(0xFFCC3300);
  button->SetToolTip(L"搜索商品");
  manager_->AttachRoot(root);
  ShowWindow(window_, SW_SHOW);
  ASSERT_FALSE(WaitForVisible(L"managed window").empty());

  EXPECT_TRUE(WaitForScreenPixel(250, 250, 0x336699));
  EXPECT_TRUE(WaitForScreenPixel(150, 140, 0xCC3300));

  ASSERT_EQ(Run({"xdotool", "mousemove", "160", "140"}).exitCode, 0);
  EXPECT_TRUE(PumpUntil([&] { return manager_->HoverControl() == button; }));
  EXPECT_TRUE(PumpUntil(
      [&] { return manager_->TooltipWindow() && IsWindowVisible(manager_->TooltipWindow()); }));
  EXPECT_FALSE(button->Of(UIEventType::MouseHover).empty());

  ASSERT_EQ(Run({"xdotool", "mousemove", "350", "250"}).exitCode, 0);
  EXPECT_TRUE(PumpUntil([&] { return manager_->HoverControl() == root; }));
  EXPECT_FALSE(IsWindowVisible(manager_->TooltipWindow())) << "hidden on leaving the control";
}

}  // namespace
}  // namespace Nimbo::testing
