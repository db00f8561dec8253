// CMenuWnd: a popup menu window (class "NimboMenuWnd"). The top menu is built from markup
// (a Window element holding one Menu) and opened at a point; an element's submenu opens
// in a window of its own beside the element when the pointer rests on it (or with Right
// or Enter), and closes with its parent. Only the top window takes activation: it gets
// the keys and hands them to the deepest open menu. A choice sends "itemactivate" (wParam
// = the element's index) to the owner window's receivers and closes every level; Escape
// closes one level, a click outside or losing activation closes them all. Each window
// deletes itself once it is gone.
#pragma once

#include "ui/controls/menu.h"
#include "ui/engine/paint_manager.h"
#include "ui/engine/window_wnd.h"

namespace Nimbo {

class CMenuWnd : public CWindowWnd, public IMenuHost {
 public:
  // Builds the menu from `source` (markup text, a skin file or a resource, as
  // CSkinBuilder::Build reads it) and opens it with its top-left corner at `point` (screen
  // coordinates; it moves to stay inside the work area), owned by `owner`'s window. Null
  // when the markup holds no Menu or the window cannot be made.
  static CMenuWnd* Open(const UIChar* source, POINT point, CPaintManagerUI& owner,
                        const UIChar* type = nullptr);

  const UIChar* WindowClassName() const override;
  LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void AfterLastMessage(HWND window) override;

  // ---- IMenuHost -----------------------------------------------------------------------

  void HoverElement(CMenuElementUI& element) override;
  void ChooseElement(CMenuElementUI& element) override;

  // ---- Menu ----------------------------------------------------------------------------

  CMenuUI* Menu() const { return menu_; }
  CPaintManagerUI& Manager() { return manager_; }
  // The open submenu's window, or null.
  CMenuWnd* Submenu() const { return submenu_; }
  // The element whose submenu this is, or null for the top menu.
  CMenuElementUI* ParentElement() const { return parentElement_; }
  // Closes this level and those below it.
  void CloseLevel();
  // Closes every level, from the top.
  void CloseAll();
  // The deepest open level.
  CMenuWnd* Deepest();
  // A key as the top window received it, carried out by this level.
  void HandleKey(int key);

 private:
  CMenuWnd(CPaintManagerUI& owner, CMenuWnd* parent, CMenuElementUI* parentElement);
  ~CMenuWnd() override = default;

  // Opens the submenu of `element` (an element of this menu) unless it is open.
  void OpenSubmenu(CMenuElementUI& element);
  // Builds the content: the markup for the top menu, the borrowed elements for a submenu.
  bool BuildContent(const UIChar* source, const UIChar* type);
  // Gives a submenu's borrowed elements back to their element.
  void ReturnElements();
  // Sizes and places the window for `anchor`, then shows it.
  void PlaceAndShow(const RECT& anchor, bool beside);
  CMenuWnd* Top();

  CPaintManagerUI* owner_;
  CMenuWnd* parent_;
  CMenuElementUI* parentElement_;
  CPaintManagerUI manager_;
  CMenuUI* menu_ = nullptr;  // the manager's root
  CMenuWnd* submenu_ = nullptr;
};

}  // namespace Nimbo
