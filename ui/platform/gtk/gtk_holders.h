// Holders of the GTK objects the backend owns (see ui/base/scoped_ref.h).
#pragma once

#include <gtk/gtk.h>

#include "ui/base/gobject_ptr.h"

namespace Nimbo {

// A top-level window or dialog: GTK keeps it alive until it is destroyed.
using TopLevelWidgetPtr = UniqueFreed<GtkWidget, gtk_widget_destroy>;
using GdkEventPtr = UniqueFreed<GdkEvent, gdk_event_free>;
using TargetListPtr = ScopedRef<GtkTargetList, gtk_target_list_ref, gtk_target_list_unref>;

// The array of entries made from a target list; freed with its length.
class TargetTable {
 public:
  explicit TargetTable(GtkTargetList* list)
      : entries_(gtk_target_table_new_from_list(list, &count_)) {}
  TargetTable(const TargetTable&) = delete;
  TargetTable& operator=(const TargetTable&) = delete;
  ~TargetTable() {
    if (entries_ != nullptr) gtk_target_table_free(entries_, count_);
  }

  // Null for an empty list.
  GtkTargetEntry* entries() const { return entries_; }
  guint count() const { return static_cast<guint>(count_); }

 private:
  gint count_ = 0;
  GtkTargetEntry* entries_;
};

}  // namespace Nimbo
