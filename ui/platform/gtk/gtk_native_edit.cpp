/*
 * A single-line GtkEntry backs an edit control, styled by one CSS provider rebuilt from font,
 * margins and colours. The entry's changes reach the sink through OnChanged unless quietChanges_
 * is raised: SetText stays silent, while TypeText runs in EditAsUser, which reports once if the
 * text really changed. The insert-text handler keeps text under limit_ through KeepWithinLimit.
 * GTK's editable calls count characters while the entry's layout uses byte indexes, so CaretArea
 * and PressAt convert between the two.
 */
#include "ui/platform/gtk/gtk_native_edit.h"

#include <pango/pango.h>

#include <algorithm>
#include <cstdio>

#include "ui/base/text_encoding.h"
#include "ui/base/win_constants.h"
#include "ui/platform/gtk/gtk_css.h"

namespace Nimbo {

namespace {

GtkNativeEdit* Self(gpointer self) {
  return static_cast<GtkNativeEdit*>(self);
}

}  // namespace

GtkNativeEdit::GtkNativeEdit(GtkPlatform& platform, HWND edit, GtkWidget* childArea)
    : GtkChildWidget(platform, edit, childArea, gtk_entry_new()),
      GtkEditorKeys(ChildWidget()),
      style_(gtk_css_provider_new()) {
  gtk_entry_set_has_frame(Entry(), FALSE);
  // Keys reach the entry through the window's input method; an input context of its own
  // would be a second focused one.
  g_object_set(ChildWidget(), "im-module", "gtk-im-context-none", nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(ChildWidget()),
                                 GTK_STYLE_PROVIDER(style_.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  ApplyStyle();
  g_signal_connect(ChildWidget(), "changed", G_CALLBACK(OnChanged), this);
  g_signal_connect(ChildWidget(), "insert-text", G_CALLBACK(OnInsertText), this);
}

GtkNativeEdit::~GtkNativeEdit() {
  g_signal_handlers_disconnect_by_data(ChildWidget(), this);
}

// Caret character offset to byte index, then to layout index (the shown layout can differ from the
// text), then to pango's cursor in Pango units, shifted by the layout's offsets into widget
// coordinates; width 1, height at least 1.
GdkRectangle GtkNativeEdit::CaretArea() const {
  GtkEntry* entry = Entry();
  gint offsetX = 0;
  gint offsetY = 0;
  gtk_entry_get_layout_offsets(entry, &offsetX, &offsetY);
  const char* text = gtk_entry_get_text(entry);
  const gint caret = gtk_editable_get_position(GTK_EDITABLE(entry));
  const auto textIndex = static_cast<gint>(g_utf8_offset_to_pointer(text, caret) - text);
  PangoRectangle cursor{};
  pango_layout_get_cursor_pos(gtk_entry_get_layout(entry),
                              gtk_entry_text_index_to_layout_index(entry, textIndex), &cursor,
                              nullptr);
  return GdkRectangle{offsetX + PANGO_PIXELS(cursor.x), offsetY + PANGO_PIXELS(cursor.y), 1,
                      std::max(1, PANGO_PIXELS(cursor.height))};
}

void GtkNativeEdit::Focus() {
  platform_.MoveFocusQuietly([this] { gtk_entry_grab_focus_without_selecting(Entry()); });
}

void GtkNativeEdit::SetText(std::wstring_view text) {
  // quietChanges_ holds back the change report and settingText_ lets the text past the limit.
  ++quietChanges_;
  settingText_ = true;
  gtk_entry_set_text(Entry(), WideToUtf8(text).c_str());
  settingText_ = false;
  --quietChanges_;
}

std::wstring GtkNativeEdit::Text() const {
  return Utf8ToWide(gtk_entry_get_text(Entry()));
}

void GtkNativeEdit::SetSelection(int start, int end) {
  const int length = gtk_entry_get_text_length(Entry());
  // A negative start clears the selection and keeps the caret.
  if (start < 0) {
    const int caret = gtk_editable_get_position(Editable());
    gtk_editable_select_region(Editable(), caret, caret);
    return;
  }
  // A negative or too large end means the end of the text: (2, -1) on 5 characters selects 2 to 5.
  if (end < 0 || end > length) end = length;
  gtk_editable_select_region(Editable(), std::min(start, length), end);
}

void GtkNativeEdit::GetSelection(int* start, int* end) const {
  gint from = 0;
  gint to = 0;
  // With no selection both bounds are the caret.
  if (!gtk_editable_get_selection_bounds(Editable(), &from, &to))
    from = to = gtk_editable_get_position(Editable());
  if (start != nullptr) *start = from;
  if (end != nullptr) *end = to;
}

void GtkNativeEdit::ReplaceSelection(std::wstring_view text) {
  // Goes through TypeText so the limit applies and one change is reported.
  TypeText(WideToUtf8(text));
}

void GtkNativeEdit::SetLimit(int maxChars) {
  // Negative values become 0, which means no limit.
  limit_ = std::max(0, maxChars);
}

void GtkNativeEdit::SetReadOnly(bool readOnly) {
  gtk_editable_set_editable(Editable(), !readOnly);
}

void GtkNativeEdit::SetPasswordChar(wchar_t mask) {
  if (mask == 0) {
    gtk_entry_set_visibility(Entry(), TRUE);
    return;
  }
  gtk_entry_set_invisible_char(Entry(), static_cast<gunichar>(mask));
  gtk_entry_set_visibility(Entry(), FALSE);
}

void GtkNativeEdit::SetAlignment(DWORD alignment) {
  float x = 0.0f;
  // ES_CENTER wins over ES_RIGHT; with neither, text aligns left.
  if (alignment & ES_CENTER) {
    x = 0.5f;
  } else if (alignment & ES_RIGHT) {
    x = 1.0f;
  }
  gtk_entry_set_alignment(Entry(), x);
}

void GtkNativeEdit::SetFont(const std::string& pangoDescription) {
  font_ = pangoDescription;
  ApplyStyle();
}

void GtkNativeEdit::SetMargins(int left, int right) {
  leftMargin_ = std::max(0, left);
  rightMargin_ = std::max(0, right);
  ApplyStyle();
}

void GtkNativeEdit::SetColors(uint32_t text, uint32_t background) {
  textColor_ = text;
  backgroundColor_ = background;
  ApplyStyle();
}

void GtkNativeEdit::PressAt(POINT point) {
  PangoLayout* layout = gtk_entry_get_layout(Entry());
  gint offsetX = 0;
  gint offsetY = 0;
  gtk_entry_get_layout_offsets(Entry(), &offsetX, &offsetY);
  int index = 0;
  int trailing = 0;
  // The point is in widget coordinates; the layout offsets move it into layout space, scaled to
  // Pango units.
  pango_layout_xy_to_index(layout, (point.x - offsetX) * PANGO_SCALE,
                           (point.y - offsetY) * PANGO_SCALE, &index, &trailing);
  const char* shown = pango_layout_get_text(layout);
  // `trailing` counts characters past the index, so the pointer steps over them to the nearest
  // edge; the layout index then becomes a text index and a character offset for the caret.
  const int layoutIndex =
      static_cast<int>(g_utf8_offset_to_pointer(shown + index, trailing) - shown);
  const char* text = gtk_entry_get_text(Entry());
  const int textIndex = gtk_entry_layout_index_to_text_index(Entry(), layoutIndex);
  const auto caret = static_cast<int>(g_utf8_pointer_to_offset(text, text + textIndex));
  gtk_editable_select_region(Editable(), caret, caret);
}

void GtkNativeEdit::HandleKey(const MSG& message) {
  HandleKeyMessage(message);
}

bool GtkNativeEdit::IsEditable() const {
  return gtk_editable_get_editable(Editable());
}

void GtkNativeEdit::TypeText(const std::string& utf8) {
  // The selection is deleted, then the text inserted at the caret through "insert-text", so the
  // limit applies; insert advances `position` past the new text, where the caret goes.
  EditAsUser([&] {
    gtk_editable_delete_selection(Editable());
    gint position = gtk_editable_get_position(Editable());
    gtk_editable_insert_text(Editable(), utf8.c_str(), static_cast<gint>(utf8.size()), &position);
    gtk_editable_set_position(Editable(), position);
  });
}

template <typename Edit>
void GtkNativeEdit::EditAsUser(Edit&& edit) {
  // Copied because the entry's text pointer does not survive the edit.
  const std::string before = gtk_entry_get_text(Entry());
  ++quietChanges_;
  edit();
  --quietChanges_;
  // Reported once, and only when the text changed, as when typing replaces a selection with the
  // same text.
  if (before != gtk_entry_get_text(Entry())) platform_.Sink().OnEditChanged(child_);
}

void GtkNativeEdit::ApplyStyle() {
  // Padding runs top, right, bottom, left, so the right margin comes before the left.
  std::string css =
      "entry { min-height: 0; min-width: 0; margin: 0; border: none; border-radius: 0; "
      "box-shadow: none; outline: none; background-image: none; padding: 0 " +
      std::to_string(rightMargin_) + "px 0 " + std::to_string(leftMargin_) + "px;";
  // A colour whose top byte is 0 is left out and the theme's colour stays.
  if (textColor_ >> 24) css += "color: " + CssColor(textColor_) + ";";
  if (backgroundColor_ >> 24) css += "background-color: " + CssColor(backgroundColor_) + ";";
  css += CssFont(font_) + "}";
  gtk_css_provider_load_from_data(style_.get(), css.c_str(), -1, nullptr);
}

void GtkNativeEdit::OnChanged(GtkEditable*, gpointer self) {
  GtkNativeEdit& edit = *Self(self);
  // Edits made by SetText and EditAsUser raise quietChanges_ and are not reported here.
  if (edit.quietChanges_ == 0) edit.platform_.Sink().OnEditChanged(edit.child_);
}

void GtkNativeEdit::OnInsertText(GtkEditable* editable, const gchar* text, gint length,
                                 gint* position, gpointer self) {
  GtkNativeEdit& edit = *Self(self);
  // The handler passes itself so KeepWithinLimit can block it while inserting the part that fits;
  // the held length is in characters.
  edit.KeepWithinLimit(
      editable, G_CALLBACK(OnInsertText), text, length, gtk_entry_get_text_length(edit.Entry()),
      [&](gint bytes) { gtk_editable_insert_text(editable, text, bytes, position); });
}

}  // namespace Nimbo
