// Nimbo's Win32-shaped window API: classes, windows and window procedures, the
// per-thread message queue, timers, focus, capture, mouse tracking, cursors, geometry,
// regions, monitors, painting and layered windows. The calls behave as their Win32
// namesakes unless a comment says otherwise. Windows belong to the thread that creates
// them; apart from PostMessage, PostThreadMessage-like wakes and the clipboard, call
// them on that thread.
#pragma once

#include "ui/base/canvas.h"
#include "ui/base/win_constants.h"
#include "ui/base/win_types.h"

namespace Nimbo {

// --- Errors ---
DWORD GetLastError();
void SetLastError(DWORD error);

// --- Classes ---
// Registering a name that exists fails with ERROR_CLASS_ALREADY_EXISTS. Class names
// compare without regard to case. The built-in classes "Edit" and "tooltips_class32"
// exist from the start; GetClassInfo finds them with any instance.
ATOM RegisterClassW(const WNDCLASSW* windowClass);
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
BOOL UnregisterClassW(const wchar_t* className, HINSTANCE instance);
BOOL GetClassInfoW(HINSTANCE instance, const wchar_t* className, WNDCLASSW* windowClass);
BOOL GetClassInfoExW(HINSTANCE instance, const wchar_t* className, WNDCLASSEXW* windowClass);
// The class name into `buffer` (terminated); answers the number of characters copied.
int GetClassNameW(HWND window, wchar_t* buffer, int size);

// --- Windows ---
// Sends WM_NCCREATE and WM_CREATE (CREATESTRUCTW in lParam; -1 from WM_CREATE or 0
// from WM_NCCREATE fails the creation), then WM_SIZE and WM_MOVE, and shows the window
// when WS_VISIBLE is given. CW_USEDEFAULT gives a popup or child 0; an overlapped
// window a default place and size.
// `parent` is the parent of a WS_CHILD window, else the owner. `menu` is a child's id.
HWND CreateWindowExW(DWORD exStyle, const wchar_t* className, const wchar_t* windowName,
                     DWORD style, int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param);
// Destroys owned windows first, then sends WM_DESTROY (parent before children) and
// WM_NCDESTROY (children before parent).
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsChild(HWND parent, HWND window);
BOOL IsWindowVisible(HWND window);  // the window and all its ancestors have WS_VISIBLE
BOOL IsWindowEnabled(HWND window);
// Answers whether it was disabled. A disabled window gets no mouse or keyboard input,
// on the native side too (the owner of a modal window).
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsZoomed(HWND window);
BOOL IsIconic(HWND window);
HWND GetParent(HWND window);  // the parent of a child window, else the owner
HWND GetAncestor(HWND window, UINT kind);
HWND GetWindow(HWND window, UINT relation);
// The top-level window at a screen point (visible, not click-through), descending to
// the deepest visible child window that contains it.
HWND WindowFromPoint(POINT screen);

LONG_PTR GetWindowLongPtrW(HWND window, int index);
// Changing GWL_STYLE or GWL_EXSTYLE sends WM_STYLECHANGED (STYLESTRUCT in lParam)
// after the change.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
LONG GetWindowLongW(HWND window, int index);
LONG SetWindowLongW(HWND window, int index, LONG value);
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

BOOL SetPropW(HWND window, const wchar_t* name, void* value);
void* GetPropW(HWND window, const wchar_t* name);
void* RemovePropW(HWND window, const wchar_t* name);

BOOL SetWindowTextW(HWND window, const wchar_t* text);       // sends WM_SETTEXT
int GetWindowTextW(HWND window, wchar_t* buffer, int size);  // sends WM_GETTEXT
int GetWindowTextLengthW(HWND window);

// --- Showing, position and state ---
// Answers whether the window was visible before. Maximising fills the work area of the
// window's monitor (as WM_GETMINMAXINFO adjusts it); IsZoomed reflects it at once.
BOOL ShowWindow(HWND window, int command);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// Client and window rectangles: windows have no native frame, so both have the same
// size; GetWindowRect is in screen coordinates.
BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);

// --- Activation, focus, capture, keyboard and mouse state ---
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
HWND GetFocus();
HWND SetFocus(HWND window);  // WM_KILLFOCUS to the old, WM_SETFOCUS to the new window
HWND GetCapture();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();  // sends WM_CAPTURECHANGED
// Bit 15 set while the key is down (VK_* incl. the mouse buttons VK_LBUTTON...).
// GetKeyState answers as of the input message the thread retrieved last (the state
// when that input was queued); GetAsyncKeyState as of the latest native input.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
BOOL GetCursorPos(POINT* point);
// TME_HOVER posts WM_MOUSEHOVER after the hover time (HOVER_DEFAULT: 400 ms) of rest;
// TME_LEAVE posts WM_MOUSELEAVE when the pointer leaves the window's client area.
// Each request is answered once.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* request);
UINT GetDoubleClickTime();

// --- Cursors ---
// System cursors only (IDC_*, IDC_SIZE and IDC_ICON too); `instance` is ignored.
HCURSOR LoadCursorW(HINSTANCE instance, int cursorId);
// Shows `cursor` over the window that has the mouse (or the capture); answers the
// previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int CursorIdOf(HCURSOR cursor);  // the IDC_* value, 0 for none

// --- Messages ---
// Queues a message for the thread that owns `window`; callable from any thread, wakes
// a blocked GetMessage at once. A null window posts to the calling thread.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window procedure; for a window of another thread, waits until that thread
// has processed the message (while still answering messages sent to this thread).
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Answers 0 for WM_QUIT, -1 for an invalid window filter, else non-zero. Messages are
// taken in this order: sent from other threads, posted, WM_QUIT, WM_PAINT, WM_TIMER.
// Posted messages whose window is gone are dropped (see SetPostedMessageRelease).
BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove);
BOOL WaitMessage();
// WM_KEYDOWN of VK_RETURN, VK_TAB, VK_BACK and VK_ESCAPE posts the WM_CHAR of that key
// to the front of the queue. Typed text arrives from the backend as WM_CHAR already.
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageW(const MSG* message);
DWORD GetMessageTime();
// Frees what a posted message carries (a pointer in wParam or lParam) when the queue
// drops it undelivered: its window was destroyed first, or its thread ended with it
// still queued. Not a Win32 call: Win32 leaves such messages to leak.
using PostedMessageRelease = void (*)(UINT message, WPARAM wParam, LPARAM lParam);
// Registers `release` for every posted message of number `message`, replacing the one
// before; null unregisters. Any thread. The hook may run on any thread and must not
// post, send or touch windows.
void SetPostedMessageRelease(UINT message, PostedMessageRelease release);

// --- Default processing ---
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// --- Timers ---
// Replaces a timer with the same window and id. A null window gets a new id. The
// elapse is at least 10 ms. A due timer yields one WM_TIMER when the queue is empty of
// posted messages and paints; the next one is due `elapse` after it was taken.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);
DWORD GetTickCount();

// --- Painting ---
// The update area is one rectangle (the union of everything invalidated).
struct PAINTSTRUCT {
  Canvas* hdc = nullptr;  // over the window's surface, clipped to rcPaint
  BOOL fErase = 0;
  RECT rcPaint;
};
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND window);  // sends WM_PAINT at once when there is an update area
// A device context for the whole window: a canvas over the window's surface at the
// window's place, unclipped, valid until ReleaseDC or the window's end (across resizes
// too). What is drawn on it shows with the next EndPaint, or at ReleaseDC.
Canvas* GetDC(HWND window);
int ReleaseDC(HWND window, Canvas* deviceContext);
// Sends WM_ERASEBKGND when the area was invalidated with erase; validates the area.
Canvas* BeginPaint(HWND window, PAINTSTRUCT* paint);
// Presents the painted area on screen.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// Replaces the contents of a WS_EX_LAYERED window with `size` pixels of `source` from
// `sourceOrigin` (premultiplied ARGB32, ULW_ALPHA; the blend's constant alpha applies
// on top), moving it to `destination` when given.
BOOL UpdateLayeredWindow(HWND window, const POINT* destination, const SIZE* size,
                         const Canvas* source, const POINT* sourceOrigin, COLORREF colorKey,
                         const BLENDFUNCTION* blend, DWORD flags);
BOOL SetLayeredWindowAttributes(HWND window, COLORREF colorKey, BYTE alpha, DWORD flags);
// False when the desktop cannot show per-pixel alpha. Without a compositor a layered
// window is an ordinary opaque window (no per-pixel or window alpha) and stays visible,
// but a click-through one (WS_EX_LAYERED | WS_EX_TRANSPARENT: a pure decoration) is not
// shown. Top-level windows are posted WM_DWMCOMPOSITIONCHANGED when this changes.
bool IsCompositorAvailable();
// The pixels of a top-level window as last painted (a window's own surface); null
// before the first paint or for child windows. Valid until the window is resized or
// destroyed.
const Canvas* GetWindowSurface(HWND window);

// --- Regions ---
HRGN CreateRectRgn(int left, int top, int right, int bottom);
// A rectangle with elliptic corners of width × height.
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
BOOL DeleteObject(HRGN region);
// The window owns `region` from then on; null removes the region.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);
// Copies the window's region into `region`; answers ERROR (0) when it has none.
int GetWindowRgn(HWND window, HRGN region);
BOOL PtInRegion(HRGN region, int x, int y);
int GetRgnBox(HRGN region, RECT* box);
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// --- Brushes ---
HBRUSH CreateSolidBrush(COLORREF color);
BOOL DeleteObject(HBRUSH brush);
// 0x00BBGGRR of a solid or system-colour (COLOR_* + 1) brush.
COLORREF BrushColor(HBRUSH brush);

// --- Monitors and metrics ---
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);
int GetSystemMetrics(int index);
// The screen's resolution in dots per inch, 96 at 100 %.
UINT GetDpiForSystem();

// --- Message box ---
int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

// --- Native host slot ---
// Makes the child window a slot for a toolkit widget at its rectangle (moved, shown and
// hidden with the window) and answers the toolkit container (a GtkWidget* on gtk);
// null for a window that is not a child window.
void* AcquireHostSlot(HWND child);

// --- Rectangle helpers ---
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* result, const RECT* a, const RECT* b);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL EqualRect(const RECT* a, const RECT* b);

}  // namespace Nimbo
