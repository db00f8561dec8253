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

// Each map owns its values: FontInfo*, ImageEntry*, CUIString* (attribute lists and
// styles) and ImageDescription* (draw descriptions, per window only).
struct CPaintManagerUI::ResourceTables {
  ResourceTables();
  ~ResourceTables();
  ResourceTables(const ResourceTables&) = delete;
  ResourceTables& operator=(const ResourceTables&) = delete;

  void ClearFonts();
  void ClearImages();
  void ClearDefaultAttributes();
  void ClearStyles();
  void ClearDrawDescriptions();

  CStringPtrMap fonts;
  CStringPtrMap images;
  CStringPtrMap defaultAttributes;
  CStringPtrMap styles;
  CStringPtrMap drawDescriptions;
};

struct CPaintManagerUI::SharedResources {
  SharedResources();

  ResourceTables tables;
  std::unique_ptr<FontInfo> defaultFont;
  DWORD colors[kColorCount];
};

}  // namespace Nimbo
