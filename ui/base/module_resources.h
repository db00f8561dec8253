// Module resources: files embedded into the executable at build time (see
// cmake/EmbedResources.cmake), found by name and type the way Win32 finds the
// resources of a module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "ui/base/win_types.h"

namespace Nimbo {

// A resource name or type: a small integer id (below 0x10000) or a text. A text of the
// form "#123" names the id 123. Texts compare without regard to ASCII letter case.
class ResourceKey {
 public:
  constexpr ResourceKey(int id) : id_(id) {}  // NOLINT: ids convert implicitly, as in Win32.
  constexpr ResourceKey(const wchar_t* name) : name_(name) {}  // NOLINT

  bool IsId() const { return name_ == nullptr; }
  int Id() const { return id_; }
  const wchar_t* Name() const { return name_; }

  // True when both keys name the same id, or the same text ignoring case.
  bool Matches(const ResourceKey& other) const;

 private:
  int id_ = 0;
  const wchar_t* name_ = nullptr;
};

// One entry of a table that the build generates.
struct EmbeddedResource {
  ResourceKey name;
  ResourceKey type;
  const unsigned char* begin;
  const unsigned char* end;
};

// The bytes of a found resource; empty when nothing was found. The bytes live as long
// as the process and are never written.
struct ModuleResource {
  const unsigned char* data = nullptr;
  size_t size = 0;

  explicit operator bool() const { return data != nullptr; }
};

// The loaded module (HMODULE, win_types.h). This platform has one: the executable, with
// every table the build registered. A null handle means the same module.
HMODULE GetModuleHandle();

// Adds a table to the executable's resources. Called by generated code during static
// initialisation; the table must live as long as the process. Returns true.
bool RegisterModuleResources(std::span<const EmbeddedResource> table);

// Finds a resource by name and type. The first registered entry that matches wins.
ModuleResource FindModuleResource(HMODULE module, ResourceKey name, ResourceKey type);

}  // namespace Nimbo
