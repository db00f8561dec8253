/*
 * Implements a wide-character string that keeps texts of up to kInlineCapacity characters in its
 * own inline_ array and moves longer ones to a realloc'd heap block, with text_ pointing at
 * whichever one holds the text. Every change goes through Assign, Append, TakeFrom or FreeHeap,
 * which keep text_ terminated and switch storage when a length crosses the inline capacity. A
 * source that points into the string itself is first copied into a temporary, because a
 * reallocation could move it. Formatting writes to a wide memory stream, so its output has no
 * fixed length.
 */
#include "ui/core/ui_string.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <utility>

namespace Nimbo {
namespace {

// Size of FormatShort's first buffer: 63 characters plus the terminator.
constexpr int kShortFormatSize = 64;

// A null block makes a fresh allocation. On failure realloc returns null and leaves block
// untouched, so callers still hold their old text_.
UIChar* AllocateChars(UIChar* block, size_t count) {
  return static_cast<UIChar*>(std::realloc(block, count * sizeof(UIChar)));
}

// Formats into a growing stream, so the output has no length limit. Null on failure;
// the caller frees the result.
UIChar* FormatToHeap(const UIChar* format, va_list args, int* length) {
  UIChar* buffer = nullptr;
  size_t size = 0;
  // buffer and size receive their final values once the stream is closed, which is why fclose
  // comes before either is used.
  FILE* stream = open_wmemstream(&buffer, &size);
  if (stream == nullptr) return nullptr;
  *length = std::vfwprintf(stream, format, args);
  std::fclose(stream);
  if (*length < 0) {
    std::free(buffer);
    return nullptr;
  }
  return buffer;
}

}  // namespace

CUIString::CUIString() : text_(inline_) {
  inline_[0] = 0;
}

CUIString::CUIString(UIChar ch) : text_(inline_) {
  inline_[0] = ch;
  inline_[1] = 0;
}

// text_ must point at inline_ before Assign runs, so that IsInline is true and no uninitialised
// pointer is reallocated or freed.
CUIString::CUIString(const UIChar* text, int count) : text_(inline_) {
  inline_[0] = 0;
  Assign(text, count);
}

CUIString::CUIString(const CUIString& other) : text_(inline_) {
  inline_[0] = 0;
  Assign(other.text_);
}

// Starting inline meets TakeFrom's precondition that this string holds no heap block.
CUIString::CUIString(CUIString&& other) noexcept : text_(inline_) {
  TakeFrom(other);
}

CUIString::~CUIString() {
  FreeHeap();
}

CUIString& CUIString::operator=(const CUIString& other) {
  Assign(other.text_);
  return *this;
}

CUIString& CUIString::operator=(CUIString&& other) noexcept {
  if (this != &other) {
    // TakeFrom overwrites text_ without freeing it, so the old block goes first.
    FreeHeap();
    TakeFrom(other);
  }
  return *this;
}

CUIString& CUIString::operator=(const UIChar* text) {
  Assign(text);
  return *this;
}

CUIString& CUIString::operator+=(const CUIString& other) {
  Append(other.text_);
  return *this;
}

CUIString& CUIString::operator+=(const UIChar* text) {
  Append(text);
  return *this;
}

CUIString& CUIString::operator+=(UIChar ch) {
  const UIChar text[2] = {ch, 0};
  Append(text);
  return *this;
}

CUIString CUIString::operator+(const CUIString& other) const {
  CUIString result(*this);
  result.Append(other.text_);
  return result;
}

CUIString CUIString::operator+(const UIChar* text) const {
  CUIString result(*this);
  result.Append(text);
  return result;
}

int CUIString::Length() const {
  return static_cast<int>(std::wcslen(text_));
}

void CUIString::Clear() {
  FreeHeap();
  inline_[0] = 0;
}

void CUIString::Assign(const UIChar* text, int count) {
  if (text == nullptr) text = L"";
  if (PointsIntoThis(text)) {
    *this = CUIString(text, count);
    return;
  }
  // wcsnlen stops at a terminator, so count 10 on L"abc" copies 3 characters.
  size_t length = count < 0 ? std::wcslen(text) : ::wcsnlen(text, count);
  if (length <= kInlineCapacity) {
    FreeHeap();
  } else if (IsInline() || length > static_cast<size_t>(Length())) {
    UIChar* block = AllocateChars(IsInline() ? nullptr : text_, length + 1);
    // On allocation failure the previous text is left unchanged.
    if (block == nullptr) return;
    text_ = block;
  }
  std::wmemcpy(text_, text, length);
  text_[length] = 0;
}

void CUIString::Append(const UIChar* text) {
  if (text == nullptr) return;
  if (PointsIntoThis(text)) {
    Append(CUIString(text).text_);
    return;
  }
  size_t length = Length();
  size_t added = std::wcslen(text);
  size_t total = length + added;
  // Example: 40 inline characters plus 30 added makes 70, beyond 62. A 71-character block is
  // allocated and the inline text is copied into it; realloc already carries a heap text over.
  if (total > kInlineCapacity) {
    UIChar* block = AllocateChars(IsInline() ? nullptr : text_, total + 1);
    if (block == nullptr) return;
    if (IsInline()) std::wmemcpy(block, inline_, length);
    text_ = block;
  } else if (!IsInline()) {
    std::wmemcpy(inline_, text_, length);
    FreeHeap();
  }
  std::wmemcpy(text_ + length, text, added);
  text_[total] = 0;
}

int CUIString::Format(const UIChar* format, ...) {
  if (format == nullptr) {
    Clear();
    return -1;
  }
  va_list args;
  va_start(args, format);
  int length = 0;
  // FormatToHeap consumes args; they are ended only after it returns.
  UIChar* output = FormatToHeap(format, args, &length);
  va_end(args);
  if (output == nullptr) {
    Clear();
    return -1;
  }
  Assign(output, length);
  std::free(output);
  return length;
}

int CUIString::FormatShort(const UIChar* format, ...) {
  if (format == nullptr) {
    Clear();
    return -1;
  }
  va_list args;
  va_start(args, format);
  va_list retry;
  // vswprintf consumes args, so a copy is kept for the second attempt.
  va_copy(retry, args);
  UIChar buffer[kShortFormatSize];
  // vswprintf returns a negative value both when the output needs more than 63 characters and when
  // the format fails, so both cases share the fallback.
  int length = std::vswprintf(buffer, kShortFormatSize, format, args);
  if (length >= 0) {
    Assign(buffer, length);
  } else {
    // Longer output, or a failed format: format it in full and keep the head.
    UIChar* output = FormatToHeap(format, retry, &length);
    if (output != nullptr) {
      // Example: an 80-character result is cut to its first 63, and 63 is returned.
      if (length > kShortFormatSize - 1) length = kShortFormatSize - 1;
      Assign(output, length);
      std::free(output);
    } else {
      Clear();
      length = -1;
    }
  }
  va_end(retry);
  va_end(args);
  return length;
}

int CUIString::Compare(const UIChar* text) const {
  if (text == nullptr) text = L"";
  const UIChar* mine = text_;
  while (*mine != 0 && *mine == *text) {
    ++mine;
    ++text;
  }
  // Unsigned values order characters by code even where wchar_t is signed. If one text is a prefix
  // of the other, the shorter text stops at 0 and sorts first.
  auto a = static_cast<uint32_t>(*mine);
  auto b = static_cast<uint32_t>(*text);
  return a < b ? -1 : (a > b ? 1 : 0);
}

int CUIString::CompareIgnoreCase(const UIChar* text) const {
  return ::wcscasecmp(text_, text == nullptr ? L"" : text);
}

void CUIString::ToLower() {
  for (UIChar* p = text_; *p != 0; ++p)
    *p = static_cast<UIChar>(std::towlower(*p));
}

int CUIString::Find(UIChar ch, int start) const {
  int length = Length();
  // Start 0 passes even on an empty string, where the loop finds nothing.
  if (start != 0 && (start < 0 || start >= length)) return -1;
  for (int i = start; i < length; ++i) {
    if (text_[i] == ch) return i;
  }
  return -1;
}

int CUIString::Find(const UIChar* text, int start) const {
  if (text == nullptr) return -1;
  // start may equal Length(), so an empty text is found at the end.
  if (start != 0 && (start < 0 || start > Length())) return -1;
  const UIChar* found = std::wcsstr(text_ + start, text);
  return found == nullptr ? -1 : static_cast<int>(found - text_);
}

int CUIString::FindLast(UIChar ch) const {
  for (int i = Length() - 1; i >= 0; --i) {
    if (text_[i] == ch) return i;
  }
  return -1;
}

CUIString CUIString::Left(int n) const {
  int length = Length();
  if (n < 0) n = 0;
  if (n > length) n = length;
  return CUIString(text_, n);
}

CUIString CUIString::Mid(int start, int n) const {
  int length = Length();
  if (start < 0 || start > length) return CUIString();
  // Example: on L"hello", Mid(2) gives n = 3, L"llo"; Mid(5) gives n = 0 and an empty string.
  if (n < 0 || n > length - start) n = length - start;
  if (n <= 0) return CUIString();
  return CUIString(text_ + start, n);
}

CUIString CUIString::Right(int n) const {
  int length = Length();
  if (n < 0) n = 0;
  if (n > length) n = length;
  // Example: Right(2) on L"hello" starts at offset 3, giving L"lo".
  return CUIString(text_ + length - n, n);
}

int CUIString::ReplaceAll(const UIChar* from, const UIChar* to) {
  if (from == nullptr || *from == 0) return 0;
  // Own copies: from and to may point into this string, which is rebuilt below.
  const CUIString search(from);
  const CUIString replacement(to);
  const int searchLength = search.Length();
  const int replacementLength = replacement.Length();
  int count = 0;
  for (int position = Find(search.text_); position >= 0;
       position = Find(search.text_, position + replacementLength)) {
    CUIString result(text_, position);
    result.Append(replacement.text_);
    result.Append(text_ + position + searchLength);
    *this = std::move(result);
    ++count;
  }
  return count;
}

bool CUIString::PointsIntoThis(const UIChar* text) const {
  auto address = reinterpret_cast<uintptr_t>(text);
  auto begin = reinterpret_cast<uintptr_t>(text_);
  if (IsInline()) return address >= begin && address < begin + sizeof inline_;
  // A heap text counts up to and including its terminator, because the block's size beyond that is
  // not tracked.
  return address >= begin && address <= begin + Length() * sizeof(UIChar);
}

void CUIString::TakeFrom(CUIString& other) {
  if (other.IsInline()) {
    // Inline characters are copied, terminator included, since text_ must keep pointing at this
    // object's own buffer.
    std::wmemcpy(inline_, other.inline_, std::wcslen(other.inline_) + 1);
  } else {
    text_ = other.text_;
    // other is left inline, so its destructor frees nothing.
    other.text_ = other.inline_;
  }
  other.inline_[0] = 0;
}

void CUIString::FreeHeap() {
  if (!IsInline()) std::free(text_);
  // inline_ may still hold stale characters here. Each caller then writes or terminates the inline
  // text itself.
  text_ = inline_;
}

}  // namespace Nimbo
