#include "app/http.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/settings.h"
#include "tests/app/demo_server_fixture.h"
#include "tests/support/local_peer.h"
#include "tests/support/self_signed_certificate.h"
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

// Error answers carry a body (a JSON message here), but it is not the text asked for.
TEST_F(HttpTest, GetTextGivesNothingForAnErrorStatus) {
  EXPECT_FALSE(HttpGetText(SearchUrl("&fault=error500"), nullptr, 0)) << "status 500";
  EXPECT_FALSE(HttpGetText(SearchUrl("&fault=bogus"), nullptr, 0)) << "status 400";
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

// Answers larger than the limit fail; the client stops reading at the limit, so an answer
// that never ends costs no more than the limit and what the sockets buffer.
class HttpBodyLimitTest : public ::testing::Test {
 protected:
  static constexpr uint64_t kLimit = 1 << 20;
  static constexpr uint64_t kSwallowedAtMost = 32 * kLimit;  // the limit and socket buffers

  static HttpLimits Limits() {
    HttpLimits limits;
    limits.totalSeconds = 5;
    limits.maxBodyBytes = kLimit;
    return limits;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  test_support::TempFolder temp_;
};

TEST_F(HttpBodyLimitTest, EndlessAnswersAreCutOffAtTheLimit) {
  struct Case {
    const char* what;
    std::optional<uint64_t> announcedLength;
  };
  const Case cases[] = {
      {"never ends", std::nullopt},
      {"claims a huge Content-Length", uint64_t{1} << 40},
  };
  for (const Case& c : cases) {
    for (bool download : {false, true}) {
      testing::LocalPeer peer;
      testing::StreamRecord record;
      peer.ServeEndlessBody("/body", record, c.announcedLength);
      peer.Start();
      if (download) {
        std::string path = temp_.NativePath("1.jpg");
        std::ofstream(path) << "old picture";
        EXPECT_FALSE(HttpDownloadFile(peer.Url("/body"), path, Limits())) << c.what;
        EXPECT_EQ(ReadFile(path), "old picture") << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(temp_.Root()), fs::directory_iterator()), 1)
            << c.what << ": no partial file left behind";
      } else {
        EXPECT_FALSE(HttpGetText(peer.Url("/body"), nullptr, Limits())) << c.what;
      }
      ASSERT_TRUE(testing::WaitUntilEnded(record, 20)) << c.what;
      EXPECT_LT(record.sent, kSwallowedAtMost) << c.what << (download ? ", download" : "");
    }
  }
}

TEST_F(HttpBodyLimitTest, ABodyOfExactlyTheLimitIsWhole) {
  testing::LocalPeer peer;
  for (uint64_t size : {kLimit, kLimit + 1}) {
    std::string body(size, 'y');
    std::string path = "/" + std::to_string(size);
    peer.Routes().Get(path, [body](const httplib::Request&, httplib::Response& response) {
      response.set_content(body, "application/octet-stream");
    });
    peer.Routes().Get(path + "/chunked",
                      [body](const httplib::Request&, httplib::Response& response) {
                        response.set_chunked_content_provider(
                            "application/octet-stream", [body](size_t, httplib::DataSink& sink) {
                              sink.write(body.data(), body.size());
                              sink.done();
                              return true;
                            });
                      });
  }
  peer.Start();
  for (std::string suffix : {"", "/chunked"}) {
    std::string exact = peer.Url("/" + std::to_string(kLimit) + suffix);
    std::string over = peer.Url("/" + std::to_string(kLimit + 1) + suffix);
    EXPECT_EQ(HttpGetText(exact, nullptr, Limits()).value_or("").size(), kLimit) << exact;
    EXPECT_FALSE(HttpGetText(over, nullptr, Limits())) << over;
    std::string path = temp_.NativePath("2.jpg");
    ASSERT_TRUE(HttpDownloadFile(exact, path, Limits())) << exact;
    EXPECT_EQ(fs::file_size(path), kLimit) << exact;
    EXPECT_FALSE(HttpDownloadFile(over, path, Limits())) << over;
    EXPECT_EQ(fs::file_size(path), kLimit) << over << ": the old file stays";
  }
}

TEST(HttpSettings, AnswersAndPicturesHaveTheirOwnLimits) {
  EXPECT_EQ(Settings::Defaults().maxAnswerBytes, 64u << 20);
  EXPECT_EQ(Settings::Defaults().maxPictureBytes, 10u << 20);
  EXPECT_EQ(HttpLimits().maxBodyBytes, Settings::Defaults().maxAnswerBytes);
}

// A transfer that starts on https stays on https: a redirect to http would hand what the
// peer sends, pictures included, to anyone on the way.
class HttpRedirectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(certificate_.WritePem(temp_.NativePath("ca.pem")));
    for (testing::LocalPeer* peer : {&plain_, &secure_}) {
      peer->Routes().Get("/picture", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("picture bytes", "image/jpeg");
      });
      peer->Routes().Get("/to-http", [this](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(plain_.Url("/picture"));
      });
      peer->Routes().Get("/to-https", [this](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(secure_.Url("/picture"));
      });
    }
    plain_.Start();
    secure_.Start();
  }
  HttpLimits Limits() const {
    HttpLimits limits;
    limits.caFile = temp_.NativePath("ca.pem");
    return limits;
  }

  test_support::TempFolder temp_;
  SelfSignedCertificate certificate_{"IP:127.0.0.1"};
  testing::LocalPeer plain_;
  testing::LocalPeer secure_{certificate_.Certificate(), certificate_.Key()};
};

TEST_F(HttpRedirectTest, NeverFromHttpsDownToHttp) {
  struct Case {
    testing::LocalPeer* start;
    const char* path;
    bool followed;
  };
  const Case cases[] = {
      {&secure_, "/to-http", false},
      {&secure_, "/to-https", true},
      {&plain_, "/to-https", true},
      {&plain_, "/to-http", true},
  };
  for (const Case& c : cases) {
    std::string url = c.start->Url(c.path);
    std::string path = temp_.NativePath("3.jpg");
    std::filesystem::remove(path);
    if (c.followed) {
      EXPECT_EQ(HttpGetText(url, nullptr, Limits()), "picture bytes") << url;
      EXPECT_TRUE(HttpDownloadFile(url, path, Limits())) << url;
    } else {
      EXPECT_FALSE(HttpGetText(url, nullptr, Limits())) << url;
      EXPECT_FALSE(HttpDownloadFile(url, path, Limits())) << url;
      EXPECT_FALSE(fs::exists(path)) << url;
    }
  }
}

}  // namespace
}  // namespace lumo
