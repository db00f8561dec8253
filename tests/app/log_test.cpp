/*
 * Checks the logging helpers: reading a level name from text, formatting one log line with a UTC
 * timestamp to the millisecond, masking sensitive query values in an address before it is logged,
 * and the default level threshold. Each test compares fixed inputs against exact expected results.
 * A change to the line layout, the masked parameter names or the default level must be matched
 * here.
 */
#include "app/log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace lumo {
namespace {

TEST(LogLevel, ReadsTheThreeNamesInAnyCase) {
  // Each case pairs an input with the level expected; nullopt means the text must be refused.
  struct Case {
    const char* text;
    std::optional<LogLevel> level;
  };
  // The refused inputs show that matching is exact apart from case: an empty name, a longer
  // synonym and a trailing space are all rejected, with nothing trimmed.
  const Case cases[] = {
      {"debug", LogLevel::kDebug}, {"INFO", LogLevel::kInfo}, {"Warn", LogLevel::kWarn},
      {"", std::nullopt},          {"warning", std::nullopt}, {"info ", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseLogLevel(c.text), c.level) << '"' << c.text << '"';
}

TEST(LogLine, StartsWithTheUtcTimeToTheMillisecond) {
  using namespace std::chrono;
  // 2026-05-01 12:00:00.250 UTC
  const system_clock::time_point when =
      sys_days{year{2026} / 5 / 1} + hours{12} + milliseconds{250};
  // The layout is the timestamp, a space, the program name, the level in lower case, a colon and a
  // space, then the message. An empty message keeps that trailing space.
  EXPECT_EQ(FormatLogLine(LogLevel::kInfo, "GET x -> 200", when),
            "2026-05-01T12:00:00.250Z lumo info: GET x -> 200");
  EXPECT_EQ(FormatLogLine(LogLevel::kWarn, "", when), "2026-05-01T12:00:00.250Z lumo warn: ");
}

TEST(LogAddress, HidesKeysSecretsSignaturesAndSessions) {
  struct Case {
    const char* address;
    const char* logged;
  };
  // Parameter names match without case (APPKEY), and top_app_secret is masked too. Everything from
  // # on is dropped. Parameters without an = sign pass through unchanged, and a bare trailing ?
  // stays.
  const Case cases[] = {
      {"http://h/api/v1/search?app_key=3b7c8f38620552a8&q=tea&page=2",
       "http://h/api/v1/search?app_key=***&q=tea&page=2"},
      {"http://h/r?APPKEY=1&sign=AB&session=s&access_token=t&q=x",
       "http://h/r?APPKEY=***&sign=***&session=***&access_token=***&q=x"},
      {"http://h/r?q=a&top_app_secret=zz", "http://h/r?q=a&top_app_secret=***"},
      // Fragments never reach the server and may hold anything.
      {"http://h/r?app_key=k#secret=1", "http://h/r?app_key=***"},
      {"http://h/plain/path", "http://h/plain/path"},
      {"http://h/r?flag&key", "http://h/r?flag&key"},  // no value to hide
      {"http://h/r?", "http://h/r?"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RedactAddress(c.address), c.logged) << c.address;
}

TEST(LogLevel, WarningsOnlyByDefault) {
  // The test runs without LUMO_LOG (ctest does not set it).
  if (std::getenv("LUMO_LOG") != nullptr) GTEST_SKIP() << "LUMO_LOG is set";
  // At the default threshold warnings pass, while info and debug are filtered out.
  EXPECT_TRUE(LogEnabled(LogLevel::kWarn));
  EXPECT_FALSE(LogEnabled(LogLevel::kInfo));
  EXPECT_FALSE(LogEnabled(LogLevel::kDebug));
}

}  // namespace
}  // namespace lumo
