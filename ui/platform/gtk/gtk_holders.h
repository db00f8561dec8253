// Holders of the GTK objects the backend owns (see ui/base/scoped_ref.h).
#pragma once

#include <gtk/gtk.h>

#include "ui/base/gobject_ptr.h"

namespace Nimbo {

// A top-level window or dialog: GTK keeps it alive until it is destroyed.
using TopLevelWidgetPtr = UniqueFreed<GtkWidget, gtk_widget_destroy>;
using GdkEventPtr = UniqueFreed<GdkEvent, gdk_event_free>;
using TargetListPtr = ScopedRef<GtkTargetList, gtk_target_list_ref, gtk_target_list_unref>;

}  // namespace Nimbo
