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

 private:
  struct PendingKey {
    int virtualKey;
    bool down;
    GdkEventPtr event;  // null when there is nothing to replay
  };

  GtkWidget* focusWidget_;
  std::deque<PendingKey> pendingKeys_;
};

}  // namespace Nimbo
