/*
 * Desktop services of the gtk backend: screen resolution, monitors, the default URI handler,
 * message dialogs and cursor names. TakeOverScreenScale records GDK's window scale and fixes GDK
 * at 1. CurrentScreenDpi then multiplies the live Xft.dpi by that recorded scale, so it expects
 * TakeOverScreenScale to have run first. ScreenScaleFollower objects register themselves in a
 * shared list, and NotifyAll calls each one still registered. RunMessageDialog builds its dialog
 * through NewMessageDialog, scaled to the given DPI, and turns GTK responses into Win32 IDs.
 */
#include "ui/platform/gtk/gtk_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <gdk/gdkx.h>
#include <gio/gio.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "ui/base/text_encoding.h"
#include "ui/base/win_constants.h"
#include "ui/platform/gtk/gtk_css.h"
#include "ui/platform/gtk/gtk_holders.h"

namespace Nimbo {

namespace {

// The MB_ type keeps its buttons in the low four bits and its icon in the next four.
constexpr UINT kButtonsMask = 0x0F;
constexpr UINT kIconMask = 0xF0;

RECT RectOf(const GdkRectangle& area) {
  return RECT{area.x, area.y, area.x + area.width, area.y + area.height};
}

GtkMessageType MessageTypeOf(UINT type) {
  switch (type & kIconMask) {
    case MB_ICONHAND:
      return GTK_MESSAGE_ERROR;
    case MB_ICONQUESTION:
      return GTK_MESSAGE_QUESTION;
    case MB_ICONEXCLAMATION:
      return GTK_MESSAGE_WARNING;
    case MB_ICONASTERISK:
      return GTK_MESSAGE_INFO;
    default:
      return GTK_MESSAGE_OTHER;
  }
}

struct CursorName {
  int id;
  const char* name;
};

// CSS cursor names; ids with no shape of their own map to "default".
constexpr CursorName kCursorNames[] = {
    {IDC_ARROW, "default"},    {IDC_IBEAM, "text"},           {IDC_WAIT, "wait"},
    {IDC_CROSS, "crosshair"},  {IDC_UPARROW, "default"},      {IDC_SIZE, "move"},
    {IDC_ICON, "default"},     {IDC_SIZENWSE, "nwse-resize"}, {IDC_SIZENESW, "nesw-resize"},
    {IDC_SIZEWE, "ew-resize"}, {IDC_SIZENS, "ns-resize"},     {IDC_SIZEALL, "move"},
    {IDC_NO, "not-allowed"},   {IDC_HAND, "pointer"},         {IDC_APPSTARTING, "progress"},
    {IDC_HELP, "help"},
};

// The toolkit lays the dialog out at 1×: its margins, spacings and borders are brought to
// the screen's scale, widget by widget, internal children included.
void ScaleLayout(GtkWidget* widget, gpointer dpiPointer) {
  const int dpi = *static_cast<int*>(dpiPointer);
  gtk_widget_set_margin_start(widget, PixelsAtDpi(gtk_widget_get_margin_start(widget), dpi));
  gtk_widget_set_margin_end(widget, PixelsAtDpi(gtk_widget_get_margin_end(widget), dpi));
  gtk_widget_set_margin_top(widget, PixelsAtDpi(gtk_widget_get_margin_top(widget), dpi));
  gtk_widget_set_margin_bottom(widget, PixelsAtDpi(gtk_widget_get_margin_bottom(widget), dpi));
  if (GTK_IS_BOX(widget))
    gtk_box_set_spacing(GTK_BOX(widget), PixelsAtDpi(gtk_box_get_spacing(GTK_BOX(widget)), dpi));
  if (GTK_IS_CONTAINER(widget)) {
    GtkContainer* container = GTK_CONTAINER(widget);
    gtk_container_set_border_width(
        container, PixelsAtDpi(static_cast<int>(gtk_container_get_border_width(container)), dpi));
    // forall also visits internal children, such as the dialog's button box.
    gtk_container_forall(container, ScaleLayout, dpiPointer);
  }
}

}  // namespace

namespace {

// The toolkit's window scale as it was before TakeOverScreenScale fixed it at 1.
int takenWindowScale = 1;

// Xft.dpi from `resources` (an X resource database as text); 96 when unset.
double XftDpiIn(const char* resources) {
  double dpi = 96;
  if (resources == nullptr) return dpi;
  // Xrm must be initialised before a database is read.
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  char* type = nullptr;
  XrmValue value{};
  if (database != nullptr && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) &&
      value.addr != nullptr) {
    // "144" gives 144; a value outside 48..480 leaves 96.
    const double parsed = std::strtod(value.addr, nullptr);
    // Values outside any real screen's are typing errors.
    if (parsed >= 48 && parsed <= 480) dpi = parsed;
  }
  if (database != nullptr) XrmDestroyDatabase(database);
  return dpi;
}

// The screen's resources as they are now: Xlib keeps the ones it found when the display
// was opened, so the root window's property is read again.
double CurrentXftDpi(Display* display) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, 0, 1 << 20,
                         False, XA_STRING, &type, &format, &items, &left, &data);
  const double dpi =
      status == Success && data != nullptr ? XftDpiIn(reinterpret_cast<char*>(data)) : 96;
  if (data != nullptr) XFree(data);
  return dpi;
}

std::vector<ScreenScaleFollower*>& Followers() {
  static std::vector<ScreenScaleFollower*> followers;
  return followers;
}

}  // namespace

int TakeOverScreenScale() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return 96;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  // At least 1, so a monitor reporting 0 does not zero the DPI.
  takenWindowScale = monitor != nullptr ? std::max(1, gdk_monitor_get_scale_factor(monitor)) : 1;
  gdk_x11_display_set_window_scale(display, 1);
  return CurrentScreenDpi();
}

int CurrentScreenDpi() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return 96;
  const double dpi = CurrentXftDpi(GDK_DISPLAY_XDISPLAY(display));
  // Xft.dpi 96 with a recorded window scale of 2 gives 192.
  return static_cast<int>(std::lround(dpi * takenWindowScale));
}

ScreenScaleFollower::ScreenScaleFollower(std::function<void()> follow)
    : follow_(std::move(follow)) {
  Followers().push_back(this);
}

ScreenScaleFollower::~ScreenScaleFollower() {
  std::erase(Followers(), this);
}

void ScreenScaleFollower::NotifyAll() {
  // A follower may go while the others run.
  const std::vector<ScreenScaleFollower*> now = Followers();
  for (ScreenScaleFollower* follower : now) {
    // Runs a follower only if it is still registered, since an earlier callback may have destroyed
    // it.
    if (std::ranges::find(Followers(), follower) != Followers().end()) follower->follow_();
  }
}

std::vector<MonitorDescription> DesktopMonitors() {
  std::vector<MonitorDescription> monitors;
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return monitors;
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  const int count = gdk_display_get_n_monitors(display);
  for (int index = 0; index < count; ++index) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, index);
    GdkRectangle bounds{};
    GdkRectangle work{};
    gdk_monitor_get_geometry(monitor, &bounds);
    gdk_monitor_get_workarea(monitor, &work);
    // Without a primary monitor of the display's own, the first one is.
    const bool isPrimary = primary != nullptr ? monitor == primary : index == 0;
    monitors.push_back(MonitorDescription{RectOf(bounds), RectOf(work), isPrimary});
  }
  return monitors;
}

bool LaunchDefaultHandler(const std::string& uri) {
  GError* error = nullptr;
  const bool launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
  // The error is freed; only the result flag is returned.
  const GErrorPtr ignored(error);
  return launched;
}

TopLevelWidgetPtr NewMessageDialog(GtkWindow* parent, std::wstring_view text,
                                   std::wstring_view caption, UINT type, int dpi) {
  const UINT buttons = type & kButtonsMask;
  GtkButtonsType gtkButtons = GTK_BUTTONS_OK;
  // MB_YESNOCANCEL gets Yes/No here plus a Cancel added below; any other button value shows OK
  // alone.
  if (buttons == MB_OKCANCEL) {
    gtkButtons = GTK_BUTTONS_OK_CANCEL;
  } else if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) {
    gtkButtons = GTK_BUTTONS_YES_NO;
  }
  TopLevelWidgetPtr held(gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, MessageTypeOf(type),
                                                gtkButtons, "%s", WideToUtf8(text).c_str()));
  GtkWidget* dialog = held.get();
  if (buttons == MB_YESNOCANCEL)
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL);
  // The first button is the default one, answered by the return key.
  gtk_dialog_set_default_response(
      GTK_DIALOG(dialog), gtkButtons == GTK_BUTTONS_YES_NO ? GTK_RESPONSE_YES : GTK_RESPONSE_OK);
  gtk_window_set_title(GTK_WINDOW(dialog), WideToUtf8(caption).c_str());
  // The resolution is inherited: every text of the dialog follows the screen's scale.
  const GObjectPtr<GtkCssProvider> style(gtk_css_provider_new());
  const std::string css = "* { " + CssResolution(dpi) + " }";
  gtk_css_provider_load_from_data(style.get(), css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(dialog),
                                 GTK_STYLE_PROVIDER(style.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // Margins, spacings and borders are scaled after the CSS so the whole dialog matches `dpi`.
  ScaleLayout(dialog, &dpi);
  return held;
}

int RunMessageDialog(GtkWindow* parent, std::wstring_view text, std::wstring_view caption,
                     UINT type, int dpi) {
  const UINT buttons = type & kButtonsMask;
  const TopLevelWidgetPtr dialog = NewMessageDialog(parent, text, caption, type, dpi);
  const gint response = gtk_dialog_run(GTK_DIALOG(dialog.get()));
  // Each response maps to its Win32 ID, for example GTK_RESPONSE_NO to IDNO.
  switch (response) {
    case GTK_RESPONSE_OK:
      return IDOK;
    case GTK_RESPONSE_YES:
      return IDYES;
    case GTK_RESPONSE_NO:
      return IDNO;
    case GTK_RESPONSE_CANCEL:
      return IDCANCEL;
    default:
      // Closed by the window manager: what Escape would answer.
      if (buttons == MB_OK) return IDOK;
      // MB_YESNO has no Cancel, so closing it answers No; other sets answer Cancel.
      return buttons == MB_YESNO ? IDNO : IDCANCEL;
  }
}

// Linear search of kCursorNames; null for ids not in the table.
const char* CursorNameOf(int cursorId) {
  for (const CursorName& cursor : kCursorNames) {
    if (cursor.id == cursorId) return cursor.name;
  }
  return nullptr;
}

}  // namespace Nimbo
