// The native side of an "Edit" window: a frameless GtkEntry in the child area of its
// top-level window. GTK does the typing, caret, selection and clipboard; keys reach the
// entry only after the window procedures passed them on (HandleKey), so a procedure
// that consumes a key (return, Tab) keeps it from the entry.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "ui/platform/gtk/gtk_child_widget.h"
#include "ui/platform/gtk/gtk_editor_keys.h"
#include "ui/platform/gtk/gtk_holders.h"

namespace Nimbo {

class GtkNativeEdit final : public GtkChildWidget<NativeEdit>, public GtkEditorKeys {
 public:
  GtkNativeEdit(GtkPlatform& platform, HWND edit, GtkWidget* childArea);
  ~GtkNativeEdit() override;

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
  void SetPasswordChar(wchar_t mask) override;
  void SetAlignment(DWORD alignment) override;
  void SetFont(const std::string& pangoDescription) override;
  void SetMargins(int left, int right) override;
  void SetColors(uint32_t text, uint32_t background) override;
  void PressAt(POINT point) override;
  void HandleKey(const MSG& message) override;

 private:
  GtkEntry* Entry() const { return GTK_ENTRY(ChildWidget()); }
  GtkEditable* Editable() const { return GTK_EDITABLE(ChildWidget()); }
  // Runs an edit of the text and reports one change when the text differs after it.
  template <typename Edit>
  void EditAsUser(Edit&& edit);
  void ApplyStyle();

  static void OnChanged(GtkEditable* editable, gpointer self);
  static void OnInsertText(GtkEditable* editable, const gchar* text, gint length, gint* position,
                           gpointer self);

  GObjectPtr<GtkCssProvider> style_;
  int quietChanges_ = 0;
  std::string font_;
  int leftMargin_ = 0;
  int rightMargin_ = 0;
  uint32_t textColor_ = 0;
  uint32_t backgroundColor_ = 0;
};

}  // namespace Nimbo
