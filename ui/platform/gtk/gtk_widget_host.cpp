/*
 * Places a toolkit widget in a child window's host slot, a GtkBin holding one child, and reads it
 * back; both go through SlotOf, so they fail under another backend.
 */
#include "ui/platform/gtk/gtk_widget_host.h"

#include "ui/platform/gtk/gtk_platform.h"
#include "ui/platform/window_api.h"

namespace Nimbo {

namespace {

// The slot container of a child window; only the gtk backend's slots are widgets.
GtkBin* SlotOf(HWND child) {
  // Under another backend the slot is no GtkBin, so no cast is tried.
  if (dynamic_cast<GtkPlatform*>(&CurrentPlatformBackend()) == nullptr) return nullptr;
  void* slot = AcquireHostSlot(child);
  return slot != nullptr ? GTK_BIN(slot) : nullptr;
}

}  // namespace

bool HostGtkWidget(HWND child, GtkWidget* widget) {
  GtkBin* slot = SlotOf(child);
  if (slot == nullptr || widget == nullptr) return false;
  if (GtkWidget* previous = gtk_bin_get_child(slot)) {
    // Hosting the same widget again keeps it instead of removing it from the slot.
    if (previous == widget) return true;
    gtk_container_remove(GTK_CONTAINER(slot), previous);
  }
  gtk_container_add(GTK_CONTAINER(slot), widget);
  gtk_widget_show(widget);
  return true;
}

GtkWidget* HostedGtkWidget(HWND child) {
  GtkBin* slot = SlotOf(child);
  return slot != nullptr ? gtk_bin_get_child(slot) : nullptr;
}

}  // namespace Nimbo
