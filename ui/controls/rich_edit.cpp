/*
 * Pairs a drawn text control with a native edit overlay. CRichEditUI paints its text itself and,
 * on focus, opens CRichEditWnd through editWindow_. Init builds the native window from the owner's
 * flags over the visible text area. ProcessMessage copies the text back to the owner on each
 * EN_CHANGE, turns unwanted Return and Tab into "return" or nothing, and answers the colour
 * messages. While the overlay is open the control stops drawing text and forwards mouse presses to
 * it; SetPos, SetText, SetReadOnly and SetMaxChar keep the native window in step. UpdateTextRange
 * measures the wrapped text to give the vertical bar its range.
 */
#include "ui/controls/rich_edit.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "ui/base/canvas.h"
#include "ui/base/gdi_fonts.h"
#include "ui/base/win_constants.h"
#include "ui/controls/label.h"
#include "ui/controls/scroll_bar.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/window_api.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

constexpr UIChar kPasswordChar = L'*';

// Substring matching: any value containing "center" is centred, even if it also contains "right";
// everything else is left.
UINT AlignOf(const UIChar* value) {
  if (std::wcsstr(value, L"center") != nullptr) return DT_CENTER;
  if (std::wcsstr(value, L"right") != nullptr) return DT_RIGHT;
  return DT_LEFT;
}

bool ControlHeld() {
  // GetKeyState is negative while the key is down as of the message being handled.
  return GetKeyState(VK_CONTROL) < 0;
}

}  // namespace

// ---- CRichEditWnd -----------------------------------------------------------------------

CRichEditWnd::~CRichEditWnd() {
  // The brush is made on the first colour message and kept for the window's life, so it is freed
  // here.
  if (brush_ != nullptr) DeleteObject(brush_);
}

const UIChar* CRichEditWnd::WindowClassName() const {
  return L"RichEditWnd";
}

void CRichEditWnd::Init() {
  CPaintManagerUI* manager = owner_->manager_;
  RECT area = owner_->TextArea();
  // The visible part: the drawn text's scrolling is the native window's own now.
  area.top = std::max<LONG>(area.top, owner_->pos_.top);
  area.bottom = std::min<LONG>(area.bottom, owner_->pos_.bottom);
  DWORD style = WS_CHILD;
  // A password or single-line editor scrolls sideways on one line; only a multi-line, non-password
  // one gets ES_MULTILINE, matching DrawStyle.
  if (owner_->password_ || !owner_->multiLine_) {
    style |= ES_AUTOHSCROLL;
    if (owner_->password_) style |= ES_PASSWORD;
  } else {
    style |= ES_MULTILINE | ES_WANTRETURN;
  }
  if (owner_->align_ == DT_CENTER) {
    style |= ES_CENTER;
  } else if (owner_->align_ == DT_RIGHT) {
    style |= ES_RIGHT;
  }
  const CUIString text = owner_->GetText();
  NativeEditStart start;
  start.font = manager->FontById(owner_->font_);
  start.maxChar = owner_->maxChar_;
  start.passwordChar = owner_->password_ ? kPasswordChar : 0;
  start.text = text.Data();
  start.readOnly = owner_->readOnly_;
  start.enabled = owner_->IsEnabled();
  // If creation fails, Init returns without focusing or repainting.
  if (!CreateWith(manager->PaintWindow(), style, area, start)) return;
  ShowFocused();
  // The repaint lets PaintTextLayer, which draws nothing while the overlay is open, clear the
  // drawn text beneath it.
  owner_->Invalidate();
}

bool CRichEditWnd::TakesReturn() const {
  // Single-line and password editors never take Return. Example: multi-line with wantreturn on and
  // wantctrlreturn off: Return breaks the line, and Ctrl+Return sends "return".
  if (owner_->password_ || !owner_->multiLine_) return false;
  return ControlHeld() ? owner_->wantCtrlReturn_ : owner_->wantReturn_;
}

LRESULT CRichEditWnd::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case OCM_COMMAND:
      if (HIWORD(wParam) == EN_CHANGE) {
        // Changes before initialisation, or with no owner, are dropped.
        if (!IsInitialised() || owner_ == nullptr) return 0;
        // The owner's text is set directly: SetText would write the same text back into the native
        // window and raise another EN_CHANGE.
        owner_->text_ = Text().c_str();
        if (owner_->manager_ != nullptr) owner_->manager_->SendNotification(owner_, L"textchanged");
        return 0;
      }
      break;
    case WM_KEYDOWN:
      // An unwanted Return is swallowed here, and its WM_CHAR below, so it only notifies.
      if (owner_ != nullptr && wParam == VK_RETURN && !TakesReturn()) {
        if (owner_->manager_ != nullptr) owner_->manager_->SendNotification(owner_, L"return");
        return 0;
      }
      if (owner_ != nullptr && wParam == VK_TAB && !owner_->wantTab_) return 0;
      break;
    case WM_CHAR:
      // The Return and Tab left to the window type nothing either.
      if (owner_ != nullptr &&
          ((wParam == L'\r' && !TakesReturn()) || (wParam == L'\t' && !owner_->wantTab_))) {
        return 0;
      }
      break;
    case OCM_CTLCOLOREDIT:
    case OCM_CTLCOLORSTATIC: {
      if (owner_ == nullptr) break;
      // For the reflected colour messages, wParam carries the device context.
      auto* dc = reinterpret_cast<Canvas*>(wParam);
      if (dc != nullptr && owner_->textColor_ != 0) {
        dc->SetTextColor(CRenderer::ToColorRef(owner_->textColor_));
      }
      // With no background colour (0, as "transparent" sets), the brush is opaque white. The brush
      // is created once and reused.
      const DWORD color = owner_->bkColor_ != 0 ? owner_->bkColor_ : 0xFFFFFFFF;
      if (brush_ == nullptr) brush_ = CreateSolidBrush(CRenderer::ToColorRef(color));
      return reinterpret_cast<LRESULT>(brush_);
    }
    default:
      break;
  }
  return CNativeEditWnd::ProcessMessage(message, wParam, lParam);
}

// ---- CRichEditUI ------------------------------------------------------------------------

CRichEditUI::CRichEditUI() {
  // Opaque white by default, with the text beam cursor.
  bkColor_ = 0xFFFFFFFF;
  cursor_ = IDC_IBEAM;
}

CRichEditUI::~CRichEditUI() {
  // The overlay is dismissed before the control goes, since it refers to its owner.
  editWindow_.Dismiss();
}

const UIChar* CRichEditUI::ClassName() const {
  return L"RichEditUI";
}

void* CRichEditUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"RichEdit")) return this;
  return CContainerUI::QueryInterfaceByName(name);
}

UINT CRichEditUI::ControlFlags() const {
  // A disabled editor is neither a tab stop nor sets the cursor.
  return IsEnabled() ? (kControlFlagTabStop | kControlFlagSetCursor) : 0;
}

CUIRect CRichEditUI::TextArea() const {
  return InsetBy(ClientRect(), ScaleRect(textPadding_));
}

UINT CRichEditUI::DrawStyle() const {
  // A password forces one line here too, as in Init. DT_EDITCONTROL breaks lines the way an edit
  // control does.
  const UINT lines =
      multiLine_ && !password_ ? (DT_WORDBREAK | DT_EDITCONTROL) : (DT_SINGLELINE | DT_VCENTER);
  return lines | align_ | DT_NOPREFIX;
}

void CRichEditUI::SetText(const UIChar* text) {
  text_ = text;
  // Only when editing: NativeWindow is null otherwise.
  if (HWND native = NativeWindow()) SetWindowTextW(native, text_.Data());
  UpdateTextRange();
  Invalidate();
}

void CRichEditUI::SetPos(const RECT& rect, bool invalidate) {
  CContainerUI::SetPos(rect, invalidate);
  UpdateTextRange();
  if (HWND native = NativeWindow()) {
    RECT area = TextArea();
    // Same clipping as Init, so the overlay never reaches past the control.
    area.top = std::max<LONG>(area.top, pos_.top);
    area.bottom = std::min<LONG>(area.bottom, pos_.bottom);
    SetWindowPos(native, nullptr, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CRichEditUI::UpdateTextRange() {
  // Measuring needs the manager's fonts, a vertical bar to give a range, and a placed control.
  if (manager_ == nullptr || VerticalBar() == nullptr || IsEmptyRect(pos_)) return;
  CUIRect view = pos_;
  const CUIRect inset = GetInset();
  view.left += inset.left;
  view.top += inset.top;
  // The visible bar's width comes off, so the text wraps at the width actually shown.
  view.right -= inset.right + (VerticalBar()->IsVisible() ? VerticalBar()->FixedWidth() : 0);
  view.bottom -= inset.bottom;
  const CUIRect padding = ScaleRect(textPadding_);
  // Only the width is given; MeasureLabelText fills in the height.
  RECT measured{0, 0, view.Width() - padding.left - padding.right, 0};
  const CUIString text = GetText();
  int height = 0;
  // Empty text or no room leaves a height of 0, hence no scroll range.
  if (!text.IsEmpty() && measured.right > 0) {
    MeasureLabelText(manager_, measured, text.Data(), font_, DrawStyle(), false);
    height = measured.bottom - measured.top + padding.top + padding.bottom;
  }
  // The horizontal extent is 0, so only the vertical bar gets a range.
  UpdateScrollBars(view, 0, height);
}

void CRichEditUI::SetVisible(bool visible) {
  CContainerUI::SetVisible(visible);
  // Hiding while editing drops the focus, which closes the overlay.
  if (!IsVisible() && editWindow_.IsOpen() && manager_ != nullptr) {
    manager_->SetFocusControl(nullptr);
  }
}

void CRichEditUI::SetEnabled(bool enabled) {
  CContainerUI::SetEnabled(enabled);
  // Cleared so a disabled editor shows no hot image.
  if (!IsEnabled()) hot_ = false;
}

void CRichEditUI::SetMultiLine(bool multiLine) {
  multiLine_ = multiLine;
  UpdateTextRange();
  Invalidate();
}

void CRichEditUI::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  if (HWND native = NativeWindow())
    SendMessageW(native, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

void CRichEditUI::SetPasswordMode(bool password) {
  password_ = password;
  Invalidate();
}

void CRichEditUI::SetMaxChar(int maxChar) {
  // A negative limit becomes 0.
  maxChar_ = std::max(maxChar, 0);
  if (HWND native = NativeWindow()) SendMessageW(native, EM_LIMITTEXT, maxChar_, 0);
}

void CRichEditUI::HandleEvent(UIEvent& event) {
  if (ForwardIfMouseDisabled(event, parent_)) return;
  switch (event.type) {
    case UIEventType::CursorRequest:
    case UIEventType::FocusLost:
      // The control's cursor (the text beam), and focus repainted: past the container,
      // which repaints nothing on a focus change.
      CControlUI::HandleEvent(event);
      return;
    case UIEventType::FocusGained:
      CControlUI::HandleEvent(event);
      // Gaining focus opens the overlay.
      if (IsEnabled() && !editWindow_.IsOpen() && manager_ != nullptr) editWindow_.Open(this);
      return;
    case UIEventType::ScrollWheel:
      // While the overlay is open, the wheel does not scroll the drawn text.
      if (editWindow_.IsOpen()) return;
      break;
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick: {
      if (!IsEnabled() || manager_ == nullptr) return;
      // A press on a focused editor whose overlay has closed opens it again.
      if (IsFocused() && !editWindow_.IsOpen()) editWindow_.Open(this);
      if (HWND native = NativeWindow()) {
        RECT place{};
        GetWindowRect(native, &place);
        POINT origin{place.left, place.top};
        // The overlay's screen origin is turned into paint-window coordinates. Example: origin
        // (100, 40) and mouse (130, 52) send the press at (30, 12).
        ScreenToClient(manager_->PaintWindow(), &origin);
        SendMessageW(native, WM_LBUTTONDOWN, event.wParam,
                     MAKELPARAM(event.mouse.x - origin.x, event.mouse.y - origin.y));
      }
      return;
    }
    case UIEventType::MouseEnter:
      if (IsEnabled()) {
        hot_ = true;
        Invalidate();
      }
      return;
    case UIEventType::MouseLeave:
      hot_ = false;
      Invalidate();
      return;
    case UIEventType::MouseMove:
    case UIEventType::ButtonUp:
      // These stop here and do not reach the container.
      return;
    default:
      break;
  }
  CContainerUI::HandleEvent(event);
}

void CRichEditUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (NameIs(name, L"vscrollbar")) {
    // The horizontal bar stays as it is.
    ToggleScrollBars(ParseBoolValue(value), HorizontalBar() != nullptr);
  } else if (NameIs(name, L"hscrollbar")) {
    // Lines wrap at the width: nothing scrolls sideways.
  } else if (NameIs(name, L"autovscroll") || NameIs(name, L"autohscroll")) {
    // The native editor always keeps the caret in view.
  } else if (NameIs(name, L"multiline")) {
    SetMultiLine(ParseBoolValue(value));
  } else if (NameIs(name, L"wanttab")) {
    SetWantTab(ParseBoolValue(value));
  } else if (NameIs(name, L"wantreturn")) {
    SetWantReturn(ParseBoolValue(value));
  } else if (NameIs(name, L"wantctrlreturn")) {
    SetWantCtrlReturn(ParseBoolValue(value));
  } else if (NameIs(name, L"transparent")) {
    transparent_ = ParseBoolValue(value);
    // Turning transparency off does not restore a background colour.
    if (transparent_) bkColor_ = 0;
  } else if (NameIs(name, L"rich")) {
    rich_ = ParseBoolValue(value);
  } else if (NameIs(name, L"readonly")) {
    SetReadOnly(ParseBoolValue(value));
  } else if (NameIs(name, L"password")) {
    SetPasswordMode(ParseBoolValue(value));
  } else if (NameIs(name, L"align")) {
    align_ = AlignOf(value);
  } else if (NameIs(name, L"font")) {
    font_ = ParseIntValue(value);
  } else if (NameIs(name, L"textcolor")) {
    textColor_ = ParseColorValue(value);
  } else if (NameIs(name, L"disabledtextcolor")) {
    disabledTextColor_ = ParseColorValue(value);
  } else if (NameIs(name, L"maxchar")) {
    SetMaxChar(ParseIntValue(value));
  } else if (images_.SetAttribute(name, value)) {
    // One of the state images.
  } else if (NameIs(name, L"textpadding")) {
    textPadding_ = ParseRectValue(value);
  } else if (NameIs(name, L"tipvalue")) {
    tipValue_ = value;
  } else if (NameIs(name, L"tipvaluecolor")) {
    tipValueColor_ = ParseColorValue(value);
  } else if (NameIs(name, L"tipvaluealign")) {
    tipValueAlign_ = AlignOf(value);
  } else {
    CContainerUI::SetAttribute(name, value);
    // The container repaints what it needs, so the Invalidate below is skipped.
    return;
  }
  Invalidate();
}

void CRichEditUI::PaintStateImages(Canvas& dc) {
  images_.Paint(*this, dc, hot_);
}

void CRichEditUI::PaintTextLayer(Canvas& dc) {
  // The native window shows the text while it is open.
  if (manager_ == nullptr || editWindow_.IsOpen()) return;
  // Colours left at 0 take the manager's defaults on first paint and keep them.
  if (textColor_ == 0) textColor_ = manager_->FontColor();
  if (disabledTextColor_ == 0) disabledTextColor_ = manager_->DisabledColor();
  const CUIString text = GetText();
  CUIString shown = text;
  DWORD color = IsEnabled() ? textColor_ : disabledTextColor_;
  UINT style = DrawStyle();
  if (text.IsEmpty()) {
    shown = tipValue_;
    color = tipValueColor_;
    // The tip's alignment replaces the horizontal alignment bits only.
    style = (style & ~(DT_CENTER | DT_RIGHT)) | tipValueAlign_;
  } else if (password_) {
    shown.Clear();
    // One asterisk per character, so the length shows but not the text.
    for (int i = 0; i < text.Length(); ++i)
      shown += kPasswordChar;
  }
  // With no text and no tip, nothing is drawn.
  if (shown.IsEmpty()) return;
  CUIRect area = TextArea();
  CUIRect visible = pos_;
  if (VerticalBar() != nullptr && VerticalBar()->IsVisible()) {
    visible.right -= VerticalBar()->FixedWidth();
  }
  // The clip keeps the text off the vertical bar.
  CanvasClip clip(dc, visible);
  CRenderer::DrawPlainText(dc, manager_, area, shown.Data(), color, font_, style);
}

}  // namespace Nimbo
