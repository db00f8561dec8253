/*
 * Builds a list control from a header row of resizable column items and a scrolling body of rows,
 * with the list deciding which rows are selected. The list's container calls address only the
 * body's rows, and each insert, remove or move shifts the ListSelection indices and then renumbers
 * the rows. Every selection change goes through ApplySelection, which pushes the selected state to
 * every row, scrolls the current row into view and sends "itemselect" only when the current row
 * changed. Layout runs in a loop between list and header: the list sizes the body to the columns'
 * total width, then places the header shifted by the body's horizontal scroll. A column drag or a
 * horizontal scroll asks for that layout again, and layingOut_ stops the header from re-triggering
 * it while the list itself is placing it.
 */
#include "ui/controls/list.h"

#include <algorithm>

#include "ui/base/canvas.h"
#include "ui/base/win_constants.h"
#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/controls/scroll_bar.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/dpi_scale.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/window_api.h"
#include "ui/render/font_info.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

// Scroll-wheel code for "up", compared against the low word of the event's wParam.
constexpr int kWheelUp = 0;
// Lower bound, in device pixels, for a column resized by dragging, applied before the width is
// converted back to 96-DPI units.
constexpr int kMinColumnWidth = 16;

// Returns 0 when there is no manager or the font id is unknown, so a header item then asks only
// for its Scale(6) margin.
int FontHeightOf(CPaintManagerUI* manager, int font) {
  if (manager == nullptr) return 0;
  const FontInfo* info = manager->FontInfoById(font);
  return info != nullptr ? info->metrics.height : 0;
}

}  // namespace

// Compares the name against each shared item attribute in turn, including "itemshowhtml". Colours,
// rectangles, integers and booleans are parsed, and image attributes keep the raw string.
bool SetListInfoAttribute(ListInfo& info, const UIChar* name, const UIChar* value) {
  if (NameIs(name, L"itemfont")) {
    info.font = ParseIntValue(value);
  } else if (NameIs(name, L"itemalign")) {
    // The two alignment attributes differ only in the last argument, which tells AlignedTextStyle
    // whether to set the horizontal or the vertical alignment bits.
    info.textStyle = AlignedTextStyle(info.textStyle, value, true);
  } else if (NameIs(name, L"itemvalign")) {
    info.textStyle = AlignedTextStyle(info.textStyle, value, false);
  } else if (NameIs(name, L"itemendellipsis")) {
    // Sets or clears only the ellipsis bit and keeps the others: starting from the default 0x24,
    // "true" gives 0x24 | DT_END_ELLIPSIS, and "false" returns it to 0x24.
    info.textStyle = ParseBoolValue(value) ? (info.textStyle | DT_END_ELLIPSIS)
                                           : (info.textStyle & ~DT_END_ELLIPSIS);
  } else if (NameIs(name, L"itemtextpadding")) {
    info.textPadding = ParseRectValue(value);
  } else if (NameIs(name, L"itemtextcolor")) {
    info.textColor = ParseColorValue(value);
  } else if (NameIs(name, L"itembkcolor")) {
    info.bkColor = ParseColorValue(value);
  } else if (NameIs(name, L"itembkimage")) {
    info.bkImage = value;
  } else if (NameIs(name, L"itemaltbk")) {
    info.alternateBkColor = ParseColorValue(value);
  } else if (NameIs(name, L"itemselectedtextcolor")) {
    info.selectedTextColor = ParseColorValue(value);
  } else if (NameIs(name, L"itemselectedbkcolor")) {
    info.selectedBkColor = ParseColorValue(value);
  } else if (NameIs(name, L"itemselectedimage")) {
    info.selectedImage = value;
  } else if (NameIs(name, L"itemhottextcolor")) {
    info.hotTextColor = ParseColorValue(value);
  } else if (NameIs(name, L"itemhotbkcolor")) {
    info.hotBkColor = ParseColorValue(value);
  } else if (NameIs(name, L"itemhotimage")) {
    info.hotImage = value;
  } else if (NameIs(name, L"itemdisabledtextcolor")) {
    info.disabledTextColor = ParseColorValue(value);
  } else if (NameIs(name, L"itemdisabledbkcolor")) {
    info.disabledBkColor = ParseColorValue(value);
  } else if (NameIs(name, L"itemdisabledimage")) {
    info.disabledImage = value;
  } else if (NameIs(name, L"itemlinecolor")) {
    info.lineColor = ParseColorValue(value);
  } else if (NameIs(name, L"itemshowrowline")) {
    info.showRowLine = ParseBoolValue(value);
  } else if (NameIs(name, L"itemshowcolumnline")) {
    info.showColumnLine = ParseBoolValue(value);
  } else if (NameIs(name, L"itemshowhtml")) {
    info.showHtml = ParseBoolValue(value);
  } else {
    return false;
  }
  return true;
}

// ---- ListSelection --------------------------------------------------------------------

void ListSelection::SelectOnly(int index) {
  // With -1 the set stays empty, and current and anchor become -1 as well.
  selected_.clear();
  if (index >= 0) selected_.insert(index);
  current_ = index;
  anchor_ = index;
}

void ListSelection::Toggle(int index) {
  if (index < 0) return;
  // erase returns 0 when the index was absent, so one call both tests and removes, and the insert
  // runs only for an index that was not selected.
  if (!selected_.erase(index)) selected_.insert(index);
  current_ = index;
  anchor_ = index;
}

void ListSelection::ExtendTo(int index) {
  if (index < 0) return;
  // Before any anchor exists (after Clear, for example), the range collapses to the one item. With
  // anchor 2, ExtendTo(5) gives {2,3,4,5} and ExtendTo(0) gives {0,1,2}, and items picked earlier
  // with Ctrl outside the range are dropped.
  if (anchor_ < 0) anchor_ = index;
  selected_.clear();
  for (int i = std::min(anchor_, index); i <= std::max(anchor_, index); ++i)
    selected_.insert(i);
  current_ = index;
}

// Leaves current and anchor alone, so the current item may end up unselected.
void ListSelection::Set(int index, bool selected) {
  if (index < 0) return;
  if (selected) {
    selected_.insert(index);
  } else {
    selected_.erase(index);
  }
}

void ListSelection::Clear() {
  selected_.clear();
  current_ = -1;
  anchor_ = -1;
}

// The set is rebuilt because std::set elements cannot be changed in place. For example, {1,3,5}
// with an insert at 3 becomes {1,4,6}, and a current of 3 becomes 4.
void ListSelection::ItemInserted(int index) {
  std::set<int> moved;
  for (int i : selected_)
    moved.insert(i >= index ? i + 1 : i);
  selected_ = std::move(moved);
  if (current_ >= index) ++current_;
  if (anchor_ >= index) ++anchor_;
}

// A removed index leaves the set, and higher ones move down: {1,3,5} with removal at 3 becomes
// {1,4}.
void ListSelection::ItemRemoved(int index) {
  std::set<int> moved;
  for (int i : selected_) {
    if (i != index) moved.insert(i > index ? i - 1 : i);
  }
  selected_ = std::move(moved);
  // Current or anchor pointing at the removed item becomes -1; one above it moves down by one.
  const auto shift = [index](int& i) {
    if (i == index) {
      i = -1;
    } else if (i > index) {
      --i;
    }
  };
  shift(current_);
  shift(anchor_);
}

// ---- CListHeaderUI --------------------------------------------------------------------

CListHeaderUI::CListHeaderUI() = default;

const UIChar* CListHeaderUI::ClassName() const {
  return L"ListHeaderUI";
}

void* CListHeaderUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"ListHeader")) return this;
  return CHorizontalLayoutUI::QueryInterfaceByName(name);
}

// A header without columns asks for no height, so it takes no room in the list. Otherwise it is as
// tall as its set height or, when none is set, as its tallest column.
CUISize CListHeaderUI::DesiredSize(SIZE available) {
  if (Count() == 0) return CUISize(FixedWidth(), 0);
  if (fixedHeight_ != 0) return CHorizontalLayoutUI::DesiredSize(available);
  int height = 0;
  for (int i = 0; i < Count(); ++i)
    height = std::max<int>(height, ChildAt(i)->DesiredSize(available).cy);
  return CUISize(FixedWidth(), height);
}

void CListHeaderUI::SetPos(const RECT& rect, bool invalidate) {
  // Each column with a scale gets that percent of the header's pixel width, converted back to
  // 96-DPI units. For example, width 500, scale 40 and 150% DPI give 200 pixels, then
  // MulDiv(200,100,150) = 133. This happens before the base layout so that it uses the new widths.
  if (scaleHeader_ && manager_ != nullptr) {
    const int width = rect.right - rect.left;
    const int percent = manager_->DpiScaleHelper()->Percent();
    for (int i = 0; i < Count(); ++i) {
      auto* column =
          static_cast<CListHeaderItemUI*>(ChildAt(i)->QueryInterfaceByName(L"ListHeaderItem"));
      if (column != nullptr && column->GetScale() > 0)
        column->SetFixedWidth(MulDiv(width * column->GetScale() / 100, 100, percent));
    }
  }
  CHorizontalLayoutUI::SetPos(rect, invalidate);
  // The header's parent is the list, which inserted it through its base container. While the
  // list's own SetPos is placing the header, layingOut_ is set and no new layout is requested,
  // which would otherwise loop.
  auto* list =
      parent_ != nullptr ? static_cast<CListUI*>(parent_->QueryInterfaceByName(L"List")) : nullptr;
  if (list != nullptr && !list->layingOut_) list->RequestLayout();
}

void CListHeaderUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name != nullptr && NameIs(name, L"scaleheader")) {
    SetScaleHeader(ParseBoolValue(value));
  } else {
    CHorizontalLayoutUI::SetAttribute(name, value);
  }
}

// ---- CListHeaderItemUI ----------------------------------------------------------------

CListHeaderItemUI::CListHeaderItemUI() {
  // Default fixed width of a column, in unscaled units.
  fixedWidth_ = 100;
}

const UIChar* CListHeaderItemUI::ClassName() const {
  return L"ListHeaderItemUI";
}

void* CListHeaderItemUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"ListHeaderItem")) return this;
  return CContainerUI::QueryInterfaceByName(name);
}

// Asks for cursor handling only while enabled and while a separator width is set; a non-draggable
// column then has an empty strip, so the cursor request falls through.
UINT CListHeaderItemUI::ControlFlags() const {
  return IsEnabled() && sepWidth_ != 0 ? kControlFlagSetCursor : 0;
}

// Keeps the sign: negative still means a separator at the left edge.
int CListHeaderItemUI::GetSepWidth() const {
  return Scale(sepWidth_);
}

// For a column from x 0 to 100, width 4 gives the strip 96..100, and width -4 gives 0..4, because
// left - (-4) is left + 4.
CUIRect CListHeaderItemUI::SeparatorRect() const {
  if (!dragable_ || sepWidth_ == 0) return CUIRect(0, 0, 0, 0);
  const int width = GetSepWidth();
  if (width > 0) return CUIRect(pos_.right - width, pos_.top, pos_.right, pos_.bottom);
  return CUIRect(pos_.left, pos_.top, pos_.left - width, pos_.bottom);
}

void CListHeaderItemUI::HandleEvent(UIEvent& event) {
  if (ForwardIfMouseDisabled(event, parent_)) return;
  if (event.type == UIEventType::FocusGained || event.type == UIEventType::FocusLost) {
    focused_ = event.type == UIEventType::FocusGained;
    Invalidate();
    return;
  }
  // A disabled column gets no hover, press or drag, only the base handling.
  if (!IsEnabled()) {
    CContainerUI::HandleEvent(event);
    return;
  }
  const CUIRect separator = SeparatorRect();
  switch (event.type) {
    // Over the strip the resize cursor is set and the event ends here; elsewhere it goes on to the
    // base.
    case UIEventType::CursorRequest:
      if (PtInRect(&separator, event.mouse)) {
        ::Nimbo::SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return;
      }
      break;
    // A press on the strip records the start x and the current pixel width for the drag. A press
    // elsewhere captures the column and sends "headerclick" at once, not on release.
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick:
      if (PtInRect(&separator, event.mouse)) {
        dragging_ = true;
        dragStartX_ = event.mouse.x;
        dragStartWidth_ = GetWidth();
      } else {
        state_ |= kButtonPushed | kButtonCaptured;
        if (manager_ != nullptr) manager_->SendNotification(this, L"headerclick");
      }
      Invalidate();
      return;
    case UIEventType::MouseMove:
      // The sign makes dragging a left-edge separator leftwards widen the column. For example,
      // start width 100 px, start x 200, mouse at 230, right-edge separator: width 130, stored at
      // 125% as 104.
      if (dragging_) {
        const int sign = GetSepWidth() >= 0 ? 1 : -1;
        const int width =
            std::max(kMinColumnWidth, dragStartWidth_ + sign * (event.mouse.x - dragStartX_));
        const int percent = manager_ != nullptr ? manager_->DpiScaleHelper()->Percent() : 100;
        SetFixedWidth(MulDiv(width, 100, percent));
        // The list lays out header and rows again, so that the rows follow the column.
        if (parent_ != nullptr) {
          parent_->RequestParentLayout();
        } else {
          RequestParentLayout();
        }
        // A scaled column keeps its percentage in step with the dragged width. Otherwise the next
        // scaled header layout would reset it from the old scale. For example, 150 of 600 pixels
        // gives 25, and it never drops below 1, so the column stays scaled.
        if (scale_ > 0 && parent_ != nullptr && parent_->GetWidth() > 0)
          scale_ = std::max(1, width * 100 / parent_->GetWidth());
        return;
      }
      // While captured without dragging, the pushed look follows whether the pointer is still
      // inside the column.
      if ((state_ & kButtonCaptured) != 0) {
        const bool inside = PtInRect(&pos_, event.mouse);
        state_ = inside ? (state_ | kButtonPushed) : (state_ & ~kButtonPushed);
        Invalidate();
        return;
      }
      break;
    case UIEventType::ButtonUp:
      // The width from the last move stays; releasing only ends the drag.
      if (dragging_) {
        dragging_ = false;
        return;
      }
      // Release only clears the pushed and captured bits; the click was already notified on press.
      if ((state_ & kButtonCaptured) != 0) {
        state_ &= ~(kButtonPushed | kButtonCaptured);
        Invalidate();
        return;
      }
      break;
    case UIEventType::MouseEnter:
      state_ |= kButtonHot;
      Invalidate();
      return;
    case UIEventType::MouseLeave:
      state_ &= ~kButtonHot;
      Invalidate();
      return;
    default:
      break;
  }
  CContainerUI::HandleEvent(event);
}

// A null name is ignored, and a null value becomes an empty string before parsing. Text look
// attributes are tried first; the empty branch means look_ took the attribute. Every attribute,
// including those the base handles, repaints.
void CListHeaderItemUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (look_.SetAttribute(name, value)) {
  } else if (NameIs(name, L"dragable")) {
    SetDragable(ParseBoolValue(value));
  } else if (NameIs(name, L"sepwidth")) {
    SetSepWidth(ParseIntValue(value));
  } else if (NameIs(name, L"sepimage")) {
    sepImage_ = value;
  } else if (NameIs(name, L"scale")) {
    SetScale(ParseIntValue(value));
  } else {
    CContainerUI::SetAttribute(name, value);
  }
  Invalidate();
}

// For example, a 16-pixel font at 100% asks for a height of 22.
CUISize CListHeaderItemUI::DesiredSize(SIZE available) {
  if (fixedHeight_ != 0) return CContainerUI::DesiredSize(available);
  return CUISize(FixedWidth(), FontHeightOf(manager_, look_.font) + Scale(6));
}

// The state image comes from the press, hover, focus and enabled state. The separator image is
// then drawn over the strip, with its dest relative to the column's top-left corner: a column at
// left 100, top 0 with strip 196,0,200,24 gives dest='96,0,100,24'.
void CListHeaderItemUI::PaintStateImages(Canvas& dc) {
  const CUIString& image = look_.StateImage(state_, IsEnabled(), focused_);
  if (!image.IsEmpty()) DrawImage(dc, image.Data());
  if (sepImage_.IsEmpty()) return;
  const CUIRect separator = SeparatorRect();
  if (IsEmptyRect(separator)) return;
  CUIString modify;
  modify.Format(L"dest='%d,%d,%d,%d'", separator.left - pos_.left, separator.top - pos_.top,
                separator.right - pos_.left, separator.bottom - pos_.top);
  DrawImage(dc, sepImage_.Data(), modify.Data());
}

// The padding is scaled with the DPI before it is subtracted from the column's rectangle.
CUIRect CListHeaderItemUI::TextArea() const {
  return InsetBy(pos_, ScaleRect(look_.textPadding));
}

void CListHeaderItemUI::PaintTextLayer(Canvas& dc) {
  look_.DrawText(dc, manager_, TextArea(), GetText(), IsEnabled());
}

// ---- CListBodyUI ----------------------------------------------------------------------

CListBodyUI::CListBodyUI(CControlUI* owner) : owner_(owner) {}

const UIChar* CListBodyUI::ClassName() const {
  return L"ListBodyUI";
}

// Without an owner, keys and wheel are handled by the body like any vertical layout.
void CListBodyUI::HandleEvent(UIEvent& event) {
  if ((event.type == UIEventType::KeyDown || event.type == UIEventType::ScrollWheel) &&
      owner_ != nullptr) {
    owner_->HandleEvent(event);
    return;
  }
  CVerticalLayoutUI::HandleEvent(event);
}

// Only a horizontal change re-lays the list, keeping its rectangle, so the header is shifted again
// by the new scroll; vertical scrolling does not.
void CListBodyUI::SetScrollPos(SIZE pos, bool notify) {
  const int before = GetScrollPos().cx;
  CVerticalLayoutUI::SetScrollPos(pos, notify);
  if (GetScrollPos().cx != before && owner_ != nullptr) owner_->SetPos(owner_->GetPos(), true);
}

// The columns' total width acts as a floor on the required width, so the horizontal scroll range
// covers every column.
void CListBodyUI::UpdateScrollBars(RECT rect, int cxRequired, int cyRequired) {
  CVerticalLayoutUI::UpdateScrollBars(rect, std::max(cxRequired, columnsWidth_), cyRequired);
}

CUIRect CListBodyUI::VisibleArea() const {
  return ChildArea();
}

// ---- CListUI --------------------------------------------------------------------------

CListUI::CListUI() : header_(new CListHeaderUI), body_(new CListBodyUI(this)) {
  CVerticalLayoutUI::Add(header_);
  CVerticalLayoutUI::Add(body_);
}

const UIChar* CListUI::ClassName() const {
  return L"ListUI";
}

// The IListOwner answer is cast explicitly so that the pointer is adjusted to that base subobject.
void* CListUI::QueryInterfaceByName(const UIChar* name) {
  if (name == nullptr) return nullptr;
  if (NameIs(name, L"List")) return this;
  if (NameIs(name, L"IListOwner")) return static_cast<IListOwnerUI*>(this);
  return CVerticalLayoutUI::QueryInterfaceByName(name);
}

UINT CListUI::ControlFlags() const {
  return kControlFlagTabStop;
}

// Item indices count only the body's rows, never the header.
CControlUI* CListUI::ChildAt(int index) const {
  return body_->ChildAt(index);
}

int CListUI::IndexOfChild(CControlUI* control) const {
  return body_->IndexOfChild(control);
}

// Other selected indices shift as for a removal at the old place followed by an insertion at the
// new one. Every row is renumbered, since any row between the two places may have moved.
bool CListUI::MoveChildTo(CControlUI* control, int index) {
  const int from = body_->IndexOfChild(control);
  if (from < 0 || !body_->MoveChildTo(control, index)) return false;
  selection_.ItemRemoved(from);
  selection_.ItemInserted(body_->IndexOfChild(control));
  Reindex(0);
  return true;
}

int CListUI::GetCount() const {
  return body_->GetCount();
}

bool CListUI::Add(CControlUI* control) {
  return InsertChild(control, GetCount());
}

// A header control replaces the current header and goes to the top of the list; adding the same
// header again returns true and does nothing. A header item goes to the header whatever the index
// is. Otherwise the index must be from 0 to the count inclusive.
bool CListUI::InsertChild(CControlUI* control, int index) {
  if (control == nullptr) return false;
  if (auto* header = static_cast<CListHeaderUI*>(control->QueryInterfaceByName(L"ListHeader"))) {
    if (header == header_) return true;
    CVerticalLayoutUI::Remove(header_);
    header_ = header;
    return CVerticalLayoutUI::InsertChild(header_, 0);
  }
  if (control->QueryInterfaceByName(L"ListHeaderItem") != nullptr) return header_->Add(control);
  if (index < 0 || index > GetCount()) return false;
  if (!body_->InsertChild(control, index)) return false;
  if (auto* item = static_cast<IListItemUI*>(control->QueryInterfaceByName(L"ListItem")))
    item->SetOwner(this);
  // Selected indices at or after the insert point move up before the rows from there on are
  // renumbered.
  selection_.ItemInserted(index);
  Reindex(index);
  return true;
}

bool CListUI::Remove(CControlUI* control) {
  const int index = body_->IndexOfChild(control);
  if (index < 0) return false;
  // Not the virtual RemoveAt: a subclass's would come back here through Remove.
  return CListUI::RemoveAt(index);
}

// Shifts the selection and renumbers only if the body actually removed the row.
bool CListUI::RemoveAt(int index) {
  if (!body_->RemoveAt(index)) return false;
  selection_.ItemRemoved(index);
  Reindex(index);
  return true;
}

// Clears current and anchor too, without sending "itemselect".
void CListUI::RemoveAll() {
  selection_.Clear();
  body_->RemoveAll();
}

int CListUI::NextSelectableIndex(int index, bool forward) const {
  return body_->NextSelectableIndex(index, forward);
}

// A negative start is treated as 0. Rows that are not list items are skipped but still count as
// positions, so each item's index is its place in the body.
void CListUI::Reindex(int from) {
  for (int i = std::max(0, from); i < GetCount(); ++i) {
    if (IListItemUI* item = ListItemAt(i)) item->SetIndex(i);
  }
}

IListItemUI* CListUI::ListItemAt(int index) const {
  CControlUI* control = body_->ChildAt(index);
  return control != nullptr ? static_cast<IListItemUI*>(control->QueryInterfaceByName(L"ListItem"))
                            : nullptr;
}

void CListUI::SetPos(const RECT& rect, bool invalidate) {
  // An empty header would ask for no height and so share the body's space.
  header_->SetVisible(!headerHidden_ && header_->Count() > 0);
  // Columns wider than the list make the rows as wide, to be scrolled sideways; a scaled
  // header fits the list instead.
  int columnsWidth = 0;
  // Fixed widths of the visible, non-floating columns are added up. For example, 120 + 200 + 150 =
  // 470 in a list 400 wide makes the rows 470 wide and scrollable sideways.
  if (header_->IsVisible() && !header_->IsScaleHeader()) {
    for (int i = 0; i < header_->Count(); ++i) {
      CControlUI* column = header_->ChildAt(i);
      if (column->IsVisible() && !column->IsFloat()) columnsWidth += column->FixedWidth();
    }
  }
  body_->SetColumnsWidth(columnsWidth);
  // Set around the base layout and the header move, so the header's SetPos does not ask for this
  // layout again.
  layingOut_ = true;
  CVerticalLayoutUI::SetPos(rect, invalidate);
  if (header_->IsVisible()) {
    const CUIRect laid = header_->GetPos();
    const int scrollX = body_->GetScrollPos().cx;
    // The header moves left by the body's horizontal scroll and is at least as wide as its
    // columns. For example, laid.left 10, width 400, scroll 50 and columns 470 give -40..430.
    CUIRect headerRect(laid.left - scrollX, laid.top, laid.left - scrollX, laid.bottom);
    headerRect.right += std::max(laid.Width(), columnsWidth);
    CScrollBarUI* bar = body_->VerticalBar();
    // With a fixed bar the header stops where the rows do, so columns stay over cells.
    if (fixedScrollbar_ && bar != nullptr && bar->IsVisible() && columnsWidth <= laid.Width())
      headerRect.right -= bar->GetWidth();
    // The header is placed again only when its rectangle differs from where the base layout put
    // it.
    if (!(headerRect == laid)) header_->SetPos(headerRect, invalidate);
  }
  layingOut_ = false;
  // At most kListMaxColumns extents are copied, from the header as laid out, so that items can
  // line their cells up with the columns.
  info_.columns = header_->IsVisible() ? std::min(header_->Count(), kListMaxColumns) : 0;
  for (int i = 0; i < info_.columns; ++i)
    info_.columnRects[i] = header_->ChildAt(i)->GetPos();
}

// Turning multiselect off with several rows selected keeps only the current one, or none when
// current is -1. Current stays the same, so no "itemselect" is sent.
void CListUI::SetMultiSelect(bool multiSelect) {
  multiSelect_ = multiSelect;
  if (multiSelect_ || selection_.Selected().size() <= 1) return;
  const int previous = selection_.Current();
  selection_.SelectOnly(previous);
  ApplySelection(previous, false);
}

void CListUI::SetFixedScrollbar(bool fixed) {
  fixedScrollbar_ = fixed;
  RequestLayout();
}

// Shared item attributes only repaint, with no layout. "header" hides the header only for the
// value "hidden", and any other value shows it.
void CListUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (SetListInfoAttribute(info_, name, value)) {
    Invalidate();
  } else if (NameIs(name, L"header")) {
    headerHidden_ = NameIs(value, L"hidden");
    RequestLayout();
  } else if (NameIs(name, L"headerbkimage")) {
    header_->SetBkImage(value);
  } else if (NameIs(name, L"scrollselect")) {
    SetScrollSelect(ParseBoolValue(value));
  } else if (NameIs(name, L"fixedscrollbar")) {
    SetFixedScrollbar(ParseBoolValue(value));
  } else if (NameIs(name, L"multiexpanding")) {
    info_.multiExpand = ParseBoolValue(value);
  } else if (NameIs(name, L"multiselect")) {
    SetMultiSelect(ParseBoolValue(value));
  } else if (NameIs(name, L"itemrselected")) {
    rightSelects_ = ParseBoolValue(value);
  } else if (NameIs(name, L"vscrollbar") || NameIs(name, L"hscrollbar") ||
             NameIs(name, L"vscrollbarstyle") || NameIs(name, L"hscrollbarstyle") ||
             NameIs(name, L"scrollstepsize") || NameIs(name, L"childpadding")) {
    // Scrolling and row spacing belong to the body, where the rows are.
    body_->SetAttribute(name, value);
  } else {
    CVerticalLayoutUI::SetAttribute(name, value);
  }
}

// std::set iterates in ascending order, so the indices come back sorted.
std::vector<int> CListUI::GetSelectedItems() const {
  return std::vector<int>(selection_.Selected().begin(), selection_.Selected().end());
}

// Every row is updated, not only the changed ones. Focus is given first, then the current row is
// scrolled into view. The notification passes -1 as well when there is no current or previous row.
void CListUI::ApplySelection(int previous, bool takeFocus) {
  for (int i = 0; i < GetCount(); ++i) {
    if (IListItemUI* item = ListItemAt(i)) item->Select(selection_.IsSelected(i));
  }
  const int current = selection_.Current();
  if (takeFocus && current >= 0) body_->ChildAt(current)->SetFocus();
  if (current >= 0) EnsureVisible(current);
  if (current != previous && manager_ != nullptr)
    manager_->SendNotification(this, L"itemselect", static_cast<WPARAM>(current),
                               static_cast<LPARAM>(previous));
}

// A negative index clears everything and always returns true. Otherwise the row must be a list
// item that is itself selectable, which is the case when the next selectable row searching forward
// from it is itself.
bool CListUI::SelectItem(int index, bool takeFocus) {
  if (index < 0) {
    const int previous = selection_.Current();
    selection_.Clear();
    ApplySelection(previous, false);
    return true;
  }
  if (ListItemAt(index) == nullptr || NextSelectableIndex(index, true) != index) return false;
  const int previous = selection_.Current();
  selection_.SelectOnly(index);
  ApplySelection(previous, takeFocus);
  return true;
}

// Toggle runs only for a row not yet selected, so this call never deselects, but it does make the
// row current and anchor.
bool CListUI::SelectMultiItem(int index, bool takeFocus) {
  if (!multiSelect_) return SelectItem(index, takeFocus);
  if (ListItemAt(index) == nullptr || NextSelectableIndex(index, true) != index) return false;
  const int previous = selection_.Current();
  if (!selection_.IsSelected(index)) selection_.Toggle(index);
  ApplySelection(previous, takeFocus);
  return true;
}

// Only the selection set and the row's own state change: no notification, focus or scrolling, and
// no check of multiselect or selectability. Toggle also makes the row current, which InitSelf
// relies on.
void CListUI::MarkSelected(int index) {
  IListItemUI* item = ListItemAt(index);
  if (item == nullptr) return;
  if (!selection_.IsSelected(index)) selection_.Toggle(index);
  item->Select(true);
}

// After markup has marked several rows in a list without multiselect, only the current one stays
// selected, which is the one marked last.
void CListUI::InitSelf() {
  CVerticalLayoutUI::InitSelf();
  if (!multiSelect_ && selection_.Selected().size() > 1) SetMultiSelect(false);
}

// With others, selected {1,4,7} and index 4 give {4}, while index 2 gives {} because 2 was not
// selected. Current is passed as the previous value, so no "itemselect" is sent.
bool CListUI::UnSelectItem(int index, bool others) {
  if (ListItemAt(index) == nullptr) return false;
  if (others) {
    const bool keep = selection_.IsSelected(index);
    for (int i : GetSelectedItems())
      selection_.Set(i, false);
    selection_.Set(index, keep);
  } else {
    selection_.Set(index, false);
  }
  ApplySelection(selection_.Current(), false);
  return true;
}

// Only rows that are selectable themselves are added; current stays as it was, so nothing is
// notified.
void CListUI::SelectAllItems() {
  if (!multiSelect_) return;
  for (int i = 0; i < GetCount(); ++i) {
    if (NextSelectableIndex(i, true) == i) selection_.Set(i, true);
  }
  ApplySelection(selection_.Current(), false);
}

void CListUI::UnSelectAllItems() {
  const int previous = selection_.Current();
  selection_.Clear();
  ApplySelection(previous, false);
}

// Ctrl is tested before Shift, so Ctrl+Shift toggles. Without multiselect, modifiers are ignored.
// The pressed row does not take focus here.
void CListUI::ItemPressed(int index, UINT keyState) {
  if (ListItemAt(index) == nullptr) return;
  const int previous = selection_.Current();
  if (multiSelect_ && (keyState & kKeyStateControl) != 0) {
    selection_.Toggle(index);
  } else if (multiSelect_ && (keyState & kKeyStateShift) != 0) {
    selection_.ExtendTo(index);
  } else {
    selection_.SelectOnly(index);
  }
  ApplySelection(previous, false);
}

// -1 means no selectable row was found, and nothing changes. Ctrl is not considered, so a key
// press with Ctrl still selects just one row.
void CListUI::MoveCurrentTo(int index, UINT keyState) {
  if (index < 0) return;
  const int previous = selection_.Current();
  if (multiSelect_ && (keyState & kKeyStateShift) != 0) {
    selection_.ExtendTo(index);
  } else {
    selection_.SelectOnly(index);
  }
  ApplySelection(previous, true);
}

// The other rows are collapsed before this one expands; the result is the row's own Expand.
bool CListUI::ExpandItem(int index, bool expand) {
  IListItemUI* item = ListItemAt(index);
  if (item == nullptr) return false;
  if (expand && !info_.multiExpand) {
    for (int i = 0; i < GetCount(); ++i) {
      IListItemUI* other = ListItemAt(i);
      if (i != index && other != nullptr && other->IsExpanded()) other->Expand(false);
    }
  }
  return item->Expand(expand);
}

// Nothing happens while a layout is pending, because row positions would be stale then.
void CListUI::EnsureVisible(int index) {
  CControlUI* item = body_->ChildAt(index);
  if (item == nullptr || IsLayoutPending() || body_->IsLayoutPending()) return;
  const CUIRect area = body_->VisibleArea();
  const CUIRect& rect = item->GetPos();
  int dy = 0;
  if (rect.top < area.top) {
    dy = rect.top - area.top;
  } else if (rect.bottom > area.bottom) {
    // The min keeps the top in view when a row is taller than the area. For example, area 100..300
    // and row 280..330 give dy 30; row 120..400 gives min(100, 20) = 20, which aligns the tops.
    dy = std::min(rect.bottom - area.bottom, rect.top - area.top);
  }
  if (dy == 0) return;
  const CUISize scroll = body_->GetScrollPos();
  body_->SetScrollPos(CUISize(scroll.cx, scroll.cy + dy));
}

// Takes the current row (or the first, when there is none) as the height of every row, adding the
// child padding. For example, 300 visible pixels and 28 + 2 per row give 10.
int CListUI::ItemsPerPage() const {
  const CControlUI* first = body_->ChildAt(std::max(0, selection_.Current()));
  const int rowHeight = first != nullptr ? first->GetHeight() + body_->GetChildPadding() : 0;
  if (rowHeight <= 0) return 1;
  return std::max(1, body_->VisibleArea().Height() / rowHeight);
}

// Right-button selection needs "itemrselected" and happens only for a row not yet selected, so a
// multi-selection survives a right click. It then acts like a press without modifiers.
void CListUI::HandleItemEvent(UIEvent& event) {
  if (event.type == UIEventType::RightButtonDown) {
    if (!rightSelects_ || event.sender == nullptr) return;
    const int index = IndexOfChild(event.sender);
    if (index >= 0 && !selection_.IsSelected(index)) ItemPressed(index, 0);
    return;
  }
  if (event.type == UIEventType::ContextMenu) {
    if (UsesContextMenu() && manager_ != nullptr) {
      const int index = event.sender != nullptr ? IndexOfChild(event.sender) : -1;
      // wParam is the row's index, or -1 when the event has no sender row, and the event's lParam
      // is passed on unchanged.
      manager_->SendNotification(this, L"menu", static_cast<WPARAM>(index), event.lParam);
    }
    return;
  }
  HandleEvent(event);
}

void CListUI::HandleEvent(UIEvent& event) {
  if (ForwardIfMouseDisabled(event, parent_)) return;
  switch (event.type) {
    case UIEventType::FocusGained:
    case UIEventType::FocusLost:
      focused_ = event.type == UIEventType::FocusGained;
      Invalidate();
      return;
    case UIEventType::KeyDown: {
      const int current = selection_.Current();
      const int last = GetCount() - 1;
      switch (event.key) {
        // With no current row this starts at the first selectable row; at the top the search
        // returns -1 and nothing moves.
        case VK_UP:
          MoveCurrentTo(
              current < 0 ? NextSelectableIndex(0, true) : NextSelectableIndex(current - 1, false),
              event.keyState);
          return;
        case VK_DOWN: {
          // At the last selectable row, current is passed again, which collapses a multi-selection
          // to it (or extends with Shift).
          const int next = NextSelectableIndex(current + 1, true);
          MoveCurrentTo(next >= 0 ? next : current, event.keyState);
          return;
        }
        case VK_HOME:
          MoveCurrentTo(NextSelectableIndex(0, true), event.keyState);
          return;
        case VK_END:
          MoveCurrentTo(NextSelectableIndex(last, false), event.keyState);
          return;
        case VK_PRIOR:
          // One page back, then the nearest selectable row at or before that: current 25 with 10
          // per page searches backward from 15.
          MoveCurrentTo(NextSelectableIndex(std::max(0, current - ItemsPerPage()), false),
                        event.keyState);
          return;
        case VK_NEXT: {
          // When no selectable row lies at or after the page target, the last selectable row is
          // taken.
          const int next = NextSelectableIndex(std::min(last, current + ItemsPerPage()), true);
          MoveCurrentTo(next >= 0 ? next : NextSelectableIndex(last, false), event.keyState);
          return;
        }
        case VK_RETURN:
          // The notification's sender is the row, not the list.
          if (current >= 0 && manager_ != nullptr)
            manager_->SendNotification(body_->ChildAt(current), L"itemactivate",
                                       static_cast<WPARAM>(current));
          return;
        case 'A':
          // Without Ctrl or multiselect the key goes on to the base handling.
          if ((event.keyState & kKeyStateControl) != 0 && multiSelect_) {
            SelectAllItems();
            return;
          }
          break;
        default:
          break;
      }
      break;
    }
    case UIEventType::ScrollWheel:
      // With "scrollselect" each notch moves the selection by one selectable row, without
      // modifiers. Otherwise the body scrolls through ScrollByEvent, which skips the body's
      // forwarding back to the list.
      if (scrollSelect_) {
        const int current = selection_.Current();
        const int next = LOWORD(event.wParam) == kWheelUp ? NextSelectableIndex(current - 1, false)
                                                          : NextSelectableIndex(current + 1, true);
        MoveCurrentTo(next >= 0 ? next : current, 0);
      } else {
        body_->ScrollByEvent(event);
      }
      return;
    default:
      break;
  }
  CVerticalLayoutUI::HandleEvent(event);
}

}  // namespace Nimbo
