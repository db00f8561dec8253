/*
 * Implements a scroll bar control. SetPos lays out two buttons and a thumb along the axis from the
 * range and position. HandleEvent turns clicks, drags and a repeat timer into line, page and thumb
 * moves, and PaintLayers draws each part from its state pictures or a plain frame. With an owner
 * container, moves go through the owner's line, page and scroll-position calls and unhandled
 * events are passed to it; without one, the bar clamps and keeps scrollPos_ itself and lays itself
 * out again. Part state bits are set by events and read when painting.
 */
#include "ui/controls/scroll_bar.h"

#include <cstdlib>

#include "ui/base/canvas.h"
#include "ui/controls/container.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/window_api.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

constexpr int kDefaultThickness = 16;
// Parts without pictures are framed in this colour so a bar works without a skin.
constexpr DWORD kPlainPartColor = 0xFF85E4FF;
// Width of the plain frame, passed through Scale before drawing.
constexpr int kPlainPartFrame = 2;

}  // namespace

// A part with none of these bits gives null, and callers then fall back to the normal picture.
const CUIString* CScrollBarUI::PartImages::ForState(UINT state) const {
  if ((state & kStateDisabled) != 0) return &disabled;
  if ((state & kStatePushed) != 0) return &pushed;
  if ((state & kStateHot) != 0) return &hot;
  return nullptr;
}

CScrollBarUI::CScrollBarUI() {
  // While vertical, fixedWidth_ is the bar's thickness; SetHorizontal moves it to fixedHeight_.
  fixedWidth_ = kDefaultThickness;
}

// ---- CControlUI -----------------------------------------------------------------------

const UIChar* CScrollBarUI::ClassName() const {
  return L"ScrollBarUI";
}

void* CScrollBarUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"ScrollBar")) return this;
  return CControlUI::QueryInterfaceByName(name);
}

void CScrollBarUI::SetPos(const RECT& rect, bool invalidate) {
  CControlUI::SetPos(rect, invalidate);
  const CUIRect& rc = pos_;
  const int thickness = horizontal_ ? FixedHeight() : FixedWidth();
  const int length = horizontal_ ? rc.Width() : rc.Height();
  const int shown = (showButton1_ ? 1 : 0) + (showButton2_ ? 1 : 0);
  // track is the length left over after the shown buttons.
  const int track = length - thickness * shown;
  // Parts along the axis, as offsets from the start of the bar.
  int button1End = 0;
  int button2Start = length;
  int thumbStart = 0;
  int thumbEnd = 0;
  bool hasThumb = false;
  // When the buttons leave no more than one thickness there is no thumb, and each shown button
  // takes at most half the bar. Example: a bar 40 long and 16 thick with both buttons has track 8,
  // so each button is 16; a 20-long bar gets buttons of 10.
  if (thickness >= track) {
    const int buttonLength = length / 2 < thickness ? length / 2 : thickness;
    if (showButton1_) button1End = buttonLength;
    if (showButton2_) button2Start = length - buttonLength;
  } else {
    if (showButton1_) button1End = thickness;
    if (showButton2_) button2Start = length - thickness;
    hasThumb = true;
    // A range below 1 means nothing to scroll, so the thumb fills the space between the buttons.
    if (range_ < 1) {
      thumbStart = button1End;
      thumbEnd = button2Start;
    } else {
      // The thumb's share of the track is length/(length+range), at least one thickness, and its
      // start moves over track minus thumb length in proportion to scrollPos_/range_. Example:
      // length 200, thickness 16, range 200, position 100 give track 168, thumb 84, start 42+16 =
      // 58. The 64-bit products keep length*track from overflowing int.
      int thumbLength = static_cast<int>(static_cast<int64_t>(length) * track / (length + range_));
      if (thumbLength < thickness) thumbLength = thickness;
      thumbStart =
          static_cast<int>(static_cast<int64_t>(track - thumbLength) * scrollPos_ / range_) +
          button1End;
      thumbEnd = thumbStart + thumbLength;
      // This keeps the thumb from running past the start of button 2.
      if (thumbEnd > button2Start) {
        thumbEnd = button2Start;
        thumbStart = thumbEnd - thumbLength;
      }
    }
  }
  // Turns offsets along the axis into a rectangle `thickness` thick across it.
  const auto part = [&](int start, int end) {
    // Each part starts at the bar's left or top edge and is always `thickness` across.
    if (horizontal_) return CUIRect(rc.left + start, rc.top, rc.left + end, rc.top + thickness);
    return CUIRect(rc.left, rc.top + start, rc.left + thickness, rc.top + end);
  };
  button1Rect_ = part(0, button1End);
  button2Rect_ = part(button2Start, length);
  // With no thumb the rect is left all zero, which IsRectEmpty treats as empty when painting.
  thumbRect_ = hasThumb ? part(thumbStart, thumbEnd) : CUIRect(0, 0, 0, 0);
}

void CScrollBarUI::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  focused_ = false;
}

void CScrollBarUI::SetEnabled(bool enabled) {
  CControlUI::SetEnabled(enabled);
  if (!enabled) {
    // A disabled bar drops hot, pushed and captured bits, so no part stays pressed when it is
    // enabled again.
    button1State_ = 0;
    button2State_ = 0;
    thumbState_ = 0;
  }
}

void CScrollBarUI::SetFocus() {
  if (owner_ != nullptr) {
    owner_->SetFocus();
  } else {
    CControlUI::SetFocus();
  }
}

void CScrollBarUI::HandleEvent(UIEvent& event) {
  // An event that this call reports as forwarded is not handled here.
  if (ForwardIfMouseDisabled(event, owner_)) return;
  switch (event.type) {
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick:
      if (!IsEnabled()) break;
      // Every enabled press resets the drag and repeat counts and starts the repeat timer,
      // whichever part is hit.
      dragOffset_ = 0;
      repeatCount_ = 0;
      if (manager_ != nullptr) manager_->StartTimer(this, kRepeatTimerId, kRepeatElapse);
      // Buttons step one line at once. A thumb press records the point and position that later
      // drags are measured from. A press on the track pages toward the pointer.
      if (PtInRect(&button1Rect_, event.mouse)) {
        button1State_ |= kStatePushed;
        LineStep(false);
      } else if (PtInRect(&button2Rect_, event.mouse)) {
        button2State_ |= kStatePushed;
        LineStep(true);
      } else if (PtInRect(&thumbRect_, event.mouse)) {
        thumbState_ |= kStateCaptured | kStatePushed;
        pressPoint_ = event.mouse;
        pressScrollPos_ = scrollPos_;
      } else if (IsBeforeThumb(event.mouse)) {
        PageStep(false);
      } else if (IsAfterThumb(event.mouse)) {
        PageStep(true);
      }
      // "scroll" is sent after every enabled press, even one that moved nothing, such as a thumb
      // press.
      SendScroll();
      return;
    case UIEventType::MouseMove:
      // While the thumb is captured, a move only computes dragOffset_; the position is applied on
      // the next repeat tick, so a drag updates at the timer's rate.
      if ((thumbState_ & kStateCaptured) != 0) {
        const int length = horizontal_ ? GetWidth() : GetHeight();
        const int thickness = horizontal_ ? fixedHeight_ : fixedWidth_;
        const int thumbLength = horizontal_ ? thumbRect_.Width() : thumbRect_.Height();
        // Pixels moved become scroll units by range/divisor. Example: range 200, a vertical bar
        // 200 long and 16 thick with an 84 thumb gives divisor 84, so a 42-pixel drag is 100
        // units. A zero divisor keeps the previous offset.
        const int divisor = std::abs(length - 2 * thickness - thumbLength);
        if (divisor != 0) {
          const int moved =
              horizontal_ ? event.mouse.x - pressPoint_.x : event.mouse.y - pressPoint_.y;
          dragOffset_ = static_cast<int>(static_cast<int64_t>(moved) * range_ / divisor);
        }
      } else {
        const bool over = IsEnabled() && PtInRect(&thumbRect_, event.mouse);
        const bool hot = (thumbState_ & kStateHot) != 0;
        // Hot is toggled only when it changes, so moves within the thumb do not repaint.
        if (over != hot) {
          thumbState_ ^= kStateHot;
          Invalidate();
        }
      }
      return;
    case UIEventType::Timer:
      if (event.wParam != kRepeatTimerId) break;
      ++repeatCount_;
      // Each tick of a drag sets the position to the press position plus the offset; with an
      // owner, the other axis keeps the owner's current value.
      if ((thumbState_ & kStateCaptured) != 0) {
        const int target = pressScrollPos_ + dragOffset_;
        if (owner_ != nullptr) {
          const CUISize current = owner_->GetScrollPos();
          owner_->SetScrollPos(
              horizontal_ ? CUISize(target, current.cy) : CUISize(current.cx, target), true);
        } else {
          SetScrollPos(target);
        }
        Invalidate();
        SendScroll();
      } else if ((button1State_ & kStatePushed) != 0) {
        // A held button waits five ticks, about 250 ms at 50 ms, before it starts repeating.
        if (repeatCount_ <= 5) return;
        LineStep(false);
        SendScroll();
      } else if ((button2State_ & kStatePushed) != 0) {
        if (repeatCount_ <= 5) return;
        LineStep(true);
        SendScroll();
      } else {
        // A held track press reads the cursor itself, since a timer event carries no mouse point,
        // and stops paging once the pointer lies within the thumb along the axis.
        if (repeatCount_ <= 5 || manager_ == nullptr) return;
        POINT pointer;
        GetCursorPos(&pointer);
        ScreenToClient(manager_->PaintWindow(), &pointer);
        if (IsBeforeThumb(pointer)) {
          PageStep(false);
        } else if (IsAfterThumb(pointer)) {
          PageStep(true);
        }
        SendScroll();
      }
      return;
    case UIEventType::ButtonUp:
      repeatCount_ = 0;
      dragOffset_ = 0;
      if (manager_ != nullptr) manager_->StopTimer(this, kRepeatTimerId);
      // Only one press is released per button-up: the captured thumb, else button 1, else button
      // 2; the timer stops in every case.
      if ((thumbState_ & kStateCaptured) != 0) {
        thumbState_ &= ~(kStateCaptured | kStatePushed);
      } else if ((button1State_ & kStatePushed) != 0) {
        button1State_ &= ~kStatePushed;
      } else if ((button2State_ & kStatePushed) != 0) {
        button2State_ &= ~kStatePushed;
      }
      Invalidate();
      return;
    case UIEventType::MouseEnter:
      if (!IsEnabled()) break;
      // Entering marks both buttons hot wherever the pointer is; the thumb becomes hot only when
      // the pointer is on it.
      button1State_ |= kStateHot;
      button2State_ |= kStateHot;
      if (PtInRect(&thumbRect_, event.mouse)) thumbState_ |= kStateHot;
      Invalidate();
      return;
    case UIEventType::MouseLeave:
      if (!IsEnabled()) break;
      button1State_ &= ~kStateHot;
      button2State_ &= ~kStateHot;
      thumbState_ &= ~kStateHot;
      Invalidate();
      return;
    // These are consumed here and reach neither the owner nor the base control.
    case UIEventType::ContextMenu:
    case UIEventType::FocusGained:
    case UIEventType::FocusLost:
      return;
    default:
      break;
  }
  // Events not returned above, including presses, enters and leaves on a disabled bar, go to the
  // owner when there is one.
  if (owner_ != nullptr) {
    owner_->HandleEvent(event);
  } else {
    CControlUI::HandleEvent(event);
  }
}

void CScrollBarUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  struct ImageAttribute {
    const UIChar* name;
    void (CScrollBarUI::*setter)(const UIChar*);
  };
  // Twenty image attributes map by name to their setters; the first match is applied and returns.
  static constexpr ImageAttribute kImages[] = {
      {L"button1normalimage", &CScrollBarUI::SetButton1NormalImage},
      {L"button1hotimage", &CScrollBarUI::SetButton1HotImage},
      {L"button1pushedimage", &CScrollBarUI::SetButton1PushedImage},
      {L"button1disabledimage", &CScrollBarUI::SetButton1DisabledImage},
      {L"button2normalimage", &CScrollBarUI::SetButton2NormalImage},
      {L"button2hotimage", &CScrollBarUI::SetButton2HotImage},
      {L"button2pushedimage", &CScrollBarUI::SetButton2PushedImage},
      {L"button2disabledimage", &CScrollBarUI::SetButton2DisabledImage},
      {L"thumbnormalimage", &CScrollBarUI::SetThumbNormalImage},
      {L"thumbhotimage", &CScrollBarUI::SetThumbHotImage},
      {L"thumbpushedimage", &CScrollBarUI::SetThumbPushedImage},
      {L"thumbdisabledimage", &CScrollBarUI::SetThumbDisabledImage},
      {L"railnormalimage", &CScrollBarUI::SetRailNormalImage},
      {L"railhotimage", &CScrollBarUI::SetRailHotImage},
      {L"railpushedimage", &CScrollBarUI::SetRailPushedImage},
      {L"raildisabledimage", &CScrollBarUI::SetRailDisabledImage},
      {L"bknormalimage", &CScrollBarUI::SetBkNormalImage},
      {L"bkhotimage", &CScrollBarUI::SetBkHotImage},
      {L"bkpushedimage", &CScrollBarUI::SetBkPushedImage},
      {L"bkdisabledimage", &CScrollBarUI::SetBkDisabledImage},
  };
  for (const ImageAttribute& image : kImages) {
    if (NameIs(name, image.name)) {
      (this->*image.setter)(value);
      return;
    }
  }
  if (NameIs(name, L"hor")) {
    SetHorizontal(ParseBoolValue(value));
  } else if (NameIs(name, L"linesize")) {
    SetLineSize(ParseIntValue(value));
  } else if (NameIs(name, L"range")) {
    SetScrollRange(ParseIntValue(value));
  } else if (NameIs(name, L"value")) {
    SetScrollPos(ParseIntValue(value));
  } else if (NameIs(name, L"showbutton1")) {
    SetShowButton1(ParseBoolValue(value));
  } else if (NameIs(name, L"showbutton2")) {
    SetShowButton2(ParseBoolValue(value));
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

bool CScrollBarUI::PaintLayers(Canvas& dc, const RECT& /*area*/, CControlUI* /*stop*/) {
  // The disabled bit is synced from IsEnabled before painting so ForState picks disabled pictures.
  for (UINT* state : {&button1State_, &button2State_, &thumbState_}) {
    *state = IsEnabled() ? (*state & ~kStateDisabled) : (*state | kStateDisabled);
  }
  PaintBackgroundColor(dc);
  PaintBackgroundImage(dc);
  PaintBackgroundState(dc);
  if (showButton1_) PaintPart(dc, button1Rect_, button1State_, button1Images_);
  if (showButton2_) PaintPart(dc, button2Rect_, button2State_, button2Images_);
  // The thumb is skipped when the layout left it empty; the grip and border are drawn after it, on
  // top.
  if (!IsRectEmpty(&thumbRect_)) PaintPart(dc, thumbRect_, thumbState_, thumbImages_);
  PaintGrip(dc);
  PaintBorderLines(dc);
  return true;
}

// ---- Scrolling ------------------------------------------------------------------------

void CScrollBarUI::SetHorizontal(bool horizontal) {
  if (horizontal_ == horizontal) return;
  horizontal_ = horizontal;
  // The thickness moves to the new axis only when that axis has no fixed size. Example: a default
  // vertical bar (width 16, height 0) turned horizontal gets height 16 and width 0.
  if (horizontal_ && fixedHeight_ == 0) {
    fixedWidth_ = 0;
    fixedHeight_ = kDefaultThickness;
  } else if (!horizontal_ && fixedWidth_ == 0) {
    fixedHeight_ = 0;
    fixedWidth_ = kDefaultThickness;
  }
  // The owner is asked to lay out again when there is one, else the parent.
  if (owner_ != nullptr) {
    owner_->RequestLayout();
  } else {
    RequestParentLayout();
  }
}

void CScrollBarUI::SetScrollRange(int range) {
  if (range_ == range) return;
  range_ = range < 0 ? 0 : range;
  // Laying out again with the current rect moves the thumb to match the new range and position.
  if (scrollPos_ > range_) scrollPos_ = range_;
  SetPos(pos_, true);
}

void CScrollBarUI::SetScrollPos(int pos) {
  if (scrollPos_ == pos) return;
  scrollPos_ = pos < 0 ? 0 : (pos > range_ ? range_ : pos);
  SetPos(pos_, true);
}

void CScrollBarUI::SetShowButton1(bool show) {
  showButton1_ = show;
  SetPos(pos_, true);
}

void CScrollBarUI::SetShowButton2(bool show) {
  showButton2_ = show;
  SetPos(pos_, true);
}

void CScrollBarUI::LineStep(bool forward) {
  if (owner_ == nullptr) {
    // Without an owner the step goes through SetScrollPos and is clamped there; with one, the
    // owner's line calls scroll and lineSize_ is not used.
    SetScrollPos(forward ? scrollPos_ + lineSize_ : scrollPos_ - lineSize_);
  } else if (horizontal_) {
    forward ? owner_->LineRight() : owner_->LineLeft();
  } else {
    forward ? owner_->LineDown() : owner_->LineUp();
  }
}

void CScrollBarUI::PageStep(bool forward) {
  if (owner_ == nullptr) {
    // Without an owner a page is the bar's own length along its axis.
    const int page = horizontal_ ? GetWidth() : GetHeight();
    SetScrollPos(forward ? scrollPos_ + page : scrollPos_ - page);
  } else if (horizontal_) {
    forward ? owner_->PageRight() : owner_->PageLeft();
  } else {
    forward ? owner_->PageDown() : owner_->PageUp();
  }
}

bool CScrollBarUI::IsBeforeThumb(POINT point) const {
  // Only the coordinate along the axis is tested; the pointer's position across the bar does not
  // matter.
  return horizontal_ ? point.x < thumbRect_.left : point.y < thumbRect_.top;
}

bool CScrollBarUI::IsAfterThumb(POINT point) const {
  // Both tests are false while the point lies within the thumb's span along the axis.
  return horizontal_ ? point.x >= thumbRect_.right : point.y >= thumbRect_.bottom;
}

void CScrollBarUI::SendScroll() {
  if (manager_ != nullptr) manager_->SendNotification(this, L"scroll");
}

// ---- Images ---------------------------------------------------------------------------

void CScrollBarUI::StoreImage(CUIString& field, const UIChar* image) {
  // A null image compares as empty, and an unchanged value returns without a repaint.
  if (field == (image == nullptr ? L"" : image)) return;
  field = image;
  Invalidate();
}

void CScrollBarUI::SetBkNormalImage(const UIChar* image) {
  StoreImage(bkImages_.normal, image);
}
void CScrollBarUI::SetBkHotImage(const UIChar* image) {
  StoreImage(bkImages_.hot, image);
}
void CScrollBarUI::SetBkPushedImage(const UIChar* image) {
  StoreImage(bkImages_.pushed, image);
}
void CScrollBarUI::SetBkDisabledImage(const UIChar* image) {
  StoreImage(bkImages_.disabled, image);
}
void CScrollBarUI::SetButton1NormalImage(const UIChar* image) {
  StoreImage(button1Images_.normal, image);
}
void CScrollBarUI::SetButton1HotImage(const UIChar* image) {
  StoreImage(button1Images_.hot, image);
}
void CScrollBarUI::SetButton1PushedImage(const UIChar* image) {
  StoreImage(button1Images_.pushed, image);
}
void CScrollBarUI::SetButton1DisabledImage(const UIChar* image) {
  StoreImage(button1Images_.disabled, image);
}
void CScrollBarUI::SetButton2NormalImage(const UIChar* image) {
  StoreImage(button2Images_.normal, image);
}
void CScrollBarUI::SetButton2HotImage(const UIChar* image) {
  StoreImage(button2Images_.hot, image);
}
void CScrollBarUI::SetButton2PushedImage(const UIChar* image) {
  StoreImage(button2Images_.pushed, image);
}
void CScrollBarUI::SetButton2DisabledImage(const UIChar* image) {
  StoreImage(button2Images_.disabled, image);
}
void CScrollBarUI::SetThumbNormalImage(const UIChar* image) {
  StoreImage(thumbImages_.normal, image);
}
void CScrollBarUI::SetThumbHotImage(const UIChar* image) {
  StoreImage(thumbImages_.hot, image);
}
void CScrollBarUI::SetThumbPushedImage(const UIChar* image) {
  StoreImage(thumbImages_.pushed, image);
}
void CScrollBarUI::SetThumbDisabledImage(const UIChar* image) {
  StoreImage(thumbImages_.disabled, image);
}
void CScrollBarUI::SetRailNormalImage(const UIChar* image) {
  StoreImage(railImages_.normal, image);
}
void CScrollBarUI::SetRailHotImage(const UIChar* image) {
  StoreImage(railImages_.hot, image);
}
void CScrollBarUI::SetRailPushedImage(const UIChar* image) {
  StoreImage(railImages_.pushed, image);
}
void CScrollBarUI::SetRailDisabledImage(const UIChar* image) {
  StoreImage(railImages_.disabled, image);
}

// ---- Painting -------------------------------------------------------------------------

void CScrollBarUI::PaintBackgroundState(Canvas& dc) {
  // The background picture follows the thumb's state; when that picture is missing or fails to
  // draw, the normal one is drawn.
  const CUIString* image = bkImages_.ForState(thumbState_);
  if (image != nullptr && !image->IsEmpty() && DrawImage(dc, image->Data())) return;
  if (!bkImages_.normal.IsEmpty()) DrawImage(dc, bkImages_.normal.Data());
}

void CScrollBarUI::PaintPart(Canvas& dc, const CUIRect& part, UINT state,
                             const PartImages& images) {
  // partModify_ is shared scratch text, formatted again for each part before drawing.
  FormatPartModify(part);
  const CUIString* image = images.ForState(state);
  bool drawn =
      image != nullptr && !image->IsEmpty() && DrawImage(dc, image->Data(), partModify_.Data());
  if (!drawn && !images.normal.IsEmpty()) {
    drawn = DrawImage(dc, images.normal.Data(), partModify_.Data());
  }
  // The plain frame appears only when no picture was drawn.
  if (!drawn) CRenderer::DrawRectFrame(dc, part, Scale(kPlainPartFrame), kPlainPartColor);
}

void CScrollBarUI::PaintGrip(Canvas& dc) {
  if (IsRectEmpty(&thumbRect_)) return;
  const CUIString* image = railImages_.ForState(thumbState_);
  if (image == nullptr || image->IsEmpty()) image = &railImages_.normal;
  if (image->IsEmpty()) return;
  // The grip is one thickness long, centred on the thumb along the axis. Example: a vertical thumb
  // from 58 to 142 in a bar 16 wide gets a grip from 92 to 108.
  CUIRect grip = thumbRect_;
  if (horizontal_) {
    const int thickness = fixedHeight_;
    grip.left = (thumbRect_.left + thumbRect_.right) / 2 - thickness / 2;
    grip.right = grip.left + thickness;
  } else {
    const int thickness = fixedWidth_;
    grip.top = (thumbRect_.top + thumbRect_.bottom) / 2 - thickness / 2;
    grip.bottom = grip.top + thickness;
  }
  FormatPartModify(grip);
  DrawImage(dc, image->Data(), partModify_.Data());
}

// A dest modifier is drawn as given, in the window's pixels (images do not scale it).
void CScrollBarUI::FormatPartModify(const RECT& part) {
  // Example: a part at (10,30)-(26,46) in a bar whose pos_ starts at (10,20) gives
  // dest='0,10,16,26'.
  partModify_.Format(L"dest='%d,%d,%d,%d'", part.left - pos_.left, part.top - pos_.top,
                     part.right - pos_.left, part.bottom - pos_.top);
}

}  // namespace Nimbo
