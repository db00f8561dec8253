// ResourceSettings: where the process's skin files come from — the module whose
// resources may be read, the skin folder, and optionally a skin zip, either a file in
// the skin folder or a block of memory. Set up on the UI thread before the first window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "ui/base/module_resources.h"
#include "ui/core/ui_string.h"
#include "ui/core/zip_reader.h"

namespace Nimbo {

// How the application keeps its skin. The framework only stores the value.
enum class ResourceKind : int32_t {
  File = 1,         // skin files in a folder
  ZipFile = 2,      // a zip file in the skin folder
  Resource = 3,     // skin markup as module resources
  ZipResource = 4,  // a zip stored as a module resource
};

class ResourceSettings {
 public:
  // The zip name that marks a zip held in memory.
  static constexpr const UIChar* kMemoryZipName = L"membuffer";

  // The process-wide settings.
  static ResourceSettings& Instance();
  ResourceSettings(const ResourceSettings&) = delete;
  ResourceSettings& operator=(const ResourceSettings&) = delete;

  void SetModuleInstance(HMODULE module) { module_ = module; }
  HMODULE ModuleInstance() const { return module_; }
  // The executable's folder with a trailing "/"; empty while no module instance is set.
  CUIString ModuleFolder() const;
  // The module searched for resources.
  HMODULE ResourceModule() const { return module_; }

  // A non-empty path that does not end in "\" or "/" gets "\" appended (both count as
  // separators when files are opened).
  void SetSkinFolder(const UIChar* path);
  const CUIString& SkinFolder() const { return skinFolder_; }

  // Reads skin files from the zip name in the skin folder (an empty name: from the
  // folder itself). A cached zip is opened now and stays open between reads. Nothing
  // happens when name and cached equal the current ones.
  void SetSkinZipFile(const UIChar* name, bool cached, const UIChar* password = nullptr);
  // Reads skin files from a zip in memory; the block is not copied and must outlive its
  // use. Once a memory zip is set, later calls do nothing until another zip file is set.
  void SetSkinZipMemory(const void* bytes, size_t size, const UIChar* password = nullptr);
  const CUIString& SkinZipName() const { return zipName_; }
  const CUIString& SkinZipPassword() const { return zipPassword_; }
  bool IsSkinZipCached() const { return cached_; }
  // The open zip while the zip is cached; null otherwise or when opening it failed.
  ZipReader* CachedSkinZip() const { return cached_ ? cachedZip_.get() : nullptr; }
  // Opens skin folder + zip name afresh, for one read; null when it cannot.
  std::unique_ptr<ZipReader> OpenSkinZipFile() const;

  void SetResourceKind(ResourceKind kind) { kind_ = kind; }
  ResourceKind CurrentResourceKind() const { return kind_; }

 private:
  ResourceSettings() = default;

  HMODULE module_ = nullptr;
  CUIString skinFolder_;
  CUIString zipName_;
  CUIString zipPassword_;
  bool cached_ = false;
  std::unique_ptr<ZipReader> cachedZip_;
  ResourceKind kind_ = ResourceKind::File;
};

}  // namespace Nimbo
