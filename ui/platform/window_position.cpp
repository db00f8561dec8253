// Showing, placing and stacking windows; minimise, maximise and restore; rectangles
// and coordinate conversion.
#include <algorithm>

#include "ui/platform/platform_internal.h"
#include "ui/platform/window_api.h"

namespace Nimbo {
namespace {

// Where a window's native widget goes in its host's client area: children relative to
// their top-level window, popups (an edit of a layered window) relative to their owner.
RECT NativeChildBounds(const WindowRecord& record) {
  // Children are placed by their offset inside their top-level window's client area. Any other
  // window uses its screen rectangle minus its owner's screen origin. For example, a popup at
  // screen (300,200) whose owner sits at (100,50) lands at (200,150). When no owner record is
  // found, the screen rectangle is used unchanged.
  if (record.IsChild()) return RectInTopLevel(record);
  RECT rect = record.rect;
  if (auto owner = FindWindow(record.owner)) OffsetRect(&rect, -owner->rect.left, -owner->rect.top);
  return rect;
}

// Restacks the window within its parent's children list after insertAfter, and does nothing when
// the parent record no longer exists.
void ReorderChild(WindowRecord& record, HWND insertAfter) {
  if (auto parent = FindWindow(record.parent))
    RestackWindow(parent->children, record.handle, insertAfter);
}

// The first monitor seeds the box, so the zero-initialised starting RECT is never unioned in and
// cannot stretch the result to the origin.
RECT VirtualScreen() {
  RECT box{};
  bool first = true;
  for (const MonitorDescription& monitor : Backend().Monitors()) {
    if (first) {
      box = monitor.bounds;
      first = false;
    } else {
      UnionRect(&box, &box, &monitor.bounds);
    }
  }
  return box;
}

// WM_GETMINMAXINFO with the defaults filled in: maximised on the work area of the
// window's monitor, tracking between 1 × 1 and the whole virtual screen.
MINMAXINFO QueryMinMaxInfo(const std::shared_ptr<WindowRecord>& record) {
  MONITORINFO monitor;
  GetMonitorInfoW(MonitorFromWindow(record->handle, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT screen = VirtualScreen();
  MINMAXINFO info;
  info.ptMaxSize = {WidthOf(monitor.rcWork), HeightOf(monitor.rcWork)};
  // The maximised position is relative to the monitor's origin. For example, a work area starting
  // at top 30 on a monitor whose top is 0 gives (0,30).
  info.ptMaxPosition = {monitor.rcWork.left - monitor.rcMonitor.left,
                        monitor.rcWork.top - monitor.rcMonitor.top};
  info.ptMinTrackSize = {1, 1};
  // The max(1, …) keeps the largest tracking size at least 1×1 even when no monitors are reported,
  // so it never falls below the minimum tracking size.
  info.ptMaxTrackSize = {std::max(1, WidthOf(screen)), std::max(1, HeightOf(screen))};
  // The window procedure may overwrite any of these defaults, and whatever it leaves in info is
  // the result.
  CallProcedure(record, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info;
}

// Only the thread's active window is handled. Activation passes to the owner when the owner is
// visible and not minimised. Otherwise the event sink is told the window lost activation, and no
// other window is chosen here.
void Deactivate(HWND window) {
  ThreadState& thread = CurrentThread();
  if (thread.active != window) return;
  HWND owner = GetWindow(window, GW_OWNER);
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) {
    ActivateTopLevel(owner, true);
  } else {
    SharedEventSink().OnActivated(window, false);
  }
}

// Only a hidden window gets WM_SHOWWINDOW and the show transition. The procedure may destroy the
// window during that message, hence the IsWindow check. Activation applies to a top-level window
// that is not minimised, even when it was already visible.
void ShowNow(const std::shared_ptr<WindowRecord>& record, bool activate) {
  HWND window = record->handle;
  if (!(record->style & WS_VISIBLE)) {
    CallProcedure(record, WM_SHOWWINDOW, 1, 0);
    if (!IsWindow(window)) return;
    ApplyWindowPos(window, nullptr, record->rect,
                   SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (activate && !record->IsChild() && !(record->style & WS_MINIMIZE)) {
    ActivateTopLevel(window, true);
  }
}

// WM_SHOWWINDOW(0) is sent without checking visibility; ShowWindow calls this only for a visible
// window. Focus is dropped when it sits anywhere in the hidden subtree.
void Hide(const std::shared_ptr<WindowRecord>& record) {
  HWND window = record->handle;
  CallProcedure(record, WM_SHOWWINDOW, 0, 0);
  if (!IsWindow(window)) return;
  ApplyWindowPos(window, nullptr, record->rect,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (!record->IsChild()) Deactivate(window);
  HWND focus = CurrentThread().focus;
  if (focus == window || IsChild(window, focus)) SetFocus(nullptr);
}

// restoreRect is saved only from the normal state, so maximising a minimised window keeps the
// rectangle saved before it was minimised. The target origin is the monitor origin plus
// ptMaxPosition, e.g. (0+0, 0+30) = (0,30), with size ptMaxSize.
void Maximize(const std::shared_ptr<WindowRecord>& record) {
  if (record->style & WS_MAXIMIZE) return;
  if (!(record->style & WS_MINIMIZE)) record->restoreRect = record->rect;
  const MINMAXINFO info = QueryMinMaxInfo(record);
  MONITORINFO monitor;
  GetMonitorInfoW(MonitorFromWindow(record->handle, MONITOR_DEFAULTTONEAREST), &monitor);
  const int left = monitor.rcMonitor.left + info.ptMaxPosition.x;
  const int top = monitor.rcMonitor.top + info.ptMaxPosition.y;
  // The style is switched before ApplyWindowPos so the WM_WINDOWPOSCHANGING and
  // WM_WINDOWPOSCHANGED handlers already see the maximised state.
  record->style = (record->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
  if (record->role == NativeRole::TopLevel)
    Backend().SetNativeShowState(record->handle, WindowShowState::Maximized);
  ApplyWindowPos(record->handle, nullptr,
                 RECT{left, top, left + info.ptMaxSize.x, top + info.ptMaxSize.y},
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The rectangle is left as it is; ApplyWindowPos is called with the current rect only for the
// frame-changed notifications. When the window was maximised, restoreRect still holds its
// normal-state rectangle from before maximising.
void Minimize(const std::shared_ptr<WindowRecord>& record) {
  if (record->style & WS_MINIMIZE) return;
  record->restoreToMaximized = (record->style & WS_MAXIMIZE) != 0;
  if (!record->restoreToMaximized) record->restoreRect = record->rect;
  record->style = (record->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
  if (record->role == NativeRole::TopLevel)
    Backend().SetNativeShowState(record->handle, WindowShowState::Minimized);
  ApplyWindowPos(record->handle, nullptr, record->rect,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  if (!record->IsChild()) Deactivate(record->handle);
}

// A minimised window with restoreToMaximized goes back to maximised at its current rect and
// returns early. A window minimised from normal, or a maximised one, falls through to the normal
// state at restoreRect. A window already in the normal state is left alone.
void Restore(const std::shared_ptr<WindowRecord>& record) {
  if (record->style & WS_MINIMIZE) {
    record->style &= ~WS_MINIMIZE;
    if (record->restoreToMaximized) {
      record->style |= WS_MAXIMIZE;
      if (record->role == NativeRole::TopLevel)
        Backend().SetNativeShowState(record->handle, WindowShowState::Maximized);
      ApplyWindowPos(record->handle, nullptr, record->rect,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      return;
    }
  } else if (!(record->style & WS_MAXIMIZE)) {
    return;
  }
  record->style &= ~WS_MAXIMIZE;
  if (record->role == NativeRole::TopLevel)
    Backend().SetNativeShowState(record->handle, WindowShowState::Normal);
  ApplyWindowPos(record->handle, nullptr, record->restoreRect,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

// Marks the whole client area, in coordinates from (0,0), for painting with erase. For example, a
// 300×200 window gets updateRect {0,0,300,200}.
void InvalidateAll(WindowRecord& record) {
  record.hasUpdate = true;
  record.updateErase = true;
  record.updateRect = {0, 0, WidthOf(record.rect), HeightOf(record.rect)};
}

// Applies only to windows with their own native top-level window. nativeShown caches the last
// request, so the backend is called only when the wanted visibility actually changes.
void SyncNativeVisibility(WindowRecord& record, bool activate) {
  if (record.role != NativeRole::TopLevel) return;
  const bool show = (record.style & WS_VISIBLE) && !HiddenForWantOfCompositor(record);
  if (show == record.nativeShown) return;
  record.nativeShown = show;
  Backend().SetNativeVisible(record.handle, show, activate);
}

// Recurses through the whole subtree, placing each native widget (edit or host slot) and showing
// or hiding it. Visibility comes from IsWindowVisible, so a hidden ancestor hides the widget too.
void SyncNativeChildren(HWND window) {
  auto record = FindWindow(window);
  if (!record) return;
  if (NativeChild* widget = record->NativeChildWidget()) {
    widget->SetBounds(NativeChildBounds(*record));
    widget->SetVisible(IsWindowVisible(window));
  }
  for (HWND child : record->children)
    SyncNativeChildren(child);
}

// Every placement change ends here. WM_WINDOWPOSCHANGING may edit pos first. The new rectangle,
// visibility, z-order, native state and invalidation follow. WM_WINDOWPOSCHANGED then reports the
// outcome.
void ApplyWindowPos(HWND window, HWND insertAfter, const RECT& rect, UINT flags) {
  auto record = FindWindow(window);
  if (!record) return;
  WINDOWPOS pos{window, insertAfter, rect.left, rect.top, WidthOf(rect), HeightOf(rect), flags};
  if (!(flags & SWP_NOSENDCHANGING)) {
    CallProcedure(record, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!IsWindow(window)) return;
  }
  const RECT old = record->rect;
  RECT next = old;
  // A move offsets the rectangle and keeps its size. A resize then rebuilds right and bottom from
  // the new left and top, clamping negative sizes to 0. For example, old {10,10,110,60} with pos
  // (50,20,-5,40) gives {50,20,50,60}.
  if (!(pos.flags & SWP_NOMOVE)) OffsetRect(&next, pos.x - old.left, pos.y - old.top);
  if (!(pos.flags & SWP_NOSIZE)) {
    next.right = next.left + std::max(0, pos.cx);
    next.bottom = next.top + std::max(0, pos.cy);
  }
  const bool moved = next.left != old.left || next.top != old.top;
  const bool sized = WidthOf(next) != WidthOf(old) || HeightOf(next) != HeightOf(old);
  // showing and hiding count only real transitions, so SWP_SHOWWINDOW on a window that is already
  // visible triggers nothing extra.
  const bool showing = (pos.flags & SWP_SHOWWINDOW) && !(record->style & WS_VISIBLE);
  const bool hiding = (pos.flags & SWP_HIDEWINDOW) && (record->style & WS_VISIBLE);
  // The rectangle and WS_VISIBLE are stored before z-order changes and notifications, so anything
  // queried from here on sees the new state.
  record->rect = next;
  if (showing) record->style |= WS_VISIBLE;
  if (hiding) record->style &= ~WS_VISIBLE;

  // A child is restacked inside its parent's list. A top-level window is restacked in the
  // registry's order and, if it has a native window, in the backend as well.
  if (!(pos.flags & SWP_NOZORDER)) {
    if (record->IsChild()) {
      ReorderChild(*record, pos.hwndInsertAfter);
    } else {
      RaiseTopLevel(window, pos.hwndInsertAfter);
      if (record->role == NativeRole::TopLevel)
        Backend().SetNativeZOrder(window, pos.hwndInsertAfter);
    }
  }
  if (record->IsChild()) {
    // Both the old and the new area are invalidated in the parent. A child's rect is already in
    // its parent's client coordinates.
    if ((moved || sized || showing || hiding) && !(pos.flags & SWP_NOREDRAW)) {
      if (auto parent = FindWindow(record->parent)) {
        InvalidateRect(parent->handle, &old, 1);
        InvalidateRect(parent->handle, &next, 1);
      }
    }
    SyncNativeChildren(window);
  } else {
    if ((moved || sized) && record->role == NativeRole::TopLevel)
      Backend().SetNativeBounds(window, next);
    if (showing || hiding) SyncNativeVisibility(*record, showing && !(pos.flags & SWP_NOACTIVATE));
    // A top-level window without a native role resyncs its own widget. Every top-level window
    // resyncs its children's widgets.
    if (record->role != NativeRole::TopLevel) SyncNativeChildren(window);
    for (HWND child : record->children)
      SyncNativeChildren(child);
  }
  // A resize or a show repaints the whole window.
  if (sized || showing) InvalidateAll(*record);

  // Before reporting, SWP_NOMOVE and SWP_NOSIZE are added for whatever did not change, and pos
  // carries the final rectangle. Handlers therefore see the outcome, not the request. A frame
  // change keeps SWP_NOSIZE clear so size handling runs again.
  const bool stateChanged = (pos.flags & SWP_FRAMECHANGED) != 0;
  if (!moved) pos.flags |= SWP_NOMOVE;
  if (!sized && !stateChanged) pos.flags |= SWP_NOSIZE;
  pos.x = next.left;
  pos.y = next.top;
  pos.cx = WidthOf(next);
  pos.cy = HeightOf(next);
  // WM_WINDOWPOSCHANGED is skipped only when nothing changed and no z-order change was requested.
  if (moved || sized || stateChanged || showing || hiding || !(pos.flags & SWP_NOZORDER))
    CallProcedure(record, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

// The return value is the previous visibility, not success. An unknown command sets
// ERROR_INVALID_PARAMETER but still returns it. None of the three minimise commands activates the
// window.
BOOL ShowWindow(HWND window, int command) {
  auto record = OwnWindow(window);
  if (!record) return 0;
  const BOOL wasVisible = (record->style & WS_VISIBLE) != 0;
  switch (command) {
    case SW_HIDE:
      if (wasVisible) Hide(record);
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      Minimize(record);
      ShowNow(record, false);
      break;
    case SW_SHOWMAXIMIZED:
      Maximize(record);
      ShowNow(record, true);
      break;
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
    case SW_RESTORE:
      Restore(record);
      ShowNow(record, true);
      break;
    case SW_SHOWNOACTIVATE:
      Restore(record);
      ShowNow(record, false);
      break;
    case SW_SHOW:
      ShowNow(record, true);
      break;
    case SW_SHOWNA:
      ShowNow(record, false);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      break;
  }
  return wasVisible;
}

// Returns 1 whenever OwnWindow yields a record. Activation is applied afterwards, only for a
// visible top-level window without SWP_NOACTIVATE.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  auto record = OwnWindow(window);
  if (!record) return 0;
  ApplyWindowPos(window, insertAfter, RECT{x, y, x + width, y + height}, flags);
  if (!(flags & SWP_NOACTIVATE) && !record->IsChild() && IsWindowVisible(window))
    ActivateTopLevel(window, true);
  return 1;
}

// Never changes z-order or activation. With repaint false, SWP_NOREDRAW stops a child's move from
// invalidating its parent.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// The client rectangle has the full window size; no frame is subtracted anywhere here.
BOOL GetClientRect(HWND window, RECT* rect) {
  auto record = FindWindow(window);
  if (!record || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  *rect = RECT{0, 0, WidthOf(record->rect), HeightOf(record->rect)};
  return 1;
}

// A child's screen rectangle is its offset inside the top-level window plus that window's screen
// origin. For example, a child at (5,5) inside a child at (10,20) of a top-level window at
// (100,100) gets left 115 and top 125.
BOOL GetWindowRect(HWND window, RECT* rect) {
  auto record = FindWindow(window);
  if (!record || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!record->IsChild()) {
    *rect = record->rect;
    return 1;
  }
  *rect = RectInTopLevel(*record);
  auto top = FindWindow(TopLevelOf(window));
  if (top) OffsetRect(rect, top->rect.left, top->rect.top);
  return 1;
}

// Client and window origins coincide, so conversion just adds the window's screen origin.
BOOL ClientToScreen(HWND window, POINT* point) {
  RECT rect;
  if (!point || !GetWindowRect(window, &rect)) return 0;
  point->x += rect.left;
  point->y += rect.top;
  return 1;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  RECT rect;
  if (!point || !GetWindowRect(window, &rect)) return 0;
  point->x -= rect.left;
  point->y -= rect.top;
  return 1;
}

// Children are ignored. Bounds are clamped only while the thread's move/size loop is on this
// window, and a maximum below the minimum is raised to it.
void ApplyReportedBounds(HWND window, const RECT& screenBounds) {
  auto record = FindWindow(window);
  if (!record || record->IsChild()) return;
  RECT bounds = screenBounds;
  if (CurrentThread().moveSizeWindow == window) {
    // Interactive resizing honours the window's tracking limits.
    const MINMAXINFO info = QueryMinMaxInfo(record);
    const int width =
        std::clamp(WidthOf(bounds), static_cast<int>(info.ptMinTrackSize.x),
                   static_cast<int>(std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x)));
    const int height =
        std::clamp(HeightOf(bounds), static_cast<int>(info.ptMinTrackSize.y),
                   static_cast<int>(std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y)));
    // Keep the edge the user is not dragging in place.
    if (bounds.left != record->rect.left && bounds.right == record->rect.right)
      bounds.left = bounds.right - width;
    else
      bounds.right = bounds.left + width;
    // For example, dragging the top edge from 100 to 50 with the bottom fixed at 400 and a maximum
    // height of 250 gives top 150 (400−250).
    if (bounds.top != record->rect.top && bounds.bottom == record->rect.bottom)
      bounds.top = bounds.bottom - height;
    else
      bounds.bottom = bounds.top + height;
  }
  ApplyWindowPos(window, nullptr, bounds, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Each of Maximize, Minimize and Restore returns early when the window is already in that state.
// Otherwise a top-level window with a native window has the state passed back to the backend.
void ApplyReportedShowState(HWND window, WindowShowState state) {
  auto record = FindWindow(window);
  if (!record || record->IsChild()) return;
  switch (state) {
    case WindowShowState::Maximized:
      Maximize(record);
      break;
    case WindowShowState::Minimized:
      Minimize(record);
      break;
    case WindowShowState::Normal:
      Restore(record);
      break;
  }
}

// Answers a zero-filled MINMAXINFO for an unknown handle.
MINMAXINFO WindowTrackingLimits(HWND window) {
  auto record = FindWindow(window);
  return record ? QueryMinMaxInfo(record) : MINMAXINFO{};
}

}  // namespace Nimbo
