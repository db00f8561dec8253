/*
 * Tests HttpGetText and HttpDownloadFile against two kinds of server: a demo server shared by one
 * suite, and small local peers built inside single tests. Text comes back only for a whole,
 * successful answer that stays within the time and size limits of HttpLimits. A download saves a
 * file only when the answer is a whole picture whose first bytes match its announced type, and
 * every failure shown leaves an earlier file as it was and no partial file. Redirects are followed
 * except from https to http and from a public address to a private one, and downloads use the
 * environment's proxy.
 */
#include "app/http.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/settings.h"
#include "tests/app/demo_server_fixture.h"
#include "tests/support/local_peer.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/self_signed_certificate.h"
#include "tests/support/temp_folder.h"
#include "tools/demo-server/sample_catalogue.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// The demo server is started once for the suite and shared by every test in it. SetUp fails each
// test with the server's error text if the server is not running. Each test gets its own temporary
// folder.
class HttpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new testing::DemoServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(server_->IsRunning()) << server_->Error();
    // Names are joined to folder_ with plain +, so this relies on Path ending in a separator.
    folder_ = temp_.Path();
  }

  static std::string Url(const std::string& path) { return server_->BaseUrl() + path; }
  // Adds the configured app key so the catalogue answers. `more` appends query parameters, such as
  // a fault selector.
  static std::string SearchUrl(const std::string& more = "") {
    return server_->CatalogueUrl() + "search?app_key=" + AppSettings().catalogueAppKey + more;
  }
  static std::string PictureUrl() {
    return Url("pictures/" + lumo_demo::SampleCatalogue::Instance().Products()[0].goodsId + ".jpg");
  }
  // Binary mode keeps picture bytes exact. A missing file reads as an empty text.
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static testing::DemoServer* server_;
  test_support::TempFolder temp_;
  std::string folder_;
};

testing::DemoServer* HttpTest::server_ = nullptr;

// The whole answer comes back: it opens as a code 200 JSON object, runs past 30000 bytes and ends
// with its closing brace, so nothing was cut.
TEST_F(HttpTest, GetTextReturnsTheWholeBody) {
  std::optional<std::string> body = HttpGetText(SearchUrl(), nullptr, 0);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->substr(0, 12), R"({"code":200,)");
  EXPECT_GT(body->size(), 30000u);
  EXPECT_EQ(body->back(), '}');
}

// lastModified is written only when the answer carries a Last-Modified header. The search answer
// has none, so the preset stays; the picture answer's header is copied as sent.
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

// With the server-wide garbage fault, the search answers HTML, and that HTML still comes back as
// text. A fault=none parameter on one request overrides the server-wide fault, and the base
// address still answers with the server's name.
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
  // Each of these gives no value at all, rather than an empty or partial body.
  for (const std::string& url : urls)
    EXPECT_FALSE(HttpGetText(url, nullptr, 0)) << url;
}

// The demo server's hostile answers: cut off at the cap, refused at their redirect, or
// given up at the time limit.
TEST_F(HttpTest, HostileAnswersGiveNoBody) {
  // A three-second total keeps the endless and drip cases from holding the test.
  HttpLimits limits;
  limits.totalSeconds = 3;
  const std::string faults[] = {
      "endless",
      "huge_length",
      "drip",
      "redirect",
      "redirect&location=smb://127.0.0.1/share",
      "redirect&location=gopher://127.0.0.1:1/",
      "redirect&location=ftp://127.0.0.1:1/",
      "redirect&location=javascript:alert(1)",
  };
  for (const std::string& fault : faults) {
    EXPECT_FALSE(HttpGetText(SearchUrl("&fault=" + fault), nullptr, limits)) << fault;
    // The same name serves every fault. Its absence after each fault shows that no file, partial
    // or whole, was made.
    std::string path = folder_ + "9.jpg";
    EXPECT_FALSE(HttpDownloadFile(PictureUrl() + "?fault=" + fault, path, limits)) << fault;
    EXPECT_FALSE(fs::exists(path)) << fault;
  }
}

TEST_F(HttpTest, GetTextWaitsForSlowAnswersWithinTheTimeLimit) {
  // A 300 ms delay is waited out, while a one-second total limit gives up on a three-second delay.
  EXPECT_TRUE(HttpGetText(SearchUrl("&fault=slow&delay_ms=300"), nullptr, 0));
  HttpLimits limits;
  limits.totalSeconds = 1;
  EXPECT_FALSE(HttpGetText(SearchUrl("&fault=slow&delay_ms=3000"), nullptr, limits));
}

TEST_F(HttpTest, DownloadSavesTheBody) {
  std::string path = folder_ + "1.jpg";
  // The saved file must hold exactly the bytes HttpGetText returns for the same address.
  ASSERT_TRUE(HttpDownloadFile(PictureUrl(), path, 0));
  std::string bytes = ReadFile(path);
  EXPECT_EQ(bytes, HttpGetText(PictureUrl(), nullptr, 0).value_or(""));
  EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
      << "no partial file left behind";
}

// Only a picture becomes a cache entry: an error page, an empty body or anything else a
// server sends under a picture's name is refused and leaves no file.
TEST_F(HttpTest, DownloadRefusesErrorPagesAndEmptyBodies) {
  const std::string urls[] = {Url("pictures/1.jpg"), Url("nothing-here"),
                              SearchUrl()};  // 404 page, empty 404, JSON
  for (const std::string& url : urls) {
    std::string path = folder_ + "2.jpg";
    EXPECT_FALSE(HttpDownloadFile(url, path, 0)) << url;
    EXPECT_FALSE(fs::exists(path)) << url;
  }
  EXPECT_TRUE(fs::is_empty(folder_)) << "no partial file left behind";
}

// An existing file is replaced only by a complete download. Truncated, closed, unreachable and
// non-web sources all leave its text intact.
TEST_F(HttpTest, FailedDownloadLeavesAnExistingFileAlone) {
  std::string path = folder_ + "4.jpg";
  std::ofstream(path) << "old picture";
  const std::string urls[] = {PictureUrl() + "?fault=truncate", PictureUrl() + "?fault=close",
                              "http://127.0.0.1:1/x.jpg", "file:///etc/hostname"};
  for (const std::string& url : urls) {
    EXPECT_FALSE(HttpDownloadFile(url, path, 0)) << url;
    EXPECT_EQ(ReadFile(path), "old picture") << url;
  }
  // One entry: the old file itself, with no temporary file beside it.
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
  // 32 times the cap bounds what the peer can send before the client stops: the cap itself plus
  // what the sockets buffer. A client that drained the stream would push far past it.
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

// A body with no length and a body announcing 2^40 bytes must both fail, as text and as a
// download. The peer must also stop having sent less than kSwallowedAtMost, which shows the client
// stopped reading near the cap.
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
      // record counts the bytes the peer sent. WaitUntilEnded below waits for the stream to end
      // before that count is read.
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

// A body of exactly kLimit bytes comes back whole and is saved, while one byte more fails. Both
// sizes are served with a known length and also chunked, where the size shows only while reading.
TEST_F(HttpBodyLimitTest, ABodyOfExactlyTheLimitIsWhole) {
  testing::LocalPeer peer;
  for (uint64_t size : {kLimit, kLimit + 1}) {
    // The total length equals size: three leading bytes plus size - 3 filler, e.g. 3 + 1048573 =
    // 1048576 for kLimit. The route serves the body as image/jpeg, so the download accepts the
    // exact-size body.
    std::string body = "\xFF\xD8\xFF" + std::string(size - 3, 'y');
    std::string path = "/" + std::to_string(size);
    peer.Routes().Get(path, [body](const httplib::Request&, httplib::Response& response) {
      response.set_content(body, "image/jpeg");
    });
    peer.Routes().Get(path + "/chunked", [body](const httplib::Request&,
                                                httplib::Response& response) {
      response.set_chunked_content_provider("image/jpeg", [body](size_t, httplib::DataSink& sink) {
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
    // The path is reused, so the failed over-limit download must leave the exact-size file from
    // this line in place.
    ASSERT_TRUE(HttpDownloadFile(exact, path, Limits())) << exact;
    EXPECT_EQ(fs::file_size(path), kLimit) << exact;
    EXPECT_FALSE(HttpDownloadFile(over, path, Limits())) << over;
    EXPECT_EQ(fs::file_size(path), kLimit) << over << ": the old file stays";
  }
}

// By default, text answers are capped at 2 MiB and pictures at 10 MiB, and a default HttpLimits
// takes the answer cap.
TEST(HttpSettings, AnswersAndPicturesHaveTheirOwnLimits) {
  EXPECT_EQ(Settings::Defaults().maxAnswerBytes, 2u << 20);
  EXPECT_EQ(Settings::Defaults().maxPictureBytes, 10u << 20);
  EXPECT_EQ(HttpLimits().maxBodyBytes, Settings::Defaults().maxAnswerBytes);
}

constexpr char kPictureBytes[] = "\xFF\xD8\xFF\xE0 picture bytes";

// A transfer that starts on https stays on https: a redirect to http would hand what the
// peer sends, pictures included, to anyone on the way.
class HttpRedirectTest : public ::testing::Test {
 protected:
  // Both peers serve the same three routes: /to-http points at the plain peer's picture and
  // /to-https at the secure peer's. The self-signed certificate is written to ca.pem, which Limits
  // names as caFile so the client trusts the secure peer.
  void SetUp() override {
    ASSERT_TRUE(certificate_.WritePem(temp_.NativePath("ca.pem")));
    for (testing::LocalPeer* peer : {&plain_, &secure_}) {
      peer->Routes().Get("/picture", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(kPictureBytes, "image/jpeg");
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

// Only a step down from https to http is refused, giving no text and no file. An upgrade and
// same-scheme redirects are followed.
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
    // Removed before each case, so a file from the previous case cannot satisfy the check.
    std::filesystem::remove(path);
    if (c.followed) {
      EXPECT_EQ(HttpGetText(url, nullptr, Limits()), kPictureBytes) << url;
      EXPECT_TRUE(HttpDownloadFile(url, path, Limits())) << url;
    } else {
      EXPECT_FALSE(HttpGetText(url, nullptr, Limits())) << url;
      EXPECT_FALSE(HttpDownloadFile(url, path, Limits())) << url;
      EXPECT_FALSE(fs::exists(path)) << url;
    }
  }
}

// What a picture server may answer: the file is saved only when the answer says it is a
// picture and its first bytes are that kind of picture.
TEST(HttpPictures, OnlyPicturesOfTheAnnouncedKindAreSaved) {
  const std::string jpeg = "\xFF\xD8\xFF\xE0 rest of a jpeg";
  const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "rest of a png";
  const std::string gif = "GIF89a rest of a gif";
  // The length is given because the text holds zero bytes that would otherwise end it.
  const std::string webp = std::string("RIFF\x10\0\0\0WEBPVP8 rest", 20);
  struct Case {
    const char* type;
    std::string body;
    int status;
    bool saved;
  };
  // A file is saved only for status 200, an image type matched regardless of case or parameters,
  // and a body whose start matches that same type. svg is refused although its type starts with
  // image/, as are a two-byte body, an empty body and a mismatched kind.
  const Case cases[] = {
      {"image/jpeg", jpeg, 200, true},
      {"IMAGE/JPEG; charset=binary", jpeg, 200, true},
      {"image/png", png, 200, true},
      {"image/gif", gif, 200, true},
      {"image/webp", webp, 200, true},
      {"text/html", jpeg, 200, false},
      {"application/octet-stream", jpeg, 200, false},
      {"", jpeg, 200, false},
      {"image/jpeg", "<html>not a picture</html>", 200, false},
      {"image/jpeg", png, 200, false},
      {"image/png", jpeg, 200, false},
      {"image/svg+xml", "<svg xmlns='http://www.w3.org/2000/svg'/>", 200, false},
      {"image/jpeg", "\xFF\xD8", 200, false},
      {"image/jpeg", "", 200, false},
      {"image/jpeg", jpeg, 404, false},
  };
  testing::LocalPeer peer;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // c points into cases, which is declared before peer and so outlives the server that reads it.
    peer.Routes().Get("/" + std::to_string(i),
                      [&c](const httplib::Request&, httplib::Response& response) {
                        response.status = c.status;
                        response.body = c.body;
                        // An empty type sends no Content-Type header at all.
                        if (*c.type != '\0') response.set_header("Content-Type", c.type);
                      });
  }
  peer.Start();
  test_support::TempFolder temp;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::string path = temp.NativePath("1.jpg");
    fs::remove(path);
    EXPECT_EQ(HttpDownloadFile(peer.Url("/" + std::to_string(i)), path, HttpLimits()), c.saved)
        << c.type << " " << i;
    EXPECT_EQ(fs::exists(path), c.saved) << c.type << " " << i;
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Root()), fs::directory_iterator()),
              c.saved ? 1 : 0)
        << "no partial file left behind";
  }
}

// Pictures go the way the desktop's other web traffic goes: through the proxy the
// environment names.
TEST(HttpPictures, DownloadsGoThroughTheProxyOfTheEnvironment) {
  testing::LocalPeer proxy;
  std::string asked;
  // The proxy peer answers any path and records it. A proxied request carries the full address as
  // its path, which the final check compares.
  proxy.Routes().Get(".*", [&asked](const httplib::Request& request, httplib::Response& response) {
    asked = request.path;
    response.set_content(kPictureBytes, "image/jpeg");
  });
  proxy.Start();
  test_support::ScopedEnvironmentVariable httpProxy("http_proxy", proxy.Url("").c_str());
  // Both exclusion lists are unset, so nothing exempts the test host from the proxy.
  test_support::ScopedEnvironmentVariable noProxy("no_proxy", nullptr);
  test_support::ScopedEnvironmentVariable noProxyUpper("NO_PROXY", nullptr);
  test_support::TempFolder temp;
  std::string path = temp.NativePath("1.jpg");
  // The name resolves nowhere: only the proxy can fetch it.
  EXPECT_TRUE(HttpDownloadFile("http://pictures.invalid/1.jpg", path, HttpLimits()));
  EXPECT_EQ(asked, "http://pictures.invalid/1.jpg");
}

// A server on the internet must not be able to send the client to addresses only this
// machine or its network can reach. 127.0.0.2 plays a public host here.
TEST(HttpPictures, NoRedirectFromAPublicHostToAPrivateOne) {
  testing::LocalPeer outside;
  testing::LocalPeer inside;
  for (testing::LocalPeer* peer : {&outside, &inside}) {
    peer->Routes().Get("/picture", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(kPictureBytes, "image/jpeg");
    });
    peer->Routes().Get("/to-inside", [&inside](const httplib::Request&, httplib::Response& r) {
      r.set_redirect(inside.Url("/picture"));
    });
    peer->Routes().Get("/to-outside", [&outside](const httplib::Request&, httplib::Response& r) {
      r.set_redirect(outside.Url("/picture"));
    });
  }
  outside.Start("127.0.0.2");
  inside.Start("127.0.0.1");
  HttpLimits limits;
  // Both peers are on loopback, and this predicate alone decides which side is public.
  limits.isPublicAddress = [](const std::string& address) { return address == "127.0.0.2"; };
  struct Case {
    testing::LocalPeer* start;
    const char* path;
    bool followed;
  };
  // Only the public-to-private redirect is refused. The other three, including private to public,
  // are followed.
  const Case cases[] = {
      {&outside, "/to-inside", false},
      {&outside, "/to-outside", true},
      {&inside, "/to-outside", true},
      {&inside, "/to-inside", true},
  };
  test_support::TempFolder temp;
  for (const Case& c : cases) {
    std::string url = c.start->Url(c.path);
    std::string path = temp.NativePath("1.jpg");
    fs::remove(path);
    EXPECT_EQ(HttpDownloadFile(url, path, limits), c.followed) << url;
    // Text requests follow the same rule as downloads.
    EXPECT_EQ(HttpGetText(url, nullptr, limits).has_value(), c.followed) << url;
  }
}

// Globally routed addresses count as public. Loopback, private and shared ranges, link-local,
// unspecified, multicast, broadcast, IPv4-mapped forms of private addresses and text that is not
// an address all count as private.
TEST(HttpPictures, AddressesReachableFromTheInternet) {
  const char* publicAddresses[] = {"8.8.8.8", "1.1.1.1", "203.0.114.1", "2001:4860::8888",
                                   "2606:4700::1111"};
  const char* privateAddresses[] = {"127.0.0.1",
                                    "10.1.2.3",
                                    "172.16.0.1",
                                    "192.168.1.1",
                                    "169.254.169.254",
                                    "100.64.0.1",
                                    "0.0.0.0",
                                    "224.0.0.1",
                                    "::1",
                                    "::",
                                    "fe80::1",
                                    "fd00::1",
                                    "::ffff:127.0.0.1",
                                    "::ffff:10.0.0.1",
                                    "255.255.255.255",
                                    "not an address"};
  for (const char* address : publicAddresses)
    EXPECT_TRUE(IsPublicAddress(address)) << address;
  for (const char* address : privateAddresses)
    EXPECT_FALSE(IsPublicAddress(address)) << address;
}

// The cache folder is the only place a download writes: a link planted under a picture's
// name is replaced, never followed.
TEST(HttpPictures, ALinkPlantedInTheCacheIsReplacedNotFollowed) {
  testing::LocalPeer peer;
  peer.Routes().Get("/picture", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(kPictureBytes, "image/jpeg");
  });
  peer.Start();
  test_support::TempFolder outside;
  test_support::TempFolder cache;
  std::string victim = outside.NativePath("victim");
  outside.Write("victim", "precious");
  // The cache's 1.jpg is a symbolic link to a file in another folder.
  fs::create_symlink(victim, cache.NativePath("1.jpg"));
  ASSERT_TRUE(HttpDownloadFile(peer.Url("/picture"), cache.NativePath("1.jpg"), HttpLimits()));
  // The download succeeds and the link is replaced by a regular file, while the file it pointed to
  // keeps its text.
  EXPECT_FALSE(fs::is_symlink(cache.NativePath("1.jpg")));
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
}

// A disk that fills up part-way (here: a file size limit) fails the download and leaves
// neither a cut picture nor its partial file.
TEST(HttpPictures, AFullDiskLeavesNoFile) {
  testing::LocalPeer peer;
  // 4 bytes + 256 KiB = 262148 bytes, well above the 64 KiB file size limit set below.
  std::string picture = "\xFF\xD8\xFF\xE0" + std::string(256 << 10, 'p');
  peer.Routes().Get("/picture", [&picture](const httplib::Request&, httplib::Response& response) {
    response.set_content(picture, "image/jpeg");
  });
  peer.Start();
  test_support::TempFolder cache;
  std::string path = cache.NativePath("1.jpg");
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // Ignoring SIGXFSZ makes a write past RLIMIT_FSIZE fail with an error instead of ending the
  // process.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 64 << 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved = HttpDownloadFile(peer.Url("/picture"), path, HttpLimits());
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(fs::is_empty(cache.Root()));
}

}  // namespace
}  // namespace lumo
