// Box, tab and tile layout arithmetic: each case builds a layout of plain controls with
// given sizes, limits and paddings, lays it out in a 100 × 100 rectangle and compares
// every child's rectangle (and the scroll bar's) with the one the rules give.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/controls/layout_test_children.h"
#include "tests/support/managed_window.h"
#include "ui/controls/container.h"
#include "ui/controls/horizontal_layout.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/tab_layout.h"
#include "ui/controls/tile_layout.h"
#include "ui/controls/vertical_layout.h"
#include "ui/platform/window_api.h"

namespace Nimbo::testing {
namespace {

// Every layout case is laid out in this 100 × 100 rectangle at the origin.
constexpr RECT kBox{0, 0, 100, 100};

// One layout scenario: the children to build, one expected rectangle per child, and the container
// settings to apply first. The inset is given as left, top, right, bottom.
struct LayoutCase {
  std::string name;
  std::vector<Child> children;
  std::vector<RECT> expected;  // one per child
  int childPadding = 0;
  RECT inset{0, 0, 0, 0};
  const UIChar* align = nullptr;  // "childalign" / "childvalign" value
  bool scrollBar = false;         // along the layout's axis
  RECT expectedBar{0, 0, 0, 0};   // the bar's rectangle; empty when hidden
  int expectedRange = 0;
};

// Fills `layout`, lays it out over kBox and checks every rectangle.
void Check(CContainerUI& layout, const LayoutCase& c, const UIChar* alignName, bool vertical) {
  // Padding, inset, alignment and scroll bar are set before any child is added, and SetPos comes
  // last, so the layout runs once with every setting in place.
  SCOPED_TRACE(c.name);
  ASSERT_EQ(c.children.size(), c.expected.size());
  layout.SetChildPadding(c.childPadding);
  layout.SetInset(c.inset);
  if (c.align != nullptr) layout.SetAttribute(alignName, c.align);
  // A vertical layout gets only the vertical bar and a horizontal layout only the horizontal one.
  if (c.scrollBar) layout.ToggleScrollBars(vertical, !vertical);
  for (const Child& wanted : c.children)
    layout.Add(MakeChild(wanted));
  layout.SetPos(kBox);
  for (size_t i = 0; i < c.expected.size(); ++i) {
    EXPECT_EQ(CUIRect(layout.ChildAt(static_cast<int>(i))->GetPos()), CUIRect(c.expected[i]))
        << "child " << i;
  }
  // Only cases that ask for a scroll bar check the bar and the range.
  if (!c.scrollBar) return;
  CScrollBarUI* bar = vertical ? layout.VerticalBar() : layout.HorizontalBar();
  // An empty expected bar rectangle means the bar must be hidden; its position is then not
  // checked.
  const bool shown = !IsRectEmpty(&c.expectedBar);
  EXPECT_EQ(bar->IsVisible(), shown);
  const CUISize range = layout.GetScrollRange();
  EXPECT_EQ(vertical ? range.cy : range.cx, c.expectedRange);
  if (shown) {
    EXPECT_EQ(CUIRect(bar->GetPos()), CUIRect(c.expectedBar));
  }
}

TEST(VerticalLayout, PlacesChildrenByTheBoxArithmetic) {
  // Worked sums: a fixed 30 plus 10 of child padding leaves 100 − 40 = 60 for the adjustable
  // child, placed at 40 to 100; three adjustable children get 100 / 3 = 33 each, and the last gets
  // the remaining 34. In the overflow case, 60 + 60 = 120 in 100 gives a range of 20, and the
  // shown bar takes 16 pixels (84 to 100), narrowing every child to 84.
  const std::vector<LayoutCase> cases = {
      {"fixed then adjustable with child padding: the last adjustable takes the rest",
       {{.height = 30}, {}},
       {{0, 0, 100, 30}, {0, 40, 100, 100}},
       10},
      {"three adjustable: 33, 33 and the remainder 34",
       {{}, {}, {}},
       {{0, 0, 100, 33}, {0, 33, 100, 66}, {0, 66, 100, 100}}},
      {"a minimum height above the expansion wins",
       {{.minHeight = 60}, {}},
       {{0, 0, 100, 60}, {0, 60, 100, 100}}},
      {"a maximum height caps an adjustable child",
       {{.maxHeight = 20}, {}},
       {{0, 0, 100, 20}, {0, 20, 100, 100}}},
      {"a fixed height is clamped to the limits",
       {{.height = 50, .maxHeight = 40}, {.height = 10, .minHeight = 25}},
       {{0, 0, 100, 40}, {0, 40, 100, 65}}},
      {"paddings shift and narrow a child and count in the sums",
       {{.height = 20, .padding = {5, 3, 7, 2}}, {}},
       {{5, 3, 93, 23}, {0, 25, 100, 100}}},
      {"the inset shrinks the area",
       {{.height = 20}, {}},
       {{10, 5, 90, 25}, {10, 25, 90, 95}},
       0,
       {10, 5, 10, 5}},
      {"centred: paddings are ignored",
       {{.width = 40, .height = 20, .padding = {10, 0, 0, 0}}},
       {{30, 0, 70, 20}},
       0,
       {0, 0, 0, 0},
       L"center"},
      {"right aligned: the right padding keeps its distance",
       {{.width = 40, .height = 20, .padding = {0, 0, 5, 0}}},
       {{55, 0, 95, 20}},
       0,
       {0, 0, 0, 0},
       L"right"},
      {"no width and no maximum: the full width less the paddings",
       {{.height = 20, .padding = {4, 0, 6, 0}}},
       {{4, 0, 94, 20}}},
      {"a minimum width widens a child beyond the layout",
       {{.height = 20, .minWidth = 120}},
       {{0, 0, 120, 20}}},
      {"a float child is placed by the float rule and left out of the sums",
       {{.height = 30}, {.width = 10, .height = 10, .isFloat = true}, {}},
       {{0, 0, 100, 30}, {5, 5, 15, 15}, {0, 40, 100, 100}},
       10},
      {"a hidden child takes no room",
       {{.height = 30, .hidden = true}, {}},
       {{0, 0, 0, 0}, {0, 0, 100, 100}}},
      {"overflow shows the bar with the excess as range",
       {{.height = 60}, {.height = 60}},
       {{0, 0, 84, 60}, {0, 60, 84, 120}},
       0,
       {0, 0, 0, 0},
       nullptr,
       true,
       {84, 0, 100, 100},
       20},
      {"adjustable children at their minimum overflow too",
       {{.minHeight = 70}, {.minHeight = 70}},
       {{0, 0, 84, 70}, {0, 70, 84, 140}},
       0,
       {0, 0, 0, 0},
       nullptr,
       true,
       {84, 0, 100, 100},
       40},
      {"no overflow hides the bar and gives its width back",
       {{.height = 30}},
       {{0, 0, 100, 30}},
       0,
       {0, 0, 0, 0},
       nullptr,
       true,
       {0, 0, 0, 0},
       0},
  };
  // A fresh layout for each case, because Check adds the children to it.
  for (const LayoutCase& c : cases) {
    CVerticalLayoutUI layout;
    Check(layout, c, L"childalign", true);
  }
}

TEST(HorizontalLayout, PlacesChildrenByTheBoxArithmetic) {
  // Horizontal sums mirror the vertical ones. Two widths of 80 give 160 in 100, so the range is 60
  // and the bar lies along the bottom from 84 to 100. A fixed 130 leaves the two adjustable
  // children zero width at x 130, with a range of 130 − 100 = 30.
  const std::vector<LayoutCase> cases = {
      {"fixed then adjustable with child padding",
       {{.width = 30}, {}},
       {{0, 0, 30, 100}, {40, 0, 100, 100}},
       10},
      {"three adjustable: 33, 33 and 34",
       {{}, {}, {}},
       {{0, 0, 33, 100}, {33, 0, 66, 100}, {66, 0, 100, 100}}},
      {"a minimum width above the expansion wins",
       {{.minWidth = 70}, {}},
       {{0, 0, 70, 100}, {70, 0, 100, 100}}},
      {"paddings shift and narrow a child",
       {{.width = 20, .padding = {2, 4, 3, 6}}, {}},
       {{2, 4, 22, 94}, {25, 0, 100, 100}}},
      {"the inset shrinks the area",
       {{.width = 20}, {}},
       {{5, 10, 25, 90}, {25, 10, 95, 90}},
       0,
       {5, 10, 5, 10}},
      {"vertically centred: paddings are ignored",
       {{.width = 20, .height = 40, .padding = {2, 4, 3, 6}}},
       {{2, 30, 22, 70}},
       0,
       {0, 0, 0, 0},
       L"vcenter"},
      {"bottom aligned keeps the bottom padding",
       {{.width = 20, .height = 40, .padding = {0, 0, 0, 6}}},
       {{0, 54, 20, 94}},
       0,
       {0, 0, 0, 0},
       L"bottom"},
      {"a float child is left out of the sums",
       {{.width = 30}, {.width = 10, .height = 10, .isFloat = true}, {}},
       {{0, 0, 30, 100}, {5, 5, 15, 15}, {30, 0, 100, 100}}},
      {"overflow shows the bar under the children",
       {{.width = 80}, {.width = 80}},
       {{0, 0, 80, 84}, {80, 0, 160, 84}},
       0,
       {0, 0, 0, 0},
       nullptr,
       true,
       {0, 84, 100, 100},
       60},
      {"fixed children filling the width leave adjustable ones nothing",
       {{.width = 130}, {}, {}},
       {{0, 0, 130, 84}, {130, 0, 130, 84}, {130, 0, 130, 84}},
       0,
       {0, 0, 0, 0},
       nullptr,
       true,
       {0, 84, 100, 100},
       30},
  };
  for (const LayoutCase& c : cases) {
    CHorizontalLayoutUI layout;
    Check(layout, c, L"childvalign", false);
  }
}

// A plain container stacks its children over the same client area instead of in a row. Here that
// area is (10, 10)–(90, 90); the capped child is 30 wide from x 10, and its minimum height of 90
// runs past the area's bottom to 100.
TEST(ContainerLayout, OverlapsChildrenOverTheClientArea) {
  CContainerUI container;
  container.SetInset(RECT{10, 10, 10, 10});
  auto* wide = new CControlUI;
  auto* capped = new CControlUI;
  capped->SetMaxWidth(30);
  capped->SetMinHeight(90);
  container.Add(wide);
  container.Add(capped);
  container.SetPos(kBox);
  EXPECT_EQ(CUIRect(wide->GetPos()), CUIRect(10, 10, 90, 90));
  EXPECT_EQ(CUIRect(capped->GetPos()), CUIRect(10, 10, 40, 100));
}

TEST(ContainerLayout, AttributesOfEveryContainer) {
  CVerticalLayoutUI layout;
  layout.ApplyAttributeString(
      L"inset=\"1,2,3,4\" childpadding=\"6\" childalign=\"right\" scrollstepsize=\"12\" "
      L"vscrollbar=\"true\" mousechild=\"false\"");
  // Each attribute in the string ends up in the matching getter.
  EXPECT_EQ(layout.GetInset(), CUIRect(1, 2, 3, 4));
  EXPECT_EQ(layout.GetChildPadding(), 6);
  EXPECT_EQ(layout.GetChildAlign(), kChildAlignRight);
  EXPECT_EQ(layout.GetScrollStepSize(), 12);
  EXPECT_NE(layout.VerticalBar(), nullptr);
  EXPECT_EQ(layout.HorizontalBar(), nullptr);
  EXPECT_FALSE(layout.IsMouseChildEnabled());
  EXPECT_EQ(layout.VerticalBar()->GetOwner(), &layout);

  // Alignment names and values are compared exactly; unknown values change nothing.
  layout.SetAttribute(L"ChildAlign", L"center");
  // Neither the wrongly-cased name nor the wrongly-cased value changes the alignment, which stays
  // right.
  layout.SetAttribute(L"childalign", L"Center");
  EXPECT_EQ(layout.GetChildAlign(), kChildAlignRight);
  // An attribute whose name matches no known one is kept as a custom attribute under that exact
  // name.
  EXPECT_EQ(layout.CustomAttribute(L"ChildAlign"), std::wstring(L"center"));
  layout.SetAttribute(L"childvalign", L"bottom");
  EXPECT_EQ(layout.GetChildVAlign(), kChildAlignBottom);

  // A step size that is not positive is not kept.
  layout.SetAttribute(L"scrollstepsize", L"0");
  // A step size of 0 leaves the previous value of 12 in place.
  EXPECT_EQ(layout.GetScrollStepSize(), 12);

  // A style list without a manager is applied to the bar as it stands.
  layout.SetAttribute(L"hscrollbarstyle", L"linesize=\"3\" showbutton1=\"false\"");
  // Setting a style for the horizontal bar creates that bar, even though hscrollbar was never set.
  ASSERT_NE(layout.HorizontalBar(), nullptr);
  EXPECT_TRUE(layout.HorizontalBar()->IsHorizontal());
  EXPECT_EQ(layout.HorizontalBar()->GetLineSize(), 3);
  EXPECT_FALSE(layout.HorizontalBar()->IsShowButton1());
  // Turning the vertical bar off removes only that bar.
  layout.SetAttribute(L"vscrollbar", L"false");
  EXPECT_EQ(layout.VerticalBar(), nullptr);
  EXPECT_NE(layout.HorizontalBar(), nullptr);
}

TEST(ContainerLayout, ClassNamesAndInterfaces) {
  CVerticalLayoutUI vertical;
  CHorizontalLayoutUI horizontal;
  CTabLayoutUI tab;
  CTileLayoutUI tile;
  CContainerUI container;
  EXPECT_EQ(std::wstring(vertical.ClassName()), L"VerticalLayoutUI");
  EXPECT_EQ(std::wstring(horizontal.ClassName()), L"HorizontalLayoutUI");
  EXPECT_EQ(std::wstring(tab.ClassName()), L"TabLayoutUI");
  EXPECT_EQ(std::wstring(tile.ClassName()), L"TileLayoutUI");
  EXPECT_EQ(std::wstring(container.ClassName()), L"ContainerUI");
  EXPECT_EQ(vertical.QueryInterfaceByName(L"VerticalLayout"), &vertical);
  EXPECT_EQ(tab.QueryInterfaceByName(L"TabLayout"), &tab);
  EXPECT_EQ(tile.QueryInterfaceByName(L"TileLayout"), &tile);
  // "Container" gives the control pointer and "IContainer" the interface pointer, so each is
  // compared after a cast to its own type.
  EXPECT_EQ(horizontal.QueryInterfaceByName(L"Container"), static_cast<CControlUI*>(&horizontal));
  EXPECT_EQ(horizontal.QueryInterfaceByName(L"IContainer"),
            static_cast<IContainerUI*>(&horizontal));
  // Asking for an interface the class does not have returns null.
  EXPECT_EQ(vertical.QueryInterfaceByName(L"TabLayout"), nullptr);
}

// ---- Tab layout -----------------------------------------------------------------------

class TabLayoutTest : public ManagedWindowTest {
 protected:
  // Three pages are added under a 5-pixel inset; the page rectangle (5, 5)–(195, 145) in the tests
  // below is the window's client area less that inset.
  void SetUp() override {
    ManagedWindowTest::SetUp();
    tab_ = new CTabLayoutUI;
    tab_->SetInset(RECT{5, 5, 5, 5});
    for (auto*& page : pages_) {
      page = new CControlUI;
      tab_->Add(page);
    }
    AttachAndPaint(tab_);
    manager_->AddNotificationReceiver(&notes_);
  }

  // Records only tabselect notices, as (wParam, lParam) pairs; the tests below show these as the
  // new index and the old index.
  struct Recorder : INotifyUI {
    void ReceiveNotification(UINotify& notify) override {
      if (notify.type == L"tabselect") selections.push_back({notify.wParam, notify.lParam});
    }
    std::vector<std::pair<WPARAM, LPARAM>> selections;
  };

  CTabLayoutUI* tab_ = nullptr;
  CControlUI* pages_[3] = {};
  Recorder notes_;
};

TEST_F(TabLayoutTest, ShowsOnlyTheFirstPageAddedOverTheClientArea) {
  EXPECT_EQ(tab_->GetCurSel(), 0);
  EXPECT_TRUE(pages_[0]->IsVisible());
  EXPECT_FALSE(pages_[1]->IsVisible());
  EXPECT_FALSE(pages_[2]->IsVisible());
  EXPECT_EQ(CUIRect(pages_[0]->GetPos()), CUIRect(5, 5, 195, 145));
  EXPECT_EQ(CUIRect(pages_[1]->GetPos()), CUIRect(0, 0, 0, 0)) << "other pages are not placed";
}

TEST_F(TabLayoutTest, SelectingAPageNotifiesOnceWithNewAndOldIndex) {
  // Selecting the current page again returns true but raises no second notice; indexes 3 and −1
  // are out of range and return false, so only two selections are recorded.
  EXPECT_TRUE(tab_->SelectItem(2));
  EXPECT_TRUE(pages_[2]->IsVisible());
  EXPECT_FALSE(pages_[0]->IsVisible());
  EXPECT_EQ(CUIRect(pages_[2]->GetPos()), CUIRect(5, 5, 195, 145));
  EXPECT_TRUE(tab_->SelectItem(2));
  EXPECT_FALSE(tab_->SelectItem(3));
  EXPECT_FALSE(tab_->SelectItem(-1));
  EXPECT_TRUE(tab_->SelectItem(pages_[1]));
  ASSERT_EQ(notes_.selections.size(), 2u);
  EXPECT_EQ(notes_.selections[0], (std::pair<WPARAM, LPARAM>{2, 0}));
  EXPECT_EQ(notes_.selections[1], (std::pair<WPARAM, LPARAM>{1, 2}));
  EXPECT_EQ(tab_->GetCurSel(), 1);
}

TEST_F(TabLayoutTest, RemovingTheCurrentPageFallsBackToPageZero) {
  ASSERT_TRUE(tab_->SelectItem(2));
  // Removing the current page 2 makes page 0 current and visible again.
  EXPECT_TRUE(tab_->Remove(pages_[2]));
  EXPECT_EQ(tab_->GetCurSel(), 0);
  EXPECT_TRUE(pages_[0]->IsVisible());

  ASSERT_TRUE(tab_->SelectItem(1));
  // With page 1 current, removing page 0 shifts page 1 to index 0, and the current index follows
  // it.
  EXPECT_TRUE(tab_->Remove(pages_[0]));
  EXPECT_EQ(tab_->GetCurSel(), 0) << "the current page moved down one place";
  EXPECT_EQ(tab_->ChildAt(0), pages_[1]);

  // Removing every page leaves no current page, −1.
  tab_->RemoveAll();
  EXPECT_EQ(tab_->GetCurSel(), -1);
}

TEST_F(TabLayoutTest, InsertingBeforeTheCurrentPageKeepsItCurrent) {
  ASSERT_TRUE(tab_->SelectItem(1));
  auto* before = new CControlUI;
  auto* after = new CControlUI;
  // Inserting at 0 pushes the current page from 1 to 2; inserting at 3 lands after it.
  tab_->InsertChild(before, 0);
  tab_->InsertChild(after, 3);
  EXPECT_EQ(tab_->GetCurSel(), 2);
  EXPECT_EQ(tab_->ChildAt(2), pages_[1]);
  EXPECT_TRUE(before->IsVisible()) << "inserted at or before the page keeps its visibility";
  EXPECT_FALSE(after->IsVisible());
}

TEST(TabLayout, SelectedIdAttributeSelectsAndIsKept) {
  CTabLayoutUI tab;
  tab.Add(new CControlUI);
  tab.Add(new CControlUI);
  // The selectedid value selects that page and is also kept as a custom attribute.
  tab.SetAttribute(L"selectedid", L"1");
  EXPECT_EQ(tab.GetCurSel(), 1);
  EXPECT_EQ(tab.CustomAttribute(L"selectedid"), std::wstring(L"1"));
}

// ---- Tile layout ----------------------------------------------------------------------

struct TileCase {
  // One tile scenario: layout attributes, the fixed size of each child (0 meaning none set) and
  // their expected rectangles.
  std::string name;
  const UIChar* attributes;
  std::vector<SIZE> children;  // fixed sizes
  std::vector<RECT> expected;
};

TEST(TileLayout, FlowsChildrenIntoCentredCells) {
  // Worked cells: two columns over 100 give cells 50 wide; with a child padding of 10 the cells
  // are 45 wide, at 0 to 45 and 55 to 100, and rows are 20 + 10 apart. An item width of 30 gives
  // 100 / 30 = 3 columns of 33, each holding a 20-wide tile centred at an offset of (33 − 20) / 2
  // = 6, so 6, 39 and 72. A 40-high row centres its 20-high tile at 10 to 30.
  const std::vector<TileCase> cases = {
      {"two columns, tiles as wide as their cells",
       L"columns=\"2\"",
       {{0, 20}, {0, 20}, {0, 20}},
       {{0, 0, 50, 20}, {50, 0, 100, 20}, {0, 20, 50, 40}}},
      {"child padding: half at the outer cell edges, rows apart by the padding",
       L"columns=\"2\" childpadding=\"10\"",
       {{0, 20}, {0, 20}, {0, 20}},
       {{0, 0, 45, 20}, {55, 0, 100, 20}, {0, 30, 45, 50}}},
      {"the item width decides the columns; small tiles are centred",
       L"itemsize=\"30,0\"",
       {{20, 20}, {20, 20}, {20, 20}, {20, 20}},
       {{6, 0, 26, 20}, {39, 0, 59, 20}, {72, 0, 92, 20}, {6, 20, 26, 40}}},
      {"a row is as high as its tallest tile",
       L"columns=\"2\"",
       {{0, 20}, {0, 40}, {0, 10}},
       {{0, 10, 50, 30}, {50, 0, 100, 40}, {0, 40, 50, 50}}},
      {"the inset moves the grid",
       L"columns=\"2\" inset=\"10,10,10,10\"",
       {{0, 20}, {0, 20}},
       {{10, 10, 50, 30}, {50, 10, 90, 30}}},
  };
  // A fresh tile layout for each case.
  for (const TileCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTileLayoutUI tile;
    tile.ApplyAttributeString(c.attributes);
    for (SIZE size : c.children) {
      auto* child = new CControlUI;
      child->SetFixedWidth(size.cx);
      child->SetFixedHeight(size.cy);
      tile.Add(child);
    }
    tile.SetPos(kBox);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(CUIRect(tile.ChildAt(static_cast<int>(i))->GetPos()), CUIRect(c.expected[i]))
          << "child " << i;
    }
  }
}

TEST(TileLayout, OverflowShowsTheVerticalBar) {
  CTileLayoutUI tile;
  tile.ApplyAttributeString(L"columns=\"2\" vscrollbar=\"true\"");
  for (int i = 0; i < 10; ++i) {
    auto* child = new CControlUI;
    child->SetFixedHeight(30);
    tile.Add(child);
  }
  tile.SetPos(kBox);
  ASSERT_TRUE(tile.VerticalBar()->IsVisible());
  // Ten tiles in two columns make five rows of 30, so 150 in 100 gives a range of 50. The shown
  // 16-pixel bar leaves 84, so each cell is 42 wide and child 1 spans 42 to 84.
  EXPECT_EQ(tile.VerticalBar()->GetScrollRange(), 50);  // five rows of 30 in 100
  EXPECT_EQ(CUIRect(tile.ChildAt(1)->GetPos()), CUIRect(42, 0, 84, 30));
  EXPECT_EQ(tile.GetColumns(), 2);
  // A column count of 0 leaves the previous count of 2 in place.
  tile.SetAttribute(L"columns", L"0");
  EXPECT_EQ(tile.GetColumns(), 2) << "only positive column counts are kept";
}

}  // namespace
}  // namespace Nimbo::testing
