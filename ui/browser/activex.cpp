/*
 * Hosts an object created from a CLSID inside a child native window that follows a layout
 * control's rectangle. The clsid attribute is parsed as a braced CLSID or a ProgID and stored,
 * then instantiated at once unless creation is delayed; failing that, the first SetPos while
 * created_ is false does it. InstantiateControl releases any previous object and window, creates a
 * CActiveXWnd under the paint window at pos_, asks CreateHostedObject for the object and announces
 * success with a "showactivex" notification. Later moves and visibility changes only reposition,
 * show or hide that window. The window hands Tab requests back to the manager.
 */
#include "ui/browser/activex.h"

#include <cwchar>
#include <utility>

#include "ui/base/win_constants.h"
#include "ui/engine/paint_manager.h"

namespace Nimbo {

// ---- CActiveXWnd ----------------------------------------------------------------------

bool CActiveXWnd::Init(HWND parent, const RECT& rect, bool visible) {
  // WS_VISIBLE is added only when the control is visible, so a hidden control's window starts out
  // hidden.
  const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0);
  return Create(parent, L"UIActiveX", style, 0, rect) != nullptr;
}

const UIChar* CActiveXWnd::WindowClassName() const {
  return L"ActiveXWnd";
}

LRESULT CActiveXWnd::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window_, &paint);
      EndPaint(window_, &paint);
      return 1;
    }
    case WM_ERASEBKGND:
      return 1;
    // Wheel messages are answered here and never reach the default processing.
    case WM_MOUSEWHEEL:
      return 0;
    case WM_NEXTDLGCTL:
      if (CPaintManagerUI* manager = owner_.GetManager()) {
        // Tab moves on from the owner, whichever control the window's focus was at.
        manager->SetFocusControl(&owner_);
        // wParam 0 passes true and moves to the next control; 1 passes false and moves back.
        manager->MoveFocusByTab(wParam == 0);
      }
      return 0;
    default:
      return CWindowWnd::ProcessMessage(message, wParam, lParam);
  }
}

// ---- CActiveXUI -----------------------------------------------------------------------

CActiveXUI::CActiveXUI() = default;

CActiveXUI::~CActiveXUI() {
  // The call is qualified, so this class's release runs during destruction.
  CActiveXUI::ReleaseHostedControl();
}

const UIChar* CActiveXUI::ClassName() const {
  return L"ActiveXUI";
}

void* CActiveXUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && std::wcscmp(name, L"ActiveX") == 0) return this;
  return CControlUI::QueryInterfaceByName(name);
}

void CActiveXUI::SetAttribute(const UIChar* name, const UIChar* value) {
  // Names and values go straight to wcscmp, so neither may be null; "delaycreate" only holds back
  // instantiation if it is applied before "clsid".
  if (std::wcscmp(name, L"clsid") == 0) {
    CreateHostedControl(value);
  } else if (std::wcscmp(name, L"modulename") == 0) {
    SetModuleName(value);
  } else if (std::wcscmp(name, L"delaycreate") == 0) {
    // Only the exact text "true" turns delay on; any other value turns it off.
    SetDelayCreate(std::wcscmp(value, L"true") == 0);
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

void CActiveXUI::SetPos(const RECT& rect, bool invalidate) {
  CControlUI::SetPos(rect, invalidate);
  // This runs whenever created_ is false, delayed or not, so a delayed control is created at its
  // first layout once a paint window exists.
  if (!created_) InstantiateControl();
  PlaceHostWindow();
}

void CActiveXUI::Move(int dx, int dy, bool invalidate) {
  CControlUI::Move(dx, dy, invalidate);
  PlaceHostWindow();
}

void CActiveXUI::SetVisible(bool visible) {
  CControlUI::SetVisible(visible);
  PlaceHostWindow();
}

void CActiveXUI::SetParentVisibility(bool visible) {
  CControlUI::SetParentVisibility(visible);
  PlaceHostWindow();
}

bool CActiveXUI::PaintLayers(Canvas&, const RECT&, CControlUI*) {
  return true;
}

UINT CActiveXUI::ControlFlags() const {
  // Only an enabled control whose object exists is a tab stop.
  return object_ != nullptr && IsEnabled() ? kControlFlagTabStop : 0;
}

void CActiveXUI::HandleEvent(UIEvent& event) {
  if (event.type == UIEventType::FocusGained) {
    const HWND host = HostWindow();
    // The paint window taking the focus from the object itself (wParam, as in WM_SETFOCUS)
    // is the focus moving on to another control: not taken back.
    const bool leavingObject = event.wParam == reinterpret_cast<WPARAM>(host);
    if (host != nullptr && ::Nimbo::GetFocus() != host && !leavingObject) ::Nimbo::SetFocus(host);
  }
  CControlUI::HandleEvent(event);
}

bool CActiveXUI::CreateHostedControl(const UIChar* text) {
  if (text == nullptr) return false;
  // At most 99 characters count.
  const CUIString limited(text, static_cast<int>(::wcsnlen(text, 99)));
  CLSID clsid;
  // Text starting with a brace is parsed as a CLSID string; anything else is looked up as a
  // ProgID.
  if (limited.CharAt(0) == L'{') {
    CLSIDFromString(limited.Data(), &clsid);
  } else {
    CLSIDFromProgID(limited.Data(), &clsid);
  }
  return CreateHostedControl(clsid);
}

bool CActiveXUI::CreateHostedControl(const CLSID& clsid) {
  if (clsid == CLSID{}) return false;
  clsid_ = clsid;
  // Cleared so that a new CLSID is instantiated again, even when an earlier object exists.
  created_ = false;
  if (!delayCreate_) InstantiateControl();
  return true;
}

HRESULT CActiveXUI::QueryHostedControl(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  // E_PENDING covers every case with no object: delayed, not yet laid out, or failed.
  if (object_ == nullptr) return E_PENDING;
  return object_->QueryInterface(iid, object);
}

void CActiveXUI::SetModuleName(const UIChar* name) {
  moduleName_ = name != nullptr ? name : L"";
}

HWND CActiveXUI::HostWindow() const {
  return hostWindow_ != nullptr ? hostWindow_->Handle() : nullptr;
}

bool CActiveXUI::IsDelayCreate() const {
  return delayCreate_;
}

void CActiveXUI::SetDelayCreate(bool delayCreate) {
  // Creation is triggered only by turning delay off for a CLSID that has not been created yet.
  const bool createNow = delayCreate_ && !delayCreate && !created_ && clsid_ != CLSID{};
  delayCreate_ = delayCreate;
  if (createNow) InstantiateControl();
}

bool CActiveXUI::KeepsObjectOpen() const {
  return keepOpen_;
}

void CActiveXUI::SetKeepObjectOpen(bool keepOpen) {
  keepOpen_ = keepOpen;
}

void CActiveXUI::ReleaseHostedControl() {
  // Members are cleared before anything is released, so a second call finds nothing left to do.
  if (IUnknown* object = std::exchange(object_, nullptr)) object->Release();
  if (CActiveXWnd* host = std::exchange(hostWindow_, nullptr)) {
    // The paint window may have taken the child window with it already.
    if (host->Handle() != nullptr) DestroyWindow(host->Handle());
    delete host;
  }
}

bool CActiveXUI::InstantiateControl() {
  ReleaseHostedControl();
  // Returns with created_ still false, so the next SetPos tries again.
  if (manager_ == nullptr || manager_->PaintWindow() == nullptr) return false;
  // Set before the window exists, so a failing host Init below also ends retries.
  created_ = true;
  auto* host = new CActiveXWnd(*this);
  if (!host->Init(manager_->PaintWindow(), pos_, IsVisible())) {
    delete host;
    return false;
  }
  hostWindow_ = host;
  object_ = CreateHostedObject(host->Handle());
  if (object_ == nullptr) {
    // Only the window goes: the failed creation stays done, the next layout does not retry.
    CActiveXUI::ReleaseHostedControl();
    return false;
  }
  manager_->SendNotification(this, L"showactivex");
  return true;
}

IUnknown* CActiveXUI::CreateHostedObject(HWND) {
  return nullptr;
}

void CActiveXUI::PlaceHostWindow() {
  const HWND host = HostWindow();
  if (host == nullptr) return;
  // For pos_ {10, 20, 110, 70} the window goes to (10, 20) with size 100 by 50; ShowWindow then
  // makes it follow IsVisible.
  SetWindowPos(host, nullptr, pos_.left, pos_.top, pos_.right - pos_.left, pos_.bottom - pos_.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(host, IsVisible() ? SW_SHOW : SW_HIDE);
}

}  // namespace Nimbo
