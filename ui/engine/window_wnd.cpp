/*
 * Binds a CWindowWnd object to one native window and routes that window's messages to
 * ProcessMessage. Create registers an own class or a superclass and passes the object as the
 * create parameter. The static window procedures store the object at WM_NCCREATE, in the user data
 * or a window property, and look it up there for later messages until WM_NCDESTROY unlinks it.
 * ShowModal runs its own loop and offers each message to the paint manager first.
 */
#include "ui/engine/window_wnd.h"

#include <algorithm>

#include "ui/core/resource_settings.h"
#include "ui/engine/paint_manager.h"

namespace Nimbo {

namespace {

constexpr const wchar_t* kObjectProperty = L"WndX";

HINSTANCE ModuleInstance() {
  return ResourceSettings::Instance().ModuleInstance();
}

// A class registered by an earlier call counts as success, so a second window of the same class
// can still be created.
bool Registered(ATOM atom) {
  return atom != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

LRESULT CWindowWnd::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcW(previousProc_, window_, message, wParam, lParam);
}

void CWindowWnd::AfterLastMessage(HWND) {}

HWND CWindowWnd::Create(HWND parent, const UIChar* title, DWORD style, DWORD exStyle, int x, int y,
                        int width, int height, HMENU menu) {
  const bool registered =
      SuperclassName() != nullptr ? RegisterSuperclass() : RegisterWindowClass();
  if (!registered) return nullptr;
  window_ = CreateWindowExW(exStyle, WindowClassName(), title, style, x, y, width, height, parent,
                            menu, ModuleInstance(), this);
  return window_;
}

HWND CWindowWnd::Create(HWND parent, const UIChar* title, DWORD style, DWORD exStyle,
                        const RECT& rect, HMENU menu) {
  return Create(parent, title, style, exStyle, rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top, menu);
}

bool CWindowWnd::RegisterWindowClass() {
  WNDCLASSW windowClass;
  windowClass.style = ClassStyle();
  windowClass.lpfnWndProc = &CWindowWnd::ClassWindowProc;
  windowClass.hInstance = ModuleInstance();
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = WindowClassName();
  return Registered(RegisterClassW(&windowClass));
}

bool CWindowWnd::RegisterSuperclass() {
  WNDCLASSEXW windowClass;
  // Looks the base class up among the system classes first, then among the module's own; its
  // procedure is kept in previousProc_ so default handling still reaches it.
  if (!GetClassInfoExW(nullptr, SuperclassName(), &windowClass) &&
      !GetClassInfoExW(ModuleInstance(), SuperclassName(), &windowClass)) {
    return false;
  }
  previousProc_ = windowClass.lpfnWndProc;
  windowClass.lpfnWndProc = &CWindowWnd::SuperclassWindowProc;
  windowClass.hInstance = ModuleInstance();
  windowClass.lpszClassName = WindowClassName();
  return Registered(RegisterClassExW(&windowClass));
}

HWND CWindowWnd::Subclass(HWND window) {
  if (!IsWindow(window)) return nullptr;
  previousProc_ = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWL_WNDPROC));
  // The object goes into the user data before the procedure is replaced, so the first message
  // ClassWindowProc sees already finds it.
  SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CWindowWnd::ClassWindowProc));
  window_ = window;
  subclassed_ = 1;
  return window_;
}

void CWindowWnd::Unsubclass() {
  if (!IsWindow(window_) || !subclassed_) return;
  SetWindowLongPtrW(window_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
  previousProc_ = &DefWindowProcW;
  subclassed_ = 0;
}

void CWindowWnd::ShowWindow(bool show, bool takeFocus) {
  if (!IsWindow(window_)) return;
  Nimbo::ShowWindow(window_, !show ? SW_HIDE : takeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE);
}

UINT CWindowWnd::ShowModal() {
  const HWND owner = GetWindow(window_, GW_OWNER);
  Nimbo::ShowWindow(window_, SW_SHOWNORMAL);
  EnableWindow(owner, FALSE);
  UINT result = 0;
  bool quit = false;
  MSG message{};
  while (IsWindow(window_)) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      quit = true;
      break;
    }
    if (got < 0) break;
    // Closing this window re-enables and focuses the owner before the close is dispatched, so the
    // owner is enabled while this window is destroyed.
    if (message.message == WM_CLOSE && message.hwnd == window_) {
      result = static_cast<UINT>(message.wParam);
      EnableWindow(owner, TRUE);
      SetFocus(owner);
    }
    // The paint manager gets the first look at every message; only the messages it does not route
    // are translated and dispatched.
    if (!CPaintManagerUI::RouteQueuedMessage(&message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // Repeated here for a window that went away without a WM_CLOSE, and for a loop ended by an error
  // from GetMessageW.
  EnableWindow(owner, TRUE);
  SetFocus(owner);
  // message.wParam holds the WM_QUIT exit code.
  if (quit) PostQuitMessage(static_cast<int>(message.wParam));
  return result;
}

void CWindowWnd::CenterWindow() {
  RECT window;
  GetWindowRect(window_, &window);
  const HWND owner = GetWindow(window_, GW_OWNER);
  MONITORINFO monitor;
  GetMonitorInfoW(MonitorFromWindow(owner ? owner : window_, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT work = monitor.rcWork;
  RECT centre = work;
  if (owner) GetWindowRect(owner, &centre);
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  // Example: an ownerless 800-wide window on a work area from 0 to 1920 gets x = 960 - 400 = 560;
  // centred on an owner spanning 0 to 600 it would get -100, which is clamped to 0.
  int x = (centre.left + centre.right) / 2 - width / 2;
  int y = (centre.top + centre.bottom) / 2 - height / 2;
  if (x < work.left) {
    x = work.left;
  } else if (x + width > work.right) {
    x = work.right - width;
  }
  if (y < work.top) {
    y = work.top;
  } else if (y + height > work.bottom) {
    y = work.bottom - height;
  }
  SetWindowPos(window_, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::Close(UINT result) {
  if (!IsWindow(window_)) return;
  PostMessageW(window_, WM_CLOSE, result, 0);
}

void CWindowWnd::ResizeClient(int width, int height) {
  RECT client;
  if (!GetClientRect(window_, &client)) return;
  // GetClientRect gives left and top as 0, so setting right and bottom sets the size; e.g. width
  // 640 and height -1 on an 800 by 600 client give 640 by 600.
  if (width != -1) client.right = width;
  if (height != -1) client.bottom = height;
  // Windows have no native frame here: the window is as large as its client area.
  SetWindowPos(window_, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring CWindowWnd::Text() const {
  if (window_ == nullptr) return std::wstring();
  const int length = GetWindowTextLengthW(window_);
  // One extra character for the terminator GetWindowTextW writes; the text is then cut to the
  // count it reports, and is empty when that count is zero or negative.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(std::max(0, GetWindowTextW(window_, text.data(), length + 1))));
  return text;
}

LRESULT CWindowWnd::SendMsg(UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageW(window_, message, wParam, lParam);
}

LRESULT CWindowWnd::PostMsg(UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessageW(window_, message, wParam, lParam);
}

LRESULT CWindowWnd::LastMessage(CWindowWnd* object, HWND window, WPARAM wParam, LPARAM lParam) {
  // The previous procedure handles WM_NCDESTROY first; only then is the subclass undone, window_
  // cleared and the hook run, and nothing touches the object after AfterLastMessage.
  const LRESULT result =
      CallWindowProcW(object->previousProc_, window, WM_NCDESTROY, wParam, lParam);
  if (object->subclassed_) object->Unsubclass();
  object->window_ = nullptr;
  object->AfterLastMessage(window);
  return result;
}

LRESULT CWindowWnd::ClassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWindowWnd* object = nullptr;
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    object = static_cast<CWindowWnd*>(create->lpCreateParams);
    object->window_ = window;
    SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(object));
  } else {
    object = reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(window, GWL_USERDATA));
    if (message == WM_NCDESTROY && object != nullptr) {
      // Cleared before the last message is handled, so any message that still arrives falls to
      // DefWindowProcW.
      SetWindowLongPtrW(window, GWL_USERDATA, 0);
      return LastMessage(object, window, wParam, lParam);
    }
  }
  if (object == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return object->ProcessMessage(message, wParam, lParam);
}

LRESULT CWindowWnd::SuperclassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWindowWnd* object = nullptr;
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    object = static_cast<CWindowWnd*>(create->lpCreateParams);
    object->window_ = window;
    SetPropW(window, kObjectProperty, object);
  } else {
    object = static_cast<CWindowWnd*>(GetPropW(window, kObjectProperty));
    if (message == WM_NCDESTROY && object != nullptr) {
      RemovePropW(window, kObjectProperty);
      return LastMessage(object, window, wParam, lParam);
    }
  }
  if (object == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return object->ProcessMessage(message, wParam, lParam);
}

}  // namespace Nimbo
