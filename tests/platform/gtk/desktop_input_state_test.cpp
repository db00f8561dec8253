// Input state on a real desktop: key states as of the message being processed, the size
// and icon cursors on the native window, and a disabled owner (as during a modal loop)
// taking no clicks or keys, natively too.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "tests/platform/gtk/desktop_fixture.h"
#include "ui/base/text_encoding.h"

namespace Nimbo::testing {
namespace {

// The toolkit window showing the window titled `title`, or null.
GtkWidget* ToolkitWindow(const std::wstring& title) {
  // GTK titles are UTF-8, so the wide title is converted before comparing. The loop does not stop
  // at a match, so if several toplevels share the title, the last one in the list wins. Only the
  // list is freed; the widgets in it are not released.
  const std::string wanted = WideToUtf8(title);
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* item = windows; item != nullptr; item = item->next) {
    const char* name = gtk_window_get_title(GTK_WINDOW(item->data));
    if (name != nullptr && wanted == name) found = GTK_WIDGET(item->data);
  }
  g_list_free(windows);
  return found;
}

// The base desktop fixture is used as it is; every test below works through its helpers.
class DesktopInputStateTest : public DesktopTest {};

TEST_F(DesktopInputStateTest, KeyStateIsThatOfTheKeyMessageNotOfTheKeyboardNow) {
  // The window is made active and must hold focus, so that the typed keys reach it.
  HWND window = ShowWindowAt(L"key state target", RECT{100, 100, 400, 300});
  ASSERT_NE(window, nullptr);
  ActivateOnDesktop(WaitForVisible(L"key state target"));
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == window; }));
  std::optional<bool> shiftWithA;
  std::optional<bool> shiftNow;
  // This handler records both shift readings at the moment the 'A' key-down is dispatched, and
  // passes every message on by returning nullopt.
  Handle(window, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_KEYDOWN && wParam == 'A') {
      // GetKeyState is meant to report shift as it was when the queued key message was made. A
      // negative value means the high bit is set, so the key is down.
      shiftWithA = GetKeyState(VK_SHIFT) < 0;
      // GetAsyncKeyState reads the keyboard as it is during dispatch. By then xdotool has already
      // released shift.
      shiftNow = GetAsyncKeyState(VK_SHIFT) < 0;
    }
    return std::nullopt;
  });
  // Shift goes up before the loop looks at any of it.
  ChildProcess typing = Start({"xdotool", "keydown", "shift", "key", "a", "keyup", "shift"});
  // Start does not wait for xdotool. The 700 ms pause lets the whole press-type-release sequence
  // reach the queue before PumpUntil dispatches anything, so at dispatch time the live shift state
  // is already up.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  ASSERT_EQ(Finish(typing).exitCode, 0);
  // Both values are set in the same handler call, so once shiftWithA has a value, shiftNow has one
  // too.
  ASSERT_TRUE(PumpUntil([&] { return shiftWithA.has_value(); }));
  EXPECT_TRUE(*shiftWithA);
  EXPECT_FALSE(*shiftNow);
}

TEST_F(DesktopInputStateTest, SizeAndIconCursorsReachTheWindow) {
  HWND window = ShowWindowAt(L"cursor target", RECT{100, 100, 400, 300});
  ASSERT_NE(window, nullptr);
  // The log is cleared before the pointer moves, so the WM_MOUSEMOVE awaited below shows that the
  // pointer is over this window before any cursor is set.
  ClearLog();
  ASSERT_EQ(Run({"xdotool", "mousemove", "200", "200"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return !Logged(WM_MOUSEMOVE).empty(); }));
  GtkWidget* widget = ToolkitWindow(L"cursor target");
  ASSERT_NE(widget, nullptr);
  GdkWindow* native = gtk_widget_get_window(widget);

  // For each cursor, the hand cursor is set first. That gives a known, different starting cursor,
  // so `before` differs even if both loop passes map to the same cursor.
  for (int id : {IDC_SIZE, IDC_ICON}) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    GdkCursor* before = gdk_window_get_cursor(native);
    HCURSOR cursor = LoadCursorW(nullptr, id);
    ASSERT_NE(cursor, nullptr) << id;
    SetCursor(cursor);
    // The native cursor is read right after SetCursor with no pumping in between, so SetCursor
    // must update the native window at once. The comparison is by identity, not by shape.
    GdkCursor* shown = gdk_window_get_cursor(native);
    EXPECT_NE(shown, nullptr) << id;
    EXPECT_NE(shown, before) << id;
  }
}

TEST_F(DesktopInputStateTest, ADisabledOwnerTakesNoInputWhileItsModalWindowDoes) {
  HWND owner = ShowWindowAt(L"modal owner", RECT{100, 100, 400, 300});
  ASSERT_NE(owner, nullptr);
  ActivateOnDesktop(WaitForVisible(L"modal owner"));
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == owner; }));
  // The dialog is owned by `owner` and placed at x 500..700. That puts screen point 600,200 on the
  // dialog and 200,200 on the owner.
  HWND dialog = Create(L"modal dialog", RECT{500, 100, 700, 300}, WS_POPUP | WS_VISIBLE, 0, owner);
  ASSERT_FALSE(WaitForVisible(L"modal dialog").empty());
  // Disabling the owner must also make its GTK widget insensitive, which is checked just below.
  EnableWindow(owner, 0);
  GtkWidget* native = ToolkitWindow(L"modal owner");
  ASSERT_NE(native, nullptr);
  EXPECT_FALSE(gtk_widget_get_sensitive(native));
  // Messages caused by showing the windows and disabling the owner are drained, then dropped from
  // the log.
  PumpFor(200);
  ClearLog();

  // A click and a key aimed at the disabled owner come first. The dialog click follows, and its
  // button-up is what the wait below looks for.
  ASSERT_EQ(Run({"xdotool", "mousemove", "200", "200", "click", "1", "key", "a"}).exitCode, 0);
  ASSERT_EQ(Run({"xdotool", "mousemove", "600", "200", "click", "1"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return !Logged(WM_LBUTTONUP).empty(); }));
  // A short extra pump catches any owner input that arrives after the dialog's button-up.
  PumpFor(300);
  for (const MSG& m : Logged(WM_LBUTTONDOWN))
    EXPECT_EQ(m.hwnd, dialog);
  // None of the owner-bound mouse or key messages may be logged for the owner. Any button-down
  // that does arrive must belong to the dialog.
  for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_CHAR}) {
    for (const MSG& m : Logged(message))
      EXPECT_NE(m.hwnd, owner) << message;
  }

  // Re-enabling must restore the widget's sensitivity. After that, a click on the owner must end
  // with a button-up logged for the owner itself.
  EnableWindow(owner, 1);
  EXPECT_TRUE(gtk_widget_get_sensitive(native));
  ClearLog();
  ASSERT_EQ(Run({"xdotool", "mousemove", "200", "200", "click", "1"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] {
    const auto ups = Logged(WM_LBUTTONUP);
    return !ups.empty() && ups.back().hwnd == owner;
  }));
}

}  // namespace
}  // namespace Nimbo::testing
