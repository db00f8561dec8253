/*
 * Keeps one child visible at a time and tracks it in currentIndex_, which is -1 when there is no
 * current page. Add, InsertChild and Remove hide newcomers and shift the index so it keeps naming
 * the same child. SetPos sizes only that child, plus any float children, to the inset area.
 * SelectItem swaps visibility, lays the new page out, moves focus and sends "tabselect".
 */
#include "ui/controls/tab_layout.h"

#include "ui/base/rect.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"

namespace Nimbo {

CTabLayoutUI::CTabLayoutUI() = default;

bool CTabLayoutUI::Add(CControlUI* control) {
  if (!CContainerUI::Add(control)) return false;
  // The first visible child added becomes current; later children are hidden, as is an invisible
  // one added while none is current.
  if (currentIndex_ == -1 && control->IsVisible()) {
    currentIndex_ = IndexOfChild(control);
  } else {
    control->SetVisible(false);
  }
  return true;
}

bool CTabLayoutUI::InsertChild(CControlUI* control, int index) {
  if (!CContainerUI::InsertChild(control, index)) return false;
  if (currentIndex_ == -1 && control->IsVisible()) {
    currentIndex_ = IndexOfChild(control);
  } else if (currentIndex_ == -1 || currentIndex_ < index) {
    control->SetVisible(false);
  } else {
    // Inserting at or before the current page pushes it one place on: with current 2, inserting at
    // 1 makes current 3.
    ++currentIndex_;
  }
  return true;
}

bool CTabLayoutUI::Remove(CControlUI* control) {
  // Taken before removal, while the child can still be found.
  const int index = IndexOfChild(control);
  if (!CContainerUI::Remove(control)) return false;
  if (index == currentIndex_) {
    if (GetCount() == 0) {
      currentIndex_ = -1;
    } else {
      // Removing the current page makes the first remaining page current and visible.
      currentIndex_ = 0;
      ChildAt(0)->SetVisible(true);
    }
    RequestParentLayout();
  } else if (index < currentIndex_) {
    // Removing an earlier page shifts the current index down: with current 3, removing 1 makes
    // current 2.
    --currentIndex_;
  }
  return true;
}

void CTabLayoutUI::RemoveAll() {
  currentIndex_ = -1;
  CContainerUI::RemoveAll();
  RequestParentLayout();
}

const UIChar* CTabLayoutUI::ClassName() const {
  return L"TabLayoutUI";
}

void* CTabLayoutUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"TabLayout")) return this;
  return CContainerUI::QueryInterfaceByName(name);
}

void CTabLayoutUI::SetPos(const RECT& rect, bool invalidate) {
  // Calls past CContainerUI::SetPos, so only the placement below positions the children.
  CControlUI::SetPos(rect, invalidate);
  const CUIRect rc = InsetBy(pos_, GetInset());
  for (int i = 0; i < items_.Count(); ++i) {
    auto* child = static_cast<CControlUI*>(items_[i]);
    if (child->IsFloat()) {
      PlaceFloatChild(i);
      continue;
    }
    if (i != currentIndex_) continue;
    const CUIRect padding = child->GetPadding();
    const CUIRect area(rc.left + padding.left, rc.top + padding.top, rc.right - padding.right,
                       rc.bottom - padding.bottom);
    CUISize size = child->DesiredSize(CUISize(area.Width(), area.Height()));
    // A zero desired extent fills the area, a negative area giving 0; after clamping to the
    // child's limits, the page is anchored at the area's top-left.
    if (size.cx == 0) size.cx = area.Width() < 0 ? 0 : area.Width();
    if (size.cy == 0) size.cy = area.Height() < 0 ? 0 : area.Height();
    size.cx = ClampToLimits(size.cx, child->GetMinWidth(), child->GetMaxWidth());
    size.cy = ClampToLimits(size.cy, child->GetMinHeight(), child->GetMaxHeight());
    child->SetPos(CUIRect(area.left, area.top, area.left + size.cx, area.top + size.cy), true);
  }
}

void CTabLayoutUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name != nullptr && NameIs(name, L"selectedid")) {
    // Selects by index; before the pages are added the index is out of range and nothing changes.
    // The name still reaches the base class.
    SelectItem(ParseIntValue(value == nullptr ? L"" : value));
  }
  CContainerUI::SetAttribute(name, value);
}

bool CTabLayoutUI::SelectItem(CControlUI* control) {
  const int index = IndexOfChild(control);
  return index >= 0 && SelectItem(index);
}

bool CTabLayoutUI::SelectItem(int index) {
  if (index < 0 || index >= GetCount()) return false;
  if (index == currentIndex_) return true;
  const int old = currentIndex_;
  currentIndex_ = index;
  for (int i = 0; i < items_.Count(); ++i) {
    auto* child = static_cast<CControlUI*>(items_[i]);
    if (i == index) {
      child->SetVisible(true);
      child->SetFocus();
      // Lays out the newly visible page at once.
      SetPos(pos_, true);
    } else {
      child->SetVisible(false);
    }
  }
  RequestParentLayout();
  if (manager_ != nullptr) {
    manager_->MoveFocusByTab(true);
    // wParam is the new index and lParam the previous one, -1 if there was none.
    manager_->SendNotification(this, L"tabselect", static_cast<WPARAM>(currentIndex_),
                               static_cast<LPARAM>(old));
  }
  return true;
}

}  // namespace Nimbo
