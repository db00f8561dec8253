// CLazyUIString: a CUIString that lives on the heap, and only once it is given text.
// Objects made in the thousands whose texts are mostly empty (the controls' tooltips,
// images, user data) then carry a pointer per text instead of a 264-byte inline buffer.
#pragma once

#include <memory>

#include "ui/core/ui_string.h"

namespace Nimbo {

class CLazyUIString {
 public:
  CLazyUIString() = default;
  CLazyUIString(const CLazyUIString&) = delete;
  CLazyUIString& operator=(const CLazyUIString&) = delete;

  // The text; a shared empty string until the first text arrives. Once there, the
  // string stays in place for the life of this object.
  const CUIString& Get() const;
  operator const CUIString&() const { return Get(); }  // NOLINT: reads as the text

  // Null and "" empty the text; neither allocates while there is none.
  CLazyUIString& operator=(const UIChar* text);
  CLazyUIString& operator=(const CUIString& text) { return *this = text.Data(); }

  const UIChar* Data() const { return Get().Data(); }
  bool IsEmpty() const { return text_ == nullptr || text_->IsEmpty(); }
  int CompareIgnoreCase(const UIChar* text) const { return Get().CompareIgnoreCase(text); }
  bool operator==(const UIChar* text) const { return Get() == text; }
  bool operator!=(const UIChar* text) const { return Get() != text; }

 private:
  std::unique_ptr<CUIString> text_;
};

}  // namespace Nimbo
