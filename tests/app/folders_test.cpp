#include "app/folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/picture_cache.h"
#include "tests/support/temp_folder.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

class TempFolder : public ::testing::Test {
 protected:
  test_support::TempFolder folder_;
  const std::string root_ = folder_.Root().string();
};

TEST_F(TempFolder, CreateFolderTreeMakesEveryMissingLevel) {
  std::string folder = root_ + "/data/imgs/";
  EXPECT_TRUE(CreateFolderTree(folder));
  EXPECT_TRUE(fs::is_directory(root_ + "/data"));
  EXPECT_TRUE(fs::is_directory(root_ + "/data/imgs"));
  EXPECT_FALSE(CreateFolderTree(folder)) << "nothing left to create";
  EXPECT_FALSE(CreateFolderTree(root_ + "/data/imgs"));
}

TEST_F(TempFolder, CreateFolderTreeFailsBelowAFile) {
  std::string file = root_ + "/file";
  ASSERT_TRUE(fs::create_directory(root_ + "/d"));
  {
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  EXPECT_FALSE(CreateFolderTree(file + "/sub/"));
  EXPECT_FALSE(CreateFolderTree(""));
  EXPECT_FALSE(CreateFolderTree("/"));
}

TEST(ParentFolder, CutsTheLastComponentAndKeepsTheSeparator) {
  struct Case {
    const char* path;
    const char* parent;
  };
  const Case cases[] = {
      {"/a/b/c/", "/a/b/"},    {"/a/b/c", "/a/b/"}, {"/a", "/"},
      {"/a/./b/../c/", "/a/"}, {"/", ""},           {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParentFolder(c.path), c.parent) << c.path;
}

TEST(ParentFolder, RelativePathsStartAtTheWorkingFolder) {
  std::string cwd = fs::current_path().string();
  if (cwd.back() != '/') cwd += '/';
  EXPECT_EQ(ParentFolder("data/imgs/"), cwd + "data/");
  EXPECT_EQ(ParentFolder("data"), cwd);
}

TEST(PictureFilePath, OnlyPlainDecimalIdsNameAFile) {
  EXPECT_EQ(PictureFilePath("/c/", "586512345678"), "/c/586512345678.jpg");
  const char* refused[] = {"",       "../x",   "12/34",
                           "12.jpg", " 12",    "-1",
                           "1e3",    "%2e%2e", "123456789012345678901234567890123"};
  for (const char* id : refused)
    EXPECT_EQ(PictureFilePath("/c/", id), std::nullopt) << id;
}

TEST(PictureCacheFolder, EndsWithASeparator) {
  std::string folder = PictureCacheFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
}

}  // namespace
}  // namespace lumo
