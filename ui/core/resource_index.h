// ResourceIndex: the skin's index of short ids to paths inside the skin, loaded from an
// index document ("res.xml"), so that markup can name images and layouts by id.
#pragma once

#include "ui/base/module_resources.h"
#include "ui/core/string_ptr_map.h"
#include "ui/core/ui_string.h"
#include "ui/core/xml.h"

namespace Nimbo {

class ResourceIndex {
 public:
  // The process-wide index, alive until the process ends.
  static ResourceIndex& Instance();

  ResourceIndex() = default;
  ~ResourceIndex();
  ResourceIndex(const ResourceIndex&) = delete;
  ResourceIndex& operator=(const ResourceIndex&) = delete;

  // Loads an index document and registers its "Image" and "Xml" elements. source is a
  // resource id (of type, in the resource module), markup text starting with "<", or a
  // skin file name. False when it cannot be loaded or parsed; nothing is registered then.
  bool LoadIndex(ResourceKey source, ResourceKey type = L"xml");

  // The registered path of an id, or null.
  const UIChar* ImagePathFor(const UIChar* id);
  const UIChar* XmlPathFor(const UIChar* id);
  // The text for a control's text key: no text table is loaded, so the id itself; empty
  // for a null id. type is the text's category and plays no part.
  CUIString TextFor(const UIChar* id, const UIChar* type = nullptr) const;

 private:
  void Walk(CXmlNode root);
  static void Register(CStringPtrMap& table, CXmlNode node);
  static const UIChar* PathIn(CStringPtrMap& table, const UIChar* id);
  static void DeletePaths(CStringPtrMap& table);

  CStringPtrMap images_;
  CStringPtrMap markups_;
  CXmlDocument document_;
};

}  // namespace Nimbo
