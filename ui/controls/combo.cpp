/*
 * Implements the combo and its drop-down window. Activate sends "predropdown", then
 * CComboWnd::Open adds up the visible items' heights, places the popup with PopupRect and shows
 * it; on WM_CREATE the popup's own paint manager gets a column that holds the combo's children
 * without owning them. Keys in the popup go back to the combo's HandleDropDownKey, and losing
 * activation or focus calls CloseDropDown. On WM_CLOSE and again after its last message the popup
 * hands the items back to the combo's manager, calls DropDownClosed, which clears dropWindow_, and
 * deletes itself. While dropWindow_ is set the combo refuses to add or remove items, and
 * highlight_ follows the keys while curSel_ holds the committed selection.
 */
#include "ui/controls/combo.h"

#include <algorithm>

#include "ui/base/canvas.h"
#include "ui/base/win_constants.h"
#include "ui/controls/button.h"
#include "ui/controls/glyphs.h"
#include "ui/controls/popup_placement.h"
#include "ui/core/attribute_values.h"
#include "ui/platform/window_api.h"
#include "ui/render/font_info.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

// Low word of a wheel event's wParam for a step up; this file takes every other value as a step
// down.
constexpr int kWheelUp = 0;
// The popup's frame: a one-pixel border inside which the items sit.
constexpr const UIChar* kDropBoxLook =
    L"bkcolor=\"#FFFFFFFF\" bordercolor=\"#FF8C96A0\" bordersize=\"1\" inset=\"1,1,1,1\" "
    L"vscrollbar=\"true\"";

}  // namespace

// ---- CComboWnd ------------------------------------------------------------------------

CComboWnd::CComboWnd(CComboUI& owner) : owner_(&owner) {}

const UIChar* CComboWnd::WindowClassName() const {
  return L"NimboComboWnd";
}

// Example at scale 1 with the default box {0, 150}: a combo 120 wide over items 400 high gets 120
// x 150, and over items 60 high gets 120 x 60. A box width of 0 or less means the combo's width, a
// box height of 0 or less means no cap, and the height is at least 1.
RECT CComboWnd::PopupRect(const CComboUI& owner, const RECT& comboOnScreen, int itemsHeight) {
  CPaintManagerUI* manager = owner.GetManager();
  const CUISize box = manager != nullptr
                          ? CUISize(manager->DpiScaleHelper()->ScaleSize(owner.GetDropBoxSize()))
                          : owner.GetDropBoxSize();
  const int width = box.cx > 0 ? box.cx : comboOnScreen.right - comboOnScreen.left;
  const int height = box.cy > 0 ? std::min<int>(box.cy, itemsHeight) : itemsHeight;
  const POINT corner{comboOnScreen.left, comboOnScreen.bottom};
  return PlacePopup(comboOnScreen, SIZE{width, std::max(height, 1)}, PopupSide::Below,
                    WorkAreaAt(corner));
}

// Null when the combo has no manager or its paint window is gone. The sum starts at two scaled
// pixels for the frame's one-pixel border above and below, and adds each visible item's height
// measured at the combo's width with 9999 rows available.
CComboWnd* CComboWnd::Open(CComboUI& owner) {
  CPaintManagerUI* ownerManager = owner.GetManager();
  if (ownerManager == nullptr || !IsWindow(ownerManager->PaintWindow())) return nullptr;
  int itemsHeight = ownerManager->DpiScaleHelper()->Scale(2);  // the border
  for (int i = 0; i < owner.GetCount(); ++i) {
    CControlUI* item = owner.ChildAt(i);
    if (item->IsVisible()) itemsHeight += item->DesiredSize(SIZE{owner.GetWidth(), 9999}).cy;
  }
  const RECT place = PopupRect(
      owner, ClientRectToScreen(ownerManager->PaintWindow(), owner.GetPos()), itemsHeight);
  auto* popup = new CComboWnd(owner);
  return ShowNewPopup(popup, ownerManager->PaintWindow(), place) ? popup : nullptr;
}

// WM_CREATE and WM_KEYDOWN return 0 at once, so the popup's manager never sees them; the other
// cases here fall through to the manager and then to the window's default handling.
LRESULT CComboWnd::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      manager_.AttachWindow(window_);
      layout_ = new CVerticalLayoutUI;
      // The items stay the combo's: the column only shows them while the popup is open.
      layout_->SetAutoDelete(false);
      // The built-in look comes first so that the combo's "dropbox" attributes override it.
      layout_->ApplyAttributeString(kDropBoxLook);
      if (!owner_->GetDropBoxAttributes().IsEmpty())
        layout_->ApplyAttributeString(owner_->GetDropBoxAttributes().Data());
      for (int i = 0; i < owner_->GetCount(); ++i)
        layout_->Add(owner_->ChildAt(i));
      if (owner_->IsShowShadow()) {
        manager_.Shadow().EnableShadow(true);
        manager_.Shadow().SetSpread(4);
        manager_.Shadow().SetSoftness(4);
        manager_.Shadow().SetOffset(0, 2);
      }
      manager_.AttachRoot(layout_);
      return 0;
    case WM_KEYDOWN:
      owner_->HandleDropDownKey(static_cast<int>(wParam));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) owner_->DropDownDeactivated();
      break;
    case WM_KILLFOCUS:
      owner_->CloseDropDown();
      break;
    case WM_CLOSE:
      // The items go back before the window's manager lets go of them.
      closing_ = true;
      ReturnItems();
      break;
    default:
      break;
  }
  LRESULT result = 0;
  if (manager_.HandleWindowMessage(message, wParam, lParam, result)) return result;
  return CWindowWnd::ProcessMessage(message, wParam, lParam);
}

// Called on WM_CLOSE and again after the last message; the null check turns the second call into a
// no-op. The column has auto delete off, so RemoveAll only empties it, and each item is then
// re-attached to the combo's manager with the combo as parent.
void CComboWnd::ReturnItems() {
  if (layout_ == nullptr) return;
  CPaintManagerUI* ownerManager = owner_->GetManager();
  for (int i = 0; i < layout_->GetCount(); ++i)
    manager_.ForgetControl(layout_->ChildAt(i));
  layout_->RemoveAll();
  for (int i = 0; i < owner_->GetCount(); ++i)
    owner_->ChildAt(i)->SetManager(ownerManager, owner_, false);
  layout_ = nullptr;
}

// The order matters: the items go back, then the combo clears its pointer to this popup, and only
// then is the object deleted; nothing may touch it afterwards.
void CComboWnd::AfterLastMessage(HWND) {
  ReturnItems();
  owner_->DropDownClosed();
  delete this;
}

// ---- CComboUI -------------------------------------------------------------------------

CComboUI::CComboUI() = default;

// Destroys the popup window while the combo is still whole, ahead of the container destructor that
// removes the items.
CComboUI::~CComboUI() {
  if (dropWindow_ != nullptr && IsWindow(dropWindow_->Handle()))
    DestroyWindow(dropWindow_->Handle());
}

const UIChar* CComboUI::ClassName() const {
  return L"ComboUI";
}

void* CComboUI::QueryInterfaceByName(const UIChar* name) {
  if (name == nullptr) return nullptr;
  if (NameIs(name, L"Combo")) return this;
  // Returns the IListOwnerUI part of the object, so callers must cast the result to that interface
  // and not to CControlUI.
  if (NameIs(name, L"IListOwner")) return static_cast<IListOwnerUI*>(this);
  return CContainerUI::QueryInterfaceByName(name);
}

UINT CComboUI::ControlFlags() const {
  return IsEnabled() ? (kControlFlagTabStop | kControlFlagSetCursor) : 0;
}

// Appends go through InsertChild so that they also get the owner, the index and the selection
// shift.
bool CComboUI::Add(CControlUI* control) {
  return InsertChild(control, GetCount());
}

// Refused while dropped because the items then sit in the popup's column. Children answering
// "ListItem" get this combo as owner. Example: with curSel_ 2, inserting at 1 or 2 makes it 3, and
// a selection of -1 stays -1.
bool CComboUI::InsertChild(CControlUI* control, int index) {
  if (IsDropped() || !CContainerUI::InsertChild(control, index)) return false;
  if (auto* item = static_cast<IListItemUI*>(control->QueryInterfaceByName(L"ListItem")))
    item->SetOwner(this);
  if (curSel_ >= index) ++curSel_;
  Reindex(index);
  return true;
}

bool CComboUI::Remove(CControlUI* control) {
  // Goes through the index so that RemoveAt can adjust the selection.
  const int index = IndexOfChild(control);
  return index >= 0 && RemoveAt(index);
}

// The child is looked up before removal, and CContainerUI::Remove may delete it when auto delete
// is on. Example: curSel_ 3 and removing index 1 gives 2; removing index 3 itself gives -1.
bool CComboUI::RemoveAt(int index) {
  // The container's RemoveAt would come back here through Remove.
  CControlUI* item = ChildAt(index);
  if (IsDropped() || item == nullptr || !CContainerUI::Remove(item)) return false;
  if (curSel_ == index) {
    curSel_ = -1;
  } else if (curSel_ > index) {
    --curSel_;
  }
  Reindex(index);
  Invalidate();
  return true;
}

// Clears the selection together with the items; refused while the popup holds them.
void CComboUI::RemoveAll() {
  if (IsDropped()) return;
  curSel_ = -1;
  CContainerUI::RemoveAll();
  Invalidate();
}

// Gives every list item from `from` onwards its position as its index; a negative start counts as
// 0.
void CComboUI::Reindex(int from) {
  for (int i = std::max(0, from); i < GetCount(); ++i) {
    if (IListItemUI* item = ListItemAt(i)) item->SetIndex(i);
  }
}

// Null for an index out of range or for a child that does not answer "ListItem".
IListItemUI* CComboUI::ListItemAt(int index) const {
  CControlUI* control = ChildAt(index);
  return control != nullptr ? static_cast<IListItemUI*>(control->QueryInterfaceByName(L"ListItem"))
                            : nullptr;
}

// An index of -1 shows no item as selected.
void CComboUI::ShowSelected(int index) {
  for (int i = 0; i < GetCount(); ++i) {
    if (IListItemUI* item = ListItemAt(i)) item->Select(i == index);
  }
}

// Choosing the current index returns true and sends nothing. An index of 0 or more must be a list
// item that NextSelectableIndex accepts as itself, that is visible and enabled. A negative index
// clears the selection. "itemselect" carries the new index in wParam and the previous one in
// lParam, and the second argument is not used.
bool CComboUI::SelectItem(int index, bool) {
  if (index == curSel_) return true;
  if (index >= 0 && (ListItemAt(index) == nullptr || NextSelectableIndex(index, true) != index))
    return false;
  const int previous = curSel_;
  curSel_ = index;
  highlight_ = index;
  ShowSelected(index);
  Invalidate();
  if (manager_ != nullptr)
    manager_->SendNotification(this, L"itemselect", static_cast<WPARAM>(index),
                               static_cast<LPARAM>(previous));
  return true;
}

bool CComboUI::SelectMultiItem(int index, bool takeFocus) {
  return SelectItem(index, takeFocus);
}

// Like SelectItem but with no notification and no repaint; an index that is not a list item is
// ignored.
void CComboUI::MarkSelected(int index) {
  if (ListItemAt(index) == nullptr) return;
  curSel_ = index;
  highlight_ = index;
  ShowSelected(index);
}

// The popup closes even when SelectItem refuses the index; the key state is not used.
void CComboUI::ItemPressed(int index, UINT) {
  SelectItem(index);
  CloseDropDown();
}

// Keys pressed over an item are handled like keys in the popup. Each wheel event over an item
// scrolls the popup's column by one line.
void CComboUI::HandleItemEvent(UIEvent& event) {
  if (event.type == UIEventType::KeyDown) {
    HandleDropDownKey(event.key);
  } else if (event.type == UIEventType::ScrollWheel && dropWindow_ != nullptr &&
             dropWindow_->Layout() != nullptr) {
    if (LOWORD(event.wParam) == kWheelUp) {
      dropWindow_->Layout()->LineUp();
    } else {
      dropWindow_->Layout()->LineDown();
    }
  }
}

// While closed, a key that finds an item selects it at once and sends "itemselect"; while open,
// only the highlight moves until Enter commits it. Page keys jump 8 items: with highlight_ 3, Page
// Up searches backwards from 0, and with highlight_ -1, Page Down searches forwards from min(last,
// 7). Down past the last selectable item finds -1 and nothing moves.
void CComboUI::HandleDropDownKey(int key) {
  const int last = GetCount() - 1;
  int next = -1;
  switch (key) {
    case VK_ESCAPE:
      CloseDropDown();
      return;
    case VK_RETURN:
      if (highlight_ >= 0) SelectItem(highlight_);
      CloseDropDown();
      return;
    case VK_UP:
      // With no highlight, Up starts at the first selectable item; otherwise the search runs
      // backwards from the item above.
      next = highlight_ < 0 ? NextSelectableIndex(0, true)
                            : NextSelectableIndex(highlight_ - 1, false);
      break;
    case VK_DOWN:
      next = NextSelectableIndex(highlight_ + 1, true);
      break;
    case VK_HOME:
      next = NextSelectableIndex(0, true);
      break;
    case VK_END:
      next = NextSelectableIndex(last, false);
      break;
    case VK_PRIOR:
      next = NextSelectableIndex(std::max(0, highlight_ - 8), false);
      break;
    case VK_NEXT:
      next = NextSelectableIndex(std::min(last, highlight_ + 8), true);
      break;
    default:
      return;
  }
  if (next < 0) return;
  highlight_ = next;
  if (!IsDropped()) {
    SelectItem(next);
    return;
  }
  ShowSelected(next);
  CVerticalLayoutUI* layout = dropWindow_->Layout();
  CControlUI* item = ChildAt(next);
  if (layout == nullptr || item == nullptr) return;
  // Keep the highlighted item in view.
  const CUIRect& rect = item->GetPos();
  const CUIRect& area = layout->GetPos();
  const CUISize scroll = layout->GetScrollPos();
  if (rect.top < area.top + 1) {
    layout->SetScrollPos(CUISize(scroll.cx, scroll.cy - (area.top + 1 - rect.top)));
  } else if (rect.bottom > area.bottom - 1) {
    layout->SetScrollPos(CUISize(scroll.cx, scroll.cy + rect.bottom - (area.bottom - 1)));
  }
}

// Fails when the base refuses or the popup is already open. "predropdown" goes out while items can
// still be changed, and "dropdown" only once the popup exists; the highlight starts at the
// selection.
bool CComboUI::Activate() {
  if (!CControlUI::Activate() || IsDropped()) return false;
  if (manager_ != nullptr) manager_->SendNotification(this, L"predropdown");
  highlight_ = curSel_;
  dropWindow_ = CComboWnd::Open(*this);
  if (dropWindow_ == nullptr) return false;
  if (manager_ != nullptr) manager_->SendNotification(this, L"dropdown");
  Invalidate();
  return true;
}

// Nothing to close when no popup exists or its window has no handle.
void CComboUI::CloseDropDown() {
  if (dropWindow_ == nullptr || dropWindow_->Handle() == nullptr) return;
  dropWindow_->Close();
}

// The cursor is turned into the combo window's client coordinates to test it against pos_. The
// stamp is at least 1 because 0 means no stamp.
void CComboUI::DropDownDeactivated() {
  POINT cursor{0, 0};
  if (manager_ != nullptr && GetCursorPos(&cursor) &&
      ScreenToClient(manager_->PaintWindow(), &cursor) && PtInRect(&pos_, cursor)) {
    closedByPressAt_ = std::max<DWORD>(1, GetTickCount());
  }
  CloseDropDown();
}

// Undoes the highlight the open popup showed, and drops the pushed and hot states, whose button-up
// or mouse-leave may have gone to the popup.
void CComboUI::DropDownClosed() {
  dropWindow_ = nullptr;
  highlight_ = curSel_;
  ShowSelected(curSel_);
  buttonState_ &= ~(kButtonPushed | kButtonHot);
  Invalidate();
}

CUIString CComboUI::SelectedText() const {
  // A selection of -1 gives no child, hence empty text.
  CControlUI* item = ChildAt(curSel_);
  return item != nullptr ? item->GetText() : CUIString();
}

void CComboUI::SetEnabled(bool enabled) {
  CContainerUI::SetEnabled(enabled);
  // Disabling clears hot and pushed so that no stale state is drawn.
  if (!IsEnabled()) buttonState_ = 0;
}

void CComboUI::SetPos(const RECT& rect, bool invalidate) {
  CControlUI::SetPos(rect, invalidate);
}

CControlUI* CComboUI::FindControl(FindControlProc proc, void* data, UINT flags) {
  return CControlUI::FindControl(proc, data, flags);
}

bool CComboUI::PaintLayers(Canvas& dc, const RECT& area, CControlUI* stop) {
  return CControlUI::PaintLayers(dc, area, stop);
}

// Focus is tracked before the enabled check, so a disabled combo still repaints its focus state.
void CComboUI::HandleEvent(UIEvent& event) {
  if (ForwardIfMouseDisabled(event, parent_)) return;
  if (event.type == UIEventType::FocusGained || event.type == UIEventType::FocusLost) {
    focused_ = event.type == UIEventType::FocusGained;
    Invalidate();
    return;
  }
  if (!IsEnabled()) {
    CControlUI::HandleEvent(event);
    return;
  }
  switch (event.type) {
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick: {
      // The press that closed the popup by taking its activation does not open it again.
      constexpr DWORD kSamePress = 300;
      // The subtraction is unsigned, so it stays right when the tick count wraps. The stamp is
      // cleared on every press, so only the press right after the close is swallowed, and only
      // within 300 ms.
      const bool closingPress =
          closedByPressAt_ != 0 && GetTickCount() - closedByPressAt_ < kSamePress;
      closedByPressAt_ = 0;
      if (PtInRect(&pos_, event.mouse) && !closingPress) {
        buttonState_ |= kButtonPushed;
        Activate();
      }
      return;
    }
    case UIEventType::ButtonUp:
      buttonState_ &= ~kButtonPushed;
      Invalidate();
      return;
    case UIEventType::KeyDown:
      if (event.key == VK_RETURN || event.key == VK_SPACE || event.key == VK_F4 ||
          (event.key == VK_DOWN && (event.keyState & kKeyStateAlt) != 0)) {
        Activate();
      } else {
        HandleDropDownKey(event.key);
      }
      return;
    case UIEventType::ScrollWheel:
      // With scrollselect on and the popup closed, each wheel event moves the selection one
      // selectable item up or down; otherwise the wheel goes to the base.
      if (scrollSelect_ && !IsDropped()) {
        HandleDropDownKey(LOWORD(event.wParam) == kWheelUp ? VK_UP : VK_DOWN);
        return;
      }
      break;
    case UIEventType::MouseEnter:
      buttonState_ |= kButtonHot;
      Invalidate();
      return;
    case UIEventType::MouseLeave:
      buttonState_ &= ~kButtonHot;
      Invalidate();
      return;
    default:
      break;
  }
  CControlUI::HandleEvent(event);
}

void CComboUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  // The empty branches mean the list info or the text look took the attribute. Names the combo
  // does not know go to the container, which returns here without this repaint.
  if (SetListInfoAttribute(info_, name, value)) {
  } else if (look_.SetAttribute(name, value)) {
  } else if (NameIs(name, L"showshadow")) {
    showShadow_ = ParseBoolValue(value);
  } else if (NameIs(name, L"scrollselect")) {
    SetScrollSelect(ParseBoolValue(value));
  } else if (NameIs(name, L"dropbox")) {
    dropBoxAttributes_ = value;
  } else if (NameIs(name, L"dropboxsize")) {
    SetDropBoxSize(ParseSizeValue(value));
  } else {
    CContainerUI::SetAttribute(name, value);
    return;
  }
  Invalidate();
}

// Example: a 16-pixel font at scale 1 gives a height of 24; with no font found it is 8. The width
// is the fixed width.
CUISize CComboUI::DesiredSize(SIZE available) {
  if (fixedHeight_ != 0 || manager_ == nullptr) return CContainerUI::DesiredSize(available);
  const FontInfo* font = manager_->FontInfoById(look_.font);
  return CUISize(FixedWidth(), (font != nullptr ? font->metrics.height : 0) + Scale(8));
}

const CUIString& CComboUI::StateImage() const {
  // While the popup is open the pushed image shows even after the mouse button is released.
  return look_.StateImage(IsDropped() ? (buttonState_ | kButtonPushed) : buttonState_, IsEnabled(),
                          focused_);
}

void CComboUI::PaintStateImages(Canvas& dc) {
  const CUIString& image = StateImage();
  if (!image.IsEmpty()) {
    DrawImage(dc, image.Data());
  } else {
    PaintDefaultArrow(dc, pos_);
  }
}

// The glyph sits in a square as wide as the combo is high. Example: height 24 gives a square 24
// wide and a glyph size of 4; the size is never below 3.
void CComboUI::PaintDefaultArrow(Canvas& dc, const RECT& area) {
  const int height = area.bottom - area.top;
  PaintArrowGlyph(dc, RECT{area.right - height, area.top, area.right, area.bottom},
                  ArrowDirection::Down, std::max(3, height / 6),
                  IsEnabled() ? 0xFF505A64 : 0xFFB0B6BC);
}

CUIRect CComboUI::TextRect() const {
  // Example: pos 0..120, height 24 and padding 4 at scale 1 give a right edge of min(116, 96) =
  // 96.
  CUIRect rect = InsetBy(pos_, ScaleRect(look_.textPadding));
  // The default arrow's square stays clear.
  if (look_.normalImage.IsEmpty()) rect.right = std::min<int>(rect.right, pos_.right - GetHeight());
  return rect;
}

void CComboUI::PaintTextLayer(Canvas& dc) {
  look_.DrawText(dc, manager_, TextRect(), SelectedText(), IsEnabled());
}

// ---- CComboBoxUI ----------------------------------------------------------------------

const UIChar* CComboBoxUI::ClassName() const {
  return L"ComboBoxUI";
}

void* CComboBoxUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"ComboBox")) return this;
  return CComboUI::QueryInterfaceByName(name);
}

void CComboBoxUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name != nullptr && NameIs(name, L"arrowimage")) {
    arrowImage_ = value;
    Invalidate();
  } else {
    CComboUI::SetAttribute(name, value);
  }
}

CUIRect CComboBoxUI::ArrowRect() const {
  // A combo narrower than it is high gets the whole control as its arrow rectangle.
  return CUIRect(std::max(pos_.left, pos_.right - GetHeight()), pos_.top, pos_.right, pos_.bottom);
}

CUIRect CComboBoxUI::TextRect() const {
  CUIRect rect = CComboUI::TextRect();
  if (!arrowImage_.IsEmpty()) rect.right = std::min(rect.right, ArrowRect().left);
  return rect;
}

void CComboBoxUI::PaintStateImages(Canvas& dc) {
  if (arrowImage_.IsEmpty()) {
    CComboUI::PaintStateImages(dc);
    return;
  }
  // The arrow image replaces the default arrow.
  const CUIString& image = StateImage();
  if (!image.IsEmpty()) DrawImage(dc, image.Data());
  const CUIRect arrow = ArrowRect();
  CUIString modify;
  // The dest box is relative to the control's top-left. Example: pos (10,5)-(130,29) gives the
  // arrow (106,5)-(130,29) and dest='96,0,120,24'.
  modify.Format(L"dest='%d,%d,%d,%d'", arrow.left - pos_.left, arrow.top - pos_.top,
                arrow.right - pos_.left, arrow.bottom - pos_.top);
  DrawImage(dc, arrowImage_.Data(), modify.Data());
}

}  // namespace Nimbo
