// The built-in "Edit" and "tooltips_class32" classes and host slots, on the headless
// backend's native widgets.
#include "tests/platform/headless_fixture.h"
#include "ui/base/gdi_fonts.h"

namespace Nimbo::testing {
namespace {

// This id is passed as the edit's HMENU, and every WM_COMMAND notification must carry it in the
// low word of wParam.
constexpr int kEditId = 7;

class EditTest : public HeadlessTest {
 protected:
  // Dispatch followed by ClearLog drops the messages from creating and showing the edit, so each
  // test sees only its own.
  void SetUp() override {
    HeadlessTest::SetUp();
    parent_ = Create({100, 100, 500, 300});
    edit_ = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 20, 30, 200,
                            24, parent_, reinterpret_cast<HMENU>(kEditId), nullptr, nullptr);
    ASSERT_NE(edit_, nullptr);
    Dispatch();
    ClearLog();
  }
  void TearDown() override {
    // Some tests destroy the edit themselves; IsWindow keeps it from being destroyed twice.
    if (IsWindow(edit_)) DestroyWindow(edit_);
    HeadlessTest::TearDown();
  }
  std::wstring Text() {
    wchar_t buffer[256];
    // The buffer takes at most 255 characters plus the terminator.
    GetWindowTextW(edit_, buffer, 256);
    return buffer;
  }
  // Collects the code from the high word of each logged WM_COMMAND and checks that each one came
  // from this edit with its id.
  std::vector<WORD> Notifications() {
    std::vector<WORD> codes;
    for (const MSG& m : Logged(WM_COMMAND)) {
      EXPECT_EQ(LOWORD(m.wParam), kEditId);
      EXPECT_EQ(m.lParam, reinterpret_cast<LPARAM>(edit_));
      codes.push_back(HIWORD(m.wParam));
    }
    return codes;
  }

  HWND parent_ = nullptr;
  HWND edit_ = nullptr;
};

TEST_F(EditTest, TheNativeFieldSitsAtTheWindowsPlace) {
  auto native = backend_->Edit(edit_);
  ASSERT_TRUE(native);
  // Bounds are in the parent's client coordinates: origin 20,30 plus size 200x24 gives right 220
  // and bottom 54.
  EXPECT_EQ(native->bounds, (RECT{20, 30, 220, 54}));
  EXPECT_TRUE(native->visible);
  MoveWindow(edit_, 10, 10, 100, 20, 1);
  EXPECT_EQ(backend_->Edit(edit_)->bounds, (RECT{10, 10, 110, 30}));
  // Hiding the parent hides the native field even though the edit keeps its own WS_VISIBLE;
  // SW_SHOWNA shows it again.
  ShowWindow(parent_, SW_HIDE);
  EXPECT_FALSE(backend_->Edit(edit_)->visible);
  ShowWindow(parent_, SW_SHOWNA);
  EXPECT_TRUE(backend_->Edit(edit_)->visible);
  EnableWindow(edit_, 0);
  EXPECT_FALSE(backend_->Edit(edit_)->enabled);
}

TEST_F(EditTest, TypingGoesIntoTheFocusedFieldAndNotifiesTheParent) {
  SetFocus(edit_);
  EXPECT_EQ(backend_->FocusedEdit(), edit_);
  ClearLog();
  // The three characters are entered one by one, and each raises EN_UPDATE then EN_CHANGE, giving
  // six codes. Typing sets the modify flag, which SetWindowTextW leaves clear.
  backend_->TypeText(L"连衣裙");
  Dispatch();
  EXPECT_EQ(Text(), L"连衣裙");
  EXPECT_EQ(Notifications(),
            (std::vector<WORD>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
  EXPECT_EQ(SendMessageW(edit_, EM_GETMODIFY, 0, 0), 1);
  // Backspace removes the last of the three characters.
  backend_->KeyPress(VK_BACK);
  Dispatch();
  EXPECT_EQ(Text(), L"连衣");
}

TEST_F(EditTest, TheLimitStopsTyping) {
  // With the limit at 10, typed characters beyond it are dropped: of the 13 typed, the first 10
  // remain.
  SendMessageW(edit_, EM_LIMITTEXT, 10, 0);
  EXPECT_EQ(SendMessageW(edit_, EM_GETLIMITTEXT, 0, 0), 10);
  SetFocus(edit_);
  backend_->TypeText(L"0123456789abc");
  Dispatch();
  EXPECT_EQ(Text(), L"0123456789");
}

TEST_F(EditTest, SetTextSelectionAndCaret) {
  SetWindowTextW(edit_, L"hello");
  // Setting the text raises one EN_UPDATE and one EN_CHANGE but leaves the modify flag at 0.
  EXPECT_EQ(Notifications(), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
  EXPECT_EQ(SendMessageW(edit_, EM_GETMODIFY, 0, 0), 0);
  SendMessageW(edit_, EM_SETSEL, 5, 5);  // caret at the end
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 5u);
  EXPECT_EQ(end, 5u);
  SendMessageW(edit_, EM_SETSEL, 0, -1);  // everything
  // Start 0 and end -1 select all 5 characters. Without pointers, EM_GETSEL packs start and end
  // into the low and high words of its result.
  EXPECT_EQ(SendMessageW(edit_, EM_GETSEL, 0, 0), MAKELRESULT(0, 5));
  SetFocus(edit_);
  backend_->TypeText(L"x");
  Dispatch();
  EXPECT_EQ(Text(), L"x");  // typing replaces the selection
  // A press places the caret where the user clicked.
  SetWindowTextW(edit_, L"abcdef");
  SendMessageW(edit_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(17, 5));
  EXPECT_EQ(SendMessageW(edit_, EM_GETSEL, 0, 0), MAKELRESULT(2, 2));
}

TEST_F(EditTest, ReadOnlyPasswordAlignmentAndFont) {
  // Read-only sets both the native field's flag and the ES_READONLY style bit, and typing then
  // enters nothing.
  SendMessageW(edit_, EM_SETREADONLY, 1, 0);
  EXPECT_TRUE(backend_->Edit(edit_)->readOnly);
  EXPECT_TRUE(GetWindowLongW(edit_, GWL_STYLE) & ES_READONLY);
  SetFocus(edit_);
  backend_->TypeText(L"abc");
  Dispatch();
  EXPECT_EQ(Text(), L"");
  SendMessageW(edit_, EM_SETREADONLY, 0, 0);

  SendMessageW(edit_, EM_SETPASSWORDCHAR, L'#', 0);
  EXPECT_EQ(backend_->Edit(edit_)->passwordChar, L'#');
  const LONG style = GetWindowLongW(edit_, GWL_STYLE);
  // The password character shows only while ES_PASSWORD is in the style. Clearing the bit reports
  // 0, and setting it again brings back '#', so the character outlives the style change.
  SetWindowLongW(edit_, GWL_STYLE, style & ~static_cast<LONG>(ES_PASSWORD));
  EXPECT_EQ(backend_->Edit(edit_)->passwordChar, 0);
  SetWindowLongW(edit_, GWL_STYLE, style | static_cast<LONG>(ES_PASSWORD | ES_CENTER));
  EXPECT_EQ(backend_->Edit(edit_)->passwordChar, L'#');
  // The alignment is taken from the same style update, as the ES_CENTER bit.
  EXPECT_EQ(backend_->Edit(edit_)->alignment, ES_CENTER);

  // The description is parsed into family, weight and size, which the native field reports as
  // "family, weight size". WM_GETFONT returns the handle that was set.
  UniqueFont font(CreateFontFromDescription("Noto Sans CJK SC Bold 14px"));
  SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), 0);
  EXPECT_EQ(backend_->Edit(edit_)->font, "Noto Sans CJK SC, Bold 14px");
  EXPECT_EQ(SendMessageW(edit_, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font.get()));
}

// Styles that change what typing enters; the style is read at each character.
TEST_F(EditTest, DigitOnlyAndCaseStylesFilterTyping) {
  // The cases run in order on the same field, with the text cleared and the filter bit replaced
  // each time.
  const struct {
    DWORD style;
    const wchar_t* typed;
    const wchar_t* entered;
  } cases[] = {
      {ES_NUMBER, L"a1b2-3 ", L"123"},
      {ES_UPPERCASE, L"Abc\u00e9", L"ABC\u00c9"},
      {ES_LOWERCASE, L"AbC", L"abc"},
      {0, L"aB1", L"aB1"},
  };
  SetFocus(edit_);
  const LONG base = GetWindowLongW(edit_, GWL_STYLE);
  for (const auto& c : cases) {
    SetWindowTextW(edit_, L"");
    // Each case starts from the fixture's base style, so only one filter bit is set at a time.
    SetWindowLongW(edit_, GWL_STYLE, base | static_cast<LONG>(c.style));
    backend_->TypeText(c.typed);
    backend_->KeyPress(VK_BACK);  // control keys pass every filter
    Dispatch();
    // Backspace passes the filter and removes the last entered character, so the expectation drops
    // its last character. For example, ES_NUMBER enters "123" and ends as "12".
    std::wstring entered = c.entered;
    entered.pop_back();
    EXPECT_EQ(Text(), entered) << c.typed;
  }
}

// A multi-line edit stands on the backend's text area: Return types a line break there,
// and the limit holds as in a field.
TEST_F(EditTest, MultiLineEditsAreTextAreasTakingLineBreaks) {
  // ES_MULTILINE makes the native field a text area; the fixture's single-line edit stays a field.
  HWND area = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 100, 60,
                              parent_, nullptr, nullptr, nullptr);
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(backend_->Edit(area));
  EXPECT_TRUE(backend_->Edit(area)->multiLine);
  EXPECT_FALSE(backend_->Edit(edit_)->multiLine);
  // The line break counts toward the limit of 6: "ab", the break and "cde" make 6, so "fg" is
  // dropped.
  SendMessageW(area, EM_LIMITTEXT, 6, 0);
  SetFocus(area);
  backend_->TypeText(L"ab");
  backend_->KeyPress(VK_RETURN);
  backend_->TypeText(L"cdefg");
  Dispatch();
  wchar_t buffer[16];
  GetWindowTextW(area, buffer, 16);
  // The break is read back as a single "\n".
  EXPECT_EQ(std::wstring(buffer), L"ab\ncde");
  // Return in a single-line field types nothing.
  SetFocus(edit_);
  backend_->KeyPress(VK_RETURN);
  Dispatch();
  EXPECT_EQ(Text(), L"");
  DestroyWindow(area);
}

TEST_F(EditTest, ShowingTheFieldAsksTheParentForItsColours) {
  // The parent answers WM_CTLCOLOREDIT by setting the text colour on the Canvas passed in wParam
  // and returning its brush.
  HBRUSH brush = CreateSolidBrush(RGB(0x10, 0x20, 0x30));
  Handle(parent_, [brush](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_CTLCOLOREDIT) return std::nullopt;
    reinterpret_cast<Canvas*>(wParam)->SetTextColor(RGB(0xFF, 0, 0));
    return reinterpret_cast<LRESULT>(brush);
  });
  HWND edit =
      CreateWindowExW(0, L"Edit", L"", WS_CHILD, 0, 0, 50, 20, parent_, nullptr, nullptr, nullptr);
  // Colours are asked for when the field is shown, not at creation, so the background still reads
  // 0 here.
  EXPECT_EQ(backend_->Edit(edit)->backgroundColor, 0u);
  ShowWindow(edit, SW_SHOWNOACTIVATE);
  // Colours come back as 0xAARRGGBB with full alpha: RGB(0xFF,0,0) gives 0xFFFF0000 and the
  // brush's RGB(0x10,0x20,0x30) gives 0xFF102030.
  EXPECT_EQ(backend_->Edit(edit)->textColor, 0xFFFF0000u);
  EXPECT_EQ(backend_->Edit(edit)->backgroundColor, 0xFF102030u);
  // MAKELPARAM(3, 4) sets left 3 and right 4, and EM_GETMARGINS packs them back in the same order.
  SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(3, 4));
  EXPECT_EQ(backend_->Edit(edit)->leftMargin, 3);
  EXPECT_EQ(SendMessageW(edit, EM_GETMARGINS, 0, 0), MAKELRESULT(3, 4));
  DestroyWindow(edit);
  DeleteObject(brush);
}

// A subclass that consumes Return, as the skinned edit box does.
struct ReturnEater {
  // The members are static because a plain WNDPROC carries no state. previous holds the edit's own
  // procedure returned by SetWindowLongPtrW, and every message not eaten goes on to it.
  static inline WNDPROC previous = nullptr;
  static inline int returns = 0;
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == static_cast<WPARAM>(VK_RETURN)) {
      ++returns;
      return 0;
    }
    // Return's WM_CHAR is swallowed as well, so only the WM_KEYDOWN is counted.
    if (message == WM_CHAR && wParam == L'\r') return 0;
    return CallWindowProcW(previous, window, message, wParam, lParam);
  }
};

TEST_F(EditTest, KeysReachTheProcedureBeforeTheField) {
  // The subclass sees the keys only because the backend's key events go through the window's
  // procedure before the native field.
  ReturnEater::previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ReturnEater::Procedure)));
  SetFocus(edit_);
  backend_->TypeText(L"ab");
  backend_->KeyPress(VK_RETURN);
  backend_->KeyPress(VK_LEFT);
  backend_->TypeText(L"c");
  Dispatch();
  EXPECT_EQ(ReturnEater::returns, 1);
  // After "ab", Return is eaten, Left puts the caret between a and b, and "c" goes in there,
  // giving "acb".
  EXPECT_EQ(Text(), L"acb");
}

TEST_F(EditTest, LosingTheFocusTellsTheEditAndTheField) {
  SetFocus(edit_);
  ClearLog();
  // Moving the focus to the parent clears the backend's focused edit and sends exactly one
  // EN_KILLFOCUS.
  SetFocus(parent_);
  EXPECT_EQ(backend_->FocusedEdit(), nullptr);
  EXPECT_EQ(Notifications(), (std::vector<WORD>{EN_KILLFOCUS}));
}

class TooltipTest : public HeadlessTest {};

TEST_F(TooltipTest, TrackActivationShowsAndHidesTheToolsText) {
  HWND owner = Create({0, 0, 300, 200});
  HWND tooltip = CreateWindowExW(
      0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, nullptr, nullptr);
  ASSERT_NE(tooltip, nullptr);
  // The backend's Window does not know the tooltip's handle; its state is read through Tooltip.
  EXPECT_FALSE(backend_->Window(tooltip));  // a native tooltip, not a window of its own
  // The initial delay reads 500 before any delay is set.
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);

  TOOLINFOW tool;
  // With TTF_IDISHWND, uId is the tool's window handle, here the owner itself.
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = owner;
  tool.uId = reinterpret_cast<UINT_PTR>(owner);
  tool.lpszText = const_cast<wchar_t*>(L"最小化");
  ASSERT_TRUE(SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
  SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, 150);
  backend_->MouseMove(POINT{40, 50});
  // Tracking anchors the tip at the last position given to MouseMove: x stays 40 and y is below
  // 50.
  SendMessageW(tooltip, TTM_TRACKACTIVATE, 1, reinterpret_cast<LPARAM>(&tool));
  auto state = backend_->Tooltip(tooltip);
  ASSERT_TRUE(state);
  EXPECT_TRUE(state->shown);
  EXPECT_EQ(state->text, L"最小化");
  EXPECT_EQ(state->maxWidth, 150);
  EXPECT_EQ(state->anchor.x, 40);
  EXPECT_GT(state->anchor.y, 50);  // below the pointer
  EXPECT_TRUE(IsWindowVisible(tooltip));

  tool.lpszText = const_cast<wchar_t*>(L"关闭");
  // TTM_SETTOOLINFOW replaces the text of the tool already added, without a new TTM_ADDTOOLW.
  SendMessageW(tooltip, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool));
  EXPECT_EQ(backend_->Tooltip(tooltip)->text, L"关闭");
  SendMessageW(tooltip, TTM_TRACKACTIVATE, 0, reinterpret_cast<LPARAM>(&tool));
  EXPECT_FALSE(backend_->Tooltip(tooltip)->shown);
  EXPECT_FALSE(IsWindowVisible(tooltip));
  DestroyWindow(tooltip);
  // Destroying the tooltip window removes its native state.
  EXPECT_FALSE(backend_->Tooltip(tooltip));
}

class HostSlotTest : public HeadlessTest {};

TEST_F(HostSlotTest, TheSlotFollowsItsChildWindow) {
  HWND top = Create({0, 0, 400, 300});
  HWND panel = Create({10, 50, 390, 290}, WS_CHILD | WS_VISIBLE, 0, top);
  HWND child = Create({5, 5, 105, 55}, WS_CHILD | WS_VISIBLE, 0, panel);
  // A top-level window gets no slot. A child gets one, and asking again returns the same widget.
  EXPECT_EQ(AcquireHostSlot(top), nullptr);
  void* widget = AcquireHostSlot(child);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(AcquireHostSlot(child), widget);
  auto slot = backend_->HostSlot(child);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->host, top);
  // The child's place is summed through its parents into the top-level client area: panel 10,50
  // plus child 5,5 gives 15,55 to 115,105.
  EXPECT_EQ(slot->bounds, (RECT{15, 55, 115, 105}));  // in the top-level window's client area
  EXPECT_TRUE(slot->visible);
  MoveWindow(panel, 0, 0, 400, 300, 1);
  // Moving the panel to 0,0 moves the slot too, which leaves it at the child's own offset.
  EXPECT_EQ(backend_->HostSlot(child)->bounds, (RECT{5, 5, 105, 55}));
  ShowWindow(child, SW_HIDE);
  EXPECT_FALSE(backend_->HostSlot(child)->visible);
  DestroyWindow(child);
  // Destroying the child removes its slot.
  EXPECT_FALSE(backend_->HostSlot(child));
}

}  // namespace
}  // namespace Nimbo::testing
