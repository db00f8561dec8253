/*
 * Resolves the picture folder from the settings and builds per-item file paths, refusing ids that
 * are not short decimal strings.
 */
#include "app/picture_cache.h"

#include <algorithm>

#include "app/settings.h"

namespace lumo {

std::string PictureCacheFolder() {
  std::string folder = AppSettings().pictureCache;
  if (folder.empty()) folder = Settings::Defaults().pictureCache;
  // The slash lets PictureFilePath append the id directly, so "pics" becomes "pics/".
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::optional<std::string> PictureFilePath(std::string_view folder, std::string_view itemId) {
  constexpr size_t kMaxDigits = 32;
  bool decimal =
      !itemId.empty() && itemId.size() <= kMaxDigits &&
      std::all_of(itemId.begin(), itemId.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!decimal) return std::nullopt;
  std::string path(folder);
  path += itemId;
  path += ".jpg";
  return path;
}

}  // namespace lumo
