// What a top-level window needs of the native editor (field or text area) that has the
// keyboard focus: the keys it may replay once the window procedures passed them on, and
// where its caret is, for the input method's popup. The editor tags its focus widget so
// that the top level finds it from the focus.
#pragma once

#include <gtk/gtk.h>

#include <deque>
#include <string>

#include "ui/base/win_types.h"
#include "ui/platform/gtk/gtk_holders.h"

namespace Nimbo {

class GtkEditorKeys {
 public:
  GtkEditorKeys(const GtkEditorKeys&) = delete;
  GtkEditorKeys& operator=(const GtkEditorKeys&) = delete;

  // The editor whose focus widget is `widget`, or null.
  static GtkEditorKeys* FromWidget(GtkWidget* widget);

  // Remembers a key the top-level window reported while the editor had the focus;
  // `event` is null for keys the input method turned into text.
  void RecordKey(int virtualKey, bool down, const GdkEventKey* event);
  // The caret, in the coordinates of the focus widget.
  virtual GdkRectangle CaretArea() const = 0;

 protected:
  // Tags `focusWidget`, which must outlive this object.
  explicit GtkEditorKeys(GtkWidget* focusWidget);
  ~GtkEditorKeys();

  // Sends the focus widget the recorded native event of a key message the procedures
  // passed on; keys recorded before it were consumed and are dropped.
  void ReplayKey(int virtualKey, bool down);
  // A key or character message the procedures passed on: keys are replayed, printable
  // characters typed (a bell when the editor is read-only).
  void HandleKeyMessage(const MSG& message);
  virtual bool IsEditable() const = 0;
  // Types `utf8` over the selection as the keyboard would, within the limit.
  virtual void TypeText(const std::string& utf8) = 0;
  // For the editor's "insert-text" handler `handler` on `emitter` (the field or the
  // buffer), which holds `heldChars` characters: lets `text` (`length` bytes) go in when
  // it fits under the limit; else stops the emission, rings the bell and calls `insert`
  // with the bytes of the part that fits, if any, while the handler is blocked.
  template <typename Insert>
  void KeepWithinLimit(gpointer emitter, GCallback handler, const gchar* text, gint length,
                       glong heldChars, Insert&& insert) {
    const gint fitting = FittingBytes(emitter, text, length, heldChars);
    if (fitting <= 0) return;
    g_signal_handlers_block_matched(emitter, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                    reinterpret_cast<gpointer>(handler), nullptr);
    insert(fitting);
    g_signal_handlers_unblock_matched(emitter, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                      reinterpret_cast<gpointer>(handler), nullptr);
  }

  int limit_ = 0;             // characters; 0 is no limit
  bool settingText_ = false;  // WM_SETTEXT is not bound by the limit

 private:
  struct PendingKey {
    int virtualKey;
    bool down;
    GdkEventPtr event;  // null when there is nothing to replay
  };

  // The bytes of the part of `text` that fits when all of it does not (the emission is
  // then stopped and the bell rung); -1 when it fits.
  gint FittingBytes(gpointer emitter, const gchar* text, gint length, glong heldChars);

  GtkWidget* focusWidget_;
  std::deque<PendingKey> pendingKeys_;
};

}  // namespace Nimbo
