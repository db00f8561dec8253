#include "ui/render/markup_scanner.h"

#include <algorithm>
#include <cwchar>

#include "ui/render/font_info.h"
#include "ui/render/image_description.h"

namespace Nimbo {

namespace {

// The size of a font an "f" tag names without one.
constexpr int kMarkupFontSize = 10;

bool IsTagEnd(UIChar ch) {
  return ch == L'>' || ch == L'}';
}

bool IsTagOpen(UIChar ch) {
  return ch == L'<' || ch == L'{';
}

const UIChar* SkipSpaces(const UIChar* p) {
  while (*p > 0 && *p <= L' ')
    ++p;
  return p;
}

// A number as strtol reads it, bounded to [low, high]; `p` moves past it.
int32_t ReadNumber(const UIChar*& p, int base, long low, long high) {
  UIChar* end = nullptr;
  const long value = std::wcstol(p, &end, base);
  p = end;
  return static_cast<int32_t>(std::clamp(value, low, high));
}

int32_t ReadInt32(const UIChar*& p, int base) {
  return ReadNumber(p, base, INT32_MIN, INT32_MAX);
}

int32_t ReadPixels(const UIChar*& p) {
  return ReadNumber(p, 10, -kMaxMarkupPixels, kMaxMarkupPixels);
}

// Characters up to the end of the tag's text or, with `stopAtSpace`, a space.
CUIString ReadWord(const UIChar*& p, bool stopAtSpace) {
  const UIChar* start = p;
  while (*p != 0 && !(stopAtSpace && *p == L' '))
    ++p;
  return CUIString(start, static_cast<int>(p - start));
}

void ReadFont(MarkupTag& tag, const UIChar* p) {
  p = SkipSpaces(p);
  const UIChar* numberStart = p;
  const int32_t id = ReadInt32(p, 10);
  if (p != numberStart) {
    tag.fontById = true;
    tag.value = id;
    return;
  }
  tag.text = ReadWord(p, true);
  p = SkipSpaces(p);
  tag.value = kMarkupFontSize;
  if (*p >= L'0' && *p <= L'9') tag.value = ReadNumber(p, 10, 0, kMaxFontPixelSize);
  p = SkipSpaces(p);
  CUIString style = ReadWord(p, false);
  style.ToLower();
  tag.bold = style.Find(L"bold") >= 0;
  tag.underline = style.Find(L"underline") >= 0;
  tag.italic = style.Find(L"italic") >= 0;
}

void ReadImage(MarkupTag& tag, const UIChar* rest) {
  const UIChar* p = SkipSpaces(rest);
  const CUIString name = ReadWord(p, true);
  if (name.IsEmpty()) {
    tag.italic = true;
    return;
  }
  p = SkipSpaces(p);
  tag.value = std::max(1, ReadInt32(p, 10));
  p = SkipSpaces(p);
  tag.index = ReadInt32(p, 10);
  if (tag.index < 0 || tag.index >= tag.value) tag.index = 0;

  // Items name the image only when the tag itself holds them.
  const CUIString text(rest);
  if (text.Find(L"file='") >= 0 || text.Find(L"res='") >= 0) {
    ImageDescription items;
    ApplyDescriptionItems(items, rest);
    tag.text = items.imageName;
    tag.resType = items.resType;
  } else {
    tag.text = name;
  }
}

// `rest`: the tag's text after its letter, without the closing bracket.
MarkupTag ReadTag(UIChar letter, const UIChar* rest) {
  MarkupTag tag;
  tag.letter = letter;
  const UIChar* p = rest;
  switch (letter) {
    case L'a':
      p = SkipSpaces(p);
      tag.text = ReadWord(p, false);
      break;
    case L'c':
      p = SkipSpaces(p);
      if (*p == L'#') ++p;
      tag.value = ReadInt32(p, 16);
      break;
    case L'f':
      ReadFont(tag, p);
      break;
    case L'i':
      ReadImage(tag, p);
      break;
    case L'p':
    case L'x':
    case L'y':
      p = SkipSpaces(p);
      tag.value = ReadPixels(p);
      break;
    default:
      break;
  }
  return tag;
}

class Scanner {
 public:
  explicit Scanner(const UIChar* text)
      : text_(text), length_(static_cast<int>(std::wcslen(text))) {}

  std::vector<MarkupToken> Scan() {
    bool raw = false;
    int i = 0;
    while (i < length_) {
      if (text_[i] == L'\n') {
        Add(MarkupTokenKind::LineFeed, i, i + 1);
        ++i;
      } else if (raw) {
        int end = i;
        while (end < length_ && text_[end] != L'\n' && !IsRawEnd(end))
          ++end;
        if (end > i) Add(MarkupTokenKind::RawText, i, end);
        if (IsRawEnd(end)) raw = false;
        i = end;
      } else if (IsOpenTag(i)) {
        const int tagEnd = TagEnd(i);
        MarkupToken& token = Add(MarkupTokenKind::OpenTag, i, std::min(tagEnd + 1, length_));
        const CUIString rest(text_ + i + 2, tagEnd - (i + 2));
        token.tag = ReadTag(text_[i + 1], rest.Data());
        if (token.tag.letter == L'r') raw = true;
        i = token.end;
      } else if (IsTagOpen(text_[i]) && At(i + 1) == L'/') {
        MarkupToken& token = Add(MarkupTokenKind::CloseTag, i, std::min(TagEnd(i) + 1, length_));
        token.tag.letter = At(i + 2);
        i = token.end;
      } else if (IsEscape(i)) {
        Add(MarkupTokenKind::Escape, i, i + 3);
        i += 3;
      } else {
        // A bracket here began no tag: it belongs to the text.
        int end = IsTagOpen(text_[i]) ? i + 1 : i;
        while (end < length_ && text_[end] != L'\n' && !IsTagOpen(text_[end]))
          ++end;
        Add(MarkupTokenKind::Text, i, end);
        i = end;
      }
    }
    return std::move(tokens_);
  }

 private:
  UIChar At(int i) const { return i < length_ ? text_[i] : 0; }

  MarkupToken& Add(MarkupTokenKind kind, int start, int end) {
    MarkupToken& token = tokens_.emplace_back();
    token.kind = kind;
    token.start = start;
    token.end = end;
    return token;
  }

  // A tag opens with a bracket, a lower-case letter, and a space or the tag's end.
  bool IsOpenTag(int i) const {
    const UIChar letter = At(i + 1);
    return IsTagOpen(text_[i]) && letter >= L'a' && letter <= L'z' &&
           (At(i + 2) == L' ' || IsTagEnd(At(i + 2)));
  }

  // The first tag end from the letter on; the text's end when there is none.
  int TagEnd(int start) const {
    int i = start + 2;
    while (i < length_ && !IsTagEnd(text_[i]))
      ++i;
    return i;
  }

  // "<{>" and "<}>" stand for a brace, "{<}" and "{>}" for an angle bracket.
  bool IsEscape(int i) const {
    const UIChar middle = At(i + 1);
    return (At(i) == L'<' && At(i + 2) == L'>' && (middle == L'{' || middle == L'}')) ||
           (At(i) == L'{' && At(i + 2) == L'}' && (middle == L'<' || middle == L'>'));
  }

  // The closing tag of raw text, with any mix of brackets.
  bool IsRawEnd(int i) const {
    return IsTagOpen(At(i)) && At(i + 1) == L'/' && At(i + 2) == L'r' && IsTagEnd(At(i + 3));
  }

  const UIChar* text_;
  int length_;
  std::vector<MarkupToken> tokens_;
};

}  // namespace

std::vector<MarkupToken> ScanMarkup(const UIChar* text) {
  return Scanner(text).Scan();
}

}  // namespace Nimbo
