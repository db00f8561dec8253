/*
 * Implements the skinned, borderless top-level window on top of CWindowWnd and the paint manager.
 * WM_CREATE builds the control tree from the skin and registers this object as the manager's
 * pre-dispatch filter and notification receiver; AfterLastMessage undoes that registration. Frame
 * messages (hit testing, min/max sizes, region, system commands) are answered here from the
 * manager's skin settings. Click notifications reach HandleClick through the CNotifyPump table.
 */
#include "ui/window/window_impl_base.h"

#include <cstdlib>
#include <cwchar>

#include "ui/engine/control.h"

namespace Nimbo {

namespace {

// Mask applied to the window style by CurrentStyle.
constexpr DWORD kWithoutCaption = 0xFF3FFFFF;

// The classes a caption may drag the window over.
constexpr const UIChar* kStaticClasses[] = {L"controlui",
                                            L"textui",
                                            L"labelui",
                                            L"containerui",
                                            L"horizontallayoutui",
                                            L"verticallayoutui",
                                            L"tablayoutui",
                                            L"childlayoutui",
                                            L"dialoglayoutui",
                                            L"progresscontainerui"};

// The class name is lowercased first, so a class matches whatever its case.
bool IsStaticClass(CControlUI* control) {
  CUIString name = control->ClassName();
  name.ToLower();
  for (const UIChar* candidate : kStaticClasses) {
    if (name == candidate) return true;
  }
  return false;
}

void SetControlVisible(CPaintManagerUI& manager, const UIChar* name, bool visible) {
  if (CControlUI* control = manager.ControlByName(name)) control->SetVisible(visible);
}

}  // namespace

UINT WindowImplBase::ClassStyle() const {
  return CS_DBLCLKS;
}

DWORD WindowImplBase::CurrentStyle() const {
  return static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)) & kWithoutCaption;
}

// ---- Messages -------------------------------------------------------------------------

LRESULT WindowImplBase::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = true;
  LRESULT result = 0;
  switch (message) {
    case WM_CREATE:
      result = HandleCreate(message, wParam, lParam, handled);
      break;
    case WM_DESTROY:
      result = HandleDestroy(message, wParam, lParam, handled);
      break;
    case WM_SIZE:
      result = HandleSize(message, wParam, lParam, handled);
      break;
    case WM_SETFOCUS:
      result = HandleSetFocus(message, wParam, lParam, handled);
      break;
    case WM_KILLFOCUS:
      result = HandleKillFocus(message, wParam, lParam, handled);
      break;
    case WM_CLOSE:
      result = HandleClose(message, wParam, lParam, handled);
      break;
    case WM_GETMINMAXINFO:
      result = HandleGetMinMaxInfo(message, wParam, lParam, handled);
      break;
    case WM_NCCALCSIZE:
      result = HandleNcCalcSize(message, wParam, lParam, handled);
      break;
    case WM_NCHITTEST:
      result = HandleNcHitTest(message, wParam, lParam, handled);
      break;
    case WM_NCPAINT:
      result = HandleNcPaint(message, wParam, lParam, handled);
      break;
    case WM_NCACTIVATE:
      result = HandleNcActivate(message, wParam, lParam, handled);
      break;
    case WM_KEYDOWN:
      result = HandleKeyDown(message, wParam, lParam, handled);
      break;
    case WM_CHAR:
      result = HandleChar(message, wParam, lParam, handled);
      break;
    case WM_SYSCOMMAND:
      result = HandleSysCommand(message, wParam, lParam, handled);
      break;
    case WM_MOUSEMOVE:
      result = HandleMouseMove(message, wParam, lParam, handled);
      break;
    case WM_LBUTTONDOWN:
      result = HandleLButtonDown(message, wParam, lParam, handled);
      break;
    case WM_LBUTTONUP:
      result = HandleLButtonUp(message, wParam, lParam, handled);
      break;
    case WM_MOUSEWHEEL:
      result = HandleMouseWheel(message, wParam, lParam, handled);
      break;
    case WM_MOUSEHOVER:
      result = HandleMouseHover(message, wParam, lParam, handled);
      break;
    default:
      handled = false;
      break;
  }
  if (handled) return result;
  handled = true;
  result = HandleOtherMessage(message, wParam, lParam, handled);
  if (handled) return result;
  if (manager_.HandleWindowMessage(message, wParam, lParam, result)) return result;
  return CWindowWnd::ProcessMessage(message, wParam, lParam);
}

// Undoes the registrations made in HandleCreate, so the manager holds no pointer to this object
// after the window is gone.
void WindowImplBase::AfterLastMessage(HWND) {
  manager_.RemovePreDispatchFilter(this);
  manager_.RemoveNotificationReceiver(this);
  manager_.ForgetControl(manager_.Root());
}

LRESULT WindowImplBase::HandleCreate(UINT, WPARAM, LPARAM, bool& handled) {
  // The style is set before the manager attaches, so the manager sees the final style.
  SetWindowLongPtrW(window_, GWL_STYLE, CurrentStyle() | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  manager_.AttachWindow(window_, ManagerName());
  manager_.AddPreDispatchFilter(this);

  CSkinBuilder builder;
  const CUIString type = SkinType();
  const CUIString file = SkinFile();
  CControlUI* root = nullptr;
  if (type.IsEmpty()) {
    root = builder.Build(file.Data(), nullptr, this, &manager_);
  } else {
    // The skin file string is read as a decimal resource id, e.g. "101" gives 101. Text with no
    // leading digits gives 0, and values above 65535 are truncated by the cast.
    const auto id = static_cast<uint16_t>(std::wcstol(file.Data(), nullptr, 10));
    root = builder.Build(ResourceIdSource(id), type.Data(), this, &manager_);
  }
  if (root == nullptr) {
    const CUIString text = CUIString(L"加载资源文件失败：") + file;
    MessageBoxW(nullptr, text.Data(), L"Nimbo", MB_ICONHAND);
    // The window cannot work without its skin: the program ends here, at once.
    std::_Exit(1);
  }
  // The receiver is added only once the root is attached, and AfterSkinLoaded runs last, so the
  // hook sees a complete tree.
  manager_.AttachRoot(root);
  manager_.AddNotificationReceiver(this);
  AfterSkinLoaded();
  handled = true;
  return 0;
}

LRESULT WindowImplBase::HandleClose(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

LRESULT WindowImplBase::HandleDestroy(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

LRESULT WindowImplBase::HandleNcActivate(UINT, WPARAM wParam, LPARAM, bool& handled) {
  // A minimised window passes the message on; otherwise returning 1 for a deactivation lets it
  // proceed without the default frame repaint.
  if (IsIconic(window_)) handled = false;
  return wParam == 0 ? 1 : 0;
}

LRESULT WindowImplBase::HandleNcCalcSize(UINT, WPARAM, LPARAM, bool&) {
  return 0;
}

LRESULT WindowImplBase::HandleNcPaint(UINT, WPARAM, LPARAM, bool&) {
  return 0;
}

LRESULT WindowImplBase::HandleNcHitTest(UINT, WPARAM, LPARAM lParam, bool&) {
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ScreenToClient(window_, &point);
  RECT client;
  GetClientRect(window_, &client);

  // Resize edges apply only when not maximised. With a client width of 800 and a size box of 4 on
  // each side, x=2 is a left edge and x=797 is a right edge; combined with y inside the top band,
  // x=2 gives HTTOPLEFT.
  if (!IsZoomed(window_)) {
    const RECT box = manager_.SizeBox();
    const bool left = point.x < client.left + box.left;
    const bool right = point.x > client.right - box.right;
    if (point.y < client.top + box.top) {
      return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    }
    if (point.y > client.bottom - box.bottom) {
      return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    }
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
  }

  RECT caption = manager_.CaptionArea();
  // A caption bottom of -1 extends the caption to the client's bottom.
  if (caption.bottom == -1) caption.bottom = client.bottom;
  if (point.x >= client.left + caption.left && point.x < client.right - caption.right &&
      point.y >= caption.top && point.y < caption.bottom) {
    // A caption point drags the window only over static controls, so buttons inside the caption
    // still receive clicks.
    if (IsStaticControl(manager_.ControlAtPoint(point))) return HTCAPTION;
  }
  return HTCLIENT;
}

bool WindowImplBase::IsStaticControl(CControlUI* control) {
  if (control == nullptr) return false;
  // Every ancestor up to the root must be static too; one non-static layer makes the point client
  // area.
  for (; control != nullptr; control = control->GetParent()) {
    if (!IsStaticClass(control)) return false;
  }
  return true;
}

LRESULT WindowImplBase::HandleGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, bool&) {
  auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
  MONITORINFO monitor;
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  RECT work = monitor.rcWork;
  // On a non-primary monitor the work rectangle is moved to the origin, keeping its size, so the
  // maximised position becomes (0,0).
  if ((monitor.dwFlags & MONITORINFOF_PRIMARY) == 0) OffsetRect(&work, -work.left, -work.top);
  const int width = work.right - work.left;
  const int height = work.bottom - work.top;
  info->ptMaxPosition = POINT{work.left, work.top};
  info->ptMaxSize = POINT{width, height};
  const SIZE maxTrack = manager_.MaxTrackSize();
  // A zero maximum track size in either direction falls back to the work area's size. Zero minimum
  // sizes are passed on as zero.
  info->ptMaxTrackSize =
      POINT{maxTrack.cx != 0 ? maxTrack.cx : width, maxTrack.cy != 0 ? maxTrack.cy : height};
  const SIZE minTrack = manager_.MinTrackSize();
  info->ptMinTrackSize = POINT{minTrack.cx, minTrack.cy};
  return 0;
}

LRESULT WindowImplBase::HandleMouseWheel(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

LRESULT WindowImplBase::HandleMouseHover(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

LRESULT WindowImplBase::HandleSize(UINT, WPARAM, LPARAM, bool& handled) {
  if (!IsIconic(window_)) {
    RECT bounds;
    GetWindowRect(window_, &bounds);
    // The region is built in window coordinates, so the rectangle is moved to the origin. The +1
    // covers the right and bottom edges, which a region excludes.
    OffsetRect(&bounds, -bounds.left, -bounds.top);
    const SIZE corner = manager_.RoundCorner();
    SetWindowRgn(window_,
                 CreateRoundRectRgn(bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1,
                                    corner.cx, corner.cy),
                 TRUE);
  }
  // Left unhandled so the manager also sees the resize.
  handled = false;
  return 0;
}

LRESULT WindowImplBase::HandleChar(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

LRESULT WindowImplBase::HandleSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool&) {
  // SC_CLOSE is turned into WM_CLOSE so it passes through HandleClose like any other close.
  if (wParam == SC_CLOSE) {
    SendMessageW(window_, WM_CLOSE, 0, 0);
    return 0;
  }
  const bool wasZoomed = IsZoomed(window_) != 0;
  const LRESULT result = CWindowWnd::ProcessMessage(message, wParam, lParam);
  const bool zoomed = IsZoomed(window_) != 0;
  // Zoom state is compared before and after the default handling, so the max and restore buttons
  // swap only when it actually changed.
  if (zoomed != wasZoomed) ShowWindowButtons(zoomed);
  return result;
}

void WindowImplBase::ShowWindowButtons(bool maximised) {
  SetControlVisible(manager_, L"maxbtn", !maximised);
  SetControlVisible(manager_, L"restorebtn", maximised);
}

LRESULT WindowImplBase::HandleKeyDown(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

LRESULT WindowImplBase::HandleKillFocus(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

LRESULT WindowImplBase::HandleSetFocus(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

LRESULT WindowImplBase::HandleLButtonDown(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

LRESULT WindowImplBase::HandleLButtonUp(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

LRESULT WindowImplBase::HandleMouseMove(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

LRESULT WindowImplBase::HandleOtherMessage(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

// ---- Notifications, keys, builder ---------------------------------------------------

const NotifyMessageTable* WindowImplBase::MessageTable() const {
  // The empty control name makes this entry catch clicks from any sender. Chaining to
  // CNotifyPump's table ends the lookup there.
  static const NotifyMapEntry entries[] = {NotifyEntry<&WindowImplBase::HandleClick>(L"click", L""),
                                           NotifyTableEnd()};
  static const NotifyMessageTable table{CNotifyPump::MessageTable(), entries};
  return &table;
}

void WindowImplBase::ReceiveNotification(UINotify& notify) {
  RouteNotification(notify);
}

void WindowImplBase::HandleClick(UINotify& notify) {
  if (notify.sender == nullptr) return;
  const CUIString name = notify.sender->GetName();
  if (name == L"closebtn") {
    // The max, min and restore buttons go through WM_SYSCOMMAND so that HandleSysCommand swaps the
    // max and restore buttons.
    Close(1);
  } else if (name == L"minbtn") {
    SendMessageW(window_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  } else if (name == L"maxbtn") {
    SendMessageW(window_, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  } else if (name == L"restorebtn") {
    SendMessageW(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
  }
}

LRESULT WindowImplBase::DefaultKeyResult(WPARAM key) {
  return key == VK_ESCAPE ? 1 : 0;
}

LRESULT WindowImplBase::FilterMessage(UINT message, WPARAM wParam, LPARAM, bool&) {
  // Only key-down of Return or Escape is answered, with 0 and 1 respectively by default; `handled`
  // is not changed.
  if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE))
    return DefaultKeyResult(wParam);
  return 0;
}

CControlUI* WindowImplBase::CreateCustomControl(const UIChar*) {
  return nullptr;
}

const UIChar* WindowImplBase::QueryControlText(const UIChar*, const UIChar*) {
  return nullptr;
}

}  // namespace Nimbo
