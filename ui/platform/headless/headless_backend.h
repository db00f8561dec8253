// The headless backend: in-memory windows and surfaces, injected input, a virtual clock
// and recorders for the desktop services. Tests and tools run the whole platform layer
// on it; the shared code cannot tell it from a desktop.
//
// Injection happens on the UI thread and turns into queued messages at once; call
// DispatchPending (or run a message loop) to have them processed. Mouse positions are
// screen coordinates; ScreenPoint converts from a window's client coordinates.
//
// Implemented: windows, stacking, capture, moves and sizes driven by injected mouse
// input, presented pixels (PixelAt), native edits with simple typing, tooltips, host
// slots, the scripted stand-in browser (scripted_browser.h), and recorders for the
// clipboard, opened URIs, message boxes and drags.
// Missing (no-ops):
// - PollNativeEvents and WakeEventLoop do nothing; WaitForNativeEvents answers false, so
//   the shared code waits by itself on its queues and the virtual clock.
// - BeginMoveSize ignores the tracking limits.
// - FocusNativeWindow only takes the focus off the edits; CreateNativeTooltip ignores
//   the owner.
// - Host slots ignore SetEnabled and Focus.
// - Nothing reaches a desktop: OpenUri, PublishClipboard, RunDragSource and
//   ShowMessageBox only record (and answer what the test set).
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ui/base/scoped_ref.h"
#include "ui/platform/headless/scripted_browser.h"
#include "ui/platform/platform_backend.h"

namespace Nimbo {

class HeadlessBackend final : public PlatformBackend {
 public:
  // What the backend was told about a native top-level window.
  struct WindowState {
    HWND owner = nullptr;
    RECT bounds;
    std::wstring title;
    DWORD style = 0;
    DWORD exStyle = 0;
    bool visible = false;
    WindowShowState showState = WindowShowState::Normal;
    BYTE opacity = 255;
    bool perPixelAlpha = false;
    std::vector<RECT> shape;
    int cursor = 0;
    int presentCount = 0;
    bool dropTarget = false;
    std::vector<AccessibleElement> accessibleElements;
  };

  struct EditState {
    HWND host = nullptr;
    bool multiLine = false;  // Return types a line break
    std::wstring text;
    int selectionStart = 0;
    int selectionEnd = 0;  // the caret
    int limit = 0x7FFFFFFE;
    bool readOnly = false;
    wchar_t passwordChar = 0;
    DWORD alignment = 0;
    std::string font;
    int leftMargin = 0;
    int rightMargin = 0;
    uint32_t textColor = 0;  // 0xAARRGGBB; alpha 0: the toolkit's own
    uint32_t backgroundColor = 0;
    RECT bounds;
    bool visible = false;
    bool enabled = true;
    bool focused = false;
  };

  struct TooltipState {
    bool shown = false;
    std::wstring text;
    POINT anchor;
    int maxWidth = -1;
  };

  struct HostSlotState {
    HWND host = nullptr;
    RECT bounds;
    bool visible = false;
  };

  // A drag started from a window (DoDragDrop).
  struct DragRecord {
    HWND window = nullptr;
    DragDropBitmap picture;
    DWORD allowed = 0;
  };

  struct MessageBoxRecord {
    HWND owner = nullptr;
    std::wstring text;
    std::wstring caption;
    UINT type = 0;
  };

  HeadlessBackend();
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // Installs a fresh headless backend as the platform; the platform owns it.
  static HeadlessBackend& Install();

  // --- Clock (virtual; starts at 1000 ms) ---
  // Any thread. Wakes waiting message loops, so timers that fell due fire.
  void AdvanceClock(uint32_t milliseconds);

  // --- Screen ---
  // Default: one primary 1920 × 1080 monitor with a 40-pixel panel at the bottom.
  void SetMonitors(std::vector<MonitorDescription> monitors);
  // Default 96 (100 %). A change is reported to the shared code at once.
  void SetScreenDpi(int dpi);
  // Default: composited. Reports the change to the shared code at once.
  void SetCompositorAvailable(bool available);

  // --- Mouse ---
  enum class Button { Left, Right, Middle };
  static POINT ScreenPoint(HWND window, int clientX, int clientY);
  void MouseMove(POINT screen);
  void MousePress(POINT screen, Button button = Button::Left);
  void MouseRelease(POINT screen, Button button = Button::Left);
  void Click(POINT screen, Button button = Button::Left);
  void DoubleClick(POINT screen, Button button = Button::Left);
  // +120 per notch away from the user, -120 towards.
  void Wheel(POINT screen, int delta);
  // The pointer leaves all windows.
  void MouseLeave();

  // --- Keyboard ---
  // Shift, Ctrl and Alt stay down until released; Alt makes system keys. `altCharacter`
  // is the character the key types, for WM_SYSCHAR while Alt is down.
  void KeyDown(int virtualKey, wchar_t altCharacter = 0);
  void KeyUp(int virtualKey);
  void KeyPress(int virtualKey);
  // Text as typed or committed by an input method: one WM_CHAR per character to the
  // focused window.
  void TypeText(std::wstring_view text);

  // --- Window manager ---
  void MoveWindowTo(HWND window, POINT topLeft);
  void ResizeWindowTo(HWND window, SIZE size);
  void SetShowState(HWND window, WindowShowState state);
  void RequestClose(HWND window);
  void Activate(HWND window);
  void Deactivate(HWND window);

  // --- Drag and drop ---
  // A drag of `data` entering a drop target window at `screen`, moving once and dropped
  // there (or left, when the window refuses it). Answers the effect of the drop;
  // DROPEFFECT_NONE for a window that is no drop target or data that offers nothing.
  DWORD InjectDrop(HWND window, POINT screen, const DropData& data,
                   DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                   DWORD keyState = 0);
  // What a drag started from a window answers (default DROPEFFECT_NONE: nothing took it).
  void SetDragAnswer(DWORD effect) { dragAnswer_ = effect; }
  std::vector<DragRecord> Drags() const { return drags_; }

  // --- Browsers ---
  // Browser children get a scripted stand-in (scripted_browser.h) unless refused, as a
  // desktop that cannot make a web view would.
  void SetBrowsersRefused(bool refused) { browsersRefused_ = refused; }
  // How many browsers were asked for, refused or not.
  int BrowserRequests() const { return browserRequests_; }

  // Translates and dispatches queued messages of the calling thread until none is left
  // (timers not yet due stay). Stops at WM_QUIT, which it posts again; answers the
  // number of messages dispatched.
  int DispatchPending();

  // --- Recorded state ---
  std::optional<WindowState> Window(HWND window) const;
  // Native top-level windows, top first.
  std::vector<HWND> StackingOrder() const;
  HWND CaptureWindow() const;
  // A presented pixel of a top-level window (premultiplied 0xAARRGGBB), 0 outside.
  uint32_t PixelAt(HWND window, int x, int y) const;
  std::optional<EditState> Edit(HWND edit) const;
  std::optional<TooltipState> Tooltip(HWND tooltip) const;
  std::optional<HostSlotState> HostSlot(HWND child) const;
  // The bytes last published under a registered format name or a CF_* number.
  std::optional<std::vector<uint8_t>> ClipboardData(std::wstring_view formatName) const;
  std::optional<std::vector<uint8_t>> ClipboardData(UINT format) const;
  int ClipboardPublications() const;
  // How often the clipboard was handed to a clipboard manager (StoreClipboard).
  int ClipboardStores() const;
  std::vector<std::string> OpenedUris() const;
  // While refused, OpenUri takes nothing, as a desktop without a handler would.
  void SetUrisRefused(bool refused);
  std::vector<MessageBoxRecord> MessageBoxes() const;
  void SetMessageBoxAnswer(int answer);
  // The edit that has the toolkit focus, if any.
  HWND FocusedEdit() const;

  // --- PlatformBackend ---
  void AttachSink(PlatformEventSink* sink) override;
  void PollNativeEvents() override;
  bool WaitForNativeEvents(std::optional<uint32_t> timeoutMs) override;
  void WakeEventLoop() override;
  uint64_t NowMilliseconds() const override;
  bool CreateNativeWindow(const NativeWindowParams& params) override;
  void DestroyNativeWindow(HWND window) override;
  void SetNativeBounds(HWND window, const RECT& screenBounds) override;
  void SetNativeVisible(HWND window, bool visible, bool activate) override;
  void SetNativeShowState(HWND window, WindowShowState state) override;
  void SetNativeTitle(HWND window, std::wstring_view title) override;
  void SetNativeStyles(HWND window, DWORD style, DWORD exStyle) override;
  void SetNativeZOrder(HWND window, HWND insertAfter) override;
  void SetNativeShape(HWND window, const std::vector<RECT>& rectangles) override;
  void SetNativeOpacity(HWND window, BYTE alpha) override;
  void SetNativeAlpha(HWND window, bool perPixelAlpha) override;
  void ActivateNativeWindow(HWND window) override;
  void FocusNativeWindow(HWND window) override;
  void PresentNative(HWND window, cairo_surface_t* surface, const RECT& area) override;
  void SetNativeCursor(HWND window, int cursorId) override;
  void SetNativeCapture(HWND window) override;
  bool BeginMoveSize(HWND window, int hitCode, POINT screen, const MINMAXINFO& limits) override;
  POINT CursorPosition() const override;
  void SetNativeDropTarget(HWND window, bool enabled) override;
  void SetNativeAccessibleElements(HWND window,
                                   const std::vector<AccessibleElement>& elements) override;
  DWORD RunDragSource(HWND window, const DragDropBitmap& picture, DWORD allowed) override;
  std::unique_ptr<NativeEdit> CreateNativeEdit(HWND edit, HWND host, bool multiLine) override;
  std::unique_ptr<NativeTooltip> CreateNativeTooltip(HWND tooltip, HWND owner) override;
  std::unique_ptr<NativeHostSlot> CreateNativeHostSlot(HWND child, HWND host) override;
  std::unique_ptr<NativeBrowser> CreateNativeBrowser(HWND child, NativeBrowserClient& client,
                                                     const NativeBrowserOptions& options) override;
  std::vector<MonitorDescription> Monitors() const override;
  int ScreenDpi() const override { return screenDpi_; }
  bool PublishClipboard(std::vector<ClipboardItem> items) override;
  void StoreClipboard() override;
  bool OpenUri(const std::string& uri) override;
  int ShowMessageBox(HWND owner, std::wstring_view text, std::wstring_view caption,
                     UINT type) override;

 private:
  class HeadlessEdit;
  class HeadlessTooltip;
  class HeadlessHostSlot;
  struct NativeWindow {
    WindowState state;
    CairoSurfacePtr surface;
  };
  struct MoveSize {
    HWND window = nullptr;
    int hitCode = 0;
    POINT start;
    RECT startBounds;
  };

  void SendMouse(MouseInput::Action action, POINT screen, Button button, int wheelDelta);
  WPARAM KeyState() const;
  bool ContinueMoveSize(MouseInput::Action action, POINT screen);
  void ForgetEditFocus();

  mutable std::mutex mutex_;
  PlatformEventSink* sink_ = nullptr;
  std::atomic<uint64_t> now_{1000};
  std::vector<MonitorDescription> monitors_;
  int screenDpi_ = 96;
  bool compositor_ = true;
  std::map<HWND, NativeWindow> windows_;
  std::vector<HWND> stacking_;
  HWND capture_ = nullptr;
  POINT pointer_;
  bool buttons_[3] = {false, false, false};
  bool shift_ = false;
  bool control_ = false;
  bool alt_ = false;
  MoveSize moveSize_;
  std::map<HWND, HeadlessEdit*> edits_;
  std::map<HWND, HeadlessTooltip*> tooltips_;
  std::map<HWND, HeadlessHostSlot*> hostSlots_;
  std::vector<ClipboardItem> clipboard_;
  int clipboardPublications_ = 0;
  int clipboardStores_ = 0;
  std::vector<std::string> openedUris_;
  bool urisRefused_ = false;
  std::vector<MessageBoxRecord> messageBoxes_;
  int messageBoxAnswer_ = 1;
  std::vector<DragRecord> drags_;
  DWORD dragAnswer_ = DROPEFFECT_NONE;
  bool browsersRefused_ = false;
  int browserRequests_ = 0;
};

}  // namespace Nimbo
