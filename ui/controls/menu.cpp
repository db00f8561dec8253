/*
 * CMenuUI is a list styled as a menu that sizes itself from its visible children. CMenuElementUI
 * is one row: nested menu elements go into a submenu vector it owns and deletes, while any other
 * control joins the row's layout. Rows find their menu through the owner control the list sets, so
 * hover and choice reach the IMenuHost only once the row sits in a menu that has a host. Painting
 * keeps an icon column on the left and an arrow column on the right with the text between; a
 * separator row paints a centred line instead.
 */
#include "ui/controls/menu.h"

#include <algorithm>

#include "ui/base/canvas.h"
#include "ui/base/win_constants.h"
#include "ui/controls/glyphs.h"
#include "ui/controls/label.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/window_api.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

// Unscaled pixel sizes; each use passes them through Scale first.
constexpr int kIconColumn = 28;
constexpr int kArrowColumn = 20;
constexpr int kElementHeight = 26;
constexpr int kLineHeight = 7;

}  // namespace

// ---- CMenuUI --------------------------------------------------------------------------

CMenuUI::CMenuUI() {
  // The style goes through the normal attribute parsing. A transparent hot colour leaves the
  // selection colour as the only mark of the hovered row, since hovering selects it.
  ApplyAttributeString(
      L"header=\"hidden\" bkcolor=\"#FFFFFFFF\" bordercolor=\"#FF9AA3AD\" bordersize=\"1\" "
      L"inset=\"1,2,1,2\" "
      L"itemselectedbkcolor=\"#FFCCE4F7\" itemhotbkcolor=\"#00000000\"");
}

const UIChar* CMenuUI::ClassName() const {
  return L"MenuUI";
}

void* CMenuUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"Menu")) return this;
  return CListUI::QueryInterfaceByName(name);
}

// Height sums each visible child's natural height; width comes only from children answering
// "MenuElement". Example at scale 1 with inset 1,2,1,2, two 26-pixel elements and one 7-pixel
// line: height 2+2+26+26+7 = 63.
CUISize CMenuUI::PreferredSize() {
  const CUIRect inset = GetInset();
  int width = 0;
  int height = inset.top + inset.bottom;
  for (int i = 0; i < GetCount(); ++i) {
    CControlUI* child = ChildAt(i);
    if (!child->IsVisible()) continue;
    height += child->DesiredSize(SIZE{9999, 9999}).cy;
    if (auto* element = static_cast<CMenuElementUI*>(child->QueryInterfaceByName(L"MenuElement")))
      width = std::max(width, element->PreferredWidth());
  }
  return CUISize(width + inset.left + inset.right, height);
}

// ---- CMenuElementUI -------------------------------------------------------------------

CMenuElementUI::CMenuElementUI() = default;

// Submenu elements never enter the container's children, so the container does not delete them;
// this loop does.
CMenuElementUI::~CMenuElementUI() {
  for (CControlUI* element : subElements_)
    delete element;
}

bool CMenuElementUI::Add(CControlUI* control) {
  return InsertChild(control, GetCount());
}

// A nested menu element is kept out of the layout, so it is neither laid out nor painted in this
// row, and `index` is ignored for it.
bool CMenuElementUI::InsertChild(CControlUI* control, int index) {
  if (control != nullptr && control->QueryInterfaceByName(L"MenuElement") != nullptr) {
    subElements_.push_back(control);
    return true;
  }
  return CListContainerElementUI::InsertChild(control, index);
}

const UIChar* CMenuElementUI::ClassName() const {
  return L"MenuElementUI";
}

void* CMenuElementUI::QueryInterfaceByName(const UIChar* name) {
  if (name == nullptr) return nullptr;
  if (NameIs(name, L"MenuElement")) return this;
  // Keep this check before the base call; the base would otherwise hand out the item part.
  if (lineType_ && NameIs(name, L"ListItem")) return nullptr;
  return CListContainerElementUI::QueryInterfaceByName(name);
}

// Goes through the owner control, not core_.owner, and yields null when that owner is not a menu.
CMenuUI* CMenuElementUI::OwnerMenu() const {
  return core_.ownerControl != nullptr
             ? static_cast<CMenuUI*>(core_.ownerControl->QueryInterfaceByName(L"Menu"))
             : nullptr;
}

void CMenuElementUI::SetChecked(bool checked) {
  checked_ = checked;
  Invalidate();
}

void CMenuElementUI::HandleEvent(UIEvent& event) {
  // A separator only passes mouse events to its parent and drops the rest, so it never selects or
  // is chosen.
  if (lineType_) {
    if (parent_ != nullptr && IsMouseEvent(event.type)) parent_->HandleEvent(event);
    return;
  }
  CMenuUI* menu = OwnerMenu();
  IMenuHost* host = menu != nullptr ? menu->Host() : nullptr;
  if (IsEnabled() && host != nullptr) {
    // Hovering selects this row in the menu and then tells the host, which may open or close a
    // submenu.
    if (event.type == UIEventType::MouseEnter) {
      menu->SelectItem(GetIndex());
      host->HoverElement(*this);
    } else if (event.type == UIEventType::ButtonUp && PtInRect(&pos_, event.mouse)) {
      host->ChooseElement(*this);
      return;
    }
  }
  CListContainerElementUI::HandleEvent(event);
}

void CMenuElementUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (NameIs(name, L"icon")) {
    icon_ = value;
  } else if (NameIs(name, L"iconsize")) {
    iconSize_ = ParseSizeValue(value);
  } else if (NameIs(name, L"checkitem")) {
    checkItem_ = ParseBoolValue(value);
  } else if (NameIs(name, L"ischeck")) {
    checked_ = ParseBoolValue(value);
  } else if (NameIs(name, L"linetype")) {
    lineType_ = ParseBoolValue(value);
    // Turning linetype on disables the element; turning it off again does not re-enable it.
    if (lineType_) SetEnabled(false);
  } else if (NameIs(name, L"expland")) {
    expand_ = ParseBoolValue(value);
  } else if (NameIs(name, L"linecolor")) {
    lineColor_ = ParseColorValue(value);
  } else if (NameIs(name, L"linepadding")) {
    linePadding_ = ParseRectValue(value);
  } else {
    CListContainerElementUI::SetAttribute(name, value);
    return;
  }
  // Only the attributes handled here reach this; base attributes returned above.
  Invalidate();
}

CUISize CMenuElementUI::DesiredSize(SIZE available) {
  // A "height" attribute wins; otherwise width is FixedWidth and height is the scaled 26 or 7.
  if (fixedHeight_ != 0) return CListContainerElementUI::DesiredSize(available);
  return CUISize(FixedWidth(), Scale(lineType_ ? kLineHeight : kElementHeight));
}

int CMenuElementUI::PreferredWidth() {
  if (lineType_) return 0;
  // The wide rectangle lets the measured right edge equal the text width. Example at scale 1 with
  // 60-pixel text: 28+20+8+60 = 116; the measured width is added unscaled.
  RECT rect{0, 0, 9999, 100};
  const ListInfo* info = core_.Info();
  const CUIString text = GetText();
  if (!text.IsEmpty()) {
    MeasureLabelText(manager_, rect, text.Data(), info != nullptr ? info->font : -1,
                     DT_SINGLELINE | DT_LEFT, info != nullptr && info->showHtml);
  } else {
    rect.right = 0;
  }
  return Scale(kIconColumn + kArrowColumn + 8) + (rect.right - rect.left);
}

void CMenuElementUI::PaintLine(Canvas& dc) {
  const CUIRect padding = ScaleRect(linePadding_);
  // A one-pixel line at the vertical middle, shortened by the scaled padding on each side.
  const int y = (pos_.top + pos_.bottom) / 2;
  CRenderer::DrawLineSegment(dc, RECT{pos_.left + padding.left, y, pos_.right - padding.right, y},
                             1, lineColor_, 0);
}

void CMenuElementUI::PaintCheckMark(Canvas& dc, const RECT& column, DWORD color) {
  const int cx = (column.left + column.right) / 2;
  const int cy = (column.top + column.bottom) / 2;
  // Two 2-pixel strokes around the column's centre: a short one down-right, then a long one up to
  // the right.
  const int s = Scale(4);
  CRenderer::DrawLineSegment(dc, RECT{cx - s, cy, cx - s / 2, cy + s}, 2, color, 0);
  CRenderer::DrawLineSegment(dc, RECT{cx - s / 2, cy + s, cx + s, cy - s}, 2, color, 0);
}

void CMenuElementUI::PaintSubmenuArrow(Canvas& dc, DWORD color) {
  PaintArrowGlyph(dc, RECT{pos_.right - Scale(kArrowColumn), pos_.top, pos_.right, pos_.bottom},
                  ArrowDirection::Right, Scale(4), color);
}

void CMenuElementUI::PaintTextLayer(Canvas& dc) {
  if (lineType_) {
    PaintLine(dc);
    return;
  }
  const ListInfo* info = core_.Info();
  if (manager_ == nullptr || info == nullptr) return;
  const DWORD color = core_.TextColor(IsEnabled());
  const RECT column{pos_.left, pos_.top, pos_.left + Scale(kIconColumn), pos_.bottom};
  if (!icon_.IsEmpty()) {
    const CUISize size = ScaleSize(iconSize_);
    // Offsets relative to the element, centring the icon. Example: column 28, icon 16x16, row 26
    // gives dest 6,5,22,21.
    const int left = (column.right - column.left - size.cx) / 2;
    const int top = (pos_.bottom - pos_.top - size.cy) / 2;
    CUIString modify;
    modify.Format(L"dest='%d,%d,%d,%d'", left, top, left + size.cx, top + size.cy);
    DrawImage(dc, icon_.Data(), modify.Data());
  } else if (checkItem_ && checked_) {
    PaintCheckMark(dc, column, color);
  }
  if (HasSubmenu()) PaintSubmenuArrow(dc, color);
  const CUIString text = GetText();
  if (text.IsEmpty()) return;
  // The arrow column is always kept free, with or without a submenu.
  RECT rect{column.right, pos_.top, pos_.right - Scale(kArrowColumn), pos_.bottom};
  const UINT style = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS;
  if (info->showHtml) {
    int links = 0;
    CRenderer::DrawMarkupText(dc, manager_, rect, text.Data(), color, nullptr, nullptr, links,
                              info->font, style);
  } else {
    CRenderer::DrawPlainText(dc, manager_, rect, text.Data(), color, info->font, style);
  }
}

}  // namespace Nimbo
