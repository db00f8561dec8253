// CUIString: the framework's string of wide characters with an inline buffer, so that
// the short names and values that make up most of a skin never touch the heap.
#pragma once

namespace Nimbo {

using UIChar = wchar_t;

class CUIString {
 public:
  // Texts of at most this many characters live in the inline buffer.
  static constexpr int kInlineCapacity = 62;

  CUIString();
  CUIString(UIChar ch);                           // NOLINT: converts like a text
  CUIString(const UIChar* text, int count = -1);  // NOLINT: as Assign(text, count)
  CUIString(const CUIString& other);
  CUIString(CUIString&& other) noexcept;
  ~CUIString();

  CUIString& operator=(const CUIString& other);
  CUIString& operator=(CUIString&& other) noexcept;
  CUIString& operator=(const UIChar* text);  // null empties the string
  CUIString& operator+=(const CUIString& other);
  CUIString& operator+=(const UIChar* text);  // null is ignored
  CUIString& operator+=(UIChar ch);
  CUIString operator+(const CUIString& other) const;
  CUIString operator+(const UIChar* text) const;

  bool operator==(const UIChar* text) const { return Compare(text) == 0; }
  bool operator!=(const UIChar* text) const { return Compare(text) != 0; }
  bool operator==(const CUIString& other) const { return Compare(other.Data()) == 0; }
  bool operator!=(const CUIString& other) const { return Compare(other.Data()) != 0; }
  bool operator<(const UIChar* text) const { return Compare(text) < 0; }

  int Length() const;
  bool IsEmpty() const { return text_[0] == 0; }
  // Frees a heap block; the string becomes empty.
  void Clear();
  // The terminated text; valid until the next change.
  const UIChar* Data() const { return text_; }
  // No bounds check: index must lie within 0..Length().
  UIChar CharAt(int index) const { return text_[index]; }
  // True when the text lives in the inline buffer.
  bool IsInline() const { return text_ == inline_; }

  // Copies count characters of text (all of it when count is negative; it stops early at
  // a terminator). A null text counts as "". The text may point into this string.
  void Assign(const UIChar* text, int count = -1);
  // Appends text (null counts as ""). The text may point into this string.
  void Append(const UIChar* text);

  // printf-style formatting with wide formats; the result replaces the text. Returns the
  // number of characters produced, or -1 (and an empty string) when the format fails.
  int Format(const UIChar* format, ...);
  // As Format, but keeps at most 63 characters of the output and returns how many it kept.
  int FormatShort(const UIChar* format, ...);

  // Ordinal comparison of characters: negative, 0 or positive. Null counts as "".
  int Compare(const UIChar* text) const;
  int CompareIgnoreCase(const UIChar* text) const;
  void ToLower();

  // Index of the first ch at or after start, or -1. A non-zero start outside
  // 0..Length()-1 gives -1.
  int Find(UIChar ch, int start = 0) const;
  // Index of the first occurrence of text at or after start, or -1. A non-zero start
  // outside 0..Length() gives -1; an empty text is found at start.
  int Find(const UIChar* text, int start = 0) const;
  int FindLast(UIChar ch) const;

  // The first n characters, n clamped to 0..Length().
  CUIString Left(int n) const;
  // n characters from start (a negative n: up to the end). A start outside 0..Length()
  // gives an empty string.
  CUIString Mid(int start, int n = -1) const;
  // The last n characters, n clamped to 0..Length().
  CUIString Right(int n) const;
  // Replaces every occurrence of from by to, never searching inserted text again.
  // Returns the number of replacements; an empty or null from replaces nothing.
  int ReplaceAll(const UIChar* from, const UIChar* to);

 private:
  static constexpr int kInlineSize = 64;

  bool PointsIntoThis(const UIChar* text) const;
  // Moves other's text here (this string must hold no heap block); other becomes empty.
  void TakeFrom(CUIString& other);
  void FreeHeap();

  UIChar* text_;
  UIChar inline_[kInlineSize];
};

}  // namespace Nimbo
