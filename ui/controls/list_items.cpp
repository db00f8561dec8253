/*
 * Shared row behaviour for lists. ListItemCore holds a row's owner, index, selected and hot state;
 * element controls use it to handle events and to choose background, grid lines and text colour.
 * CListElementUI adds padded text rects, and CListLabelElementUI draws a single text.
 * CListTextElementUI splits its text at '|' into column texts, draws each one in its column's rect
 * and records link rects for hit testing. Label and container rows without a fixed height take
 * their height from the list's font.
 */
#include "ui/controls/list_items.h"

#include "ui/base/canvas.h"
#include "ui/base/win_constants.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/window_api.h"
#include "ui/render/font_info.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

// Returns 0 without a manager. For example, a 16 px font at 150% gives 16 + Scale(8) = 16 + 12 =
// 28.
int ItemHeightFor(CPaintManagerUI* manager, const ListInfo* info) {
  if (manager == nullptr) return 0;
  const FontInfo* font = manager->FontInfoById(info != nullptr ? info->font : -1);
  // Four pixels above and below the text, at the window's scale.
  return (font != nullptr ? font->metrics.height : 0) + manager->DpiScaleHelper()->Scale(8);
}

}  // namespace

// ---- ListItemCore ---------------------------------------------------------------------

void ListItemCore::SetOwner(CControlUI* control) {
  // When the control does not expose IListOwner, owner stays null and HandleEvent leaves every
  // event unhandled.
  ownerControl = control;
  owner = control != nullptr
              ? static_cast<IListOwnerUI*>(control->QueryInterfaceByName(L"IListOwner"))
              : nullptr;
}

// Returns true when the event is consumed, so the caller skips its own handling.
bool ListItemCore::HandleEvent(CControlUI& item, UIEvent& event) {
  if (owner == nullptr) return false;
  CPaintManagerUI* manager = item.GetManager();
  switch (event.type) {
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick:
      // A disabled item still consumes presses, without selecting or notifying.
      if (!item.IsEnabled()) return true;
      // A double click on an already selected item does not press it again; it only sends
      // "itemactivate".
      if (event.type == UIEventType::ButtonDown || !selected)
        owner->ItemPressed(index, event.keyState);
      if (manager != nullptr) {
        manager->SendNotification(
            &item, event.type == UIEventType::ButtonDown ? L"itemclick" : L"itemactivate",
            static_cast<WPARAM>(index));
      }
      return true;
    case UIEventType::ButtonUp:
      return true;
    case UIEventType::RightButtonDown:
    case UIEventType::ContextMenu:
    case UIEventType::KeyDown:
    case UIEventType::ScrollWheel: {
      // The owner reads the item from the sender, whichever child the event started at.
      UIEvent forwarded = event;
      // A copy is forwarded so the caller's event keeps its original sender.
      forwarded.sender = &item;
      owner->HandleItemEvent(forwarded);
      return true;
    }
    case UIEventType::MouseEnter:
      if (item.IsEnabled()) {
        hot = true;
        item.Invalidate();
      }
      return true;
    case UIEventType::MouseLeave:
      if (hot) {
        hot = false;
        item.Invalidate();
      }
      return true;
    default:
      return false;
  }
}

// States are tried in this order: disabled, selected, hot, then odd rows with a non-zero alternate
// colour. For example, index 3, neither hot nor selected, gets the alternate colour but keeps the
// normal background image. A colour of 0 means no fill.
void ListItemCore::PaintBackground(Canvas& dc, CControlUI& item) const {
  const ListInfo* info = Info();
  if (info == nullptr) return;
  DWORD color = info->bkColor;
  const CUIString* image = &info->bkImage;
  if (!item.IsEnabled()) {
    color = info->disabledBkColor;
    image = &info->disabledImage;
  } else if (selected) {
    color = info->selectedBkColor;
    image = &info->selectedImage;
  } else if (hot) {
    color = info->hotBkColor;
    image = &info->hotImage;
  } else if (index % 2 == 1 && info->alternateBkColor != 0) {
    color = info->alternateBkColor;
  }
  if (color != 0) CRenderer::FillColor(dc, item.GetPos(), item.ApplyHslShift(color));
  if (!image->IsEmpty()) item.DrawImage(dc, image->Data());
}

// A line colour of 0 turns off both kinds of line. The row line uses the row's last pixel row, and
// column lines use the last pixel of every column except the last.
void ListItemCore::PaintLines(Canvas& dc, const RECT& pos) const {
  const ListInfo* info = Info();
  if (info == nullptr || info->lineColor == 0) return;
  if (info->showRowLine) {
    CRenderer::DrawLineSegment(dc, RECT{pos.left, pos.bottom - 1, pos.right, pos.bottom - 1}, 1,
                               info->lineColor, 0);
  }
  if (info->showColumnLine) {
    for (int i = 0; i + 1 < info->columns; ++i) {
      const int x = info->columnRects[i].right - 1;
      CRenderer::DrawLineSegment(dc, RECT{x, pos.top, x, pos.bottom}, 1, info->lineColor, 0);
    }
  }
}

// Without list info, opaque black is used. The state order matches PaintBackground.
DWORD ListItemCore::TextColor(bool enabled) const {
  const ListInfo* info = Info();
  if (info == nullptr) return 0xFF000000;
  if (!enabled) return info->disabledTextColor;
  if (selected) return info->selectedTextColor;
  if (hot) return info->hotTextColor;
  return info->textColor;
}

// Once the item has an owner and an index, selection goes through the owner, and a false value
// changes nothing. Before that, the flag is only stored locally.
void ListItemCore::SelectFromMarkup(bool selectedInMarkup) {
  if (owner != nullptr && index >= 0) {
    if (selectedInMarkup) owner->MarkSelected(index);
    return;
  }
  selected = selectedInMarkup;
}

// ---- CListElementUI -------------------------------------------------------------------

const UIChar* CListElementUI::ClassName() const {
  return L"ListElementUI";
}

void* CListElementUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"ListElement")) return this;
  return ListItemControl<CControlUI>::QueryInterfaceByName(name);
}

// Padding is DPI-scaled. Without list info, no padding is applied.
CUIRect CListElementUI::TextRect(const RECT& rect) const {
  const ListInfo* info = core_.Info();
  const CUIRect padding = ScaleRect(info != nullptr ? info->textPadding : CUIRect(0, 0, 0, 0));
  return CUIRect(rect.left + padding.left, rect.top + padding.top, rect.right - padding.right,
                 rect.bottom - padding.bottom);
}

// ---- CListLabelElementUI --------------------------------------------------------------

const UIChar* CListLabelElementUI::ClassName() const {
  return L"ListLabelElementUI";
}

void* CListLabelElementUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"ListLabelElement")) return this;
  return CListElementUI::QueryInterfaceByName(name);
}

// A fixed height defers to the base sizing; otherwise the height comes from the font.
CUISize CListLabelElementUI::DesiredSize(SIZE available) {
  if (fixedHeight_ != 0) return CListElementUI::DesiredSize(available);
  return CUISize(FixedWidth(), ItemHeightFor(manager_, core_.Info()));
}

void CListLabelElementUI::PaintTextLayer(Canvas& dc) {
  const ListInfo* info = core_.Info();
  const CUIString text = GetText();
  if (info == nullptr || manager_ == nullptr || text.IsEmpty()) return;
  RECT rect = TextRect(pos_);
  const DWORD color = core_.TextColor(IsEnabled());
  if (info->showHtml) {
    // No rect or text arrays are passed, so links in a label are counted but not recorded.
    int links = 0;
    CRenderer::DrawMarkupText(dc, manager_, rect, text.Data(), color, nullptr, nullptr, links,
                              info->font, info->textStyle);
  } else {
    CRenderer::DrawPlainText(dc, manager_, rect, text.Data(), color, info->font, info->textStyle);
  }
}

// ---- CListTextElementUI ---------------------------------------------------------------

const UIChar* CListTextElementUI::ClassName() const {
  return L"ListTextElementUI";
}

void* CListTextElementUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"ListTextElement")) return this;
  return CListLabelElementUI::QueryInterfaceByName(name);
}

UINT CListTextElementUI::ControlFlags() const {
  // The control asks for the cursor only when the last paint recorded any link.
  return IsEnabled() && linkCount_ > 0 ? kControlFlagSetCursor : 0;
}

// Splitting "a||b" gives "a", "", "b"; "a|" gives "a", ""; an empty text gives one empty column.
void CListTextElementUI::SetText(const UIChar* text) {
  CListLabelElementUI::SetText(text);
  columns_.clear();
  const CUIString whole = GetText();
  int start = 0;
  for (;;) {
    const int bar = whole.Find(L'|', start);
    if (bar < 0) {
      columns_.push_back(whole.Mid(start));
      break;
    }
    columns_.push_back(whole.Mid(start, bar - start));
    start = bar + 1;
  }
}

CUIString CListTextElementUI::GetColumnText(int column) const {
  if (column < 0 || column >= ColumnCount()) return CUIString();
  return columns_[column];
}

// Columns past the end are filled with empty texts, up to kListMaxColumns. For example, setting
// column 3 to "x" on "a|b" gives "a|b||x". The joined text goes to the label's SetText so the
// columns are not split again.
void CListTextElementUI::SetColumnText(int column, const UIChar* text) {
  if (column < 0 || column >= kListMaxColumns) return;
  if (column >= ColumnCount()) columns_.resize(column + 1);
  columns_[column] = text;
  CUIString whole;
  for (int i = 0; i < ColumnCount(); ++i) {
    if (i > 0) whole += L'|';
    whole += columns_[i];
  }
  CListLabelElementUI::SetText(whole.Data());
}

// The cell keeps the row's top and bottom. A column outside the list's columns returns the whole
// row rect.
CUIRect CListTextElementUI::CellRect(int column) const {
  CUIRect cell = pos_;
  const ListInfo* info = core_.Info();
  if (info != nullptr && column >= 0 && column < info->columns) {
    cell.left = info->columnRects[column].left;
    cell.right = info->columnRects[column].right;
  }
  return cell;
}

CUIRect CListTextElementUI::ColumnTextRect(int, const RECT& cell) const {
  return TextRect(cell);
}

int CListTextElementUI::LinkAt(POINT point) const {
  // The rects come from the last paint, so hit tests follow what was drawn.
  for (int i = 0; i < linkCount_; ++i) {
    if (PtInRect(&linkRects_[i], point)) return i;
  }
  return -1;
}

void CListTextElementUI::HandleEvent(UIEvent& event) {
  if (IsEnabled() && linkCount_ > 0) {
    const int link = LinkAt(event.mouse);
    if (event.type == UIEventType::CursorRequest && link >= 0) {
      ::Nimbo::SetCursor(LoadCursorW(nullptr, IDC_HAND));
      return;
    }
    if (event.type == UIEventType::ButtonUp && link >= 0 && manager_ != nullptr) {
      manager_->SendNotification(this, L"link", static_cast<WPARAM>(link));
      return;
    }
  }
  CListLabelElementUI::HandleEvent(event);
}

void CListTextElementUI::PaintTextLayer(Canvas& dc) {
  const ListInfo* info = core_.Info();
  // The link count restarts on every paint, so links from texts that changed since are dropped.
  linkCount_ = 0;
  if (info == nullptr || manager_ == nullptr) return;
  const DWORD color = core_.TextColor(IsEnabled());
  // A list with no columns still draws the first column text, and CellRect then gives the whole
  // row.
  const int columns = info->columns > 0 ? info->columns : 1;
  for (int i = 0; i < columns && i < ColumnCount(); ++i) {
    RECT rect = ColumnTextRect(i, CellRect(i));
    if (info->showHtml) {
      // The remaining capacity goes in and the number drawn comes back. Each column's rects follow
      // the previous column's in the same arrays.
      int links = kMaxLinks - linkCount_;
      CRenderer::DrawMarkupText(dc, manager_, rect, columns_[i].Data(), color,
                                linkRects_ + linkCount_, linkTexts_ + linkCount_, links, info->font,
                                info->textStyle);
      linkCount_ += links;
    } else {
      CRenderer::DrawPlainText(dc, manager_, rect, columns_[i].Data(), color, info->font,
                               info->textStyle);
    }
  }
}

// ---- CListContainerElementUI ----------------------------------------------------------

const UIChar* CListContainerElementUI::ClassName() const {
  return L"ListContainerElementUI";
}

void* CListContainerElementUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"ListContainerElement")) return this;
  return ListItemControl<CHorizontalLayoutUI>::QueryInterfaceByName(name);
}

// A fixed height defers to the horizontal layout; otherwise the height comes from the list's font,
// as for label rows.
CUISize CListContainerElementUI::DesiredSize(SIZE available) {
  if (fixedHeight_ != 0) return CHorizontalLayoutUI::DesiredSize(available);
  return CUISize(FixedWidth(), ItemHeightFor(manager_, core_.Info()));
}

}  // namespace Nimbo
