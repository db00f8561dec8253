// The narrow interface between the shared platform code and a windowing backend (gtk,
// headless). The shared code owns the message queues, the window registry, classes,
// timers, focus, capture, hover tracking and DefWindowProc; a backend only creates
// native windows and widgets, reports native events through the PlatformEventSink and
// talks to the desktop. All of a backend's state lives in its one object.
//
// Threads: every call is made on the UI thread unless its comment says otherwise.
//
// Implemented: by gtk (gtk/gtk_backend.h, X11 through GTK 3, web views from a maker it
// is given) and headless (headless/headless_backend.h, in memory, for tests and tools).
// Missing: no method has a default; a new port implements all of them, and lists the
// ones it leaves as no-ops at the top of its header as these two do.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/base/win_types.h"
#include "ui/platform/accessibility.h"
#include "ui/platform/drag_drop.h"
#include "ui/platform/native_browser.h"

namespace Nimbo {

enum class WindowShowState { Normal, Maximized, Minimized };

// The native side of a top-level (not WS_CHILD) window: owned windows and popups too.
struct NativeWindowParams {
  HWND window = nullptr;
  HWND owner = nullptr;  // transient-for; null for an unowned window
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT bounds;  // screen coordinates; client area == window area (no native frame)
  std::wstring title;
  bool perPixelAlpha = false;  // see PlatformBackend::SetNativeAlpha
};

struct MonitorDescription {
  RECT bounds;
  RECT workArea;
  bool primary = false;
};

// One format of a clipboard publication.
struct ClipboardItem {
  UINT format = 0;
  std::wstring name;  // the registered name; empty for the standard CF_* formats
  std::vector<uint8_t> bytes;
};

// A native child widget placed at a rectangle of its top-level window's client area.
class NativeChild {
 public:
  virtual ~NativeChild() = default;
  // `bounds` is in the client coordinates of the top-level window that hosts it.
  virtual void SetBounds(const RECT& bounds) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Gives the widget the toolkit's keyboard focus.
  virtual void Focus() = 0;
};

// A native text field behind the "Edit" window class: one line, or with ES_MULTILINE a
// text area whose lines wrap at its width and scroll up and down. Typing, caret,
// selection and clipboard belong to the toolkit. Positions count UIChar characters.
// When the user changes the text the backend calls PlatformEventSink::OnEditChanged.
class NativeEdit : public NativeChild {
 public:
  // Replaces the text; does not report a change.
  virtual void SetText(std::wstring_view text) = 0;
  virtual std::wstring Text() const = 0;
  // start == end places the caret; end -1 means the end of the text; start -1 removes
  // the selection.
  virtual void SetSelection(int start, int end) = 0;
  virtual void GetSelection(int* start, int* end) const = 0;
  // Replaces the selection (or inserts at the caret), as typing would; reports a change.
  virtual void ReplaceSelection(std::wstring_view text) = 0;
  virtual void SetLimit(int maxChars) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  // `mask` 0 shows the text.
  virtual void SetPasswordChar(wchar_t mask) = 0;
  // ES_LEFT, ES_CENTER or ES_RIGHT.
  virtual void SetAlignment(DWORD alignment) = 0;
  // A Pango font description; empty restores the toolkit's font.
  virtual void SetFont(const std::string& pangoDescription) = 0;
  virtual void SetMargins(int left, int right) = 0;
  // 0xAARRGGBB; alpha 0 keeps the toolkit's colour.
  virtual void SetColors(uint32_t text, uint32_t background) = 0;
  // Places the caret as a button press at this client point of the edit window would.
  virtual void PressAt(POINT point) = 0;
  // The default processing of a key message the window procedures did not consume
  // (WM_KEYDOWN, WM_CHAR, WM_IME_CHAR): the toolkit edits the text.
  virtual void HandleKey(const MSG& message) = 0;
};

// A native tooltip popup of a "tooltips_class32" window.
class NativeTooltip {
 public:
  virtual ~NativeTooltip() = default;
  // Shows `text` near the screen point `anchor`, wrapped at `maxWidth` pixels (-1: no
  // limit).
  virtual void Show(std::wstring_view text, POINT anchor, int maxWidth) = 0;
  virtual void Hide() = 0;
};

// A slot that hosts a toolkit widget (the web view) at the rectangle of a child window.
class NativeHostSlot : public NativeChild {
 public:
  // The toolkit container to put the hosted widget into: a GtkWidget* on gtk, an
  // in-memory placeholder on headless.
  virtual void* Widget() const = 0;
};

struct MouseInput {
  enum class Action { Move, Press, Release, Wheel, Leave };
  enum class Button { None, Left, Right, Middle };
  Action action = Action::Move;
  Button button = Button::None;
  // The native top-level window under the pointer (or the one the toolkit grabbed it
  // for); null when the pointer is over no window of ours.
  HWND window = nullptr;
  POINT screen;
  // Wheel rotation in WHEEL_DELTA units: +120 away from the user, -120 towards.
  int wheelDelta = 0;
  // MK_* bits as they are after this event, plus whether Alt is down.
  WPARAM keyState = 0;
  bool alt = false;
};

struct KeyInput {
  HWND window = nullptr;  // the native window that has the keyboard focus
  bool down = true;
  int virtualKey = 0;  // VK_* (VK_LSHIFT and friends are folded into VK_SHIFT...)
  bool repeat = false;
  bool alt = false;  // Alt held: the key becomes WM_SYSKEYDOWN / WM_SYSKEYUP
  // The character the key types with Alt held (for WM_SYSCHAR), else 0. Printable
  // text always arrives through OnText.
  wchar_t altCharacter = 0;
};

// What a backend reports. Implemented by the shared code; every method runs on the UI
// thread.
class PlatformEventSink {
 public:
  virtual ~PlatformEventSink() = default;
  virtual void OnMouse(const MouseInput& input) = 0;
  virtual void OnKey(const KeyInput& input) = 0;
  // Typed or committed (IME) text for the focused window; becomes WM_CHAR messages.
  virtual void OnText(HWND window, std::wstring_view text) = 0;
  // The window manager activated or deactivated a top-level window.
  virtual void OnActivated(HWND window, bool active) = 0;
  // A native child (an edit) took the toolkit's focus on its own, e.g. by a click.
  virtual void OnChildFocused(HWND child) = 0;
  // A native child (the web view) handed the keyboard on, Tab past its last element
  // (`forward`) or Shift+Tab past its first: the window's next or previous control.
  virtual void OnChildTabbedOut(HWND child, bool forward) = 0;
  // The window manager or the user moved or resized a top-level window.
  virtual void OnBoundsChanged(HWND window, const RECT& screenBounds) = 0;
  // The window manager maximised, minimised or restored a top-level window.
  virtual void OnShowStateChanged(HWND window, WindowShowState state) = 0;
  // The user asked to close a top-level window (window manager close, Alt+F4).
  virtual void OnCloseRequested(HWND window) = 0;
  // An interactive move or resize started by BeginMoveSize has ended.
  virtual void OnMoveSizeEnded(HWND window) = 0;
  // The user changed the text of a native edit.
  virtual void OnEditChanged(HWND edit) = 0;
  // The toolkit ended a capture the shared code had asked for.
  virtual void OnCaptureLost(HWND window) = 0;
  // A virtual clock moved on: waiting message loops look at their timers again. Any
  // thread.
  virtual void OnClockAdvanced() = 0;
  // Whether the screen has a compositor; reported when the sink is attached and
  // whenever it comes or goes. The shared code decides what that means for windows.
  virtual void OnCompositorChanged(bool available) = 0;
  // The screen's resolution changed while the program ran (96 at 100 %); ScreenDpi
  // already answers `dpi`.
  virtual void OnScreenDpiChanged(int dpi) = 0;
  // A drag over a drop target window (see drag_drop.h); the answers are DROPEFFECT_*.
  // OnDrop comes only after an enter or over that was not refused.
  virtual DWORD OnDragEnter(HWND window, const DropOffer& offer, DWORD keyState, POINT screen,
                            DWORD allowed) = 0;
  virtual DWORD OnDragOver(HWND window, DWORD keyState, POINT screen, DWORD allowed) = 0;
  virtual void OnDragLeave(HWND window) = 0;
  virtual DWORD OnDrop(HWND window, const DropData& data, DWORD keyState, POINT screen,
                       DWORD allowed) = 0;
};

class PlatformBackend {
 public:
  virtual ~PlatformBackend() = default;

  // Called once by InstallPlatformBackend; the sink outlives the backend. The backend
  // reports whether the screen has a compositor from here on.
  virtual void AttachSink(PlatformEventSink* sink) = 0;

  // --- Event loop ---
  // Delivers the native events that are pending, without blocking.
  virtual void PollNativeEvents() = 0;
  // Blocks the calling thread until a native event was delivered, WakeEventLoop was
  // called, or `timeoutMs` passed (no timeout when empty). Answers false at once when
  // this backend has no native loop on the calling thread; the caller then waits by
  // itself.
  virtual bool WaitForNativeEvents(std::optional<uint32_t> timeoutMs) = 0;
  // Makes a current or the next WaitForNativeEvents return. Any thread; a wake is
  // never lost.
  virtual void WakeEventLoop() = 0;
  // Monotonic milliseconds (GetTickCount, timers, double clicks, hover). Any thread.
  virtual uint64_t NowMilliseconds() const = 0;

  // --- Top-level windows ---
  virtual bool CreateNativeWindow(const NativeWindowParams& params) = 0;
  virtual void DestroyNativeWindow(HWND window) = 0;
  virtual void SetNativeBounds(HWND window, const RECT& screenBounds) = 0;
  // Shows or hides; `activate` asks the window manager to activate it as well.
  virtual void SetNativeVisible(HWND window, bool visible, bool activate) = 0;
  virtual void SetNativeShowState(HWND window, WindowShowState state) = 0;
  virtual void SetNativeTitle(HWND window, std::wstring_view title) = 0;
  virtual void SetNativeStyles(HWND window, DWORD style, DWORD exStyle) = 0;
  // Stacks `window` right below `below`, or on top / at the bottom (HWND_TOP,
  // HWND_BOTTOM).
  virtual void SetNativeZOrder(HWND window, HWND insertAfter) = 0;
  // The window's shape as rectangles in window coordinates; empty means no region.
  virtual void SetNativeShape(HWND window, const std::vector<RECT>& rectangles) = 0;
  // Whole-window opacity (SetLayeredWindowAttributes).
  virtual void SetNativeOpacity(HWND window, BYTE alpha) = 0;
  // Whether the window shows the alpha of its surface's pixels (blended by the
  // compositor) or is opaque. Only asked for while the screen has a compositor.
  virtual void SetNativeAlpha(HWND window, bool perPixelAlpha) = 0;
  virtual void ActivateNativeWindow(HWND window) = 0;
  // Moves the toolkit's keyboard focus back to the window itself (off native children).
  virtual void FocusNativeWindow(HWND window) = 0;
  // New pixels in `area` (window coordinates) of the window's ARGB32 backing surface;
  // the surface stays valid until the next call for this window or its destruction.
  virtual void PresentNative(HWND window, cairo_surface_t* surface, const RECT& area) = 0;
  virtual void SetNativeCursor(HWND window, int cursorId) = 0;
  // Grabs the pointer for `window`, or releases a grab when it is null.
  virtual void SetNativeCapture(HWND window) = 0;
  // Starts an interactive move (hitCode HTCAPTION) or resize (HTLEFT...HTBOTTOMRIGHT)
  // from the screen point where the button went down; the backend reports the new
  // bounds and then OnMoveSizeEnded. False when it cannot.
  virtual bool BeginMoveSize(HWND window, int hitCode, POINT screen, const MINMAXINFO& limits) = 0;
  virtual POINT CursorPosition() const = 0;

  // --- Drag and drop ---
  // Whether the window takes drops of pictures and files (reported to the sink).
  virtual void SetNativeDropTarget(HWND window, bool enabled) = 0;

  // --- Accessibility ---
  // The push buttons the window's painted content shows screen readers, replacing earlier
  // ones (accessibility.h).
  virtual void SetNativeAccessibleElements(HWND window,
                                           const std::vector<AccessibleElement>& elements) = 0;
  // Drags `picture` from `window` while a button is down; blocks until the drag ends
  // and answers the effect the target took (DROPEFFECT_NONE: cancelled or refused).
  virtual DWORD RunDragSource(HWND window, const DragDropBitmap& picture, DWORD allowed) = 0;

  // --- Native children ---
  // `host` is the top-level window whose client area holds the widget.
  // `multiLine`: a text area (Return types a line break; no password masking).
  virtual std::unique_ptr<NativeEdit> CreateNativeEdit(HWND edit, HWND host, bool multiLine) = 0;
  virtual std::unique_ptr<NativeTooltip> CreateNativeTooltip(HWND tooltip, HWND owner) = 0;
  virtual std::unique_ptr<NativeHostSlot> CreateNativeHostSlot(HWND child, HWND host) = 0;
  // A web view in the host slot of the child window `child` (see native_browser.h); null
  // when the backend cannot make one.
  virtual std::unique_ptr<NativeBrowser> CreateNativeBrowser(
      HWND child, NativeBrowserClient& client, const NativeBrowserOptions& options) = 0;

  // --- Desktop ---
  virtual std::vector<MonitorDescription> Monitors() const = 0;
  // The screen's resolution in dots per inch: 96 at 100 %, 144 at 150 %, 192 at 200 %.
  virtual int ScreenDpi() const = 0;
  // Replaces the clipboard's contents. Any thread.
  virtual bool PublishClipboard(std::vector<ClipboardItem> items) = 0;
  // Hands the clipboard's contents to the desktop's clipboard manager, where one runs,
  // so that they outlive the process. UI thread; waits for the manager a moment.
  virtual void StoreClipboard() = 0;
  // Opens a URI with the desktop's default handler. Any thread.
  virtual bool OpenUri(const std::string& uri) = 0;
  // A modal message box; answers IDOK, IDCANCEL, IDYES or IDNO.
  virtual int ShowMessageBox(HWND owner, std::wstring_view text, std::wstring_view caption,
                             UINT type) = 0;
};

// Moves `window` within a stacking order (top first) the way SetWindowPos places it:
// right below `insertAfter`, or on top (HWND_TOP, HWND_TOPMOST, a window not in the
// order) or at the bottom (HWND_BOTTOM). Windows not in the order stay out. For
// backends that keep their own stacking.
void RestackWindow(std::vector<HWND>& order, HWND window, HWND insertAfter);

// Makes `backend` the platform of the process. Call once before the first window (or
// again when no window exists, as tests do); the previous backend is destroyed. The
// installed backend lives until the process ends: exit() does not destroy it.
void InstallPlatformBackend(std::unique_ptr<PlatformBackend> backend);

// The installed backend; a headless backend is installed on first use when none was.
PlatformBackend& CurrentPlatformBackend();

}  // namespace Nimbo
