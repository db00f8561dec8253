/*
 * Wraps a GtkTextView, built inside a scrolled window that only scrolls vertically, as the native
 * multi-line edit, converting between the wide strings of the NativeEdit calls and the buffer's
 * UTF-8. Edits made by the program through SetText and TypeText raise quietChanges_ so the
 * buffer's "changed" handler stays silent, and TypeText then reports a single OnEditChanged only
 * when the text really differs. Every insertion into the buffer passes through OnInsertText, which
 * hands it to KeepWithinLimit with the current character count. Font and colours are kept in
 * fields and rebuilt into one CSS provider by ApplyStyle whenever one of them changes.
 */
#include "ui/platform/gtk/gtk_native_text_area.h"

#include <algorithm>

#include "ui/base/text_encoding.h"
#include "ui/base/win_constants.h"
#include "ui/platform/gtk/gtk_css.h"

namespace Nimbo {

namespace {

// Recovers the area from the user-data pointer given to g_signal_connect in the constructor.
GtkNativeTextArea* Self(gpointer self) {
  return static_cast<GtkNativeTextArea*>(self);
}

// A scrolled window around a text view whose lines wrap: only up and down scroll.
GtkWidget* MakeScrolledTextView() {
  // GTK_POLICY_NEVER for the horizontal bar goes with the word-or-character wrapping below: long
  // lines, even single words wider than the view, wrap instead of needing sideways scrolling.
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                 GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_NONE);
  GtkWidget* text = gtk_text_view_new();
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(text), GTK_WRAP_WORD_CHAR);
  gtk_container_add(GTK_CONTAINER(scrolled), text);
  gtk_widget_show(text);
  return scrolled;
}

// The text view is the scrolled window's only child, added by MakeScrolledTextView.
GtkTextView* TextViewIn(GtkWidget* scrolled) {
  return GTK_TEXT_VIEW(gtk_bin_get_child(GTK_BIN(scrolled)));
}

// Counts characters, not bytes, so the result is in the same units as the offsets used by
// SetSelection and GetSelection.
int CharCount(GtkTextBuffer* buffer) {
  return gtk_text_buffer_get_char_count(buffer);
}

}  // namespace

// ChildWidget() is the scrolled window, so the view is looked up inside it both for the
// key-handling base and for view_; this works because the GtkChildWidget base is constructed
// first.
GtkNativeTextArea::GtkNativeTextArea(GtkPlatform& platform, HWND edit, GtkWidget* childArea)
    : GtkChildWidget(platform, edit, childArea, MakeScrolledTextView()),
      GtkEditorKeys(GTK_WIDGET(TextViewIn(ChildWidget()))),
      view_(TextViewIn(ChildWidget())),
      style_(gtk_css_provider_new()) {
  // Keys reach the view through the window's input method, as for the field.
  g_object_set(GTK_WIDGET(view_), "im-module", "gtk-im-context-none", nullptr);
  // The provider is attached once at application priority; later ApplyStyle calls only reload its
  // CSS.
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(view_)),
                                 GTK_STYLE_PROVIDER(style_.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  ApplyStyle();
  // Both handlers sit on the buffer rather than the view, so they also see edits made through the
  // buffer API, such as SetText and TypeText.
  g_signal_connect(Buffer(), "changed", G_CALLBACK(OnChanged), this);
  g_signal_connect(Buffer(), "insert-text", G_CALLBACK(OnInsertText), this);
}

GtkNativeTextArea::~GtkNativeTextArea() {
  // Disconnecting by user data removes both handlers at once, so neither is called with this
  // object after it is gone.
  g_signal_handlers_disconnect_by_data(Buffer(), this);
}

// The insert mark's location comes in buffer coordinates, which move with scrolling, so it is
// converted to the view's widget coordinates; the result is one pixel wide and at least one pixel
// high.
GdkRectangle GtkNativeTextArea::CaretArea() const {
  GtkTextIter caret;
  gtk_text_buffer_get_iter_at_mark(Buffer(), &caret, gtk_text_buffer_get_insert(Buffer()));
  GdkRectangle place{};
  gtk_text_view_get_iter_location(View(), &caret, &place);
  gint x = 0;
  gint y = 0;
  gtk_text_view_buffer_to_window_coords(View(), GTK_TEXT_WINDOW_WIDGET, place.x, place.y, &x, &y);
  return GdkRectangle{x, y, 1, std::max(1, place.height)};
}

void GtkNativeTextArea::Focus() {
  // Focus goes to the text view itself, not to the scrolled window that is the child widget, and
  // the grab runs inside the platform's MoveFocusQuietly.
  platform_.MoveFocusQuietly([this] { gtk_widget_grab_focus(GTK_WIDGET(View())); });
}

std::string GtkNativeTextArea::Utf8Text() const {
  GtkTextIter start;
  GtkTextIter end;
  gtk_text_buffer_get_bounds(Buffer(), &start, &end);
  // FALSE leaves hidden characters out; the returned string is newly allocated and freed after
  // copying, and a null result becomes an empty string.
  gchar* text = gtk_text_buffer_get_text(Buffer(), &start, &end, FALSE);
  std::string copy = text != nullptr ? text : "";
  g_free(text);
  return copy;
}

// gtk_text_buffer_set_text deletes and then inserts, which can emit "changed" more than once;
// quietChanges_ silences all of it, so, unlike TypeText, SetText never reports a change.
void GtkNativeTextArea::SetText(std::wstring_view text) {
  ++quietChanges_;
  settingText_ = true;
  const std::string utf8 = WideToUtf8(text);
  gtk_text_buffer_set_text(Buffer(), utf8.c_str(), static_cast<gint>(utf8.size()));
  settingText_ = false;
  --quietChanges_;
}

std::wstring GtkNativeTextArea::Text() const {
  return Utf8ToWide(Utf8Text());
}

// A negative start collapses any selection onto the caret. Otherwise offsets are clamped to the
// character count, and a negative end means the end of the text; for example start 2, end -1 on 10
// characters selects 2 to 10. `to` is passed first, so the caret lands at end and the selection
// bound at start.
void GtkNativeTextArea::SetSelection(int start, int end) {
  const int length = CharCount(Buffer());
  GtkTextIter from;
  GtkTextIter to;
  if (start < 0) {
    gtk_text_buffer_get_iter_at_mark(Buffer(), &to, gtk_text_buffer_get_insert(Buffer()));
    gtk_text_buffer_select_range(Buffer(), &to, &to);
    return;
  }
  if (end < 0 || end > length) end = length;
  gtk_text_buffer_get_iter_at_offset(Buffer(), &from, std::min(start, length));
  gtk_text_buffer_get_iter_at_offset(Buffer(), &to, end);
  gtk_text_buffer_select_range(Buffer(), &to, &from);
}

// With no selection both outputs are the caret offset; offsets are in characters, and either
// pointer may be null.
void GtkNativeTextArea::GetSelection(int* start, int* end) const {
  GtkTextIter from;
  GtkTextIter to;
  if (!gtk_text_buffer_get_selection_bounds(Buffer(), &from, &to)) {
    gtk_text_buffer_get_iter_at_mark(Buffer(), &from, gtk_text_buffer_get_insert(Buffer()));
    to = from;
  }
  if (start != nullptr) *start = gtk_text_iter_get_offset(&from);
  if (end != nullptr) *end = gtk_text_iter_get_offset(&to);
}

void GtkNativeTextArea::ReplaceSelection(std::wstring_view text) {
  // Going through TypeText means the replacement respects editability, passes the insertion check,
  // and reports at most one change.
  TypeText(WideToUtf8(text));
}

void GtkNativeTextArea::SetLimit(int maxChars) {
  // Negative values are stored as 0.
  limit_ = std::max(0, maxChars);
}

void GtkNativeTextArea::SetReadOnly(bool readOnly) {
  // The caret is hidden together with editing, so a read-only area shows no blinking cursor.
  gtk_text_view_set_editable(View(), !readOnly);
  gtk_text_view_set_cursor_visible(View(), !readOnly);
}

void GtkNativeTextArea::SetPasswordChar(wchar_t /*mask*/) {}

// ES_CENTER is tested before ES_RIGHT, so a value with both bits centres the text; with neither it
// stays left-aligned.
void GtkNativeTextArea::SetAlignment(DWORD alignment) {
  GtkJustification justification = GTK_JUSTIFY_LEFT;
  if (alignment & ES_CENTER) {
    justification = GTK_JUSTIFY_CENTER;
  } else if (alignment & ES_RIGHT) {
    justification = GTK_JUSTIFY_RIGHT;
  }
  gtk_text_view_set_justification(View(), justification);
}

void GtkNativeTextArea::SetFont(const std::string& pangoDescription) {
  font_ = pangoDescription;
  ApplyStyle();
}

void GtkNativeTextArea::SetMargins(int left, int right) {
  // Negative margins are clamped to 0 pixels.
  gtk_text_view_set_left_margin(View(), std::max(0, left));
  gtk_text_view_set_right_margin(View(), std::max(0, right));
}

void GtkNativeTextArea::SetColors(uint32_t text, uint32_t background) {
  textColor_ = text;
  backgroundColor_ = background;
  ApplyStyle();
}

// The point is in the scrolled window's coordinates; it is translated to the view and then to
// buffer coordinates so that scrolling is accounted for, and placing the cursor there also clears
// any selection.
void GtkNativeTextArea::PressAt(POINT point) {
  gint x = 0;
  gint y = 0;
  gtk_widget_translate_coordinates(ChildWidget(), GTK_WIDGET(View()), point.x, point.y, &x, &y);
  gint bufferX = 0;
  gint bufferY = 0;
  gtk_text_view_window_to_buffer_coords(View(), GTK_TEXT_WINDOW_WIDGET, x, y, &bufferX, &bufferY);
  GtkTextIter caret;
  gtk_text_view_get_iter_at_location(View(), &caret, bufferX, bufferY);
  gtk_text_buffer_place_cursor(Buffer(), &caret);
}

void GtkNativeTextArea::HandleKey(const MSG& message) {
  HandleKeyMessage(message);
}

bool GtkNativeTextArea::IsEditable() const {
  return gtk_text_view_get_editable(View());
}

// The text is compared before and after, with quietChanges_ silencing the delete and the insert,
// so one call reports at most one change and none when nothing changed, for example on a read-only
// area. Both steps take the view's editability as the default, so neither edits a read-only area.
void GtkNativeTextArea::TypeText(const std::string& utf8) {
  const std::string before = Utf8Text();
  ++quietChanges_;
  gtk_text_buffer_delete_selection(Buffer(), TRUE, gtk_text_view_get_editable(View()));
  gtk_text_buffer_insert_interactive_at_cursor(
      Buffer(), utf8.c_str(), static_cast<gint>(utf8.size()), gtk_text_view_get_editable(View()));
  --quietChanges_;
  gtk_text_view_scroll_mark_onscreen(View(), gtk_text_buffer_get_insert(Buffer()));
  if (before != Utf8Text()) platform_.Sink().OnEditChanged(child_);
}

// A colour whose top byte is zero is left out so the theme's colour applies, for example
// 0x00FF0000 is skipped while 0xFFFF0000 is written. Colours go on the inner text node and the
// font on textview. Each call replaces the provider's whole CSS.
void GtkNativeTextArea::ApplyStyle() {
  std::string css = "textview { " + CssFont(font_) + "}";
  css += "textview text {";
  if (textColor_ >> 24) css += "color: " + CssColor(textColor_) + ";";
  if (backgroundColor_ >> 24) css += "background-color: " + CssColor(backgroundColor_) + ";";
  css += "}";
  gtk_css_provider_load_from_data(style_.get(), css.c_str(), -1, nullptr);
}

// Only edits made outside SetText and TypeText are reported, because those two keep quietChanges_
// above zero while they work.
void GtkNativeTextArea::OnChanged(GtkTextBuffer*, gpointer self) {
  GtkNativeTextArea& area = *Self(self);
  if (area.quietChanges_ == 0) area.platform_.Sink().OnEditChanged(area.child_);
}

// KeepWithinLimit decides how much of the text is kept, given the buffer's character count before
// the insertion. It receives this handler's own address and a lambda that inserts the first
// `bytes` bytes of the text at the original location.
void GtkNativeTextArea::OnInsertText(GtkTextBuffer* buffer, GtkTextIter* location,
                                     const gchar* text, gint length, gpointer self) {
  GtkNativeTextArea& area = *Self(self);
  area.KeepWithinLimit(buffer, G_CALLBACK(OnInsertText), text, length, CharCount(buffer),
                       [&](gint bytes) { gtk_text_buffer_insert(buffer, location, text, bytes); });
}

}  // namespace Nimbo
