/*
 * Turns pointer, wheel and key input into values for the inherited progress range and draws a
 * thumb over the progress foreground. A press jumps the value to the pointer and captures the
 * thumb, and moves made while captured follow the pointer. The release commits through SetValue
 * and sends "valuechanged" only if the value differs from the one stored at the press.
 * TravelLength is shared by ThumbRect, which draws the thumb, and ValueAtPoint, which maps the
 * pointer to a value, so both agree on the thumb's geometry. thumbState_ holds the button.h hot,
 * pushed and captured bits, which pick the thumb image or fill.
 */
#include "ui/controls/slider.h"

#include <algorithm>
#include <cmath>

#include "ui/base/canvas.h"
#include "ui/base/win_constants.h"
#include "ui/controls/button.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

// The wheel event's wParam: 0 away from the user, 1 towards.
constexpr WPARAM kWheelUp = 0;

// Fallback colours of the drawn thumb: the normal, hot and pushed fills and the frame, used when
// no thumb image is set or the image fails to draw.
constexpr DWORD kThumbFill = 0xFFFBFBFB;
constexpr DWORD kThumbHotFill = 0xFFE8F1FB;
constexpr DWORD kThumbPushedFill = 0xFFCFDDEE;
constexpr DWORD kThumbFrame = 0xFF6F7A86;

}  // namespace

CSliderUI::CSliderUI() = default;

const UIChar* CSliderUI::ClassName() const {
  return L"SliderUI";
}

void* CSliderUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"Slider")) return this;
  return CProgressUI::QueryInterfaceByName(name);
}

UINT CSliderUI::ControlFlags() const {
  return IsEnabled() ? (kControlFlagSetCursor | kControlFlagTabStop) : 0;
}

void CSliderUI::SetEnabled(bool enabled) {
  CProgressUI::SetEnabled(enabled);
  // Dropping the hot, pushed and captured bits makes a disabled thumb draw in its plain look, and
  // a later ButtonUp, which checks the captured bit, commits nothing.
  if (!IsEnabled()) thumbState_ = 0;
}

void CSliderUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  // An empty string stands in for a missing value, so the parsers and setters below receive a
  // string.
  if (value == nullptr) value = L"";
  if (NameIs(name, L"thumbimage")) {
    SetThumbImage(value);
  } else if (NameIs(name, L"thumbhotimage")) {
    SetThumbHotImage(value);
  } else if (NameIs(name, L"thumbpushedimage")) {
    SetThumbPushedImage(value);
  } else if (NameIs(name, L"thumbsize")) {
    SetThumbSize(ParseSizeValue(value));
  } else if (NameIs(name, L"step")) {
    SetChangeStep(ParseIntValue(value));
  } else if (NameIs(name, L"sendmove")) {
    SetSendMove(ParseBoolValue(value));
  } else {
    CProgressUI::SetAttribute(name, value);
  }
}

void CSliderUI::HandleEvent(UIEvent& event) {
  if (ForwardIfMouseDisabled(event, parent_)) return;
  switch (event.type) {
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick:
      if (!IsEnabled()) break;
      // Remembered so the release sends "valuechanged" only when the drag ends on a different
      // value; pressing at 40 from 30 and dragging back to 30 sends nothing on release.
      valueAtPress_ = value_;
      thumbState_ |= kButtonPushed | kButtonCaptured;
      // A press moves the value straight to the pointer rather than only grabbing the thumb; moves
      // notify only when sendmove is set.
      ChangeValue(ValueAtPoint(event.mouse), sendMove_ ? L"movevaluechanged" : nullptr);
      Invalidate();
      return;
    case UIEventType::MouseMove:
      if ((thumbState_ & kButtonCaptured) != 0) {
        ChangeValue(ValueAtPoint(event.mouse), sendMove_ ? L"movevaluechanged" : nullptr);
      }
      return;
    case UIEventType::ButtonUp:
      if ((thumbState_ & kButtonCaptured) != 0) {
        thumbState_ &= ~(kButtonPushed | kButtonCaptured);
        // SetValue rather than ChangeValue, because the release's notification depends on the
        // value at the press, not on the last move.
        SetValue(ValueAtPoint(event.mouse));
        Invalidate();
        if (value_ != valueAtPress_ && manager_ != nullptr) {
          manager_->SendNotification(this, L"valuechanged");
        }
      }
      return;
    case UIEventType::ScrollWheel:
      // A wParam of 0 steps up; any other value steps down.
      if (IsEnabled()) StepBy(event.wParam == kWheelUp ? 1 : -1);
      return;
    case UIEventType::KeyDown:
      // When disabled, or for a key not handled below, the event goes on to CProgressUI.
      if (!IsEnabled()) break;
      switch (event.key) {
        case VK_LEFT:
        case VK_DOWN:
          StepBy(-1);
          return;
        case VK_RIGHT:
        case VK_UP:
          StepBy(1);
          return;
        case VK_HOME:
          ChangeValue(min_, L"valuechanged");
          return;
        case VK_END:
          ChangeValue(max_, L"valuechanged");
          return;
        case VK_PRIOR:
        case VK_NEXT: {
          // A tenth of the range, at least 1, taken in 64 bits so max_ - min_ cannot overflow;
          // with range 0..25 the page is 2, and Page Up from 24 gives 26, clamped to 25.
          const int page = std::max(1, static_cast<int>((static_cast<int64_t>(max_) - min_) / 10));
          const int64_t target =
              static_cast<int64_t>(value_) + (event.key == VK_PRIOR ? page : -page);
          ChangeValue(static_cast<int>(std::clamp<int64_t>(target, min_, max_)), L"valuechanged");
          return;
        }
        default:
          break;
      }
      break;
    case UIEventType::MouseEnter:
      if (IsEnabled()) {
        thumbState_ |= kButtonHot;
        Invalidate();
      }
      return;
    case UIEventType::MouseLeave:
      // Cleared even when disabled, so the hot look does not outlast the pointer.
      thumbState_ &= ~kButtonHot;
      Invalidate();
      return;
    case UIEventType::FocusGained:
    case UIEventType::FocusLost:
      Invalidate();
      // Repainted for the focus look, then still passed to the base handler.
      break;
    default:
      break;
  }
  CProgressUI::HandleEvent(event);
}

void CSliderUI::ChangeValue(int value, const UIChar* notification) {
  // value_ is compared after SetValue, so a request that leaves it unchanged sends no
  // notification.
  const int old = value_;
  SetValue(value);
  if (value_ != old && notification != nullptr && manager_ != nullptr) {
    manager_->SendNotification(this, notification);
  }
}

void CSliderUI::StepBy(int steps) {
  // Worked in 64 bits so a large step cannot overflow before clamping; value 8, step 5 and max 10
  // give 13, clamped to 10.
  const int64_t target = static_cast<int64_t>(value_) + static_cast<int64_t>(steps) * step_;
  ChangeValue(static_cast<int>(std::clamp<int64_t>(target, min_, max_)), L"valuechanged");
}

void CSliderUI::SetChangeStep(int step) {
  // Zero and negative steps become 1, so the wheel and arrow keys cannot stall on a step of 0.
  step_ = std::max(step, 1);
}

CUISize CSliderUI::GetThumbSize() const {
  return ScaleSize(thumbSize_);
}

void CSliderUI::SetThumbSize(SIZE size) {
  // Negative extents become 0; the stored size is unscaled, and GetThumbSize scales it.
  thumbSize_ = CUISize(std::max(size.cx, 0), std::max(size.cy, 0));
  Invalidate();
}

void CSliderUI::SetThumbImage(const UIChar* image) {
  thumbImage_ = image;
  Invalidate();
}

void CSliderUI::SetThumbHotImage(const UIChar* image) {
  thumbHotImage_ = image;
  Invalidate();
}

void CSliderUI::SetThumbPushedImage(const UIChar* image) {
  thumbPushedImage_ = image;
  Invalidate();
}

int CSliderUI::TravelLength() const {
  const CUISize thumb = GetThumbSize();
  // The extent along the slide axis less the thumb length, floored at 0; a 110-wide horizontal
  // slider with a 10-wide thumb travels 100.
  return std::max(0, horizontal_ ? pos_.Width() - thumb.cx : pos_.Height() - thumb.cy);
}

CUIRect CSliderUI::ThumbRect() const {
  const CUISize thumb = GetThumbSize();
  // Travel scaled by ValueFraction and rounded; with travel 100 and fraction 0.25 the thumb sits
  // 25 from its start.
  const int travelled = static_cast<int>(std::lround(TravelLength() * ValueFraction()));
  if (horizontal_) {
    const int left = pos_.left + travelled;
    // Horizontal thumbs move right from the left edge and are centred vertically.
    const int top = pos_.top + (pos_.Height() - thumb.cy) / 2;
    return CUIRect(left, top, left + thumb.cx, top + thumb.cy);
  }
  // Vertical thumbs move up from the bottom edge, so min_ is at the bottom.
  const int bottom = pos_.bottom - travelled;
  const int left = pos_.left + (pos_.Width() - thumb.cx) / 2;
  return CUIRect(left, bottom - thumb.cy, left + thumb.cx, bottom);
}

int CSliderUI::ValueAtPoint(POINT point) const {
  const int travel = TravelLength();
  if (travel <= 0) return min_;
  const CUISize thumb = GetThumbSize();
  // Distance of the pointer past the thumb's middle at its start position, measured rightwards or
  // upwards, the inverse of ThumbRect.
  const int along =
      horizontal_ ? point.x - pos_.left - thumb.cx / 2 : pos_.bottom - thumb.cy / 2 - point.y;
  // Horizontal, left 0, width 110, thumb 10, range 0..50: x 55 gives along 50, fraction 0.5 and
  // value 25; points beyond either end clamp to min_ or max_.
  const double fraction = std::clamp(static_cast<double>(along) / travel, 0.0, 1.0);
  // Computed in double so the range cannot overflow; the rounded result is clamped again to [min_,
  // max_].
  const double value = min_ + fraction * (static_cast<double>(max_) - min_);
  return static_cast<int>(
      std::clamp(std::lround(value), static_cast<long>(min_), static_cast<long>(max_)));
}

CUIRect CSliderUI::ValueRect() const {
  const CUIRect thumb = ThumbRect();
  CUIRect part = pos_;
  if (horizontal_) {
    // The filled part ends at the thumb's middle; vertically it fills from the bottom up to that
    // point.
    part.right = (thumb.left + thumb.right) / 2;
  } else {
    part.top = (thumb.top + thumb.bottom) / 2;
  }
  return part;
}

void CSliderUI::PaintForegroundImage(Canvas& dc) {
  // The progress foreground is painted first, so the thumb lands on top of it.
  CProgressUI::PaintForegroundImage(dc);
  const CUIRect thumb = ThumbRect();
  const CUIString* image = &thumbImage_;
  // Pushed takes priority over hot; a state without its own image uses the normal one.
  if ((thumbState_ & kButtonPushed) != 0 && !thumbPushedImage_.IsEmpty()) {
    image = &thumbPushedImage_;
  } else if ((thumbState_ & kButtonHot) != 0 && !thumbHotImage_.IsEmpty()) {
    image = &thumbHotImage_;
  }
  if (!image->IsEmpty()) {
    CUIString dest;
    // The destination is given relative to the control's top-left corner.
    dest.Format(L"dest='%d,%d,%d,%d'", thumb.left - pos_.left, thumb.top - pos_.top,
                thumb.right - pos_.left, thumb.bottom - pos_.top);
    // A failed draw falls through to the plain box.
    if (DrawImage(dc, image->Data(), dest.Data())) return;
  }
  DWORD fill = kThumbFill;
  if ((thumbState_ & kButtonPushed) != 0) {
    fill = kThumbPushedFill;
  } else if ((thumbState_ & kButtonHot) != 0) {
    fill = kThumbHotFill;
  }
  CRenderer::FillColor(dc, thumb, fill);
  // A frame one pixel wide, scaled for DPI.
  CRenderer::DrawRectFrame(dc, thumb, Scale(1), kThumbFrame);
}

}  // namespace Nimbo
