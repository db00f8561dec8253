// The one lookup through which every reader of skin files (markup, images, font files)
// fetches bytes: from the skin folder or the skin zip of ResourceSettings, then, for the
// readers that allow it, from the name taken as a path of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/base/module_resources.h"
#include "ui/core/ui_string.h"

namespace Nimbo {

// Why a skin file could not be read.
enum class SkinFileError {
  None,
  OpenFailed,     // the file cannot be opened
  Empty,          // the file or zip entry holds no bytes
  TooLarge,       // above the reader's limit
  ReadFailed,     // fewer bytes than the file's size could be read
  ZipOpenFailed,  // the skin zip cannot be opened
  EntryNotFound,  // the skin zip has no such entry
  UnzipFailed,    // the entry cannot be unpacked
};

// The readers of skin files; each takes its own steps:
enum class SkinFileReader {
  MarkupFile,  // skin folder or zip, at most 4 MiB
  ImageFile,   // skin folder or zip, then the name as a path of its own; no limit
  FontFile,    // skin folder or zip, then the name as a path of its own; no limit
};

struct SkinFileBytes {
  std::vector<uint8_t> bytes;
  SkinFileError error = SkinFileError::None;

  explicit operator bool() const { return error == SkinFileError::None; }
};

// Markup files larger than this are refused.
inline constexpr size_t kMaxMarkupFileSize = 4194304;

// Reads the skin file name. Without a skin zip it is skin folder + name; with one, the
// zip entry name with "\" turned into "/", found ignoring case. When that fails, the
// image and font readers try name as a path (absolute, or relative to the current
// folder). On failure, error tells the first step's reason.
SkinFileBytes ReadSkinFileBytes(const UIChar* name, SkinFileReader reader);

// Reads an image that names a resource type: the resource name of type in module (null:
// ResourceSettings' resource module), then, for a textual name, name as a path.
SkinFileBytes ReadSkinResourceBytes(ResourceKey name, ResourceKey type, HMODULE module = nullptr);

// A skin path as the file system takes it: UTF-8, with "\" as a separator like "/".
std::string NativePath(const UIChar* path);

}  // namespace Nimbo
