#include "app/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/support/temp_folder.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

TEST(SettingsDefaults, PointAtTheDemoServer) {
  Settings s = Settings::Defaults();
  EXPECT_EQ(s.catalogueUrl, "http://127.0.0.1:8765/api/v1/");
  EXPECT_EQ(s.topGatewayUrl, "http://127.0.0.1:8765/router/rest");
  EXPECT_EQ(s.catalogueAppKey, "3b9e4d2a7c1f8e05");
  EXPECT_EQ(s.topAppKey, "70318264");
  EXPECT_EQ(s.topAppSecret, "5f0c2a9e7b1d4c3a8e6f9b2d0a7c4e1f");
  EXPECT_EQ(s.affiliatePid, "mm_40817263_51928374_60718293041");
  EXPECT_EQ(s.pictureCache.back(), '/');
}

TEST(SettingsText, AppliesKnownKeysAndTrims) {
  Settings s = Settings::Defaults();
  std::ostringstream diagnostics;
  ApplySettingsText(
      "# comment\n\n  catalogue_url = http://example.test/api/v1/  \r\n"
      "top_app_secret=abc=def\naffiliate_pid=\n",
      "lumo.conf", s, diagnostics);
  EXPECT_EQ(s.catalogueUrl, "http://example.test/api/v1/");
  EXPECT_EQ(s.topAppSecret, "abc=def");  // only the first "=" splits
  EXPECT_EQ(s.affiliatePid, "");         // an empty value is a value
  EXPECT_EQ(s.topAppKey, "70318264");    // untouched keys keep their defaults
  EXPECT_EQ(diagnostics.str(), "");
}

TEST(SettingsText, ReportsMalformedLinesWithTheirNumbersAndSkipsThem) {
  Settings s = Settings::Defaults();
  std::ostringstream diagnostics;
  ApplySettingsText("top_app_key=1\nsecret-without-equals\ncolour=blue\ntop_app_key=2", "my.conf",
                    s, diagnostics);
  EXPECT_EQ(s.topAppKey, "2");  // the last occurrence wins
  EXPECT_EQ(diagnostics.str(),
            "my.conf:2: expected key=value, line skipped\n"
            "my.conf:3: unknown key \"colour\", line skipped\n");
}

TEST(SettingsText, NeverEchoesAValue) {
  Settings s = Settings::Defaults();
  std::ostringstream diagnostics;
  ApplySettingsText("top_app_secret 5f0c2a9e\n", "lumo.conf", s, diagnostics);
  EXPECT_EQ(diagnostics.str().find("5f0c2a9e"), std::string::npos);
  EXPECT_NE(diagnostics.str().find("lumo.conf:1:"), std::string::npos);
}

class SettingsFiles : public testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& content) {
    folder_.Write(name, content);
    return folder_.NativePath(name);
  }

  test_support::TempFolder folder_;
};

TEST_F(SettingsFiles, FileOverridesDefaults) {
  std::string path = Write("lumo.conf", "support_qq=12345\n");
  std::ostringstream diagnostics;
  Settings s = LoadSettings(path, true, diagnostics);
  EXPECT_EQ(s.supportQq, "12345");
  EXPECT_EQ(s.catalogueUrl, Settings::Defaults().catalogueUrl);
  EXPECT_EQ(diagnostics.str(), "");
}

TEST_F(SettingsFiles, MissingFileIsSilentUnlessRequired) {
  std::string path = folder_.NativePath("absent.conf");
  std::ostringstream quiet;
  EXPECT_EQ(LoadSettings(path, false, quiet).topAppKey, "70318264");
  EXPECT_EQ(quiet.str(), "");

  std::ostringstream loud;
  LoadSettings(path, true, loud);
  EXPECT_NE(loud.str().find("absent.conf"), std::string::npos);
  EXPECT_NE(loud.str().find("using the defaults"), std::string::npos);
}

TEST_F(SettingsFiles, UnreadableFileLeavesDefaultsAndSaysWhyOnce) {
  // A folder where the file should be cannot be read, even by root.
  fs::create_directories(folder_.Root() / "lumo.conf");
  std::ostringstream diagnostics;
  Settings s = LoadSettings(folder_.NativePath("lumo.conf"), false, diagnostics);
  EXPECT_EQ(s.catalogueAppKey, "3b9e4d2a7c1f8e05");
  std::string report = diagnostics.str();
  EXPECT_NE(report.find("cannot read settings file"), std::string::npos);
  EXPECT_EQ(report.find('\n'), report.size() - 1) << report;  // one line
}

TEST(SettingsPath, OverrideOrder) {
  struct Case {
    const char* lumoConfig;
    const char* xdgConfigHome;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/etc/custom.conf", "/xdg", "/home/u", "/etc/custom.conf"},
      {nullptr, "/xdg", "/home/u", "/xdg/lumo/lumo.conf"},
      {nullptr, nullptr, "/home/u", "/home/u/.config/lumo/lumo.conf"},
      {"", "", "/home/u", "/home/u/.config/lumo/lumo.conf"},  // empty counts as unset
  };
  auto set = [](const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  for (const Case& c : cases) {
    set("LUMO_CONFIG", c.lumoConfig);
    set("XDG_CONFIG_HOME", c.xdgConfigHome);
    set("HOME", c.home);
    EXPECT_EQ(SettingsFilePath(), c.expected);
  }
}

TEST(SettingsPath, PictureCacheFollowsXdgCacheHome) {
  setenv("XDG_CACHE_HOME", "/tmp/cache-home", 1);
  EXPECT_EQ(Settings::Defaults().pictureCache, "/tmp/cache-home/lumo/imgs/");
  unsetenv("XDG_CACHE_HOME");
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(Settings::Defaults().pictureCache, "/home/u/.cache/lumo/imgs/");
}

}  // namespace
}  // namespace lumo
