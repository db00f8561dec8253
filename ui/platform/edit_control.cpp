/*
 * Implements the built-in edit window class on top of the backend's native edit widget.
 * EditWindowProc handles every message; it first finds the window's record and its EditState, then
 * creates the native edit lazily through EnsureNativeEdit, which can fail until a host window
 * exists. Text, limit, style, password character and margins are kept on the record and in
 * EditState, so they are still there when the native edit is absent. Changes are reported to the
 * parent as WM_COMMAND notifications. The parent is asked for colours through WM_CTLCOLOREDIT when
 * the window is shown.
 */
#include "ui/platform/edit_control.h"

#include <algorithm>
#include <cwctype>

#include "ui/platform/platform_internal.h"
#include "ui/platform/window_api.h"

namespace Nimbo {
namespace {

constexpr int kDefaultLimit = 30000;
constexpr wchar_t kDefaultPasswordChar = L'*';

// Per-window edit settings, stored in the record's controlState; limit starts at kDefaultLimit and
// passwordChar 0 means none chosen yet.
struct EditState {
  int limit = kDefaultLimit;
  wchar_t passwordChar = 0;
  bool modified = false;
  int leftMargin = 0;
  int rightMargin = 0;
};

// Creates the state on first use. The static_cast holds only while an edit record's controlState
// is made nowhere but here.
EditState& StateOf(WindowRecord& record) {
  if (!record.controlState) record.controlState = std::make_shared<EditState>();
  return *static_cast<EditState*>(record.controlState.get());
}

// The window whose client area shows the edit: a child's top-level window, a popup's
// owner.
HWND HostOf(const WindowRecord& record) {
  return record.IsChild() ? TopLevelOf(record.handle) : record.owner;
}

// Pushes the style bits to the native edit. ES_PASSWORD with no character chosen picks '*' and
// keeps it in the state; clearing the style passes 0. The ES_CENTER and ES_RIGHT bits go through
// to SetAlignment as they are.
void ApplyStyle(WindowRecord& record, EditState& state) {
  NativeEdit& edit = *record.edit;
  edit.SetReadOnly((record.style & ES_READONLY) != 0);
  if (record.style & ES_PASSWORD) {
    if (!state.passwordChar) state.passwordChar = kDefaultPasswordChar;
    edit.SetPasswordChar(state.passwordChar);
  } else {
    edit.SetPasswordChar(0);
  }
  edit.SetAlignment(record.style & (ES_CENTER | ES_RIGHT));
}

// Returns the existing native edit, or tries to make one. It gives null while there is no host
// window or when the backend fails, and is tried again on the next message. A new edit gets the
// stored limit, style and enabled flag, and is then placed among the host's native children.
NativeEdit* EnsureNativeEdit(WindowRecord& record) {
  if (record.edit) return record.edit.get();
  HWND host = HostOf(record);
  if (!host) return nullptr;
  record.edit = Backend().CreateNativeEdit(record.handle, host, (record.style & ES_MULTILINE) != 0);
  if (!record.edit) return nullptr;
  record.role = NativeRole::Edit;
  EditState& state = StateOf(record);
  record.edit->SetLimit(state.limit);
  ApplyStyle(record, state);
  record.edit->SetEnabled(!(record.style & WS_DISABLED));
  SyncNativeChildren(record.handle);
  return record.edit.get();
}

// WM_COMMAND carries the control id in the low word and the notification code in the high word;
// lParam is the edit's handle.
void NotifyParent(const WindowRecord& record, WORD code) {
  HWND parent = GetParent(record.handle);
  if (!parent) return;
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<int>(record.id), code),
               reinterpret_cast<LPARAM>(record.handle));
}

// Asks the parent for the field's colours the way an edit control does before it
// paints: WM_CTLCOLOREDIT answers a background brush and sets the text colour on the
// device context; no answer keeps the toolkit's colours.
void RefreshColors(const WindowRecord& record) {
  HWND parent = GetParent(record.handle);
  if (!parent || !record.edit) return;
  auto probe = Canvas::CreateOffscreen(1, 1);
  const auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(probe.get()),
                   reinterpret_cast<LPARAM>(record.handle)));
  // The parent's handler may have destroyed the edit (WM_NCDESTROY resets record.edit), so this is
  // checked again.
  if (!record.edit) return;
  // COLORREF is 0x00BBGGRR; this gives opaque 0xFFRRGGBB. For example RGB(255,0,0) = 0x0000FF
  // becomes 0xFFFF0000. Because the alpha is always FF, a result is never 0, which is passed when
  // there is no colour.
  auto opaque = [](COLORREF c) {
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  };
  record.edit->SetColors(probe->TextColor() ? opaque(*probe->TextColor()) : 0,
                         brush ? opaque(BrushColor(brush)) : 0);
}

// The native edit's live text when there is one, else the text kept on the record.
std::wstring TextOf(const WindowRecord& record) {
  return record.edit ? record.edit->Text() : record.text;
}

// A typed character as the style lets it in: case-folded, or refused (false) when only
// digits are taken. Control characters (backspace...) pass.
bool FilterTyped(DWORD style, WPARAM& character) {
  // With ES_NUMBER, 'a' is refused and '7' passes. When both case styles are set, lowercase wins
  // because it is applied last.
  const auto c = static_cast<wint_t>(character);
  if (c < 0x20 || c == 0x7F) return true;
  if ((style & ES_NUMBER) && !(c >= L'0' && c <= L'9')) return false;
  if (style & ES_UPPERCASE) character = std::towupper(c);
  if (style & ES_LOWERCASE) character = std::towlower(c);
  return true;
}

}  // namespace

void NotifyEditChanged(HWND edit) {
  auto record = FindWindow(edit);
  if (!record || !record->edit) return;
  // The parent's EN_UPDATE handler may destroy the window, so EN_CHANGE is sent only if it still
  // exists.
  StateOf(*record).modified = true;
  NotifyParent(*record, EN_UPDATE);
  if (IsWindow(edit)) NotifyParent(*record, EN_CHANGE);
}

LRESULT EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto record = FindWindow(window);
  if (!record) return 0;
  EditState& state = StateOf(*record);
  // Called for every message, so the native edit appears as soon as a host is found. The cases
  // below update the record and state even when it is null.
  NativeEdit* edit = EnsureNativeEdit(*record);
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      record->text = (create && create->lpszName) ? create->lpszName : L"";
      if (edit) edit->SetText(record->text);
      return 1;
    }
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const wchar_t*>(lParam);
      record->text = text ? text : L"";
      if (edit) edit->SetText(record->text);
      // Cleared after SetText, so text set by message counts as unmodified.
      state.modified = false;
      NotifyParent(*record, EN_UPDATE);
      if (IsWindow(window)) NotifyParent(*record, EN_CHANGE);
      return 1;
    }
    case WM_GETTEXT:
      return CopyTextToBuffer(TextOf(*record), wParam, lParam);
    case WM_GETTEXTLENGTH:
      // Length in wchar_t units of the native text, or of the stored text.
      return static_cast<LRESULT>(TextOf(*record).size());
    case WM_SETFONT: {
      record->font = reinterpret_cast<HFONT>(wParam);
      // A null font passes an empty description.
      if (edit) edit->SetFont(record->font ? record->font->pangoDescription : std::string());
      return 0;
    }
    case EM_SETSEL:
      if (edit) edit->SetSelection(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case EM_GETSEL: {
      int start = 0;
      int end = 0;
      if (edit) edit->GetSelection(&start, &end);
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
      // The packed result holds at most 0xFFFF per end (start 70000 gives 0xFFFF); the pointers
      // receive the full values.
      return MAKELRESULT(std::min(start, 0xFFFF), std::min(end, 0xFFFF));
    }
    case EM_REPLACESEL:
      if (edit) edit->ReplaceSelection(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
      return 0;
    case EM_LIMITTEXT:
      // 0 and anything larger than 0x7FFFFFFE both give 0x7FFFFFFE, which is also what
      // EM_GETLIMITTEXT returns afterwards.
      state.limit = wParam ? static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE)) : 0x7FFFFFFE;
      if (edit) edit->SetLimit(state.limit);
      return 0;
    case EM_GETLIMITTEXT:
      return state.limit;
    case EM_SETREADONLY:
      record->style = wParam ? (record->style | ES_READONLY) : (record->style & ~ES_READONLY);
      if (edit) edit->SetReadOnly(wParam != 0);
      return 1;
    case EM_SETPASSWORDCHAR:
      state.passwordChar = static_cast<wchar_t>(wParam);
      // A zero character also clears ES_PASSWORD.
      record->style = wParam ? (record->style | ES_PASSWORD) : (record->style & ~ES_PASSWORD);
      if (edit) edit->SetPasswordChar(state.passwordChar);
      return 0;
    case EM_GETPASSWORDCHAR:
      return state.passwordChar;
    case EM_SETMODIFY:
      state.modified = wParam != 0;
      return 0;
    case EM_GETMODIFY:
      return state.modified ? 1 : 0;
    case EM_SETMARGINS:
      // Only the flagged sides change: the left side from the low word, the right side from the
      // high word.
      if (wParam & EC_LEFTMARGIN) state.leftMargin = LOWORD(lParam);
      if (wParam & EC_RIGHTMARGIN) state.rightMargin = HIWORD(lParam);
      if (edit) edit->SetMargins(state.leftMargin, state.rightMargin);
      return 0;
    case EM_GETMARGINS:
      return MAKELRESULT(state.leftMargin, state.rightMargin);
    case WM_STYLECHANGED:
      if (edit && static_cast<int>(wParam) == GWL_STYLE) ApplyStyle(*record, state);
      return 0;
    case WM_CHAR:
    case WM_IME_CHAR:
      // Refused characters never reach the native edit; accepted ones go on with wParam already
      // case-folded.
      if (!FilterTyped(record->style, wParam)) return 0;
      [[fallthrough]];
    case WM_KEYDOWN:
      if (edit) edit->HandleKey(MSG{window, message, wParam, lParam, GetMessageTime(), {}});
      return 0;
    case WM_LBUTTONDOWN:
      // Setting focus sends EN_SETFOCUS to the parent, which may destroy the window, so IsWindow
      // is checked before the press.
      if (GetFocus() != window) SetFocus(window);
      if (edit && IsWindow(window))
        edit->PressAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_SHOWWINDOW:
      // Colours are fetched only when the window is being shown, not when it is hidden.
      if (wParam) RefreshColors(*record);
      return 0;
    case WM_SETFOCUS:
      NotifyParent(*record, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      NotifyParent(*record, EN_KILLFOCUS);
      return 0;
    case WM_NCDESTROY:
      // After this, TextOf falls back to record.text.
      record->edit.reset();
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace Nimbo
