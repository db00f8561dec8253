#include "ui/core/xml.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <new>
#include <string_view>

#include "ui/base/text_encoding.h"
#include "ui/core/skin_files.h"

namespace Nimbo {
namespace {

// Code units as numbers: a UTF-8 byte beyond ASCII is never whitespace or markup.
template <typename Char>
uint32_t Unit(Char c) {
  if constexpr (sizeof(Char) == 1) {
    return static_cast<unsigned char>(c);
  } else {
    return static_cast<uint32_t>(c);
  }
}

// Every character from 1 to 32 is whitespace; 0 ends the text.
template <typename Char>
bool IsWhitespace(Char c) {
  return Unit(c) - 1 < 32;
}

// Letters, digits, "_" and ":"; every character (or UTF-8 byte) beyond ASCII counts as a
// letter.
constexpr bool IsIdentifierUnit(uint32_t u) {
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
         u == ':' || u >= 0x80;
}

// A flag for each byte: the byte scans of UTF-8 text look up instead of comparing.
struct ByteTable {
  bool flags[256];
};

constexpr ByteTable kIdentifierBytes = [] {
  ByteTable table{};
  for (uint32_t u = 0; u < 256; ++u)
    table.flags[u] = IsIdentifierUnit(u);
  return table;
}();

// What ends the scan of a value or of content: its stop, a reference or the end.
constexpr ByteTable StopBytes(char stop) {
  ByteTable table{};
  table.flags[0] = table.flags[static_cast<unsigned char>('&')] = true;
  table.flags[static_cast<unsigned char>(stop)] = true;
  return table;
}
constexpr ByteTable kValueStops = StopBytes('"');
constexpr ByteTable kContentStops = StopBytes('<');

template <typename Char>
bool IsIdentifierChar(Char c) {
  if constexpr (sizeof(Char) == 1) {
    return kIdentifierBytes.flags[Unit(c)];
  } else {
    return IsIdentifierUnit(Unit(c));
  }
}

struct Entity {
  std::string_view name;  // with its semicolon
  char character;
};

constexpr Entity kEntities[] = {
    {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''},
};

// The C string functions for either width of text.
const char* FindText(const char* text, const char* what) {
  return std::strstr(text, what);
}
const UIChar* FindText(const UIChar* text, const UIChar* what) {
  return std::wcsstr(text, what);
}
size_t TextLength(const char* text) {
  return std::strlen(text);
}
size_t TextLength(const UIChar* text) {
  return std::wcslen(text);
}
int CompareText(const char* a, const char* b, size_t count) {
  return std::strncmp(a, b, count);
}
int CompareText(const UIChar* a, const UIChar* b, size_t count) {
  return std::wcsncmp(a, b, count);
}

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
template <typename Char>
class CXmlDocument::Parser {
 public:
  Parser(CXmlDocument& document, Char* text) : document_(document), text_(text), p_(text) {}

  bool Run();

 private:
  // An element whose children are being parsed; element 0 stands for the document.
  struct OpenElement {
    uint32_t element;
    Char* nameEnd;
    Char* contentEnd;
    uint32_t previousChild;
  };

  bool AtEnd() const { return *p_ == 0; }
  uint32_t Offset(const Char* position) const { return static_cast<uint32_t>(position - text_); }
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
  Char* DecodeInPlace(Char stop);
  bool FinishElement(const OpenElement& element);

  CXmlDocument& document_;
  Char* text_;
  Char* p_;
};

template <typename Char>
bool CXmlDocument::Parser<Char>::Run() {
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
      if (*p_ != '<') return Fail(L"Expected start tag");
      listEnded = p_[1] == '/';
    }
    if (!listEnded) {
      *p_++ = 0;
      SkipWhitespace();
      if (*p_ == '!' || *p_ == '?') {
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
      if (p_[0] == '/' && p_[1] == '>') {
        document_.elements_[element.element].dataPosition = Offset(p_);
        *p_ = 0;
        p_ += 2;
        *element.nameEnd = 0;
        SkipWhitespace();
        continue;
      }
      if (*p_ != '>') return Fail(L"Expected start-tag closing");
      ++p_;
      document_.elements_[element.element].dataPosition = Offset(p_);
      element.contentEnd = DecodeInPlace('<');
      if (AtEnd() && parent <= 1) {
        // The text ends inside the element: accepted, with its name still terminated.
        *element.nameEnd = 0;
        listEnded = true;
      } else if (*p_ != '<') {
        return Fail(L"Expected end-tag start");
      } else if (p_[1] != '/') {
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

template <typename Char>
bool CXmlDocument::Parser<Char>::ReserveElement() {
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

template <typename Char>
uint32_t CXmlDocument::Parser<Char>::AppendElement(OpenElement& list) {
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
template <typename Char>
void CXmlDocument::Parser<Char>::SkipDeclaration() {
  static constexpr Char kCommentEnd[] = {'-', '>', 0};
  static constexpr Char kInstructionEnd[] = {'?', '>', 0};
  const Char* end = FindText(p_, *p_ == '!' ? kCommentEnd : kInstructionEnd);
  p_ = end != nullptr ? const_cast<Char*>(end) + 2 : p_ + TextLength(p_);
}

template <typename Char>
bool CXmlDocument::Parser<Char>::ParseAttributes() {
  if ((p_[0] == '/' && p_[1] == '>') || p_[0] == '>') return true;
  *p_++ = 0;
  SkipWhitespace();
  while (!AtEnd() && *p_ != '>' && *p_ != '/') {
    SkipIdentifier();
    Char* nameEnd = p_;
    SkipWhitespace();
    if (*p_ != '=') return Fail(L"Error while parsing attributes");
    *p_++ = ' ';
    *nameEnd = 0;
    SkipWhitespace();
    if (*p_ != '"') return Fail(L"Expected attribute value");
    ++p_;
    Char* valueEnd = DecodeInPlace('"');
    if (AtEnd()) return Fail(L"Error while parsing attribute string");
    *valueEnd = 0;
    if (valueEnd != p_) *p_ = ' ';
    ++p_;
    SkipWhitespace();
  }
  return true;
}

namespace {

// The first stop, reference or end of the text from text on.
template <typename Char>
Char* ScanToStop(Char* text, Char stop) {
  if constexpr (sizeof(Char) == 1) {
    // Four bytes a step; each byte read follows one that was not the terminator.
    const bool* stops = (stop == '"' ? kValueStops : kContentStops).flags;
    for (;; text += 4) {
      if (stops[Unit(text[0])]) return text;
      if (stops[Unit(text[1])]) return text + 1;
      if (stops[Unit(text[2])]) return text + 2;
      if (stops[Unit(text[3])]) return text + 3;
    }
  } else {
    while (*text != stop && *text != '&' && *text != 0)
      ++text;
    return text;
  }
}

// At the character after "&": one of the five entities, or the "&" itself.
template <typename Char>
Char DecodeReference(Char*& text) {
  for (const Entity& entity : kEntities) {
    // Compared up to the first difference, which is at the latest the text's terminator.
    size_t matched = 0;
    while (matched < entity.name.size() && Unit(text[matched]) == Unit(entity.name[matched]))
      ++matched;
    if (matched == entity.name.size()) {
      text += entity.name.size();
      return static_cast<Char>(entity.character);
    }
  }
  return '&';
}

}  // namespace

// Decodes up to stop (or the end) and returns where the decoded text ends. What decoding
// freed is filled with spaces, but for the character right at the end, which becomes a
// terminator later.
template <typename Char>
Char* CXmlDocument::Parser<Char>::DecodeInPlace(Char stop) {
  // Until the first reference nothing moves, so the text is only scanned; after it each
  // run up to the next reference moves as a whole. Locals, not members: the writes
  // through a character pointer could alias them.
  Char* in = ScanToStop(p_, stop);
  Char* out = in;
  while (*in == '&') {
    ++in;
    *out++ = DecodeReference(in);
    Char* run = in;
    in = ScanToStop(in, stop);
    std::memmove(out, run, static_cast<size_t>(in - run) * sizeof(Char));
    out += in - run;
  }
  for (Char* fill = out + 1; fill < in; ++fill)
    *fill = ' ';
  p_ = in;
  return out;
}

// Reads the closing tag of element, if the text is at one, and terminates its name.
template <typename Char>
bool CXmlDocument::Parser<Char>::FinishElement(const OpenElement& element) {
  if (p_[0] == '<' && p_[1] == '/') {
    *element.contentEnd = 0;
    *p_ = 0;
    p_ += 2;
    SkipWhitespace();
    const Char* name = text_ + document_.elements_[element.element].namePosition;
    auto length = static_cast<size_t>(element.nameEnd - name);
    if (CompareText(p_, name, length) != 0) return Fail(L"Unmatched closing tag");
    p_ += length;
    SkipWhitespace();
    if (*p_ != '>') return Fail(L"Unmatched closing tag");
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
      return ParseUtf8(std::string(reinterpret_cast<const char*>(data), size));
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
  std::string().swap(utf8_);
  converted_.reset();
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
  return Parser<UIChar>(*this, text_.data()).Run();
}

bool CXmlDocument::ParseUtf8(std::string text) {
  Release();
  lastErrorMessage_[0] = 0;
  lastErrorLocation_[0] = 0;
  if (text.size() >= UINT32_MAX) return Fail(L"File too large");
  utf8_ = std::move(text);
  return Parser<char>(*this, utf8_.data()).Run();
}

bool CXmlDocument::Fail(const UIChar* message, const char* location) {
  // No character takes more than four bytes, so this many hold every character shown.
  constexpr size_t kShownBytes = 4 * (std::size(decltype(lastErrorLocation_){}) - 1);
  std::wstring wide = Utf8ToWide({location, ::strnlen(location, kShownBytes)});
  return Fail(message, wide.c_str());
}

const UIChar* CXmlDocument::TextAt(uint32_t position) {
  if (utf8_.empty()) return text_.data() + position;
  if (!converted_) {
    converted_.reset(static_cast<UIChar*>(std::calloc(utf8_.size() + 1, sizeof(UIChar))));
    if (!converted_) throw std::bad_alloc();
  }
  UIChar* wide = converted_.get() + position;
  if (*wide == 0) {
    // ASCII bytes are whole characters: copied as they are up to the first that is not.
    const char* bytes = utf8_.data() + position;
    UIChar* out = wide;
    while (*bytes > 0)
      *out++ = static_cast<UIChar>(*bytes++);
    std::wstring rest = *bytes != 0 ? Utf8ToWide(bytes) : std::wstring();
    std::wmemcpy(out, rest.c_str(), rest.size() + 1);
  }
  return wide;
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
  return owner_->TextAt(owner_->elements_[element_].namePosition);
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
  return owner_->TextAt(attributes_[index].name);
}

const UIChar* CXmlNode::AttributeValue(int index) {
  if (!IsValid()) return nullptr;
  if (index < 0 || index >= AttributeCount()) return L"";
  return owner_->TextAt(attributes_[index].value);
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
  if (owner_->utf8_.empty()) {
    MapAttributes(owner_->text_.data());
  } else {
    MapAttributes(owner_->utf8_.data());
  }
}

template <typename Char>
void CXmlNode::MapAttributes(const Char* text) {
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
    if (position >= end || text[position] != '"') return;
    ++position;
    attributes_[attributeCount_++] = {name, static_cast<uint32_t>(position)};
    stepOverTerminated();
  }
}

}  // namespace Nimbo
