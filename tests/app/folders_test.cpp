/*
 * Tests the folder helpers behind the picture cache. These include CreateFolderTree, run alone and
 * with several threads racing, and ParentFolder's lexical parent with its trailing separator. They
 * also check which ids PictureFilePath accepts and that the cache folder ends with a separator.
 * The fixture gives each test a fresh temporary folder that is removed when the test ends.
 */
#include "app/folders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "app/picture_cache.h"
#include "tests/support/temp_folder.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

class TempFolder : public ::testing::Test {
 protected:
  test_support::TempFolder folder_;
  // Initialized after folder_ because it is declared after it.
  const std::string root_ = folder_.Root().string();
};

TEST_F(TempFolder, CreateFolderTreeMakesEveryMissingLevel) {
  std::string folder = root_ + "/data/imgs/";
  EXPECT_TRUE(CreateFolderTree(folder));
  EXPECT_TRUE(fs::is_directory(root_ + "/data"));
  EXPECT_TRUE(fs::is_directory(root_ + "/data/imgs"));
  // It returns true only when it made something, so a tree that already exists, with or without a
  // trailing separator, gives false.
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
  // A path below a regular file cannot be made, and neither the empty path nor "/" counts as
  // created.
  EXPECT_FALSE(CreateFolderTree(file + "/sub/"));
  EXPECT_FALSE(CreateFolderTree(""));
  EXPECT_FALSE(CreateFolderTree("/"));
}

TEST_F(TempFolder, CreateFolderTreeSharesLevelsAnotherThreadIsMaking) {
  // Two first copies make the picture cache at once: a level that appears while a
  // thread is about to make it is no failure, so each finds the whole tree on return.
  constexpr int kThreads = 4;
  constexpr int kRounds = 100;
  for (int round = 0; round < kRounds; ++round) {
    // Each round uses a new, nine-level-deep path, so the threads race over levels that do not
    // exist yet.
    std::string folder = root_ + "/" + std::to_string(round) + "/a/b/c/d/e/f/g/h/";
    std::latch start(kThreads);
    std::atomic<int> missing{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&] {
        // The latch releases all threads together, so their calls overlap as much as possible.
        start.arrive_and_wait();
        CreateFolderTree(folder);
        // Only the result is checked, not the return value, since only one thread may be the one
        // that made a level.
        if (!fs::is_directory(folder)) ++missing;
      });
    }
    for (std::thread& thread : threads)
      thread.join();
    ASSERT_EQ(missing, 0) << "round " << round;
  }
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
  // A relative path is resolved against the working folder first.
  EXPECT_EQ(ParentFolder("data/imgs/"), cwd + "data/");
  EXPECT_EQ(ParentFolder("data"), cwd);
}

TEST(PictureFilePath, OnlyPlainDecimalIdsNameAFile) {
  EXPECT_EQ(PictureFilePath("/c/", "586512345678"), "/c/586512345678.jpg");
  // Only plain decimal ids are accepted: a 12-digit id passes, while a sign, exponent, separator,
  // encoding or 33 digits are refused.
  const char* refused[] = {"",       "../x",   "12/34",
                           "12.jpg", " 12",    "-1",
                           "1e3",    "%2e%2e", "123456789012345678901234567890123"};
  for (const char* id : refused)
    EXPECT_EQ(PictureFilePath("/c/", id), std::nullopt) << id;
}

TEST(PictureCacheFolder, EndsWithASeparator) {
  std::string folder = PictureCacheFolder();
  ASSERT_FALSE(folder.empty());
  // The trailing separator lets file names be appended directly.
  EXPECT_EQ(folder.back(), '/');
}

}  // namespace
}  // namespace lumo
