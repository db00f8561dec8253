// Desktop services of the gtk backend: monitors, the default URI handler, message
// boxes and system cursors.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/gtk/gtk_holders.h"
#include "ui/platform/platform_backend.h"

namespace Nimbo {

// Every monitor of the default display with its work area; exactly one is primary.
std::vector<MonitorDescription> DesktopMonitors();

// The screen's resolution in dots per inch, 96 at 100 %: Xft.dpi (96 when unset) times
// the toolkit's window scale (the monitor's, or GDK_SCALE). Then the toolkit's own
// scaling is turned off: the framework draws every pixel itself, so nothing it paints is
// stretched afterwards. Once, before the first window.
int TakeOverScreenScale();

// The screen's resolution now: Xft.dpi as the screen's resources say at this moment
// (`xrdb` changes them while programs run) times the window scale taken over at start,
// which the toolkit cannot change at run time on X11.
int CurrentScreenDpi();

// While it lives, `follow` runs on the UI thread after the screen's resolution changed,
// once the backend answers the new one.
class ScreenScaleFollower {
 public:
  explicit ScreenScaleFollower(std::function<void()> follow);
  ~ScreenScaleFollower();
  ScreenScaleFollower(const ScreenScaleFollower&) = delete;
  ScreenScaleFollower& operator=(const ScreenScaleFollower&) = delete;

  // Runs every follower.
  static void NotifyAll();

 private:
  std::function<void()> follow_;
};

// Hands `uri` to the desktop's default handler for its scheme through GIO (no shell
// ever sees it). False when no handler exists or it cannot be started. Any thread.
bool LaunchDefaultHandler(const std::string& uri);

// A modal GtkMessageDialog with MessageBox's buttons (MB_OK, MB_OKCANCEL, MB_YESNO,
// MB_YESNOCANCEL) and icon, its text drawn for a screen of `dpi` (96 at 100 %); not shown.
TopLevelWidgetPtr NewMessageDialog(GtkWindow* parent, std::wstring_view text,
                                   std::wstring_view caption, UINT type, int dpi);
// Runs NewMessageDialog's dialog; answers IDOK, IDCANCEL, IDYES or IDNO.
int RunMessageDialog(GtkWindow* parent, std::wstring_view text, std::wstring_view caption,
                     UINT type, int dpi);

// The cursor theme name of an IDC_* id; null for unknown ids.
const char* CursorNameOf(int cursorId);

}  // namespace Nimbo
