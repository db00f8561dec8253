// The demo server's switches for end-to-end tests: the request log shows each answered
// request as it was sent (its app key masked), and --fault-count lets the server recover after a
// number of faulty answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/http.h"
#include "app/settings.h"
#include "tests/app/demo_server_fixture.h"
#include "tests/support/temp_folder.h"

namespace lumo {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The log once it has `lines` lines: a line is written just after its answer went out.
std::string WaitForLog(const std::string& path, size_t lines) {
  std::string log;
  for (int attempt = 0; attempt < 500; ++attempt) {
    log = ReadFile(path);
    if (static_cast<size_t>(std::count(log.begin(), log.end(), '\n')) >= lines) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return log;
}

// The status at the end of each line.
std::vector<std::string> Statuses(const std::string& log) {
  std::vector<std::string> statuses;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    statuses.push_back(line.substr(line.rfind(' ') + 1));
  return statuses;
}

class DemoServerSwitchesTest : public ::testing::Test {
 protected:
  std::string Search(const testing::DemoServer& server, const std::string& more) const {
    return server.CatalogueUrl() + "search?app_key=" + AppSettings().catalogueAppKey + more;
  }

  test_support::TempFolder folder_;
  std::string log_ = folder_.NativePath("requests.log");
};

TEST_F(DemoServerSwitchesTest, RequestLogHoldsEachRequestAsSentWithItsStatusAndKeyMasked) {
  testing::DemoServer server({"--request-log", log_});
  ASSERT_TRUE(server.IsRunning()) << server.Error();
  const std::string query = "&q=%E8%BF%9E%E8%A1%A3%E8%A3%99&page=2";
  size_t sent = 0;
  for (const std::string& url :
       {Search(server, query), server.CatalogueUrl() + "search?app_key=wrong",
        server.BaseUrl() + "stats"}) {
    HttpGetText(url, nullptr, 0);
    WaitForLog(log_, ++sent);  // one at a time, so the lines keep their order
  }

  // The app key never reaches the log, right or wrong.
  EXPECT_EQ(WaitForLog(log_, 3), "GET /api/v1/search?app_key=***" + query +
                                     " 200\n"
                                     "GET /api/v1/search?app_key=*** 403\n"
                                     "GET /stats 200\n");
}

TEST_F(DemoServerSwitchesTest, FaultCountLimitsTheDefaultFaultToTheFirstAnswers) {
  testing::DemoServer server({"--fault", "error500", "--fault-count", "2", "--request-log", log_});
  ASSERT_TRUE(server.IsRunning()) << server.Error();
  // A fault asked for by the query still counts.
  size_t sent = 0;
  for (const char* more : {"", "&page=2", "", "&fault=error500"}) {
    HttpGetText(Search(server, more), nullptr, 0);
    WaitForLog(log_, ++sent);
  }
  EXPECT_EQ(Statuses(ReadFile(log_)), (std::vector<std::string>{"500", "500", "200", "500"}));
}

TEST_F(DemoServerSwitchesTest, AnUnwritableLogStopsTheServer) {
  testing::DemoServer server({"--request-log", folder_.NativePath("missing/requests.log")});
  EXPECT_FALSE(server.IsRunning());
}

}  // namespace
}  // namespace lumo
