/*
 * Popup menu windows that form a chain. The top menu is built from a skin source. Each submenu is
 * a window whose parent_ is the menu it opened from, and it borrows its element's sub-elements
 * while open. Each level has its own paint manager, and submenu_ links each level to the one
 * below. Only the top window is activated, so keys arrive there and go to the deepest open level.
 * Destroying a window closes the levels below it first, and AfterLastMessage unlinks the object
 * and deletes it, so once Create succeeds the window owns the object.
 */
#include "ui/window/menu_wnd.h"

#include "ui/base/win_constants.h"
#include "ui/builder/skin_builder.h"
#include "ui/controls/popup_placement.h"
#include "ui/platform/window_api.h"

namespace Nimbo {

CMenuWnd::CMenuWnd(CPaintManagerUI& owner, CMenuWnd* parent, CMenuElementUI* parentElement)
    : owner_(&owner), parent_(parent), parentElement_(parentElement) {}

const UIChar* CMenuWnd::WindowClassName() const {
  return L"NimboMenuWnd";
}

CMenuWnd* CMenuWnd::Open(const UIChar* source, POINT point, CPaintManagerUI& owner,
                         const UIChar* type) {
  if (source == nullptr || !IsWindow(owner.PaintWindow())) return nullptr;
  auto* menu = new CMenuWnd(owner, nullptr, nullptr);
  // The window starts at 1×1; PlaceAndShow sizes it once the content can be measured.
  if (menu->Create(owner.PaintWindow(), L"", WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, 1, 1) == nullptr) {
    // Before a window exists there is no last message to delete the object, so it is deleted here.
    delete menu;
    return nullptr;
  }
  if (!menu->BuildContent(source, type)) {
    DestroyWindow(menu->Handle());  // the window's last message deletes the object
    return nullptr;
  }
  menu->PlaceAndShow(RECT{point.x, point.y, point.x, point.y}, false);
  return menu;
}

bool CMenuWnd::BuildContent(const UIChar* source, const UIChar* type) {
  if (parentElement_ == nullptr) {
    CSkinBuilder builder;
    CControlUI* root = builder.Build(source, type, nullptr, &manager_);
    // The built root is kept only when it exposes a "Menu" interface; otherwise it is deleted and
    // the open fails.
    menu_ = root != nullptr ? static_cast<CMenuUI*>(root->QueryInterfaceByName(L"Menu")) : nullptr;
    if (menu_ == nullptr) {
      delete root;
      return false;
    }
  } else {
    menu_ = new CMenuUI;
    // The submenu looks like the menu it opens from; the elements stay their element's.
    if (CMenuUI* parentMenu = parentElement_->OwnerMenu())
      *menu_->GetListInfo() = *parentMenu->GetListInfo();
    // The borrowed elements go into a list with auto-delete off; ReturnElements removes them later
    // and gives them back to their element.
    menu_->GetList()->SetAutoDelete(false);
    for (CControlUI* element : parentElement_->SubElements())
      menu_->Add(element);
  }
  menu_->SetHost(this);
  manager_.AttachRoot(menu_);
  return true;
}

void CMenuWnd::ReturnElements() {
  // Only submenus borrow elements; the top menu owns its built content.
  if (parentElement_ == nullptr || menu_ == nullptr) return;
  for (int i = 0; i < menu_->GetCount(); ++i)
    manager_.ForgetControl(menu_->ChildAt(i));
  menu_->RemoveAll();
  for (CControlUI* element : parentElement_->SubElements()) {
    // Each element goes back under its menu element with no manager and no owning menu.
    element->SetManager(nullptr, parentElement_, false);
    static_cast<CMenuElementUI*>(element)->SetOwner(nullptr);
  }
}

void CMenuWnd::PlaceAndShow(const RECT& anchor, bool beside) {
  const CUISize size = menu_->PreferredSize();
  // A submenu opens to the right of its element and the top menu below the point, each kept within
  // the work area at the anchor's top-left corner.
  const RECT rect = PlacePopup(anchor, size, beside ? PopupSide::Right : PopupSide::Below,
                               WorkAreaAt(POINT{anchor.left, anchor.top}));
  MoveWindow(window_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  // Only the top menu is activated: it keeps the keys while submenus come and go.
  ShowWindow(true, parent_ == nullptr);
}

CMenuWnd* CMenuWnd::Top() {
  CMenuWnd* top = this;
  while (top->parent_ != nullptr)
    top = top->parent_;
  return top;
}

CMenuWnd* CMenuWnd::Deepest() {
  CMenuWnd* deepest = this;
  while (deepest->submenu_ != nullptr)
    deepest = deepest->submenu_;
  return deepest;
}

void CMenuWnd::CloseLevel() {
  // Posted: the request may come from inside this window's own message handling.
  Close();
}

void CMenuWnd::CloseAll() {
  Top()->Close();
}

void CMenuWnd::OpenSubmenu(CMenuElementUI& element) {
  // Hovering the element whose submenu is already open keeps that submenu as it is.
  if (submenu_ != nullptr && submenu_->parentElement_ == &element) return;
  // Any other open submenu is destroyed; its AfterLastMessage clears submenu_.
  if (submenu_ != nullptr) DestroyWindow(submenu_->Handle());
  if (!element.HasSubmenu()) return;
  auto* submenu = new CMenuWnd(*owner_, this, &element);
  if (submenu->Create(window_, L"", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, 0, 0, 1, 1) ==
      nullptr) {
    delete submenu;
    return;
  }
  submenu_ = submenu;
  // With a parent element, BuildContent always takes the borrowing branch and returns true.
  submenu->BuildContent(nullptr, nullptr);
  submenu->PlaceAndShow(ClientRectToScreen(window_, element.GetPos()), true);
}

void CMenuWnd::HoverElement(CMenuElementUI& element) {
  if (element.HasSubmenu()) {
    OpenSubmenu(element);
  } else if (submenu_ != nullptr) {
    DestroyWindow(submenu_->Handle());
  }
}

void CMenuWnd::ChooseElement(CMenuElementUI& element) {
  if (element.HasSubmenu()) {
    OpenSubmenu(element);
    // Opened by choosing rather than hovering, the submenu also selects its first selectable item.
    if (submenu_ != nullptr && submenu_->menu_ != nullptr)
      submenu_->menu_->SelectItem(submenu_->menu_->NextSelectableIndex(0, true));
    return;
  }
  // The check state flips before the notification, so its lParam carries the new state.
  if (element.IsCheckItem()) element.SetChecked(!element.IsChecked());
  // The windows close after the owner has heard of the choice.
  CloseAll();
  owner_->SendNotification(&element, L"itemactivate", static_cast<WPARAM>(element.GetIndex()),
                           element.IsCheckItem() ? static_cast<LPARAM>(element.IsChecked()) : 0);
}

void CMenuWnd::HandleKey(int key) {
  if (menu_ == nullptr) return;
  // null when nothing is selected or when the selected child is not a menu element.
  auto* current = static_cast<CMenuElementUI*>(
      menu_->GetCurSel() >= 0
          ? menu_->ChildAt(menu_->GetCurSel())->QueryInterfaceByName(L"MenuElement")
          : nullptr);
  switch (key) {
    case VK_ESCAPE:
      CloseLevel();
      return;
    case VK_LEFT:
      // Left closes only submenus; the top menu ignores it.
      if (parent_ != nullptr) CloseLevel();
      return;
    case VK_RIGHT:
      if (current != nullptr && current->HasSubmenu()) ChooseElement(*current);
      return;
    case VK_RETURN:
    case VK_SPACE:
      if (current != nullptr && current->IsEnabled()) ChooseElement(*current);
      return;
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    // Navigation keys go to the menu control as a KeyDown event, which moves the selection.
    case VK_NEXT: {
      UIEvent event;
      event.type = UIEventType::KeyDown;
      event.key = static_cast<uint16_t>(key);
      menu_->HandleEvent(event);
      return;
    }
    default:
      return;
  }
}

LRESULT CMenuWnd::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      manager_.AttachWindow(window_);
      // A submenu's clicks and focus must not take activation from the top menu.
      manager_.SetNoActivate(parent_ != nullptr);
      return 0;
    case WM_KEYDOWN:
      // Keys reach only the activated top window, so the deepest open level handles them.
      Deepest()->HandleKey(static_cast<int>(wParam));
      return 0;
    case WM_ACTIVATE:
      // When the top menu loses activation, the whole chain closes. Submenus are never activated,
      // so only the top menu checks this.
      if (parent_ == nullptr && LOWORD(wParam) == WA_INACTIVE) CloseAll();
      break;
    case WM_DESTROY:
      // Lower levels go first; a submenu's elements go back to their element.
      if (submenu_ != nullptr) DestroyWindow(submenu_->Handle());
      ReturnElements();
      break;
    default:
      break;
  }
  LRESULT result = 0;
  if (manager_.HandleWindowMessage(message, wParam, lParam, result)) return result;
  return CWindowWnd::ProcessMessage(message, wParam, lParam);
}

void CMenuWnd::AfterLastMessage(HWND) {
  // The parent is unlinked only if this is still its current submenu.
  if (parent_ != nullptr && parent_->submenu_ == this) parent_->submenu_ = nullptr;
  // The root is forgotten by the manager before the object is deleted.
  manager_.ForgetControl(manager_.Root());
  delete this;
}

}  // namespace Nimbo
