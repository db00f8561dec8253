// The native "Edit" child of the gtk backend: typing through the toolkit (including
// Chinese text), keys that pass through the window procedures first, the text limit,
// and the caret placed by a press.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/gtk/desktop_fixture.h"
#include "ui/base/text_encoding.h"

namespace Nimbo::testing {
namespace {

class DesktopEditTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    host_ = ShowWindowAt(L"edit host", RECT{100, 100, 500, 300});
    ASSERT_NE(host_, nullptr);
    edit_ = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 20, 20, 300,
                            28, host_, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(edit_, nullptr);
    ActivateOnDesktop(WaitForVisible(L"edit host"));
    SetFocus(edit_);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == edit_; }));
    ClearLog();
  }

  std::wstring Text() const {
    wchar_t buffer[256] = {};
    GetWindowTextW(edit_, buffer, 256);
    return buffer;
  }

  // Characters outside the keyboard map are typed by xdotool through a keycode it maps
  // for the moment; the delay gives the toolkit time to read the map before it changes.
  void Type(const std::string& text, int delayMs = 30) {
    ASSERT_EQ(Run({"xdotool", "type", "--delay", std::to_string(delayMs), text}).exitCode, 0);
  }
  void Key(const std::string& key) { ASSERT_EQ(Run({"xdotool", "key", key}).exitCode, 0); }

  HWND host_ = nullptr;
  HWND edit_ = nullptr;
};

// Keys the edit's window procedure saw: a subclass in front of the built-in procedure
// that keeps return and backspace for itself.
std::vector<WPARAM> g_procedureKeys;
WNDPROC g_builtInEdit = nullptr;

LRESULT KeyEatingEdit(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) {
    g_procedureKeys.push_back(wParam);
    if (wParam == VK_RETURN || wParam == VK_BACK) return 0;
  }
  if (message == WM_CHAR && (wParam == L'\r' || wParam == L'\b')) return 0;
  return CallWindowProcW(g_builtInEdit, window, message, wParam, lParam);
}

TEST_F(DesktopEditTest, TakesTypedChineseText) {
  Type("连衣裙", 200);
  ASSERT_TRUE(PumpUntil([&] { return Text() == L"连衣裙"; })) << WideToUtf8(Text());
  EXPECT_EQ(GetWindowTextLengthW(edit_), 3);
}

TEST_F(DesktopEditTest, ReportsChangesToItsParent) {
  Type("ab");
  ASSERT_TRUE(PumpUntil([&] { return Text() == L"ab"; }));

  int changes = 0;
  for (const MSG& command : Logged(WM_COMMAND)) {
    EXPECT_EQ(reinterpret_cast<HWND>(command.lParam), edit_);
    EXPECT_EQ(LOWORD(command.wParam), 7);
    if (HIWORD(command.wParam) == EN_CHANGE) ++changes;
  }
  // One change per typed character.
  EXPECT_EQ(changes, 2);
}

TEST_F(DesktopEditTest, EditingKeysWorkThroughTheToolkit) {
  Type("hello");
  ASSERT_TRUE(PumpUntil([&] { return Text() == L"hello"; }));

  Key("BackSpace");
  ASSERT_TRUE(PumpUntil([&] { return Text() == L"hell"; }));
  Key("Home");
  Key("Delete");
  ASSERT_TRUE(PumpUntil([&] { return Text() == L"ell"; }));
  Key("ctrl+a");
  Type("x");
  ASSERT_TRUE(PumpUntil([&] { return Text() == L"x"; }));
}

TEST_F(DesktopEditTest, KeysConsumedByTheProcedureNeverReachTheToolkit) {
  g_procedureKeys.clear();
  g_builtInEdit = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeyEatingEdit)));
  Type("ab");
  Key("Return");
  Key("BackSpace");
  // Keys passed on after consumed ones still reach the toolkit, in order.
  Key("Left");
  Key("Delete");
  ASSERT_TRUE(PumpUntil([&] { return Text() == L"a"; })) << WideToUtf8(Text());

  EXPECT_EQ(g_procedureKeys,
            (std::vector<WPARAM>{'A', 'B', VK_RETURN, VK_BACK, VK_LEFT, VK_DELETE}));
  EXPECT_EQ(GetFocus(), edit_);
}

TEST_F(DesktopEditTest, LimitStopsTyping) {
  SendMessageW(edit_, EM_LIMITTEXT, 3, 0);
  Type("abcdef");
  ASSERT_TRUE(PumpUntil([&] { return Text() == L"abc"; }));
  PumpFor(100);
  EXPECT_EQ(Text(), L"abc");
  // The program's own text is not bound by the limit.
  SetWindowTextW(edit_, L"longer than three");
  EXPECT_EQ(Text(), L"longer than three");
}

// A replacement longer than the room left goes in cut to the limit, in the one-line
// field and the multi-line text area alike.
TEST_F(DesktopEditTest, LimitCutsALongInsertion) {
  for (const DWORD lines : {DWORD{0}, DWORD{ES_MULTILINE}}) {
    SCOPED_TRACE(lines);
    HWND edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | lines, 20, 60, 300, 60,
                                host_, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    SendMessageW(edit, EM_LIMITTEXT, 4, 0);
    SetWindowTextW(edit, L"ab");
    SendMessageW(edit, EM_SETSEL, 2, 2);
    SendMessageW(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(L"连衣裙"));
    wchar_t buffer[16] = {};
    GetWindowTextW(edit, buffer, 16);
    EXPECT_STREQ(buffer, L"ab连衣");
    SendMessageW(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(L"x"));
    GetWindowTextW(edit, buffer, 16);
    EXPECT_STREQ(buffer, L"ab连衣") << "no room left";
    DestroyWindow(edit);
  }
}

TEST_F(DesktopEditTest, SelectionAndReplacement) {
  SetWindowTextW(edit_, L"coupon list");
  SendMessageW(edit_, EM_SETSEL, 0, 6);
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 6u);

  Type("price");
  ASSERT_TRUE(PumpUntil([&] { return Text() == L"price list"; }));
  SendMessageW(edit_, EM_SETSEL, 0, -1);
  SendMessageW(edit_, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(L"连衣裙"));
  EXPECT_EQ(Text(), L"连衣裙");
}

TEST_F(DesktopEditTest, ReadOnlyRefusesTyping) {
  SetWindowTextW(edit_, L"fixed");
  SendMessageW(edit_, EM_SETREADONLY, 1, 0);
  Type("xy");
  Key("BackSpace");
  PumpFor(300);
  EXPECT_EQ(Text(), L"fixed");
}

TEST_F(DesktopEditTest, PressPlacesTheCaretNearThePoint) {
  SetWindowTextW(edit_, L"abcdefghij");
  SendMessageW(edit_, EM_SETSEL, 0, 0);
  // Far right of the text: the caret goes to its end.
  SendMessageW(edit_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(290, 10));
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 10u);
  EXPECT_EQ(end, 10u);
  SendMessageW(edit_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 10));
  SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
}

TEST_F(DesktopEditTest, ClickIntoTheEditGivesItTheFocus) {
  SetFocus(host_);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == host_; }));
  ClearLog();
  ASSERT_EQ(Run({"xdotool", "mousemove", "200", "134", "click", "1"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == edit_; }));
  Type("z");
  ASSERT_TRUE(PumpUntil([&] { return Text() == L"z"; }));
}

}  // namespace
}  // namespace Nimbo::testing
