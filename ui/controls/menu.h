// CMenuUI and CMenuElementUI: the content of a popup menu, a list of elements with icons,
// check marks, separator lines and submenus (elements nested in an element). The popup
// window that shows them (CMenuWnd, ui/window/menu_wnd.h) is the menu's IMenuHost: the
// elements ask it to open submenus and to carry out a choice.
#pragma once

#include <memory>
#include <vector>

#include "ui/controls/list.h"
#include "ui/controls/list_items.h"

namespace Nimbo {

class CMenuElementUI;

// What a menu's elements ask of the window showing the menu.
class IMenuHost {
 public:
  // The pointer rests on `element`: open its submenu, or close an open one of this menu.
  virtual void HoverElement(CMenuElementUI& element) = 0;
  // `element` was chosen (a click, or Enter).
  virtual void ChooseElement(CMenuElementUI& element) = 0;

 protected:
  ~IMenuHost() = default;
};

class CMenuUI : public CListUI {
 public:
  // No header; a white box with a grey border and the menu's item colours.
  CMenuUI();

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;

  IMenuHost* Host() const { return host_; }
  void SetHost(IMenuHost* host) { host_ = host; }
  // The width the widest element asks for, and the height of them all, inset included.
  CUISize PreferredSize();

 private:
  IMenuHost* host_ = nullptr;
};

class CMenuElementUI : public CListContainerElementUI {
 public:
  CMenuElementUI();
  // Deletes the submenu's elements.
  ~CMenuElementUI() override;

  // ---- IContainerUI: nested elements form the submenu, not the row -------------------

  bool Add(CControlUI* control) override;
  bool InsertChild(CControlUI* control, int index) override;

  // ---- CControlUI ----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  // "MenuElement"; a separator line answers no "ListItem", so that keys pass over it.
  void* QueryInterfaceByName(const UIChar* name) override;
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  // 26 pixels high, a line 7, unless "height" says otherwise.
  CUISize DesiredSize(SIZE available) override;
  void PaintTextLayer(Canvas& dc) override;

  // ---- Menu element --------------------------------------------------------------------

  // The width the element asks for: icon column, text, and the submenu arrow's column.
  int PreferredWidth();
  bool HasSubmenu() const { return expand_ && !subElements_.empty(); }
  // The submenu's elements, still owned by this element.
  const std::vector<CControlUI*>& SubElements() const { return subElements_; }
  bool IsLine() const { return lineType_; }
  bool IsCheckItem() const { return checkItem_; }
  bool IsChecked() const { return checked_; }
  void SetChecked(bool checked);
  const CUIString& GetIcon() const { return icon_; }
  // The menu the element is in, or null.
  CMenuUI* OwnerMenu() const;

 private:
  void PaintLine(Canvas& dc);
  void PaintCheckMark(Canvas& dc, const RECT& column, DWORD color);
  void PaintSubmenuArrow(Canvas& dc, DWORD color);

  std::vector<CControlUI*> subElements_;
  CUIString icon_;
  CUISize iconSize_{16, 16};
  bool checkItem_ = false;
  bool checked_ = false;
  bool lineType_ = false;
  bool expand_ = true;
  DWORD lineColor_ = 0xFFBCBFC4;
  CUIRect linePadding_{4, 0, 4, 0};
};

}  // namespace Nimbo
