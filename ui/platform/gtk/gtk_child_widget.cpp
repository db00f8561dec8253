/*
 * Keeps a native child's HWND and requested rectangle as GObject data on its widget, so the
 * overlay can find both from the widget alone. PlaceChildWidget tags the widget and adds it to the
 * overlay. SetChildBounds rewrites the stored rectangle and queues a resize so the overlay places
 * the widget again. RemoveChildWidget clears the handle tag and detaches the widget.
 */
#include "ui/platform/gtk/gtk_child_widget.h"

namespace Nimbo {

namespace {

constexpr char kBoundsKey[] = "nimbo-child-bounds";
constexpr char kHandleKey[] = "nimbo-child-handle";

void DeleteBounds(gpointer bounds) {
  delete static_cast<RECT*>(bounds);
}

}  // namespace

const RECT* ChildBoundsOf(GtkWidget* widget) {
  return static_cast<const RECT*>(g_object_get_data(G_OBJECT(widget), kBoundsKey));
}

HWND ChildHandleOf(GtkWidget* widget) {
  return static_cast<HWND>(g_object_get_data(G_OBJECT(widget), kHandleKey));
}

void PlaceChildWidget(GtkWidget* widget, HWND child, GtkWidget* childArea) {
  g_object_set_data(G_OBJECT(widget), kHandleKey, child);
  // The widget owns the rectangle; DeleteBounds frees it when the data is replaced or the widget
  // is finalized.
  g_object_set_data_full(G_OBJECT(widget), kBoundsKey, new RECT{}, DeleteBounds);
  // Stops gtk_widget_show_all on the window from showing the widget; visibility stays in the
  // child's hands.
  gtk_widget_set_no_show_all(widget, TRUE);
  gtk_overlay_add_overlay(GTK_OVERLAY(childArea), widget);
}

void RemoveChildWidget(GtkWidget* widget) {
  g_object_set_data(G_OBJECT(widget), kHandleKey, nullptr);
  GtkWidget* parent = gtk_widget_get_parent(widget);
  if (parent != nullptr) gtk_container_remove(GTK_CONTAINER(parent), widget);
}

void SetChildBounds(GtkWidget* widget, const RECT& bounds) {
  auto* stored = static_cast<RECT*>(g_object_get_data(G_OBJECT(widget), kBoundsKey));
  // Widgets never placed carry no rectangle and are left alone.
  if (stored == nullptr) return;
  *stored = bounds;
  gtk_widget_queue_resize(widget);
}

}  // namespace Nimbo
