// The native side of a multi-line "Edit" window (ES_MULTILINE): a frameless GtkTextView
// in a scrolled window in the child area of its top-level window. Its lines wrap at the
// width and scroll up and down; GTK does the typing, caret, selection and clipboard.
// Keys reach it only after the window procedures passed them on (HandleKey), as for
// the single-line field; a text area masks no password.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "ui/platform/gtk/gtk_child_widget.h"
#include "ui/platform/gtk/gtk_editor_keys.h"
#include "ui/platform/gtk/gtk_holders.h"

namespace Nimbo {

class GtkNativeTextArea final : public GtkChildWidget<NativeEdit>, public GtkEditorKeys {
 public:
  GtkNativeTextArea(GtkPlatform& platform, HWND edit, GtkWidget* childArea);
  ~GtkNativeTextArea() override;

  // --- GtkEditorKeys ---
  GdkRectangle CaretArea() const override;
  bool IsEditable() const override;
  void TypeText(const std::string& utf8) override;

  // --- NativeChild ---
  void Focus() override;

  // --- NativeEdit ---
  void SetText(std::wstring_view text) override;
  std::wstring Text() const override;
  void SetSelection(int start, int end) override;
  void GetSelection(int* start, int* end) const override;
  void ReplaceSelection(std::wstring_view text) override;
  void SetLimit(int maxChars) override;
  void SetReadOnly(bool readOnly) override;
  // A text area shows its text; the mask is ignored.
  void SetPasswordChar(wchar_t mask) override;
  void SetAlignment(DWORD alignment) override;
  void SetFont(const std::string& pangoDescription) override;
  void SetMargins(int left, int right) override;
  void SetColors(uint32_t text, uint32_t background) override;
  void PressAt(POINT point) override;
  void HandleKey(const MSG& message) override;

 private:
  GtkTextView* View() const { return view_; }
  GtkTextBuffer* Buffer() const { return gtk_text_view_get_buffer(view_); }
  std::string Utf8Text() const;
  void ApplyStyle();

  static void OnChanged(GtkTextBuffer* buffer, gpointer self);
  static void OnInsertText(GtkTextBuffer* buffer, GtkTextIter* location, const gchar* text,
                           gint length, gpointer self);

  GtkTextView* view_;  // owned by the scrolled window
  GObjectPtr<GtkCssProvider> style_;
  int quietChanges_ = 0;
  std::string font_;
  uint32_t textColor_ = 0;
  uint32_t backgroundColor_ = 0;
};

}  // namespace Nimbo
