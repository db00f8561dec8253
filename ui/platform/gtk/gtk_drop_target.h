// Drops on a top-level window of the gtk backend: the window takes the image types
// GdkPixbuf reads and file lists (text/uri-list), and reports the drag to the shared
// code, which answers the effect.
#pragma once

#include <gtk/gtk.h>

#include "ui/platform/gtk/gtk_holders.h"
#include "ui/platform/platform_backend.h"

namespace Nimbo {

class GtkDropTarget {
 public:
  GtkDropTarget(PlatformEventSink& sink, HWND window, GtkWidget* widget);
  ~GtkDropTarget();
  GtkDropTarget(const GtkDropTarget&) = delete;
  GtkDropTarget& operator=(const GtkDropTarget&) = delete;

 private:
  enum TargetKind : guint { kImage = 1, kFiles = 2 };

  DropOffer OfferOf(GdkDragContext* context) const;
  // The drag's first target of `kind`, or GDK_NONE.
  GdkAtom TargetOf(GdkDragContext* context, TargetKind kind) const;
  POINT ScreenPoint(int x, int y) const;
  DWORD KeyState() const;
  void CancelPendingLeave();

  static gboolean OnMotion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                           gpointer self);
  static void OnLeave(GtkWidget* widget, GdkDragContext* context, guint time, gpointer self);
  static gboolean OnDrop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                         gpointer self);
  static void OnDataReceived(GtkWidget* widget, GdkDragContext* context, gint x, gint y,
                             GtkSelectionData* selection, guint info, guint time, gpointer self);
  static gboolean ReportLeave(gpointer self);

  PlatformEventSink& sink_;
  HWND window_;
  GtkWidget* widget_;
  TargetListPtr targets_;
  GdkDragContext* inside_ = nullptr;  // the drag over the window (not a reference)
  guint leaveSource_ = 0;             // a leave not reported yet (a drop may follow)
  POINT dropPoint_;
};

}  // namespace Nimbo
