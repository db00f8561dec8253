// Combo boxes in a managed headless window: the popup opened by a press, where it goes on
// the screen, choosing by click and by keys, the ways it closes, the wheel while closed,
// and a golden picture of an open combo.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "tests/render/golden_picture.h"
#include "tests/support/managed_window.h"
#include "tests/support/notice_recorder.h"
#include "ui/base/canvas.h"
#include "ui/base/win_constants.h"
#include "ui/builder/skin_builder.h"
#include "ui/controls/combo.h"
#include "ui/controls/list_items.h"
#include "ui/platform/window_api.h"

namespace Nimbo::testing {
namespace {

// The combo takes (10, 10)–(160, 34) of a 300 × 200 window; its five items are 20
// pixels high, so the popup is 102 high with its border.
class ComboWindow : public ManagedWindowTest {
 protected:
  // The fixture's window is 300 × 200, the same size the markup gives the Window element, so
  // window and screen coordinates agree while the window sits at the origin.
  ComboWindow() : ManagedWindowTest(SIZE{300, 200}) {}

  // Can be called more than once in a test; each call builds a fresh combo whose tag gets the
  // extra attributes, with five 20-pixel items named i0 to i4 and texts "Item 0" to "Item 4".
  void Load(const std::wstring& attributes = L"") {
    std::wstring markup =
        L"<Window size=\"300,200\"><VerticalLayout bkcolor=\"#FFF0F0F0\" inset=\"10,10,10,10\">"
        L"<ComboBox name=\"combo\" width=\"150\" height=\"24\" bkcolor=\"#FFFFFFFF\" "
        L"bordercolor=\"#FF8C96A0\" bordersize=\"1\" " +
        attributes + L">";
    for (int i = 0; i < 5; ++i) {
      markup += L"<ListLabelElement name=\"i" + std::to_wstring(i) +
                L"\" height=\"20\" text=\"Item " + std::to_wstring(i) + L"\"/>";
    }
    markup += L"</ComboBox><Control/></VerticalLayout></Window>";
    CSkinBuilder builder;
    CControlUI* root = builder.Build(markup.c_str(), nullptr, nullptr, manager_.get());
    ASSERT_NE(root, nullptr);
    // Removing the recorder before adding it keeps it registered once when Load runs again on the
    // same manager.
    manager_->RemoveNotificationReceiver(&recorder_);
    manager_->AddNotificationReceiver(&recorder_);
    AttachAndPaint(root);
    combo_ = static_cast<CComboUI*>(manager_->ControlByName(L"combo"));
    ASSERT_NE(combo_, nullptr);
    // Drops the notices raised while building and painting, so each test sees only those from its
    // own actions.
    recorder_.notices.clear();
  }
  // Null whenever the combo has no drop window, which is how the tests tell a closed combo.
  HWND Popup() const {
    return combo_->DropWindow() != nullptr ? combo_->DropWindow()->Handle() : nullptr;
  }
  // The point (50, 20) lies inside the combo's rectangle (10, 10)–(160, 34).
  void OpenByClick() {
    backend_->Click(At(50, 20));
    Dispatch();
    ASSERT_NE(Popup(), nullptr);
  }
  // Callers open the popup first; the backend's state for the popup window holds its screen
  // bounds.
  RECT PopupBounds() const { return backend_->Window(Popup())->bounds; }
  void Key(int key) {
    backend_->KeyPress(key);
    Dispatch();
  }
  // Keeps only the notice types, in the order they were recorded.
  std::vector<std::wstring> Types() const {
    std::vector<std::wstring> types;
    for (const Notice& notice : recorder_.notices)
      types.push_back(notice.type);
    return types;
  }
  // Every item is the combo's again, in its window.
  void ExpectItemsReturned() {
    // While the popup is open, the items belong to the drop window's manager, so after closing
    // each must be back under the main manager with the combo as its parent.
    for (int i = 0; i < combo_->GetCount(); ++i) {
      EXPECT_EQ(combo_->ChildAt(i)->GetManager(), manager_.get());
      EXPECT_EQ(combo_->ChildAt(i)->GetParent(), combo_);
    }
  }

  NoticeRecorder recorder_;
  CComboUI* combo_ = nullptr;
};

TEST_F(ComboWindow, PressOpensThePopupBelowHoldingTheItems) {
  Load();
  OpenByClick();
  // Opening raises exactly two notices, predropdown and then dropdown.
  EXPECT_EQ(Types(), (std::vector<std::wstring>{L"predropdown", L"dropdown"}));
  const auto state = backend_->Window(Popup());
  ASSERT_TRUE(state.has_value());
  EXPECT_TRUE(state->visible);
  EXPECT_EQ(state->owner, window_);
  // Left-aligned with the combo at x 10 and starting at its bottom edge y 34; 150 wide like the
  // combo and 5 × 20 + 2 border = 102 high, so the bottom is 34 + 102 = 136.
  EXPECT_EQ(CUIRect(state->bounds), CUIRect(10, 34, 160, 136));
  CVerticalLayoutUI* layout = combo_->DropWindow()->Layout();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->GetCount(), 5);
  // While open, item 0 belongs to the popup's own manager.
  EXPECT_EQ(combo_->ChildAt(0)->GetManager(), &combo_->DropWindow()->Manager());
}

TEST_F(ComboWindow, ChoosingAnItemWithTheMouseSelectsAndCloses) {
  Load();
  OpenByClick();
  recorder_.notices.clear();
  // Item 2 sits at y 34 + 1 + 40 on the screen.
  backend_->Click(POINT{60, 85});
  Dispatch();
  // Exactly one itemselect notice is raised, carrying the index 2.
  EXPECT_EQ(recorder_.OfType(L"itemselect"), (std::vector<Notice>{{L"itemselect", L"combo", 2}}));
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_FALSE(combo_->IsDropped());
  EXPECT_EQ(combo_->GetCurSel(), 2);
  EXPECT_EQ(combo_->SelectedText(), L"Item 2");
  ExpectItemsReturned();
}

TEST_F(ComboWindow, ClosesWithoutChoosing) {
  enum class Way { Escape, ClickOutside, Deactivated };
  struct Case {
    const char* name;
    Way way;
  };
  const Case cases[] = {
      {"escape", Way::Escape},
      {"a click outside on the window", Way::ClickOutside},
      {"losing activation", Way::Deactivated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load();
    // A known selection before opening lets each way of closing be checked to leave it at 1.
    combo_->SelectItem(1);
    OpenByClick();
    // Kept before closing because Popup() returns null once the drop window is gone.
    HWND popup = Popup();
    recorder_.notices.clear();
    if (c.way == Way::Escape) backend_->KeyPress(VK_ESCAPE);
    // (250, 180) lies in the window but outside the combo and outside the popup's bounds.
    if (c.way == Way::ClickOutside) backend_->Click(At(250, 180));
    if (c.way == Way::Deactivated) backend_->Deactivate(popup);
    Dispatch();
    // IsWindow being false means the popup window was destroyed, not just hidden.
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_FALSE(combo_->IsDropped());
    EXPECT_TRUE(recorder_.OfType(L"itemselect").empty());
    EXPECT_EQ(combo_->GetCurSel(), 1);
    ExpectItemsReturned();
  }
}

TEST_F(ComboWindow, PressOnTheOpenComboOnlyClosesIt) {
  Load();
  OpenByClick();
  HWND popup = Popup();
  // A second press on the combo while it is open closes it and does not reopen it.
  backend_->Click(At(50, 20));
  Dispatch();
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_FALSE(combo_->IsDropped());
  // A later press opens it again.
  backend_->AdvanceClock(1000);
  backend_->Click(At(50, 20));
  Dispatch();
  EXPECT_TRUE(combo_->IsDropped());
}

TEST_F(ComboWindow, ArrowsMoveTheHighlightAndEnterChooses) {
  Load();
  combo_->SelectItem(1);
  OpenByClick();
  recorder_.notices.clear();
  // Two Down presses move the highlight from 1 to 3 but leave the selection at 1 and raise no
  // itemselect.
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(combo_->HighlightedItem(), 3);
  EXPECT_EQ(combo_->GetCurSel(), 1);
  EXPECT_TRUE(recorder_.OfType(L"itemselect").empty());
  // End moves the highlight to item 4 and Up back to 3, so Enter chooses 3.
  Key(VK_END);
  Key(VK_UP);
  Key(VK_RETURN);
  EXPECT_EQ(recorder_.OfType(L"itemselect"), (std::vector<Notice>{{L"itemselect", L"combo", 3}}));
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(combo_->GetCurSel(), 3);
}

TEST_F(ComboWindow, KeysOnTheClosedComboSelectOrOpen) {
  Load();
  combo_->SetFocus();
  Dispatch();
  // With the combo focused and closed, each Down press changes the selection and raises its own
  // itemselect; two presses end on item 1.
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(combo_->GetCurSel(), 1);
  EXPECT_EQ(recorder_.OfType(L"itemselect").size(), 2u);
  // F4 opens the focused combo.
  Key(VK_F4);
  EXPECT_TRUE(combo_->IsDropped());
}

TEST_F(ComboWindow, WheelSelectsWhileClosedWithScrollSelect) {
  Load();
  combo_->SelectItem(2);
  // A wheel delta of −120 moves the selection one item down (2 → 3); each +120 moves it one item
  // up, so two of them give 3 → 1.
  backend_->Wheel(At(50, 20), -120);
  Dispatch();
  EXPECT_EQ(combo_->GetCurSel(), 3);
  backend_->Wheel(At(50, 20), 120);
  backend_->Wheel(At(50, 20), 120);
  Dispatch();
  EXPECT_EQ(combo_->GetCurSel(), 1);

  // Rebuilds the combo with scrollselect off, after which the wheel leaves the selection at 2.
  Load(L"scrollselect=\"false\"");
  combo_->SelectItem(2);
  backend_->Wheel(At(50, 20), -120);
  Dispatch();
  EXPECT_EQ(combo_->GetCurSel(), 2);
}

// The window moved so that the combo sits near an edge of the 1920 × 1040 work area.
TEST_F(ComboWindow, PopupStaysInsideTheWorkAreaNearEachEdge) {
  struct Case {
    const char* name;
    POINT windowAt;
    const UIChar* attributes;
    RECT expected;
  };
  // At the bottom, the combo's screen bottom is 960 + 10 = 970; a popup 102 high below it would
  // pass 1040, so it opens upward from 868 to 970. On the right edge the 300-wide box would end at
  // 2010, so its right edge matches the combo's at 1860. From x −100 the combo starts at −90 and
  // the popup is moved to 0. A dropboxsize height of 60 gives 34 to 94; a width of 0 keeps the
  // combo's 150.
  const Case cases[] = {
      {"top left", {0, 0}, L"", {10, 34, 160, 136}},
      {"bottom: opens upward", {400, 960}, L"", {410, 868, 560, 970}},
      {"right edge: wide box right-aligned",
       {1700, 300},
       L"dropboxsize=\"300,150\"",
       {1560, 334, 1860, 436}},
      {"left edge off screen: moved right", {-100, 300}, L"", {0, 334, 150, 436}},
      {"height limited by dropboxsize", {0, 0}, L"dropboxsize=\"0,60\"", {10, 34, 160, 94}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.attributes);
    backend_->MoveWindowTo(window_, c.windowAt);
    Dispatch();
    // Activate opens the popup without a mouse press.
    combo_->Activate();
    Dispatch();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(CUIRect(PopupBounds()), CUIRect(c.expected));
    // Closing and moving the window back to the origin lets the next case start from the same
    // place.
    combo_->CloseDropDown();
    Dispatch();
    backend_->MoveWindowTo(window_, POINT{0, 0});
    Dispatch();
  }
}

TEST_F(ComboWindow, ShowShadowGivesThePopupAShadow) {
  Load();
  OpenByClick();
  // The popup has no shadow unless the showshadow attribute asks for one.
  EXPECT_FALSE(combo_->DropWindow()->Manager().Shadow().ShadowEnabled());
  // Closing the popup first stops the next Load from replacing the combo while its popup is still
  // open.
  Key(VK_ESCAPE);
  Load(L"showshadow=\"true\"");
  OpenByClick();
  EXPECT_TRUE(combo_->DropWindow()->Manager().Shadow().ShadowEnabled());
}

TEST_F(ComboWindow, RemovingTheComboWhileOpenClosesThePopup) {
  Load();
  OpenByClick();
  HWND popup = Popup();
  auto* parent = static_cast<CContainerUI*>(combo_->GetParent());
  // The popup must not outlive the combo that owns it once the combo has been removed from its
  // parent.
  parent->SetDelayedDelete(false);
  parent->Remove(combo_);
  Dispatch();
  EXPECT_FALSE(IsWindow(popup));
}

TEST_F(ComboWindow, ItemsCannotChangeWhileThePopupHoldsThem) {
  Load();
  OpenByClick();
  // While the popup holds the items, both Add and RemoveAt return false and the count stays 5; the
  // rejected item is not taken by the combo, so the test deletes it.
  auto* extra = new CListLabelElementUI;
  EXPECT_FALSE(combo_->Add(extra));
  EXPECT_FALSE(combo_->RemoveAt(0));
  EXPECT_EQ(combo_->GetCount(), 5);
  delete extra;
  // After Escape closes the popup, RemoveAt works again.
  Key(VK_ESCAPE);
  EXPECT_TRUE(combo_->RemoveAt(0));
  EXPECT_EQ(combo_->GetCount(), 4);
}

TEST_F(ComboWindow, GoldenOpenCombo) {
  Load(
      L"itemhotbkcolor=\"#FFDDEEFF\" itemselectedbkcolor=\"#FF3875D7\" "
      L"itemselectedtextcolor=\"#FFFFFFFF\" textpadding=\"6,0,6,0\" "
      L"arrowimage=\"\"");
  combo_->SelectItem(1);
  OpenByClick();
  // Down moves the highlight from the selected item 1 to item 2.
  Key(VK_DOWN);
  // Item 3 spans screen y 95 to 115 (34 + 1 + 60 to 34 + 1 + 80), so the pointer at y 105 rests
  // over it and gives it the hot colour.
  backend_->MouseMove(POINT{60, 105});
  Dispatch();
  // The window and the popup are painted separately, so both offscreen canvases are up to date
  // before they are composed.
  PaintNow();
  InvalidateRect(Popup(), nullptr, FALSE);
  UpdateWindow(Popup());
  Dispatch();
  // The window with the popup over it, as the screen shows them.
  const Canvas* window = manager_->OffscreenCanvas();
  const Canvas* popup = combo_->DropWindow()->Manager().OffscreenCanvas();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(popup, nullptr);
  // The window sits at the origin, so its canvas goes at (0, 0) and the popup's canvas at its own
  // screen bounds, the same as on a 300 × 200 screen.
  auto screen = Canvas::CreateOffscreen(300, 200);
  cairo_set_source_surface(screen->Cairo(), window->Surface(), 0, 0);
  cairo_paint(screen->Cairo());
  const RECT bounds = PopupBounds();
  cairo_set_source_surface(screen->Cairo(), popup->Surface(), bounds.left, bounds.top);
  cairo_paint(screen->Cairo());
  EXPECT_TRUE(MatchesGolden(*screen, "combo_open"));
}

}  // namespace
}  // namespace Nimbo::testing
