/*
 * Turns a widget into a drop site and translates GTK's drag-destination signals into the sink's
 * enter, over, leave and drop calls. The constructor registers a target list of image types (info
 * kImage) and URI lists (info kFiles) without default handling, so every status and finish call is
 * made here. inside_ holds the drag context the sink believes is over the window; motion from a
 * different context ends the old one and enters the new. GTK emits "drag-leave" just before
 * "drag-drop", so the leave waits in an idle source that motion or a drop cancels. A drop asks for
 * data asynchronously, and the sink hears OnDrop only when "drag-data-received" brings a non-empty
 * picture or file list.
 */
#include "ui/platform/gtk/gtk_drop_target.h"

#include <string>

#include "ui/base/text_encoding.h"
#include "ui/platform/gtk/gtk_input.h"

namespace Nimbo {

namespace {

GtkDropTarget* Self(gpointer self) {
  return static_cast<GtkDropTarget*>(self);
}

DWORD EffectsOf(GdkDragAction actions) {
  DWORD effects = DROPEFFECT_NONE;
  if (actions & GDK_ACTION_COPY) effects |= DROPEFFECT_COPY;
  if (actions & GDK_ACTION_MOVE) effects |= DROPEFFECT_MOVE;
  if (actions & GDK_ACTION_LINK) effects |= DROPEFFECT_LINK;
  return effects;
}

// Chooses one action, preferring copy, then move, then link: COPY|MOVE gives GDK_ACTION_COPY; 0
// refuses the drop in gdk_drag_status.
GdkDragAction ActionOf(DWORD effect) {
  if (effect & DROPEFFECT_COPY) return GDK_ACTION_COPY;
  if (effect & DROPEFFECT_MOVE) return GDK_ACTION_MOVE;
  if (effect & DROPEFFECT_LINK) return GDK_ACTION_LINK;
  return static_cast<GdkDragAction>(0);
}

// The pixels of a picture as premultiplied ARGB32.
DragDropBitmap BitmapOf(GdkPixbuf* pixbuf) {
  DragDropBitmap bitmap;
  bitmap.width = gdk_pixbuf_get_width(pixbuf);
  bitmap.height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guint8* rows = gdk_pixbuf_read_pixels(pixbuf);
  // Only 8-bit RGB or RGBA layouts are read; any other layout or a zero size gives an empty
  // bitmap, which OnDataReceived treats as no data.
  if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels < 3 || bitmap.IsEmpty())
    return DragDropBitmap{};
  bitmap.pixels.resize(size_t(bitmap.width) * size_t(bitmap.height));
  for (int y = 0; y < bitmap.height; ++y) {
    const guint8* source = rows + size_t(y) * size_t(stride);
    for (int x = 0; x < bitmap.width; ++x, source += channels) {
      // Without an alpha channel every pixel is opaque.
      const uint32_t a = alpha ? source[3] : 255;
      // Rounds to nearest: c = 200, a = 128 gives (25600 + 127) / 255 = 100.
      const auto premultiply = [a](uint32_t c) { return (c * a + 127) / 255; };
      // The pixbuf's bytes come as R, G, B and maybe A, packed here as A R G B in one 32-bit
      // value.
      bitmap.pixels[size_t(y) * size_t(bitmap.width) + size_t(x)] =
          (a << 24) | (premultiply(source[0]) << 16) | (premultiply(source[1]) << 8) |
          premultiply(source[2]);
    }
  }
  return bitmap;
}

std::vector<std::wstring> FilesOf(GtkSelectionData* selection) {
  std::vector<std::wstring> files;
  const GStrvPtr uris(gtk_selection_data_get_uris(selection));
  // A selection that holds no URI list gives null, and the loop runs zero times.
  for (gchar** uri = uris.get(); uri != nullptr && *uri != nullptr; ++uri) {
    const GCharPtr path(g_filename_from_uri(*uri, nullptr, nullptr));
    // URIs without a local file name, such as http ones, give null and are skipped.
    if (path) files.push_back(Utf8ToWide(path.get()));
  }
  return files;
}

}  // namespace

GtkDropTarget::GtkDropTarget(PlatformEventSink& sink, HWND window, GtkWidget* widget)
    : sink_(sink), window_(window), widget_(widget), targets_(gtk_target_list_new(nullptr, 0)) {
  // Image types GdkPixbuf can read, tagged kImage; URI lists are tagged kFiles, and TargetOf
  // compares these tags.
  gtk_target_list_add_image_targets(targets_.get(), kImage, FALSE);
  gtk_target_list_add_uri_targets(targets_.get(), kFiles);
  // No default handling: the shared code decides every motion and the drop.
  gtk_drag_dest_set(
      widget_, static_cast<GtkDestDefaults>(0), nullptr, 0,
      static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
  // Replaces the empty list passed to gtk_drag_dest_set.
  gtk_drag_dest_set_target_list(widget_, targets_.get());
  g_signal_connect(widget_, "drag-motion", G_CALLBACK(OnMotion), this);
  g_signal_connect(widget_, "drag-leave", G_CALLBACK(OnLeave), this);
  g_signal_connect(widget_, "drag-drop", G_CALLBACK(OnDrop), this);
  g_signal_connect(widget_, "drag-data-received", G_CALLBACK(OnDataReceived), this);
}

GtkDropTarget::~GtkDropTarget() {
  // A pending idle leave must go first, or ReportLeave would run on a destroyed object.
  CancelPendingLeave();
  g_signal_handlers_disconnect_by_data(widget_, this);
  gtk_drag_dest_unset(widget_);
}

DropOffer GtkDropTarget::OfferOf(GdkDragContext* context) const {
  return DropOffer{TargetOf(context, kImage) != GDK_NONE, TargetOf(context, kFiles) != GDK_NONE};
}

GdkAtom GtkDropTarget::TargetOf(GdkDragContext* context, TargetKind kind) const {
  // Walks the drag's targets in the source's order, so the first match is the source's preferred
  // type of that kind.
  for (GList* item = gdk_drag_context_list_targets(context); item != nullptr; item = item->next) {
    const GdkAtom target = GDK_POINTER_TO_ATOM(item->data);
    guint info = 0;
    if (gtk_target_list_find(targets_.get(), target, &info) && info == kind) return target;
  }
  return GDK_NONE;
}

POINT GtkDropTarget::ScreenPoint(int x, int y) const {
  int originX = 0;
  int originY = 0;
  // Drag coordinates are relative to the widget's window; while it has no window the origin stays
  // 0,0.
  if (GdkWindow* native = gtk_widget_get_window(widget_))
    gdk_window_get_origin(native, &originX, &originY);
  return POINT{originX + x, originY + y};
}

// Reads the pointer's modifiers at this moment because drag signals carry none; 0 while the widget
// has no window.
DWORD GtkDropTarget::KeyState() const {
  GdkWindow* native = gtk_widget_get_window(widget_);
  if (native == nullptr) return 0;
  GdkDevice* pointer =
      gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
  GdkModifierType state{};
  gdk_window_get_device_position(native, pointer, nullptr, nullptr, &state);
  return static_cast<DWORD>(MouseKeyStateOf(state));
}

void GtkDropTarget::CancelPendingLeave() {
  if (leaveSource_ != 0) g_source_remove(leaveSource_);
  // Zeroing makes later calls do nothing, since a removed source id must not be removed again.
  leaveSource_ = 0;
}

gboolean GtkDropTarget::OnMotion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time,
                                 gpointer self) {
  GtkDropTarget& target = *Self(self);
  // Motion after a leave means the drag is still here, so the pending leave is dropped and the
  // sink sees no leave and enter pair.
  target.CancelPendingLeave();
  const DropOffer offer = target.OfferOf(context);
  // A drag with neither kind is refused without telling the sink.
  if (!offer.bitmap && !offer.files) {
    gdk_drag_status(context, static_cast<GdkDragAction>(0), time);
    return TRUE;
  }
  const DWORD allowed = EffectsOf(gdk_drag_context_get_actions(context));
  const POINT screen = target.ScreenPoint(x, y);
  DWORD effect = DROPEFFECT_NONE;
  // A new context ends the one the sink knew, then enters; both enter and over answer the effect.
  if (target.inside_ != context) {
    if (target.inside_ != nullptr) target.sink_.OnDragLeave(target.window_);
    target.inside_ = context;
    effect = target.sink_.OnDragEnter(target.window_, offer, target.KeyState(), screen, allowed);
  } else {
    effect = target.sink_.OnDragOver(target.window_, target.KeyState(), screen, allowed);
  }
  gdk_drag_status(context, ActionOf(effect), time);
  return TRUE;
}

void GtkDropTarget::OnLeave(GtkWidget*, GdkDragContext*, guint, gpointer self) {
  GtkDropTarget& target = *Self(self);
  // GTK says "leave" right before a drop too: report it only when no drop follows.
  if (target.inside_ != nullptr && target.leaveSource_ == 0)
    target.leaveSource_ = g_idle_add(ReportLeave, self);
}

gboolean GtkDropTarget::ReportLeave(gpointer self) {
  GtkDropTarget& target = *Self(self);
  // Cleared before anything else, since returning G_SOURCE_REMOVE destroys the source and its id
  // must not be removed later.
  target.leaveSource_ = 0;
  if (target.inside_ != nullptr) {
    target.inside_ = nullptr;
    target.sink_.OnDragLeave(target.window_);
  }
  return G_SOURCE_REMOVE;
}

gboolean GtkDropTarget::OnDrop(GtkWidget* widget, GdkDragContext* context, gint x, gint y,
                               guint time, gpointer self) {
  GtkDropTarget& target = *Self(self);
  target.CancelPendingLeave();
  // A picture is preferred over files when the drag offers both.
  GdkAtom wanted = target.TargetOf(context, kImage);
  if (wanted == GDK_NONE) wanted = target.TargetOf(context, kFiles);
  // Nothing usable, or a drag the sink never entered: any entered drag is left and the drop
  // declined.
  if (wanted == GDK_NONE || target.inside_ != context) {
    if (target.inside_ != nullptr) target.sink_.OnDragLeave(target.window_);
    target.inside_ = nullptr;
    gtk_drag_finish(context, FALSE, FALSE, time);
    return TRUE;
  }
  // Kept for OnDataReceived, which runs later when the data arrives.
  target.dropPoint_ = target.ScreenPoint(x, y);
  gtk_drag_get_data(widget, context, wanted, time);
  return TRUE;
}

void GtkDropTarget::OnDataReceived(GtkWidget*, GdkDragContext* context, gint, gint,
                                   GtkSelectionData* selection, guint info, guint time,
                                   gpointer self) {
  GtkDropTarget& target = *Self(self);
  // Only data for the drag this window took; clearing inside_ ignores a second delivery.
  if (target.inside_ != context) return;
  target.inside_ = nullptr;
  DropData data;
  // `info` is the tag the target list gave the requested type, so it tells which kind arrived.
  if (info == kImage) {
    if (const GObjectPtr<GdkPixbuf> pixbuf(gtk_selection_data_get_pixbuf(selection)); pixbuf)
      data.bitmap = BitmapOf(pixbuf.get());
  } else {
    data.files = FilesOf(selection);
  }
  DWORD effect = DROPEFFECT_NONE;
  // Empty data ends with a leave, so every enter the sink saw ends in a leave or a drop.
  if (!data.bitmap.IsEmpty() || !data.files.empty()) {
    const DWORD allowed = EffectsOf(gdk_drag_context_get_actions(context));
    effect =
        target.sink_.OnDrop(target.window_, data, target.KeyState(), target.dropPoint_, allowed);
  } else {
    target.sink_.OnDragLeave(target.window_);
  }
  // Success when the sink took any effect; the delete flag, set only for a move, asks the source
  // to delete its data.
  gtk_drag_finish(context, effect != DROPEFFECT_NONE, effect == DROPEFFECT_MOVE, time);
}

}  // namespace Nimbo
