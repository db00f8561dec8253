// CPaintManagerUI, input side: window messages to control events, hover and tooltip,
// capture, focus and Tab, timers and queue-side filters.
#include <algorithm>
#include <cwctype>

#include "ui/engine/control.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/window_api.h"

namespace Nimbo {
namespace {

// The high bit of GetKeyState's answer is set while the key is down, as the thread saw it when the
// current message came in.
bool KeyDown(int key) {
  return (static_cast<uint16_t>(GetKeyState(key)) & 0x8000) != 0;
}

// Builds the event's own kKeyState bits for Control, Shift, Alt and the left and right buttons;
// the middle button is not reported.
uint16_t CurrentKeyState() {
  uint16_t bits = 0;
  if (KeyDown(VK_CONTROL)) bits |= kKeyStateControl;
  if (KeyDown(VK_LBUTTON)) bits |= kKeyStateLeftButton;
  if (KeyDown(VK_RBUTTON)) bits |= kKeyStateRightButton;
  if (KeyDown(VK_SHIFT)) bits |= kKeyStateShift;
  if (KeyDown(VK_MENU)) bits |= kKeyStateAlt;
  return bits;
}

// GET_X_LPARAM and GET_Y_LPARAM keep the sign, so negative coordinates (a screen left of the
// primary monitor, or the -1,-1 that HandleMouseLeave sends) come through intact.
POINT PointOf(LPARAM lParam) {
  return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// FindControl callback: the first visited control whose position holds the point wins; which
// controls are visited, and in what order, is decided by the caller's flags.
CControlUI* ControlContainingPoint(CControlUI* control, void* data) {
  const POINT& point = *static_cast<const POINT*>(data);
  return PtInRect(&control->GetPos(), point) ? control : nullptr;
}

// State shared by NextTabStop across one FindControl walk; start null asks for the first tab stop
// of the tree.
struct TabSearch {
  CControlUI* start = nullptr;
  CControlUI* lastTabStop = nullptr;
  bool forward = true;
  bool takeNext = false;
};

// Traced with tab stops A, B, C visited in that order. Forward from B: reaching B sets takeNext,
// so C is returned. Backward from B: reaching B returns lastTabStop, which is A. Backward from A:
// nothing is returned at A, the walk ends without a match, and lastTabStop is left at C, which
// MoveFocusByTab then uses to wrap. The start control is checked before the tab-stop flag, so it
// need not be a tab stop itself.
CControlUI* NextTabStop(CControlUI* control, void* data) {
  auto& search = *static_cast<TabSearch*>(data);
  if (control == search.start) {
    if (search.forward) {
      search.takeNext = true;
      return nullptr;
    }
    return search.lastTabStop;
  }
  if ((control->ControlFlags() & kControlFlagTabStop) == 0) return nullptr;
  search.lastTabStop = control;
  return (search.takeNext || search.start == nullptr) ? control : nullptr;
}

struct ShortcutSearch {
  UIChar character = 0;
  bool takeNext = false;
};

// Once a visible control's upper-cased shortcut matches, the first control from there on that is
// not a label is returned. A label with shortcut N followed by an edit therefore hands Alt+N to
// the edit.
CControlUI* ShortcutTarget(CControlUI* control, void* data) {
  auto& search = *static_cast<ShortcutSearch*>(data);
  if (!control->IsVisible()) return nullptr;
  if (static_cast<UIChar>(std::towupper(static_cast<wint_t>(control->GetShortcut()))) ==
      search.character)
    search.takeNext = true;
  const CUIString className = control->ClassName();
  if (className.Find(L"LabelUI") < 0 && search.takeNext) return control;
  return nullptr;
}

// Fills the name table over the whole tree (the callback never returns a control); the first
// control seen with a name keeps it, and later duplicates are ignored.
CControlUI* NamedControl(CControlUI* control, void* data) {
  auto& table = *static_cast<CStringPtrMap*>(data);
  const CUIString name = control->GetName();
  if (!name.IsEmpty() && !table.Lookup(name.Data(), false)) table.Insert(name.Data(), control);
  return nullptr;
}

}  // namespace

// ---- Lookup ---------------------------------------------------------------------------

CControlUI* CPaintManagerUI::ControlAtPoint(POINT point) {
  // The top-most visible control that takes hit tests and contains the point, in client
  // coordinates; null when there is no root.
  if (!root_) return nullptr;
  return root_->FindControl(ControlContainingPoint, &point,
                            kFindVisible | kFindHitTest | kFindTopFirst);
}

// Only names recorded by RegisterControlTree are found here.
CControlUI* CPaintManagerUI::ControlByName(const UIChar* name) {
  if (!name) return nullptr;
  return static_cast<CControlUI*>(nameTable_.Lookup(name));
}

// A null parent keeps the control's current parent; names already in the table are not replaced.
bool CPaintManagerUI::RegisterControlTree(CControlUI* control, CControlUI* parent) {
  if (!control) return false;
  accessibleElementsStale_ = true;
  control->SetManager(this, parent ? parent : control->GetParent(), true);
  control->FindControl(NamedControl, &nameTable_, 0);
  return true;
}

// Keeps events from reaching a control that belongs to another manager; null is rejected.
bool CPaintManagerUI::BelongsHere(CControlUI* control) const {
  return control && control->GetManager() == this;
}

// ---- Events ---------------------------------------------------------------------------

UIEvent CPaintManagerUI::MakeEvent(UIEventType type, CControlUI* sender) const {
  // Every event starts with the tick count and the last stored pointer position; callers overwrite
  // the position where the message carries its own.
  UIEvent event;
  event.type = type;
  event.sender = sender;
  event.timestamp = GetTickCount();
  event.mouse = lastMouse_;
  return event;
}

void CPaintManagerUI::StoreClientPoint(LPARAM lParam) {
  lastMouse_ = PointOf(lParam);
}

// WM_MOUSEWHEEL and WM_CONTEXTMENU carry screen coordinates, so they are brought to client
// coordinates before being stored.
void CPaintManagerUI::StoreScreenPoint(LPARAM lParam) {
  POINT point = PointOf(lParam);
  ScreenToClient(paintWindow_, &point);
  lastMouse_ = point;
}

void CPaintManagerUI::FocusPaintWindow() {
  // A no-activate window never takes the keyboard focus on a click.
  if (!noActivate_) SetFocus(paintWindow_);
}

// Order matters: window filters first, then the layered frame, then one family of handlers. True
// means consumed with `result` set; false lets the window procedure go on to default handling.
// Nothing is handled before AttachWindow.
bool CPaintManagerUI::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                          LRESULT& result) {
  if (!paintWindow_) return false;
  if (FilterWindowMessage(message, wParam, lParam, result)) return true;
  if (layered_ && HandleLayeredFrame(message, wParam, result)) return true;
  switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_ERASEBKGND:
    case WM_SIZE:
    case WM_GETMINMAXINFO:
      return HandlePaintAndSize(message, wParam, lParam, result);
    case WM_SETFOCUS:
      HandleSetFocus(wParam, lParam);
      return false;
    case WM_CLOSE:
      HandleClose();
      return false;
    case WM_SETCURSOR:
      return HandleSetCursor(wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_MOUSEHOVER:
    case WM_MOUSELEAVE:
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      return HandleMouse(message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      HandleKey(message, wParam, lParam);
      return false;
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      return ReflectToChild(message, wParam, lParam, result);
    case WM_TIMER:
      HandleTimer(wParam, lParam);
      return false;
    case kWakeMessage:
      RunDeferredWork();
      return false;
    case WM_DPICHANGED:
      SetDpi(LOWORD(wParam));
      return false;
    default:
      return false;
  }
}

bool CPaintManagerUI::FilterWindowMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                          LRESULT& result) {
  // The first filter that sets handled wins; its answer becomes the result and later filters are
  // not asked.
  for (size_t i = 0; i < windowFilters_.size(); ++i) {
    bool handled = false;
    const LRESULT answer = windowFilters_[i]->FilterMessage(message, wParam, lParam, handled);
    if (!handled) continue;
    result = answer;
    // The pointer stays current even for messages a filter took.
    switch (message) {
      case WM_CONTEXTMENU:
      case WM_MOUSEWHEEL:
        StoreScreenPoint(lParam);
        break;
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_LBUTTONDBLCLK:
        StoreClientPoint(lParam);
        break;
      default:
        break;
    }
    return true;
  }
  return false;
}

// A layered window has no system frame. WM_NCCALCSIZE answering 0 makes the client area the whole
// window, and WM_NCPAINT is swallowed.
bool CPaintManagerUI::HandleLayeredFrame(UINT message, WPARAM wParam, LRESULT& result) {
  switch (message) {
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
      result = 0;
      return true;
    case WM_NCACTIVATE:
      if (IsIconic(paintWindow_)) return false;
      // Answers nonzero only when deactivating (wParam 0), so no default frame is drawn; a
      // minimized window is left to default handling.
      result = wParam == 0;
      return true;
    default:
      return false;
  }
}

bool CPaintManagerUI::HandlePaintAndSize(UINT message, WPARAM wParam, LPARAM lParam,
                                         LRESULT& result) {
  switch (message) {
    case WM_PAINT:
      HandlePaint();
      return true;
    case WM_PRINTCLIENT:
      HandlePrintClient(wParam, lParam);
      return false;
    case WM_ERASEBKGND:
      // Reports the background as erased; the double-buffered paint covers every pixel, so nothing
      // is cleared in between.
      result = 1;
      return true;
    case WM_SIZE:
      // The focused control hears of the resize with a zeroed pointer, then the whole tree is
      // asked for a new layout.
      if (focus_) {
        UIEvent event = MakeEvent(UIEventType::WindowSize, focus_);
        event.mouse = POINT{};
        focus_->DispatchEvent(event);
      }
      if (root_) root_->RequestLayout();
      return true;
    case WM_GETMINMAXINFO:
      ApplyTrackSizes(reinterpret_cast<MINMAXINFO*>(lParam));
      return false;
    default:
      return false;
  }
}

// A zero or negative length keeps the system's value. A maximum also caps the maximized size: with
// maxTrackSize_ {800, 0}, the width stays at most 800 both while dragging and when maximized, and
// the height is unchanged.
void CPaintManagerUI::ApplyTrackSizes(MINMAXINFO* info) const {
  if (!info) return;
  if (minTrackSize_.cx > 0) info->ptMinTrackSize.x = minTrackSize_.cx;
  if (minTrackSize_.cy > 0) info->ptMinTrackSize.y = minTrackSize_.cy;
  if (maxTrackSize_.cx > 0) {
    info->ptMaxTrackSize.x = maxTrackSize_.cx;
    info->ptMaxSize.x = maxTrackSize_.cx;
  }
  if (maxTrackSize_.cy > 0) {
    info->ptMaxTrackSize.y = maxTrackSize_.cy;
    info->ptMaxSize.y = maxTrackSize_.cy;
  }
}

// When the window regains keyboard focus, the control that held focus is told again; wParam is the
// window that lost focus.
void CPaintManagerUI::HandleSetFocus(WPARAM wParam, LPARAM lParam) {
  if (!focus_) return;
  UIEvent event = MakeEvent(UIEventType::FocusGained, focus_);
  event.wParam = wParam;
  event.lParam = lParam;
  focus_->DispatchEvent(event);
}

// The hovered and pressed controls are let go, focus goes back to the owner.
void CPaintManagerUI::HandleClose() {
  // One event is reused: only its type and sender change per dispatch, with the key state as it is
  // now.
  UIEvent event = MakeEvent(UIEventType::MouseLeave, nullptr);
  event.keyState = CurrentKeyState();
  if (hover_) {
    event.type = UIEventType::MouseLeave;
    event.sender = hover_;
    hover_->DispatchEvent(event);
  }
  if (pressed_) {
    event.type = UIEventType::ButtonUp;
    event.sender = pressed_;
    pressed_->DispatchEvent(event);
  }
  // Sends killfocus to the focused control; the close itself goes on, since this returns false.
  SetFocusControl(nullptr);
  const HWND owner = GetWindow(paintWindow_, GW_OWNER);
  if (GetActiveWindow() == paintWindow_ && owner) SetFocus(owner);
  DestroyTooltip();
}

bool CPaintManagerUI::HandleSetCursor(WPARAM wParam, LPARAM lParam) {
  // Only client-area hits are answered. While captured, true is returned without asking any
  // control, so the cursor stays as it was during a press.
  if (!root_ || LOWORD(lParam) != HTCLIENT) return false;
  if (captured_) return true;
  // WM_SETCURSOR carries no position, so the cursor is read and brought to client coordinates.
  POINT point;
  GetCursorPos(&point);
  ScreenToClient(paintWindow_, &point);
  CControlUI* control = ControlAtPoint(point);
  // Controls without the set-cursor flag leave the default cursor.
  if (!control || (control->ControlFlags() & kControlFlagSetCursor) == 0) return false;
  UIEvent event = MakeEvent(UIEventType::CursorRequest, control);
  event.mouse = point;
  event.wParam = wParam;
  event.lParam = lParam;
  event.keyState = CurrentKeyState();
  control->DispatchEvent(event);
  return true;
}

// Of the mouse family, only a handled hover consumes the message.
bool CPaintManagerUI::HandleMouse(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      HandleMouseMove(wParam, lParam);
      return false;
    case WM_MOUSEHOVER:
      return HandleMouseHover(wParam, lParam);
    case WM_MOUSELEAVE:
      HandleMouseLeave();
      return false;
    case WM_MOUSEWHEEL:
      HandleMouseWheel(wParam, lParam);
      return false;
    case WM_CONTEXTMENU:
      HandleContextMenu(wParam, lParam);
      return false;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      HandleButtonRelease(message, wParam, lParam);
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      HandleButtonPress(message, wParam, lParam);
      return false;
    default:
      return false;
  }
}

void CPaintManagerUI::HandleKey(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!root_) return;
  // A key goes up at the control it went down at, even when focus moved in between.
  CControlUI* target = message == WM_KEYUP ? keyControl_ : focus_;
  if (!target) return;
  const UIEventType type = message == WM_KEYDOWN ? UIEventType::KeyDown
                           : message == WM_KEYUP ? UIEventType::KeyUp
                                                 : UIEventType::Char;
  UIEvent event = MakeEvent(type, target);
  event.key = LOWORD(wParam);
  event.keyState = CurrentKeyState();
  event.wParam = wParam;
  event.lParam = lParam;
  // The pairing is updated before dispatch, so a handler that moves focus does not change it.
  if (message == WM_KEYDOWN) keyControl_ = target;
  if (message == WM_KEYUP) keyControl_ = nullptr;
  target->DispatchEvent(event);
}

bool CPaintManagerUI::ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // WM_NOTIFY goes back to the sending child as OCM_NOTIFY and is always consumed, even when
  // lParam is 0 and `result` is left untouched.
  if (message == WM_NOTIFY) {
    if (lParam != 0) {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      result = SendMessageW(header->hwndFrom, OCM_NOTIFY, wParam, lParam);
    }
    return true;
  }
  // For the other messages lParam is the child window. They are consumed only when the child
  // answers nonzero, so a WM_CTLCOLOREDIT that gets no brush falls back to default handling.
  if (lParam == 0) return false;
  result = SendMessageW(reinterpret_cast<HWND>(lParam), OCM__BASE + message, wParam, lParam);
  return result != 0;
}

void CPaintManagerUI::HandleTimer(WPARAM wParam, LPARAM lParam) {
  // LOWORD(wParam) is the window's timer id; the table maps it to the control and that control's
  // own id, which is what the control receives. Unknown ids are ignored.
  const TimerTable::Entry* timer = timers_.Running(paintWindow_, LOWORD(wParam));
  if (!timer) return;
  CControlUI* control = timer->control;
  UIEvent event = MakeEvent(UIEventType::Timer, control);
  event.wParam = timer->id;
  event.lParam = lParam;
  event.keyState = CurrentKeyState();
  control->DispatchEvent(event);
}

void CPaintManagerUI::HandleContextMenu(WPARAM wParam, LPARAM lParam) {
  if (!root_) return;
  // The position is stored even when no control is pressed; the menu event goes only to the
  // pressed control.
  StoreScreenPoint(lParam);
  if (!pressed_) return;
  ReleaseMouse();
  CControlUI* target = pressed_;
  UIEvent event = MakeEvent(UIEventType::ContextMenu, target);
  event.wParam = wParam;
  event.keyState = LOWORD(wParam);
  event.lParam = reinterpret_cast<LPARAM>(target);
  // The press ends before dispatch, so the handler already sees no pressed control; lParam carries
  // the target itself.
  pressed_ = nullptr;
  target->DispatchEvent(event);
}

void CPaintManagerUI::HandleMouseWheel(WPARAM wParam, LPARAM lParam) {
  if (!root_) return;
  StoreScreenPoint(lParam);
  // lastMouse_ is in client coordinates by now, which ControlAtPoint needs.
  CControlUI* control = ControlAtPoint(lastMouse_);
  if (!BelongsHere(control)) return;
  UIEvent event = MakeEvent(UIEventType::ScrollWheel, control);
  // Only the direction survives: 1 for toward the user (negative delta), 0 otherwise, so -240
  // gives the same event as -120.
  event.wParam = GET_WHEEL_DELTA_WPARAM(wParam) < 0 ? 1 : 0;
  event.lParam = lParam;
  event.keyState = CurrentKeyState();
  control->DispatchEvent(event);
  // The control under the pointer may have scrolled away: hover follows.
  SendMessageW(paintWindow_, WM_MOUSEMOVE, 0, MAKELPARAM(lastMouse_.x, lastMouse_.y));
}

void CPaintManagerUI::HandleMouseMove(WPARAM wParam, LPARAM lParam) {
  // Hover and leave tracking is armed once per cycle. With a tooltip, the hover delay matches the
  // tooltip's initial delay, so the tip appears on the tooltip's own schedule.
  if (!trackingMouse_) {
    TRACKMOUSEEVENT request;
    request.dwFlags = TME_HOVER | TME_LEAVE;
    request.hwndTrack = paintWindow_;
    request.dwHoverTime =
        tooltipWindow_
            ? static_cast<DWORD>(SendMessageW(tooltipWindow_, TTM_GETDELAYTIME, TTDT_INITIAL, 0))
            : hoverTime_;
    TrackMouseEvent(&request);
    trackingMouse_ = true;
  }
  const POINT point = PointOf(lParam);
  // Compared before lastMouse_ is overwritten, so repeated moves to the same point do not start a
  // drag.
  const bool moved = point.x != lastMouse_.x || point.y != lastMouse_.y;
  lastMouse_ = point;
  CControlUI* control = ControlAtPoint(point);
  if (control && !BelongsHere(control)) return;
  // A drag starts only when the left button alone is down (wParam exactly MK_LBUTTON, no Shift or
  // Control) after a press on a control that allows dragging; no move events are sent then.
  if (moved && dragPending_ && wParam == MK_LBUTTON) {
    StartDrag();
    return;
  }
  UIEvent event = MakeEvent(UIEventType::MouseMove, nullptr);
  event.mouse = point;
  event.wParam = wParam;
  event.lParam = lParam;
  event.keyState = CurrentKeyState();
  // The control under the pointer; while captured the hover stays where it is.
  CControlUI* newHover = control;
  if (!captured_) {
    if (newHover != hover_ && hover_) {
      event.type = UIEventType::MouseLeave;
      event.sender = hover_;
      CControlUI* old = hover_;
      // hover_ is cleared before the leave is dispatched, and set before the enter, so re-entrant
      // handlers see the new state.
      hover_ = nullptr;
      old->DispatchEvent(event);
      HideTooltip();
    }
    if (newHover != hover_ && newHover) {
      event.type = UIEventType::MouseEnter;
      event.sender = newHover;
      hover_ = newHover;
      newHover->DispatchEvent(event);
    }
  }
  // The pressed control gets the move events of its press wherever the pointer goes; otherwise the
  // control under the pointer gets them.
  CControlUI* target = pressed_ ? pressed_ : newHover;
  if (target) {
    event.type = UIEventType::MouseMove;
    event.sender = target;
    target->DispatchEvent(event);
  }
}

bool CPaintManagerUI::HandleMouseHover(WPARAM wParam, LPARAM lParam) {
  // A hover ends the system's tracking, so the next real move arms it again.
  trackingMouse_ = false;
  const POINT point = PointOf(lParam);
  CControlUI* control = ControlAtPoint(point);
  if (!control) return false;
  if (hover_) {
    UIEvent event = MakeEvent(UIEventType::MouseHover, hover_);
    event.mouse = point;
    event.wParam = wParam;
    event.lParam = lParam;
    event.keyState = CurrentKeyState();
    hover_->DispatchEvent(event);
  }
  // The tip comes from the control under the point; empty text shows nothing but still counts as
  // handled.
  toolTipText_ = control->GetToolTip();
  if (toolTipText_.IsEmpty()) return true;
  toolInfo_ = TOOLINFOW{};
  toolInfo_.uFlags = TTF_IDISHWND;
  toolInfo_.hwnd = paintWindow_;
  toolInfo_.uId = reinterpret_cast<UINT_PTR>(paintWindow_);
  toolInfo_.hinst = GetModuleHandle();
  // The text pointer refers to the member string's buffer, which must stay alive while the tool
  // uses it.
  toolInfo_.lpszText = toolTipText_.Data();
  toolInfo_.rect = control->GetPos();
  // The tooltip window is made once and reused; its maximum width is set only then, from the
  // control hovered at that moment.
  if (!tooltipWindow_) {
    tooltipWindow_ =
        CreateWindowExW(0, L"tooltips_class32", nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, paintWindow_,
                        nullptr, GetModuleHandle(), nullptr);
    SendMessageW(tooltipWindow_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&toolInfo_));
    SendMessageW(tooltipWindow_, TTM_SETMAXTIPWIDTH, 0, control->GetToolTipWidth());
  }
  // A visible tip is left alone; a hidden one gets the new tool data and is shown with tracking.
  if (!IsWindowVisible(tooltipWindow_)) {
    SendMessageW(tooltipWindow_, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&toolInfo_));
    SendMessageW(tooltipWindow_, TTM_TRACKACTIVATE, 1, reinterpret_cast<LPARAM>(&toolInfo_));
  }
  return true;
}

// Hides without destroying, so the next hover reuses the window.
void CPaintManagerUI::HideTooltip() {
  if (tooltipWindow_) {
    SendMessageW(tooltipWindow_, TTM_TRACKACTIVATE, 0, reinterpret_cast<LPARAM>(&toolInfo_));
  }
}

void CPaintManagerUI::DestroyTooltip() {
  if (!tooltipWindow_) return;
  // The field is cleared before DestroyWindow, so messages sent during destruction find no
  // tooltip.
  const HWND tooltip = tooltipWindow_;
  tooltipWindow_ = nullptr;
  DestroyWindow(tooltip);
}

// Leave is turned into a synthetic move so that hover changes go through HandleMouseMove. The
// point -1,-1, which no control contains, makes the hover control leave. The real client point is
// sent only when the window is not minimized, is active, and the cursor is still over its client
// area.
void CPaintManagerUI::HandleMouseLeave() {
  HideTooltip();
  if (trackingMouse_) {
    POINT cursor;
    GetCursorPos(&cursor);
    RECT window;
    GetWindowRect(paintWindow_, &window);
    LPARAM point = MAKELPARAM(-1, -1);
    if (!IsIconic(paintWindow_) && GetActiveWindow() == paintWindow_ && PtInRect(&window, cursor)) {
      const LRESULT hit =
          SendMessageW(paintWindow_, WM_NCHITTEST, 0, MAKELPARAM(cursor.x, cursor.y));
      if (hit == HTCLIENT) {
        ScreenToClient(paintWindow_, &cursor);
        point = MAKELPARAM(cursor.x, cursor.y);
      }
    }
    // trackingMouse_ is still true during this synthetic move, so it does not re-arm tracking; the
    // next real move does.
    SendMessageW(paintWindow_, WM_MOUSEMOVE, 0, point);
  }
  trackingMouse_ = false;
}

void CPaintManagerUI::HandleButtonPress(UINT message, WPARAM wParam, LPARAM lParam) {
  // The window takes focus even when there is no root to hit.
  FocusPaintWindow();
  if (!root_) return;
  StoreClientPoint(lParam);
  CControlUI* control = ControlAtPoint(lastMouse_);
  if (!BelongsHere(control)) return;
  UIEvent event = MakeEvent(UIEventType::ButtonDown, control);
  event.wParam = wParam;
  event.lParam = lParam;
  // The message's own MK_ button and key flags, not CurrentKeyState's bits.
  event.keyState = LOWORD(wParam);
  switch (message) {
    case WM_LBUTTONDOWN:
      if (control->IsDragEnabled()) {
        dragPending_ = true;
        // The snapshot is taken before the control sees the press, so it shows the control as it
        // was beforehand.
        dragBitmap_ = RenderControlToBitmap(control, control->GetPos(), 0);
      }
      CaptureMouse();
      pressed_ = control;
      control->SetFocus();
      break;
    // A double click captures and presses but leaves focus where it is.
    case WM_LBUTTONDBLCLK:
      event.type = UIEventType::DoubleClick;
      CaptureMouse();
      pressed_ = control;
      break;
    default:
      event.type =
          message == WM_RBUTTONDOWN ? UIEventType::RightButtonDown : UIEventType::MiddleButtonDown;
      control->SetFocus();
      CaptureMouse();
      pressed_ = control;
      break;
  }
  control->DispatchEvent(event);
}

void CPaintManagerUI::HandleButtonRelease(UINT message, WPARAM wParam, LPARAM lParam) {
  StoreClientPoint(lParam);
  CControlUI* target = nullptr;
  UIEventType type = UIEventType::ButtonUp;
  if (message == WM_LBUTTONUP) {
    // A left release goes to the pressed control even when the pointer is elsewhere, and ends the
    // press.
    if (!pressed_) return;
    ReleaseMouse();
    target = pressed_;
    pressed_ = nullptr;
  } else {
    // Right and middle releases go to the control under the pointer, which becomes pressed_,
    // whatever was pressed before.
    pressed_ = ControlAtPoint(lastMouse_);
    if (!pressed_) return;
    ReleaseMouse();
    target = pressed_;
    type = message == WM_RBUTTONUP ? UIEventType::RightButtonUp : UIEventType::MiddleButtonUp;
  }
  UIEvent event = MakeEvent(type, target);
  event.wParam = wParam;
  event.lParam = lParam;
  event.keyState = LOWORD(wParam);
  target->DispatchEvent(event);
}

// ---- Focus and Tab --------------------------------------------------------------------

void CPaintManagerUI::SetFocusControl(CControlUI* control) {
  // The window takes keyboard focus only when it lacks it and the focused control actually
  // changes.
  if (paintWindow_ && GetFocus() != paintWindow_ && control != focus_) FocusPaintWindow();
  if (control == focus_) return;
  if (focus_) {
    CControlUI* old = focus_;
    // The lost-focus event names the incoming control (possibly null) as sender. focus_ is cleared
    // only after dispatch, so the old control's handlers still see itself as focused.
    UIEvent event = MakeEvent(UIEventType::FocusLost, control);
    old->DispatchEvent(event);
    SendNotification(old, L"killfocus");
    focus_ = nullptr;
  }
  // A null, foreign, hidden or disabled control leaves no control focused at all.
  if (!control || !BelongsHere(control) || !control->IsVisible() || !control->IsEnabled()) return;
  focus_ = control;
  UIEvent event = MakeEvent(UIEventType::FocusGained, control);
  control->DispatchEvent(event);
  SendNotification(control, L"setfocus");
}

void CPaintManagerUI::RequestInitialFocus(CControlUI* control) {
  if (paintWindow_) SetFocus(paintWindow_);
  if (!control) return;
  // The same hand-over as SetFocusControl, but the new focus_ is set directly by the search below,
  // with no gained-focus event or setfocus notification.
  if (focus_) {
    CControlUI* old = focus_;
    UIEvent event = MakeEvent(UIEventType::FocusLost, control);
    old->DispatchEvent(event);
    SendNotification(old, L"killfocus");
    focus_ = nullptr;
  }
  // forward is false, so the search stops at `control` and yields the tab stop visited just before
  // it.
  TabSearch search{control, nullptr, false, false};
  focus_ = root_ ? root_->FindControl(NextTabStop, &search,
                                      kFindVisible | kFindEnabled | kFindContainerFirst)
                 : nullptr;
  focusNeeded_ = true;
  if (root_) root_->RequestLayout();
}

bool CPaintManagerUI::MoveFocusByTab(bool forward) {
  // A forward Tab while layout is pending is only recorded, and the window is repainted; the
  // actual move waits for the layout.
  if (layoutPending_ && forward) {
    focusNeeded_ = true;
    InvalidateWindow();
    return true;
  }
  if (!root_) {
    focusNeeded_ = false;
    return true;
  }
  constexpr UINT kFlags = kFindVisible | kFindEnabled | kFindContainerFirst;
  TabSearch search{focus_, nullptr, forward, false};
  CControlUI* found = root_->FindControl(NextTabStop, &search, kFlags);
  if (found) {
    SetFocusControl(found);
  } else if (forward) {
    TabSearch first{nullptr, nullptr, true, false};
    if (CControlUI* wrap = root_->FindControl(NextTabStop, &first, kFlags)) SetFocusControl(wrap);
  } else if (search.lastTabStop) {
    SetFocusControl(search.lastTabStop);
  }
  focusNeeded_ = false;
  return true;
}

// ---- Timers ---------------------------------------------------------------------------

bool CPaintManagerUI::StartTimer(CControlUI* control, UINT id, UINT elapse) {
  // The table keys each control's ids to timers of paintWindow_, so HandleTimer can map them back.
  return timers_.Start(paintWindow_, control, id, elapse);
}

bool CPaintManagerUI::StopTimer(CControlUI* control, UINT id) {
  return timers_.Stop(paintWindow_, control, id);
}

void CPaintManagerUI::StopTimersOf(CControlUI* control) {
  timers_.RemoveAllOf(paintWindow_, control);
}

void CPaintManagerUI::StopAllTimers() {
  timers_.RemoveAll(paintWindow_);
}

// ---- Capture --------------------------------------------------------------------------

void CPaintManagerUI::CaptureMouse() {
  // captured_ mirrors the capture: while it is set, hover stays put and the cursor is not asked
  // for.
  SetCapture(paintWindow_);
  captured_ = true;
}

void CPaintManagerUI::ReleaseMouse() {
  ReleaseCapture();
  captured_ = false;
  // Any release of capture (a left release or a context menu) also cancels a pending drag.
  dragPending_ = false;
}

// ---- Queue side -----------------------------------------------------------------------

bool CPaintManagerUI::PreDispatchFilter(UINT message, WPARAM wParam, LPARAM lParam,
                                        LRESULT& /*result*/) {
  for (size_t i = 0; i < preDispatchFilters_.size(); ++i) {
    bool handled = false;
    // Only a filter's handled flag counts; its answer is ignored.
    preDispatchFilters_[i]->FilterMessage(message, wParam, lParam, handled);
    if (handled) return true;
  }
  switch (message) {
    case WM_KEYDOWN: {
      // Tab is consumed here and moves focus, backward with Shift, unless the focused control
      // takes Tab itself.
      if (wParam != VK_TAB) return false;
      if (focus_ && focus_->IsVisible() && focus_->IsEnabled()) {
        const CUIString className = focus_->ClassName();
        // A rich edit answers its "WantTab" interface while it takes Tab characters.
        if (className.Find(L"RichEditUI") >= 0 && focus_->QueryInterfaceByName(L"WantTab")) {
          return false;
        }
        if (className.Find(L"WkeWebkitUI") >= 0) return false;
      }
      MoveFocusByTab(!KeyDown(VK_SHIFT));
      return true;
    }
    // System keys are shown to the focused control but not consumed, so the system still handles
    // Alt and menus.
    case WM_SYSKEYDOWN:
      if (focus_) {
        UIEvent event = MakeEvent(UIEventType::SysKey, focus_);
        event.key = LOWORD(wParam);
        event.keyState = CurrentKeyState();
        focus_->DispatchEvent(event);
      }
      return false;
    case WM_SYSCHAR: {
      if (!root_) return false;
      // Both sides are upper-cased, so Alt+n matches a shortcut of 'N'.
      ShortcutSearch search{static_cast<UIChar>(std::towupper(static_cast<wint_t>(wParam))), false};
      CControlUI* control = root_->FindControl(ShortcutTarget, &search,
                                               kFindEnabled | kFindTopFirst | kFindContainerFirst);
      if (!control) return false;
      control->SetFocus();
      control->Activate();
      return true;
    }
    default:
      return false;
  }
}

bool CPaintManagerUI::TranslateAcceleratorKeys(MSG* message) {
  for (size_t i = 0; i < translators_.size(); ++i) {
    // A translator answering 0 consumes the message; no further translators are asked.
    if (translators_[i]->TranslateKeys(message) == 0) return true;
  }
  return false;
}

}  // namespace Nimbo
