/*
 * Turns attribute text into values through the C wide-string conversions, with null input reading
 * as 0 or false.
 */
#include "ui/core/attribute_values.h"

#include <climits>
#include <cwchar>

namespace Nimbo {

namespace {

// Saturates where long is wider than int; wcstol has already saturated at the range of long.
int ClampToInt(long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

bool ParseBoolValue(const UIChar* value) {
  return value != nullptr && NameIs(value, L"true");
}

int ParseIntValue(const UIChar* value) {
  if (value == nullptr) return 0;
  // wcstol skips leading white space, takes a sign and stops at the first non-digit, so "12px"
  // gives 12.
  return ClampToInt(std::wcstol(value, nullptr, 10));
}

DWORD ParseColorValue(const UIChar* value, bool skipLeadingBlanks) {
  if (value == nullptr) return 0;
  if (skipLeadingBlanks) {
    while (*value > 0 && *value <= L' ')
      ++value;
  }
  // "#FF3875D7" gives 0xFF3875D7; no hex digits give 0.
  if (*value == L'#') ++value;
  // A 32-bit reading saturates (so does "-1"); the platform's unsigned long is wider.
  const unsigned long color = std::wcstoul(value, nullptr, 16);
  return color > 0xFFFFFFFFUL ? 0xFFFFFFFFU : static_cast<DWORD>(color);
}

void NumberListReader::SkipSeparator() {
  // The first read skips nothing. Later reads skip one character unless at the end, so missing
  // numbers read 0 and the reader stays put.
  if (started_ && *next_ != 0) ++next_;
  started_ = true;
}

int NumberListReader::NextInt() {
  SkipSeparator();
  UIChar* end = nullptr;
  const long value = std::wcstol(next_, &end, 10);
  // With no digits the end equals the start, so "1,,2" reads 1, then 0, then 2.
  next_ = end;
  return ClampToInt(value);
}

double NumberListReader::NextDouble() {
  SkipSeparator();
  UIChar* end = nullptr;
  const double value = std::wcstod(next_, &end);
  next_ = end;
  return value;
}

CUIRect ParseRectValue(const UIChar* value) {
  NumberListReader reader(value);
  CUIRect rect;
  rect.left = reader.NextInt();
  rect.top = reader.NextInt();
  rect.right = reader.NextInt();
  rect.bottom = reader.NextInt();
  return rect;
}

CUISize ParseSizeValue(const UIChar* value) {
  NumberListReader reader(value);
  CUISize size;
  size.cx = reader.NextInt();
  size.cy = reader.NextInt();
  return size;
}

}  // namespace Nimbo
