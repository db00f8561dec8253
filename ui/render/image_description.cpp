// Parsing image description strings: items key='value' separated by single spaces.
#include "ui/render/image_description.h"

#include <climits>
#include <cwchar>

#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

// Every nonzero character up to the space character counts as a space, so tabs and line feeds
// separate items too; the terminator never does, which keeps SkipSpace from running past the end
// of the string.
bool IsSpace(UIChar ch) {
  return ch != 0 && ch <= 32;
}

const UIChar* SkipSpace(const UIChar* p) {
  while (IsSpace(*p))
    ++p;
  return p;
}

// A decimal number as the platform's 32-bit strtol reads it: clamped to the int range.
int32_t ReadDecimal(const UIChar* p, const UIChar** end) {
  UIChar* stop = nullptr;
  const long value = std::wcstol(p, &stop, 10);
  *end = stop;
  // Where long is wider than int, a number such as 5000000000 becomes INT_MAX instead of wrapping
  // when cast down.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int32_t>(value);
}

// Four numbers, each after the first read past the one character that follows the
// previous number (the skin writes commas). A text that ends early leaves the rest 0.
RECT ReadFourNumbers(const UIChar* p) {
  int32_t numbers[4] = {};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      // The character after each number is skipped whatever it is, so "1;2;3;4" reads like
      // "1,2,3,4". A terminator stops the loop so the skip never passes it: "5,6" gives {5, 6, 0,
      // 0}.
      if (*p == 0) break;
      ++p;
    }
    numbers[i] = ReadDecimal(p, &p);
  }
  return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

DWORD ReadColor(const UIChar* p) {
  if (*p == L'#') ++p;
  // Unreadable hex gives 0. A value beyond 32 bits, possible where unsigned long is 64-bit,
  // saturates to 0xFFFFFFFF.
  const unsigned long value = std::wcstoul(p, nullptr, 16);
  return value > 0xFFFFFFFFUL ? 0xFFFFFFFFu : static_cast<DWORD>(value);
}

bool ReadBool(const CUIString& value) {
  return value.CompareIgnoreCase(L"true") == 0;
}

void ApplyItem(ImageDescription& record, const CUIString& key, const CUIString& value) {
  const UIChar* text = value.Data();
  // Keys are compared case-sensitively, and unknown keys are ignored without ending the scan.
  if (key == L"file" || key == L"res") {
    record.imageName = value;
  } else if (key == L"restype") {
    record.resType = value;
  } else if (key == L"dest") {
    record.dest = ReadFourNumbers(text);
  } else if (key == L"source") {
    record.source = ReadFourNumbers(text);
  } else if (key == L"corner") {
    record.corner = ReadFourNumbers(text);
  } else if (key == L"mask") {
    record.mask = ReadColor(text);
  } else if (key == L"fade") {
    const UIChar* end = nullptr;
    // The cast keeps the low byte, so "300" becomes 44 and "-1" becomes 255.
    record.fade = static_cast<BYTE>(ReadDecimal(text, &end));
  } else if (key == L"hole") {
    // ReadBool ignores case, and any other word, including "1" or "yes", reads as false.
    record.hole = ReadBool(value);
  } else if (key == L"xtiled") {
    record.xtiled = ReadBool(value);
  } else if (key == L"ytiled") {
    record.ytiled = ReadBool(value);
  } else if (key == L"hsl") {
    record.hsl = ReadBool(value);
  }
}

}  // namespace

void ApplyDescriptionItems(ImageDescription& record, const UIChar* p) {
  if (p == nullptr) return;
  for (;;) {
    p = SkipSpace(p);
    const UIChar* keyStart = p;
    while (*p != 0 && *p != L'=' && !IsSpace(*p))
      ++p;
    const CUIString key(keyStart, static_cast<int>(p - keyStart));
    p = SkipSpace(p);
    // A text with no '=' after its first word, such as a bare file name, ends the scan. It leaves
    // the record as ParseImageDescription set it, with imageName holding the whole description.
    if (*p != L'=') return;
    p = SkipSpace(p + 1);
    if (*p != L'\'') return;
    const UIChar* valueStart = ++p;
    while (*p != 0 && *p != L'\'')
      ++p;
    // An unclosed quote drops this item and ends the scan.
    if (*p != L'\'') return;
    const CUIString value(valueStart, static_cast<int>(p - valueStart));
    ++p;
    // An empty value such as file='' is skipped, so it cannot clear what an earlier item set.
    if (!value.IsEmpty()) ApplyItem(record, key, value);
    // Only the first character after the closing quote must be a space; further spaces are skipped
    // by the next SkipSpace. A comma or tab here ends the scan.
    if (*p != L' ') return;
    ++p;
  }
}

void CRenderer::ParseImageDescription(ImageDescription& record, const UIChar* description,
                                      const UIChar* modifier) {
  // Resetting first keeps nothing from an earlier parse. Modifier items are applied last, so they
  // override the same keys in the description.
  record = ImageDescription{};
  record.description = description;
  record.modifier = modifier;
  record.imageName = description;
  ApplyDescriptionItems(record, description);
  ApplyDescriptionItems(record, modifier);
}

}  // namespace Nimbo
