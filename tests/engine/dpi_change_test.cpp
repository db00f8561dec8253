// The screen's resolution changing while a window is open: the window's fonts, its own
// lengths, its size and its controls follow the new scale, unless the program chose a
// scale of its own.
#include <gtest/gtest.h>

#include "tests/support/managed_window.h"
#include "ui/builder/skin_builder.h"
#include "ui/engine/dpi_scale.h"
#include "ui/render/font_info.h"

namespace Nimbo::testing {
namespace {

// The skin gives the window a 30-pixel caption, a 4-pixel size box, a minimum width of 100, a
// 12-pixel default font and a 30-pixel label, all stated at 100 %.
class ScreenDpiChange : public ManagedWindowTest {
 protected:
  void SetUp() override {
    ManagedWindowTest::SetUp();
    CSkinBuilder builder;
    CControlUI* root = builder.Build(
        L"<Window caption=\"0,0,0,30\" sizebox=\"4,4,4,4\" mininfo=\"100,50\">"
        L"<Font id=\"0\" size=\"12\" default=\"true\"/>"
        L"<VerticalLayout><Label name=\"title\" height=\"30\" text=\"Lumo\" font=\"0\"/>"
        L"</VerticalLayout></Window>",
        nullptr, nullptr, manager_.get());
    // A failed build ends the set-up here, before AttachAndPaint would use a null root.
    ASSERT_NE(root, nullptr);
    AttachAndPaint(root);
  }
  void TearDown() override {
    // Shared fonts are the process's: leave them at 100 % for the next test.
    ChangeScreenDpi(96);
    ManagedWindowTest::TearDown();
  }
  // The new DPI goes to the backend, the pending messages are dispatched so the manager reacts,
  // and a paint lets layout settle before values are read.
  void ChangeScreenDpi(int dpi) {
    backend_->SetScreenDpi(dpi);
    Dispatch();
    PaintNow();
  }
  struct Look {
    int percent;
    int fontPixels;
    int titleHeight;
    int captionBottom;
    int sizeBox;
    int minTrackWidth;
    SIZE client;
  };
  // Reads each scaled length once, so one step compares a whole snapshot.
  Look Now() {
    RECT client{};
    GetClientRect(window_, &client);
    return Look{manager_->DpiScaleHelper()->Percent(),
                manager_->FontInfoById(0)->pixelSize,
                manager_->ControlByName(L"title")->GetHeight(),
                manager_->CaptionArea().bottom,
                manager_->SizeBox().left,
                manager_->MinTrackSize().cx,
                SIZE{client.right, client.bottom}};
  }
};

// Each step is measured against the skin's 100 % lengths: 192 DPI doubles them (12 → 24, 30 → 60,
// 4 → 8, 100 → 200, 200 × 150 → 400 × 300), 144 DPI makes them 1.5 times as large, and 96 DPI
// brings them back.
TEST_F(ScreenDpiChange, TheWindowFollowsTheNewScaleAndBack) {
  struct Step {
    int dpi;
    Look expected;
  };
  const Step steps[] = {
      {192, {200, 24, 60, 60, 8, 200, SIZE{400, 300}}},
      {144, {150, 18, 45, 45, 6, 150, SIZE{300, 225}}},
      {96, {100, 12, 30, 30, 4, 100, SIZE{200, 150}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.dpi);
    ChangeScreenDpi(step.dpi);
    const Look now = Now();
    EXPECT_EQ(now.percent, step.expected.percent);
    EXPECT_EQ(now.fontPixels, step.expected.fontPixels);
    EXPECT_EQ(now.titleHeight, step.expected.titleHeight);
    EXPECT_EQ(now.captionBottom, step.expected.captionBottom);
    EXPECT_EQ(now.sizeBox, step.expected.sizeBox);
    EXPECT_EQ(now.minTrackWidth, step.expected.minTrackWidth);
    EXPECT_EQ(now.client, step.expected.client);
  }
}

// The default screen: 1920 × 1080 with a 40-pixel panel at the bottom.
TEST_F(ScreenDpiChange, AGrowingWindowStaysOnTheWorkArea) {
  // The window starts at (1800, 1000); doubled to 400 × 300 it would overhang, so the test expects
  // it pushed back to end at the work area's right (1920) and bottom (1080 − 40 = 1040): 1920 −
  // 400 = 1520 and 1040 − 300 = 740.
  SetWindowPos(window_, nullptr, 1800, 1000, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
  ChangeScreenDpi(192);
  RECT bounds{};
  GetWindowRect(window_, &bounds);
  EXPECT_EQ(bounds, (RECT{1520, 740, 1920, 1040}));
}

TEST_F(ScreenDpiChange, AScaleOfTheProgramsOwnStays) {
  // In custom mode the program's own percentage stays in force, so doubling the screen's DPI
  // changes neither the font nor the client size.
  manager_->DpiScaleHelper()->SetMode(DpiScale::Mode::Custom);
  manager_->DpiScaleHelper()->SetCustomPercent(100);
  ChangeScreenDpi(192);
  const Look now = Now();
  EXPECT_EQ(now.percent, 100);
  EXPECT_EQ(now.fontPixels, 12);
  EXPECT_EQ(now.client, (SIZE{200, 150}));
}

}  // namespace
}  // namespace Nimbo::testing
