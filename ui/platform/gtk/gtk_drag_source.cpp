/*
 * Runs a blocking drag of a picture out of a widget. Run builds the object on its own stack, which
 * turns the picture once into a cairo surface (the drag icon) and a pixbuf (the data handed to
 * targets) and connects three widget signals to itself. Run then starts the drag and spins a
 * nested main loop until "drag-end" quits it. The handlers share drag_, failed_, ended_ and loop_
 * with Run, which reads them after the loop to turn the target's action into a DROPEFFECT limited
 * to the allowed ones.
 */
#include "ui/platform/gtk/gtk_drag_source.h"

#include <cstring>

#include "ui/platform/gtk/gtk_holders.h"

namespace Nimbo {

namespace {

GtkDragSource* Self(gpointer self) {
  return static_cast<GtkDragSource*>(self);
}

// Maps each DROPEFFECT bit to its GDK action bit and drops other bits; COPY|MOVE gives
// GDK_ACTION_COPY|GDK_ACTION_MOVE. The mask is built in an int because OR of enum values yields an
// int.
GdkDragAction ActionsOf(DWORD effects) {
  int actions = 0;
  if (effects & DROPEFFECT_COPY) actions |= GDK_ACTION_COPY;
  if (effects & DROPEFFECT_MOVE) actions |= GDK_ACTION_MOVE;
  if (effects & DROPEFFECT_LINK) actions |= GDK_ACTION_LINK;
  return static_cast<GdkDragAction>(actions);
}

// Takes one selected action; a combined mask or any other action falls to DROPEFFECT_NONE.
DWORD EffectOf(GdkDragAction action) {
  switch (action) {
    case GDK_ACTION_COPY:
      return DROPEFFECT_COPY;
    case GDK_ACTION_MOVE:
      return DROPEFFECT_MOVE;
    case GDK_ACTION_LINK:
      return DROPEFFECT_LINK;
    default:
      return DROPEFFECT_NONE;
  }
}

// A cairo image of the picture's pixels (premultiplied ARGB32 both).
CairoSurfacePtr SurfaceOf(const DragDropBitmap& picture) {
  // Rows are copied one at a time because cairo's stride can be wider than width times four bytes;
  // cairo requires the flush before writing its data directly and the mark_dirty after.
  CairoSurfacePtr image(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height));
  cairo_surface_t* surface = image.get();
  cairo_surface_flush(surface);
  auto* rows = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(rows + size_t(y) * size_t(stride),
                &picture.pixels[size_t(y) * size_t(picture.width)],
                size_t(picture.width) * sizeof(uint32_t));
  cairo_surface_mark_dirty(surface);
  return image;
}

}  // namespace

// pixbuf_ is read from surface_ after SurfaceOf filled it, which relies on surface_ being declared
// before pixbuf_; it is null when the conversion fails, which Run checks.
GtkDragSource::GtkDragSource(GtkWidget* widget, const DragDropBitmap& picture)
    : widget_(GObjectPtr<GtkWidget>::Share(widget)),
      surface_(SurfaceOf(picture)),
      pixbuf_(gdk_pixbuf_get_from_surface(surface_.get(), 0, 0, picture.width, picture.height)) {
  g_signal_connect(widget_.get(), "drag-data-get", G_CALLBACK(OnDataGet), this);
  g_signal_connect(widget_.get(), "drag-failed", G_CALLBACK(OnFailed), this);
  g_signal_connect(widget_.get(), "drag-end", G_CALLBACK(OnEnd), this);
}

GtkDragSource::~GtkDragSource() {
  g_signal_handlers_disconnect_by_data(widget_.get(), this);
}

DWORD GtkDragSource::Run(GtkWidget* widget, const GdkEvent* trigger, GMainContext* context,
                         const DragDropBitmap& picture, DWORD allowed) {
  // The source stays on the stack through the nested loop, and its destructor disconnects the
  // handlers before Run returns.
  GtkDragSource source(widget, picture);
  if (!source.pixbuf_) return DROPEFFECT_NONE;
  const TargetListPtr targets(gtk_target_list_new(nullptr, 0));
  // image/png goes first so targets see it as the preferred type; the image targets added after
  // are those GdkPixbuf can write.
  gtk_target_list_add(targets.get(), gdk_atom_intern_static_string("image/png"), 0, 0);
  gtk_target_list_add_image_targets(targets.get(), 0, TRUE);
  GdkDragContext* drag = gtk_drag_begin_with_coordinates(widget, targets.get(), ActionsOf(allowed),
                                                         1, const_cast<GdkEvent*>(trigger), -1, -1);
  if (drag == nullptr) return DROPEFFECT_NONE;
  // drag_ is only set after the drag began, so OnEnd accepts any context while it is still null.
  source.drag_ = GObjectPtr<GdkDragContext>::Share(drag);
  // The picture follows the pointer by its centre.
  cairo_surface_set_device_offset(source.surface_.get(), -picture.width / 2.0,
                                  -picture.height / 2.0);
  gtk_drag_set_icon_surface(drag, source.surface_.get());
  // The drag may already have ended during gtk_drag_begin; a loop started then would never be
  // quit.
  if (!source.ended_) {
    source.loop_.reset(g_main_loop_new(context, FALSE));
    g_main_loop_run(source.loop_.get());
  }
  if (source.failed_) return DROPEFFECT_NONE;
  // The target's chosen action is masked by `allowed`, so an effect the caller did not offer is
  // never reported.
  return EffectOf(gdk_drag_context_get_selected_action(drag)) & allowed;
}

void GtkDragSource::OnDataGet(GtkWidget*, GdkDragContext* context, GtkSelectionData* selection,
                              guint, guint, gpointer self) {
  GtkDragSource& source = *Self(self);
  // The widget can take part in other drags; only ours gets the picture.
  if (context != source.drag_.get()) return;
  // Encodes the picture in the type the target asked for.
  gtk_selection_data_set_pixbuf(selection, source.pixbuf_.get());
}

gboolean GtkDragSource::OnFailed(GtkWidget*, GdkDragContext* context, GtkDragResult,
                                 gpointer self) {
  GtkDragSource& source = *Self(self);
  if (context != source.drag_.get()) return FALSE;
  source.failed_ = true;
  // TRUE tells GTK the failure was handled.
  return TRUE;  // no animation back to the source
}

void GtkDragSource::OnEnd(GtkWidget*, GdkDragContext* context, gpointer self) {
  GtkDragSource& source = *Self(self);
  if (source.drag_ && context != source.drag_.get()) return;
  source.ended_ = true;
  if (source.loop_) g_main_loop_quit(source.loop_.get());
}

}  // namespace Nimbo
