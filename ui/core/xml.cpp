#include "ui/core/xml.h"

#include <cstring>
#include <cwchar>
#include <iterator>
#include <new>
#include <string_view>

#include "ui/base/text_encoding.h"
#include "ui/core/skin_files.h"

namespace Nimbo {
namespace {

// Every character from 1 to 32 is whitespace; 0 ends the text.
bool IsWhitespace(UIChar c) {
  return static_cast<uint32_t>(c) - 1 < 32;
}

// Letters, digits, "_" and ":"; every character beyond ASCII counts as a letter.
bool IsIdentifierChar(UIChar c) {
  auto u = static_cast<uint32_t>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
         u == ':' || u >= 0x80;
}

struct Entity {
  std::wstring_view name;  // with its semicolon
  UIChar character;
};

constexpr Entity kEntities[] = {
    {L"amp;", L'&'}, {L"lt;", L'<'}, {L"gt;", L'>'}, {L"quot;", L'"'}, {L"apos;", L'\''},
};

// The load failure messages, in the order of SkinFileError.
constexpr const UIChar* kFileErrorMessages[] = {
    L"",
    L"Error opening file",
    L"File is empty",
    L"File too large",
    L"Could not read file",
    L"Error opening zip file",
    L"Could not find ziped file",
    L"Could not unzip file",
};
static_assert(std::size(kFileErrorMessages) == static_cast<size_t>(SkinFileError::UnzipFailed) + 1);

constexpr UIChar kReplacementChar = 0xFFFD;

// UTF-16 code units (after the byte-order mark) to wide text; unpaired surrogates become
// U+FFFD. The caller's bytes are never written.
std::wstring Utf16ToWide(const unsigned char* bytes, size_t units, bool bigEndian) {
  auto unitAt = [&](size_t i) -> uint32_t {
    const unsigned char* pair = bytes + 2 * i;
    return bigEndian ? (pair[0] << 8 | pair[1]) : (pair[1] << 8 | pair[0]);
  };
  // No unit makes more than one character: sized once and trimmed at the end.
  std::wstring text(units, L'\0');
  UIChar* out = text.data();
  for (size_t i = 0; i < units; ++i) {
    uint32_t unit = unitAt(i);
    if (unit < 0xD800 || unit > 0xDFFF) {
      *out++ = static_cast<UIChar>(unit);
      continue;
    }
    if (unit <= 0xDBFF && i + 1 < units) {
      uint32_t low = unitAt(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        *out++ = static_cast<UIChar>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    *out++ = kReplacementChar;
  }
  text.resize(static_cast<size_t>(out - text.data()));
  return text;
}

}  // namespace

// Parses the document text in place. Elements nest on an explicit stack rather than the
// call stack, so that deeply nested input cannot exhaust it.
class CXmlDocument::Parser {
 public:
  explicit Parser(CXmlDocument& document)
      : document_(document), text_(document.text_.data()), p_(text_) {}

  bool Run();

 private:
  // An element whose children are being parsed; element 0 stands for the document.
  struct OpenElement {
    uint32_t element;
    UIChar* nameEnd;
    UIChar* contentEnd;
    uint32_t previousChild;
  };

  bool AtEnd() const { return *p_ == 0; }
  uint32_t Offset(const UIChar* position) const { return static_cast<uint32_t>(position - text_); }
  void SkipWhitespace() {
    while (IsWhitespace(*p_))
      ++p_;
  }
  void SkipIdentifier() {
    while (IsIdentifierChar(*p_))
      ++p_;
  }
  bool Fail(const UIChar* message) { return document_.Fail(message, p_); }

  bool ReserveElement();
  uint32_t AppendElement(OpenElement& list);
  void SkipDeclaration();
  bool ParseAttributes();
  UIChar* DecodeInPlace(UIChar stop);
  UIChar DecodeReference();
  bool FinishElement(const OpenElement& element);

  CXmlDocument& document_;
  UIChar* text_;
  UIChar* p_;
};

bool CXmlDocument::Parser::Run() {
  if (!ReserveElement()) return false;
  document_.elements_.push_back({});
  std::vector<OpenElement> open{{0, nullptr, nullptr, 0}};
  for (;;) {
    uint32_t parent = open.back().element;
    // Whitespace before the end of the text is no stray text: a document of nothing but
    // whitespace loads without a root.
    SkipWhitespace();
    bool listEnded = AtEnd() && parent <= 1;
    if (!listEnded) {
      if (*p_ != L'<') return Fail(L"Expected start tag");
      listEnded = p_[1] == L'/';
    }
    if (!listEnded) {
      *p_++ = 0;
      SkipWhitespace();
      if (*p_ == L'!' || *p_ == L'?') {
        SkipDeclaration();
        SkipWhitespace();
        continue;
      }
      if (!ReserveElement()) return false;
      OpenElement element{AppendElement(open.back()), nullptr, nullptr, 0};
      SkipIdentifier();
      if (AtEnd()) return Fail(L"Error parsing element name");
      element.nameEnd = p_;
      if (!ParseAttributes()) return false;
      SkipWhitespace();
      if (p_[0] == L'/' && p_[1] == L'>') {
        document_.elements_[element.element].dataPosition = Offset(p_);
        *p_ = 0;
        p_ += 2;
        *element.nameEnd = 0;
        SkipWhitespace();
        continue;
      }
      if (*p_ != L'>') return Fail(L"Expected start-tag closing");
      ++p_;
      document_.elements_[element.element].dataPosition = Offset(p_);
      element.contentEnd = DecodeInPlace(L'<');
      if (AtEnd() && parent <= 1) {
        // The text ends inside the element: accepted, with its name still terminated.
        *element.nameEnd = 0;
        listEnded = true;
      } else if (*p_ != L'<') {
        return Fail(L"Expected end-tag start");
      } else if (p_[1] != L'/') {
        open.push_back(element);
        continue;
      } else if (!FinishElement(element)) {
        return false;
      }
    }
    if (listEnded) {
      if (open.size() == 1) return true;
      OpenElement finished = open.back();
      open.pop_back();
      if (!FinishElement(finished)) return false;
    }
  }
}

bool CXmlDocument::Parser::ReserveElement() {
  std::vector<XmlElementRecord>& elements = document_.elements_;
  if (elements.size() < elements.capacity()) return true;
  size_t capacity = elements.capacity() + elements.capacity() / 2 + 500;
  if (capacity > UINT32_MAX) return Fail(L"Out of memory");
  try {
    elements.reserve(capacity);
  } catch (const std::bad_alloc&) {
    return Fail(L"Out of memory");
  }
  return true;
}

uint32_t CXmlDocument::Parser::AppendElement(OpenElement& list) {
  std::vector<XmlElementRecord>& elements = document_.elements_;
  auto index = static_cast<uint32_t>(elements.size());
  elements.push_back({Offset(p_), 0, 0, list.element, 0});
  if (list.previousChild != 0) {
    elements[list.previousChild].nextSibling = index;
  } else if (list.element != 0) {
    elements[list.element].firstChild = index;
  }
  list.previousChild = index;
  return index;
}

// Comments end at the first "->", declarations and processing instructions at "?>"; the
// search starts at the "!" or "?". An unterminated one runs to the end of the text.
void CXmlDocument::Parser::SkipDeclaration() {
  const UIChar* end = std::wcsstr(p_, *p_ == L'!' ? L"->" : L"?>");
  p_ = end != nullptr ? const_cast<UIChar*>(end) + 2 : p_ + std::wcslen(p_);
}

bool CXmlDocument::Parser::ParseAttributes() {
  if ((p_[0] == L'/' && p_[1] == L'>') || p_[0] == L'>') return true;
  *p_++ = 0;
  SkipWhitespace();
  while (!AtEnd() && *p_ != L'>' && *p_ != L'/') {
    SkipIdentifier();
    UIChar* nameEnd = p_;
    SkipWhitespace();
    if (*p_ != L'=') return Fail(L"Error while parsing attributes");
    *p_++ = L' ';
    *nameEnd = 0;
    SkipWhitespace();
    if (*p_ != L'"') return Fail(L"Expected attribute value");
    ++p_;
    UIChar* valueEnd = DecodeInPlace(L'"');
    if (AtEnd()) return Fail(L"Error while parsing attribute string");
    *valueEnd = 0;
    if (valueEnd != p_) *p_ = L' ';
    ++p_;
    SkipWhitespace();
  }
  return true;
}

// Decodes up to stop (or the end) and returns where the decoded text ends. What decoding
// freed is filled with spaces, but for the character right at the end, which becomes a
// terminator later.
UIChar* CXmlDocument::Parser::DecodeInPlace(UIChar stop) {
  // Until the first reference nothing moves, so the text is only scanned.
  while (*p_ != stop && *p_ != L'&' && !AtEnd())
    ++p_;
  UIChar* out = p_;
  while (!AtEnd() && *p_ != stop) {
    if (*p_ == L'&') {
      ++p_;
      *out++ = DecodeReference();
    } else {
      *out++ = *p_++;
    }
  }
  for (UIChar* fill = out + 1; fill < p_; ++fill)
    *fill = L' ';
  return out;
}

// At the character after "&": one of the five entities, or the "&" itself.
UIChar CXmlDocument::Parser::DecodeReference() {
  for (const Entity& entity : kEntities) {
    // The first letters differ but for "amp;" and "apos;", so most names fail at once.
    if (*p_ != entity.name[0]) continue;
    if (std::wstring_view(p_, entity.name.size()) == entity.name) {
      p_ += entity.name.size();
      return entity.character;
    }
  }
  return L'&';
}

// Reads the closing tag of element, if the text is at one, and terminates its name.
bool CXmlDocument::Parser::FinishElement(const OpenElement& element) {
  if (p_[0] == L'<' && p_[1] == L'/') {
    *element.contentEnd = 0;
    *p_ = 0;
    p_ += 2;
    SkipWhitespace();
    const UIChar* name = text_ + document_.elements_[element.element].namePosition;
    auto length = static_cast<size_t>(element.nameEnd - name);
    if (std::wcsncmp(p_, name, length) != 0) return Fail(L"Unmatched closing tag");
    p_ += length;
    SkipWhitespace();
    if (*p_ != L'>') return Fail(L"Unmatched closing tag");
    ++p_;
  }
  *element.nameEnd = 0;
  SkipWhitespace();
  return true;
}

bool CXmlDocument::LoadFromString(const UIChar* text) {
  return Parse(text != nullptr ? std::wstring(text) : std::wstring());
}

bool CXmlDocument::LoadFromMemory(const void* bytes, size_t size, XmlEncoding encoding) {
  Release();
  const auto* data = static_cast<const unsigned char*>(bytes);
  if (data == nullptr) size = 0;
  switch (encoding) {
    case XmlEncoding::Utf8:
      if (size > 2 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        data += 3;
        size -= 3;
      }
      return Parse(Utf8ToWide({reinterpret_cast<const char*>(data), size}));
    case XmlEncoding::Ansi:
      return Parse(AnsiToWide({reinterpret_cast<const char*>(data), size}));
    case XmlEncoding::Utf16: {
      bool littleEndian = size > 1 && data[0] == 0xFF && data[1] == 0xFE;
      bool bigEndian = size > 1 && data[0] == 0xFE && data[1] == 0xFF;
      if (!littleEndian && !bigEndian) return Fail(L"Missing byte-order mark");
      return Parse(Utf16ToWide(data + 2, size / 2 - 1, bigEndian));
    }
  }
  return Fail(L"Unknown encoding");
}

bool CXmlDocument::LoadFromFile(const UIChar* name, XmlEncoding encoding) {
  Release();
  SkinFileBytes file = ReadSkinFileBytes(name, SkinFileReader::MarkupFile);
  if (!file) return Fail(kFileErrorMessages[static_cast<size_t>(file.error)]);
  return LoadFromMemory(file.bytes.data(), file.bytes.size(), encoding);
}

void CXmlDocument::Release() {
  std::wstring().swap(text_);
  std::vector<XmlElementRecord>().swap(elements_);
}

CXmlNode CXmlDocument::Root() {
  return elements_.size() > 1 ? CXmlNode(this, 1) : CXmlNode();
}

bool CXmlDocument::Parse(std::wstring text) {
  Release();
  lastErrorMessage_[0] = 0;
  lastErrorLocation_[0] = 0;
  // Positions are 32-bit.
  if (text.size() >= UINT32_MAX) return Fail(L"File too large");
  text_ = std::move(text);
  return Parser(*this).Run();
}

bool CXmlDocument::Fail(const UIChar* message, const UIChar* location) {
  std::wcsncpy(lastErrorMessage_, message, std::size(lastErrorMessage_) - 1);
  lastErrorMessage_[std::size(lastErrorMessage_) - 1] = 0;
  if (location == nullptr) location = L"";
  std::wcsncpy(lastErrorLocation_, location, std::size(lastErrorLocation_) - 1);
  lastErrorLocation_[std::size(lastErrorLocation_) - 1] = 0;
  Release();
  return false;
}

CXmlNode CXmlNode::Node(uint32_t element) const {
  return element != 0 ? CXmlNode(owner_, element) : CXmlNode();
}

const UIChar* CXmlNode::Name() const {
  if (!IsValid()) return nullptr;
  return owner_->text_.data() + owner_->elements_[element_].namePosition;
}

CXmlNode CXmlNode::FirstChild() const {
  return IsValid() ? Node(owner_->elements_[element_].firstChild) : CXmlNode();
}

CXmlNode CXmlNode::NextSibling() const {
  return IsValid() ? Node(owner_->elements_[element_].nextSibling) : CXmlNode();
}

bool CXmlNode::HasChildren() const {
  return IsValid() && owner_->elements_[element_].firstChild != 0;
}

int CXmlNode::AttributeCount() {
  if (!IsValid()) return 0;
  if (attributeCount_ == 0) MapAttributes();
  return static_cast<int>(attributeCount_);
}

const UIChar* CXmlNode::AttributeName(int index) {
  if (!IsValid()) return nullptr;
  if (index < 0 || index >= AttributeCount()) return L"";
  return owner_->text_.data() + attributes_[index].name;
}

const UIChar* CXmlNode::AttributeValue(int index) {
  if (!IsValid()) return nullptr;
  if (index < 0 || index >= AttributeCount()) return L"";
  return owner_->text_.data() + attributes_[index].value;
}

bool CXmlNode::CopyAttributeValue(const UIChar* name, UIChar* buffer, int count) {
  if (name == nullptr) return false;
  int attributes = AttributeCount();
  for (int i = 0; i < attributes; ++i) {
    if (::wcscasecmp(AttributeName(i), name) != 0) continue;
    if (buffer != nullptr && count > 0) std::wcsncpy(buffer, AttributeValue(i), count);
    return true;
  }
  return false;
}

// Walks the attribute area the parser left behind: each name and value is terminated,
// and everything between them is whitespace (the "=" and closing quotes became spaces).
void CXmlNode::MapAttributes() {
  const UIChar* text = owner_->text_.data();
  const XmlElementRecord& element = owner_->elements_[element_];
  size_t position = element.namePosition;
  const size_t end = element.dataPosition;
  auto stepOverTerminated = [&] {
    while (position < end && text[position] != 0)
      ++position;
    ++position;
  };
  auto skipWhitespace = [&] {
    while (position < end && IsWhitespace(text[position]))
      ++position;
  };
  stepOverTerminated();
  while (position < end && attributeCount_ < kMaxAttributes) {
    skipWhitespace();
    auto name = static_cast<uint32_t>(position);
    stepOverTerminated();
    skipWhitespace();
    if (position >= end || text[position] != L'"') return;
    ++position;
    attributes_[attributeCount_++] = {name, static_cast<uint32_t>(position)};
    stepOverTerminated();
  }
}

}  // namespace Nimbo
