/*
 * CNativeEditWnd superclasses the system "Edit" class: CreateWith makes the window and applies the
 * start settings, ShowFocused reveals it and marks it initialised, and losing the focus closes it.
 * Dismiss detaches the owner before closing, so teardown no longer reports to it.
 */
#include "ui/controls/native_edit_wnd.h"

#include "ui/base/win_constants.h"

namespace Nimbo {

const UIChar* CNativeEditWnd::SuperclassName() const {
  return L"Edit";
}

void CNativeEditWnd::Dismiss(CNativeEditWnd* window) {
  if (window == nullptr) return;
  // With a native window, the object is deleted later through AfterLastMessage; without one, it is
  // deleted here.
  window->ForgetOwner();
  if (window->Handle() != nullptr) {
    DestroyWindow(window->Handle());
  } else {
    delete window;
  }
}

bool CNativeEditWnd::CreateWith(HWND parent, DWORD style, const RECT& area,
                                const NativeEditStart& start) {
  Create(parent, nullptr, style, 0, area);
  if (window_ == nullptr) return false;
  SendMsg(WM_SETFONT, reinterpret_cast<WPARAM>(start.font), 1);  // and redraw
  SendMsg(EM_LIMITTEXT, static_cast<WPARAM>(start.maxChar));
  if (start.passwordChar != 0) SendMsg(EM_SETPASSWORDCHAR, start.passwordChar);
  SetWindowTextW(window_, start.text);
  // Clears the modified flag so the starting text counts as no change.
  SendMsg(EM_SETMODIFY, 0);
  SendMsg(EM_SETREADONLY, start.readOnly ? 1 : 0);
  EnableWindow(window_, start.enabled ? 1 : 0);
  return true;
}

void CNativeEditWnd::ShowFocused() {
  ::Nimbo::ShowWindow(window_, SW_SHOWNOACTIVATE);
  SetFocus(window_);
  const int length = GetWindowTextLengthW(window_);
  // Start and end at the text length: caret at the end, nothing selected.
  SendMsg(EM_SETSEL, static_cast<WPARAM>(length), length);
  initialised_ = true;
}

LRESULT CNativeEditWnd::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KILLFOCUS) {
    const LRESULT result = CWindowWnd::ProcessMessage(message, wParam, lParam);
    // Posted, not sent, so the window closes only after this focus message is done.
    PostMsg(WM_CLOSE);
    return result;
  }
  return CWindowWnd::ProcessMessage(message, wParam, lParam);
}

}  // namespace Nimbo
