// The real lumo's log with LUMO_LOG=info: time-stamped lines for its catalogue requests
// and the page's states on stderr, never the app key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "tests/e2e/lumo_session.h"
#include "tests/support/scoped_environment.h"

namespace lumo::e2e {
namespace {

TEST(ProgramLog, InfoLogsRequestsAndPageStatesWithoutTheAppKey) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (run under with-desktop.sh)";
  test_support::ScopedEnvironmentVariable level("LUMO_LOG", "info");
  LumoSession lumo;
  const std::string error = lumo.Start();
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_TRUE(lumo.WaitForCatalogueQuery(0, 20000)) << "no catalogue request";
  const std::regex request(
      R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z lumo info: GET http://127\.0\.0\.1:\d+/api/v1/)"
      R"(search\?app_key=\*\*\* -> 200)");
  const std::regex pageState(R"(Z lumo info: page state: ready, \d+ page\(s\))");
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::string log = lumo.ProgramLog();
        return std::regex_search(log, request) && std::regex_search(log, pageState);
      },
      20000))
      << "log:\n"
      << lumo.ProgramLog();
  EXPECT_EQ(lumo.ProgramLog().find(kTestAppKey), std::string::npos) << lumo.ProgramLog();
}

}  // namespace
}  // namespace lumo::e2e
