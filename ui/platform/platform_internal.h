// Helpers shared by the source files of the platform layer; not part of its API.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/base/rect.h"
#include "ui/platform/platform_backend.h"
#include "ui/platform/window_registry.h"

namespace Nimbo {

inline PlatformBackend& Backend() {
  return CurrentPlatformBackend();
}

// WM_GETTEXT's answer: `text` into the caller's buffer of `size` characters
// (terminated); the number of characters copied.
LRESULT CopyTextToBuffer(const std::wstring& text, WPARAM size, LPARAM buffer);

// The record of a live window owned by the calling thread; sets
// ERROR_INVALID_WINDOW_HANDLE (or ERROR_WINDOW_OF_OTHER_THREAD) and answers null
// otherwise.
std::shared_ptr<WindowRecord> OwnWindow(HWND window);

// Calls the window's procedure on the calling thread.
LRESULT CallProcedure(const std::shared_ptr<WindowRecord>& record, UINT message, WPARAM wParam,
                      LPARAM lParam);

// Posts an input message stamped with the current time and cursor position.
void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT screen);

// The earliest moment a timer or hover request of the calling thread falls due.
std::optional<uint64_t> NextThreadDeadline();
// Posts WM_MOUSEHOVER when the calling thread's hover request is due.
void PostDueHover(uint64_t now);
// Drops the tracking, timers, focus, capture and activation that name `window`.
void ForgetThreadReferences(HWND window);

// Geometry changes shared by SetWindowPos, ShowWindow and the window manager's reports.
// `rect` is in the window's own coordinate system (screen or parent client).
void ApplyWindowPos(HWND window, HWND insertAfter, const RECT& rect, UINT flags);
// What the window manager or the user did to a top-level window. Sizes reported during
// an interactive resize are kept within the window's tracking limits.
void ApplyReportedBounds(HWND window, const RECT& screenBounds);
void ApplyReportedShowState(HWND window, WindowShowState state);
// WM_GETMINMAXINFO with the defaults filled in.
MINMAXINFO WindowTrackingLimits(HWND window);
// Activates a top-level window (WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, focus).
void ActivateTopLevel(HWND window, bool askBackend);
// Places native children of `window` and its descendants after a move or show.
void SyncNativeChildren(HWND window);
// Invalidates the whole client area.
void InvalidateAll(WindowRecord& record);
// Shows or hides the native top-level window as its state asks (see
// HiddenForWantOfCompositor).
void SyncNativeVisibility(WindowRecord& record, bool activate);

// Ends the drop target registration of a window that goes.
void ForgetDropTarget(HWND window);

// --- The compositor rule (compositing.cpp) ---
// A layered window shows per-pixel alpha and its window alpha only while the screen has
// a compositor; without one it is an ordinary opaque window and stays visible, but for a
// click-through layer (a pure decoration such as a drop shadow), which is hidden.
bool ShowsPerPixelAlpha(const WindowRecord& record);
bool HiddenForWantOfCompositor(const WindowRecord& record);
// The whole-window opacity the backend applies.
BYTE NativeOpacity(const WindowRecord& record);
// Tells the backend what the rule decides for a top-level window now.
void ApplyCompositing(WindowRecord& record);
// The backend's report; applies the rule to every window of the calling thread and
// posts them WM_DWMCOMPOSITIONCHANGED.
void CompositorChanged(bool available);
// Sets every pixel's alpha to opaque (premultiplied colours stay as they are).
void MakeOpaque(cairo_surface_t* surface);

// The interactive move/resize of DefWindowProc.
void BeginMoveSize(HWND window, int hitCode, POINT screen);

// The event sink the installed backend reports to.
PlatformEventSink& SharedEventSink();

}  // namespace Nimbo
