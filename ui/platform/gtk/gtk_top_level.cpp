#include "ui/platform/gtk/gtk_top_level.h"

#include <algorithm>
#include <cmath>

#include "ui/base/cairo_state_scope.h"
#include "ui/base/canvas.h"
#include "ui/base/pango_ptr.h"
#include "ui/base/rect.h"
#include "ui/base/text_encoding.h"
#include "ui/base/win_constants.h"
#include "ui/platform/gtk/gtk_child_widget.h"
#include "ui/platform/gtk/gtk_editor_keys.h"
#include "ui/platform/gtk/gtk_input.h"
#include "ui/platform/gtk/gtk_platform.h"

namespace Nimbo {

namespace {

// Win32 reports keys that only type text (no key code of their own) as VK_PACKET.
constexpr int kVkPacket = 0xE7;

// The place of an accessibility stand-in, in the window's client coordinates.
constexpr char kStandInBounds[] = "nimbo-stand-in-bounds";

constexpr gint kInputEvents = GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                              GDK_POINTER_MOTION_MASK | GDK_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK |
                              GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                              GDK_FOCUS_CHANGE_MASK | GDK_STRUCTURE_MASK;

GtkTopLevel* Self(gpointer self) {
  return static_cast<GtkTopLevel*>(self);
}

}  // namespace

GtkTopLevel::GtkTopLevel(GtkPlatform& platform, const NativeWindowParams& params,
                         GtkWindow* ownerWindow)
    : platform_(platform),
      window_(params.window),
      widget_(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      overlay_(gtk_overlay_new()),
      inputMethod_(gtk_im_multicontext_new()),
      preedit_(gtk_label_new(nullptr)),
      owned_(ownerWindow != nullptr) {
  GtkWindow* window = Window();
  gtk_window_set_decorated(window, FALSE);
  gtk_widget_set_app_paintable(widget_.get(), TRUE);
  gtk_widget_add_events(widget_.get(), kInputEvents);
  const bool layeredClickThrough =
      (params.exStyle & WS_EX_LAYERED) != 0 && (params.exStyle & WS_EX_TRANSPARENT) != 0;
  // Not for a click-through layer: a window manager keeps utility windows above the
  // other windows of their application.
  if ((params.exStyle & WS_EX_TOOLWINDOW) != 0 && !layeredClickThrough)
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);
  // A click-through layer (the drop shadow) must stay below its owner, which a
  // transient window would not: it lives in the window manager's lower layer instead.
  if (owned_ && !layeredClickThrough) gtk_window_set_transient_for(window, ownerWindow);
  if (owned_ && layeredClickThrough) gtk_window_set_keep_below(window, TRUE);
  gtk_container_add(GTK_CONTAINER(widget_.get()), overlay_);
  gtk_widget_show(overlay_);
  gtk_widget_set_halign(preedit_, GTK_ALIGN_START);
  gtk_widget_set_valign(preedit_, GTK_ALIGN_START);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), preedit_);
  gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(overlay_), preedit_, TRUE);
  // The composition covers the text after the caret while it lasts.
  const GObjectPtr<GtkCssProvider> preeditLook(gtk_css_provider_new());
  gtk_css_provider_load_from_data(preeditLook.get(), "label { background-color: #FFFFFF; }", -1,
                                  nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(preedit_),
                                 GTK_STYLE_PROVIDER(preeditLook.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

  g_signal_connect(widget_.get(), "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(widget_.get(), "button-press-event", G_CALLBACK(OnButton), this);
  g_signal_connect(widget_.get(), "button-release-event", G_CALLBACK(OnButton), this);
  g_signal_connect(widget_.get(), "motion-notify-event", G_CALLBACK(OnMotion), this);
  g_signal_connect(widget_.get(), "scroll-event", G_CALLBACK(OnScroll), this);
  g_signal_connect(widget_.get(), "enter-notify-event", G_CALLBACK(OnCrossing), this);
  g_signal_connect(widget_.get(), "leave-notify-event", G_CALLBACK(OnCrossing), this);
  g_signal_connect(widget_.get(), "key-press-event", G_CALLBACK(OnKey), this);
  g_signal_connect(widget_.get(), "key-release-event", G_CALLBACK(OnKey), this);
  g_signal_connect(widget_.get(), "focus-in-event", G_CALLBACK(OnFocusChange), this);
  g_signal_connect(widget_.get(), "focus-out-event", G_CALLBACK(OnFocusChange), this);
  g_signal_connect(widget_.get(), "focus", G_CALLBACK(OnFocusMove), this);
  g_signal_connect(widget_.get(), "configure-event", G_CALLBACK(OnConfigure), this);
  g_signal_connect(widget_.get(), "window-state-event", G_CALLBACK(OnWindowState), this);
  g_signal_connect(widget_.get(), "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(widget_.get(), "grab-broken-event", G_CALLBACK(OnGrabBroken), this);
  g_signal_connect(widget_.get(), "map-event", G_CALLBACK(OnMap), this);
  g_signal_connect(widget_.get(), "realize", G_CALLBACK(OnRealize), this);
  g_signal_connect_after(widget_.get(), "set-focus", G_CALLBACK(OnSetFocus), this);
  g_signal_connect(overlay_, "get-child-position", G_CALLBACK(OnChildPosition), this);
  g_signal_connect(inputMethod_.get(), "commit", G_CALLBACK(OnCommit), this);
  g_signal_connect(inputMethod_.get(), "preedit-changed", G_CALLBACK(OnPreeditChanged), this);

  SetTitle(params.title);
  wantAlpha_ = params.perPixelAlpha;
  SetStyles(params.style, params.exStyle);
  SetBounds(params.bounds);
}

GtkTopLevel::~GtkTopLevel() {
  dropTarget_.reset();
  g_signal_handlers_disconnect_by_data(inputMethod_.get(), this);
  g_signal_handlers_disconnect_by_data(overlay_, this);
  g_signal_handlers_disconnect_by_data(widget_.get(), this);
  gtk_im_context_set_client_window(inputMethod_.get(), nullptr);
  widget_.reset();
}

void GtkTopLevel::SetBounds(const RECT& screenBounds) {
  // The shared code echoes a report back while it takes it in; the window is there.
  if (reporting_ && screenBounds == reported_) return;
  bounds_ = screenBounds;
  RequestBounds();
}

void GtkTopLevel::RequestBounds() {
  gtk_window_move(Window(), bounds_.left, bounds_.top);
  gtk_window_resize(Window(), std::max(1, WidthOf(bounds_)), std::max(1, HeightOf(bounds_)));
}

void GtkTopLevel::SetVisible(bool visible, bool activate) {
  wantVisible_ = visible;
  ApplyVisibility(activate);
}

void GtkTopLevel::SetShowState(WindowShowState state) {
  if (state == showState_) return;
  showState_ = state;
  switch (state) {
    case WindowShowState::Maximized:
      gtk_window_deiconify(Window());
      gtk_window_maximize(Window());
      break;
    case WindowShowState::Minimized:
      gtk_window_iconify(Window());
      break;
    case WindowShowState::Normal:
      gtk_window_deiconify(Window());
      gtk_window_unmaximize(Window());
      break;
  }
}

void GtkTopLevel::SetTitle(std::wstring_view title) {
  gtk_window_set_title(Window(), WideToUtf8(title).c_str());
}

void GtkTopLevel::SetStyles(DWORD style, DWORD exStyle) {
  style_ = style;
  exStyle_ = exStyle;
  GtkWindow* window = Window();
  gtk_window_set_keep_above(window, (exStyle & WS_EX_TOPMOST) != 0);
  const bool activates = (exStyle & WS_EX_NOACTIVATE) == 0 && !IsClickThrough();
  gtk_window_set_accept_focus(window, activates);
  gtk_window_set_focus_on_map(window, activates);
  const bool ownedOrTool =
      (exStyle & WS_EX_TOOLWINDOW) != 0 || (owned_ && (exStyle & WS_EX_APPWINDOW) == 0);
  gtk_window_set_skip_taskbar_hint(window, ownedOrTool);
  gtk_window_set_skip_pager_hint(window, ownedOrTool);
  // A disabled window takes no input, as in a modal loop's owner.
  gtk_widget_set_sensitive(widget_.get(), (style & WS_DISABLED) == 0);
  ApplyVisual();
  ApplyInputShape();
  ApplyVisibility(false);
}

void GtkTopLevel::StackBelow(GtkTopLevel* other) {
  GdkWindow* native = NativeWindow();
  if (native == nullptr) return;
  GdkWindow* sibling = other != nullptr ? other->NativeWindow() : nullptr;
  if (other != nullptr && sibling == nullptr) return;
  gdk_window_restack(native, sibling, other == nullptr);
}

void GtkTopLevel::Raise() {
  if (GdkWindow* native = NativeWindow()) gdk_window_raise(native);
}

void GtkTopLevel::Lower() {
  if (GdkWindow* native = NativeWindow()) gdk_window_lower(native);
}

void GtkTopLevel::SetKeepAbove(bool above) {
  gtk_window_set_keep_above(Window(), above);
}

void GtkTopLevel::SetShape(const std::vector<RECT>& rectangles) {
  if (rectangles.empty()) {
    gtk_widget_shape_combine_region(widget_.get(), nullptr);
    return;
  }
  const CairoRegionPtr region(cairo_region_create());
  for (const RECT& rect : rectangles) {
    const cairo_rectangle_int_t part{rect.left, rect.top, WidthOf(rect), HeightOf(rect)};
    cairo_region_union_rectangle(region.get(), &part);
  }
  gtk_widget_shape_combine_region(widget_.get(), region.get());
}

void GtkTopLevel::SetOpacity(BYTE alpha) {
  gtk_widget_set_opacity(widget_.get(), alpha / 255.0);
}

void GtkTopLevel::Activate(guint32 time) {
  if (gtk_widget_get_visible(widget_.get())) gtk_window_present_with_time(Window(), time);
}

void GtkTopLevel::FocusSelf() {
  platform_.MoveFocusQuietly([this] { gtk_window_set_focus(Window(), nullptr); });
}

void GtkTopLevel::Present(cairo_surface_t* surface, const RECT& area) {
  if (surface != surface_.get()) surface_ = CairoSurfacePtr::Share(surface);
  if (IsEmptyRect(area)) return;
  gtk_widget_queue_draw_area(widget_.get(), area.left, area.top, WidthOf(area), HeightOf(area));
}

void GtkTopLevel::SetCursor(GdkCursor* cursor) {
  if (GdkWindow* native = NativeWindow()) gdk_window_set_cursor(native, cursor);
}

void GtkTopLevel::SetTrackingLimits(const MINMAXINFO& limits) {
  GdkGeometry geometry{};
  geometry.min_width = std::max(1, static_cast<int>(limits.ptMinTrackSize.x));
  geometry.min_height = std::max(1, static_cast<int>(limits.ptMinTrackSize.y));
  geometry.max_width = std::max(geometry.min_width, static_cast<int>(limits.ptMaxTrackSize.x));
  geometry.max_height = std::max(geometry.min_height, static_cast<int>(limits.ptMaxTrackSize.y));
  gtk_window_set_geometry_hints(Window(), nullptr, &geometry,
                                static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
}

void GtkTopLevel::SetDropTarget(bool enabled) {
  if (!enabled) {
    dropTarget_.reset();
  } else if (dropTarget_ == nullptr) {
    dropTarget_ = std::make_unique<GtkDropTarget>(platform_.Sink(), window_, widget_.get());
  }
}

void GtkTopLevel::SetPerPixelAlpha(bool perPixelAlpha) {
  wantAlpha_ = perPixelAlpha;
  ApplyVisual();
}

bool GtkTopLevel::IsLayered() const {
  return (exStyle_ & WS_EX_LAYERED) != 0;
}

bool GtkTopLevel::IsClickThrough() const {
  return IsLayered() && (exStyle_ & WS_EX_TRANSPARENT) != 0;
}

void GtkTopLevel::ApplyVisual() {
  GdkScreen* screen = gtk_widget_get_screen(widget_.get());
  GdkVisual* rgba = gdk_screen_get_rgba_visual(screen);
  const bool wantAlpha = wantAlpha_ && rgba != nullptr;
  if (wantAlpha == hasVisual_) return;
  hasVisual_ = wantAlpha;
  // The visual of a realized window cannot change: the window is made anew.
  const bool wasVisible = gtk_widget_get_visible(widget_.get());
  if (gtk_widget_get_realized(widget_.get())) {
    gtk_widget_hide(widget_.get());
    gtk_widget_unrealize(widget_.get());
  }
  gtk_widget_set_visual(widget_.get(), wantAlpha ? rgba : gdk_screen_get_system_visual(screen));
  // The new window appears where the old one was, not where the window manager likes.
  SetBounds(bounds_);
  if (wasVisible) ApplyVisibility(false);
}

void GtkTopLevel::ApplyInputShape() {
  if (!IsClickThrough()) {
    gtk_widget_input_shape_combine_region(widget_.get(), nullptr);
    return;
  }
  const CairoRegionPtr nothing(cairo_region_create());
  gtk_widget_input_shape_combine_region(widget_.get(), nothing.get());
}

void GtkTopLevel::ApplyVisibility(bool activate) {
  if (!wantVisible_) {
    gtk_widget_hide(widget_.get());
    return;
  }
  if (!gtk_widget_get_visible(widget_.get())) {
    const bool activates = activate && gtk_window_get_accept_focus(Window());
    gtk_window_set_focus_on_map(Window(), activates);
    gtk_widget_show(widget_.get());
  }
  if (activate) Activate(GDK_CURRENT_TIME);
}

HWND GtkTopLevel::ChildWindowOf(GtkWidget* widget) const {
  for (; widget != nullptr && widget != overlay_; widget = gtk_widget_get_parent(widget)) {
    if (HWND child = ChildHandleOf(widget)) return child;
  }
  return nullptr;
}

bool GtkTopLevel::CrossesHostedWidget(const GdkEventCrossing* event) const {
  // Coming back from a child names no child; a move at the pointer's place is harmless.
  if (event->type == GDK_ENTER_NOTIFY) return true;
  // The event names no child window; ask where the pointer went.
  GdkDevice* pointer = gdk_event_get_device(reinterpret_cast<const GdkEvent*>(event));
  GdkWindow* under =
      pointer != nullptr ? gdk_device_get_window_at_position(pointer, nullptr, nullptr) : nullptr;
  gpointer data = nullptr;
  if (under != nullptr) gdk_window_get_user_data(under, &data);
  GtkWidget* widget = data != nullptr ? GTK_WIDGET(data) : nullptr;
  return widget != nullptr && ChildWindowOf(widget) != nullptr &&
         GtkEditorKeys::FromWidget(widget) == nullptr;
}

void GtkTopLevel::ReportBounds(int width, int height) {
  // Before the window manager has placed the window its position means nothing.
  GdkWindow* native = NativeWindow();
  if (native == nullptr || (gdk_window_get_state(native) & GDK_WINDOW_STATE_WITHDRAWN) != 0) return;
  // The event's own position may be relative to the window manager's frame.
  int x = 0;
  int y = 0;
  gdk_window_get_origin(native, &x, &y);
  const RECT bounds{x, y, x + width, y + height};
  if (bounds == reported_) return;
  // Only its owner moves a click-through layer, so the request stands. A report that
  // differs predates the request (a size before a resize), or the window manager placed
  // the layer on mapping: taking it would let a later request that keeps one side make it
  // real, so the request is made again instead, once for each place reported.
  if (IsClickThrough() && bounds != bounds_) {
    reported_ = bounds;
    RequestBounds();
    return;
  }
  reported_ = bounds;
  bounds_ = bounds;
  reporting_ = true;
  platform_.Sink().OnBoundsChanged(window_, bounds);
  if (StillAlive()) reporting_ = false;
}

bool GtkTopLevel::StillAlive() const {
  return platform_.TopLevelOf(window_) == this;
}

void GtkTopLevel::HandleKey(GdkEventKey* event) {
  const auto focus = GObjectPtr<GtkWidget>::Share(gtk_window_get_focus(Window()));
  ReportKey(event, focus.get());
}

void GtkTopLevel::ReportKey(GdkEventKey* event, GtkWidget* focus) {
  GtkEditorKeys* edit = focus != nullptr ? GtkEditorKeys::FromWidget(focus) : nullptr;
  const bool down = event->type == GDK_KEY_PRESS;
  bool repeat = false;
  if (down) {
    repeat = !keysDown_.insert(event->hardware_keycode).second;
  } else {
    keysDown_.erase(event->hardware_keycode);
  }

  if (edit != nullptr) PlaceInputCaret(focus, *edit);
  // The input method sees the key first: a key it keeps for a composition (or the one
  // that ends it, like the return that confirms a pinyin word) is not the key the user
  // meant for the window, and arrives as VK_PROCESSKEY. A key that just typed its
  // character outside any composition stays an ordinary key, its text following it.
  const bool composingBefore = composing_;
  filtering_ = true;
  filteredCommit_.clear();
  const GObjectPtr<GtkIMContext> inputMethod = inputMethod_;
  const bool consumed = gtk_im_context_filter_keypress(inputMethod.get(), event);
  if (!StillAlive()) return;
  filtering_ = false;
  std::string committed;
  committed.swap(filteredCommit_);
  const bool composed = consumed && (composingBefore || composing_ || committed.empty());

  int virtualKey = VirtualKeyOf(*event);
  if (virtualKey == 0 && gdk_keyval_to_unicode(event->keyval) != 0) virtualKey = kVkPacket;
  if (down && composed) virtualKey = VK_PROCESSKEY;
  if (virtualKey != 0) {
    KeyInput input;
    input.window = window_;
    input.down = down;
    input.virtualKey = virtualKey;
    input.repeat = repeat;
    input.alt = IsAltHeld(event->state);
    if (input.alt) input.altCharacter = static_cast<wchar_t>(gdk_keyval_to_unicode(event->keyval));
    platform_.Sink().OnKey(input);
    if (!StillAlive()) return;
  }
  if (!committed.empty()) {
    platform_.Sink().OnText(window_, Utf8ToWide(committed));
    if (!StillAlive()) return;
  }
  // Keys the input method left alone are the edit's to replay when its window
  // procedure passes them on.
  if (edit != nullptr && virtualKey != 0 && GtkEditorKeys::FromWidget(focus) == edit)
    edit->RecordKey(virtualKey, down, consumed ? nullptr : event);
}

void GtkTopLevel::PlaceInputCaret(GtkWidget* focus, const GtkEditorKeys& edit) {
  const GdkRectangle caret = edit.CaretArea();
  gint x = 0;
  gint y = 0;
  if (!gtk_widget_translate_coordinates(focus, widget_.get(), caret.x, caret.y, &x, &y)) return;
  GdkRectangle area{x, y, caret.width, caret.height};
  gtk_im_context_set_cursor_location(inputMethod_.get(), &area);
  gtk_widget_set_margin_start(preedit_, x);
  gtk_widget_set_margin_top(preedit_, y);
}

void GtkTopLevel::SetAccessibleElements(const std::vector<AccessibleElement>& elements) {
  // Asked again after every layout, as while the window is resized: the stand-ins are
  // kept and only moved or renamed, as making them is what costs.
  if (elements == accessibleElements_) return;
  while (accessibleStandIns_.size() > elements.size()) {
    gtk_widget_destroy(accessibleStandIns_.back());
    accessibleStandIns_.pop_back();
  }
  while (accessibleStandIns_.size() < elements.size()) {
    GtkWidget* standIn = gtk_label_new(nullptr);
    // Placed by OnChildPosition, wherever the window's size stands.
    g_object_set_data_full(G_OBJECT(standIn), kStandInBounds, new RECT{},
                           [](gpointer bounds) { delete static_cast<RECT*>(bounds); });
    atk_object_set_role(gtk_widget_get_accessible(standIn), ATK_ROLE_PUSH_BUTTON);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), standIn);
    gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(overlay_), standIn, TRUE);
    gtk_widget_show(standIn);
    accessibleStandIns_.push_back(standIn);
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    const AccessibleElement& element = elements[i];
    GtkWidget* standIn = accessibleStandIns_[i];
    const bool fresh = i >= accessibleElements_.size();
    if (fresh || accessibleElements_[i].name != element.name)
      atk_object_set_name(gtk_widget_get_accessible(standIn), WideToUtf8(element.name).c_str());
    if (fresh || accessibleElements_[i].bounds != element.bounds) {
      *static_cast<RECT*>(g_object_get_data(G_OBJECT(standIn), kStandInBounds)) = element.bounds;
      gtk_widget_queue_resize(standIn);
    }
  }
  accessibleElements_ = elements;
}

void GtkTopLevel::UpdateInputFocus() {
  GtkWidget* focus = gtk_window_get_focus(Window());
  const bool hosted = focus != nullptr && ChildWindowOf(focus) != nullptr &&
                      GtkEditorKeys::FromWidget(focus) == nullptr;
  const bool wanted = active_ && !hosted;
  if (wanted == inputFocused_) return;
  inputFocused_ = wanted;
  if (wanted) {
    gtk_im_context_focus_in(inputMethod_.get());
  } else {
    gtk_im_context_focus_out(inputMethod_.get());
  }
}

void GtkTopLevel::ReportMouse(MouseInput::Action action, guint button, double rootX, double rootY,
                              guint state, int wheelDelta) {
  MouseInput input;
  input.action = action;
  switch (button) {
    case 1:
      input.button = MouseInput::Button::Left;
      break;
    case 2:
      input.button = MouseInput::Button::Middle;
      break;
    case 3:
      input.button = MouseInput::Button::Right;
      break;
    default:
      input.button = MouseInput::Button::None;
      break;
  }
  input.window = window_;
  input.screen =
      POINT{static_cast<int32_t>(std::floor(rootX)), static_cast<int32_t>(std::floor(rootY))};
  input.wheelDelta = wheelDelta;
  WPARAM keys = MouseKeyStateOf(state);
  if (action == MouseInput::Action::Press) keys |= MouseKeyOfButton(button);
  if (action == MouseInput::Action::Release) keys &= ~MouseKeyOfButton(button);
  input.keyState = keys;
  input.alt = IsAltHeld(state);
  platform_.Sink().OnMouse(input);
}

void GtkTopLevel::ClipOutHostedChildren(cairo_t* cr) const {
  struct Holes {
    GtkWidget* window;
    cairo_region_t* shown;
  };
  const cairo_rectangle_int_t whole{0, 0, gtk_widget_get_allocated_width(widget_.get()),
                                    gtk_widget_get_allocated_height(widget_.get())};
  const CairoRegionPtr shown(cairo_region_create_rectangle(&whole));
  Holes holes{widget_.get(), shown.get()};
  gtk_container_foreach(
      GTK_CONTAINER(overlay_),
      [](GtkWidget* child, gpointer data) {
        const auto& holes = *static_cast<Holes*>(data);
        if (ChildBoundsOf(child) == nullptr || !gtk_widget_get_mapped(child)) return;
        int x = 0;
        int y = 0;
        if (!gtk_widget_translate_coordinates(child, holes.window, 0, 0, &x, &y)) return;
        const cairo_rectangle_int_t place{x, y, gtk_widget_get_allocated_width(child),
                                          gtk_widget_get_allocated_height(child)};
        cairo_region_subtract_rectangle(holes.shown, &place);
      },
      &holes);
  ClipToRegion(cr, shown.get());
}

gboolean GtkTopLevel::OnDraw(GtkWidget*, cairo_t* cr, gpointer self) {
  GtkTopLevel& top = *Self(self);
  CairoStateScope state(cr);
  // What the window's own painting leaves to such widgets need not be copied either.
  if ((top.style_ & WS_CLIPCHILDREN) != 0) top.ClipOutHostedChildren(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  if (top.surface_) {
    cairo_set_source_surface(cr, top.surface_.get(), 0, 0);
  } else {
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
  }
  cairo_paint(cr);
  return FALSE;  // the children draw on top
}

gboolean GtkTopLevel::OnButton(GtkWidget*, GdkEventButton* event, gpointer self) {
  GtkTopLevel& top = *Self(self);
  // The shared code makes double clicks out of presses itself.
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return TRUE;
  if (MouseKeyOfButton(event->button) == 0) return FALSE;
  const bool press = event->type == GDK_BUTTON_PRESS;
  if (press) top.platform_.NoteButtonPress(event);
  top.ReportMouse(press ? MouseInput::Action::Press : MouseInput::Action::Release, event->button,
                  event->x_root, event->y_root, event->state, 0);
  return TRUE;
}

gboolean GtkTopLevel::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
  GtkTopLevel& top = *Self(self);
  top.platform_.ContinuePendingMove(top.window_, static_cast<int>(event->x_root),
                                    static_cast<int>(event->y_root));
  top.ReportMouse(MouseInput::Action::Move, 0, event->x_root, event->y_root, event->state, 0);
  return TRUE;
}

gboolean GtkTopLevel::OnScroll(GtkWidget*, GdkEventScroll* event, gpointer self) {
  GtkTopLevel& top = *Self(self);
  const int delta = WheelDeltaOf(*event, &top.wheelRemainder_);
  if (delta != 0)
    top.ReportMouse(MouseInput::Action::Wheel, 0, event->x_root, event->y_root, event->state,
                    delta);
  return TRUE;
}

gboolean GtkTopLevel::OnCrossing(GtkWidget*, GdkEventCrossing* event, gpointer self) {
  // Grabs starting and moves between the window and its own children are not crossings
  // of the client area, except into and out of a hosted widget (the web view), which
  // takes the mouse from the skin; the end of a grab elsewhere is one.
  const bool crossing = event->mode == GDK_CROSSING_NORMAL || event->mode == GDK_CROSSING_UNGRAB;
  if (!crossing) return FALSE;
  GtkTopLevel& top = *Self(self);
  if (event->detail == GDK_NOTIFY_INFERIOR && !top.CrossesHostedWidget(event)) return FALSE;
  const bool enter = event->type == GDK_ENTER_NOTIFY;
  // A window holding the capture goes on getting the mouse wherever it is.
  if (!enter && top.platform_.HasCapture(top.window_)) return FALSE;
  top.ReportMouse(enter ? MouseInput::Action::Move : MouseInput::Action::Leave, 0, event->x_root,
                  event->y_root, event->state, 0);
  return FALSE;
}

gboolean GtkTopLevel::OnKey(GtkWidget*, GdkEventKey* event, gpointer self) {
  GtkTopLevel& top = *Self(self);
  GtkWidget* focus = gtk_window_get_focus(top.Window());
  // A hosted widget (the web view) takes its keys straight from the toolkit.
  if (focus != nullptr && top.ChildWindowOf(focus) != nullptr &&
      GtkEditorKeys::FromWidget(focus) == nullptr) {
    if (event->type == GDK_KEY_PRESS) top.hostedKeyTime_ = event->time;
    return FALSE;
  }
  // The Tab that made the web view hand the keyboard on comes back as unhandled: it has
  // done its work.
  if (event->type == GDK_KEY_PRESS && top.handedOnKeyTime_ == event->time) {
    top.handedOnKeyTime_.reset();
    return TRUE;
  }
  top.HandleKey(event);
  return TRUE;
}

gboolean GtkTopLevel::OnFocusChange(GtkWidget*, GdkEventFocus* event, gpointer self) {
  GtkTopLevel& top = *Self(self);
  const bool active = event->in != 0;
  top.active_ = active;
  top.UpdateInputFocus();
  if (!active) top.keysDown_.clear();
  top.platform_.Sink().OnActivated(top.window_, active);
  return FALSE;
}

gboolean GtkTopLevel::OnFocusMove(GtkWidget*, GtkDirectionType direction, gpointer self) {
  GtkTopLevel& top = *Self(self);
  GtkWidget* focus = gtk_window_get_focus(top.Window());
  // The window's own controls decide where the keyboard goes, never the toolkit's focus
  // chain. A hosted widget (the web view) moves that chain to hand the keyboard on past
  // its ends: reported once, the window keeps the keys until its controls have moved on.
  const HWND child = focus != nullptr ? top.ChildWindowOf(focus) : nullptr;
  const bool tab = direction == GTK_DIR_TAB_FORWARD || direction == GTK_DIR_TAB_BACKWARD;
  if (child != nullptr && GtkEditorKeys::FromWidget(focus) == nullptr && tab) {
    top.FocusSelf();
    top.handedOnKeyTime_ = top.hostedKeyTime_;
    top.platform_.Sink().OnChildTabbedOut(child, direction == GTK_DIR_TAB_FORWARD);
  }
  return TRUE;
}

gboolean GtkTopLevel::OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self) {
  Self(self)->ReportBounds(event->width, event->height);
  return FALSE;
}

gboolean GtkTopLevel::OnMap(GtkWidget* widget, GdkEvent*, gpointer self) {
  Self(self)->ReportBounds(gtk_widget_get_allocated_width(widget),
                           gtk_widget_get_allocated_height(widget));
  return FALSE;
}

gboolean GtkTopLevel::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  GtkTopLevel& top = *Self(self);
  constexpr auto kStateBits =
      static_cast<GdkWindowState>(GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_MAXIMIZED);
  if ((event->changed_mask & kStateBits) == 0) return FALSE;
  WindowShowState state = WindowShowState::Normal;
  if (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) {
    state = WindowShowState::Minimized;
  } else if (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) {
    state = WindowShowState::Maximized;
  }
  if (state == top.showState_) return FALSE;
  top.showState_ = state;
  top.platform_.Sink().OnShowStateChanged(top.window_, state);
  return FALSE;
}

gboolean GtkTopLevel::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
  GtkTopLevel& top = *Self(self);
  top.platform_.Sink().OnCloseRequested(top.window_);
  return TRUE;  // the window procedure decides whether the window goes
}

gboolean GtkTopLevel::OnGrabBroken(GtkWidget*, GdkEvent*, gpointer self) {
  GtkTopLevel& top = *Self(self);
  if (top.platform_.HasCapture(top.window_)) {
    top.platform_.DropCapture(top.window_);
    top.platform_.Sink().OnCaptureLost(top.window_);
  }
  return FALSE;
}

void GtkTopLevel::OnRealize(GtkWidget* widget, gpointer self) {
  gtk_im_context_set_client_window(Self(self)->inputMethod_.get(), gtk_widget_get_window(widget));
}

void GtkTopLevel::OnSetFocus(GtkWindow*, GtkWidget* focus, gpointer self) {
  GtkTopLevel& top = *Self(self);
  top.UpdateInputFocus();
  if (focus == nullptr || !top.platform_.ReportsChildFocus()) return;
  if (HWND child = top.ChildWindowOf(focus)) top.platform_.Sink().OnChildFocused(child);
}

void GtkTopLevel::OnCommit(GtkIMContext*, const gchar* text, gpointer self) {
  GtkTopLevel& top = *Self(self);
  if (top.filtering_) {
    top.filteredCommit_ += text;
    return;
  }
  const std::wstring wide = Utf8ToWide(text);
  if (!wide.empty()) top.platform_.Sink().OnText(top.window_, wide);
}

void GtkTopLevel::OnPreeditChanged(GtkIMContext* context, gpointer self) {
  GtkTopLevel& top = *Self(self);
  gchar* text = nullptr;
  PangoAttrList* attributes = nullptr;
  gtk_im_context_get_preedit_string(context, &text, &attributes, nullptr);
  const GCharPtr heldText(text);
  const PangoAttrListPtr heldAttributes(attributes);
  top.composing_ = text != nullptr && *text != 0;
  gtk_label_set_text(GTK_LABEL(top.preedit_), text != nullptr ? text : "");
  gtk_label_set_attributes(GTK_LABEL(top.preedit_), attributes);
  gtk_widget_set_visible(top.preedit_, top.composing_);
}

gboolean GtkTopLevel::OnChildPosition(GtkOverlay*, GtkWidget* child, GdkRectangle* allocation,
                                      gpointer) {
  const RECT* bounds = ChildBoundsOf(child);
  if (bounds == nullptr)
    bounds = static_cast<const RECT*>(g_object_get_data(G_OBJECT(child), kStandInBounds));
  if (bounds == nullptr) return FALSE;
  allocation->x = bounds->left;
  allocation->y = bounds->top;
  allocation->width = std::max(1, WidthOf(*bounds));
  allocation->height = std::max(1, HeightOf(*bounds));
  return TRUE;
}

}  // namespace Nimbo
