// CWindowWnd: a thin object bound to one native window. It registers the window's class
// (or a superclass of a built-in class), creates the window with itself as the create
// parameter and routes the window procedure to ProcessMessage; it also runs modal loops,
// centres, shows, closes and sends messages. Every framework window derives from it.
#pragma once

#include <cstdint>
#include <string>

#include "ui/base/win_types.h"
#include "ui/core/ui_string.h"
#include "ui/platform/window_api.h"

namespace Nimbo {

class CWindowWnd {
 public:
  CWindowWnd() = default;
  CWindowWnd(const CWindowWnd&) = delete;
  CWindowWnd& operator=(const CWindowWnd&) = delete;

  // ---- Hooks --------------------------------------------------------------------------

  virtual const UIChar* WindowClassName() const = 0;
  // A built-in class to superclass; null registers a class of our own.
  virtual const UIChar* SuperclassName() const { return nullptr; }
  virtual UINT ClassStyle() const { return 0; }
  // Default: the previous window procedure.
  virtual LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // After WM_NCDESTROY, when the object no longer has a window.
  virtual void AfterLastMessage(HWND window);
  virtual ~CWindowWnd() = default;

  // ---- Window -------------------------------------------------------------------------

  HWND Handle() const { return window_; }
  // Registers the class, then creates the window; null when either fails.
  HWND Create(HWND parent, const UIChar* title, DWORD style, DWORD exStyle, int x, int y, int width,
              int height, HMENU menu = nullptr);
  HWND Create(HWND parent, const UIChar* title, DWORD style, DWORD exStyle, const RECT& rect,
              HMENU menu = nullptr);
  bool RegisterWindowClass();
  bool RegisterSuperclass();
  // Binds the object to an existing window by replacing its procedure; null when the
  // window does not exist.
  HWND Subclass(HWND window);
  void Unsubclass();

  void ShowWindow(bool show = true, bool takeFocus = true);
  // Shows the window, disables its owner and runs messages until the window is gone.
  // Answers the wParam of the WM_CLOSE that ended it (0 when none did). A WM_QUIT ends
  // the loop and is posted again for the outer loop.
  UINT ShowModal();
  // Centres on the owner (or the work area), kept inside the work area.
  void CenterWindow();
  // Posts WM_CLOSE with the result.
  void Close(UINT result = 1);
  // Resizes the window so its client area is width × height; -1 keeps that side.
  void ResizeClient(int width, int height);
  // The window's text (WM_GETTEXT); empty without a window.
  std::wstring Text() const;

  LRESULT SendMsg(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT PostMsg(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

 protected:
  static LRESULT ClassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT SuperclassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  // The base class's procedure for a superclass, the replaced one for a subclass.
  WNDPROC previousProc_ = &DefWindowProcW;
  uint8_t subclassed_ = 0;

 private:
  static LRESULT LastMessage(CWindowWnd* object, HWND window, WPARAM wParam, LPARAM lParam);
};

}  // namespace Nimbo
