// The resource tables of a paint manager, once per window and once for the process.
// Private to the paint manager's sources.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/core/string_ptr_map.h"
#include "ui/engine/paint_manager.h"

namespace Nimbo {

// An image of a table; with keep-original, the decoded pixels before any colour shift.
struct ImageEntry {
  std::unique_ptr<ImageInfo> image;
  std::vector<uint32_t> original;
};

struct CPaintManagerUI::ResourceTables {
  OwningStringMap<FontInfo> fonts;
  OwningStringMap<ImageEntry> images;
  OwningStringMap<CUIString> defaultAttributes;
  OwningStringMap<CUIString> styles;
  // Per window only.
  OwningStringMap<ImageDescription> drawDescriptions;
};

struct CPaintManagerUI::SharedResources {
  SharedResources();

  ResourceTables tables;
  std::unique_ptr<FontInfo> defaultFont;
  DWORD colors[kColorCount];
};

}  // namespace Nimbo
