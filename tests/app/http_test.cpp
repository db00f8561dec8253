#include "app/http.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/settings.h"
#include "tests/app/demo_server_fixture.h"
#include "tests/support/temp_folder.h"
#include "tools/demo-server/sample_catalogue.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

class HttpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new testing::DemoServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(server_->IsRunning()) << server_->Error();
    folder_ = temp_.Path();
  }

  static std::string Url(const std::string& path) { return server_->BaseUrl() + path; }
  static std::string SearchUrl(const std::string& more = "") {
    return server_->CatalogueUrl() + "search?app_key=" + AppSettings().catalogueAppKey + more;
  }
  static std::string PictureUrl() {
    return Url("pictures/" + lumo_demo::SampleCatalogue::Instance().Products()[0].goodsId + ".jpg");
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static testing::DemoServer* server_;
  test_support::TempFolder temp_;
  std::string folder_;
};

testing::DemoServer* HttpTest::server_ = nullptr;

TEST_F(HttpTest, GetTextReturnsTheWholeBody) {
  std::optional<std::string> body = HttpGetText(SearchUrl(), nullptr, 0);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->substr(0, 12), R"({"code":200,)");
  EXPECT_GT(body->size(), 30000u);
  EXPECT_EQ(body->back(), '}');
}

TEST_F(HttpTest, GetTextReportsLastModified) {
  std::string lastModified = "untouched";
  ASSERT_TRUE(HttpGetText(SearchUrl(), &lastModified, 0));
  EXPECT_EQ(lastModified, "untouched") << "no header, nothing written";
  ASSERT_TRUE(HttpGetText(PictureUrl(), &lastModified, 0));
  EXPECT_EQ(lastModified, "Sat, 01 Jun 2024 00:00:00 GMT");
}

TEST_F(HttpTest, GetTextIgnoresTheStatus) {
  std::optional<std::string> body = HttpGetText(SearchUrl("&fault=error500"), nullptr, 0);
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, R"({"code":500,"msg":"internal server error"})");
}

TEST_F(HttpTest, UnknownFaultsAreRefused) {
  EXPECT_EQ(HttpGetText(SearchUrl("&fault=bogus"), nullptr, 0),
            R"({"code":400,"msg":"unknown fault"})");
}

TEST_F(HttpTest, ServerWideFaultSparesTheProbe) {
  testing::DemoServer garbled({"--fault", "garbage"});
  ASSERT_TRUE(garbled.IsRunning()) << garbled.Error();
  std::string key = AppSettings().catalogueAppKey;
  std::optional<std::string> answer =
      HttpGetText(garbled.CatalogueUrl() + "search?app_key=" + key, nullptr, 0);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->substr(0, 6), "<html>");
  EXPECT_EQ(
      HttpGetText(garbled.CatalogueUrl() + "search?app_key=" + key + "&fault=none", nullptr, 0)
          .value_or("")
          .substr(0, 12),
      R"({"code":200,)");
  EXPECT_EQ(HttpGetText(garbled.BaseUrl(), nullptr, 0).value_or("").substr(0, 16),
            "lumo-demo-server");
}

TEST_F(HttpTest, GetTextGivesNothingWithoutAWholeBody) {
  const std::string urls[] = {
      Url("nothing-here"),           // 404 with an empty body
      SearchUrl("&fault=truncate"),  // cut short
      SearchUrl("&fault=close"),     // closed before the body
      "http://127.0.0.1:1/api/v1/",  // nobody listens
      "file:///etc/passwd",          // not a web address
      "ftp://127.0.0.1/x",          "not a url",
  };
  for (const std::string& url : urls)
    EXPECT_FALSE(HttpGetText(url, nullptr, 0)) << url;
}

TEST_F(HttpTest, GetTextWaitsForSlowAnswersWithinTheTimeLimit) {
  EXPECT_TRUE(HttpGetText(SearchUrl("&fault=slow&delay_ms=300"), nullptr, 0));
  HttpLimits limits;
  limits.totalSeconds = 1;
  EXPECT_FALSE(HttpGetText(SearchUrl("&fault=slow&delay_ms=3000"), nullptr, limits));
}

TEST_F(HttpTest, DownloadSavesTheBody) {
  std::string path = folder_ + "1.jpg";
  ASSERT_TRUE(HttpDownloadFile(PictureUrl(), path, 0));
  std::string bytes = ReadFile(path);
  EXPECT_EQ(bytes, HttpGetText(PictureUrl(), nullptr, 0).value_or(""));
  EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
      << "no partial file left behind";
}

TEST_F(HttpTest, DownloadSavesAnErrorPageAsItsBytes) {
  std::string path = folder_ + "2.jpg";
  ASSERT_TRUE(HttpDownloadFile(Url("pictures/1.jpg"), path, 0));
  std::string bytes = ReadFile(path);
  EXPECT_EQ(bytes.substr(0, 6), "<html>");
  EXPECT_NE(bytes.find("404 Not Found"), std::string::npos);
}

TEST_F(HttpTest, DownloadOfAnEmptyBodyMakesAnEmptyFile) {
  std::string path = folder_ + "3.jpg";
  ASSERT_TRUE(HttpDownloadFile(Url("nothing-here"), path, 0));
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(HttpTest, FailedDownloadLeavesAnExistingFileAlone) {
  std::string path = folder_ + "4.jpg";
  std::ofstream(path) << "old picture";
  const std::string urls[] = {PictureUrl() + "?fault=truncate", PictureUrl() + "?fault=close",
                              "http://127.0.0.1:1/x.jpg", "file:///etc/hostname"};
  for (const std::string& url : urls) {
    EXPECT_FALSE(HttpDownloadFile(url, path, 0)) << url;
    EXPECT_EQ(ReadFile(path), "old picture") << url;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(HttpTest, DownloadIntoAMissingFolderFails) {
  EXPECT_FALSE(HttpDownloadFile(PictureUrl(), folder_ + "missing/5.jpg", 0));
}

}  // namespace
}  // namespace lumo
