// The markup parser over skin documents in each of its three encodings: the first byte
// picks UTF-8, UTF-16 or the ANSI code page, the rest is the document. Every element
// and attribute of a parsed document is read back, and what a node answers must hold
// together.
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "ui/core/xml.h"

namespace {

// Reads the whole text, so that a text running past its memory is caught.
void Read(const Nimbo::UIChar* text) {
  if (text == nullptr) std::abort();
  volatile size_t length = std::wcslen(text);
  (void)length;
}

void ReadAttributes(Nimbo::CXmlNode& node) {
  const int count = node.AttributeCount();
  if (count < 0 || count > Nimbo::CXmlNode::kMaxAttributes) std::abort();
  for (int i = 0; i < count; ++i) {
    Read(node.AttributeName(i));
    Read(node.AttributeValue(i));
  }
  if (count > 0) {
    Nimbo::UIChar buffer[8];
    if (!node.CopyAttributeValue(node.AttributeName(count - 1), buffer, 8)) std::abort();
  }
}

// Depth first without recursion: hostile documents nest deeply.
void ReadTree(Nimbo::CXmlNode root) {
  std::vector<Nimbo::CXmlNode> pending;
  if (root.IsValid()) pending.push_back(root);
  while (!pending.empty()) {
    Nimbo::CXmlNode node = pending.back();
    pending.pop_back();
    Read(node.Name());
    ReadAttributes(node);
    Nimbo::CXmlNode next = node.NextSibling();
    if (next.IsValid()) pending.push_back(next);
    if (node.HasChildren()) pending.push_back(node.FirstChild());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumo::fuzz::FuzzInput input(data, size);
  const auto encoding = static_cast<Nimbo::XmlEncoding>(input.TakeByte() % 3);
  Nimbo::CXmlDocument document;
  if (document.LoadFromMemory(input.RestData(), input.RestSize(), encoding)) {
    ReadTree(document.Root());
  } else {
    Read(document.LastErrorMessage());
    Read(document.LastErrorLocation());
  }
  return 0;
}
