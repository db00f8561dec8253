/*
 * Ties a native editor to its focus widget and holds its key presses until the window procedures
 * settle them. The constructor stores the object as data on the focus widget so FromWidget finds
 * it from the focused widget; the destructor clears it. RecordKey queues a copy of each key event;
 * when a key message comes back through HandleKeyMessage, ReplayKey sends the matching event to
 * the widget and drops every earlier entry as consumed. FittingBytes backs the character limit
 * that KeepWithinLimit enforces in the editors' insert handlers.
 */
#include "ui/platform/gtk/gtk_editor_keys.h"

#include <algorithm>

#include "ui/base/gobject_ptr.h"
#include "ui/base/text_encoding.h"
#include "ui/base/win_constants.h"

namespace Nimbo {

namespace {

constexpr char kEditorKey[] = "nimbo-native-editor";
// Keys recorded but never passed on (consumed by a procedure) are dropped beyond this.
constexpr size_t kMaxPendingKeys = 64;

}  // namespace

GtkEditorKeys::GtkEditorKeys(GtkWidget* focusWidget) : focusWidget_(focusWidget) {
  g_object_set_data(G_OBJECT(focusWidget_), kEditorKey, this);
}

GtkEditorKeys::~GtkEditorKeys() {
  g_object_set_data(G_OBJECT(focusWidget_), kEditorKey, nullptr);
}

GtkEditorKeys* GtkEditorKeys::FromWidget(GtkWidget* widget) {
  return static_cast<GtkEditorKeys*>(g_object_get_data(G_OBJECT(widget), kEditorKey));
}

gint GtkEditorKeys::FittingBytes(gpointer emitter, const gchar* text, gint length,
                                 glong heldChars) {
  // No limit, or text set by the program: everything goes in.
  if (limit_ == 0 || settingText_) return -1;
  // Counts characters, not bytes; room is negative when the widget already holds more than the
  // limit.
  const glong room = limit_ - heldChars;
  // Limit 10, 8 held, 3 characters arriving: room 2, so the emission stops and the bytes of the
  // first 2 characters are returned.
  if (g_utf8_strlen(text, length) <= room) return -1;
  // Too long: what fits goes in instead.
  g_signal_stop_emission_by_name(emitter, "insert-text");
  gtk_widget_error_bell(focusWidget_);
  if (room <= 0) return 0;
  return static_cast<gint>(g_utf8_offset_to_pointer(text, room) - text);
}

void GtkEditorKeys::RecordKey(int virtualKey, bool down, const GdkEventKey* event) {
  // Copied because GDK's event is only valid during the signal that delivered it.
  GdkEventPtr copy(event != nullptr ? gdk_event_copy(reinterpret_cast<const GdkEvent*>(event))
                                    : nullptr);
  pendingKeys_.push_back(PendingKey{virtualKey, down, std::move(copy)});
  // The oldest entries are dropped first.
  while (pendingKeys_.size() > kMaxPendingKeys)
    pendingKeys_.pop_front();
}

void GtkEditorKeys::ReplayKey(int virtualKey, bool down) {
  const auto match = std::find_if(
      pendingKeys_.begin(), pendingKeys_.end(),
      [&](const PendingKey& key) { return key.virtualKey == virtualKey && key.down == down; });
  if (match == pendingKeys_.end()) return;
  const GdkEventPtr event = std::move(match->event);
  // The matched entry and all before it leave the queue, in recording order.
  pendingKeys_.erase(pendingKeys_.begin(), match + 1);
  // Entries from input-method text have no event and are consumed without replay.
  if (!event) return;
  // The widget's reaction may end this editor (a change handler can close it).
  const auto widget = GObjectPtr<GtkWidget>::Share(focusWidget_);
  gtk_widget_event(widget.get(), event.get());
}

void GtkEditorKeys::HandleKeyMessage(const MSG& message) {
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      ReplayKey(static_cast<int>(message.wParam), true);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      ReplayKey(static_cast<int>(message.wParam), false);
      break;
    case WM_CHAR:
    case WM_IME_CHAR: {
      // Control characters (return, Tab, backspace...) did their work as keys.
      const auto character = static_cast<wchar_t>(message.wParam);
      if (character < 0x20 || character == 0x7F) break;
      if (!IsEditable()) {
        gtk_widget_error_bell(focusWidget_);
        break;
      }
      TypeText(WideToUtf8(std::wstring_view(&character, 1)));
      break;
    }
    default:
      break;
  }
}

}  // namespace Nimbo
