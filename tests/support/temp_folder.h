// A scratch folder for tests: made fresh under the system's temporary folder, removed
// with everything in it when the object goes.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

class TempFolder {
 public:
  // Throws std::runtime_error when no folder can be made (tests only).
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  // The folder with a trailing "/".
  std::string Path() const { return root_.string() + "/"; }
  std::string NativePath(const std::string& name) const { return (root_ / name).string(); }
  // Writes bytes to `name` inside the folder, creating subfolders.
  void Write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path root_;
};

}  // namespace test_support
