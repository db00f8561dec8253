/*
 * Maps the four state-image attributes onto the struct's strings and, when painting, picks one by
 * the control's state, falling back to the normal image.
 */
#include "ui/controls/input_state_images.h"

#include "ui/core/attribute_values.h"
#include "ui/engine/control.h"

namespace Nimbo {

bool InputStateImages::SetAttribute(const UIChar* name, const UIChar* value) {
  CUIString* image = nullptr;
  if (NameIs(name, L"normalimage")) {
    image = &normal;
  } else if (NameIs(name, L"hotimage")) {
    image = &hot;
  } else if (NameIs(name, L"focusedimage")) {
    image = &focused;
  } else if (NameIs(name, L"disabledimage")) {
    image = &disabled;
  }
  if (image == nullptr) return false;
  *image = value != nullptr ? value : L"";
  return true;
}

void InputStateImages::Paint(CControlUI& control, Canvas& dc, bool isHot) const {
  const CUIString* image = nullptr;
  if (!control.IsEnabled()) {
    image = &disabled;
  } else if (control.IsFocused()) {
    image = &focused;
  } else if (isHot) {
    image = &hot;
  }
  // A state image that is empty, or whose DrawImage returns false, falls through to the normal
  // image; the hot image shows only when the control is enabled and not focused.
  if (image != nullptr && !image->IsEmpty() && control.DrawImage(dc, image->Data())) return;
  if (!normal.IsEmpty()) control.DrawImage(dc, normal.Data());
}

}  // namespace Nimbo
