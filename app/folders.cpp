#include "app/folders.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace lumo {

bool CreateFolderTree(std::string_view path) {
  std::string folder(path);
  std::error_code error;
  if (folder.empty() || std::filesystem::exists(folder, error)) return false;
  std::string parent = ParentFolder(folder);
  if (parent.empty()) return false;
  if (!std::filesystem::exists(parent, error) && !CreateFolderTree(parent)) return false;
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
