/*
 * Implements the process-wide skin source settings as a singleton holding the module, the skin
 * folder and the zip choice. Choosing a zip drops any open reader first. A cached zip file or a
 * memory zip is opened at once and kept in cachedZip_, while an uncached zip is opened for each
 * read through OpenSkinZipFile. Passwords reach the zip reader as ANSI text, or as null when
 * empty.
 */
#include "ui/core/resource_settings.h"

#include <limits.h>
#include <unistd.h>

#include <string>

#include "ui/base/text_encoding.h"
#include "ui/core/skin_files.h"

namespace Nimbo {
namespace {

// The password as the zip reader takes it: ANSI text, null when there is none.
std::optional<std::string> AnsiPassword(const CUIString& password) {
  if (password.IsEmpty()) return std::nullopt;
  return WideToAnsi(password.Data());
}

const char* OrNull(const std::optional<std::string>& text) {
  return text ? text->c_str() : nullptr;
}

}  // namespace

ResourceSettings& ResourceSettings::Instance() {
  static ResourceSettings settings;
  return settings;
}

CUIString ResourceSettings::ModuleFolder() const {
  if (module_ == nullptr) return CUIString();
  char path[PATH_MAX];
  // /proc/self/exe names the running executable. readlink writes no terminating null, so length
  // bounds the text, and a full buffer counts as possibly truncated.
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof path) return CUIString();
  CUIString folder(Utf8ToWide({path, static_cast<size_t>(length)}).c_str());
  int separator = folder.FindLast(L'/');
  // Keeps the trailing "/": /opt/app/bin/run gives /opt/app/bin/.
  return separator < 0 ? folder : folder.Left(separator + 1);
}

void ResourceSettings::SetSkinFolder(const UIChar* path) {
  skinFolder_ = path;
  if (skinFolder_.IsEmpty()) return;
  UIChar last = skinFolder_.CharAt(skinFolder_.Length() - 1);
  if (last != L'\\' && last != L'/') skinFolder_ += L'\\';
}

void ResourceSettings::SetSkinZipFile(const UIChar* name, bool cached, const UIChar* password) {
  // A null name compares as "", so repeating a call with the same name and cached flag returns
  // early.
  if (zipName_ == (name != nullptr ? name : L"") && cached == cached_) return;
  cachedZip_.reset();
  zipName_ = name;
  cached_ = cached;
  zipPassword_ = password;
  if (cached_) cachedZip_ = OpenSkinZipFile();
}

void ResourceSettings::SetSkinZipMemory(const void* bytes, size_t size, const UIChar* password) {
  if (zipName_ == kMemoryZipName) return;
  cachedZip_.reset();
  zipName_ = kMemoryZipName;
  // A memory zip is always cached, so CachedSkinZip hands out this reader.
  cached_ = true;
  zipPassword_ = password;
  cachedZip_ = ZipReader::OpenMemory(bytes, size, OrNull(AnsiPassword(zipPassword_)));
}

std::unique_ptr<ZipReader> ResourceSettings::OpenSkinZipFile() const {
  std::string path = NativePath((skinFolder_ + zipName_).Data());
  return ZipReader::OpenFile(path.c_str(), OrNull(AnsiPassword(zipPassword_)));
}

}  // namespace Nimbo
