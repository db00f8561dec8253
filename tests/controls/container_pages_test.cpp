// Pages built or moved by time: the sliding tab layout on its control timer, and the
// child layout that builds its markup file when it is attached to a window.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/managed_window.h"
#include "tests/support/temp_folder.h"
#include "ui/builder/child_layout.h"
#include "ui/controls/animation_tab_layout.h"
#include "ui/core/resource_settings.h"
#include "ui/platform/window_api.h"

namespace Nimbo::testing {
namespace {

// Fixture with three plain pages in an animated tab layout. SetUp builds the layout but does not
// attach it, so a test can set attributes such as the animation direction before AttachAndPaint
// lays it out.
class SlidingTabs : public ManagedWindowTest {
 protected:
  void SetUp() override {
    ManagedWindowTest::SetUp();
    tabs_ = new CAnimationTabLayoutUI;
    for (auto*& page : pages_) {
      page = new CControlUI;
      tabs_->Add(page);
    }
  }
  // Advances the backend clock by exactly one slide interval and dispatches, so each call fires
  // the slide timer once.
  void Tick() {
    backend_->AdvanceClock(CAnimationTabLayoutUI::kSlideElapse);
    backend_->DispatchPending();
  }

  CAnimationTabLayoutUI* tabs_ = nullptr;
  CControlUI* pages_[3] = {};
};

TEST_F(SlidingTabs, NewPageSlidesInFromTheRightOnItsTimer) {
  AttachAndPaint(tabs_);
  ASSERT_TRUE(tabs_->SelectItem(2));
  EXPECT_TRUE(tabs_->IsAnimationRunning(CAnimationTabLayoutUI::kSlideAnimationId));
  // The window is 200 × 150, so the new page starts one full width to the right, at left 200.
  EXPECT_EQ(CUIRect(pages_[2]->GetPos()), CUIRect(200, 0, 400, 150)) << "starts a width away";
  Tick();
  // One step of fifteen: 200 × 14 / 15 = 186 still to go.
  EXPECT_EQ(pages_[2]->GetPos().left, 186);
  // With the Tick above, this loop makes kSlideFrames − 1 steps, one short of the end: 200 × 1 /
  // 15 = 13 still to go.
  for (int step = 2; step < CAnimationTabLayoutUI::kSlideFrames; ++step)
    Tick();
  EXPECT_EQ(pages_[2]->GetPos().left, 13);
  // The final frame puts the page exactly in place and stops the animation.
  Tick();
  EXPECT_EQ(CUIRect(pages_[2]->GetPos()), CUIRect(0, 0, 200, 150));
  EXPECT_FALSE(tabs_->IsAnimationRunning(CAnimationTabLayoutUI::kSlideAnimationId));
  // One more tick shows that nothing moves once the timer is gone.
  Tick();
  EXPECT_EQ(CUIRect(pages_[2]->GetPos()), CUIRect(0, 0, 200, 150)) << "the timer has stopped";
}

TEST_F(SlidingTabs, GoingBackSlidesVerticallyFromAbove) {
  tabs_->SetAttribute(L"animation_direction", L"vertical");
  AttachAndPaint(tabs_);
  ASSERT_TRUE(tabs_->SelectItem(2));
  // Finish the slide to page 2 first, so the move back to page 1 starts from rest.
  for (int step = 0; step < CAnimationTabLayoutUI::kSlideFrames; ++step)
    Tick();
  ASSERT_TRUE(tabs_->SelectItem(1));
  // Selecting a lower index in vertical mode starts the page one full height above, at top −150.
  EXPECT_EQ(CUIRect(pages_[1]->GetPos()), CUIRect(0, -150, 200, 0));
  Tick();
  // One step of fifteen: 150 × 14 / 15 = 140 still to go, so top is −140.
  EXPECT_EQ(pages_[1]->GetPos().top, -140);
  EXPECT_FALSE(pages_[2]->IsVisible());
}

TEST_F(SlidingTabs, LayoutPassesDuringTheSlideKeepItsPlace) {
  AttachAndPaint(tabs_);
  ASSERT_TRUE(tabs_->SelectItem(1));
  Tick();
  // A full repaint in the middle of the slide must keep the animated offset rather than snap back
  // to the settled layout.
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
  backend_->DispatchPending();
  EXPECT_EQ(pages_[1]->GetPos().left, 186);
}

// Without a manager there is no timer, so the selection changes at once and no animation is
// reported.
TEST(SlidingTabsAlone, WithoutAManagerTheSelectionStillChanges) {
  CAnimationTabLayoutUI tabs;
  tabs.Add(new CControlUI);
  tabs.Add(new CControlUI);
  EXPECT_TRUE(tabs.SelectItem(1));
  EXPECT_EQ(tabs.GetCurSel(), 1);
  EXPECT_FALSE(tabs.IsAnimationRunning(CAnimationTabLayoutUI::kSlideAnimationId));
  EXPECT_EQ(std::wstring(tabs.ClassName()), L"AnimationTabLayoutUI");
  // Asking for the "TabLayout" interface returns the object itself.
  EXPECT_EQ(tabs.QueryInterfaceByName(L"TabLayout"), static_cast<CControlUI*>(&tabs));
}

class ChildLayoutTest : public ManagedWindowTest {
 protected:
  // Clears any zip skin and points the skin folder at this test's temp folder, so markup file
  // names resolve against it.
  void SetUp() override {
    ManagedWindowTest::SetUp();
    ResourceSettings& settings = ResourceSettings::Instance();
    settings.SetSkinZipFile(L"", false, L"");
    const std::string path = folder_.Path();
    settings.SetSkinFolder(std::wstring(path.begin(), path.end()).c_str());
  }
  void TearDown() override {
    // Resets the shared settings singleton so it does not keep pointing at this test's folder.
    ResourceSettings::Instance().SetSkinFolder(L"");
    ManagedWindowTest::TearDown();
  }
  // Init runs for controls below the root.
  void AttachInRoot(CControlUI* control) {
    // The child is added under a root container so that its Init runs when the root is attached.
    auto* root = new CContainerUI;
    root->Add(control);
    AttachAndPaint(root);
  }
  test_support::TempFolder folder_;
};

TEST_F(ChildLayoutTest, BuildsItsMarkupFileWhenAttached) {
  folder_.Write("panel.xml",
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                "<Window><Container name=\"panel\" inset=\"5,5,5,5\"><Control name=\"inner\"/>"
                "</Container></Window>");
  // The markup file is only named here; it is built when the control is attached.
  auto* child = new CChildLayoutUI;
  child->SetAttribute(L"xmlfile", L"panel.xml");
  EXPECT_EQ(child->GetChildLayoutXML(), L"panel.xml");
  AttachInRoot(child);
  ASSERT_EQ(child->GetCount(), 1);
  CControlUI* inner = manager_->ControlByName(L"inner");
  ASSERT_NE(inner, nullptr);
  // The window is 200 × 150 and the inset is 5 on each side, so inner fills 5,5 to 195,145.
  EXPECT_EQ(CUIRect(inner->GetPos()), CUIRect(5, 5, 195, 145));
  EXPECT_EQ(manager_->ControlAtPoint(POINT{50, 50}), inner);
}

TEST_F(ChildLayoutTest, AMissingFileLeavesItEmpty) {
  auto* child = new CChildLayoutUI;
  child->SetAttribute(L"xmlfile", L"missing.xml");
  // This child was added by hand, but attaching with a missing file leaves the layout with no
  // children at all.
  child->Add(new CControlUI);
  AttachInRoot(child);
  EXPECT_EQ(child->GetCount(), 0);
}

}  // namespace
}  // namespace Nimbo::testing
