// Monitors, system metrics, the message box, the native host slot and rectangle helpers.
#include <algorithm>
#include <climits>

#include "ui/platform/platform_internal.h"
#include "ui/platform/window_api.h"

namespace Nimbo {
namespace {

// A monitor handle is its index in the backend's list, plus one.
HMONITOR MonitorHandle(size_t index) {
  // The plus one keeps index 0 from becoming a null handle, which stands for no monitor.
  return reinterpret_cast<HMONITOR>(index + 1);
}

HMONITOR Fallback(const std::vector<MonitorDescription>& monitors, DWORD flags, POINT near) {
  // With no monitors, or with MONITOR_DEFAULTTONULL, there is no fallback.
  if (monitors.empty() || flags == MONITOR_DEFAULTTONULL) return nullptr;
  if (flags == MONITOR_DEFAULTTOPRIMARY) {
    for (size_t i = 0; i < monitors.size(); ++i) {
      if (monitors[i].primary) return MonitorHandle(i);
    }
    // When no monitor is flagged primary, the first one stands in.
    return MonitorHandle(0);
  }
  size_t best = 0;
  long long bestDistance = LLONG_MAX;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const RECT& r = monitors[i].bounds;
    // Distance from the point to the rectangle on each axis, 0 inside; right and bottom are
    // exclusive, hence the - 1. For bounds {0,0,1920,1080} and point (2000,500): dx = 2000 - 1919
    // = 81, dy = 0, squared distance 6561.
    const long long dx = std::max({r.left - near.x, 0, near.x - (r.right - 1)});
    const long long dy = std::max({r.top - near.y, 0, near.y - (r.bottom - 1)});
    // Strict less-than keeps the earlier monitor on a tie.
    if (dx * dx + dy * dy < bestDistance) {
      bestDistance = dx * dx + dy * dy;
      best = i;
    }
  }
  return MonitorHandle(best);
}

}  // namespace

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  const auto monitors = Backend().Monitors();
  // Where monitors overlap, the first in the backend's list that contains the point wins.
  for (size_t i = 0; i < monitors.size(); ++i) {
    if (PtInRect(&monitors[i].bounds, point)) return MonitorHandle(i);
  }
  return Fallback(monitors, flags, point);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (!rect) return nullptr;
  const auto monitors = Backend().Monitors();
  long long bestArea = 0;
  HMONITOR best = nullptr;
  for (size_t i = 0; i < monitors.size(); ++i) {
    RECT overlap;
    if (!IntersectRect(&overlap, rect, &monitors[i].bounds)) continue;
    const long long area = static_cast<long long>(WidthOf(overlap)) * HeightOf(overlap);
    // The largest overlap wins, the earlier monitor on a tie; a rectangle touching no monitor
    // falls back from its centre.
    if (area > bestArea) {
      bestArea = area;
      best = MonitorHandle(i);
    }
  }
  if (best) return best;
  return Fallback(monitors, flags,
                  POINT{(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2});
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  RECT rect;
  // A window whose rectangle cannot be read falls back from the screen origin.
  if (!GetWindowRect(window, &rect)) return Fallback(Backend().Monitors(), flags, POINT{});
  // An empty rectangle intersects nothing, so it is widened to one pixel at its top-left corner.
  if (IsRectEmpty(&rect)) {
    rect.right = rect.left + 1;
    rect.bottom = rect.top + 1;
  }
  return MonitorFromRect(&rect, flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info) {
  const auto monitors = Backend().Monitors();
  // Reverses MonitorHandle; a null handle wraps around here but is rejected by the check below.
  const size_t index = reinterpret_cast<uintptr_t>(monitor) - 1;
  if (!monitor || !info || index >= monitors.size()) return 0;
  info->rcMonitor = monitors[index].bounds;
  info->rcWork = monitors[index].workArea;
  info->dwFlags = monitors[index].primary ? MONITORINFOF_PRIMARY : 0;
  return 1;
}

UINT GetDpiForSystem() {
  return static_cast<UINT>(Backend().ScreenDpi());
}

int GetSystemMetrics(int index) {
  MONITORINFO primary;
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN:
      if (!GetMonitorInfoW(MonitorFromPoint(POINT{}, MONITOR_DEFAULTTOPRIMARY), &primary)) return 0;
      // Screen size is the full bounds of the primary monitor, not its work area.
      return index == SM_CXSCREEN ? WidthOf(primary.rcMonitor) : HeightOf(primary.rcMonitor);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      // The double-click and drag rectangles are a fixed 4 by 4 pixels; unknown metrics answer 0.
      return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
      return 4;
    default:
      return 0;
  }
}

int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  // An owner that is not a live window is dropped, and null strings become empty.
  return Backend().ShowMessageBox(IsWindow(owner) ? owner : nullptr, text ? text : L"",
                                  caption ? caption : L"", type);
}

void* AcquireHostSlot(HWND child) {
  auto record = OwnWindow(child);
  if (!record || !record->IsChild()) return nullptr;
  // The first call makes the slot, marks the window as a host slot and resyncs its native
  // children; later calls reuse it. On failure the role stays as it was.
  if (!record->hostSlot) {
    record->hostSlot = Backend().CreateNativeHostSlot(child, TopLevelOf(child));
    if (!record->hostSlot) return nullptr;
    record->role = NativeRole::HostSlot;
    SyncNativeChildren(child);
  }
  return record->hostSlot->Widget();
}

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (!rect) return 0;
  *rect = RECT{left, top, right, bottom};
  return 1;
}

BOOL IsRectEmpty(const RECT* rect) {
  return !rect || IsEmptyRect(*rect);
}

BOOL PtInRect(const RECT* rect, POINT point) {
  return rect && ContainsPoint(*rect, point);
}

BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b) {
  if (!result || !a || !b) return 0;
  return IntersectRects(*result, *a, *b);
}

BOOL UnionRect(RECT* result, const RECT* a, const RECT* b) {
  if (!result || !a || !b) return 0;
  // An empty input does not widen the union: it yields the other rectangle, or an all-zero
  // rectangle when both are empty; the answer says whether the result is non-empty.
  if (IsRectEmpty(a)) {
    *result = IsRectEmpty(b) ? RECT{} : *b;
  } else if (IsRectEmpty(b)) {
    *result = *a;
  } else {
    *result = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                   std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
  }
  return !IsRectEmpty(result);
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
  if (!rect) return 0;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return 1;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
         a->bottom == b->bottom;
}

}  // namespace Nimbo
