/*
 * Reads and assigns the lazily allocated text; only a non-empty first assignment allocates.
 */
#include "ui/core/lazy_ui_string.h"

namespace Nimbo {

const CUIString& CLazyUIString::Get() const {
  // Function-local static: one empty string shared by every empty object.
  static const CUIString empty;
  return text_ != nullptr ? *text_ : empty;
}

CLazyUIString& CLazyUIString::operator=(const UIChar* text) {
  if (text_ != nullptr) {
    *text_ = text;
  } else if (text != nullptr && *text != 0) {
    text_ = std::make_unique<CUIString>(text);
  }
  return *this;
}

}  // namespace Nimbo
