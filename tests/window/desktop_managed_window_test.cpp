// A managed window on a real X desktop (the gtk backend): it paints its tree, follows
// the pointer and shows a control's tooltip after the hover time.
#include <gtest/gtest.h>

#include "tests/engine/paint_manager_test_support.h"
#include "tests/platform/gtk/desktop_fixture.h"

namespace Nimbo::testing {
namespace {

CPaintManagerUI* g_manager = nullptr;

LRESULT ManagedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (g_manager && g_manager->PaintWindow() == window &&
      g_manager->HandleWindowMessage(message, wParam, lParam, result)) {
    return result;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class ManagedDesktopTest : public DesktopTest {
 protected:
  void TearDown() override {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    manager_.reset();
    g_manager = nullptr;
    DesktopTest::TearDown();
  }

  HWND window_ = nullptr;
  std::unique_ptr<CPaintManagerUI> manager_;
};

TEST_F(ManagedDesktopTest, PaintsHoversAndShowsATooltip) {
  WNDCLASSW windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = ManagedProcedure;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"NimboManagedDesktop";
  RegisterClassW(&windowClass);
  manager_ = std::make_unique<CPaintManagerUI>();
  g_manager = manager_.get();
  window_ = CreateWindowExW(0, L"NimboManagedDesktop", L"managed window", WS_POPUP, 100, 100, 300,
                            200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window_, nullptr);
  manager_->AttachWindow(window_);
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
