// The shared window registry: window classes and window records. Handles are numbers
// that are never reused, so a stale HWND is simply not found.
#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/base/scoped_ref.h"
#include "ui/base/win_types.h"
#include "ui/platform/platform_backend.h"
#include "ui/platform/region.h"
#include "ui/platform/thread_state.h"

namespace Nimbo {

struct WindowClassRecord {
  std::wstring name;
  UINT style = 0;
  WNDPROC procedure = nullptr;
  HINSTANCE instance = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  ATOM atom = 0;
  bool system = false;
};

// What a window is on the native side.
enum class NativeRole { None, TopLevel, Edit, Tooltip, HostSlot };

struct WindowRecord {
  HWND handle = nullptr;
  std::shared_ptr<ThreadState> thread;
  std::shared_ptr<const WindowClassRecord> windowClass;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;       // WS_CHILD windows
  HWND owner = nullptr;        // top-level windows
  std::vector<HWND> children;  // in z-order, top first
  RECT rect;  // screen coordinates for top-level windows, parent client for children
  std::wstring text;
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  LONG_PTR id = 0;
  std::map<std::wstring, void*> properties;
  HFONT font = nullptr;

  RECT restoreRect;  // the normal-state rectangle while maximised or minimised
  bool restoreToMaximized = false;
  bool destroying = false;

  bool hasUpdate = false;
  bool updateErase = false;
  RECT updateRect;

  RegionObject region;
  bool hasRegion = false;
  BYTE opacity = 255;

  NativeRole role = NativeRole::None;
  bool nativeShown = false;      // the backend was asked to show it
  CairoSurfacePtr surface;       // the backing surface of a top-level window
  CairoSurfacePtr surfaceStore;  // the pixels beneath it, kept larger to spare reallocating
  std::unique_ptr<class Canvas> surfaceCanvas;
  std::unique_ptr<class Canvas> paintCanvas;    // between BeginPaint and EndPaint
  std::unique_ptr<class Canvas> deviceContext;  // from GetDC until ReleaseDC
  bool layeredContent = false;                  // the contents come from UpdateLayeredWindow
  std::unique_ptr<NativeEdit> edit;
  std::unique_ptr<NativeTooltip> tooltip;
  std::unique_ptr<NativeHostSlot> hostSlot;
  std::shared_ptr<void> controlState;                 // state of a built-in control's procedure
  std::vector<AccessibleElement> accessibleElements;  // what screen readers are shown

  bool IsChild() const { return (style & 0x40000000u) != 0; }
  NativeChild* NativeChildWidget() const;
};

// The record of a live window, or null. Owner thread only for the record's contents.
std::shared_ptr<WindowRecord> FindWindow(HWND window);
// Allocates a handle and files the record.
HWND RegisterWindow(std::shared_ptr<WindowRecord> record);
void UnregisterWindow(HWND window);
// Top-level windows in z-order, top first.
std::vector<HWND> TopLevelWindows();
void RaiseTopLevel(HWND window, HWND insertAfter);

std::shared_ptr<const WindowClassRecord> FindClass(const wchar_t* name);
// Files a class; answers its atom, or 0 when the name exists.
ATOM AddClass(const WindowClassRecord& windowClass);
// Removes an application class; false for unknown and built-in classes.
bool RemoveClass(const wchar_t* name);

// The top-level window a window belongs to (itself for a top-level window).
HWND TopLevelOf(HWND window);
// The window's position in its top-level window's client coordinates.
RECT RectInTopLevel(const WindowRecord& record);

}  // namespace Nimbo
