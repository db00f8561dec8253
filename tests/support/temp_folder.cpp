/*
 * Creates a uniquely named directory under the system temp directory at construction and removes
 * it with all its contents at destruction; Write puts a file in it, creating any subfolders the
 * name contains.
 */
#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace test_support {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lumo-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so `pattern` becomes the created path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
}

TempFolder::~TempFolder() {
  // A test may have taken rights away to provoke failures.
  std::error_code ignored;
  // Owner rights are restored on the root only, and errors are ignored so the destructor never
  // throws.
  std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root_, ignored);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path file = root_ / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace test_support
