// A drag from a window of the gtk backend offering a picture: as image/png first, and
// in the other image types GdkPixbuf writes.
#pragma once

#include <gtk/gtk.h>

#include "ui/base/gobject_ptr.h"
#include "ui/platform/drag_drop.h"

namespace Nimbo {

class GtkDragSource {
 public:
  // Drags `picture` from `widget`, started by `trigger` (the button press the drag
  // comes from; null: the current event); blocks in a nested main loop of `context`
  // until the drag ends. Answers the effect the target took.
  static DWORD Run(GtkWidget* widget, const GdkEvent* trigger, GMainContext* context,
                   const DragDropBitmap& picture, DWORD allowed);

 private:
  GtkDragSource(GtkWidget* widget, const DragDropBitmap& picture);
  ~GtkDragSource();
  GtkDragSource(const GtkDragSource&) = delete;
  GtkDragSource& operator=(const GtkDragSource&) = delete;

  static void OnDataGet(GtkWidget* widget, GdkDragContext* context, GtkSelectionData* selection,
                        guint info, guint time, gpointer self);
  static gboolean OnFailed(GtkWidget* widget, GdkDragContext* context, GtkDragResult result,
                           gpointer self);
  static void OnEnd(GtkWidget* widget, GdkDragContext* context, gpointer self);

  GObjectPtr<GtkWidget> widget_;
  CairoSurfacePtr surface_;
  GObjectPtr<GdkPixbuf> pixbuf_;
  GMainLoopPtr loop_;
  GObjectPtr<GdkDragContext> drag_;
  bool failed_ = false;
  bool ended_ = false;
};

}  // namespace Nimbo
