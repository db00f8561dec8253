#include "app/folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace lumo {

namespace {

// Makes `folder` and the levels missing above it. True when it is a folder afterwards,
// whoever made it: another thread or process may be making the same tree at once.
bool EnsureFolderTree(const std::string& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  std::string parent = ParentFolder(folder);
  if (parent.empty() || !EnsureFolderTree(parent)) return false;
  if (::mkdir(folder.c_str(), 0777) == 0) return true;
  return errno == EEXIST && std::filesystem::is_directory(folder, error);
}

}  // namespace

bool CreateFolderTree(std::string_view path) {
  std::string folder(path);
  std::error_code error;
  if (folder.empty() || std::filesystem::exists(folder, error)) return false;
  std::string parent = ParentFolder(folder);
  if (parent.empty() || !EnsureFolderTree(parent)) return false;
  return ::mkdir(folder.c_str(), 0777) == 0;
}

std::string ParentFolder(std::string_view path) {
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  if (path.empty()) return {};
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(path, error);
  if (error) return {};
  std::string normal = full.lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/')
    normal.pop_back();
  size_t slash = normal.rfind('/');
  if (slash == std::string::npos || slash + 1 == normal.size()) return {};
  return normal.substr(0, slash + 1);
}

}  // namespace lumo
