#include "ui/core/resource_index.h"

#include <cwchar>
#include <vector>

#include "ui/core/resource_settings.h"

namespace Nimbo {

ResourceIndex& ResourceIndex::Instance() {
  static ResourceIndex index;
  return index;
}

ResourceIndex::~ResourceIndex() {
  DeletePaths(images_);
  DeletePaths(markups_);
}

bool ResourceIndex::LoadIndex(ResourceKey source, ResourceKey type) {
  bool loaded = false;
  if (source.IsId()) {
    ModuleResource resource =
        FindModuleResource(ResourceSettings::Instance().ResourceModule(), source, type);
    loaded = resource && document_.LoadFromMemory(resource.data, resource.size);
  } else if (source.Name() != nullptr) {
    loaded = source.Name()[0] == L'<' ? document_.LoadFromString(source.Name())
                                      : document_.LoadFromFile(source.Name());
  }
  if (loaded) Walk(document_.Root());
  return loaded;
}

const UIChar* ResourceIndex::ImagePathFor(const UIChar* id) {
  return PathIn(images_, id);
}

const UIChar* ResourceIndex::XmlPathFor(const UIChar* id) {
  return PathIn(markups_, id);
}

CUIString ResourceIndex::TextFor(const UIChar* id, const UIChar* /*type*/) const {
  return id != nullptr ? CUIString(id) : CUIString();
}

// Visits the root's descendants in document order: an element with children is only
// walked into, a childless "Image" or "Xml" element is registered. The walk keeps its own
// stack (the next sibling to visit on each level) so that depth costs no call stack.
void ResourceIndex::Walk(CXmlNode root) {
  std::vector<CXmlNode> pending{root.FirstChild()};
  while (!pending.empty()) {
    CXmlNode node = pending.back();
    if (!node.IsValid()) {
      pending.pop_back();
      continue;
    }
    pending.back() = node.NextSibling();
    if (node.HasChildren()) {
      pending.push_back(node.FirstChild());
    } else if (::wcscasecmp(node.Name(), L"Image") == 0) {
      Register(images_, node);
    } else if (::wcscasecmp(node.Name(), L"Xml") == 0) {
      Register(markups_, node);
    }
  }
}

// id -> path, when both attributes are there (the last of each counts) and the id is not
// registered yet: the first path of an id wins.
void ResourceIndex::Register(CStringPtrMap& table, CXmlNode node) {
  const UIChar* id = nullptr;
  const UIChar* path = nullptr;
  for (int i = 0; i < node.AttributeCount(); ++i) {
    if (::wcscasecmp(node.AttributeName(i), L"id") == 0) id = node.AttributeValue(i);
    if (::wcscasecmp(node.AttributeName(i), L"path") == 0) path = node.AttributeValue(i);
  }
  if (id == nullptr || path == nullptr || table.Lookup(id) != nullptr) return;
  table.Insert(id, new CUIString(path));
}

const UIChar* ResourceIndex::PathIn(CStringPtrMap& table, const UIChar* id) {
  const auto* path = static_cast<const CUIString*>(table.Lookup(id));
  return path != nullptr ? path->Data() : nullptr;
}

void ResourceIndex::DeletePaths(CStringPtrMap& table) {
  for (int i = 0; i < table.Count(); ++i) {
    delete static_cast<CUIString*>(table.Lookup(table.KeyAt(i), false));
  }
  table.RemoveAll();
}

}  // namespace Nimbo
