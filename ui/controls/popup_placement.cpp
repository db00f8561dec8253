/*
 * Works out where a popup window opens and then creates it. PlacePopup first cuts the popup's size
 * to the work area and tries the requested side of the anchor. It flips to the opposite side when
 * that side lacks room, then pushes the rectangle inside the work area with KeepInside. WorkAreaAt
 * and ClientRectToScreen supply the work area and the screen-space anchor it needs. ShowNewPopup
 * creates and shows the window, deleting the object when creation fails.
 */
#include "ui/controls/popup_placement.h"

#include <algorithm>

#include "ui/base/win_constants.h"
#include "ui/engine/window_wnd.h"
#include "ui/platform/window_api.h"

namespace Nimbo {

namespace {

// `start` moved back so that [start, start + length) ends inside [low, high), then
// forward so that it starts there.
int KeepInside(int start, int length, int low, int high) {
  // Example: start 900, length 200, range [0, 1000): 1100 passes 1000, so start becomes 800. If
  // length exceeded the range, the max with low would win and the low edge would be kept.
  if (start + length > high) start = high - length;
  return std::max(start, low);
}

}  // namespace

RECT PlacePopup(const RECT& anchor, SIZE size, PopupSide side, const RECT& workArea) {
  // Cutting the size to the work area first lets KeepInside always fit the popup, so the result
  // never overhangs both edges.
  const int width = std::min<int>(size.cx, workArea.right - workArea.left);
  const int height = std::min<int>(size.cy, workArea.bottom - workArea.top);
  int x = anchor.left;
  int y = anchor.top;
  if (side == PopupSide::Below) {
    y = anchor.bottom;
    const int roomBelow = workArea.bottom - anchor.bottom;
    const int roomAbove = anchor.top - workArea.top;
    // Example: anchor 680..700, work area ending at 768, popup 200 high and 300 pixels free above:
    // 200 > 68 and 300 > 68, so y becomes 480.
    if (height > roomBelow && roomAbove > roomBelow) y = anchor.top - height;
    // Too wide to the right: it ends where the anchor ends instead.
    if (x + width > workArea.right) x = anchor.right - width;
    x = KeepInside(x, width, workArea.left, workArea.right);
    y = KeepInside(y, height, workArea.top, workArea.bottom);
  } else {
    x = anchor.right;
    // The popup flips to the left only when it fits there whole; otherwise KeepInside slides it
    // back from the right edge.
    if (x + width > workArea.right && anchor.left - width >= workArea.left) x = anchor.left - width;
    x = KeepInside(x, width, workArea.left, workArea.right);
    y = KeepInside(y, height, workArea.top, workArea.bottom);
  }
  return RECT{x, y, x + width, y + height};
}

RECT WorkAreaAt(POINT point) {
  MONITORINFO monitor;
  monitor.cbSize = sizeof(monitor);
  // MONITOR_DEFAULTTONEAREST yields a monitor even for a point off every screen, and cbSize has to
  // be set before the call.
  GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

RECT ClientRectToScreen(HWND window, const RECT& rect) {
  POINT topLeft{rect.left, rect.top};
  POINT bottomRight{rect.right, rect.bottom};
  ClientToScreen(window, &topLeft);
  ClientToScreen(window, &bottomRight);
  return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

bool ShowNewPopup(CWindowWnd* popup, HWND owner, const RECT& place) {
  if (popup->Create(owner, L"", WS_POPUP, WS_EX_TOOLWINDOW, place) == nullptr) {
    delete popup;
    return false;
  }
  popup->ShowWindow(true, true);
  return true;
}

}  // namespace Nimbo
