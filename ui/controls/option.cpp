/*
 * COptionUI is a button with a selected state. Options sharing a non-empty group are registered
 * with the paint manager under that name, and selecting one deselects the rest. Select runs
 * StoreSelection (stops when unchanged), then SettleGroup (deselects siblings, decides on
 * notifying), then sends "selectchanged"; CCheckBoxUI reuses both steps, adds the state to its
 * notification and can toggle on a press. While selected, painting uses the selected background,
 * images, foreground and text colour.
 */
#include "ui/controls/option.h"

#include "ui/core/attribute_values.h"
#include "ui/core/ptr_vector.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/window_api.h"
#include "ui/render/renderer.h"

namespace Nimbo {

COptionUI::COptionUI() = default;

COptionUI::~COptionUI() {
  // Removes this option from the group's list before it is destroyed.
  if (!group_.IsEmpty() && manager_ != nullptr) {
    manager_->RemoveFromOptionGroup(group_.Data(), this);
  }
}

const UIChar* COptionUI::ClassName() const {
  return L"OptionUI";
}

void* COptionUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"Option")) return this;
  return CButtonUI::QueryInterfaceByName(name);
}

void COptionUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  CButtonUI::SetManager(manager, parent, init);
  // Registers only on the init pass, for a group set before the manager arrived.
  if (init && manager_ != nullptr && !group_.IsEmpty()) {
    manager_->AddToOptionGroup(group_.Data(), this);
  }
}

void COptionUI::SetGroup(const UIChar* group) {
  // Null counts as empty; an unchanged group is left alone, so nothing registers twice.
  if (group_ == (group == nullptr ? L"" : group)) return;
  if (!group_.IsEmpty() && manager_ != nullptr) {
    manager_->RemoveFromOptionGroup(group_.Data(), this);
  }
  group_ = group;
  if (!group_.IsEmpty() && manager_ != nullptr) manager_->AddToOptionGroup(group_.Data(), this);
}

bool COptionUI::StoreSelection(bool selected) {
  // False when unchanged, so Select neither notifies nor touches the group again; the
  // kButtonSelected bit follows selected_.
  if (selected_ == selected) return false;
  selected_ = selected;
  buttonState_ = selected ? (buttonState_ | kButtonSelected) : (buttonState_ & ~kButtonSelected);
  return true;
}

bool COptionUI::SettleGroup(bool selected) {
  // Ungrouped options always notify. A grouped option notifies only when selected, so siblings
  // deselected below send nothing themselves. Callers pass here only with a manager.
  if (group_.IsEmpty()) return true;
  if (!selected) return false;
  CPtrVector* members = manager_->OptionGroup(group_.Data());
  for (int i = 0; members != nullptr && i < members->Count(); ++i) {
    auto* other = static_cast<COptionUI*>(members->At(i));
    if (other != this) other->Select(false);
  }
  return true;
}

void COptionUI::Select(bool selected) {
  if (!StoreSelection(selected)) return;
  // The state is stored even without a manager; only the notification needs one.
  if (manager_ != nullptr && SettleGroup(selected)) {
    manager_->SendNotification(this, L"selectchanged");
  }
  Invalidate();
}

const CUIString& COptionUI::GetSelectedStateImage() const {
  return selectedStateImage_;
}

void COptionUI::SetSelectedStateImage(const UIChar* image) {
  selectedStateImage_ = image;
  Invalidate();
}

bool COptionUI::Activate() {
  if (!CButtonUI::Activate()) return false;
  // A grouped option only selects on activation; an ungrouped one toggles.
  Select(group_.IsEmpty() ? !selected_ : true);
  return true;
}

void COptionUI::SetEnabled(bool enabled) {
  CControlUI::SetEnabled(enabled);
  // Disabling drops the hot and pushed bits, keeping just the selected one.
  if (!IsEnabled()) buttonState_ = selected_ ? kButtonSelected : 0;
}

void COptionUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (NameIs(name, L"group")) {
    SetGroup(value);
  } else if (NameIs(name, L"selected")) {
    // Goes through Select, so markup can deselect group siblings and send "selectchanged".
    Select(ParseBoolValue(value));
  } else if (NameIs(name, L"selectedimage")) {
    selectedImage_ = value;
    Invalidate();
  } else if (NameIs(name, L"selectedhotimage")) {
    selectedHotImage_ = value;
    Invalidate();
  } else if (NameIs(name, L"selectedpushedimage")) {
    selectedPushedImage_ = value;
    Invalidate();
  } else if (NameIs(name, L"selectedforeimage")) {
    selectedForeImage_ = value;
    Invalidate();
  } else if (NameIs(name, L"selectedstateimage")) {
    SetSelectedStateImage(value);
  } else if (NameIs(name, L"selectedstatecount")) {
    selectedStateCount_ = ParseIntValue(value);
    Invalidate();
  } else if (NameIs(name, L"selectedbkcolor")) {
    selectedBkColor_ = ParseColorValue(value);
  } else if (NameIs(name, L"selectedtextcolor")) {
    selectedTextColor_ = ParseColorValue(value);
  } else {
    CButtonUI::SetAttribute(name, value);
  }
}

void COptionUI::PaintBackgroundColor(Canvas& dc) {
  if (!selected_) {
    CButtonUI::PaintBackgroundColor(dc);
    return;
  }
  // A selected option with no selected colour paints no background at all, not the button's.
  if (selectedBkColor_ != 0) CRenderer::FillColor(dc, paintRect_, ApplyHslShift(selectedBkColor_));
}

void COptionUI::PaintStateImages(Canvas& dc) {
  if (!selected_) {
    CButtonUI::PaintStateImages(dc);
    return;
  }
  // The strip is cut once, only while selectedImage_ is empty; it fills the normal, hot and pushed
  // images.
  if (!selectedStateImage_.IsEmpty() && selectedStateCount_ > 0 && selectedImage_.IsEmpty()) {
    CutStatePictures(selectedStateImage_, selectedStateCount_, &selectedImage_, &selectedHotImage_,
                     &selectedPushedImage_, nullptr);
  }
  if ((buttonState_ & kButtonPushed) != 0 && !selectedPushedImage_.IsEmpty()) {
    // When the pushed or hot image fails to draw, the plain selected image is drawn.
    if (DrawImage(dc, selectedPushedImage_.Data())) return;
  } else if ((buttonState_ & kButtonHot) != 0 && !selectedHotImage_.IsEmpty()) {
    if (DrawImage(dc, selectedHotImage_.Data())) return;
  }
  if (!selectedImage_.IsEmpty()) DrawImage(dc, selectedImage_.Data());
}

void COptionUI::PaintForegroundImage(Canvas& dc) {
  if (selected_ && !selectedForeImage_.IsEmpty() && DrawImage(dc, selectedForeImage_.Data())) {
    return;
  }
  CButtonUI::PaintForegroundImage(dc);
}

void COptionUI::PaintTextLayer(Canvas& dc) {
  if (!selected_ || selectedTextColor_ == 0) {
    CButtonUI::PaintTextLayer(dc);
    return;
  }
  // textColor_ gets its default first, then the selected colour stands in for the base painting
  // and is restored.
  TakeDefaultColors();
  const DWORD normal = textColor_;
  textColor_ = selectedTextColor_;
  CButtonUI::PaintTextLayer(dc);
  textColor_ = normal;
}

// ---- Check box --------------------------------------------------------------------------

const UIChar* CCheckBoxUI::ClassName() const {
  return L"CheckBoxUI";
}

void* CCheckBoxUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"CheckBox")) return this;
  return COptionUI::QueryInterfaceByName(name);
}

void CCheckBoxUI::HandleEvent(UIEvent& event) {
  if (ForwardIfMouseDisabled(event, parent_)) return;
  // With auto-check, presses and double clicks are consumed even outside the box; inside an
  // enabled box they toggle and send "checkclick".
  if (autoCheck_ &&
      (event.type == UIEventType::ButtonDown || event.type == UIEventType::DoubleClick)) {
    if (PtInRect(&pos_, event.mouse) && IsEnabled()) {
      Select(!selected_);
      if (manager_ != nullptr) manager_->SendNotification(this, L"checkclick");
      Invalidate();
    }
    return;
  }
  COptionUI::HandleEvent(event);
}

void CCheckBoxUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name != nullptr && NameIs(name, L"EnableAutoCheck")) {
    // The attribute also passes on to COptionUI below.
    autoCheck_ = value != nullptr && ParseBoolValue(value);
  }
  COptionUI::SetAttribute(name, value);
}

void CCheckBoxUI::Select(bool selected) {
  if (!StoreSelection(selected)) return;
  if (manager_ != nullptr && SettleGroup(selected)) {
    // Like COptionUI::Select, with the new state (1 or 0) as the notification's value.
    manager_->SendNotification(this, L"selectchanged", selected ? 1 : 0);
  }
  Invalidate();
}

}  // namespace Nimbo
