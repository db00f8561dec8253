/*
 * Tests the settings layer. Settings::Defaults supplies built-in values, and ApplySettingsText
 * applies key=value lines over a Settings, reporting skipped lines with file name and line number.
 * LoadSettings reads a file and keeps the defaults when it is missing, unreadable or too long.
 * SettingsFilePath and the picture cache follow environment variables, and PrintSettings writes
 * text that ApplySettingsText reads back. The diagnostics these tests check hold file names, line
 * numbers and keys, but no values.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// The defaults point at the local demo server, and the picture cache path ends with "/".
TEST(SettingsDefaults, PointAtTheDemoServer) {
  Settings s = Settings::Defaults();
  EXPECT_EQ(s.catalogueUrl, "http://127.0.0.1:8765/api/v1/");
  EXPECT_EQ(s.topGatewayUrl, "http://127.0.0.1:8765/router/rest");
  EXPECT_EQ(s.catalogueAppKey, "3b7c8f38620552a8");
  EXPECT_EQ(s.topAppKey, "70318264");
  EXPECT_EQ(s.topAppSecret, "5fc7462da42f8ef041abea3093967d47");
  EXPECT_EQ(s.affiliatePid, "mm_40817263_51928374_60718293041");
  EXPECT_EQ(s.pictureCache.back(), '/');
}

TEST(SettingsText, AppliesKnownKeysAndTrims) {
  Settings s = Settings::Defaults();
  std::ostringstream diagnostics;
  // Comment lines and blank lines are skipped. Spaces around the key and the value and a trailing
  // CR are trimmed away.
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

TEST(SettingsText, SizeLimitsArePositiveWholeNumbersOfBytes) {
  Settings s = Settings::Defaults();
  // The defaults are 2 MiB for answers and 10 MiB for pictures.
  EXPECT_EQ(s.maxAnswerBytes, 2u << 20);
  EXPECT_EQ(s.maxPictureBytes, 10u << 20);
  std::ostringstream diagnostics;
  ApplySettingsText("max_answer_bytes = 1000\nmax_picture_bytes=2000000\n", "lumo.conf", s,
                    diagnostics);
  EXPECT_EQ(s.maxAnswerBytes, 1000u);
  EXPECT_EQ(s.maxPictureBytes, 2000000u);
  EXPECT_EQ(diagnostics.str(), "");

  // The refused values are zero, a negative, a unit suffix, empty, an exponent, and a number too
  // large to hold. Each leaves the default in place and gives the same one-line report.
  const char* refused[] = {"0", "-1", "12MB", "", "1e6", "99999999999999999999999"};
  for (const char* value : refused) {
    Settings t = Settings::Defaults();
    std::ostringstream report;
    ApplySettingsText(std::string("max_picture_bytes=") + value, "lumo.conf", t, report);
    EXPECT_EQ(t.maxPictureBytes, 10u << 20) << value;
    EXPECT_EQ(report.str(),
              "lumo.conf:1: \"max_picture_bytes\" needs a positive whole number of bytes, line "
              "skipped\n")
        << value;
  }
}

TEST(SettingsText, AddressKeysTakeOnlyWebAddresses) {
  const char* keys[] = {"catalogue_url", "top_gateway_url", "stats_url"};
  const char* refused[] = {"smb://host/share",    "file:///etc/passwd", "javascript:alert(1)",
                           "ftp://example.test/", "example.test/api/",  "",
                           "http:/example.test/"};
  for (const char* key : keys) {
    for (const char* value : refused) {
      Settings s = Settings::Defaults();
      std::ostringstream report;
      ApplySettingsText(std::string(key) + "=" + value, "lumo.conf", s, report);
      EXPECT_EQ(s.catalogueUrl, Settings::Defaults().catalogueUrl) << key << "=" << value;
      EXPECT_EQ(s.topGatewayUrl, Settings::Defaults().topGatewayUrl) << key << "=" << value;
      EXPECT_EQ(s.statsUrl, Settings::Defaults().statsUrl) << key << "=" << value;
      EXPECT_EQ(report.str(), "lumo.conf:1: \"" + std::string(key) +
                                  "\" needs an http:// or https:// address, line skipped\n")
          << value;
    }
    for (const char* value : {"https://example.test/x", "HTTP://127.0.0.1:1/"}) {
      Settings s = Settings::Defaults();
      std::ostringstream report;
      ApplySettingsText(std::string(key) + "=" + value, "lumo.conf", s, report);
      EXPECT_EQ(report.str(), "") << key << "=" << value;
    }
  }
}

TEST(SettingsText, NeverEchoesAValue) {
  Settings s = Settings::Defaults();
  std::ostringstream diagnostics;
  // A line without "=" is reported by file and line only, so the secret on it never reaches the
  // diagnostics.
  ApplySettingsText("top_app_secret 5f0c2a9e\n", "lumo.conf", s, diagnostics);
  EXPECT_EQ(diagnostics.str().find("5f0c2a9e"), std::string::npos);
  EXPECT_NE(diagnostics.str().find("lumo.conf:1:"), std::string::npos);
}

class SettingsFiles : public testing::Test {
 protected:
  // This writes `content` into the test's temporary folder and returns the file's native path.
  std::string Write(const std::string& name, const std::string& content) {
    folder_.Write(name, content);
    return folder_.NativePath(name);
  }

  test_support::TempFolder folder_;
};

TEST_F(SettingsFiles, FileOverridesDefaults) {
  std::string path = Write("lumo.conf", "support_qq=12345\n");
  std::ostringstream diagnostics;
  // The second argument marks the file as required; with false, a missing file is not reported.
  Settings s = LoadSettings(path, true, diagnostics);
  EXPECT_EQ(s.supportQq, "12345");
  EXPECT_EQ(s.catalogueUrl, Settings::Defaults().catalogueUrl);
  EXPECT_EQ(diagnostics.str(), "");
}

TEST_F(SettingsFiles, MissingFileIsSilentUnlessRequired) {
  std::string path = folder_.NativePath("absent.conf");
  std::ostringstream quiet;
  // With the flag false, a missing file silently yields the defaults. With true, the report names
  // the file and says the defaults are used.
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
  EXPECT_EQ(s.catalogueAppKey, "3b7c8f38620552a8");
  std::string report = diagnostics.str();
  EXPECT_NE(report.find("cannot read settings file"), std::string::npos);
  // The whole report is a single line ending in its only newline.
  EXPECT_EQ(report.find('\n'), report.size() - 1) << report;  // one line
}

// A settings file is a few lines: one that never ends (/dev/zero), or is far longer than
// any settings file, is refused whole rather than read into memory.
TEST_F(SettingsFiles, EndlessOrHugeFilesAreRefused) {
  // 1 MiB of "#" after a valid line pushes the file past the limit, and /dev/zero never ends, so
  // reading has to stop at the limit rather than at end of file. Either file is refused whole,
  // including its valid first line.
  std::string huge = Write("huge.conf", "support_qq=1\n" + std::string(1 << 20, '#'));
  for (const std::string& path : {std::string("/dev/zero"), huge}) {
    std::ostringstream diagnostics;
    Settings s = LoadSettings(path, true, diagnostics);
    EXPECT_EQ(s.supportQq, Settings::Defaults().supportQq) << path;
    std::string report = diagnostics.str();
    EXPECT_NE(report.find("longer than"), std::string::npos) << report;
    EXPECT_NE(report.find("using the defaults"), std::string::npos) << report;
  }
  std::string longest =
      Write("long.conf", "support_qq=7\n" + std::string(kMaxSettingsFileBytes - 13, '#'));
  std::ostringstream diagnostics;
  EXPECT_EQ(LoadSettings(longest, true, diagnostics).supportQq, "7");
  EXPECT_EQ(diagnostics.str(), "");
}

// The variables these tests change come back as they were, whatever the outcome.
class SettingsPath : public testing::Test {
 protected:
  // SetUp records each variable's value, or its absence, and TearDown checks each one is back, so
  // a scoped variable that fails to restore shows up as a failure.
  static constexpr const char* kVariables[] = {"LUMO_CONFIG", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                               "HOME"};
  void SetUp() override {
    for (const char* name : kVariables)
      before_.push_back(Value(name));
  }
  void TearDown() override {
    for (size_t i = 0; i < std::size(kVariables); ++i)
      EXPECT_EQ(Value(kVariables[i]), before_[i]) << kVariables[i] << " was not restored";
  }
  static std::optional<std::string> Value(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }

  std::vector<std::optional<std::string>> before_;
};

TEST_F(SettingsPath, OverrideOrder) {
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
  // Each ScopedEnvironmentVariable starts unset and puts the old value back when it goes out of
  // scope. Set changes it between cases. The expected order is LUMO_CONFIG as given, then
  // XDG_CONFIG_HOME/lumo/lumo.conf, then HOME/.config/lumo/lumo.conf.
  test_support::ScopedEnvironmentVariable lumoConfig("LUMO_CONFIG", nullptr);
  test_support::ScopedEnvironmentVariable xdgConfigHome("XDG_CONFIG_HOME", nullptr);
  test_support::ScopedEnvironmentVariable home("HOME", nullptr);
  for (const Case& c : cases) {
    lumoConfig.Set(c.lumoConfig);
    xdgConfigHome.Set(c.xdgConfigHome);
    home.Set(c.home);
    EXPECT_EQ(SettingsFilePath(), c.expected);
  }
}

TEST_F(SettingsPath, PictureCacheFollowsXdgCacheHome) {
  test_support::ScopedEnvironmentVariable cacheHome("XDG_CACHE_HOME", "/tmp/cache-home");
  test_support::ScopedEnvironmentVariable home("HOME", "/home/u");
  // Defaults reads XDG_CACHE_HOME at each call, so unsetting it between calls switches the cache
  // to HOME/.cache/lumo/imgs/.
  EXPECT_EQ(Settings::Defaults().pictureCache, "/tmp/cache-home/lumo/imgs/");
  cacheHome.Set(nullptr);
  EXPECT_EQ(Settings::Defaults().pictureCache, "/home/u/.cache/lumo/imgs/");
}

TEST(SettingsPrint, ListsEveryKeyAndHidesKeysAndSecret) {
  Settings s = Settings::Defaults();
  s.pictureCache = "/c/";
  s.topAppKey = "";  // nothing to hide: shown empty
  std::ostringstream out;
  PrintSettings(s, out);
  // Keys come out in a fixed order. A non-empty app key or secret is masked as eight asterisks,
  // while an empty one is shown empty. The size limits print in bytes.
  EXPECT_EQ(out.str(),
            "catalogue_url=http://127.0.0.1:8765/api/v1/\n"
            "catalogue_app_key=********\n"
            "top_gateway_url=http://127.0.0.1:8765/router/rest\n"
            "top_app_key=\n"
            "top_app_secret=********\n"
            "affiliate_pid=mm_40817263_51928374_60718293041\n"
            "picture_cache=/c/\n"
            "stats_url=http://127.0.0.1:8765/stats\n"
            "support_qq=800018888\n"
            "max_answer_bytes=2097152\n"
            "max_picture_bytes=10485760\n");
}

TEST(SettingsPrint, ReadsBackAsTheSameSettings) {
  Settings s = Settings::Defaults();
  s.catalogueUrl = "https://example.test/v1/";
  s.maxAnswerBytes = 4096;
  std::ostringstream out, diagnostics;
  PrintSettings(s, out);
  Settings read = Settings::Defaults();
  // The printed text applies without a single diagnostic. The test compares only an address and a
  // size limit, since the masked fields print as asterisks.
  ApplySettingsText(out.str(), "printed", read, diagnostics);
  EXPECT_EQ(diagnostics.str(), "");
  EXPECT_EQ(read.catalogueUrl, s.catalogueUrl);
  EXPECT_EQ(read.maxAnswerBytes, 4096u);
}

}  // namespace
}  // namespace lumo
