// The gtk backend: one object holding every native window, cursor and grab of the
// process. Only the UI thread (the one that created it) touches GTK; the calls that
// may come from other threads hand their work to the UI thread's main context.
#pragma once

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <thread>
#include <unordered_map>

#include "ui/base/gobject_ptr.h"
#include "ui/platform/gtk/gtk_clipboard.h"
#include "ui/platform/gtk/gtk_desktop.h"
#include "ui/platform/gtk/gtk_holders.h"
#include "ui/platform/platform_backend.h"

namespace Nimbo {

class GtkTopLevel;

class GtkPlatform final : public PlatformBackend {
 public:
  explicit GtkPlatform(NativeBrowserMaker browsers);
  ~GtkPlatform() override;
  GtkPlatform(const GtkPlatform&) = delete;
  GtkPlatform& operator=(const GtkPlatform&) = delete;

  // --- Services for the native windows and widgets ---
  PlatformEventSink& Sink() const { return *sink_; }
  // Remembers the button press a move, resize or drag may start from.
  void NoteButtonPress(const GdkEventButton* event);
  // A press on a caption becomes a window-manager move only once the pointer is dragged
  // past the drag threshold, so that the window manager never takes the second click of
  // a double click on the caption. Called with every pointer motion over `window`.
  void ContinuePendingMove(HWND window, int xRoot, int yRoot);
  // The top-level record of a native window, or null.
  GtkTopLevel* TopLevelOf(HWND window) const;
  // Whether the toolkit's own focus changes are reported (not while the shared code
  // moves the focus itself).
  bool ReportsChildFocus() const { return focusChangesByCode_ == 0; }
  // Runs `change` without reporting the focus changes it causes.
  template <typename Change>
  void MoveFocusQuietly(Change&& change) {
    ++focusChangesByCode_;
    change();
    --focusChangesByCode_;
  }
  bool HasCapture(HWND window) const { return window != nullptr && captureWindow_ == window; }
  void DropCapture(HWND window);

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
  bool OnUiThread() const { return std::this_thread::get_id() == uiThread_; }
  GdkCursor* CursorFor(int cursorId);
  GdkDevice* Pointer() const;
  static gboolean WatchMoveSize(gpointer self);
  static void OnCompositedChanged(GdkScreen* screen, gpointer self);
  static GdkFilterReturn OnRootWindowEvent(GdkXEvent* native, GdkEvent* event, gpointer self);
  static void OnXftDpiSetting(GObject* settings, GParamSpec* property, gpointer self);
  // Reads the screen's resolution again and reports it when it changed.
  void FollowScreenDpi();

  NativeBrowserMaker browsers_;  // null: the scripted stand-in
  PlatformEventSink* sink_ = nullptr;
  GMainContext* context_;
  std::thread::id uiThread_;
  std::unordered_map<HWND, std::unique_ptr<GtkTopLevel>> windows_;
  std::map<int, GObjectPtr<GdkCursor>> cursors_;
  std::shared_ptr<GtkClipboardPublisher> clipboard_;
  HWND captureWindow_ = nullptr;
  guint lastPressButton_ = 1;
  guint32 lastPressTime_ = GDK_CURRENT_TIME;
  GdkEventPtr lastPress_;  // a copy of the press event
  HWND moveSizeWindow_ = nullptr;
  HWND pendingMoveWindow_ = nullptr;  // a caption press not dragged yet
  POINT pendingMoveStart_;
  guint moveSizeWatch_ = 0;
  gulong compositedHandler_ = 0;
  gulong xftDpiHandler_ = 0;
  int screenDpi_ = TakeOverScreenScale();
  int focusChangesByCode_ = 0;
};

}  // namespace Nimbo
