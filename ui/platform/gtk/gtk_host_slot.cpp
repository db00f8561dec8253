/*
 * A windowless event box in the child area holds the hosted widget; focusing the slot moves the
 * toolkit focus into whatever widget the box contains, without reporting the move.
 */
#include "ui/platform/gtk/gtk_host_slot.h"

namespace Nimbo {

namespace {

GtkWidget* NewSlotWidget() {
  GtkWidget* box = gtk_event_box_new();
  // The box gets no GdkWindow of its own.
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
  return box;
}

}  // namespace

GtkNativeHostSlot::GtkNativeHostSlot(GtkPlatform& platform, HWND child, GtkWidget* childArea)
    : GtkChildWidget(platform, child, childArea, NewSlotWidget()) {}

void GtkNativeHostSlot::Focus() {
  platform_.MoveFocusQuietly([this] {
    GtkWidget* hosted = gtk_bin_get_child(GTK_BIN(ChildWidget()));
    if (hosted != nullptr) gtk_widget_grab_focus(hosted);
  });
}

}  // namespace Nimbo
