// The control base attached to a paint manager of a headless window: invalidation,
// layout requests, styles, focus, notifications, DPI scaling, cursors and images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/control_probe.h"
#include "tests/render/render_test_support.h"
#include "tests/support/managed_window.h"
#include "tests/support/temp_folder.h"
#include "ui/base/win_constants.h"
#include "ui/platform/window_api.h"

namespace Nimbo::testing {
namespace {

// An empty update rectangle, meaning nothing was invalidated.
constexpr RECT kNothing{0, 0, 0, 0};

// A parent at (20, 20, 120, 100) with one child, both attached to the window's manager.
class ManagedControl : public ManagedWindowTest {
 protected:
  // The child spans 100..150 while the parent ends at 120, so the child sticks out on the right.
  // ValidateAll clears the update region, so each test sees only its own invalidations.
  void SetUp() override {
    ManagedWindowTest::SetUp();
    parent_.SetPos(RECT{20, 20, 120, 100}, false);
    child_.SetPos(RECT{100, 50, 150, 70}, false);
    parent_.SetManager(manager_.get(), nullptr, false);
    child_.SetManager(manager_.get(), &parent_, false);
    ValidateAll();
  }
  // Both controls are detached before the window and its manager are torn down.
  void TearDown() override {
    // The controls live on the stack: the manager must not hold them.
    child_.SetManager(nullptr, nullptr, false);
    parent_.SetManager(nullptr, nullptr, false);
    ManagedWindowTest::TearDown();
  }

  ProbeControl parent_;
  ProbeControl child_;
};

TEST_F(ManagedControl, InvalidateIsClippedByTheAncestors) {
  child_.Invalidate();
  // The child's rectangle (100,50,150,70) is cut at the parent's right edge of 120.
  EXPECT_EQ(UpdateRect(), CUIRect(100, 50, 120, 70));
}

// A hidden control adds nothing to the update region, neither through Invalidate nor through a
// colour change.
TEST_F(ManagedControl, HiddenControlInvalidatesNothing) {
  child_.SetVisible(false);
  ValidateAll();
  child_.Invalidate();
  child_.SetBkColor(0xFF102030);
  EXPECT_EQ(UpdateRect(), kNothing);
}

// The parent is hidden, but the child's rectangle is still clipped by the parent's bounds and
// still invalidated.
TEST_F(ManagedControl, InvalidateIgnoresTheVisibilityOfAncestors) {
  parent_.SetVisible(false);
  ValidateAll();
  child_.Invalidate();
  EXPECT_EQ(UpdateRect(), CUIRect(100, 50, 120, 70));
}

TEST_F(ManagedControl, ControlOutsideItsParentInvalidatesNothing) {
  // At 130..150 the child lies wholly right of the parent's edge at 120, so the clipped rectangle
  // is empty.
  child_.SetPos(RECT{130, 50, 150, 70}, false);
  child_.Invalidate();
  EXPECT_EQ(UpdateRect(), kNothing);
}

TEST_F(ManagedControl, SetPosRepaintsOldAndNewPlaceInsideTheParents) {
  child_.SetPos(RECT{30, 30, 50, 40}, true);
  // The old place, clipped to (100,50,120,70), joined with the new place (30,30,50,40) gives
  // (30,30,120,70).
  EXPECT_EQ(UpdateRect(), CUIRect(30, 30, 120, 70));
  EXPECT_FALSE(child_.IsLayoutPending());
}

TEST_F(ManagedControl, SetPosBehindAHiddenAncestorRepaintsNothing) {
  parent_.SetVisible(false);
  ValidateAll();
  child_.SetPos(RECT{30, 30, 50, 40}, true);
  EXPECT_EQ(UpdateRect(), kNothing);
  // Behind a hidden ancestor nothing is repainted, but the new position is still stored.
  EXPECT_EQ(child_.GetPos(), CUIRect(30, 30, 50, 40));
}

TEST_F(ManagedControl, SetPosWithoutInvalidateOnlyStores) {
  child_.SetPos(RECT{30, 30, 50, 40}, false);
  EXPECT_EQ(UpdateRect(), kNothing);
}

// A delegate that calls SetPos again does not trigger itself a second time, and its own placement
// is the one that stays.
TEST_F(ManagedControl, SizeDelegatesRunOnceEvenWhenTheyPlaceTheControlAgain) {
  int calls = 0;
  child_.onSize.Add([&](CControlUI& control) {
    ++calls;
    control.SetPos(RECT{0, 0, 10, 10}, false);
    return true;
  });
  child_.SetPos(RECT{30, 30, 50, 40}, false);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(child_.GetPos(), CUIRect(0, 0, 10, 10));
}

TEST_F(ManagedControl, LayoutRequestsReachTheManager) {
  // The first paint lays the window out, so the pending flag checked afterwards comes only from
  // SetFixedWidth.
  AttachAndPaint(new CControlUI);  // the first paint lays out and clears the request
  ASSERT_FALSE(manager_->IsLayoutPending());
  child_.SetFixedWidth(30);
  EXPECT_TRUE(manager_->IsLayoutPending());
  EXPECT_TRUE(parent_.IsLayoutPending());
  // A size change asks the parent for layout and invalidates the parent's whole rectangle.
  EXPECT_EQ(UpdateRect(), CUIRect(20, 20, 120, 100));
}

TEST_F(ManagedControl, HiddenControlRequestsNoLayout) {
  child_.SetPos(child_.GetPos(), false);
  child_.SetVisible(false);
  ASSERT_FALSE(child_.IsLayoutPending());
  // The lines above leave the child with no pending layout, as the ASSERT checks; a hidden control
  // then ignores RequestLayout.
  child_.RequestLayout();
  EXPECT_FALSE(child_.IsLayoutPending());
}

// An attribute whose value names a manager style applies that style instead of storing the value.
// ApplyAttributeString given a bare style name does the same.
TEST_F(ManagedControl, AttributeValueNamingAStyleAppliesTheStyle) {
  manager_->AddStyle(L"warning", L"bkcolor=\"#FFFF0000\" name=\"styled\"");
  child_.SetAttribute(L"text", L"warning");
  EXPECT_EQ(child_.bkColor_, 0xFFFF0000u);
  EXPECT_EQ(child_.GetName(), L"styled");
  EXPECT_EQ(child_.GetText(), L"");  // the attribute itself is not applied
  parent_.ApplyAttributeString(L"warning");
  EXPECT_EQ(parent_.GetName(), L"styled");
}

TEST_F(ManagedControl, VirtualWindowNameSwitchesTheManagerOver) {
  EXPECT_FALSE(manager_->UsesVirtualWindowNames());
  child_.SetAttribute(L"virtualwnd", L"page");
  EXPECT_TRUE(manager_->UsesVirtualWindowNames());
}

TEST_F(ManagedControl, GettersScaleByTheManagersDpi) {
  child_.ApplyAttributeString(
      L"width=\"20\" height=\"10\" minwidth=\"4\" maxheight=\"100\" padding=\"2,4,6,8\" "
      L"bordersize=\"2\" pos=\"10,6,30,16\"");
  child_.SetToolTipWidth(200);
  DpiScale* scale = manager_->DpiScaleHelper();
  // At 150%: 20 becomes 30, 10 becomes 15, 4 becomes 6, 100 becomes 150, a border of 2 becomes 3
  // and a tooltip width of 200 becomes 300. The offset (10,6) from pos becomes (15,9), and padding
  // 2,4,6,8 becomes 3,6,9,12.
  scale->SetMode(DpiScale::Mode::Custom);
  scale->SetCustomPercent(150);
  EXPECT_EQ(child_.FixedWidth(), 30);
  EXPECT_EQ(child_.FixedHeight(), 15);
  EXPECT_EQ(child_.GetMinWidth(), 6);
  EXPECT_EQ(child_.GetMaxHeight(), 150);
  EXPECT_EQ(child_.GetBorderSize(), 3);
  EXPECT_EQ(child_.GetToolTipWidth(), 300);
  EXPECT_EQ(child_.FloatOffset(), CUISize(15, 9));
  EXPECT_EQ(child_.GetPadding(), CUIRect(3, 6, 9, 12));
  // With fixed sizes set, DesiredSize returns them scaled, whatever size is offered.
  EXPECT_EQ(child_.DesiredSize(SIZE{0, 0}), CUISize(30, 15));
  EXPECT_EQ(child_.fixedWidth_, 20);  // stored unscaled
}

TEST_F(ManagedControl, HidingTheFocusedControlLeavesNoFocus) {
  child_.SetFocus();
  ASSERT_EQ(manager_->FocusControl(), &child_);
  EXPECT_TRUE(child_.IsFocused());
  // Hiding the focused control clears the manager's focus, and hiding through SetParentVisibility
  // on the parent does the same.
  child_.SetVisible(false);
  EXPECT_EQ(manager_->FocusControl(), nullptr);
  EXPECT_FALSE(child_.IsFocused());

  parent_.SetFocus();
  ASSERT_EQ(manager_->FocusControl(), &parent_);
  parent_.SetParentVisibility(false);
  EXPECT_EQ(manager_->FocusControl(), nullptr);
}

// Keeps each notification's type, sender and parameters in separate vectors so they can be
// compared in order.
struct NotificationLog : INotifyUI {
  void ReceiveNotification(UINotify& notify) override {
    types.push_back(notify.type.Data());
    senders.push_back(notify.sender);
    wParams.push_back(notify.wParam);
    lParams.push_back(notify.lParam);
  }
  std::vector<std::wstring> types;
  std::vector<CControlUI*> senders;
  std::vector<WPARAM> wParams;
  std::vector<LPARAM> lParams;
};

// A Timer event, and a ContextMenu the child uses, each become a notification from the child
// carrying the event's wParam and lParam. The onNotify delegates see the same types in the same
// order.
TEST_F(ManagedControl, TimerAndMenuEventsBecomeNotifications) {
  NotificationLog log;
  manager_->AddNotificationReceiver(&log);
  std::vector<std::wstring> delegated;
  child_.onNotify.Add([&](UINotify& notify) {
    delegated.push_back(notify.type.Data());
    return true;
  });
  UIEvent timer;
  timer.type = UIEventType::Timer;
  timer.wParam = 5;
  timer.lParam = 9;
  child_.DispatchEvent(timer);
  UIEvent menu;
  menu.type = UIEventType::ContextMenu;
  menu.wParam = 3;
  menu.lParam = reinterpret_cast<LPARAM>(&child_);
  child_.DispatchEvent(menu);  // not used: goes to the parent, which does not use it either
  child_.SetUsesContextMenu(true);
  child_.DispatchEvent(menu);
  EXPECT_EQ(log.types, (std::vector<std::wstring>{L"timer", L"menu"}));
  EXPECT_EQ(log.senders, (std::vector<CControlUI*>{&child_, &child_}));
  EXPECT_EQ(log.wParams, (std::vector<WPARAM>{5, 3}));
  EXPECT_EQ(log.lParams, (std::vector<LPARAM>{9, reinterpret_cast<LPARAM>(&child_)}));
  EXPECT_EQ(delegated, log.types);
  // The unused menu reached the parent once and produced no notification, so the log holds a
  // single "menu".
  EXPECT_EQ(parent_.handled, std::vector<UIEventType>{UIEventType::ContextMenu});
  manager_->RemoveNotificationReceiver(&log);
}

TEST_F(ManagedControl, CursorRequestShowsTheControlsCursor) {
  UIEvent request;
  request.type = UIEventType::CursorRequest;
  child_.SetAttribute(L"cursor", L"hand");
  // The "hand" keyword maps to IDC_HAND. A cursor of 0 falls back to the arrow.
  child_.HandleEvent(request);
  EXPECT_EQ(CursorIdOf(GetCursor()), IDC_HAND);
  child_.SetCursor(0);
  child_.HandleEvent(request);
  EXPECT_EQ(CursorIdOf(GetCursor()), IDC_ARROW);
}

TEST_F(ManagedControl, DestroyedControlIsForgotten) {
  auto* doomed = new CControlUI;
  doomed->SetPos(RECT{0, 0, 10, 10}, false);
  doomed->SetManager(manager_.get(), &parent_, false);
  doomed->SetFocus();
  ASSERT_EQ(manager_->FocusControl(), doomed);
  // Deleting the focused control clears the manager's focus.
  delete doomed;
  EXPECT_EQ(manager_->FocusControl(), nullptr);
}

class ManagedImages : public ManagedControl {
 protected:
  void SetUp() override {
    ManagedControl::SetUp();
    // Writes a 4x4 solid green PNG to a temporary folder. The path is widened one byte per wide
    // character.
    const std::vector<Rgba> green(16, Rgba{0, 200, 0, 255});
    const std::vector<unsigned char> png = EncodePng(4, 4, green);
    folder_.Write("green.png", std::string(png.begin(), png.end()));
    const std::string path = folder_.NativePath("green.png");
    path_ = std::wstring(path.begin(), path.end()).c_str();
  }

  test_support::TempFolder folder_;
  CUIString path_;
};

TEST_F(ManagedImages, BackgroundAndForegroundImagesArePainted) {
  auto canvas = MakeCanvas(200, 150, 0xFFFFFFFF);
  child_.SetPos(RECT{30, 30, 60, 50}, false);
  child_.SetBkImage(path_.Data());
  child_.Paint(*canvas, RECT{0, 0, 200, 150}, nullptr);
  // The background is drawn over the control (30,30,60,50). The pixel at 45,40 is green, while
  // x=60 lies outside the exclusive right edge and stays white.
  EXPECT_EQ(canvas->PixelAt(45, 40), 0xFF00C800u);
  EXPECT_EQ(canvas->PixelAt(60, 40), 0xFFFFFFFFu);

  CUIString fore = CUIString(L"file='") + path_ + L"' dest='0,0,5,5' fade='128'";
  child_.SetBkImage(L"");
  child_.SetForeImage(fore.Data());
  auto second = MakeCanvas(200, 150, 0xFFFFFFFF);
  child_.Paint(*second, RECT{0, 0, 200, 150}, nullptr);
  // Here dest places the image at 30..35 inside the control. A fade of 128 blends green over
  // white: red is 255*127/255 = 127 (0x7F), and green is 200*128/255 + 127, about 227 (0xE3),
  // within a tolerance of 2. The pixel at 40,40 lies outside dest and stays white.
  EXPECT_TRUE(PixelNear(second->PixelAt(32, 32), 0xFF7FE37F, 2))
      << std::hex << second->PixelAt(32, 32);
  EXPECT_EQ(second->PixelAt(40, 40), 0xFFFFFFFFu);
}

// Setting the same background image again drops the manager's cached picture without invalidating
// anything.
TEST_F(ManagedImages, SettingTheSameBackgroundImageDropsTheCachedPicture) {
  child_.SetBkImage(path_.Data());
  auto canvas = MakeCanvas(200, 150, 0xFFFFFFFF);
  child_.Paint(*canvas, RECT{0, 0, 200, 150}, nullptr);
  ASSERT_NE(manager_->ImageByName(path_.Data()), nullptr);
  ValidateAll();
  child_.SetBkImage(path_.Data());
  EXPECT_EQ(manager_->ImageByName(path_.Data()), nullptr);
  EXPECT_EQ(UpdateRect(), kNothing);
}

// Without a manager, DrawImage fails, yet Paint still returns true and leaves the canvas white.
TEST(UnmanagedImages, DrawNothingWithoutAManager) {
  auto canvas = MakeCanvas(20, 20, 0xFFFFFFFF);
  CControlUI control;
  control.SetPos(RECT{0, 0, 20, 20});
  control.SetBkImage(L"anything.png");
  EXPECT_FALSE(control.DrawImage(*canvas, L"anything.png"));
  EXPECT_TRUE(control.Paint(*canvas, RECT{0, 0, 20, 20}, nullptr));
  EXPECT_EQ(canvas->PixelAt(10, 10), 0xFFFFFFFFu);
}

// The attached root takes the whole 200x150 client area. After a forced paint, its colour shows at
// the centre of the window.
TEST_F(ManagedWindowTest, RootColourReachesTheWindow) {
  auto* root = new CControlUI;
  root->SetBkColor(0xFF336699);
  manager_->AttachRoot(root);
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
  EXPECT_EQ(root->GetPos(), CUIRect(0, 0, 200, 150));
  EXPECT_EQ(backend_->PixelAt(window_, 100, 75), 0xFF336699u);
}

}  // namespace
}  // namespace Nimbo::testing
