// Hosting toolkit widgets in child windows, for gtk-only code such as the browser
// host: the widget fills the child window's rectangle and follows its moves, shows
// and hides; it is destroyed with the window.
#pragma once

#include <gtk/gtk.h>

#include "ui/base/win_types.h"

namespace Nimbo {

// Puts `widget` into the host slot of the child window `child` (replacing a widget
// hosted there before) and shows it. False when `child` is not a child window of the
// calling thread or the gtk backend is not the installed one.
bool HostGtkWidget(HWND child, GtkWidget* widget);

// The widget hosted in `child`, or null.
GtkWidget* HostedGtkWidget(HWND child);

}  // namespace Nimbo
