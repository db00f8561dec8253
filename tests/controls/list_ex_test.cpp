// Editable lists in a managed headless window: check boxes in the header and the rows,
// and cells edited in place with the edit and the combo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/render/golden_picture.h"
#include "tests/support/managed_window.h"
#include "tests/support/notice_recorder.h"
#include "ui/base/win_constants.h"
#include "ui/builder/skin_builder.h"
#include "ui/controls/list_ex.h"
#include "ui/platform/window_api.h"

namespace Nimbo::testing {
namespace {

// 320 × 200: a 24-pixel header over columns Name (0–120, checkable), Size (120–200,
// editable) and Kind (200–280, comboable); four rows of 22 pixels from y = 24.
class ListExWindow : public ManagedWindowTest {
 protected:
  // The window is 320 × 200, the same size the markup's Window element gives, so the cell
  // positions asserted below match the fixture's canvas.
  ListExWindow() : ManagedWindowTest(SIZE{320, 200}) {}

  void SetUp() override {
    ManagedWindowTest::SetUp();
    const std::wstring markup =
        L"<Window size=\"320,200\"><ListEx name=\"list\">"
        L"<ListHeader height=\"24\">"
        L"<ListContainerHeaderItem name=\"c0\" text=\"Name\" width=\"120\" checkable=\"true\"/>"
        L"<ListContainerHeaderItem name=\"c1\" text=\"Size\" width=\"80\" editable=\"true\"/>"
        L"<ListContainerHeaderItem name=\"c2\" text=\"Kind\" width=\"80\" comboable=\"true\"/>"
        L"</ListHeader>"
        L"<ListTextExtElement name=\"r0\" height=\"22\" text=\"alpha|10|File\"/>"
        L"<ListTextExtElement name=\"r1\" height=\"22\" text=\"beta|20|File\"/>"
        L"<ListTextExtElement name=\"r2\" height=\"22\" text=\"gamma|30|Folder\"/>"
        L"<ListTextExtElement name=\"r3\" height=\"22\" text=\"delta|40|Link\"/>"
        L"</ListEx></Window>";
    CSkinBuilder builder;
    // The builder ties the new controls to the managed window's manager, so names looked up
    // through `manager_` find them.
    CControlUI* root = builder.Build(markup.c_str(), nullptr, nullptr, manager_.get());
    ASSERT_NE(root, nullptr);
    // The cast is only sound because the lookup asks for the ListEx interface; the test stops at
    // once if the built root does not answer to it.
    list_ = static_cast<CListExUI*>(root->QueryInterfaceByName(L"ListEx"));
    ASSERT_NE(list_, nullptr);
    manager_->AddNotificationReceiver(&recorder_);
    AttachAndPaint(root);
    // The notices sent while attaching and painting are dropped, so each test sees only those its
    // own input caused.
    recorder_.notices.clear();
  }
  CListTextExtElementUI* Row(int index) {
    return static_cast<CListTextExtElementUI*>(list_->ChildAt(index));
  }
  // The vertical middle of a row: header 24, then 22 per row, plus half a row; row 2 gives 24 + 44
  // + 11 = 79.
  int RowY(int index) { return 24 + 22 * index + 11; }
  // Painting after each dispatch keeps the layout and hot state current before the next click is
  // aimed at it.
  void Click(int x, int y) {
    backend_->Click(At(x, y));
    Dispatch();
    PaintNow();
  }

  NoticeRecorder recorder_;
  CListExUI* list_ = nullptr;
};

// The press at x 10 lands in the header's check box, so it toggles every row's check and sends
// only the checked notice, with wParam 0 for the column; a second press clears every row again.
TEST_F(ListExWindow, HeaderCheckBoxChecksEveryRow) {
  // The header's box sits 4 pixels in from the column's left edge.
  Click(10, 12);
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(Row(i)->IsChecked()) << i;
  EXPECT_EQ(recorder_.OfType(L"listheaditemchecked"),
            (std::vector<Notice>{{L"listheaditemchecked", L"c0", 0}}));
  EXPECT_TRUE(recorder_.OfType(L"listheaderclick").empty());
  EXPECT_TRUE(recorder_.OfType(L"headerclick").empty());
  Click(10, 12);
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(Row(i)->IsChecked()) << i;
}

// A press in a row's check box checks that row without selecting it. The header box turns on only
// once all four rows are checked, and unchecking any one row clears it again.
TEST_F(ListExWindow, RowCheckBoxesNotifyWithoutSelectingAndSettleTheHeader) {
  auto* header = static_cast<CListContainerHeaderItemUI*>(manager_->ControlByName(L"c0"));
  Click(10, RowY(2));
  EXPECT_TRUE(Row(2)->IsChecked());
  EXPECT_EQ(list_->GetCurSel(), -1);
  EXPECT_EQ(recorder_.OfType(L"listitemchecked"),
            (std::vector<Notice>{{L"listitemchecked", L"r2", 2}}));
  EXPECT_FALSE(header->IsChecked());
  for (int i : {0, 1, 3})
    Click(10, RowY(i));
  EXPECT_TRUE(header->IsChecked());
  Click(10, RowY(1));
  EXPECT_FALSE(header->IsChecked());
}

TEST_F(ListExWindow, HeaderTextClickSendsListHeaderClick) {
  // x 150 is inside the Size column's header, away from any check box, so the header item sends a
  // plain click notice with its column index 1.
  Click(150, 12);
  EXPECT_EQ(recorder_.OfType(L"listheaderclick"),
            (std::vector<Notice>{{L"listheaderclick", L"c1", 1}}));
}

TEST_F(ListExWindow, EditableCellOfTheCurrentRowIsEditedInPlace) {
  Click(150, RowY(1));  // selects the row
  EXPECT_FALSE(list_->IsEditing());
  Click(150, RowY(1));  // a press on the current row's cell edits it
  ASSERT_TRUE(list_->IsEditing());
  CEditUI* edit = list_->GetEditUI();
  EXPECT_TRUE(edit->IsVisible());
  // The edit covers exactly the cell: Size spans x 120–200, and row 1 runs from 24 + 22 = 46 to
  // 68.
  EXPECT_EQ(edit->GetPos(), CUIRect(120, 46, 200, 68));
  EXPECT_EQ(edit->GetText(), L"20");
  // The test stops here if the edit has no native window, since the typed text below is expected
  // to reach it.
  ASSERT_NE(edit->NativeWindow(), nullptr);
  backend_->TypeText(L"5");
  Dispatch();
  backend_->KeyPress(VK_RETURN);
  Dispatch();
  EXPECT_FALSE(list_->IsEditing());
  EXPECT_FALSE(edit->IsVisible());
  // The typed "5" lands after the existing "20", giving "205", and Return commits it to the row.
  EXPECT_EQ(Row(1)->GetColumnText(1), L"205");
  EXPECT_EQ(recorder_.OfType(L"textchanged").back(), (Notice{L"textchanged", L"list", 1}));
}

TEST_F(ListExWindow, LeavingTheEditKeepsTheTextAndOtherColumnsDoNotEdit) {
  Click(20, RowY(0));
  // The first press selected row 0; a press on the current row's Name cell must not start editing,
  // because that column is not editable.
  Click(60, RowY(0));  // the name column is not editable
  EXPECT_FALSE(list_->IsEditing());
  Click(150, RowY(0));
  ASSERT_TRUE(list_->IsEditing());
  backend_->TypeText(L"0");
  Dispatch();
  // Moving the focus away commits the edit, so "10" with a typed "0" becomes "100", and the press
  // also selects row 3.
  Click(60, RowY(3));  // elsewhere: the edit loses the focus
  EXPECT_FALSE(list_->IsEditing());
  EXPECT_EQ(Row(0)->GetColumnText(1), L"100");
  EXPECT_EQ(list_->GetCurSel(), 3);
}

TEST_F(ListExWindow, ComboableCellIsChosenFromTheCombo) {
  // The combo's choices are added before any cell is opened, since the list only shows the combo
  // it already holds.
  for (const UIChar* kind : {L"File", L"Folder", L"Link"}) {
    auto* choice = new CListLabelElementUI;
    choice->SetText(kind);
    choice->SetFixedHeight(20);
    list_->GetEditComboUI()->Add(choice);
  }
  Click(240, RowY(0));
  Click(240, RowY(0));
  ASSERT_TRUE(list_->IsEditing());
  CComboUI* combo = list_->GetEditComboUI();
  ASSERT_TRUE(combo->IsDropped());
  // Row 0's Kind is "File", the first choice, so the combo opens with index 0 current.
  EXPECT_EQ(combo->GetCurSel(), 0);
  // The popup opens below the cell (y 24–46): "Link" is its third choice.
  backend_->Click(At(240, 46 + 1 + 40 + 10));
  Dispatch();
  PaintNow();
  EXPECT_FALSE(list_->IsEditing());
  EXPECT_FALSE(combo->IsVisible());
  EXPECT_EQ(Row(0)->GetColumnText(2), L"Link");
}

TEST_F(ListExWindow, GoldenChecksAndAnOpenEdit) {
  // Plain background colors are set so the golden picture rests on fixed colors.
  list_->SetBkColor(0xFFFFFFFF);
  list_->GetHeader()->SetBkColor(0xFFE4E9F0);
  Click(10, RowY(0));
  Click(10, RowY(2));
  // Rows 0 and 2 are checked first; the two presses on row 3's Size cell then select it and open
  // the edit, which the golden picture captures.
  Click(150, RowY(3));
  backend_->AdvanceClock(1000);
  Click(150, RowY(3));
  ASSERT_TRUE(list_->IsEditing());
  PaintNow();
  ASSERT_NE(manager_->OffscreenCanvas(), nullptr);
  EXPECT_TRUE(MatchesGolden(*manager_->OffscreenCanvas(), "list_ex_checks_edit"));
}

}  // namespace
}  // namespace Nimbo::testing
