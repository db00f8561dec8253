/*
 * Implements the base UI control: its name, text, placement, visibility and focus state, colours,
 * borders and images, plus the markup attributes that set them. Most setters store a value and
 * then call Invalidate, which repaints the control's rectangle clipped by its ancestors, or
 * RequestParentLayout, which marks the parent and the manager for a new layout. Markup flows from
 * ApplyAttributeString, which splits name="value" pairs, to SetAttribute, which sends each name to
 * its setter. Painting goes Paint, then PaintLayers, then a fixed run of layer hooks that
 * subclasses can fill. Lengths are stored unscaled and scaled through the manager's DPI helper on
 * read, and manager_ stays null until SetManager.
 */
#include "ui/engine/control.h"

#include <atomic>
#include <cwchar>

#include "ui/base/canvas.h"
#include "ui/base/rect.h"
#include "ui/base/win_constants.h"
#include "ui/core/attribute_values.h"
#include "ui/core/resource_index.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/window_api.h"
#include "ui/render/clip_scope.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

// Pairs a markup keyword with a standard system cursor id.
struct CursorKeyword {
  const UIChar* keyword;
  WORD id;
};

// The standard cursors markup can name.
constexpr CursorKeyword kCursorKeywords[] = {
    {L"arrow", IDC_ARROW},   {L"ibeam", IDC_IBEAM},       {L"wait", IDC_WAIT},
    {L"cross", IDC_CROSS},   {L"uparrow", IDC_UPARROW},   {L"size", IDC_SIZE},
    {L"icon", IDC_ICON},     {L"sizenwse", IDC_SIZENWSE}, {L"sizenesw", IDC_SIZENESW},
    {L"sizewe", IDC_SIZEWE}, {L"sizens", IDC_SIZENS},     {L"sizeall", IDC_SIZEALL},
    {L"no", IDC_NO},         {L"hand", IDC_HAND},
};

// Applies the float alignment keywords of `value` to `align`.
UINT ApplyFloatAlignKeywords(UINT align, const UIChar* value) {
  // Words are separated by commas or spaces and applied in order, so a later word on the same axis
  // overrides an earlier one. Unknown words are ignored. Starting from 0, "right,vcenter" gives
  // kFloatRight|kFloatVCenter, and "center left" clears both horizontal bits, which means left.
  while (*value != 0) {
    while (*value == L',' || *value == L' ')
      ++value;
    const UIChar* start = value;
    while (*value != 0 && *value != L',' && *value != L' ')
      ++value;
    // A trailing separator produces an empty word, which matches nothing and changes nothing.
    const CUIString word(start, static_cast<int>(value - start));
    if (word.CompareIgnoreCase(L"null") == 0) {
      // "null" clears both axes, including bits set by earlier words in the same value.
      align = 0;
    } else if (word.CompareIgnoreCase(L"left") == 0) {
      align &= ~(kFloatCenter | kFloatRight);
    } else if (word.CompareIgnoreCase(L"center") == 0) {
      align = (align & ~kFloatRight) | kFloatCenter;
    } else if (word.CompareIgnoreCase(L"right") == 0) {
      align = (align & ~kFloatCenter) | kFloatRight;
    } else if (word.CompareIgnoreCase(L"top") == 0) {
      align &= ~(kFloatVCenter | kFloatBottom);
    } else if (word.CompareIgnoreCase(L"vcenter") == 0) {
      align = (align & ~kFloatBottom) | kFloatVCenter;
    } else if (word.CompareIgnoreCase(L"bottom") == 0) {
      align = (align & ~kFloatVCenter) | kFloatBottom;
    }
  }
  return align;
}

// Counts controls constructed and not yet destroyed. It is atomic, so controls on any thread are
// counted.
std::atomic<int> liveControls{0};

}  // namespace

CControlUI::CControlUI() {
  ++liveControls;
}

// Order matters: the teardown callback runs while the control is still whole, then custom
// attributes go, and last the manager, if any, is told to forget this control.
CControlUI::~CControlUI() {
  --liveControls;
  if (!onTeardown.IsEmpty()) onTeardown.Invoke(*this);
  ClearCustomAttributes();
  if (manager_ != nullptr) manager_->ForgetControl(this);
}

int CControlUI::LiveCount() {
  return liveControls;
}

// ---- Identity -------------------------------------------------------------------------

CUIString CControlUI::GetName() const {
  return name_;
}

void CControlUI::SetName(const UIChar* name) {
  name_ = name;
}

const UIChar* CControlUI::ClassName() const {
  return L"ControlUI";
}

// Only the name "Control" gives back this; a null name gives null.
void* CControlUI::QueryInterfaceByName(const UIChar* name) {
  return name != nullptr && NameIs(name, L"Control") ? this : nullptr;
}

UINT CControlUI::ControlFlags() const {
  return 0;
}

bool CControlUI::Activate() {
  return IsVisible() && IsEnabled();
}

CPaintManagerUI* CControlUI::GetManager() const {
  return manager_;
}

// Init runs only when init is requested and a parent is given, so a root control set up here with
// a null parent is not initialised.
void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  manager_ = manager;
  parent_ = parent;
  if (init && parent_ != nullptr) Init();
}

CControlUI* CControlUI::GetParent() const {
  return parent_;
}

// ---- Text -----------------------------------------------------------------------------

CUIString CControlUI::GetText() const {
  // When resourceText_ is set, text_ holds a key and the shown text comes from ResourceIndex.
  if (!resourceText_) return text_;
  return ResourceIndex::Instance().TextFor(text_.Data());
}

void CControlUI::SetText(const UIChar* text) {
  // A null text counts as empty for the comparison, and unchanged text causes no repaint and no
  // accessibility update.
  if (text_ == (text == nullptr ? L"" : text)) return;
  text_ = text;
  if (manager_ != nullptr) manager_->MarkAccessibleElementsStale();
  Invalidate();
}

bool CControlUI::IsResourceText() const {
  return resourceText_;
}

void CControlUI::SetResourceText(bool resourceText) {
  if (resourceText_ == resourceText) return;
  resourceText_ = resourceText;
  Invalidate();
}

bool CControlUI::IsDragEnabled() const {
  return dragEnabled_;
}
void CControlUI::SetDragEnabled(bool enabled) {
  dragEnabled_ = enabled;
}
bool CControlUI::IsDropEnabled() const {
  return dropEnabled_;
}
void CControlUI::SetDropEnabled(bool enabled) {
  dropEnabled_ = enabled;
}

// ---- Placement ------------------------------------------------------------------------

CUIRect CControlUI::RelativePos() const {
  // The position is relative to the parent's top-left corner. With pos (110,50,210,80) and the
  // parent at (100,40), the result is (10,10,110,40). Without a parent the result is an empty
  // rect.
  if (parent_ == nullptr) return CUIRect(0, 0, 0, 0);
  CUIRect relative = pos_;
  const RECT& parentPos = parent_->GetPos();
  relative.Offset(-parentPos.left, -parentPos.top);
  return relative;
}

CUIRect CControlUI::ClientRect() const {
  return pos_;
}

const CUIRect& CControlUI::GetPos() const {
  return pos_;
}

void CControlUI::SetPos(const RECT& rect, bool invalidate) {
  // An inverted rect collapses to zero size: (50,10,20,30) becomes (50,10,50,30).
  CUIRect fixed = rect;
  if (fixed.right < fixed.left) fixed.right = fixed.left;
  if (fixed.bottom < fixed.top) fixed.bottom = fixed.top;

  // The repaint area starts as the old rect, or the new one when the old is empty, and is later
  // joined with the new rect, so both the old and the new spot are redrawn.
  CUIRect area = IsEmptyRect(pos_) ? fixed : pos_;
  const bool moved = pos_ != fixed;
  pos_ = fixed;
  if (manager_ == nullptr) return;
  if (moved) manager_->MarkAccessibleElementsStale();

  // If the onSize handler calls SetPos again, the inner call skips onSize, which prevents endless
  // recursion.
  if (!inSetPos_) {
    inSetPos_ = true;
    if (!onSize.IsEmpty()) onSize.Invoke(*this);
    inSetPos_ = false;
  }
  // The position has now been applied, so any pending layout for this control is treated as done.
  layoutPending_ = false;

  if (!invalidate || !IsVisible()) return;
  area.UnionWith(pos_);
  // Nothing is repainted if any ancestor is hidden or if clipping by the ancestors leaves no area.
  for (CControlUI* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->GetParent()) {
    if (!ancestor->IsVisible()) return;
    const RECT& bounds = ancestor->GetPos();
    if (!IntersectRect(&area, &area, &bounds)) return;
  }
  manager_->InvalidateArea(area);
}

// Only the float offset changes. The invalidate flag is unused; the parent's next layout
// repositions the control.
void CControlUI::Move(int dx, int dy, bool /*invalidate*/) {
  fixedXY_.cx += dx;
  fixedXY_.cy += dy;
  RequestParentLayout();
}

int CControlUI::GetWidth() const {
  return pos_.right - pos_.left;
}
int CControlUI::GetHeight() const {
  return pos_.bottom - pos_.top;
}
int CControlUI::GetX() const {
  return pos_.left;
}
int CControlUI::GetY() const {
  return pos_.top;
}

// The stored values are in unscaled units; every getter here scales on read, so callers get device
// lengths.
CUIRect CControlUI::GetPadding() const {
  return ScaleRect(padding_);
}

void CControlUI::SetPadding(const RECT& padding) {
  padding_ = padding;
  RequestParentLayout();
}

CUISize CControlUI::FloatOffset() const {
  return ScaleSize(fixedXY_);
}

void CControlUI::SetFloatOffset(SIZE offset) {
  fixedXY_ = offset;
  RequestParentLayout();
}

int CControlUI::FixedWidth() const {
  return Scale(fixedWidth_);
}

void CControlUI::SetFixedWidth(int width) {
  // A negative width is ignored, which also drops negative results from "pos" in SetAttribute.
  if (width < 0) return;
  fixedWidth_ = width;
  RequestParentLayout();
}

int CControlUI::FixedHeight() const {
  return Scale(fixedHeight_);
}

void CControlUI::SetFixedHeight(int height) {
  if (height < 0) return;
  fixedHeight_ = height;
  RequestParentLayout();
}

int CControlUI::GetMinWidth() const {
  return Scale(minWidth_);
}

void CControlUI::SetMinWidth(int width) {
  // Negative or unchanged values return early without requesting a layout.
  if (width < 0 || width == minWidth_) return;
  minWidth_ = width;
  RequestParentLayout();
}

int CControlUI::GetMaxWidth() const {
  return Scale(maxWidth_);
}

void CControlUI::SetMaxWidth(int width) {
  if (width < 0 || width == maxWidth_) return;
  maxWidth_ = width;
  RequestParentLayout();
}

int CControlUI::GetMinHeight() const {
  return Scale(minHeight_);
}

void CControlUI::SetMinHeight(int height) {
  if (height < 0 || height == minHeight_) return;
  minHeight_ = height;
  RequestParentLayout();
}

int CControlUI::GetMaxHeight() const {
  return Scale(maxHeight_);
}

void CControlUI::SetMaxHeight(int height) {
  if (height < 0 || height == maxHeight_) return;
  maxHeight_ = height;
  RequestParentLayout();
}

FloatFractions CControlUI::FloatRatios() const {
  return floatPercent_;
}

void CControlUI::SetFloatRatios(double left, double top, double right, double bottom) {
  floatPercent_ = FloatFractions{left, top, right, bottom};
  RequestParentLayout();
}

void CControlUI::SetFloatAlign(UINT align) {
  floatAlign_ = align;
  RequestParentLayout();
}

UINT CControlUI::GetFloatAlign() const {
  return floatAlign_;
}

// ---- Tooltip, cursor, shortcut, user data ---------------------------------------------

CUIString CControlUI::GetToolTip() const {
  if (!resourceText_) return toolTip_;
  return ResourceIndex::Instance().TextFor(toolTip_.Data());
}

void CControlUI::SetToolTip(const UIChar* text) {
  CUIString lines(text);
  // Each "<n>" becomes a CRLF line break: "a<n>b" is stored as "a\r\nb".
  lines.ReplaceAll(L"<n>", L"\r\n");
  toolTip_ = lines;
  if (manager_ != nullptr) manager_->MarkAccessibleElementsStale();
}

void CControlUI::SetToolTipWidth(int width) {
  toolTipWidth_ = width;
}
int CControlUI::GetToolTipWidth() const {
  return Scale(toolTipWidth_);
}

// Zero means the default: HandleEvent then shows the arrow cursor.
WORD CControlUI::GetCursor() const {
  return cursor_;
}

void CControlUI::SetCursor(WORD cursor) {
  cursor_ = cursor;
  Invalidate();
}

UIChar CControlUI::GetShortcut() const {
  return shortcut_;
}
void CControlUI::SetShortcut(UIChar shortcut) {
  shortcut_ = shortcut;
}
bool CControlUI::UsesContextMenu() const {
  return menuUsed_;
}
void CControlUI::SetUsesContextMenu(bool used) {
  menuUsed_ = used;
}
const CUIString& CControlUI::GetUserData() const {
  return userData_;
}
void CControlUI::SetUserData(const UIChar* data) {
  userData_ = data;
}
UINT_PTR CControlUI::GetTag() const {
  return tag_;
}
void CControlUI::SetTag(UINT_PTR tag) {
  tag_ = tag;
}

// ---- State ----------------------------------------------------------------------------

bool CControlUI::IsVisible() const {
  // A control counts as visible only when both its own flag and the flag its parent sets through
  // SetParentVisibility are true.
  return visible_ && internalVisible_;
}

void CControlUI::SetVisible(bool visible) {
  if (visible_ == visible) return;
  // The effective visibility is captured before the change, so a layout is requested only when it
  // really changes. Hiding a control that its parent already hides requests nothing.
  const bool wasVisible = IsVisible();
  visible_ = visible;
  focused_ = false;
  if (manager_ != nullptr) manager_->MarkAccessibleElementsStale();
  // When a focused control is hidden, the manager's focus is cleared instead of staying on an
  // invisible control.
  if (!visible && manager_ != nullptr && manager_->FocusControl() == this) {
    manager_->SetFocusControl(nullptr);
  }
  if (IsVisible() != wasVisible) RequestParentLayout();
}

void CControlUI::SetParentVisibility(bool visible) {
  // The accessibility update happens only on a real change, and unlike SetVisible this requests no
  // layout and no repaint.
  if (internalVisible_ != visible && manager_ != nullptr) manager_->MarkAccessibleElementsStale();
  internalVisible_ = visible;
  if (!visible && manager_ != nullptr && manager_->FocusControl() == this) {
    manager_->SetFocusControl(nullptr);
  }
}

bool CControlUI::IsEnabled() const {
  return enabled_;
}

void CControlUI::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Invalidate();
}

bool CControlUI::IsMouseEnabled() const {
  return mouseEnabled_;
}
void CControlUI::SetMouseEnabled(bool enabled) {
  mouseEnabled_ = enabled;
}
bool CControlUI::IsKeyboardEnabled() const {
  return keyboardEnabled_;
}
void CControlUI::SetKeyboardEnabled(bool enabled) {
  keyboardEnabled_ = enabled;
}
bool CControlUI::IsFocused() const {
  return focused_;
}

// Only asks the manager; focused_ itself is set when the FocusGained event arrives.
void CControlUI::SetFocus() {
  if (manager_ != nullptr) manager_->SetFocusControl(this);
}

bool CControlUI::IsFloat() const {
  return isFloat_;
}

void CControlUI::SetFloat(bool isFloat) {
  if (isFloat_ == isFloat) return;
  isFloat_ = isFloat;
  RequestParentLayout();
}

CControlUI* CControlUI::FindControl(FindControlProc proc, void* data, UINT flags) {
  if ((flags & kFindVisible) != 0 && !IsVisible()) return nullptr;
  if ((flags & kFindEnabled) != 0 && !IsEnabled()) return nullptr;
  // With kFindHitTest, data must point to a POINT, which is tested against pos_ and requires the
  // mouse to be enabled. This base version looks at this control only.
  if ((flags & kFindHitTest) != 0 &&
      (!mouseEnabled_ || !PtInRect(&pos_, *static_cast<const POINT*>(data)))) {
    return nullptr;
  }
  return proc(this, data);
}

// ---- Life and events ------------------------------------------------------------------

void CControlUI::Init() {
  // The subclass hook InitSelf runs before the onInit callback, so callbacks see a control that is
  // already set up.
  InitSelf();
  if (!onInit.IsEmpty()) onInit.Invoke(*this);
}

void CControlUI::InitSelf() {}

void CControlUI::DispatchEvent(UIEvent& event) {
  // HandleEvent runs only when onEvent.Invoke returns true; returning false swallows the event.
  if (onEvent.Invoke(event)) HandleEvent(event);
}

void CControlUI::HandleEvent(UIEvent& event) {
  switch (event.type) {
    case UIEventType::CursorRequest:
      ::Nimbo::SetCursor(LoadCursorW(nullptr, cursor_ != 0 ? cursor_ : IDC_ARROW));
      return;
    case UIEventType::FocusGained:
      focused_ = true;
      Invalidate();
      return;
    case UIEventType::FocusLost:
      focused_ = false;
      Invalidate();
      return;
    case UIEventType::Timer:
      if (manager_ != nullptr) {
        manager_->SendNotification(this, L"timer", event.wParam, event.lParam);
      }
      return;
    case UIEventType::ContextMenu:
      // The context menu is consumed only when the control uses menus; otherwise it falls through
      // and goes to the parent.
      if (UsesContextMenu()) {
        if (manager_ != nullptr) {
          manager_->SendNotification(this, L"menu", event.wParam, event.lParam);
        }
        return;
      }
      break;
    default:
      break;
  }
  // Events not consumed by a return above go to the parent's virtual HandleEvent, and so climb the
  // tree until some control handles them.
  if (parent_ != nullptr) parent_->HandleEvent(event);
}

bool CControlUI::ForwardIfMouseDisabled(UIEvent& event, CControlUI* target) {
  // Returns true when the caller should stop: the mouse is disabled and the event is a mouse
  // event.
  if (IsMouseEnabled() || !IsMouseEvent(event.type)) return false;
  if (target != nullptr) {
    target->HandleEvent(event);
  } else {
    // The qualified call skips subclass overrides and uses the base handling, which passes
    // unconsumed events to the parent.
    CControlUI::HandleEvent(event);
  }
  return true;
}

void CControlUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (manager_ != nullptr) {
    // When the manager maps the value to a style, the style's attribute list is applied in place
    // of this pair and the name is ignored.
    if (const UIChar* style = manager_->StyleAttributes(value)) {
      ApplyAttributeString(style);
      return;
    }
  }
  if (NameIs(name, L"pos")) {
    const CUIRect rect = ParseRectValue(value);
    // With "10,20,110,60" the offset is (10,20), the width 100 and the height 40. A negative left
    // or top makes the offset use right or bottom instead.
    SetFloatOffset(
        SIZE{rect.left >= 0 ? rect.left : rect.right, rect.top >= 0 ? rect.top : rect.bottom});
    SetFixedWidth(rect.right - rect.left);
    SetFixedHeight(rect.bottom - rect.top);
  } else if (NameIs(name, L"float")) {
    // A value without commas is a plain on/off switch. With commas it gives four parent-relative
    // ratios, and float is then always turned on.
    if (std::wcschr(value, L',') == nullptr) {
      SetFloat(ParseBoolValue(value));
    } else {
      NumberListReader reader(value);
      const double left = reader.NextDouble();
      const double top = reader.NextDouble();
      const double right = reader.NextDouble();
      const double bottom = reader.NextDouble();
      SetFloatRatios(left, top, right, bottom);
      SetFloat(true);
    }
  } else if (NameIs(name, L"floatalign")) {
    SetFloatAlign(ApplyFloatAlignKeywords(GetFloatAlign(), value));
  } else if (NameIs(name, L"padding")) {
    SetPadding(ParseRectValue(value));
  } else if (NameIs(name, L"gradient")) {
    SetGradient(value);
  } else if (NameIs(name, L"bkcolor") || NameIs(name, L"bkcolor1")) {
    SetBkColor(ParseColorValue(value, true));
  } else if (NameIs(name, L"bkcolor2")) {
    SetBkColor2(ParseColorValue(value, true));
  } else if (NameIs(name, L"bkcolor3")) {
    SetBkColor3(ParseColorValue(value, true));
  } else if (NameIs(name, L"forecolor")) {
    SetForeColor(ParseColorValue(value, true));
  } else if (NameIs(name, L"bordercolor")) {
    SetBorderColor(ParseColorValue(value));
  } else if (NameIs(name, L"focusbordercolor")) {
    SetFocusBorderColor(ParseColorValue(value));
  } else if (NameIs(name, L"colorhsl")) {
    SetColorHSL(ParseBoolValue(value));
  } else if (NameIs(name, L"bordersize")) {
    // One number sets a uniform border and clears the side sizes. A list sets only the sides and
    // leaves the uniform size as it was.
    if (std::wcschr(value, L',') == nullptr) {
      SetBorderSize(ParseIntValue(value));
      SetSideBorders(0, 0, 0, 0);
    } else {
      const CUIRect sides = ParseRectValue(value);
      SetSideBorders(sides.left, sides.top, sides.right, sides.bottom);
    }
  } else if (NameIs(name, L"leftbordersize")) {
    SetLeftBorderSize(ParseIntValue(value));
  } else if (NameIs(name, L"topbordersize")) {
    SetTopBorderSize(ParseIntValue(value));
  } else if (NameIs(name, L"rightbordersize")) {
    SetRightBorderSize(ParseIntValue(value));
  } else if (NameIs(name, L"bottombordersize")) {
    SetBottomBorderSize(ParseIntValue(value));
  } else if (NameIs(name, L"borderstyle")) {
    SetBorderStyle(ParseIntValue(value));
  } else if (NameIs(name, L"borderround")) {
    const CUISize round = ParseSizeValue(value);
    SetBorderRound(round.cx, round.cy);
  } else if (NameIs(name, L"bkimage")) {
    SetBkImage(value);
  } else if (NameIs(name, L"foreimage")) {
    SetForeImage(value);
  } else if (NameIs(name, L"width")) {
    SetFixedWidth(ParseIntValue(value));
  } else if (NameIs(name, L"height")) {
    SetFixedHeight(ParseIntValue(value));
  } else if (NameIs(name, L"minwidth")) {
    SetMinWidth(ParseIntValue(value));
  } else if (NameIs(name, L"minheight")) {
    SetMinHeight(ParseIntValue(value));
  } else if (NameIs(name, L"maxwidth")) {
    SetMaxWidth(ParseIntValue(value));
  } else if (NameIs(name, L"maxheight")) {
    SetMaxHeight(ParseIntValue(value));
  } else if (NameIs(name, L"name")) {
    SetName(value);
  } else if (NameIs(name, L"drag")) {
    SetDragEnabled(ParseBoolValue(value));
  } else if (NameIs(name, L"drop")) {
    SetDropEnabled(ParseBoolValue(value));
  } else if (NameIs(name, L"resourcetext")) {
    SetResourceText(ParseBoolValue(value));
  } else if (NameIs(name, L"text")) {
    SetText(value);
  } else if (NameIs(name, L"tooltip")) {
    SetToolTip(value);
  } else if (NameIs(name, L"userdata")) {
    SetUserData(value);
  } else if (NameIs(name, L"enabled")) {
    SetEnabled(ParseBoolValue(value));
  } else if (NameIs(name, L"mouse")) {
    SetMouseEnabled(ParseBoolValue(value));
  } else if (NameIs(name, L"keyboard")) {
    SetKeyboardEnabled(ParseBoolValue(value));
  } else if (NameIs(name, L"visible")) {
    SetVisible(ParseBoolValue(value));
  } else if (NameIs(name, L"shortcut")) {
    // Only the first character is kept; an empty value sets the character 0.
    SetShortcut(value[0]);
  } else if (NameIs(name, L"menu")) {
    SetUsesContextMenu(ParseBoolValue(value));
  } else if (NameIs(name, L"cursor")) {
    // An unknown keyword leaves the cursor unchanged.
    for (const CursorKeyword& cursor : kCursorKeywords) {
      if (NameIs(value, cursor.keyword)) {
        SetCursor(cursor.id);
        break;
      }
    }
  } else if (NameIs(name, L"virtualwnd")) {
    SetVirtualWnd(value);
  } else if (NameIs(name, L"innerstyle")) {
    // Encoded quotes are decoded before the nested list is parsed.
    CUIString list(value);
    list.ReplaceAll(L"&quot;", L"\"");
    ApplyAttributeString(list.Data());
  } else {
    // Every name not matched above is kept as a custom attribute rather than dropped.
    StoreCustomAttribute(name, value);
  }
}

// The base size is the scaled fixed size, 0 on any axis left unset, whatever space is available.
CUISize CControlUI::DesiredSize(SIZE /*available*/) {
  return CUISize(FixedWidth(), FixedHeight());
}

// ---- Painting -------------------------------------------------------------------------

bool CControlUI::Paint(Canvas& dc, const RECT& area, CControlUI* stop) {
  // Returning false tells the caller that the stop control has been reached and painting should
  // end.
  if (stop == this) return false;
  // paintRect_ keeps the overlap for the layer hooks and DrawImage. A control outside the area
  // draws nothing but returns true so painting goes on.
  if (!IntersectRect(&paintRect_, &area, &pos_)) return true;
  return PaintLayers(dc, area, stop);
}

bool CControlUI::PaintLayers(Canvas& dc, const RECT& /*area*/, CControlUI* /*stop*/) {
  const CUISize round = ScaledBorderRound();
  // roundClip is declared outside the if, so the rounded clip lasts until PaintLayers returns and
  // covers every layer below.
  ClipScope roundClip;
  if (round.cx > 0 || round.cy > 0) {
    CRenderer::ClipToRoundRect(dc, paintRect_, pos_, round.cx, round.cy, roundClip);
  }
  // Layers go bottom to top: background colour, background image, state images, foreground colour,
  // foreground image, text, and borders last.
  PaintBackgroundColor(dc);
  PaintBackgroundImage(dc);
  PaintStateImages(dc);
  PaintForegroundColor(dc);
  PaintForegroundImage(dc);
  PaintTextLayer(dc);
  PaintBorderLines(dc);
  return true;
}

void CControlUI::PaintBackgroundColor(Canvas& dc) {
  if (bkColor_ == 0) return;
  // The gradient runs vertically unless the gradient attribute is "hor" (any case).
  const bool vertical = gradient_.CompareIgnoreCase(L"hor") != 0;
  if (bkColor2_ != 0 && bkColor3_ != 0) {
    // Always a top and a bottom half, whatever the direction of the two gradients.
    CUIRect upper = pos_;
    // With top 0 and bottom 101 the halves are 0..50 and 50..101, and both use bkColor2_ at the
    // seam.
    upper.bottom = (pos_.top + pos_.bottom) / 2;
    CRenderer::FillGradient(dc, upper, ApplyHslShift(bkColor_), ApplyHslShift(bkColor2_), vertical,
                            8);
    CUIRect lower = pos_;
    lower.top = upper.bottom;
    CRenderer::FillGradient(dc, lower, ApplyHslShift(bkColor2_), ApplyHslShift(bkColor3_), vertical,
                            8);
  } else if (bkColor2_ != 0) {
    CRenderer::FillGradient(dc, pos_, ApplyHslShift(bkColor_), ApplyHslShift(bkColor2_), vertical,
                            16);
  } else {
    const DWORD color = ApplyHslShift(bkColor_);
    // Opaque colours need only the part being painted; translucent ones blend over pos.
    CRenderer::FillColor(dc, (color >> 24) == 0xFF ? paintRect_ : pos_, color);
  }
}

void CControlUI::PaintBackgroundImage(Canvas& dc) {
  if (!bkImage_.IsEmpty()) DrawImage(dc, bkImage_.Data());
}

void CControlUI::PaintStateImages(Canvas& /*dc*/) {}

void CControlUI::PaintForegroundColor(Canvas& dc) {
  CRenderer::FillColor(dc, pos_, ApplyHslShift(foreColor_));
}

void CControlUI::PaintForegroundImage(Canvas& dc) {
  if (!foreImage_.IsEmpty()) DrawImage(dc, foreImage_.Data());
}

void CControlUI::PaintTextLayer(Canvas& /*dc*/) {}

void CControlUI::PaintBorderLines(Canvas& dc) {
  // Which border is drawn goes by priority: a rounded frame, then a focus frame, then separate
  // sides, then a uniform frame.
  if (borderColor_ == 0 && focusBorderColor_ == 0) return;
  const int size = GetBorderSize();
  const CUISize round = ScaledBorderRound();
  const bool focusLook = focused_ && focusBorderColor_ != 0;
  // A rounded frame uses the focus colour when focused and one is set, and the border colour
  // otherwise.
  if (size > 0 && (round.cx > 0 || round.cy > 0)) {
    CRenderer::DrawRoundFrame(dc, pos_, size, round.cx, round.cy,
                              ApplyHslShift(focusLook ? focusBorderColor_ : borderColor_),
                              borderStyle_);
    return;
  }
  // Side borders take over only when unfocused or when no focus colour is set; they are always
  // drawn in the plain border colour.
  if (focusLook && size > 0) {
    CRenderer::DrawRectFrame(dc, pos_, size, ApplyHslShift(focusBorderColor_));
    return;
  }
  const CUIRect sides = ScaleRect(sideBorders_);
  if (sides.left > 0 || sides.top > 0 || sides.right > 0 || sides.bottom > 0) {
    const DWORD color = ApplyHslShift(borderColor_);
    if (sides.left > 0) {
      const RECT line{pos_.left, pos_.top, pos_.left, pos_.bottom};
      CRenderer::DrawLineSegment(dc, line, sides.left, color, borderStyle_);
    }
    if (sides.top > 0) {
      const RECT line{pos_.left, pos_.top, pos_.right, pos_.top};
      CRenderer::DrawLineSegment(dc, line, sides.top, color, borderStyle_);
    }
    if (sides.right > 0) {
      // pos_.right and pos_.bottom lie just outside the control, so the right and bottom lines are
      // drawn one pixel inside.
      const RECT line{pos_.right - 1, pos_.top, pos_.right - 1, pos_.bottom};
      CRenderer::DrawLineSegment(dc, line, sides.right, color, borderStyle_);
    }
    if (sides.bottom > 0) {
      const RECT line{pos_.left, pos_.bottom - 1, pos_.right, pos_.bottom - 1};
      CRenderer::DrawLineSegment(dc, line, sides.bottom, color, borderStyle_);
    }
    return;
  }
  if (size > 0) CRenderer::DrawRectFrame(dc, pos_, size, ApplyHslShift(borderColor_));
}

void CControlUI::PaintOverlay(Canvas& /*dc*/, const RECT& /*area*/) {}

// ---- Layout and repaint requests ------------------------------------------------------

void CControlUI::Invalidate() {
  // Unlike SetPos, hidden ancestors are not checked here; only clipping by each ancestor's rect
  // can suppress the repaint.
  if (!IsVisible()) return;
  CUIRect area = pos_;
  for (CControlUI* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->GetParent()) {
    const RECT& bounds = ancestor->GetPos();
    if (!IntersectRect(&area, &area, &bounds)) return;
  }
  if (manager_ != nullptr) manager_->InvalidateArea(area);
}

void CControlUI::RequestLayout() {
  if (!IsVisible()) return;
  // Only visible controls are marked; a hidden one keeps its previous flag.
  layoutPending_ = true;
  Invalidate();
  if (manager_ != nullptr) manager_->MarkLayoutPending();
}

void CControlUI::RequestParentLayout() {
  // A root control with no parent lays out itself.
  if (parent_ != nullptr) {
    parent_->RequestLayout();
    parent_->Invalidate();
  } else {
    RequestLayout();
  }
  // The manager is marked even when the parent or control is hidden and RequestLayout returned
  // early.
  if (manager_ != nullptr) manager_->MarkLayoutPending();
}

bool CControlUI::IsLayoutPending() const {
  return layoutPending_;
}

// ---- Decoration -----------------------------------------------------------------------

DWORD CControlUI::ApplyHslShift(DWORD argb) const {
  // Colours pass through unchanged unless colorHsl_ is set; then the manager-wide hue, saturation
  // and lightness from CPaintManagerUI::GetHsl are applied.
  if (!colorHsl_) return argb;
  short hue = 0;
  short saturation = 0;
  short lightness = 0;
  CPaintManagerUI::GetHsl(&hue, &saturation, &lightness);
  return CRenderer::ShiftColorHsl(argb, hue, saturation, lightness);
}

void CControlUI::SetGradient(const UIChar* gradient) {
  if (gradient_ == (gradient == nullptr ? L"" : gradient)) return;
  gradient_ = gradient;
  Invalidate();
}

void CControlUI::SetBkColor(DWORD color) {
  if (bkColor_ == color) return;
  bkColor_ = color;
  Invalidate();
}

void CControlUI::SetBkColor2(DWORD color) {
  if (bkColor2_ == color) return;
  bkColor2_ = color;
  Invalidate();
}

void CControlUI::SetBkColor3(DWORD color) {
  if (bkColor3_ == color) return;
  bkColor3_ = color;
  Invalidate();
}

void CControlUI::SetForeColor(DWORD color) {
  if (foreColor_ == color) return;
  foreColor_ = color;
  Invalidate();
}

const CUIString& CControlUI::GetBkImage() const {
  return bkImage_;
}

void CControlUI::SetBkImage(const UIChar* image) {
  if (manager_ != nullptr) manager_->UnregisterImage(image, false);
  if (bkImage_ == (image == nullptr ? L"" : image)) return;
  bkImage_ = image;
  Invalidate();
}

void CControlUI::SetForeImage(const UIChar* image) {
  if (foreImage_ == (image == nullptr ? L"" : image)) return;
  foreImage_ = image;
  Invalidate();
}

void CControlUI::SetBorderColor(DWORD color) {
  if (borderColor_ == color) return;
  borderColor_ = color;
  Invalidate();
}

void CControlUI::SetFocusBorderColor(DWORD color) {
  if (focusBorderColor_ == color) return;
  focusBorderColor_ = color;
  Invalidate();
}

void CControlUI::SetColorHSL(bool colorHsl) {
  if (colorHsl_ == colorHsl) return;
  colorHsl_ = colorHsl;
  Invalidate();
}

int CControlUI::GetBorderSize() const {
  return Scale(borderSize_);
}

void CControlUI::SetBorderSize(int size) {
  if (borderSize_ == size) return;
  borderSize_ = size;
  Invalidate();
}

void CControlUI::SetSideBorders(int left, int top, int right, int bottom) {
  sideBorders_ = CUIRect(left, top, right, bottom);
  Invalidate();
}

void CControlUI::SetLeftBorderSize(int size) {
  sideBorders_.left = size;
  Invalidate();
}

void CControlUI::SetTopBorderSize(int size) {
  sideBorders_.top = size;
  Invalidate();
}

void CControlUI::SetRightBorderSize(int size) {
  sideBorders_.right = size;
  Invalidate();
}

void CControlUI::SetBottomBorderSize(int size) {
  sideBorders_.bottom = size;
  Invalidate();
}

void CControlUI::SetBorderStyle(int style) {
  borderStyle_ = style;
  Invalidate();
}

void CControlUI::SetBorderRound(int cx, int cy) {
  borderRound_ = CUISize(cx, cy);
  Invalidate();
}

bool CControlUI::DrawImage(Canvas& dc, const UIChar* description, const UIChar* modify) {
  if (manager_ == nullptr) return false;
  // Draws within pos_ clipped to paintRect_, so it is meant for use inside the paint hooks after
  // Paint has set paintRect_. Returns false when there is no manager.
  return CRenderer::DrawDescriptionText(&dc, manager_, pos_, paintRect_, description, modify);
}

// ---- Markup ---------------------------------------------------------------------------

void CControlUI::SetVirtualWnd(const UIChar* name) {
  virtualWnd_ = name;
  // Setting a name also tells the manager to use virtual window names.
  if (manager_ != nullptr) manager_->UseVirtualWindowNames(true);
}

CUIString CControlUI::GetVirtualWnd() const {
  // A control without its own name takes the nearest ancestor's, and gets an empty string when
  // none has one.
  if (!virtualWnd_.IsEmpty()) return virtualWnd_;
  if (parent_ != nullptr) return parent_->GetVirtualWnd();
  return CUIString();
}

CControlUI* CControlUI::ApplyAttributeString(const UIChar* list) {
  if (list == nullptr) return this;
  if (manager_ != nullptr) {
    // Style names are resolved again and again, since a style's attribute list may itself be a
    // style name.
    while (const UIChar* style = manager_->StyleAttributes(list))
      list = style;
  }
  CUIString text(list);
  text.ReplaceAll(L"&quot;", L"\"");
  const UIChar* next = text.Data();
  // The expected form is name="value" pairs, each followed by one space or comma: `width="20"
  // height="10"` calls SetAttribute for width and then for height.
  while (*next != 0) {
    const UIChar* nameStart = next;
    while (*next != 0 && *next != L'=')
      ++next;
    const CUIString name(nameStart, static_cast<int>(next - nameStart));
    // Malformed input stops parsing silently, and pairs before the bad spot stay applied.
    if (*next++ != L'=' || *next++ != L'"') return this;
    const UIChar* valueStart = next;
    while (*next != 0 && *next != L'"')
      ++next;
    if (*next != L'"') return this;
    const CUIString value(valueStart, static_cast<int>(next - valueStart));
    SetAttribute(name.Data(), value.Data());
    ++next;
    // After a closing quote only the end of the string or a single separator may follow; anything
    // else ends the list.
    if (*next == 0) break;
    if (*next != L' ' && *next != L',') break;
    ++next;
  }
  return this;
}

void CControlUI::StoreCustomAttribute(const UIChar* name, const UIChar* value) {
  // Empty names and empty values are not stored; the map is created only when the first attribute
  // arrives.
  if (name == nullptr || *name == 0 || value == nullptr || *value == 0) return;
  if (customAttributes_ == nullptr) {
    customAttributes_ = std::make_unique<OwningStringMap<CUIString>>();
  } else if (customAttributes_->Lookup(name) != nullptr) {
    return;
  }
  customAttributes_->Insert(name, std::make_unique<CUIString>(value));
}

const UIChar* CControlUI::CustomAttribute(const UIChar* name) {
  if (customAttributes_ == nullptr) return nullptr;
  const CUIString* value = customAttributes_->Lookup(name);
  return value == nullptr ? nullptr : value->Data();
}

void CControlUI::ClearCustomAttributes() {
  customAttributes_.reset();
}

// ---- DPI ------------------------------------------------------------------------------

int CControlUI::Scale(int length) const {
  // Without a manager, lengths come back unscaled.
  return manager_ == nullptr ? length : manager_->DpiScaleHelper()->Scale(length);
}

CUIRect CControlUI::ScaleRect(const RECT& rect) const {
  return CUIRect(Scale(rect.left), Scale(rect.top), Scale(rect.right), Scale(rect.bottom));
}

CUISize CControlUI::ScaleSize(SIZE size) const {
  return manager_ == nullptr ? CUISize(size) : CUISize(manager_->DpiScaleHelper()->ScaleSize(size));
}

CUISize CControlUI::ScaledBorderRound() const {
  return ScaleSize(borderRound_);
}

// ---- Float placement ------------------------------------------------------------------

CUIRect FloatChildRect(const RECT& parentPos, const CControlUI& child) {
  const int width = parentPos.right - parentPos.left;
  const int height = parentPos.bottom - parentPos.top;
  const CUISize offset = child.FloatOffset();
  const int childWidth = child.FixedWidth();
  const int childHeight = child.FixedHeight();
  const UINT align = child.GetFloatAlign();
  // Any alignment bit switches to aligned mode. On an axis that has its own bit, the offset is
  // ignored, and the ratios are not used at all.
  if (align != 0) {
    int x = offset.cx;
    if ((align & kFloatCenter) != 0) {
      // With parent (0,0,200,100), a 50x20 child and center|bottom, x is 75 and y is 80, giving
      // (75,80,125,100).
      x = (width - childWidth) / 2;
    } else if ((align & kFloatRight) != 0) {
      x = width - childWidth;
    }
    int y = offset.cy;
    if ((align & kFloatVCenter) != 0) {
      y = (height - childHeight) / 2;
    } else if ((align & kFloatBottom) != 0) {
      y = height - childHeight;
    }
    const int left = parentPos.left + x;
    const int top = parentPos.top + y;
    return CUIRect(left, top, left + childWidth, top + childHeight);
  }
  // In ratio mode, each edge is a fraction of the parent size plus the offset, and the right and
  // bottom edges also add the fixed size. With width 200, left and right ratios 0.5 and child
  // width 40, the edges are 100 and 140. The casts truncate toward zero.
  const FloatFractions ratios = child.FloatRatios();
  return CUIRect(
      parentPos.left + static_cast<int>(width * ratios.left) + offset.cx,
      parentPos.top + static_cast<int>(height * ratios.top) + offset.cy,
      parentPos.left + static_cast<int>(width * ratios.right) + offset.cx + childWidth,
      parentPos.top + static_cast<int>(height * ratios.bottom) + offset.cy + childHeight);
}

}  // namespace Nimbo
