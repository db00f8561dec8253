/*
 * CEditUI is a label-like control that paints its own text, or a tip when it has none, and while
 * it has the focus lays a native edit window (CEditWnd) over its text area for typing. EditArea
 * works out where that window goes, clipped by every ancestor, and NativePlacement turns it into
 * screen coordinates when the host window is layered. The native window copies each change back
 * into the control's text and raises "textchanged", turns Return into a "return" notification, and
 * answers colour requests with a brush. Most setters update the control and, when the native
 * window exists, that window too.
 */
#include "ui/controls/edit.h"

#include <algorithm>
#include <string>

#include "ui/base/canvas.h"
#include "ui/base/gdi_fonts.h"
#include "ui/core/attribute_values.h"
#include "ui/core/resource_index.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/window_api.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

// When nativeBkColor_ equals this value, the colour messages go on to CNativeEditWnd unanswered,
// so the native field keeps its default colours.
constexpr DWORD kSystemColors = 0xFFFFFFFF;

}  // namespace

// ---- CEditWnd ---------------------------------------------------------------------------

CEditWnd::~CEditWnd() {
  // The brush is owned here; NativeBrush creates it and replaces it.
  if (nativeBrush_ != nullptr) DeleteObject(nativeBrush_);
}

const UIChar* CEditWnd::WindowClassName() const {
  return L"EditWnd";
}

RECT CEditWnd::EditArea() const {
  // Example: an area 30 high with a 16-pixel font moves top down by 7 and sets bottom to top + 16,
  // so the native field matches a single line of text.
  RECT area = InsetBy(owner_->pos_, owner_->ScaleRect(owner_->textPadding_));
  const int textHeight = owner_->FontHeight();
  const int height = area.bottom - area.top;
  if (textHeight < height) {
    area.top += (height - textHeight) / 2;
    area.bottom = area.top + textHeight;
  }
  // Each visible ancestor clips the area to its client rect; a hidden ancestor, or an empty
  // overlap, gives an empty area.
  for (CControlUI* ancestor = owner_->parent_; ancestor != nullptr;
       ancestor = ancestor->GetParent()) {
    const CUIRect bounds = ancestor->ClientRect();
    if (!ancestor->IsVisible() || !IntersectRect(&area, &area, &bounds)) return RECT{0, 0, 0, 0};
  }
  return area;
}

namespace {

// The area in the coordinates of the native window's parent: client coordinates for a
// child, the screen (one pixel up) for the popup of a layered window.
RECT NativePlacement(CPaintManagerUI* manager, RECT area) {
  // A child window is placed in the paint window's client coordinates as they are. The popup used
  // over a layered window needs screen coordinates.
  if (!manager->IsLayered()) return area;
  POINT origin{0, 0};
  ClientToScreen(manager->PaintWindow(), &origin);
  OffsetRect(&area, origin.x, origin.y - 1);
  return area;
}

}  // namespace

void CEditWnd::Init() {
  CPaintManagerUI* manager = owner_->manager_;
  const RECT area = NativePlacement(manager, EditArea());
  // Only the popup is created visible; the child style carries no WS_VISIBLE here.
  DWORD style =
      manager->IsLayered() ? (WS_POPUP | WS_VISIBLE | ES_AUTOHSCROLL) : (WS_CHILD | ES_AUTOHSCROLL);
  // DT_CENTER is tested first, so it wins when both alignment flags are set.
  if ((owner_->textStyle_ & DT_CENTER) != 0) {
    style |= ES_CENTER;
  } else if ((owner_->textStyle_ & DT_RIGHT) != 0) {
    style |= ES_RIGHT;
  }
  if (owner_->passwordMode_) style |= ES_PASSWORD;
  const CUIString text = owner_->GetText();
  NativeEditStart start;
  start.font = manager->FontById(owner_->font_);
  start.maxChar = owner_->maxChar_;
  start.passwordChar = owner_->passwordMode_ ? owner_->passwordChar_ : 0;
  start.text = text.Data();
  start.readOnly = owner_->readOnly_;
  start.enabled = owner_->IsEnabled();
  // If creation fails, the margins, extra style and repaint below are all skipped.
  if (!CreateWith(manager->PaintWindow(), style, area, start)) return;
  // Both margins are set to zero, because EditArea has already taken out the padding.
  SendMsg(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  // extraStyle_ (ES_NUMBER from SetNumberOnly) is added only here, so a change to it reaches a
  // native window only when that window is next created.
  SetWindowLongW(window_, GWL_STYLE,
                 static_cast<LONG>(GetWindowLongW(window_, GWL_STYLE) | owner_->extraStyle_));
  ShowFocused();
  owner_->Invalidate();
}

HBRUSH CEditWnd::NativeBrush(Canvas* dc) {
  const DWORD color = owner_->nativeBkColor_;
  if (dc != nullptr) dc->SetTextColor(CRenderer::ToColorRef(owner_->textColor_));
  // An opaque colour (top byte 0xFF) keeps one cached brush. It is rebuilt only when there is
  // none, or when the last brush came from the translucent path.
  if ((color >> 24) == 0xFF) {
    if (nativeBrush_ == nullptr || translucentBrush_) {
      if (nativeBrush_ != nullptr) DeleteObject(nativeBrush_);
      nativeBrush_ = CreateSolidBrush(CRenderer::ToColorRef(color));
      translucentBrush_ = false;
    }
    return nativeBrush_;
  }
  // Translucent: the window's look behind the field under the colour, taken again each
  // time, since what lies behind may have changed.
  const RECT area = EditArea();
  // Example: 0x80FFFFFF has top byte 0x80, so it takes this path and the field is rendered again
  // on every call.
  auto look = owner_->manager_->RenderToBitmap(area, nullptr, color);
  // If rendering fails, a null brush is returned and the previous brush stays as it is.
  if (look == nullptr || !look->HasPixels()) return nullptr;
  // The colour at the centre of the rendered area stands in for the whole field.
  const uint32_t pixel = look->PixelAt(look->Width() / 2, look->Height() / 2);
  if (nativeBrush_ != nullptr) DeleteObject(nativeBrush_);
  nativeBrush_ = CreateSolidBrush(CRenderer::ToColorRef(pixel));
  translucentBrush_ = true;
  return nativeBrush_;
}

LRESULT CEditWnd::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case OCM_COMMAND:
      if (HIWORD(wParam) == EN_CHANGE) {
        // Changes are ignored until the window counts as initialised, and after the owner is gone.
        if (!IsInitialised() || owner_ == nullptr) return 0;
        // The text is copied back before notifying, so handlers that read GetText see the new
        // text.
        owner_->text_ = Text().c_str();
        if (owner_->manager_ != nullptr) {
          owner_->manager_->SendNotification(owner_, L"textchanged");
          if (owner_->manager_->IsLayered()) owner_->Invalidate();
        }
        return 0;
      }
      if (HIWORD(wParam) == EN_UPDATE) {
        // The native window is repainted without erasing on every update.
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
      }
      break;
    case WM_KEYDOWN:
      // Return never reaches the native edit; it becomes the "return" notification.
      if (owner_ != nullptr && wParam == VK_RETURN) {
        if (owner_->manager_ != nullptr) owner_->manager_->SendNotification(owner_, L"return");
        return 0;
      }
      // Tab is always swallowed; only over a layered window does it move the focus on.
      if (owner_ != nullptr && wParam == VK_TAB) {
        if (owner_->manager_ != nullptr && owner_->manager_->IsLayered()) {
          owner_->manager_->MoveFocusByTab(true);
        }
        return 0;
      }
      break;
    case OCM_CTLCOLOREDIT:
    case OCM_CTLCOLORSTATIC:
      if (owner_ == nullptr || owner_->nativeBkColor_ == kSystemColors) break;
      // wParam carries the device context; it sets the text colour, and the returned brush paints
      // the background.
      return reinterpret_cast<LRESULT>(NativeBrush(reinterpret_cast<Canvas*>(wParam)));
    default:
      break;
  }
  return CNativeEditWnd::ProcessMessage(message, wParam, lParam);
}

// ---- CEditUI ----------------------------------------------------------------------------

CEditUI::CEditUI() {
  textPadding_ = CUIRect(4, 3, 4, 3);
  bkColor_ = 0xFFFFFFFF;
}

CEditUI::~CEditUI() {
  // The native window outlives nothing it points to.
  editWindow_.Dismiss();
}

const UIChar* CEditUI::ClassName() const {
  return L"EditUI";
}

void* CEditUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"Edit")) return this;
  return CLabelUI::QueryInterfaceByName(name);
}

UINT CEditUI::ControlFlags() const {
  // A disabled edit is neither a tab stop nor asked for a cursor.
  return IsEnabled() ? (kControlFlagTabStop | kControlFlagSetCursor) : 0;
}

void CEditUI::SetText(const UIChar* text) {
  text_ = text;
  // The text is pushed to an open native window so the two stay in step.
  if (HWND native = NativeWindow()) SetWindowTextW(native, text_.Data());
  Invalidate();
}

void CEditUI::SetPos(const RECT& rect, bool invalidate) {
  CLabelUI::SetPos(rect, invalidate);
  if (HWND native = NativeWindow()) {
    // The native window is moved and resized to the recomputed area. Move below only moves it,
    // keeping its size.
    const RECT area = NativePlacement(manager_, editWindow_.Get()->EditArea());
    SetWindowPos(native, nullptr, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CEditUI::Move(int dx, int dy, bool invalidate) {
  CLabelUI::Move(dx, dy, invalidate);
  if (HWND native = NativeWindow()) {
    const RECT area = NativePlacement(manager_, editWindow_.Get()->EditArea());
    SetWindowPos(native, nullptr, area.left, area.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CEditUI::SetVisible(bool visible) {
  CLabelUI::SetVisible(visible);
  // Hiding the control while the native window is open clears the manager's focus.
  // SetParentVisibility below does the same when a parent is hidden.
  if (!IsVisible() && editWindow_.IsOpen() && manager_ != nullptr) {
    manager_->SetFocusControl(nullptr);
  }
}

void CEditUI::SetParentVisibility(bool visible) {
  CLabelUI::SetParentVisibility(visible);
  if (!IsVisible() && editWindow_.IsOpen() && manager_ != nullptr) {
    manager_->SetFocusControl(nullptr);
  }
}

void CEditUI::SetEnabled(bool enabled) {
  CLabelUI::SetEnabled(enabled);
  // Disabling drops every state bit, hot included.
  if (!IsEnabled()) editState_ = 0;
}

void CEditUI::HandleEvent(UIEvent& event) {
  if (ForwardIfMouseDisabled(event, parent_)) return;
  switch (event.type) {
    case UIEventType::CursorRequest:
      if (IsEnabled()) {
        ::Nimbo::SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
        return;
      }
      break;
    case UIEventType::WindowSize:
      if (editWindow_.IsOpen() && manager_ != nullptr) manager_->RequestInitialFocus(this);
      break;
    case UIEventType::ScrollWheel:
      // The wheel is swallowed while the native window is open.
      if (editWindow_.IsOpen()) return;
      break;
    case UIEventType::FocusGained:
      if (IsEnabled()) {
        // An open native window is never opened a second time.
        if (editWindow_.IsOpen()) return;
        if (manager_ != nullptr) editWindow_.Open(this);
        Invalidate();
      }
      break;
    case UIEventType::FocusLost:
      if (IsEnabled()) Invalidate();
      break;
    case UIEventType::MouseMove:
    // These events are swallowed entirely and never reach CLabelUI.
    case UIEventType::ButtonUp:
    case UIEventType::ContextMenu:
      return;
    case UIEventType::MouseEnter:
      // Hot is set only on entry from outside the hot state, so repeated enters don't repaint.
      if (IsEnabled() && PtInRect(&pos_, event.mouse) && (editState_ & kEditHot) == 0) {
        editState_ |= kEditHot;
        Invalidate();
      }
      break;
    case UIEventType::ButtonDown:
    case UIEventType::RightButtonDown:
    case UIEventType::DoubleClick: {
      if (!IsEnabled() || manager_ == nullptr) return;
      // Mouse capture is released so the native edit gets the mouse from here on.
      manager_->ReleaseMouse();
      if (IsFocused() && !editWindow_.IsOpen()) {
        // A click inside a focused control that had no native window opens one and selects all of
        // its text. With no text the range is 0 to 1.
        if (editWindow_.Open(this) != nullptr && PtInRect(&pos_, event.mouse)) {
          const int length = GetWindowTextLengthW(NativeWindow());
          SendMessageW(NativeWindow(), EM_SETSEL, 0, length == 0 ? 1 : length);
        }
        return;
      }
      if (HWND native = NativeWindow()) {
        // The selection is cleared, and the click is forwarded in native client coordinates.
        // Example: mouse.x 120, pos_.left 100 and padding.left 4 give x 16.
        SendMessageW(native, EM_SETSEL, 0, 0);
        const CUIRect padding = ScaleRect(textPadding_);
        const POINT at{event.mouse.x - pos_.left - padding.left,
                       event.mouse.y - pos_.top - padding.top};
        SendMessageW(native, WM_LBUTTONDOWN, event.wParam, MAKELPARAM(at.x, at.y));
      }
      return;
    }
    case UIEventType::MouseLeave:
      if (IsEnabled()) {
        editState_ &= ~kEditHot;
        Invalidate();
        return;
      }
      break;
    default:
      break;
  }
  CLabelUI::HandleEvent(event);
}

void CEditUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  // A null value counts as empty; "passwordchar" then takes its terminator, 0.
  if (value == nullptr) value = L"";
  if (NameIs(name, L"readonly")) {
    SetReadOnly(ParseBoolValue(value));
  } else if (NameIs(name, L"numberonly")) {
    SetNumberOnly(ParseBoolValue(value));
  } else if (NameIs(name, L"password")) {
    SetPasswordMode(ParseBoolValue(value));
  } else if (NameIs(name, L"passwordchar")) {
    SetPasswordChar(value[0]);
  } else if (NameIs(name, L"maxchar")) {
    SetMaxChar(ParseIntValue(value));
  } else if (NameIs(name, L"normalimage")) {
    normalImage_ = value;
    Invalidate();
  } else if (NameIs(name, L"hotimage")) {
    hotImage_ = value;
    Invalidate();
  } else if (NameIs(name, L"focusedimage")) {
    focusedImage_ = value;
    Invalidate();
  } else if (NameIs(name, L"disabledimage")) {
    disabledImage_ = value;
    Invalidate();
  } else if (NameIs(name, L"tipvalue")) {
    SetTipValue(value);
  } else if (NameIs(name, L"tipvaluecolor")) {
    SetTipValueColor(ParseColorValue(value));
  } else if (NameIs(name, L"nativebkcolor")) {
    SetNativeBkColor(ParseColorValue(value));
  } else {
    CLabelUI::SetAttribute(name, value);
  }
}

CUISize CEditUI::DesiredSize(SIZE available) {
  if (fixedHeight_ != 0) return CControlUI::DesiredSize(available);
  // Without a fixed height, the height is one line plus 6 scaled pixels. Example: a 16-pixel font
  // at scale 1 gives 22.
  return CUISize(FixedWidth(), FontHeight() + Scale(6));
}

void CEditUI::PaintStateImages(Canvas& dc) {
  // The focus and enabled bits are refreshed first. The image is then chosen as disabled, else
  // focused, else hot, with the normal image when that one is empty or cannot be drawn.
  editState_ = IsFocused() ? (editState_ | kEditFocused) : (editState_ & ~kEditFocused);
  editState_ = IsEnabled() ? (editState_ & ~kEditDisabled) : (editState_ | kEditDisabled);
  const CUIString* image = nullptr;
  if ((editState_ & kEditDisabled) != 0) {
    image = &disabledImage_;
  } else if ((editState_ & kEditFocused) != 0) {
    image = &focusedImage_;
  } else if ((editState_ & kEditHot) != 0) {
    image = &hotImage_;
  }
  if (image != nullptr && !image->IsEmpty() && DrawImage(dc, image->Data())) return;
  if (!normalImage_.IsEmpty()) DrawImage(dc, normalImage_.Data());
}

void CEditUI::PaintTextLayer(Canvas& dc) {
  TakeDefaultColors();
  if (manager_ == nullptr) return;
  // With resourceText_ set, the tip is looked up in ResourceIndex instead of being shown as
  // written.
  const CUIString tip =
      resourceText_ ? ResourceIndex::Instance().TextFor(tipValue_.Data()) : tipValue_;
  const CUIString text = GetText();
  CUIString shown;
  DWORD color = 0;
  // Empty text, or text equal to the tip, shows the tip in the tip colour. Password mode shows one
  // passwordChar_ per character, and a disabled edit uses the disabled colour for either.
  if (text.IsEmpty() || text == tip.Data()) {
    shown = tip;
    color = tipValueColor_;
  } else {
    shown = text;
    if (passwordMode_) {
      shown.Clear();
      for (int i = 0; i < text.Length(); ++i)
        shown += passwordChar_;
    }
    color = textColor_;
  }
  if (!IsEnabled()) color = disabledTextColor_;
  if (shown.IsEmpty()) return;
  RECT rect = InsetBy(pos_, ScaleRect(textPadding_));
  CRenderer::DrawPlainText(dc, manager_, rect, shown.Data(), color, font_,
                           textStyle_ | DT_SINGLELINE);
}

// ---- Edit settings ----------------------------------------------------------------------

void CEditUI::SetMaxChar(int maxChar) {
  maxChar_ = maxChar;
  // The limit is also passed to the native window when it is created in Init.
  if (HWND native = NativeWindow()) SendMessageW(native, EM_LIMITTEXT, maxChar_, 0);
}

void CEditUI::SetReadOnly(bool readOnly) {
  if (readOnly_ == readOnly) return;
  readOnly_ = readOnly;
  if (HWND native = NativeWindow()) SendMessageW(native, EM_SETREADONLY, readOnly_, 0);
  Invalidate();
}

void CEditUI::SetPasswordMode(bool passwordMode) {
  if (passwordMode_ == passwordMode) return;
  passwordMode_ = passwordMode;
  Invalidate();
  if (HWND native = NativeWindow()) {
    const LONG style = GetWindowLongW(native, GWL_STYLE);
    // The style bit is flipped on the existing native window as well as the flag.
    SetWindowLongW(native, GWL_STYLE,
                   passwordMode_ ? (style | static_cast<LONG>(ES_PASSWORD))
                                 : (style & ~static_cast<LONG>(ES_PASSWORD)));
  }
}

void CEditUI::SetPasswordChar(UIChar passwordChar) {
  if (passwordChar_ == passwordChar) return;
  passwordChar_ = passwordChar;
  if (HWND native = NativeWindow()) {
    SendMessageW(native, EM_SETPASSWORDCHAR, static_cast<WPARAM>(passwordChar_), 0);
  }
  Invalidate();
}

void CEditUI::SetNumberOnly(bool numberOnly) {
  // Only extraStyle_ changes here; an open native window is left as it is.
  extraStyle_ = numberOnly ? (extraStyle_ | ES_NUMBER) : (extraStyle_ & ~ES_NUMBER);
}

void CEditUI::SetTipValue(const UIChar* tip) {
  tipValue_ = tip;
}

void CEditUI::SetTipValueColor(DWORD color) {
  tipValueColor_ = color;
}

void CEditUI::SetNativeBkColor(DWORD color) {
  // Nothing repaints here; the colour is read at the native window's next colour message.
  nativeBkColor_ = color;
}

}  // namespace Nimbo
