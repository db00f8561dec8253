// CComboUI: a drop-down list. Closed, it shows the selected item's text with the state
// images of a button; a press (or Enter, Space, F4, Alt+Down) sends "predropdown", opens
// a CComboWnd holding the items as a list, then sends "dropdown". Choosing an item (a
// click, or the arrows and Enter) sends "itemselect" and closes the popup; Escape, a click
// elsewhere or the popup losing activation close it unchanged. CComboBoxUI adds an arrow
// image at the right end.
#pragma once

#include "ui/controls/container.h"
#include "ui/controls/list.h"
#include "ui/controls/text_look.h"
#include "ui/controls/vertical_layout.h"
#include "ui/engine/paint_manager.h"
#include "ui/engine/window_wnd.h"

namespace Nimbo {

class CComboUI;

// The drop-down of a combo: a borderless top-level window owned by the combo's window,
// whose root is a scrolling column holding the combo's items while it is open. It
// deletes itself once its window is gone, after handing the items back.
class CComboWnd : public CWindowWnd {
 public:
  // Opens the popup of `owner`; null when the window cannot be created.
  static CComboWnd* Open(CComboUI& owner);

  const UIChar* WindowClassName() const override;
  LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void AfterLastMessage(HWND window) override;

  CVerticalLayoutUI* Layout() const { return layout_; }
  CPaintManagerUI& Manager() { return manager_; }
  // Where the popup goes for the combo at `comboOnScreen` (height of the items `itemsHeight`).
  static RECT PopupRect(const CComboUI& owner, const RECT& comboOnScreen, int itemsHeight);

 private:
  explicit CComboWnd(CComboUI& owner);
  ~CComboWnd() = default;
  void ReturnItems();

  CComboUI* owner_;
  CPaintManagerUI manager_;
  CVerticalLayoutUI* layout_ = nullptr;  // the manager's root
  bool closing_ = false;
};

class CComboUI : public CContainerUI, public IListOwnerUI {
 public:
  CComboUI();
  // Closes an open popup first, so that it gives the items back.
  ~CComboUI() override;

  // ---- IContainerUI: the items (refused while the popup holds them) ---------------------

  bool Add(CControlUI* control) override;
  bool InsertChild(CControlUI* control, int index) override;
  bool Remove(CControlUI* control) override;
  bool RemoveAt(int index) override;
  void RemoveAll() override;

  // ---- CControlUI ----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  UINT ControlFlags() const override;
  // Opens the popup.
  bool Activate() override;
  void SetEnabled(bool enabled = true) override;
  // Only the combo itself: its items are laid out, hit and painted in the popup.
  void SetPos(const RECT& rect, bool invalidate = true) override;
  CControlUI* FindControl(FindControlProc proc, void* data, UINT flags) override;
  bool PaintLayers(Canvas& dc, const RECT& area, CControlUI* stop) override;
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  // Without a fixed height: the font height + 8.
  CUISize DesiredSize(SIZE available) override;
  void PaintStateImages(Canvas& dc) override;
  void PaintTextLayer(Canvas& dc) override;

  // ---- IListOwnerUI --------------------------------------------------------------------

  ListInfo* GetListInfo() override { return &info_; }
  int GetCurSel() const override { return curSel_; }
  bool SelectItem(int index, bool takeFocus = false) override;
  bool SelectMultiItem(int index, bool takeFocus = false) override;
  void MarkSelected(int index) override;
  // A press on an item in the popup chooses it and closes the popup.
  void ItemPressed(int index, UINT keyState) override;
  void HandleItemEvent(UIEvent& event) override;

  // ---- Combo ---------------------------------------------------------------------------

  bool IsDropped() const { return dropWindow_ != nullptr; }
  CComboWnd* DropWindow() const { return dropWindow_; }
  // Posts the popup's close; nothing when closed.
  void CloseDropDown();
  // The item the open popup highlights (the selection when it opened), -1 for none.
  int HighlightedItem() const { return highlight_; }
  // Moves the highlight for a navigation key (arrows, Home, End, pages); Enter chooses the
  // highlighted item and closes; Escape closes.
  void HandleDropDownKey(int key);
  // (width, height) of the popup: 0 width is the combo's width, the height is the most.
  CUISize GetDropBoxSize() const { return dropBoxSize_; }
  void SetDropBoxSize(SIZE size) { dropBoxSize_ = size; }
  // Attributes for the popup's column ("dropbox").
  const CUIString& GetDropBoxAttributes() const { return dropBoxAttributes_; }
  // "showshadow": the popup casts the framework's computed drop shadow.
  bool IsShowShadow() const { return showShadow_; }
  bool IsScrollSelect() const { return scrollSelect_; }
  void SetScrollSelect(bool scrollSelect) { scrollSelect_ = scrollSelect; }
  UINT GetButtonState() const { return buttonState_; }
  // The selected item's text, empty for none.
  CUIString SelectedText() const;

 protected:
  friend class CComboWnd;
  // The popup is gone and has handed the items back.
  void DropDownClosed();
  // The popup lost activation: when that was a press on the combo itself, that press
  // only closes it.
  void DropDownDeactivated();
  // The state image for the current state, the normal one when that is not set.
  const CUIString& StateImage() const;
  // Without images: a chevron at the right end, so that the control reads as a combo.
  void PaintDefaultArrow(Canvas& dc, const RECT& area);
  void Reindex(int from);
  IListItemUI* ListItemAt(int index) const;
  // Shows `index` as selected and the rest not (the highlight while open).
  void ShowSelected(int index);
  // The text rectangle: pos less the text padding (and what subclasses draw at the end).
  virtual CUIRect TextRect() const;

  ListInfo info_;
  int curSel_ = -1;
  int highlight_ = -1;
  CComboWnd* dropWindow_ = nullptr;
  // When a press on the combo closed the popup (GetTickCount), 0 for none.
  DWORD closedByPressAt_ = 0;
  CUISize dropBoxSize_{0, 150};
  CUIString dropBoxAttributes_;
  bool scrollSelect_ = true;
  bool showShadow_ = false;
  UINT buttonState_ = 0;
  // Left on one line, vertically centred.
  TextLook look_{0x24, CUIRect(4, 0, 4, 0)};
};

class CComboBoxUI : public CComboUI {
 public:
  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  void PaintStateImages(Canvas& dc) override;

  const CUIString& GetArrowImage() const { return arrowImage_; }

 protected:
  // Leaves the arrow's square at the right end free.
  CUIRect TextRect() const override;

 private:
  // The arrow's square at the right end (as wide as the combo is high).
  CUIRect ArrowRect() const;

  CUIString arrowImage_;
};

}  // namespace Nimbo
