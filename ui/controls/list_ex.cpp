/*
 * Gives a list in-place cell editing and check boxes in its header and rows. ListCheckBox holds a
 * box's size, images and state. The header column and the row element each own one; they place it
 * with BoxIn at the left of their cell and push their text past it by kCheckGap. A press on the
 * header's box sets every row through CheckAllRows, and a press on a row's box recomputes the
 * header's box from all rows. CListExUI owns a hidden floating edit and combo as its own children.
 * ItemPressed opens one of them through BeginEdit, and the editors' notifications come back
 * through ReceiveNotification to EndEdit, which writes the cell and sends "textchanged".
 */
#include "ui/controls/list_ex.h"

#include <algorithm>

#include "ui/base/canvas.h"
#include "ui/base/win_constants.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/window_api.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

constexpr int kCheckInset = 4;  // between a cell's left edge and its check box
constexpr int kCheckGap = 3;    // between the check box and the text

// DrawImage takes a "dest" relative to the owner, so the window-space box is shifted by the
// owner's origin. For example, a box at left 110, top 52 in an owner at 100, 40 gives dest
// '10,12,...'.
void DrawImageAt(Canvas& dc, CControlUI& owner, const CUIString& image, const RECT& box) {
  const CUIRect& pos = owner.GetPos();
  CUIString modify;
  modify.Format(L"dest='%d,%d,%d,%d'", box.left - pos.left, box.top - pos.top, box.right - pos.left,
                box.bottom - pos.top);
  owner.DrawImage(dc, image.Data(), modify.Data());
}

}  // namespace

// ---- ListCheckBox ---------------------------------------------------------------------

bool ListCheckBox::SetAttribute(const UIChar* name, const UIChar* value) {
  // A recognised name returns true so the caller can repaint; any other name returns false so the
  // caller passes it on to its base class. Width and height are stored unscaled; BoxIn applies the
  // DPI scale.
  if (NameIs(name, L"checkboxwidth")) {
    width_ = ParseIntValue(value);
  } else if (NameIs(name, L"checkboxheight")) {
    height_ = ParseIntValue(value);
  } else if (NameIs(name, L"checkboxnormalimage")) {
    normalImage_ = value;
  } else if (NameIs(name, L"checkboxhotimage")) {
    hotImage_ = value;
  } else if (NameIs(name, L"checkboxpushedimage")) {
    pushedImage_ = value;
  } else if (NameIs(name, L"checkboxfocusedimage")) {
    focusedImage_ = value;
  } else if (NameIs(name, L"checkboxdisabledimage")) {
    disabledImage_ = value;
  } else if (NameIs(name, L"checkboxselectedimage")) {
    selectedImage_ = value;
  } else if (NameIs(name, L"checkboxforeimage")) {
    foreImage_ = value;
  } else {
    return false;
  }
  return true;
}

// The size is DPI-scaled when the owner has a manager. The box is centred vertically: a cell from
// 20 to 44 with a 13 px box gives top (64 - 13) / 2 = 25 and bottom 38. The box starts exactly at
// cell.left, so callers add the inset first, and its width is not clipped to the cell.
CUIRect ListCheckBox::BoxIn(const RECT& cell, const CControlUI& owner) const {
  CPaintManagerUI* manager = owner.GetManager();
  const SIZE size = manager != nullptr ? manager->DpiScaleHelper()->ScaleSize(SIZE{width_, height_})
                                       : SIZE{width_, height_};
  const int top = (cell.top + cell.bottom - size.cy) / 2;
  return CUIRect(cell.left, top, cell.left + size.cx, top + size.cy);
}

// States are tried in this order: disabled, checked, pushed, hot, focused. A state image is used
// only when set; otherwise the normal image stays.
void ListCheckBox::Paint(Canvas& dc, CControlUI& owner, const RECT& box) const {
  const CUIString* image = &normalImage_;
  if (!owner.IsEnabled() && !disabledImage_.IsEmpty()) {
    image = &disabledImage_;
  } else if (checked && !selectedImage_.IsEmpty()) {
    image = &selectedImage_;
  } else if (pushed && !pushedImage_.IsEmpty()) {
    image = &pushedImage_;
  } else if (hot && !hotImage_.IsEmpty()) {
    image = &hotImage_;
  } else if (owner.IsFocused() && !focusedImage_.IsEmpty()) {
    image = &focusedImage_;
  }
  // An empty result, including an unset normal image, falls back to the drawn square.
  if (!image->IsEmpty()) {
    DrawImageAt(dc, owner, *image, box);
  } else {
    // No pictures: a framed square, filled when checked.
    CRenderer::FillColor(dc, box, 0xFFFFFFFF);
    CPaintManagerUI* manager = owner.GetManager();
    const auto scale = [manager](int n) {
      return manager != nullptr ? manager->DpiScaleHelper()->Scale(n) : n;
    };
    CRenderer::DrawRectFrame(dc, box, scale(1), 0xFF7A8590);
    if (checked) {
      // The fill is inset 3 scaled pixels on each side, so a 13 px box at 100% gets a 7x7 mark.
      const int mark = scale(3);
      CRenderer::FillColor(
          dc, RECT{box.left + mark, box.top + mark, box.right - mark, box.bottom - mark},
          0xFF3875D7);
    }
  }
  // The fore image goes on top of whatever was drawn, in every state.
  if (!foreImage_.IsEmpty()) DrawImageAt(dc, owner, foreImage_, box);
}

// ---- CListContainerHeaderItemUI -------------------------------------------------------

const UIChar* CListContainerHeaderItemUI::ClassName() const {
  return L"ListContainerHeaderItemUI";
}

void* CListContainerHeaderItemUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"ListContainerHeaderItem")) return this;
  return CListHeaderItemUI::QueryInterfaceByName(name);
}

// The item's parent is the header, and the header's parent is expected to be the list. The result
// is null when that control does not answer "ListEx".
CListExUI* CListContainerHeaderItemUI::OwnerList() const {
  CControlUI* header = parent_;
  CControlUI* list = header != nullptr ? header->GetParent() : nullptr;
  return list != nullptr ? static_cast<CListExUI*>(list->QueryInterfaceByName(L"ListEx")) : nullptr;
}

// Returns the item's position among the header's children, found through the header's IContainer
// interface.
int CListContainerHeaderItemUI::ColumnIndex() const {
  auto* header = parent_ != nullptr
                     ? static_cast<IContainerUI*>(parent_->QueryInterfaceByName(L"IContainer"))
                     : nullptr;
  return header != nullptr ? header->IndexOfChild(const_cast<CListContainerHeaderItemUI*>(this))
                           : -1;
}

// Returns an empty rect when the column is not checkable. The scaled inset is applied before BoxIn
// centres the box.
CUIRect CListContainerHeaderItemUI::CheckRect() const {
  if (!checkable_) return CUIRect(0, 0, 0, 0);
  return check_.BoxIn(RECT{pos_.left + Scale(kCheckInset), pos_.top, pos_.right, pos_.bottom},
                      *this);
}

CUIRect CListContainerHeaderItemUI::TextArea() const {
  CUIRect area = CListHeaderItemUI::TextArea();
  // Text starts at least a gap past the box, but a base text area that already starts further
  // right is kept.
  if (checkable_) area.left = std::max<int>(area.left, CheckRect().right + Scale(kCheckGap));
  return area;
}

// Unlike the row's version, this always repaints, even when the state does not change.
void CListContainerHeaderItemUI::SetChecked(bool checked) {
  check_.checked = checked;
  Invalidate();
}

// A double click counts as a press, so two quick clicks on the box toggle it twice.
void CListContainerHeaderItemUI::HandleEvent(UIEvent& event) {
  // A second press soon after the first arrives as a double click; it toggles too.
  const bool press =
      (event.type == UIEventType::ButtonDown || event.type == UIEventType::DoubleClick) &&
      IsEnabled();
  if (press && checkable_) {
    const CUIRect box = CheckRect();
    if (PtInRect(&box, event.mouse)) {
      SetChecked(!check_.checked);
      // Rows are set without notify, so only the header's own "listheaditemchecked" is sent, with
      // no per-row "listitemchecked".
      if (CListExUI* list = OwnerList()) list->CheckAllRows(check_.checked);
      if (manager_ != nullptr)
        manager_->SendNotification(this, L"listheaditemchecked", static_cast<WPARAM>(ColumnIndex()),
                                   check_.checked ? 1 : 0);
      // Returning here skips the base header handling, and no "listheaderclick" is sent for a
      // press on the box.
      return;
    }
  }
  // The separator is tested before the base handler runs, so a press on it sends no
  // "listheaderclick".
  const CUIRect separator = SeparatorRect();
  const bool onSeparator = PtInRect(&separator, event.mouse);
  CListHeaderItemUI::HandleEvent(event);
  // wParam is the column index, which is -1 when the item is not in a header.
  if (press && !onSeparator && manager_ != nullptr)
    manager_->SendNotification(this, L"listheaderclick", static_cast<WPARAM>(ColumnIndex()));
}

// A null value is turned into an empty string before it reaches the parsers and the check box.
void CListContainerHeaderItemUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (NameIs(name, L"editable")) {
    editable_ = ParseBoolValue(value);
  } else if (NameIs(name, L"comboable")) {
    comboable_ = ParseBoolValue(value);
  } else if (NameIs(name, L"checkable")) {
    checkable_ = ParseBoolValue(value);
    Invalidate();
  } else if (check_.SetAttribute(name, value)) {
    Invalidate();
  } else {
    CListHeaderItemUI::SetAttribute(name, value);
  }
}

// The box is drawn after the base state images so it sits above them.
void CListContainerHeaderItemUI::PaintStateImages(Canvas& dc) {
  CListHeaderItemUI::PaintStateImages(dc);
  if (checkable_) check_.Paint(dc, *this, CheckRect());
}

// ---- CListTextExtElementUI ------------------------------------------------------------

const UIChar* CListTextExtElementUI::ClassName() const {
  return L"ListTextExtElementUI";
}

void* CListTextExtElementUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"ListTextExtElement")) return this;
  return CListTextElementUI::QueryInterfaceByName(name);
}

// The owner control is the one set through ListItemCore::SetOwner; the result is null when it does
// not answer "ListEx".
CListExUI* CListTextExtElementUI::OwnerList() const {
  return core_.ownerControl != nullptr
             ? static_cast<CListExUI*>(core_.ownerControl->QueryInterfaceByName(L"ListEx"))
             : nullptr;
}

// The list is asked for its first checkable column on every call. The rect is empty when there is
// no owning list or no checkable column.
CUIRect CListTextExtElementUI::CheckRect() const {
  CListExUI* list = OwnerList();
  const int column = list != nullptr ? list->CheckColumn() : -1;
  if (column < 0) return CUIRect(0, 0, 0, 0);
  CUIRect cell = CellRect(column);
  cell.left += Scale(kCheckInset);
  return check_.BoxIn(cell, *this);
}

// Only the checkable column's text is moved right of the box; every other column keeps the base
// rect.
CUIRect CListTextExtElementUI::ColumnTextRect(int column, const RECT& cell) const {
  CUIRect rect = CListTextElementUI::ColumnTextRect(column, cell);
  CListExUI* list = OwnerList();
  if (list != nullptr && column == list->CheckColumn())
    rect.left = std::max<int>(rect.left, CheckRect().right + Scale(kCheckGap));
  return rect;
}

// An unchanged state returns before repainting or notifying, so setting the same value twice sends
// nothing.
void CListTextExtElementUI::SetChecked(bool checked, bool notify) {
  if (check_.checked == checked) return;
  check_.checked = checked;
  Invalidate();
  if (notify && manager_ != nullptr) {
    manager_->SendNotification(this, L"listitemchecked", static_cast<WPARAM>(GetIndex()),
                               checked ? 1 : 0);
  }
}

void CListTextExtElementUI::HandleEvent(UIEvent& event) {
  if ((event.type == UIEventType::ButtonDown || event.type == UIEventType::DoubleClick) &&
      IsEnabled()) {
    const CUIRect box = CheckRect();
    if (PtInRect(&box, event.mouse)) {
      SetChecked(!check_.checked, true);
      if (CListExUI* list = OwnerList()) {
        // The header's box says whether every row is checked.
        bool all = true;
        // Rows that are not CListTextExtElementUI count as checked. The loop stops at the first
        // unchecked row: with three rows and the second unchecked, it ends at i = 1 with all
        // false.
        for (int i = 0; i < list->GetCount() && all; ++i) {
          auto* row = dynamic_cast<CListTextExtElementUI*>(list->ChildAt(i));
          all = row == nullptr || row->IsChecked();
        }
        // The header is updated through SetChecked, which sends no notification.
        if (CListContainerHeaderItemUI* header = list->HeaderColumn(list->CheckColumn()))
          header->SetChecked(all);
      }
      // Returning skips the base row handling, so a press on the box neither selects the row nor
      // sends "itemclick".
      return;
    }
    // A press on the current row's cell edits it, even when it follows the one that
    // selected the row closely enough to be a double click.
    if (event.type == UIEventType::DoubleClick) {
      // ListItemCore does not call ItemPressed for a double click on a row that is already
      // selected, so it is forwarded here to let the list open the editor. The base handler below
      // still sends "itemactivate".
      if (CListExUI* list = OwnerList()) list->ItemPressed(GetIndex(), event.keyState);
    }
  }
  CListTextElementUI::HandleEvent(event);
}

void CListTextExtElementUI::SetAttribute(const UIChar* name, const UIChar* value) {
  // Check box names take priority over the base element's attributes.
  if (name != nullptr && check_.SetAttribute(name, value == nullptr ? L"" : value)) {
    Invalidate();
  } else {
    CListTextElementUI::SetAttribute(name, value);
  }
}

// The box is painted over the column texts.
void CListTextExtElementUI::PaintTextLayer(Canvas& dc) {
  CListTextElementUI::PaintTextLayer(dc);
  const CUIRect box = CheckRect();
  if (!IsEmptyRect(box)) check_.Paint(dc, *this, box);
}

// ---- CListExUI ------------------------------------------------------------------------

CListExUI::CListExUI() : edit_(new CEditUI), combo_(new CComboUI) {
  edit_->SetName(L"ListEx_Edit");
  combo_->SetName(L"ListEx_Combo");
  for (CControlUI* editor : {static_cast<CControlUI*>(edit_), static_cast<CControlUI*>(combo_)}) {
    editor->SetFloat(true);
    editor->SetVisible(false);
    // Every notification from either editor reaches ReceiveNotification, which filters by sender
    // and type.
    editor->onNotify.Add([this](UINotify& notify) {
      ReceiveNotification(notify);
      return true;
    });
    // The qualified call adds the editors through CVerticalLayoutUI::Add itself, not through any
    // Add override of CListUI.
    CVerticalLayoutUI::Add(editor);
  }
}

const UIChar* CListExUI::ClassName() const {
  return L"ListExUI";
}

void* CListExUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"ListEx")) return this;
  return CListUI::QueryInterfaceByName(name);
}

// Returns null when the child at that index is missing or does not answer
// "ListContainerHeaderItem".
CListContainerHeaderItemUI* CListExUI::HeaderColumn(int column) const {
  CControlUI* item = header_->ChildAt(column);
  return item != nullptr ? static_cast<CListContainerHeaderItemUI*>(
                               item->QueryInterfaceByName(L"ListContainerHeaderItem"))
                         : nullptr;
}

// Only the first checkable column is used by rows; any later checkable column gets a header box
// only.
int CListExUI::CheckColumn() const {
  for (int i = 0; i < header_->Count(); ++i) {
    CListContainerHeaderItemUI* column = HeaderColumn(i);
    if (column != nullptr && column->IsCheckable()) return i;
  }
  return -1;
}

// Column spans are half-open: x equal to a column's right edge belongs to the next column.
int CListExUI::ColumnAt(int x) const {
  for (int i = 0; i < info_.columns; ++i) {
    if (x >= info_.columnRects[i].left && x < info_.columnRects[i].right) return i;
  }
  return -1;
}

// The width comes from the column's rect and the height from the row's position. The rect is empty
// when the row no longer exists or the column is out of range.
CUIRect CListExUI::EditedCellRect() const {
  CControlUI* row = ChildAt(editRow_);
  if (row == nullptr || editColumn_ < 0 || editColumn_ >= info_.columns) return CUIRect(0, 0, 0, 0);
  const RECT& pos = row->GetPos();
  return CUIRect(info_.columnRects[editColumn_].left, pos.top, info_.columnRects[editColumn_].right,
                 pos.bottom);
}

// After the list lays out, a visible editor is moved back over its cell, following any scroll or
// column change.
void CListExUI::SetPos(const RECT& rect, bool invalidate) {
  CListUI::SetPos(rect, invalidate);
  if (!IsEditing()) return;
  const CUIRect cell = EditedCellRect();
  if (edit_->IsVisible()) edit_->SetPos(cell, invalidate);
  if (combo_->IsVisible()) combo_->SetPos(cell, invalidate);
}

// When a column is both editable and comboable, the edit is used.
bool CListExUI::BeginEdit(int row, int column) {
  CListContainerHeaderItemUI* header = HeaderColumn(column);
  auto* item = dynamic_cast<CListTextElementUI*>(ChildAt(row));
  if (header == nullptr || item == nullptr || (!header->IsEditable() && !header->IsComboable()))
    return false;
  // Any open editor is committed before the row and column are replaced.
  EndEdit(true);
  editRow_ = row;
  editColumn_ = column;
  const CUIString text = item->GetColumnText(column);
  if (header->IsEditable()) {
    edit_->SetText(text.Data());
    edit_->SetVisible(true);
    edit_->SetPos(EditedCellRect());
    edit_->SetFocus();
    return true;
  }
  // The combo item whose text matches the cell is selected. When several match, the last one wins;
  // when none match, the current selection is left unchanged.
  for (int i = 0; i < combo_->GetCount(); ++i) {
    if (combo_->ChildAt(i)->GetText() == text.Data()) combo_->MarkSelected(i);
  }
  combo_->SetVisible(true);
  combo_->SetPos(EditedCellRect());
  combo_->Activate();
  return true;
}

// The ending_ flag stops a nested call, such as one from an editor notification raised while this
// one runs, from committing a second time.
void CListExUI::EndEdit(bool keep) {
  if (!IsEditing() || ending_) return;
  ending_ = true;
  // Row and column are copied because they are reset below.
  const int row = editRow_;
  const int column = editColumn_;
  auto* item = dynamic_cast<CListTextElementUI*>(ChildAt(row));
  if (keep && item != nullptr) {
    // The visible editor decides where the text comes from.
    const bool byEdit = edit_->IsVisible();
    const CUIString text = byEdit ? edit_->GetText() : combo_->SelectedText();
    // The combo commits only when it has a selection. An unchanged text is not written and sends
    // no "textchanged" (wParam row, lParam column).
    if ((byEdit || combo_->GetCurSel() >= 0) && text != item->GetColumnText(column).Data()) {
      item->SetColumnText(column, text.Data());
      if (manager_ != nullptr)
        manager_->SendNotification(this, L"textchanged", static_cast<WPARAM>(row),
                                   static_cast<LPARAM>(column));
    }
  }
  editRow_ = -1;
  editColumn_ = -1;
  edit_->SetVisible(false);
  combo_->SetVisible(false);
  ending_ = false;
  Invalidate();
}

// Rows that are not CListTextExtElementUI are skipped. SetChecked is called without notify, so no
// per-row notifications are sent.
void CListExUI::CheckAllRows(bool checked) {
  for (int i = 0; i < GetCount(); ++i) {
    if (auto* row = dynamic_cast<CListTextExtElementUI*>(ChildAt(i))) row->SetChecked(checked);
  }
}

void CListExUI::ItemPressed(int index, UINT keyState) {
  // This is read before the base call changes the selection: the pressed row must already be the
  // only selected row and the current one.
  const bool wasCurrent = index == GetCurSel() && Selection().Selected().size() == 1;
  CListUI::ItemPressed(index, keyState);
  // Presses with Ctrl or Shift only change the selection and never open an editor.
  if (!wasCurrent || (keyState & (kKeyStateControl | kKeyStateShift)) != 0 || manager_ == nullptr)
    return;
  // The column comes from the manager's last mouse x, in the same window coordinates as the column
  // rects.
  const int column = ColumnAt(manager_->LastMousePos().x);
  if (column >= 0) BeginEdit(index, column);
}

void CListExUI::ReceiveNotification(UINotify& notify) {
  if (notify.sender == edit_ && (notify.type == L"return" || notify.type == L"killfocus")) {
    EndEdit(true);
  } else if (notify.sender == combo_ && notify.type == L"itemselect") {
    EndEdit(true);
  }
}

}  // namespace Nimbo
