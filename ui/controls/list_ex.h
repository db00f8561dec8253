// CListExUI: a list whose cells can be edited in place and whose header and rows carry
// check boxes. A header column (CListContainerHeaderItemUI) marked "editable" or
// "comboable" lets a press on a cell of the current row open an edit ("ListEx_Edit") or a
// combo ("ListEx_Combo") over that cell; Enter, or the edit losing the focus, writes the
// text back, Escape leaves it. A "checkable" column shows a check box in the header
// ("listheaditemchecked", checking every row) and in each row's cell of that column
// (CListTextExtElementUI, "listitemchecked").
#pragma once

#include "ui/controls/combo.h"
#include "ui/controls/edit.h"
#include "ui/controls/list.h"
#include "ui/controls/list_items.h"

namespace Nimbo {

// A check box drawn inside another control: its size, images and state.
class ListCheckBox {
 public:
  // Reads "checkboxwidth" … "checkboxforeimage"; false for any other name.
  bool SetAttribute(const UIChar* name, const UIChar* value);
  // The box at the left of `cell`, centred vertically, in the owner's scale.
  CUIRect BoxIn(const RECT& cell, const CControlUI& owner) const;
  // The images when set, else a framed square filled when checked.
  void Paint(Canvas& dc, CControlUI& owner, const RECT& box) const;

  bool checked = false;
  bool hot = false;
  bool pushed = false;

 private:
  int width_ = 13;
  int height_ = 13;
  CUIString normalImage_;
  CUIString hotImage_;
  CUIString pushedImage_;
  CUIString focusedImage_;
  CUIString disabledImage_;
  CUIString selectedImage_;
  CUIString foreImage_;
};

class CListExUI;

// A header column of a CListExUI: a list header column that may be editable, comboable
// and checkable.
class CListContainerHeaderItemUI : public CListHeaderItemUI {
 public:
  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // A press on the check box toggles it; elsewhere "listheaderclick" follows the column's
  // own handling.
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  void PaintStateImages(Canvas& dc) override;

  bool IsEditable() const { return editable_; }
  bool IsComboable() const { return comboable_; }
  bool IsCheckable() const { return checkable_; }
  bool IsChecked() const { return check_.checked; }
  // Stores the state without notifications.
  void SetChecked(bool checked);
  const ListCheckBox& CheckBoxLook() const { return check_; }
  // The column's index in its header, -1 outside one.
  int ColumnIndex() const;

 protected:
  // Leaves the check box free.
  CUIRect TextArea() const override;

 private:
  CUIRect CheckRect() const;
  CListExUI* OwnerList() const;

  bool editable_ = false;
  bool comboable_ = false;
  bool checkable_ = false;
  ListCheckBox check_;
};

// A row of a CListExUI: texts by column, with a check box in the checkable column.
class CListTextExtElementUI : public CListTextElementUI {
 public:
  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // A press on the check box toggles it ("listitemchecked") without selecting the row.
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  void PaintTextLayer(Canvas& dc) override;

  bool IsChecked() const { return check_.checked; }
  // With notify, sends "listitemchecked" (wParam = row, lParam = state) on a change.
  void SetChecked(bool checked, bool notify = false);

 protected:
  CUIRect ColumnTextRect(int column, const RECT& cell) const override;

 private:
  // The check box's rectangle; empty when no column is checkable.
  CUIRect CheckRect() const;
  CListExUI* OwnerList() const;

  ListCheckBox check_;
};

class CListExUI : public CListUI, public INotifyUI {
 public:
  CListExUI();

  // ---- CControlUI ----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // Keeps an open editor over its cell.
  void SetPos(const RECT& rect, bool invalidate = true) override;

  // ---- IListOwnerUI: a press on the current row's editable cell opens its editor -------

  void ItemPressed(int index, UINT keyState) override;

  // ---- INotifyUI: the editors' "return", "killfocus" and "itemselect" ------------------

  void ReceiveNotification(UINotify& notify) override;

  // ---- List ex -------------------------------------------------------------------------

  CEditUI* GetEditUI() const { return edit_; }
  // The in-place combo; fill it with the choices before cells are edited with it.
  CComboUI* GetEditComboUI() const { return combo_; }
  // The header column `column` when it is a CListContainerHeaderItemUI, else null.
  CListContainerHeaderItemUI* HeaderColumn(int column) const;
  // The first checkable column, -1 when none.
  int CheckColumn() const;
  // The column at window x, -1 outside every column.
  int ColumnAt(int x) const;
  // Opens the edit, or the combo, over the cell; false when the column allows neither.
  bool BeginEdit(int row, int column);
  // Writes the editor's text into its cell (with `keep`) and hides it.
  void EndEdit(bool keep);
  bool IsEditing() const { return editRow_ >= 0; }
  int EditRow() const { return editRow_; }
  int EditColumn() const { return editColumn_; }
  // Checks or unchecks every row, as a press on the header's check box does.
  void CheckAllRows(bool checked);

 private:
  friend class CListContainerHeaderItemUI;
  friend class CListTextExtElementUI;

  CUIRect EditedCellRect() const;

  CEditUI* edit_;
  CComboUI* combo_;
  int editRow_ = -1;
  int editColumn_ = -1;
  bool ending_ = false;
};

}  // namespace Nimbo
