/*
 * Registers a window class whose procedure offers each message to the paint manager of the current
 * test, then creates a popup of that class and attaches a fresh manager to it. TearDown destroys
 * the window, then the manager, and clears the static pointer before the base fixture tears down.
 */
#include "tests/support/managed_desktop_window.h"

namespace Nimbo::testing {

// Static because the window procedure is a plain function; one managed window at a time.
CPaintManagerUI* ManagedDesktopTest::current_ = nullptr;

LRESULT ManagedDesktopTest::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Messages for other windows, or arriving when no manager is current, go to DefWindowProc.
  if (current_ && current_->PaintWindow() == window &&
      current_->HandleWindowMessage(message, wParam, lParam, result)) {
    return result;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void ManagedDesktopTest::CreateManagedWindow(const std::wstring& title, RECT bounds) {
  WNDCLASSW windowClass{};
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"NimboManagedDesktop";
  RegisterClassW(&windowClass);  // already there after the first test
  manager_ = std::make_unique<CPaintManagerUI>();
  current_ = manager_.get();
  window_ = CreateWindowExW(0, L"NimboManagedDesktop", title.c_str(), WS_POPUP, bounds.left,
                            bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                            nullptr, nullptr, nullptr, nullptr);
  // On failure the assertion returns from this function, leaving a manager without a window;
  // TearDown still runs.
  ASSERT_NE(window_, nullptr);
  manager_->AttachWindow(window_);
}

void ManagedDesktopTest::TearDown() {
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
  // Reset after DestroyWindow so the messages of destruction still reach the manager.
  manager_.reset();
  current_ = nullptr;
  DesktopTest::TearDown();
}

}  // namespace Nimbo::testing
