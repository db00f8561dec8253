/*
 * Implements the platform backend on GTK and GDK. It keeps one GtkTopLevel per HWND in windows_
 * and forwards most per-window calls to it, ignoring handles it has no record of. It also drives
 * the default GLib main context for the message loop, holds the pointer grab for capture, and
 * turns a caption or border press into a window-manager move or resize whose end it watches for.
 * Clipboard publications from any thread are posted to the UI loop, and the screen DPI is followed
 * through the root window's resources and GTK's Xft setting. Events go back through the sink given
 * to AttachSink.
 */
#include "ui/platform/gtk/gtk_platform.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>

#include "ui/base/win_constants.h"
#include "ui/platform/gtk/gtk_backend.h"
#include "ui/platform/gtk/gtk_desktop.h"
#include "ui/platform/gtk/gtk_drag_source.h"
#include "ui/platform/gtk/gtk_host_slot.h"
#include "ui/platform/gtk/gtk_native_edit.h"
#include "ui/platform/gtk/gtk_native_text_area.h"
#include "ui/platform/gtk/gtk_native_tooltip.h"
#include "ui/platform/gtk/gtk_top_level.h"
#include "ui/platform/headless/scripted_browser.h"

namespace Nimbo {

namespace {

// Pending native events handled by one PollNativeEvents at most, so a source that is
// always ready cannot keep the message loop from its own messages.
constexpr int kMaxPolledBatches = 100;
// How often the end of a window manager's interactive move or resize is looked for.
constexpr guint kMoveSizeWatchMs = 50;
// Buttons 1 to 3: a move or resize only starts while one of them is down, and the watch keeps
// running until all are up.
constexpr guint kAnyButton = GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK;

// Maps a resize hit-test code to its GDK edge; any other code, HTCAPTION included, returns false
// and leaves *edge unchanged.
bool EdgeOf(int hitCode, GdkWindowEdge* edge) {
  switch (hitCode) {
    case HTLEFT:
      *edge = GDK_WINDOW_EDGE_WEST;
      return true;
    case HTRIGHT:
      *edge = GDK_WINDOW_EDGE_EAST;
      return true;
    case HTTOP:
      *edge = GDK_WINDOW_EDGE_NORTH;
      return true;
    case HTBOTTOM:
      *edge = GDK_WINDOW_EDGE_SOUTH;
      return true;
    case HTTOPLEFT:
      *edge = GDK_WINDOW_EDGE_NORTH_WEST;
      return true;
    case HTTOPRIGHT:
      *edge = GDK_WINDOW_EDGE_NORTH_EAST;
      return true;
    case HTBOTTOMLEFT:
      *edge = GDK_WINDOW_EDGE_SOUTH_WEST;
      return true;
    case HTBOTTOMRIGHT:
      *edge = GDK_WINDOW_EDGE_SOUTH_EAST;
      return true;
    default:
      return false;
  }
}

// A clipboard publication queued from another thread; the weak pointer lets the job do nothing if
// the publisher is gone by the time it runs.
struct ClipboardJob {
  std::weak_ptr<GtkClipboardPublisher> publisher;
  std::vector<ClipboardItem> items;
};

// Runs once on the UI thread; the job itself is freed by DeleteClipboardJob, which is the source's
// destroy notify.
gboolean RunClipboardJob(gpointer data) {
  auto* job = static_cast<ClipboardJob*>(data);
  if (auto publisher = job->publisher.lock()) publisher->Publish(std::move(job->items));
  return G_SOURCE_REMOVE;
}

void DeleteClipboardJob(gpointer data) {
  delete static_cast<ClipboardJob*>(data);
}

// Does nothing but fire: the timer firing is what lets the blocking iteration in
// WaitForNativeEvents return once the timeout has passed.
gboolean StopWaiting(gpointer) {
  return G_SOURCE_REMOVE;
}

}  // namespace

std::unique_ptr<PlatformBackend> CreateGtkBackend(NativeBrowserMaker browsers) {
  // Returns null when GTK cannot initialise, for example when no display can be opened.
  if (!gtk_init_check(nullptr, nullptr)) return nullptr;
  return std::make_unique<GtkPlatform>(browsers);
}

// uiThread_ records the constructing thread as the UI thread, so the platform must be built on the
// thread that runs the message loop.
GtkPlatform::GtkPlatform(NativeBrowserMaker browsers)
    : browsers_(browsers),
      context_(g_main_context_default()),
      uiThread_(std::this_thread::get_id()),
      clipboard_(std::make_shared<GtkClipboardPublisher>()) {
  compositedHandler_ = g_signal_connect(gdk_screen_get_default(), "composited-changed",
                                        G_CALLBACK(OnCompositedChanged), this);
  // The screen's resolution may change while Lumo runs: `xrdb` rewrites the root
  // window's resources, a settings daemon the toolkit's Xft DPI.
  xftDpiHandler_ = g_signal_connect(gtk_settings_get_default(), "notify::gtk-xft-dpi",
                                    G_CALLBACK(OnXftDpiSetting), this);
  // Root property changes are only listened to on X11, where OnRootWindowEvent picks out the
  // resource manager property.
  if (GdkWindow* root = gdk_get_default_root_window(); GDK_IS_X11_WINDOW(root)) {
    gdk_window_set_events(
        root, static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
    gdk_window_add_filter(root, OnRootWindowEvent, this);
  }
}

// Undoes the constructor's handlers and filter, stops the move watch, releases any grab, and
// destroys every top level before the remaining members go.
GtkPlatform::~GtkPlatform() {
  if (GdkWindow* root = gdk_get_default_root_window(); GDK_IS_X11_WINDOW(root))
    gdk_window_remove_filter(root, OnRootWindowEvent, this);
  g_signal_handler_disconnect(gtk_settings_get_default(), xftDpiHandler_);
  g_signal_handler_disconnect(gdk_screen_get_default(), compositedHandler_);
  if (moveSizeWatch_ != 0) g_source_remove(moveSizeWatch_);
  SetNativeCapture(nullptr);
  windows_.clear();
}

// The button and time later feed begin_move_drag and begin_resize_drag, and the copied event,
// which replaces the previous copy, is the press a drag source starts from.
void GtkPlatform::NoteButtonPress(const GdkEventButton* event) {
  lastPressButton_ = event->button;
  lastPressTime_ = event->time;
  lastPress_.reset(gdk_event_copy(reinterpret_cast<const GdkEvent*>(event)));
}

// A caption press becomes a move only once the pointer leaves the drag threshold around the press
// point, so a plain click on the caption never moves the window; clearing the pending window first
// makes the move start just once.
void GtkPlatform::ContinuePendingMove(HWND window, int xRoot, int yRoot) {
  if (pendingMoveWindow_ == nullptr || pendingMoveWindow_ != window) return;
  GtkTopLevel* top = TopLevelOf(window);
  if (!gtk_drag_check_threshold(GTK_WIDGET(top->Window()), pendingMoveStart_.x, pendingMoveStart_.y,
                                xRoot, yRoot))
    return;
  pendingMoveWindow_ = nullptr;
  gtk_window_begin_move_drag(top->Window(), static_cast<gint>(lastPressButton_),
                             pendingMoveStart_.x, pendingMoveStart_.y, lastPressTime_);
}

GtkTopLevel* GtkPlatform::TopLevelOf(HWND window) const {
  const auto found = windows_.find(window);
  return found != windows_.end() ? found->second.get() : nullptr;
}

// Forgets the capture without releasing the grab.
void GtkPlatform::DropCapture(HWND window) {
  if (captureWindow_ == window) captureWindow_ = nullptr;
}

// The sink receives the current compositing state right away; sink must not be null here.
void GtkPlatform::AttachSink(PlatformEventSink* sink) {
  sink_ = sink;
  sink_->OnCompositorChanged(gdk_screen_is_composited(gdk_screen_get_default()));
}

// Runs at most kMaxPolledBatches non-blocking iterations and stops at the first one that
// dispatches nothing; calls from other threads do nothing.
void GtkPlatform::PollNativeEvents() {
  if (!OnUiThread()) return;
  for (int batch = 0; batch < kMaxPolledBatches; ++batch) {
    if (!g_main_context_iteration(context_, FALSE)) break;
  }
}

// Blocks for one iteration. With a timeout, a temporary timer source wakes the context if nothing
// else does and is destroyed afterwards, so it never fires later; without one, it waits for any
// event. Returns false only off the UI thread.
bool GtkPlatform::WaitForNativeEvents(std::optional<uint32_t> timeoutMs) {
  if (!OnUiThread()) return false;
  GSourcePtr timer;
  if (timeoutMs) {
    timer.reset(g_timeout_source_new(*timeoutMs));
    g_source_set_callback(timer.get(), StopWaiting, nullptr, nullptr);
    g_source_attach(timer.get(), context_);
  }
  g_main_context_iteration(context_, TRUE);
  if (timer) g_source_destroy(timer.get());
  return true;
}

void GtkPlatform::WakeEventLoop() {
  g_main_context_wakeup(context_);
}

uint64_t GtkPlatform::NowMilliseconds() const {
  // Monotonic microseconds divided by 1000, so the value never steps back when the wall clock is
  // changed.
  return static_cast<uint64_t>(g_get_monotonic_time() / 1000);
}

bool GtkPlatform::CreateNativeWindow(const NativeWindowParams& params) {
  // Fails on a null handle or one already registered; an unknown owner only means no owner window
  // is passed on.
  if (params.window == nullptr || windows_.count(params.window) != 0) return false;
  GtkTopLevel* owner = TopLevelOf(params.owner);
  windows_[params.window] =
      std::make_unique<GtkTopLevel>(*this, params, owner != nullptr ? owner->Window() : nullptr);
  return true;
}

void GtkPlatform::DestroyNativeWindow(HWND window) {
  // Every reference to the handle is cleared before its record goes, so a later capture change,
  // move watch or pending move cannot reach the destroyed window.
  if (captureWindow_ == window) SetNativeCapture(nullptr);
  if (moveSizeWindow_ == window) moveSizeWindow_ = nullptr;
  if (pendingMoveWindow_ == window) pendingMoveWindow_ = nullptr;
  // Unlinked first: the record's destruction must not find itself.
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  // The record is moved out of the map and erased, then destroyed when this scope ends.
  std::unique_ptr<GtkTopLevel> record = std::move(found->second);
  windows_.erase(found);
}

void GtkPlatform::SetNativeBounds(HWND window, const RECT& screenBounds) {
  if (GtkTopLevel* top = TopLevelOf(window)) top->SetBounds(screenBounds);
}

void GtkPlatform::SetNativeVisible(HWND window, bool visible, bool activate) {
  if (GtkTopLevel* top = TopLevelOf(window)) top->SetVisible(visible, activate);
}

void GtkPlatform::SetNativeShowState(HWND window, WindowShowState state) {
  if (GtkTopLevel* top = TopLevelOf(window)) top->SetShowState(state);
}

void GtkPlatform::SetNativeTitle(HWND window, std::wstring_view title) {
  if (GtkTopLevel* top = TopLevelOf(window)) top->SetTitle(title);
}

void GtkPlatform::SetNativeStyles(HWND window, DWORD style, DWORD exStyle) {
  if (GtkTopLevel* top = TopLevelOf(window)) top->SetStyles(style, exStyle);
}

void GtkPlatform::SetNativeZOrder(HWND window, HWND insertAfter) {
  GtkTopLevel* top = TopLevelOf(window);
  if (top == nullptr) return;
  // HWND_TOP raises and HWND_BOTTOM lowers; the topmost pair turns keep-above on or off; any other
  // known window has this one stacked just below it; an unknown insertAfter does nothing.
  if (insertAfter == HWND_TOP) {
    top->Raise();
  } else if (insertAfter == HWND_BOTTOM) {
    top->Lower();
  } else if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    top->SetKeepAbove(insertAfter == HWND_TOPMOST);
  } else if (GtkTopLevel* above = TopLevelOf(insertAfter)) {
    top->StackBelow(above);
  }
}

void GtkPlatform::SetNativeShape(HWND window, const std::vector<RECT>& rectangles) {
  if (GtkTopLevel* top = TopLevelOf(window)) top->SetShape(rectangles);
}

void GtkPlatform::SetNativeOpacity(HWND window, BYTE alpha) {
  if (GtkTopLevel* top = TopLevelOf(window)) top->SetOpacity(alpha);
}

void GtkPlatform::SetNativeAlpha(HWND window, bool perPixelAlpha) {
  if (GtkTopLevel* top = TopLevelOf(window)) top->SetPerPixelAlpha(perPixelAlpha);
}

void GtkPlatform::ActivateNativeWindow(HWND window) {
  // Passes the time of the event being handled, or GDK's current time when there is none.
  if (GtkTopLevel* top = TopLevelOf(window)) top->Activate(gtk_get_current_event_time());
}

void GtkPlatform::FocusNativeWindow(HWND window) {
  if (GtkTopLevel* top = TopLevelOf(window)) top->FocusSelf();
}

void GtkPlatform::PresentNative(HWND window, cairo_surface_t* surface, const RECT& area) {
  if (GtkTopLevel* top = TopLevelOf(window)) top->Present(surface, area);
}

void GtkPlatform::SetNativeCursor(HWND window, int cursorId) {
  if (GtkTopLevel* top = TopLevelOf(window)) top->SetCursor(CursorFor(cursorId));
}

// An existing grab is always released first, so passing null or an unknown window simply drops
// capture. captureWindow_ is set only when GDK grants the grab, and a window with no native window
// cannot capture.
void GtkPlatform::SetNativeCapture(HWND window) {
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = gdk_display_get_default_seat(display);
  if (captureWindow_ != nullptr) {
    captureWindow_ = nullptr;
    gdk_seat_ungrab(seat);
  }
  GtkTopLevel* top = TopLevelOf(window);
  if (top == nullptr || top->NativeWindow() == nullptr) return;
  const GdkGrabStatus status =
      gdk_seat_grab(seat, top->NativeWindow(), GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr,
                    nullptr, nullptr, nullptr);
  if (status == GDK_GRAB_SUCCESS) captureWindow_ = window;
}

// Only the eight resize edges and HTCAPTION start anything. A resize hands the drag to the window
// manager at once, while a move is only armed, and ContinuePendingMove starts it after the
// threshold. Either way the watch timer is started once and reports OnMoveSizeEnded after the
// buttons are released.
bool GtkPlatform::BeginMoveSize(HWND window, int hitCode, POINT screen, const MINMAXINFO& limits) {
  GtkTopLevel* top = TopLevelOf(window);
  if (top == nullptr || top->NativeWindow() == nullptr) return false;
  GdkWindowEdge edge = GDK_WINDOW_EDGE_NORTH_WEST;
  const bool resize = EdgeOf(hitCode, &edge);
  if (!resize && hitCode != HTCAPTION) return false;
  // A drag the button has already left would stick to the pointer.
  GdkModifierType buttons{};
  gdk_device_get_state(Pointer(), top->NativeWindow(), nullptr, &buttons);
  if ((buttons & kAnyButton) == 0) return false;

  // Capture is dropped before the window manager drag begins.
  SetNativeCapture(nullptr);
  top->SetTrackingLimits(limits);
  if (resize) {
    gtk_window_begin_resize_drag(top->Window(), edge, static_cast<gint>(lastPressButton_), screen.x,
                                 screen.y, lastPressTime_);
  } else {
    pendingMoveWindow_ = window;
    pendingMoveStart_ = screen;
  }
  moveSizeWindow_ = window;
  if (moveSizeWatch_ == 0) moveSizeWatch_ = g_timeout_add(kMoveSizeWatchMs, WatchMoveSize, this);
  return true;
}

POINT GtkPlatform::CursorPosition() const {
  gint x = 0;
  gint y = 0;
  // Screen coordinates of the pointer; the screen out-parameter is not wanted.
  gdk_device_get_position(Pointer(), nullptr, &x, &y);
  return POINT{x, y};
}

void GtkPlatform::SetNativeDropTarget(HWND window, bool enabled) {
  if (GtkTopLevel* top = TopLevelOf(window)) top->SetDropTarget(enabled);
}

void GtkPlatform::SetNativeAccessibleElements(HWND window,
                                              const std::vector<AccessibleElement>& elements) {
  if (GtkTopLevel* top = TopLevelOf(window)) top->SetAccessibleElements(elements);
}

DWORD GtkPlatform::RunDragSource(HWND window, const DragDropBitmap& picture, DWORD allowed) {
  GtkTopLevel* top = TopLevelOf(window);
  if (top == nullptr || top->NativeWindow() == nullptr) return DROPEFFECT_NONE;
  // The drag takes the pointer: no window move may start from the same press.
  pendingMoveWindow_ = nullptr;
  SetNativeCapture(nullptr);
  // The press copied by NoteButtonPress becomes the event the drag starts from.
  return GtkDragSource::Run(GTK_WIDGET(top->Window()), lastPress_.get(), context_, picture,
                            allowed);
}

// A multi-line edit gets a text area and any other edit a single-line entry, both placed in the
// host's child area; an unknown host gives null.
std::unique_ptr<NativeEdit> GtkPlatform::CreateNativeEdit(HWND edit, HWND host, bool multiLine) {
  GtkTopLevel* top = TopLevelOf(host);
  if (top == nullptr) return nullptr;
  if (multiLine) return std::make_unique<GtkNativeTextArea>(*this, edit, top->ChildArea());
  return std::make_unique<GtkNativeEdit>(*this, edit, top->ChildArea());
}

std::unique_ptr<NativeTooltip> GtkPlatform::CreateNativeTooltip(HWND, HWND owner) {
  GtkTopLevel* top = TopLevelOf(owner);
  // An unknown owner still yields a tooltip, only without a transient parent, scaled to the
  // current screenDpi_.
  return std::make_unique<GtkNativeTooltip>(top != nullptr ? top->Window() : nullptr, screenDpi_);
}

std::unique_ptr<NativeHostSlot> GtkPlatform::CreateNativeHostSlot(HWND child, HWND host) {
  GtkTopLevel* top = TopLevelOf(host);
  if (top == nullptr) return nullptr;
  return std::make_unique<GtkNativeHostSlot>(*this, child, top->ChildArea());
}

std::unique_ptr<NativeBrowser> GtkPlatform::CreateNativeBrowser(
    HWND child, NativeBrowserClient& client, const NativeBrowserOptions& options) {
  // When no browser maker is supplied, a scripted browser is created instead.
  if (browsers_ == nullptr) return CreateScriptedBrowser(child, client, options);
  return browsers_(child, client, options);
}

std::vector<MonitorDescription> GtkPlatform::Monitors() const {
  return DesktopMonitors();
}

bool GtkPlatform::PublishClipboard(std::vector<ClipboardItem> items) {
  // On the UI thread the items are published at once and the result returned. Elsewhere an idle
  // source is attached to the UI context, which wakes its loop, and true is returned before the
  // outcome is known.
  if (OnUiThread()) return clipboard_->Publish(std::move(items));
  // GTK belongs to the UI thread: the publication waits for its loop.
  const GSourcePtr source(g_idle_source_new());
  g_source_set_callback(source.get(), RunClipboardJob,
                        new ClipboardJob{clipboard_, std::move(items)}, DeleteClipboardJob);
  g_source_attach(source.get(), context_);
  return true;
}

void GtkPlatform::StoreClipboard() {
  // Only on the UI thread; from any other thread it does nothing.
  if (OnUiThread()) clipboard_->Store();
}

bool GtkPlatform::OpenUri(const std::string& uri) {
  return LaunchDefaultHandler(uri);
}

int GtkPlatform::ShowMessageBox(HWND owner, std::wstring_view text, std::wstring_view caption,
                                UINT type) {
  // Off the UI thread, no dialog is shown and the answer is IDCANCEL.
  if (!OnUiThread()) return IDCANCEL;
  GtkTopLevel* top = TopLevelOf(owner);
  return RunMessageDialog(top != nullptr ? top->Window() : nullptr, text, caption, type,
                          screenDpi_);
}

// Cursors are created once per id and cached. An id with no name, or a name the display cannot
// provide, gives null and is not cached, so it is tried again next time.
GdkCursor* GtkPlatform::CursorFor(int cursorId) {
  const char* name = CursorNameOf(cursorId);
  if (name == nullptr) return nullptr;
  const auto found = cursors_.find(cursorId);
  if (found != cursors_.end()) return found->second.get();
  GObjectPtr<GdkCursor> cursor(gdk_cursor_new_from_name(gdk_display_get_default(), name));
  if (!cursor) return nullptr;
  return cursors_.emplace(cursorId, std::move(cursor)).first->second.get();
}

GdkDevice* GtkPlatform::Pointer() const {
  return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
}

// Polled every kMoveSizeWatchMs: it keeps running while any of buttons 1 to 3 is down. Once all
// are up, or the window was destroyed and moveSizeWindow_ is null, it clears the move state and
// reports the end only for a window that still exists.
gboolean GtkPlatform::WatchMoveSize(gpointer self) {
  auto& platform = *static_cast<GtkPlatform*>(self);
  if (platform.moveSizeWindow_ != nullptr) {
    GdkModifierType buttons{};
    gdk_device_get_state(platform.Pointer(), gdk_get_default_root_window(), nullptr, &buttons);
    if ((buttons & kAnyButton) != 0) return G_SOURCE_CONTINUE;
  }
  platform.moveSizeWatch_ = 0;
  HWND ended = platform.moveSizeWindow_;
  platform.moveSizeWindow_ = nullptr;
  platform.pendingMoveWindow_ = nullptr;
  if (ended != nullptr) platform.Sink().OnMoveSizeEnded(ended);
  return G_SOURCE_REMOVE;
}

void GtkPlatform::OnCompositedChanged(GdkScreen* screen, gpointer self) {
  static_cast<GtkPlatform*>(self)->Sink().OnCompositorChanged(gdk_screen_is_composited(screen));
}

// Passes every event on; only a change of the RESOURCE_MANAGER root property makes it read the DPI
// again.
GdkFilterReturn GtkPlatform::OnRootWindowEvent(GdkXEvent* native, GdkEvent*, gpointer self) {
  const auto* event = static_cast<const XEvent*>(native);
  if (event->type == PropertyNotify && event->xproperty.atom == XA_RESOURCE_MANAGER)
    static_cast<GtkPlatform*>(self)->FollowScreenDpi();
  return GDK_FILTER_CONTINUE;
}

void GtkPlatform::OnXftDpiSetting(GObject*, GParamSpec*, gpointer self) {
  static_cast<GtkPlatform*>(self)->FollowScreenDpi();
}

// Comparing with screenDpi_ turns repeated notifications of the same value into no-ops, so the
// sink and the scale followers hear of each new DPI once; unlike in AttachSink, the sink may be
// null here.
void GtkPlatform::FollowScreenDpi() {
  const int dpi = CurrentScreenDpi();
  if (dpi == screenDpi_) return;
  screenDpi_ = dpi;
  if (sink_ != nullptr) sink_->OnScreenDpiChanged(dpi);
  ScreenScaleFollower::NotifyAll();
}

}  // namespace Nimbo
