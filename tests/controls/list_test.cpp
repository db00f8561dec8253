// Lists built from markup in a managed headless window: the selection model alone, then
// selection by mouse and keyboard with their notifications, the header's columns dragged
// wider, the factory's list-family names, and a golden picture.
#include <gtest/gtest.h>

#include <cwctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/render/golden_picture.h"
#include "tests/support/managed_window.h"
#include "tests/support/notice_recorder.h"
#include "ui/base/win_constants.h"
#include "ui/builder/control_factory.h"
#include "ui/builder/skin_builder.h"
#include "ui/controls/list.h"
#include "ui/controls/list_items.h"
#include "ui/controls/scroll_bar.h"
#include "ui/platform/window_api.h"

namespace Nimbo::testing {
namespace {

// ---- The selection model --------------------------------------------------------------

TEST(ListSelection, OperationsMoveCurrentAnchorAndSet) {
  // Each operation maps onto one selection method in the loop below: Only to SelectOnly, Toggle to
  // Toggle and Extend to ExtendTo.
  enum class Op { Only, Toggle, Extend };
  struct Step {
    Op op;
    int index;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::set<int> selected;
    int current;
    int anchor;
  };
  // Each case gives the steps and the expected set, current and anchor. In "extend from toggled
  // anchor", Only 0 anchors at 0, Toggle 6 adds 6 and moves current and anchor to 6, then Extend 4
  // replaces the set with 4–6 and drops 0, leaving the anchor at 6. Extend with no anchor acts
  // like Only, and Only -1 clears everything to -1.
  const Case cases[] = {
      {"only", {{Op::Only, 3}}, {3}, 3, 3},
      {"only replaces", {{Op::Only, 3}, {Op::Only, 1}}, {1}, 1, 1},
      {"nothing", {{Op::Only, 3}, {Op::Only, -1}}, {}, -1, -1},
      {"toggle adds", {{Op::Only, 1}, {Op::Toggle, 4}}, {1, 4}, 4, 4},
      {"toggle drops", {{Op::Only, 1}, {Op::Toggle, 4}, {Op::Toggle, 1}}, {4}, 1, 1},
      {"extend down", {{Op::Only, 2}, {Op::Extend, 5}}, {2, 3, 4, 5}, 5, 2},
      {"extend up", {{Op::Only, 5}, {Op::Extend, 3}}, {3, 4, 5}, 3, 5},
      {"extend shrinks", {{Op::Only, 2}, {Op::Extend, 6}, {Op::Extend, 3}}, {2, 3}, 3, 2},
      {"extend from toggled anchor",
       {{Op::Only, 0}, {Op::Toggle, 6}, {Op::Extend, 4}},
       {4, 5, 6},
       4,
       6},
      {"extend without anchor", {{Op::Extend, 2}}, {2}, 2, 2},
  };
  for (const Case& c : cases) {
    // The case name is attached to any failure so a table row can be told apart.
    SCOPED_TRACE(c.name);
    // A fresh selection per case keeps earlier steps from leaking into later cases.
    ListSelection selection;
    for (const Step& step : c.steps) {
      if (step.op == Op::Only) selection.SelectOnly(step.index);
      if (step.op == Op::Toggle) selection.Toggle(step.index);
      if (step.op == Op::Extend) selection.ExtendTo(step.index);
    }
    EXPECT_EQ(selection.Selected(), c.selected);
    EXPECT_EQ(selection.Current(), c.current);
    EXPECT_EQ(selection.Anchor(), c.anchor);
  }
}

TEST(ListSelection, IndicesFollowInsertedAndRemovedItems) {
  ListSelection selection;
  selection.SelectOnly(2);
  selection.Toggle(5);
  // An insertion at 3 shifts every selected index of 3 or more up by one, and the current index
  // moves with its item.
  selection.ItemInserted(3);  // 5 moves to 6; 2 stays
  EXPECT_EQ(selection.Selected(), (std::set<int>{2, 6}));
  EXPECT_EQ(selection.Current(), 6);
  // Removing a selected item drops it and shifts the higher indices down, so 6 becomes 5.
  selection.ItemRemoved(2);  // the selected item itself goes
  EXPECT_EQ(selection.Selected(), (std::set<int>{5}));
  EXPECT_EQ(selection.Current(), 5);
  // Once the last selected item goes, current and anchor both fall back to -1.
  selection.ItemRemoved(5);
  EXPECT_TRUE(selection.Selected().empty());
  EXPECT_EQ(selection.Current(), -1);
  EXPECT_EQ(selection.Anchor(), -1);
}

// ---- Lists in a window ----------------------------------------------------------------

// 300 × 200: a 24-pixel header with columns of 100 and 80 over ten rows of 20 pixels,
// row i from y = 24 + 20 i.
class ListWindow : public ManagedWindowTest {
 protected:
  // The list fills the 300 × 200 window; a body of 176 pixels under the header shows 8 whole
  // 20-pixel rows, so the ten rows overflow it.
  ListWindow() : ManagedWindowTest(SIZE{300, 200}) {}

  // `listAttributes` is spliced into the List element and `rowAttributes` into each row. Row i's
  // text is "Row i" and i × 3 with ".50" in two columns, so row 3 reads "Row 3|9.50".
  void Load(const std::wstring& listAttributes, const std::wstring& rowAttributes = L"") {
    std::wstring markup = L"<Window size=\"300,200\"><List name=\"list\" vscrollbar=\"true\" " +
                          listAttributes +
                          L">"
                          L"<ListHeader height=\"24\">"
                          L"<ListHeaderItem name=\"h0\" text=\"Name\" width=\"100\"/>"
                          L"<ListHeaderItem name=\"h1\" text=\"Price\" width=\"80\"/>"
                          L"</ListHeader>";
    for (int i = 0; i < 10; ++i) {
      markup += L"<ListTextElement name=\"r" + std::to_wstring(i) +
                L"\" height=\"20\" text=\"Row " + std::to_wstring(i) + L"|" +
                std::to_wstring(i * 3) + L".50\" " + rowAttributes + L"/>";
    }
    markup += L"</List></Window>";
    CSkinBuilder builder;
    CControlUI* root = builder.Build(markup.c_str(), nullptr, nullptr, manager_.get());
    ASSERT_NE(root, nullptr);
    list_ = static_cast<CListUI*>(root->QueryInterfaceByName(L"List"));
    ASSERT_NE(list_, nullptr);
    // Removing before adding keeps the recorder registered once when Load is called again in the
    // same test, as the table-driven tests do.
    manager_->RemoveNotificationReceiver(&recorder_);
    manager_->AddNotificationReceiver(&recorder_);
    AttachAndPaint(root);
    recorder_.notices.clear();
  }
  CControlUI* Row(int index) { return list_->ChildAt(index); }
  // The row's laid-out top is used, not a computed one, so the point follows scrolling and
  // inserted rows; 10 is half a 20-pixel row.
  int RowY(int index) { return Row(index)->GetPos().top + 10; }
  // The modifier is held down around the click so the list sees Ctrl or Shift during the press.
  void ClickRow(int index, int modifier = 0) {
    if (modifier != 0) backend_->KeyDown(modifier);
    backend_->Click(At(40, RowY(index)));
    if (modifier != 0) backend_->KeyUp(modifier);
    Dispatch();
  }
  void Key(int key, int modifier = 0) {
    if (modifier != 0) backend_->KeyDown(modifier);
    backend_->KeyPress(key);
    if (modifier != 0) backend_->KeyUp(modifier);
    Dispatch();
  }
  // The selection as the list reports it, whereas `ItemsShowingSelected` reads each item's own
  // flag; tests compare both so the list and its items must agree.
  std::set<int> Selected() const {
    const std::vector<int> items = list_->GetSelectedItems();
    return std::set<int>(items.begin(), items.end());
  }
  std::set<int> ItemsShowingSelected() {
    std::set<int> shown;
    for (int i = 0; i < list_->GetCount(); ++i) {
      auto* item = static_cast<IListItemUI*>(Row(i)->QueryInterfaceByName(L"ListItem"));
      if (item->IsSelected()) shown.insert(i);
    }
    return shown;
  }
  // The wParam of each item-select notice, in the order sent.
  std::vector<WPARAM> SelectNotices() const {
    std::vector<WPARAM> indices;
    for (const Notice& notice : recorder_.OfType(L"itemselect"))
      indices.push_back(notice.wParam);
    return indices;
  }

  NoticeRecorder recorder_;
  CListUI* list_ = nullptr;
};

TEST_F(ListWindow, LaysOutHeaderColumnsAndRows) {
  Load(L"");
  EXPECT_EQ(list_->GetCount(), 10);
  // The header spans the full list width and is 24 high, so the first row starts at 24 and the
  // next 20 lower.
  EXPECT_EQ(list_->GetHeader()->GetPos(), CUIRect(0, 0, 300, 24));
  EXPECT_EQ(Row(0)->GetPos().top, 24);
  EXPECT_EQ(Row(1)->GetPos().top, 44);
  const ListInfo* info = list_->GetListInfo();
  ASSERT_EQ(info->columns, 2);
  // The column rects come from the header: 0–100 for Name, then 100 + 80 = 180 for Price.
  EXPECT_EQ(info->columnRects[0].left, 0);
  EXPECT_EQ(info->columnRects[0].right, 100);
  EXPECT_EQ(info->columnRects[1].right, 180);
  auto* row = static_cast<CListTextElementUI*>(Row(3));
  EXPECT_EQ(row->GetColumnText(0), L"Row 3");
  EXPECT_EQ(row->GetColumnText(1), L"9.50");
  // Each row has only two columns of text, so asking for a third yields an empty string.
  EXPECT_TRUE(row->GetColumnText(2).IsEmpty());
}

TEST_F(ListWindow, ClicksSelectWithControlAndShift) {
  struct Click {
    int row;
    int modifier;
  };
  struct Case {
    const char* name;
    bool multiselect;
    std::vector<Click> clicks;
    std::set<int> selected;
    int current;
    std::vector<WPARAM> selectNotices;
  };
  // With multiselect, Ctrl toggles and Shift extends from the anchor; without it both modifiers
  // act as a plain click. A click on the already selected row sends no further select notice, and
  // in "ctrl again removes" the current row becomes 1 even though 1 is no longer selected.
  const Case cases[] = {
      {"one click", true, {{1, 0}}, {1}, 1, {1}},
      {"another click replaces", true, {{1, 0}, {4, 0}}, {4}, 4, {1, 4}},
      {"ctrl adds", true, {{1, 0}, {3, VK_CONTROL}}, {1, 3}, 3, {1, 3}},
      {"ctrl again removes", true, {{1, 0}, {3, VK_CONTROL}, {1, VK_CONTROL}}, {3}, 1, {1, 3, 1}},
      {"shift extends down", true, {{1, 0}, {4, VK_SHIFT}}, {1, 2, 3, 4}, 4, {1, 4}},
      {"shift extends up", true, {{4, 0}, {2, VK_SHIFT}}, {2, 3, 4}, 2, {4, 2}},
      {"same row twice notifies once", true, {{2, 0}, {2, 0}}, {2}, 2, {2}},
      {"single: ctrl replaces", false, {{1, 0}, {3, VK_CONTROL}}, {3}, 3, {1, 3}},
      {"single: shift replaces", false, {{1, 0}, {4, VK_SHIFT}}, {4}, 4, {1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reloads the list, so no selection carries over between cases.
    Load(c.multiselect ? L"multiselect=\"true\"" : L"");
    for (const Click& click : c.clicks)
      ClickRow(click.row, click.modifier);
    EXPECT_EQ(Selected(), c.selected);
    // The items' own selected flags must match the list's selection exactly.
    EXPECT_EQ(ItemsShowingSelected(), c.selected);
    EXPECT_EQ(list_->GetCurSel(), c.current);
    EXPECT_EQ(SelectNotices(), c.selectNotices);
  }
}

TEST_F(ListWindow, KeysMoveTheSelectionAndScrollItIntoView) {
  struct Press {
    int key;
    int modifier;
  };
  struct Case {
    const char* name;
    const UIChar* attributes;
    int start;  // selected first
    std::vector<Press> keys;
    std::set<int> selected;
    std::vector<WPARAM> selectNotices;  // after the click
  };
  // Page down from 0 lands on 8, a page of the 8 whole rows the body shows; from 5 it stops at 9,
  // and page up from 9 reaches 1. Keys that cannot move, and Ctrl+A, send no select notice.
  const Case cases[] = {
      {"down twice", L"", 0, {{VK_DOWN, 0}, {VK_DOWN, 0}}, {2}, {1, 2}},
      {"up at the top stays", L"", 0, {{VK_UP, 0}}, {0}, {}},
      {"down at the bottom stays", L"", 9, {{VK_DOWN, 0}}, {9}, {}},
      {"end then home", L"", 3, {{VK_END, 0}, {VK_HOME, 0}}, {0}, {9, 0}},
      {"page down moves a page of 8 rows", L"", 0, {{VK_NEXT, 0}}, {8}, {8}},
      {"page down near the end stops at the last", L"", 5, {{VK_NEXT, 0}}, {9}, {9}},
      {"page up", L"", 9, {{VK_PRIOR, 0}}, {1}, {1}},
      {"shift down extends",
       L"multiselect=\"true\"",
       1,
       {{VK_DOWN, VK_SHIFT}, {VK_DOWN, VK_SHIFT}},
       {1, 2, 3},
       {2, 3}},
      {"ctrl+A selects all",
       L"multiselect=\"true\"",
       4,
       {{'A', VK_CONTROL}},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.attributes);
    // The starting row is selected directly, and its notices are then cleared, so only the
    // key-driven ones are counted.
    list_->SelectItem(c.start, true);
    PaintNow();
    recorder_.notices.clear();
    for (const Press& press : c.keys)
      Key(press.key, press.modifier);
    PaintNow();
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_EQ(SelectNotices(), c.selectNotices);
    // The current row is wholly inside the body.
    const CUIRect row = Row(list_->GetCurSel())->GetPos();
    const CUIRect body = list_->GetList()->VisibleArea();
    EXPECT_GE(row.top, body.top);
    EXPECT_LE(row.bottom, body.bottom);
  }
}

TEST_F(ListWindow, DisabledAndHiddenRowsAreSkipped) {
  Load(L"");
  // Row 2 is disabled and row 3 hidden, so the arrows jump from 1 to 4 and back, and selecting 2
  // directly fails and leaves 1 current.
  Row(2)->SetEnabled(false);
  Row(3)->SetVisible(false);
  PaintNow();
  ClickRow(1);
  Key(VK_DOWN);
  EXPECT_EQ(list_->GetCurSel(), 4);
  Key(VK_UP);
  EXPECT_EQ(list_->GetCurSel(), 1);
  EXPECT_FALSE(list_->SelectItem(2));
  EXPECT_EQ(list_->GetCurSel(), 1);
}

TEST_F(ListWindow, DoubleClickAndEnterActivateClickNotifies) {
  Load(L"");
  // The double click and the move to row 3 set up the current row that Return then activates.
  backend_->DoubleClick(At(40, RowY(2)));
  Dispatch();
  Key(VK_DOWN);
  recorder_.notices.clear();
  Key(VK_RETURN);
  // Return sends exactly one activate notice, from row r3 with its index 3.
  EXPECT_EQ(recorder_.notices, (std::vector<Notice>{{L"itemactivate", L"r3", 3}}));
  recorder_.notices.clear();
  ClickRow(5);
  // A plain click sends the list's select notice first and then the row's click notice.
  EXPECT_EQ(recorder_.notices,
            (std::vector<Notice>{{L"itemselect", L"list", 5}, {L"itemclick", L"r5", 5}}));
  recorder_.notices.clear();
  backend_->DoubleClick(At(40, RowY(6)));
  Dispatch();
  EXPECT_EQ(recorder_.OfType(L"itemactivate"), (std::vector<Notice>{{L"itemactivate", L"r6", 6}}));
}

TEST_F(ListWindow, LinksInRowsSendTheirIndexAcrossTheRow) {
  // `itemshowhtml` lets row text hold links, and the row then asks for the set-cursor flag.
  Load(L"itemshowhtml=\"true\"");
  auto* row = static_cast<CListTextElementUI*>(Row(1));
  row->SetText(L"<a>first</a>|<a>second</a>");
  PaintNow();
  EXPECT_EQ(row->ControlFlags(), kControlFlagSetCursor);
  recorder_.notices.clear();
  // The second column starts at x 100; its link at the text padding.
  backend_->Click(At(112, RowY(1)));
  Dispatch();
  EXPECT_EQ(recorder_.OfType(L"link"), (std::vector<Notice>{{L"link", L"r1", 1}}));
  backend_->AdvanceClock(1000);
  backend_->Click(At(12, RowY(1)));
  Dispatch();
  EXPECT_EQ(recorder_.OfType(L"link").back(), (Notice{L"link", L"r1", 0}));
}

TEST_F(ListWindow, ContextMenuOnARowSendsMenuWithItsIndex) {
  Load(L"menu=\"true\"");
  // A right press sends a menu notice from the list itself, with the row index in wParam.
  backend_->Click(At(40, RowY(4)), HeadlessBackend::Button::Right);
  Dispatch();
  EXPECT_EQ(recorder_.OfType(L"menu"), (std::vector<Notice>{{L"menu", L"list", 4}}));
}

TEST_F(ListWindow, WheelScrollsOrWithScrollSelectMovesTheSelection) {
  Load(L"");
  ClickRow(0);
  // One notch toward the user scrolls the body down but leaves the selection on row 0.
  backend_->Wheel(At(40, 100), -120);
  Dispatch();
  EXPECT_EQ(list_->GetCurSel(), 0);
  EXPECT_GT(list_->GetList()->GetScrollPos().cy, 0);

  // With `scrollselect`, each wheel notch moves the selection instead: two down take 0 to 2, one
  // up brings it back to 1.
  Load(L"scrollselect=\"true\"");
  ClickRow(0);
  backend_->Wheel(At(40, 100), -120);
  Dispatch();
  backend_->Wheel(At(40, 100), -120);
  Dispatch();
  EXPECT_EQ(list_->GetCurSel(), 2);
  backend_->Wheel(At(40, 100), 120);
  Dispatch();
  EXPECT_EQ(list_->GetCurSel(), 1);
}

TEST_F(ListWindow, SelectedInMarkupAndRightButtonSelection) {
  // With `itemrselected`, a right press selects the row, starting from an empty selection.
  Load(L"multiselect=\"true\" itemrselected=\"true\"", L"");
  EXPECT_TRUE(Selected().empty());
  backend_->Click(At(40, RowY(6)), HeadlessBackend::Button::Right);
  Dispatch();
  EXPECT_EQ(Selected(), (std::set<int>{6}));

  // The `selected` attribute in markup preselects items 1 and 2.
  const std::wstring markup =
      L"<Window><List name=\"list\" multiselect=\"true\">"
      L"<ListLabelElement text=\"a\"/><ListLabelElement text=\"b\" selected=\"true\"/>"
      L"<ListLabelElement text=\"c\" selected=\"true\"/></List></Window>";
  CSkinBuilder builder;
  CControlUI* root = builder.Build(markup.c_str(), nullptr, nullptr, manager_.get());
  ASSERT_NE(root, nullptr);
  // Here the root is cast straight to the list, and it is deleted at the end because it is never
  // attached to the window.
  auto* list = static_cast<CListUI*>(root);
  EXPECT_EQ(list->GetSelectedItems(), (std::vector<int>{1, 2}));
  delete root;
}

TEST_F(ListWindow, HeaderSeparatorDragsAColumnWider) {
  Load(L"");
  auto* first = static_cast<CListHeaderItemUI*>(manager_->ControlByName(L"h0"));
  auto* second = manager_->ControlByName(L"h1");
  // The separator is the last 4 columns of the first header item.
  backend_->MousePress(At(98, 12));
  backend_->MouseMove(At(120, 12));
  backend_->MouseMove(At(140, 12));
  backend_->MouseRelease(At(140, 12));
  Dispatch();
  PaintNow();
  EXPECT_EQ(first->GetWidth(), 142);
  // The second header item, and the column rect the rows draw with, move to follow the new width.
  EXPECT_EQ(second->GetPos().left, 142);
  EXPECT_EQ(list_->GetListInfo()->columnRects[1].left, 142);
  // A drag on the separator sends no header click.
  EXPECT_TRUE(recorder_.OfType(L"headerclick").empty());

  // Narrower than the least width stops there.
  backend_->MousePress(At(140, 12));
  // Dragging back to x 5 would leave 142 - 135 = 7 pixels, but the column stops at its least width
  // of 16.
  backend_->MouseMove(At(5, 12));
  backend_->MouseRelease(At(5, 12));
  Dispatch();
  PaintNow();
  EXPECT_EQ(first->GetWidth(), 16);

  // Outside the separator the column is clicked.
  backend_->Click(At(8, 12));
  Dispatch();
  EXPECT_EQ(recorder_.OfType(L"headerclick"), (std::vector<Notice>{{L"headerclick", L"h0", 0}}));
}

TEST_F(ListWindow, NotDragableColumnsAndScaledHeader) {
  // With `scaleheader`, the widths are shares of the window's 300 pixels: 25 % gives 75 and 75 %
  // gives 225.
  const std::wstring markup =
      L"<Window><List name=\"list\"><ListHeader height=\"20\" scaleheader=\"true\">"
      L"<ListHeaderItem name=\"a\" scale=\"25\" dragable=\"false\"/>"
      L"<ListHeaderItem name=\"b\" scale=\"75\"/></ListHeader></List></Window>";
  CSkinBuilder builder;
  CControlUI* root = builder.Build(markup.c_str(), nullptr, nullptr, manager_.get());
  ASSERT_NE(root, nullptr);
  AttachAndPaint(root);
  EXPECT_EQ(manager_->ControlByName(L"a")->GetWidth(), 75);
  EXPECT_EQ(manager_->ControlByName(L"b")->GetWidth(), 225);
  // x 73 is on the last pixels of column a, but since a is not dragable its width stays 75.
  backend_->MousePress(At(73, 10));
  backend_->MouseMove(At(120, 10));
  backend_->MouseRelease(At(120, 10));
  Dispatch();
  PaintNow();
  EXPECT_EQ(manager_->ControlByName(L"a")->GetWidth(), 75);
}

TEST_F(ListWindow, FixedScrollbarKeepsTheHeaderOverTheRows) {
  Load(L"");
  EXPECT_EQ(list_->GetHeader()->GetPos().right, 300);
  // With `fixedscrollbar`, the vertical bar stays shown, and both header and rows end short of it
  // by its width.
  Load(L"fixedscrollbar=\"true\"");
  const CScrollBarUI* bar = list_->GetList()->VerticalBar();
  ASSERT_TRUE(bar != nullptr && bar->IsVisible());
  EXPECT_EQ(list_->GetHeader()->GetPos().right, 300 - bar->GetWidth());
  EXPECT_EQ(Row(0)->GetPos().right, 300 - bar->GetWidth());
}

TEST_F(ListWindow, ColumnsWiderThanTheListScrollSidewaysWithTheHeader) {
  Load(
      L"hscrollbar=\"true\" bkcolor=\"#FFFFFFFF\" itemlinecolor=\"#FFD0D8E0\" "
      L"itemshowcolumnline=\"true\"");
  list_->GetHeader()->SetBkColor(0xFFE4E9F0);
  auto* first = static_cast<CListHeaderItemUI*>(manager_->ControlByName(L"h0"));
  // 250 + 80 = 330 pixels of columns in a 300-pixel list brings up the horizontal bar.
  first->SetFixedWidth(250);  // 250 + 80 columns in a 300-pixel list
  PaintNow();
  const CScrollBarUI* bar = list_->GetList()->HorizontalBar();
  ASSERT_TRUE(bar != nullptr && bar->IsVisible());
  EXPECT_EQ(Row(0)->GetWidth(), 330);
  EXPECT_EQ(list_->GetHeader()->GetWidth(), 330);
  // Scrolling 20 sideways moves rows and header together, so column 1 starts at 250 - 20 = 230.
  list_->GetList()->SetScrollPos(CUISize(20, 0));
  PaintNow();
  EXPECT_EQ(list_->GetList()->GetScrollPos().cx, 20);
  EXPECT_EQ(Row(0)->GetPos().left, -20);
  EXPECT_EQ(list_->GetHeader()->GetPos().left, -20);
  EXPECT_EQ(list_->GetListInfo()->columnRects[1].left, 230);
  EXPECT_EQ(manager_->ControlByName(L"h1")->GetPos().left, 230);
  ASSERT_NE(manager_->OffscreenCanvas(), nullptr);
  EXPECT_TRUE(MatchesGolden(*manager_->OffscreenCanvas(), "list_scrolled_sideways"));
}

TEST_F(ListWindow, ItemsAddedAndRemovedKeepTheSelection) {
  Load(L"multiselect=\"true\"");
  ClickRow(2);
  // Rows 2 and 5 are selected before the changes.
  ClickRow(5, VK_CONTROL);
  auto* added = new CListLabelElementUI;
  added->SetText(L"new");
  // Inserting at the front shifts the selection to 3 and 6 and renumbers every item, so r5 now
  // sits at index 6.
  ASSERT_TRUE(list_->InsertChild(added, 0));
  EXPECT_EQ(Selected(), (std::set<int>{3, 6}));
  EXPECT_EQ(static_cast<IListItemUI*>(added->QueryInterfaceByName(L"ListItem"))->GetIndex(), 0);
  EXPECT_EQ(static_cast<CListTextElementUI*>(Row(6))->GetName(), L"r5");
  // Removing index 3, a selected row, drops it and shifts 6 back to 5; the count returns to 10
  // after the earlier insertion.
  ASSERT_TRUE(list_->RemoveAt(3));
  EXPECT_EQ(Selected(), (std::set<int>{5}));
  EXPECT_EQ(static_cast<IListItemUI*>(Row(5)->QueryInterfaceByName(L"ListItem"))->GetIndex(), 5);
  EXPECT_EQ(list_->GetCount(), 10);
}

TEST_F(ListWindow, ExpandingOneItemCollapsesTheOthersUnlessMultiExpanding) {
  Load(L"");
  auto expanded = [this](int i) {
    return static_cast<IListItemUI*>(Row(i)->QueryInterfaceByName(L"ListItem"))->IsExpanded();
  };
  // Without `multiexpanding`, expanding row 2 collapses row 1.
  list_->ExpandItem(1);
  list_->ExpandItem(2);
  EXPECT_FALSE(expanded(1));
  EXPECT_TRUE(expanded(2));
  // Once `multiexpanding` is on, a further expansion leaves row 2 open.
  list_->SetAttribute(L"multiexpanding", L"true");
  list_->ExpandItem(4);
  EXPECT_TRUE(expanded(2));
  EXPECT_TRUE(expanded(4));
}

TEST(ListFactory, EveryListFamilyNameInAnyCase) {
  const std::pair<const UIChar*, const UIChar*> names[] = {
      {L"List", L"ListUI"},
      {L"ListHeader", L"ListHeaderUI"},
      {L"ListHeaderItem", L"ListHeaderItemUI"},
      {L"ListLabelElement", L"ListLabelElementUI"},
      {L"ListTextElement", L"ListTextElementUI"},
      {L"ListContainerElement", L"ListContainerElementUI"},
  };
  for (const auto& [name, className] : names) {
    // Each name is asked for as "C" + name + "UI", in its own case, in upper case and in lower
    // case, so "CListUI", "CLISTUI" and "clistui" must all make a control.
    const std::wstring asIs = std::wstring(L"C") + name + L"UI";
    std::wstring upper = asIs;
    std::wstring lower = asIs;
    for (wchar_t& ch : upper)
      ch = static_cast<wchar_t>(std::towupper(ch));
    for (wchar_t& ch : lower)
      ch = static_cast<wchar_t>(std::towlower(ch));
    for (const std::wstring& asked : {asIs, upper, lower}) {
      // The wide name is narrowed one character at a time, which is sound for these ASCII names.
      SCOPED_TRACE(std::string(asked.begin(), asked.end()));
      std::unique_ptr<CControlUI> control(CControlFactory::Instance().Create(asked.c_str()));
      ASSERT_NE(control, nullptr);
      // The class name the control reports has no leading "C", and the control must answer to its
      // family interface name.
      EXPECT_STREQ(control->ClassName(), className);
      EXPECT_NE(control->QueryInterfaceByName(name), nullptr);
    }
  }
}

TEST_F(ListWindow, GoldenListWithHeaderAndSelection) {
  Load(
      L"bkcolor=\"#FFFFFFFF\" itemaltbk=\"#FFF3F6FA\" itemlinecolor=\"#FFD0D8E0\" "
      L"itemshowrowline=\"true\" itemshowcolumnline=\"true\" multiselect=\"true\" "
      L"headerbkimage=\"\"");
  list_->GetHeader()->SetBkColor(0xFFE4E9F0);
  ClickRow(1);
  ClickRow(3, VK_CONTROL);
  // The mouse rests over row 5, so the golden picture shows its hot state next to the selected
  // rows 1 and 3.
  backend_->MouseMove(At(40, RowY(5)));
  Dispatch();
  PaintNow();
  ASSERT_NE(manager_->OffscreenCanvas(), nullptr);
  EXPECT_TRUE(MatchesGolden(*manager_->OffscreenCanvas(), "list_header_selection"));
}

}  // namespace
}  // namespace Nimbo::testing
