// How markup attribute values read as booleans, numbers, number lists and colours. The
// control base and every control family parse their attributes with these.
#pragma once

#include "ui/base/text_case.h"
#include "ui/base/win_types.h"
#include "ui/core/geometry.h"
#include "ui/core/ui_string.h"

namespace Nimbo {

// True exactly for "true" in any letter case.
bool ParseBoolValue(const UIChar* value);
// A decimal number as far as it goes: no digits give 0; out-of-range values saturate.
int ParseIntValue(const UIChar* value);
// Hexadecimal ARGB after an optional "#"; with skipLeadingBlanks, blanks and control
// characters before it are skipped first.
DWORD ParseColorValue(const UIChar* value, bool skipLeadingBlanks = false);

// Numbers separated by exactly one character each ("l,t,r,b"); each number is read from
// the character after the end of the previous one, and missing numbers read as 0.
class NumberListReader {
 public:
  explicit NumberListReader(const UIChar* text) : next_(text == nullptr ? L"" : text) {}
  int NextInt();
  double NextDouble();

 private:
  void SkipSeparator();

  const UIChar* next_;
  bool started_ = false;
};

CUIRect ParseRectValue(const UIChar* value);
CUISize ParseSizeValue(const UIChar* value);

}  // namespace Nimbo
