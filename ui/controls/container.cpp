/*
 * Holds an ordered list of child controls and up to two scroll bars, one vertical and one
 * horizontal. Attaching a child registers it with the manager, and removal deletes it, now or
 * through the manager's deferred destroy, only when auto delete is on. The base SetPos stacks
 * every child over the scrolled client rectangle; layouts report the size their content needs to
 * UpdateScrollBars, which shows, hides or resizes the bars and runs SetPos again. SetScrollPos
 * moves the children by the change in scroll position, and the keyboard, the wheel and the line
 * and page helpers all reach it. FindControl and PaintLayers walk the bars and the children, bound
 * by the child area, except for floating children.
 */
#include "ui/controls/container.h"

#include <cwchar>

#include "ui/base/canvas.h"
#include "ui/base/rect.h"
#include "ui/base/win_constants.h"
#include "ui/controls/scroll_bar.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/window_api.h"
#include "ui/render/clip_scope.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

// Fallback line step in pixels: used alone when no font is known, and added to the font height for
// vertical lines.
constexpr int kDefaultLineStep = 8;
// Low word of a wheel event's wParam.
constexpr int kWheelLineUp = 0;
constexpr int kWheelLineDown = 1;

}  // namespace

CContainerUI::CContainerUI() = default;

// With deferral switched off, RemoveAll deletes auto-deleted children now instead of handing them
// to the manager.
CContainerUI::~CContainerUI() {
  delayedDelete_ = false;
  RemoveAll();
}

// ---- IContainerUI ---------------------------------------------------------------------

CControlUI* CContainerUI::ChildAt(int index) const {
  // Null for any index outside 0..count-1.
  if (index < 0 || index >= items_.Count()) return nullptr;
  return static_cast<CControlUI*>(items_[index]);
}

int CContainerUI::IndexOfChild(CControlUI* control) const {
  return items_.IndexOf(control);
}

// The index counts after the removal. Example: moving A to 2 in [A,B,C,D] removes it to give
// [B,C,D], then inserts it to give [B,C,A,D].
bool CContainerUI::MoveChildTo(CControlUI* control, int index) {
  const int current = items_.IndexOf(control);
  if (current < 0) return false;
  RequestLayout();
  items_.RemoveAt(current);
  return items_.InsertAt(index, control);
}

int CContainerUI::GetCount() const {
  return items_.Count();
}

bool CContainerUI::Add(CControlUI* control) {
  return AttachChild(control, items_.Count());
}

bool CContainerUI::InsertChild(CControlUI* control, int index) {
  return AttachChild(control, index);
}

// A null control is refused. The child is registered with the manager and its parent before it
// joins the list; a hidden container marks it as having an invisible parent instead of asking for
// layout.
bool CContainerUI::AttachChild(CControlUI* control, int index) {
  if (control == nullptr) return false;
  if (manager_ != nullptr) manager_->RegisterControlTree(control, this);
  if (IsVisible()) {
    RequestLayout();
  } else {
    control->SetParentVisibility(false);
  }
  return items_.InsertAt(index, control);
}

// Returns false for a control that is not a child. The child is disposed of before its slot is
// dropped, so with auto delete the list briefly holds a pointer that must not be used.
bool CContainerUI::Remove(CControlUI* control) {
  const int index = items_.IndexOf(control);
  if (index < 0) return false;
  RequestLayout();
  if (autoDelete_) DisposeChild(control);
  items_.RemoveAt(index);
  return true;
}

// Goes through the virtual Remove, so a subclass's Remove override is reached from here.
bool CContainerUI::RemoveAt(int index) {
  CControlUI* control = ChildAt(index);
  return control != nullptr && Remove(control);
}

// With auto delete off the children are only dropped from the list and stay alive for whoever owns
// them.
void CContainerUI::RemoveAll() {
  if (autoDelete_) {
    for (int i = 0; i < items_.Count(); ++i)
      DisposeChild(static_cast<CControlUI*>(items_[i]));
  }
  items_.Clear();
  RequestLayout();
}

// Deferral needs both the flag and a manager; otherwise the child is deleted at once.
void CContainerUI::DisposeChild(CControlUI* control) {
  if (delayedDelete_ && manager_ != nullptr) {
    manager_->DeferDestroy(control);
  } else {
    delete control;
  }
}

// ---- CControlUI -----------------------------------------------------------------------

const UIChar* CContainerUI::ClassName() const {
  return L"ContainerUI";
}

void* CContainerUI::QueryInterfaceByName(const UIChar* name) {
  // "IContainer" gives the IContainerUI part of the object, "Container" the CControlUI part;
  // callers must cast to the matching type.
  if (name != nullptr && NameIs(name, L"IContainer")) return static_cast<IContainerUI*>(this);
  if (name != nullptr && NameIs(name, L"Container")) return static_cast<CControlUI*>(this);
  return CControlUI::QueryInterfaceByName(name);
}

// Children and bars get this container as their parent; only the container itself gets the parent
// passed in.
void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  for (int i = 0; i < items_.Count(); ++i)
    static_cast<CControlUI*>(items_[i])->SetManager(manager, this, init);
  if (vScrollBar_ != nullptr) vScrollBar_->SetManager(manager, this, init);
  if (hScrollBar_ != nullptr) hScrollBar_->SetManager(manager, this, init);
  CControlUI::SetManager(manager, parent, init);
}

// The content rectangle in scrolled coordinates. Example: pos 0..100 tall, no inset, vertical
// scroll 30 and range 200 give top -30 and bottom 270, a height of 300, which is the visible 100
// plus the range. A shown bar also takes its width or height off the far edge.
CUIRect CContainerUI::ClientRect() const {
  CUIRect rc = InsetBy(pos_, GetInset());
  if (IsVerticalBarShown()) {
    rc.top -= vScrollBar_->GetScrollPos();
    rc.bottom -= vScrollBar_->GetScrollPos();
    rc.bottom += vScrollBar_->GetScrollRange();
    rc.right -= vScrollBar_->FixedWidth();
  }
  if (IsHorizontalBarShown()) {
    rc.left -= hScrollBar_->GetScrollPos();
    rc.right -= hScrollBar_->GetScrollPos();
    rc.right += hScrollBar_->GetScrollRange();
    rc.bottom -= hScrollBar_->FixedHeight();
  }
  return rc;
}

// Every child starts at the same top-left corner and is as large as the client area, clamped by
// the child's own minimum and maximum.
void CContainerUI::SetPos(const RECT& rect, bool invalidate) {
  CControlUI::SetPos(rect, invalidate);
  if (items_.IsEmpty()) return;
  const CUIRect area = ClientRect();
  PlaceChildren([&area](int, CControlUI& child) {
    const int width = ClampToLimits(area.Width(), child.GetMinWidth(), child.GetMaxWidth());
    const int height = ClampToLimits(area.Height(), child.GetMinHeight(), child.GetMaxHeight());
    child.SetPos(CUIRect(area.left, area.top, area.left + width, area.top + height), false);
  });
}

// Hidden children are not moved and keep their old rectangles.
void CContainerUI::Move(int dx, int dy, bool invalidate) {
  CControlUI::Move(dx, dy, invalidate);
  if (IsVerticalBarShown()) vScrollBar_->Move(dx, dy, invalidate);
  if (IsHorizontalBarShown()) hScrollBar_->Move(dx, dy, invalidate);
  for (int i = 0; i < items_.Count(); ++i) {
    CControlUI* child = static_cast<CControlUI*>(items_[i]);
    if (child->IsVisible()) child->Move(dx, dy, invalidate);
  }
}

// Each child then learns whether this container counts as visible, which also takes its own
// parent's visibility into account.
void CContainerUI::SetVisible(bool visible) {
  if (visible_ == visible) return;
  CControlUI::SetVisible(visible);
  for (int i = 0; i < items_.Count(); ++i)
    static_cast<CControlUI*>(items_[i])->SetParentVisibility(IsVisible());
}

void CContainerUI::SetParentVisibility(bool visible) {
  CControlUI::SetParentVisibility(visible);
  for (int i = 0; i < items_.Count(); ++i)
    static_cast<CControlUI*>(items_[i])->SetParentVisibility(IsVisible());
}

// Pushes the same value to every child, overriding any child's own setting.
void CContainerUI::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  for (int i = 0; i < items_.Count(); ++i)
    static_cast<CControlUI*>(items_[i])->SetEnabled(enabled);
  Invalidate();
}

void CContainerUI::SetMouseEnabled(bool enabled) {
  if (vScrollBar_ != nullptr) vScrollBar_->SetMouseEnabled(enabled);
  if (hScrollBar_ != nullptr) hScrollBar_->SetMouseEnabled(enabled);
  CControlUI::SetMouseEnabled(enabled);
}

// A hit test stops outside pos_. With kFindUpdateTest, a match on the container itself ends the
// search with null. The container takes part only when this is not a hit test or its mouse is
// enabled; kFindContainerFirst tests it before the bars and children, otherwise after them.
CControlUI* CContainerUI::FindControl(FindControlProc proc, void* data, UINT flags) {
  const bool hitTest = (flags & kFindHitTest) != 0;
  if ((flags & kFindVisible) != 0 && !IsVisible()) return nullptr;
  if ((flags & kFindEnabled) != 0 && !IsEnabled()) return nullptr;
  if (hitTest && !PtInRect(&pos_, *static_cast<const POINT*>(data))) return nullptr;
  if ((flags & kFindUpdateTest) != 0 && proc(this, data) != nullptr) return nullptr;

  const bool selfEligible = !hitTest || IsMouseEnabled();
  if ((flags & kFindContainerFirst) != 0 && selfEligible) {
    if (CControlUI* found = proc(this, data)) return found;
  }
  if (selfEligible) {
    for (CScrollBarUI* bar : {vScrollBar_.get(), hScrollBar_.get()}) {
      if (bar == nullptr) continue;
      if (CControlUI* found = bar->FindControl(proc, data, flags)) return found;
    }
  }
  if (!hitTest || mouseChildEnabled_) {
    const CUIRect area = ChildArea();
    const int count = items_.Count();
    // kFindTopFirst searches the last child first. On a hit test a non-floating match outside
    // ChildArea, such as in the inset or under a bar, is skipped and the search goes on.
    const bool topFirst = (flags & kFindTopFirst) != 0;
    for (int n = 0; n < count; ++n) {
      auto* child = static_cast<CControlUI*>(items_[topFirst ? count - 1 - n : n]);
      CControlUI* found = child->FindControl(proc, data, flags);
      if (found == nullptr) continue;
      if (hitTest && !found->IsFloat() && !PtInRect(&area, *static_cast<const POINT*>(data))) {
        continue;
      }
      return found;
    }
  }
  if ((flags & kFindContainerFirst) == 0 && selfEligible) return proc(this, data);
  return nullptr;
}

void CContainerUI::HandleEvent(UIEvent& event) {
  if (ForwardIfMouseDisabled(event, parent_)) return;
  if (event.type == UIEventType::FocusGained) {
    focused_ = true;
    return;
  }
  if (event.type == UIEventType::FocusLost) {
    focused_ = false;
    return;
  }
  // The vertical bar wins when both bars are shown and enabled; keys and wheel events then scroll
  // only that direction.
  const bool vertical = IsVerticalBarShown() && vScrollBar_->IsEnabled();
  const bool horizontal = !vertical && IsHorizontalBarShown() && hScrollBar_->IsEnabled();
  if (vertical || horizontal) {
    if (event.type == UIEventType::KeyDown) {
      switch (event.key) {
        case VK_PRIOR:
          vertical ? PageUp() : PageLeft();
          return;
        case VK_NEXT:
          vertical ? PageDown() : PageRight();
          return;
        case VK_END:
          vertical ? ScrollToBottom() : ScrollToRightEnd();
          return;
        case VK_HOME:
          vertical ? ScrollToTop() : ScrollToLeftEnd();
          return;
        case VK_UP:
          vertical ? LineUp() : LineLeft();
          return;
        case VK_DOWN:
          vertical ? LineDown() : LineRight();
          return;
        default:
          break;
      }
    } else if (event.type == UIEventType::ScrollWheel) {
      // Wheel codes other than line up and line down go on to the base handler.
      switch (LOWORD(event.wParam)) {
        case kWheelLineUp:
          vertical ? LineUp() : LineLeft();
          return;
        case kWheelLineDown:
          vertical ? LineDown() : LineRight();
          return;
        default:
          break;
      }
    }
  }
  CControlUI::HandleEvent(event);
}

void CContainerUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  // A bar style names a style for the bar, so it is read before the values of the
  // other attributes are looked up as styles of the container.
  if (NameIs(name, L"vscrollbarstyle")) {
    vScrollBarStyle_ = value;
    // Creates the bar when missing and keeps the other bar as it is.
    ToggleScrollBars(true, hScrollBar_ != nullptr);
    vScrollBar_->ApplyAttributeString(value);
    return;
  }
  if (NameIs(name, L"hscrollbarstyle")) {
    hScrollBarStyle_ = value;
    ToggleScrollBars(vScrollBar_ != nullptr, true);
    hScrollBar_->ApplyAttributeString(value);
    return;
  }
  if (manager_ != nullptr) {
    // Any attribute whose value names a manager style is replaced by that style's attribute
    // string, and the attribute's own name is then ignored.
    if (const UIChar* style = manager_->StyleAttributes(value)) {
      ApplyAttributeString(style);
      return;
    }
  }
  if (NameIs(name, L"inset")) {
    SetInset(ParseRectValue(value));
  } else if (NameIs(name, L"mousechild")) {
    SetMouseChildEnabled(ParseBoolValue(value));
  } else if (NameIs(name, L"vscrollbar")) {
    ToggleScrollBars(ParseBoolValue(value), hScrollBar_ != nullptr);
  } else if (NameIs(name, L"hscrollbar")) {
    ToggleScrollBars(vScrollBar_ != nullptr, ParseBoolValue(value));
  } else if (NameIs(name, L"childpadding")) {
    SetChildPadding(ParseIntValue(value));
  } else if (std::wcscmp(name, L"childalign") == 0) {
    if (std::wcscmp(value, L"left") == 0) {
      childAlign_ = kChildAlignLeft;
    } else if (std::wcscmp(value, L"center") == 0) {
      childAlign_ = kChildAlignCenter;
    } else if (std::wcscmp(value, L"right") == 0) {
      childAlign_ = kChildAlignRight;
    }
  } else if (std::wcscmp(name, L"childvalign") == 0) {
    if (std::wcscmp(value, L"top") == 0) {
      childVAlign_ = kChildAlignTop;
    } else if (std::wcscmp(value, L"vcenter") == 0) {
      childVAlign_ = kChildAlignVCenter;
    } else if (std::wcscmp(value, L"bottom") == 0) {
      childVAlign_ = kChildAlignBottom;
    }
  } else if (NameIs(name, L"scrollstepsize")) {
    SetScrollStepSize(ParseIntValue(value));
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

// Returns false when `stop` is reached, which ends the whole paint; true means painting goes on.
// Everything is clipped to pos_ within the area, and children, when the area meets the child area,
// also to the child area.
bool CContainerUI::PaintLayers(Canvas& dc, const RECT& area, CControlUI* stop) {
  CUIRect paintArea;
  if (!IntersectRect(&paintArea, &area, &pos_)) return true;
  ClipScope outerClip;
  CRenderer::ClipToRect(dc, paintArea, outerClip);
  CControlUI::PaintLayers(dc, area, stop);

  if (!items_.IsEmpty()) {
    const CUIRect childArea = ChildArea();
    CUIRect innerArea;
    if (IntersectRect(&innerArea, &area, &childArea)) {
      ClipScope innerClip;
      CRenderer::ClipToRect(dc, innerArea, innerClip);
      for (int i = 0; i < items_.Count(); ++i) {
        auto* child = static_cast<CControlUI*>(items_[i]);
        if (child == stop) return false;
        if (!child->IsVisible() || !RectsMeet(area, child->GetPos())) continue;
        // Floating children are painted with the outer clip so they can reach past the inset and
        // bars, though they must still meet pos_.
        if (child->IsFloat()) {
          if (!RectsMeet(pos_, child->GetPos())) continue;
          CRenderer::UseOuterClip(innerClip);
          const bool goOn = child->Paint(dc, area, stop);
          CRenderer::UseInnerClip(innerClip);
          if (!goOn) return false;
        } else {
          if (!RectsMeet(childArea, child->GetPos())) continue;
          if (!child->Paint(dc, area, stop)) return false;
        }
      }
    } else {
      // When the area misses the child area only floating children can show, so only they are
      // painted.
      for (int i = 0; i < items_.Count(); ++i) {
        auto* child = static_cast<CControlUI*>(items_[i]);
        if (child == stop) return false;
        if (!child->IsVisible() || !child->IsFloat() || !RectsMeet(area, child->GetPos())) continue;
        if (!RectsMeet(pos_, child->GetPos())) continue;
        if (!child->Paint(dc, area, stop)) return false;
      }
    }
  }

  // The bars are painted last, over the children.
  for (CScrollBarUI* bar : {vScrollBar_.get(), hScrollBar_.get()}) {
    if (bar == nullptr || !bar->IsVisible()) continue;
    if (bar == stop) return false;
    if (RectsMeet(area, bar->GetPos()) && !bar->Paint(dc, area, stop)) return false;
  }
  return true;
}

// ---- Children -------------------------------------------------------------------------

CUIRect CContainerUI::GetInset() const {
  // The stored inset is unscaled; it is scaled to the DPI on every read.
  return ScaleRect(inset_);
}

void CContainerUI::SetInset(const RECT& inset) {
  inset_ = inset;
  RequestLayout();
}

int CContainerUI::GetChildPadding() const {
  return Scale(childPadding_);
}

void CContainerUI::SetChildPadding(int padding) {
  childPadding_ = padding;
  RequestLayout();
}

UINT CContainerUI::GetChildAlign() const {
  return childAlign_;
}

void CContainerUI::SetChildAlign(UINT align) {
  childAlign_ = align;
  RequestLayout();
}

UINT CContainerUI::GetChildVAlign() const {
  return childVAlign_;
}

void CContainerUI::SetChildVAlign(UINT align) {
  childVAlign_ = align;
  RequestLayout();
}

bool CContainerUI::IsAutoDelete() const {
  return autoDelete_;
}
void CContainerUI::SetAutoDelete(bool autoDelete) {
  autoDelete_ = autoDelete;
}
bool CContainerUI::IsDelayedDelete() const {
  return delayedDelete_;
}
void CContainerUI::SetDelayedDelete(bool delayed) {
  delayedDelete_ = delayed;
}
bool CContainerUI::IsMouseChildEnabled() const {
  return mouseChildEnabled_;
}
void CContainerUI::SetMouseChildEnabled(bool enabled) {
  mouseChildEnabled_ = enabled;
}

// The index is clamped into range first. An item is selectable when it answers "ListItem" and is
// visible and enabled. Forwards finds the first at or after the index, or -1. Backwards finds the
// last at or before it, else the first from the start: with only item 3 selectable, a backward
// search from 1 gives 3. Backwards gives -1 only when no item is selectable.
int CContainerUI::NextSelectableIndex(int index, bool forward) const {
  const int count = items_.Count();
  if (count == 0) return -1;
  if (index < 0) index = 0;
  if (index > count - 1) index = count - 1;
  const auto selectable = [this](int i) {
    auto* child = static_cast<CControlUI*>(items_[i]);
    return child->QueryInterfaceByName(L"ListItem") != nullptr && child->IsVisible() &&
           child->IsEnabled();
  };
  if (forward) {
    for (int i = index; i < count; ++i) {
      if (selectable(i)) return i;
    }
    return -1;
  }
  for (int i = index; i >= 0; --i) {
    if (selectable(i)) return i;
  }
  return NextSelectableIndex(0, true);
}

// ---- Scrolling ------------------------------------------------------------------------

bool CContainerUI::IsVerticalBarShown() const {
  return vScrollBar_ != nullptr && vScrollBar_->IsVisible();
}

bool CContainerUI::IsHorizontalBarShown() const {
  return hScrollBar_ != nullptr && hScrollBar_->IsVisible();
}

// The visible area in unscrolled coordinates: pos_ less the inset and any shown bar. ClientRect,
// by contrast, is scrolled and spans the whole range.
CUIRect CContainerUI::ChildArea() const {
  const CUIRect inset = GetInset();
  CUIRect area(pos_.left + inset.left, pos_.top + inset.top, pos_.right - inset.right,
               pos_.bottom - inset.bottom);
  if (IsVerticalBarShown()) area.right -= vScrollBar_->FixedWidth();
  if (IsHorizontalBarShown()) area.bottom -= hScrollBar_->FixedHeight();
  return area;
}

CUISize CContainerUI::GetScrollPos() const {
  return CUISize(IsHorizontalBarShown() ? hScrollBar_->GetScrollPos() : 0,
                 IsVerticalBarShown() ? vScrollBar_->GetScrollPos() : 0);
}

CUISize CContainerUI::GetScrollRange() const {
  return CUISize(IsHorizontalBarShown() ? hScrollBar_->GetScrollRange() : 0,
                 IsVerticalBarShown() ? vScrollBar_->GetScrollRange() : 0);
}

// Each change is measured after the bar takes the new position, so whatever position the bar keeps
// is what the children follow. Example: from 0 to 50 vertically, every visible non-floating child
// moves up 50 pixels; floating children stay put.
void CContainerUI::SetScrollPos(SIZE pos, bool notify) {
  int dx = 0;
  int dy = 0;
  if (IsVerticalBarShown()) {
    const int old = vScrollBar_->GetScrollPos();
    vScrollBar_->SetScrollPos(pos.cy);
    dy = vScrollBar_->GetScrollPos() - old;
  }
  if (IsHorizontalBarShown()) {
    const int old = hScrollBar_->GetScrollPos();
    hScrollBar_->SetScrollPos(pos.cx);
    dx = hScrollBar_->GetScrollPos() - old;
  }
  if (dx == 0 && dy == 0) return;
  for (int i = 0; i < items_.Count(); ++i) {
    auto* child = static_cast<CControlUI*>(items_[i]);
    if (!child->IsVisible() || child->IsFloat()) continue;
    CUIRect moved = child->GetPos();
    moved.Offset(-dx, -dy);
    child->SetPos(moved, true);
  }
  Invalidate();
  if (notify && vScrollBar_ != nullptr && manager_ != nullptr) {
    // A bar told to step by nothing still counts its position in whole lines.
    const int line = vScrollBar_->GetLineSize() > 0 ? vScrollBar_->GetLineSize() : 1;
    manager_->SendNotification(this, L"scroll", (vScrollBar_->GetScrollPos() + line) / line, 0);
  }
}

void CContainerUI::SetScrollStepSize(int size) {
  // A size of zero or less is ignored.
  if (size > 0) scrollStepSize_ = size;
}

int CContainerUI::GetScrollStepSize() const {
  return Scale(scrollStepSize_);
}

// Example: no step size and a 16-pixel default font at scale 1 give 16 + 8 = 24 pixels; without a
// manager the step is 8 unscaled.
int CContainerUI::VerticalLineStep() const {
  const int step = GetScrollStepSize();
  if (step != 0) return step;
  if (manager_ == nullptr) return kDefaultLineStep;
  return manager_->DefaultFontInfo()->metrics.height + Scale(kDefaultLineStep);
}

int CContainerUI::HorizontalLineStep() const {
  const int step = GetScrollStepSize();
  return step != 0 ? step : Scale(kDefaultLineStep);
}

void CContainerUI::LineUp() {
  const CUISize pos = GetScrollPos();
  SetScrollPos(CUISize(pos.cx, pos.cy - VerticalLineStep()), true);
}

void CContainerUI::LineDown() {
  const CUISize pos = GetScrollPos();
  SetScrollPos(CUISize(pos.cx, pos.cy + VerticalLineStep()), true);
}

void CContainerUI::PageUp() {
  const CUISize pos = GetScrollPos();
  const CUIRect inset = GetInset();
  // A page is the height less the inset and any shown horizontal bar. Example: height 200, insets
  // of 1 and a 12-pixel bar give 186.
  int page = GetHeight() - inset.top - inset.bottom;
  if (IsHorizontalBarShown()) page -= hScrollBar_->FixedHeight();
  SetScrollPos(CUISize(pos.cx, pos.cy - page), true);
}

void CContainerUI::PageDown() {
  const CUISize pos = GetScrollPos();
  const CUIRect inset = GetInset();
  int page = GetHeight() - inset.top - inset.bottom;
  if (IsHorizontalBarShown()) page -= hScrollBar_->FixedHeight();
  SetScrollPos(CUISize(pos.cx, pos.cy + page), true);
}

void CContainerUI::ScrollToTop() {
  SetScrollPos(CUISize(GetScrollPos().cx, 0), true);
}

void CContainerUI::ScrollToBottom() {
  // Uses the range as the position, which is the bottom end of the scroll.
  SetScrollPos(CUISize(GetScrollPos().cx, GetScrollRange().cy), true);
}

void CContainerUI::LineLeft() {
  const CUISize pos = GetScrollPos();
  SetScrollPos(CUISize(pos.cx - HorizontalLineStep(), pos.cy), true);
}

void CContainerUI::LineRight() {
  const CUISize pos = GetScrollPos();
  SetScrollPos(CUISize(pos.cx + HorizontalLineStep(), pos.cy), true);
}

void CContainerUI::PageLeft() {
  const CUISize pos = GetScrollPos();
  const CUIRect inset = GetInset();
  int page = GetWidth() - inset.left - inset.right;
  if (IsVerticalBarShown()) page -= vScrollBar_->FixedWidth();
  SetScrollPos(CUISize(pos.cx - page, pos.cy), true);
}

void CContainerUI::PageRight() {
  const CUISize pos = GetScrollPos();
  const CUIRect inset = GetInset();
  int page = GetWidth() - inset.left - inset.right;
  if (IsVerticalBarShown()) page -= vScrollBar_->FixedWidth();
  SetScrollPos(CUISize(pos.cx + page, pos.cy), true);
}

void CContainerUI::ScrollToLeftEnd() {
  SetScrollPos(CUISize(0, GetScrollPos().cy), true);
}

void CContainerUI::ScrollToRightEnd() {
  SetScrollPos(CUISize(GetScrollRange().cx, GetScrollPos().cy), true);
}

// Passing false destroys that bar, and passing true creates it only when it is missing, so an
// existing bar keeps its settings. A new bar has no parent control and takes the manager's default
// attributes for its kind.
void CContainerUI::ToggleScrollBars(bool vertical, bool horizontal) {
  if (!vertical) vScrollBar_.reset();
  if (vertical && vScrollBar_ == nullptr) {
    vScrollBar_ = std::make_unique<CScrollBarUI>();
    // Hidden until the layout finds overflow, so content never stretches over a range
    // it does not have.
    vScrollBar_->SetVisible(false);
    vScrollBar_->SetOwner(this);
    vScrollBar_->SetManager(manager_, nullptr, false);
    if (manager_ != nullptr) {
      if (const UIChar* defaults = manager_->DefaultAttributes(L"VScrollBar")) {
        vScrollBar_->ApplyAttributeString(defaults);
      }
    }
  }
  if (!horizontal) hScrollBar_.reset();
  if (horizontal && hScrollBar_ == nullptr) {
    hScrollBar_ = std::make_unique<CScrollBarUI>();
    hScrollBar_->SetVisible(false);
    hScrollBar_->SetOwner(this);
    hScrollBar_->SetHorizontal(true);
    hScrollBar_->SetManager(manager_, nullptr, false);
    if (manager_ != nullptr) {
      if (const UIChar* defaults = manager_->DefaultAttributes(L"HScrollBar")) {
        hScrollBar_->ApplyAttributeString(defaults);
      }
    }
  }
  RequestLayout();
}

CScrollBarUI* CContainerUI::VerticalBar() const {
  return vScrollBar_.get();
}

CScrollBarUI* CContainerUI::HorizontalBar() const {
  return hScrollBar_.get();
}

// Only a visible floating child is placed, at FloatChildRect computed from pos_.
void CContainerUI::PlaceFloatChild(int index) {
  CControlUI* child = ChildAt(index);
  if (child == nullptr || !child->IsVisible() || !child->IsFloat()) return;
  child->SetPos(FloatChildRect(pos_, *child), false);
}

// `rect` is the area the layout filled and the required sizes are what its content needs. Example:
// a rect 200 high with content 350 high shows the vertical bar with a range of 150 at position 0
// and lays the children out again. A shown bar is placed along the rect's bottom or right edge,
// and the children are laid out again only when a new range pulled the position back.
void CContainerUI::UpdateScrollBars(RECT rect, int cxRequired, int cyRequired) {
  const CUIRect rc = rect;
  if (hScrollBar_ != nullptr) {
    const int overflow = cxRequired - rc.Width();
    if (!hScrollBar_->IsVisible()) {
      if (overflow > 0) {
        hScrollBar_->SetVisible(true);
        hScrollBar_->SetScrollRange(overflow);
        hScrollBar_->SetScrollPos(0);
        SetPos(pos_, true);
      }
    } else if (overflow > 0) {
      hScrollBar_->SetPos(
          CUIRect(rc.left, rc.bottom, rc.right, rc.bottom + hScrollBar_->FixedHeight()));
      if (hScrollBar_->GetScrollRange() != overflow) {
        const int before = hScrollBar_->GetScrollPos();
        hScrollBar_->SetScrollRange(overflow);
        if (hScrollBar_->GetScrollPos() < before) SetPos(pos_, true);
      }
    } else {
      // No overflow left: the bar is hidden, its position and range are zeroed, and the children
      // are laid out over the freed space.
      hScrollBar_->SetVisible(false);
      hScrollBar_->SetScrollPos(0);
      hScrollBar_->SetScrollRange(0);
      SetPos(pos_, true);
    }
  }
  if (vScrollBar_ != nullptr) {
    const int overflow = cyRequired - rc.Height();
    if (!vScrollBar_->IsVisible()) {
      if (overflow > 0) {
        vScrollBar_->SetVisible(true);
        vScrollBar_->SetScrollRange(overflow);
        vScrollBar_->SetScrollPos(0);
        SetPos(pos_, true);
      }
    } else if (overflow > 0) {
      vScrollBar_->SetPos(
          CUIRect(rc.right, rc.top, rc.right + vScrollBar_->FixedWidth(), rc.bottom));
      if (vScrollBar_->GetScrollRange() != overflow) {
        const int before = vScrollBar_->GetScrollPos();
        vScrollBar_->SetScrollRange(overflow);
        if (vScrollBar_->GetScrollPos() < before) SetPos(pos_, true);
      }
    } else {
      vScrollBar_->SetVisible(false);
      vScrollBar_->SetScrollPos(0);
      vScrollBar_->SetScrollRange(0);
      SetPos(pos_, true);
    }
  }
}

}  // namespace Nimbo
