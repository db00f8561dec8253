/*
 * Turns mouse and keyboard input into state bits in buttonState_ and into activation. A press
 * captures the pointer and dragging out un-presses the button. Releasing inside, or pressing Space
 * or Enter, calls Activate, which sends "click" and may select a page on a tab layout found by
 * name. Painting reads the same bits to choose the background colour, state image, hot foreground
 * image and text colour, each falling back to the label's own when unset. A horizontal strip
 * image, together with its state count, is cut during painting into normal, hot, pushed and
 * disabled image descriptions.
 */
#include "ui/controls/button.h"

#include "ui/base/win_constants.h"
#include "ui/controls/tab_layout.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/window_api.h"
#include "ui/render/image_description.h"
#include "ui/render/image_info.h"
#include "ui/render/renderer.h"

namespace Nimbo {

CButtonUI::CButtonUI() {
  textStyle_ = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
}

const UIChar* CButtonUI::ClassName() const {
  return L"ButtonUI";
}

void* CButtonUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"Button")) return this;
  return CLabelUI::QueryInterfaceByName(name);
}

UINT CButtonUI::ControlFlags() const {
  return (IsEnabled() ? kControlFlagSetCursor : 0) |
         (IsKeyboardEnabled() ? kControlFlagTabStop : 0);
}

bool CButtonUI::Activate() {
  // When the base refuses activation, nothing is sent.
  if (!CControlUI::Activate()) return false;
  if (manager_ != nullptr) {
    manager_->SendNotification(this, L"click");
    // Both a name and an index are needed; the index starts at -1, which leaves the button
    // unbound.
    if (!bindTabLayoutName_.IsEmpty() && bindTabIndex_ >= 0) {
      // The tab layout is looked up by name on each activation. A missing control, or one that is
      // not a tab layout, is skipped silently.
      CControlUI* control = manager_->ControlByName(bindTabLayoutName_.Data());
      auto* tabs = control != nullptr
                       ? static_cast<CTabLayoutUI*>(control->QueryInterfaceByName(L"TabLayout"))
                       : nullptr;
      if (tabs != nullptr) tabs->SelectItem(bindTabIndex_);
    }
  }
  return true;
}

void CButtonUI::SetEnabled(bool enabled) {
  CControlUI::SetEnabled(enabled);
  if (!IsEnabled()) buttonState_ = 0;
}

void CButtonUI::HandleEvent(UIEvent& event) {
  if (ForwardIfMouseDisabled(event, parent_)) return;
  switch (event.type) {
    case UIEventType::FocusGained:
    case UIEventType::FocusLost:
      Invalidate();
      break;
    case UIEventType::KeyDown:
      // Space and Enter activate only while keyboard input is enabled, and the label never sees
      // them then.
      if (IsKeyboardEnabled() && (event.key == VK_SPACE || event.key == VK_RETURN)) {
        Activate();
        return;
      }
      break;
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick:
      // The press both shows the button pushed and captures it, so later moves and the release are
      // tracked even outside. Presses outside, or while disabled, are also kept from the label.
      if (PtInRect(&pos_, event.mouse) && IsEnabled()) {
        buttonState_ |= kButtonPushed | kButtonCaptured;
        Invalidate();
      }
      return;
    case UIEventType::MouseMove:
      // While captured, the pushed bit follows the pointer, so dragging out un-presses the button
      // and dragging back presses it again.
      if ((buttonState_ & kButtonCaptured) != 0) {
        if (PtInRect(&pos_, event.mouse)) {
          buttonState_ |= kButtonPushed;
        } else {
          buttonState_ &= ~kButtonPushed;
        }
        Invalidate();
      }
      return;
    case UIEventType::ButtonUp:
      if ((buttonState_ & kButtonCaptured) != 0) {
        buttonState_ &= ~(kButtonPushed | kButtonCaptured);
        Invalidate();
        // The bits are cleared and a repaint is requested before Activate runs, and a release
        // outside the button gives no click.
        if (PtInRect(&pos_, event.mouse)) Activate();
      }
      return;
    case UIEventType::MouseEnter:
      // Enter and leave still fall through to the label after the hot bit changes.
      if (IsEnabled()) {
        buttonState_ |= kButtonHot;
        Invalidate();
      }
      break;
    case UIEventType::MouseLeave:
      if (IsEnabled()) {
        buttonState_ &= ~kButtonHot;
        Invalidate();
      }
      break;
    case UIEventType::ContextMenu:
      if (UsesContextMenu() && manager_ != nullptr) {
        // The "menu" notification carries the event's wParam and lParam, and the event is never
        // passed on.
        manager_->SendNotification(this, L"menu", event.wParam, event.lParam);
      }
      return;
    default:
      break;
  }
  CLabelUI::HandleEvent(event);
}

void CButtonUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (NameIs(name, L"normalimage")) {
    SetNormalImage(value);
  } else if (NameIs(name, L"hotimage")) {
    SetHotImage(value);
  } else if (NameIs(name, L"pushedimage")) {
    SetPushedImage(value);
  } else if (NameIs(name, L"focusedimage")) {
    SetFocusedImage(value);
  } else if (NameIs(name, L"disabledimage")) {
    SetDisabledImage(value);
  } else if (NameIs(name, L"hotforeimage")) {
    SetHotForeImage(value);
  } else if (NameIs(name, L"stateimage")) {
    SetStateImage(value);
  } else if (NameIs(name, L"statecount")) {
    SetStateCount(ParseIntValue(value));
  } else if (NameIs(name, L"bindtabindex")) {
    const int index = ParseIntValue(value);
    // A negative index is ignored and keeps the previous binding.
    if (index >= 0) bindTabIndex_ = index;
  } else if (NameIs(name, L"bindtablayoutname")) {
    bindTabLayoutName_ = value;
  } else if (NameIs(name, L"hotbkcolor")) {
    hotBkColor_ = ParseColorValue(value);
  } else if (NameIs(name, L"pushedbkcolor")) {
    pushedBkColor_ = ParseColorValue(value);
  } else if (NameIs(name, L"hottextcolor")) {
    hotTextColor_ = ParseColorValue(value);
  } else if (NameIs(name, L"pushedtextcolor")) {
    pushedTextColor_ = ParseColorValue(value);
  } else if (NameIs(name, L"focusedtextcolor")) {
    focusedTextColor_ = ParseColorValue(value);
  } else {
    CLabelUI::SetAttribute(name, value);
  }
}

// ---- Painting ---------------------------------------------------------------------------

void CButtonUI::PaintBackgroundColor(Canvas& dc) {
  // A colour of 0 means unset. Pushed takes precedence over hot, and otherwise the label paints
  // its own background.
  DWORD color = 0;
  if ((buttonState_ & kButtonPushed) != 0) {
    color = pushedBkColor_;
  } else if ((buttonState_ & kButtonHot) != 0) {
    color = hotBkColor_;
  }
  if (color != 0) {
    CRenderer::FillColor(dc, paintRect_, ApplyHslShift(color));
    return;
  }
  CLabelUI::PaintBackgroundColor(dc);
}

bool CButtonUI::CutStatePictures(const CUIString& strip, int count, CUIString* normal,
                                 CUIString* hot, CUIString* pushed, CUIString* disabled) {
  // On failure the output strings are left untouched.
  if (manager_ == nullptr || count <= 0) return false;
  ImageDescription record;
  CRenderer::ParseImageDescription(record, strip.Data(), nullptr);
  const ImageInfo* image = manager_->ImageByNameOrLoad(
      record.imageName.Data(), record.resType.IsEmpty() ? nullptr : record.resType.Data(),
      record.mask, nullptr);
  if (image == nullptr || image->width <= 0 || image->height <= 0) return false;
  // This is integer division. Example: a 203-pixel strip with count 4 gives 50-pixel pictures;
  // picture k takes x from k*50 to (k+1)*50, and the last 3 pixels are unused.
  const int width = image->width / count;
  auto picture = [&](int k) {
    CUIString description;
    // Each description reuses the strip's resource, resource type and dest, and changes only the
    // source rectangle.
    description.Format(L"res='%ls' restype='%ls' dest='%d,%d,%d,%d' source='%d,%d,%d,%d'",
                       record.imageName.Data(), record.resType.Data(), record.dest.left,
                       record.dest.top, record.dest.right, record.dest.bottom, k * width, 0,
                       (k + 1) * width, image->height);
    return description;
  };
  *normal = picture(0);
  // With two pictures the second serves for both hot and pushed; a third, when present, replaces
  // pushed.
  if (count > 1) {
    *hot = picture(1);
    *pushed = picture(1);
  }
  if (count > 2) *pushed = picture(2);
  // The disabled picture needs a fourth picture and a non-null target.
  if (count > 3 && disabled != nullptr) *disabled = picture(3);
  return true;
}

void CButtonUI::PaintStateImages(Canvas& dc) {
  // Cutting happens only while the normal image is empty, so once it succeeds it is not redone at
  // every paint. A failed cut leaves the normal image empty, and the cut is tried again at the
  // next paint.
  if (!stateImage_.IsEmpty() && stateCount_ > 0 && normalImage_.IsEmpty()) {
    CutStatePictures(stateImage_, stateCount_, &normalImage_, &hotImage_, &pushedImage_,
                     &disabledImage_);
  }
  // The focus and disabled bits are refreshed from the control at every paint rather than kept up
  // by events.
  buttonState_ = IsFocused() ? (buttonState_ | kButtonFocused) : (buttonState_ & ~kButtonFocused);
  buttonState_ = IsEnabled() ? (buttonState_ & ~kButtonDisabled) : (buttonState_ | kButtonDisabled);
  if (manager_ != nullptr && manager_->PaintWindow() != nullptr &&
      !IsWindowEnabled(manager_->PaintWindow())) {
    buttonState_ &= kButtonDisabled;
  }

  const CUIString* image = nullptr;
  // The order of preference is disabled, pushed, hot, focused. An empty choice, or a draw that
  // fails, falls back to the normal image.
  if ((buttonState_ & kButtonDisabled) != 0) {
    image = &disabledImage_;
  } else if ((buttonState_ & kButtonPushed) != 0) {
    image = &pushedImage_;
  } else if ((buttonState_ & kButtonHot) != 0) {
    image = &hotImage_;
  } else if ((buttonState_ & kButtonFocused) != 0) {
    image = &focusedImage_;
  }
  if (image != nullptr && !image->IsEmpty() && DrawImage(dc, image->Data())) return;
  if (!normalImage_.IsEmpty()) DrawImage(dc, normalImage_.Data());
}

void CButtonUI::PaintForegroundImage(Canvas& dc) {
  // The hot foreground image shows only while the button is hot and not pushed. It falls back to
  // the label's when empty or not drawn.
  if ((buttonState_ & kButtonHot) != 0 && (buttonState_ & kButtonPushed) == 0 &&
      !hotForeImage_.IsEmpty() && DrawImage(dc, hotForeImage_.Data())) {
    return;
  }
  CLabelUI::PaintForegroundImage(dc);
}

DWORD CButtonUI::StateTextColor() const {
  // A zero colour counts as unset and falls through to the next state, ending at the enabled or
  // disabled text colour.
  if ((buttonState_ & kButtonPushed) != 0 && pushedTextColor_ != 0) return pushedTextColor_;
  if ((buttonState_ & kButtonHot) != 0 && hotTextColor_ != 0) return hotTextColor_;
  if ((buttonState_ & kButtonFocused) != 0 && focusedTextColor_ != 0) return focusedTextColor_;
  return IsEnabled() ? textColor_ : disabledTextColor_;
}

void CButtonUI::PaintTextLayer(Canvas& dc) {
  // Default colours are taken before the state colour is chosen, and the text is inset from pos_
  // by the scaled text padding.
  TakeDefaultColors();
  DrawLabelText(dc, InsetBy(pos_, ScaleRect(textPadding_)), StateTextColor());
}

// ---- Images -----------------------------------------------------------------------------

const CUIString& CButtonUI::GetNormalImage() const {
  return normalImage_;
}
void CButtonUI::SetNormalImage(const UIChar* image) {
  normalImage_ = image;
  Invalidate();
}
const CUIString& CButtonUI::GetHotImage() const {
  return hotImage_;
}
void CButtonUI::SetHotImage(const UIChar* image) {
  hotImage_ = image;
  Invalidate();
}
const CUIString& CButtonUI::GetPushedImage() const {
  return pushedImage_;
}
void CButtonUI::SetPushedImage(const UIChar* image) {
  pushedImage_ = image;
  Invalidate();
}
const CUIString& CButtonUI::GetFocusedImage() const {
  return focusedImage_;
}
void CButtonUI::SetFocusedImage(const UIChar* image) {
  focusedImage_ = image;
  Invalidate();
}
const CUIString& CButtonUI::GetDisabledImage() const {
  return disabledImage_;
}
void CButtonUI::SetDisabledImage(const UIChar* image) {
  disabledImage_ = image;
  Invalidate();
}
const CUIString& CButtonUI::GetHotForeImage() const {
  return hotForeImage_;
}
void CButtonUI::SetHotForeImage(const UIChar* image) {
  hotForeImage_ = image;
  Invalidate();
}
const CUIString& CButtonUI::GetStateImage() const {
  return stateImage_;
}
void CButtonUI::SetStateImage(const UIChar* image) {
  normalImage_.Clear();
  stateImage_ = image;
  Invalidate();
}

void CButtonUI::SetStateCount(int count) {
  // The count is stored without a check; a count of 0 or less stops any cutting.
  stateCount_ = count;
  Invalidate();
}

}  // namespace Nimbo
