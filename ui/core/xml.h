// The skin markup parser: a minimal XML reader that converts a document to wide text and
// parses it in place into a flat element table. Names and values handed out point into
// the document's text. No DTDs, namespaces, numeric character references or
// single-quoted values; comments and processing instructions are skipped; whitespace is
// kept exactly as written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/ui_string.h"

namespace Nimbo {

enum class XmlEncoding { Utf8 = 0, Utf16 = 1, Ansi = 2 };

// One parsed element. Positions are character offsets into the document text; index 0
// in the element fields means "none" (element 0 is reserved and never an element).
struct XmlElementRecord {
  uint32_t namePosition;
  uint32_t firstChild;
  uint32_t nextSibling;
  uint32_t parent;
  uint32_t dataPosition;  // end of the attribute area, start of the text content
};

class CXmlDocument;

// A handle to one element of a parsed document, copied freely. It stays usable while its
// document is neither reloaded nor released. A default-constructed node is invalid, and
// every query on an invalid node answers "nothing".
class CXmlNode {
 public:
  // Attributes beyond this many are parsed but not visible through a node.
  static constexpr int kMaxAttributes = 64;

  CXmlNode() = default;

  bool IsValid() const { return owner_ != nullptr; }
  // The element name; null for an invalid node.
  const UIChar* Name() const;
  CXmlNode FirstChild() const;
  CXmlNode NextSibling() const;
  bool HasChildren() const;

  // The attribute queries map the attributes on first use.
  int AttributeCount();
  bool HasAttributes() { return AttributeCount() > 0; }
  // "" when index is outside 0..AttributeCount()-1; null for an invalid node.
  const UIChar* AttributeName(int index);
  const UIChar* AttributeValue(int index);
  // Copies at most count characters of the value of the first attribute called name
  // (ignoring case) into buffer; the copy is terminated only when it is shorter than
  // count. False when there is no such attribute.
  bool CopyAttributeValue(const UIChar* name, UIChar* buffer, int count);

 private:
  friend class CXmlDocument;

  struct AttributePositions {
    uint32_t name;
    uint32_t value;
  };

  CXmlNode(CXmlDocument* owner, uint32_t element) : element_(element), owner_(owner) {}
  CXmlNode Node(uint32_t element) const;
  void MapAttributes();

  uint32_t element_ = 0;
  uint32_t attributeCount_ = 0;
  AttributePositions attributes_[kMaxAttributes] = {};
  CXmlDocument* owner_ = nullptr;
};

class CXmlDocument {
 public:
  CXmlDocument() = default;
  ~CXmlDocument() { Release(); }
  CXmlDocument(const CXmlDocument&) = delete;
  CXmlDocument& operator=(const CXmlDocument&) = delete;

  // Each loader replaces the document. On failure it returns false, fills the error
  // fields and leaves the document released.
  bool LoadFromString(const UIChar* text);
  // Utf8 skips a leading byte-order mark; Utf16 needs one (either byte order); Ansi is
  // the ANSI code page (GBK). Invalid sequences become U+FFFD.
  bool LoadFromMemory(const void* bytes, size_t size, XmlEncoding encoding = XmlEncoding::Utf8);
  // Reads name from the skin folder or the skin zip (see skin_files.h); at most 4 MiB.
  bool LoadFromFile(const UIChar* name, XmlEncoding encoding = XmlEncoding::Utf8);
  // Frees the text and the element table.
  void Release();

  // The first element; invalid when the document holds none.
  CXmlNode Root();

  // Why the last load failed, and up to 49 characters of text where it did ("" when the
  // failure was not inside the text).
  const UIChar* LastErrorMessage() const { return lastErrorMessage_; }
  const UIChar* LastErrorLocation() const { return lastErrorLocation_; }

  // Elements in the table, counting the reserved element 0, and room for them.
  size_t ElementCount() const { return elements_.size(); }
  size_t ElementCapacity() const { return elements_.capacity(); }

 private:
  friend class CXmlNode;
  class Parser;

  // Takes text as the document's text and parses it in place.
  bool Parse(std::wstring text);
  // Records a failure, releases the document and returns false. location is null or
  // points into the text.
  bool Fail(const UIChar* message, const UIChar* location = nullptr);

  std::wstring text_;
  std::vector<XmlElementRecord> elements_;
  UIChar lastErrorMessage_[100] = {};
  UIChar lastErrorLocation_[50] = {};
};

}  // namespace Nimbo
