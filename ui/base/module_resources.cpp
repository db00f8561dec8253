/*
 * Keeps the registered resource tables in one mutex-guarded store and searches them in
 * registration order, matching type and then name with ResourceKey::Matches. Keys that are ids, or
 * texts of the form "#digits", compare as numbers; other texts compare ignoring ASCII letter case
 * only.
 */
#include "ui/base/module_resources.h"

#include <mutex>
#include <vector>

namespace Nimbo {
namespace {

struct ModuleResourceStore {
  std::mutex mutex;
  std::vector<std::span<const EmbeddedResource>> tables;
};

// Built on first use so that registrations from any translation unit's static
// initialisation find it ready.
ModuleResourceStore& Store() {
  static ModuleResourceStore store;
  return store;
}

// "#123" names the id 123, as in Win32.
bool ParseIdText(const wchar_t* text, int* id) {
  // A bare "#" is no id. Values at or above 0x10000 are refused as soon as they reach it, which
  // also keeps the sum from overflowing: "#65536" is then compared as text.
  if (text[0] != L'#' || text[1] == L'\0') return false;
  long value = 0;
  for (const wchar_t* p = text + 1; *p; ++p) {
    if (*p < L'0' || *p > L'9') return false;
    value = value * 10 + (*p - L'0');
    if (value >= 0x10000) return false;
  }
  *id = static_cast<int>(value);
  return true;
}

wchar_t FoldAscii(wchar_t c) {
  return (c >= L'A' && c <= L'Z') ? c + (L'a' - L'A') : c;
}

bool EqualsIgnoringAsciiCase(const wchar_t* a, const wchar_t* b) {
  for (; *a && *b; ++a, ++b) {
    if (FoldAscii(*a) != FoldAscii(*b)) return false;
  }
  return *a == *b;
}

}  // namespace

bool ResourceKey::Matches(const ResourceKey& other) const {
  int mine = id_;
  int theirs = other.id_;
  bool mineIsId = IsId() || ParseIdText(name_, &mine);
  bool theirsIsId = other.IsId() || ParseIdText(other.name_, &theirs);
  // Once either side is an id both must be: "#5" matches 5, but never the text "five".
  if (mineIsId || theirsIsId) return mineIsId == theirsIsId && mine == theirs;
  return EqualsIgnoringAsciiCase(name_, other.name_);
}

HMODULE GetModuleHandle() {
  // The store's address serves as the one module handle value.
  static const ModuleTag* const kExecutable = reinterpret_cast<const ModuleTag*>(&Store());
  return kExecutable;
}

bool RegisterModuleResources(std::span<const EmbeddedResource> table) {
  ModuleResourceStore& store = Store();
  std::lock_guard lock(store.mutex);
  store.tables.push_back(table);
  return true;
}

ModuleResource FindModuleResource(HMODULE module, ResourceKey name, ResourceKey type) {
  if (module != nullptr && module != GetModuleHandle()) return {};
  if (!name.IsId() && name.Name() == nullptr) return {};
  ModuleResourceStore& store = Store();
  std::lock_guard lock(store.mutex);
  for (const auto& table : store.tables) {
    for (const EmbeddedResource& entry : table) {
      if (entry.type.Matches(type) && entry.name.Matches(name)) {
        return {entry.begin, static_cast<size_t>(entry.end - entry.begin)};
      }
    }
  }
  return {};
}

}  // namespace Nimbo
