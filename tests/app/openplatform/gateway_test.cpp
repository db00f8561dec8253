// The share-token client against the demo server's Open Platform gateway on loopback.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <string_view>

#include "app/openplatform/share_token.h"
#include "app/openplatform/top_client.h"
#include "app/settings.h"
#include "tests/app/demo_server_fixture.h"

namespace lumo {
namespace {

// The link whose share token the tests ask for; appending a parameter makes it count as a
// different link.
constexpr char kLink[] =
    "https://uland.taobao.com/coupon/edetail?activityId=a1&itemId=42&pid=mm_1_2_3&mt=1";

// Eleven letters and digits between two yen signs (U+FFE5). Checked by hand: GCC 12 with
// the sanitizers warns inside std::regex.
bool IsTokenShaped(const std::string& token) {
  // kYen is three bytes, so a well-formed token is 2 × 3 + 11 = 17 bytes long.
  constexpr std::string_view kYen = "\xEF\xBF\xA5";
  if (token.size() != 2 * kYen.size() + 11 || !token.starts_with(kYen) || !token.ends_with(kYen))
    return false;
  // Each byte goes to isalnum as an unsigned char, because a negative char value would be
  // undefined for it. Any multibyte character between the signs fails the check.
  return std::all_of(token.begin() + kYen.size(), token.end() - kYen.size(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

class GatewayTest : public ::testing::Test {
 protected:
  // One demo server serves the whole suite; it is created before the first test and deleted after
  // the last.
  static void SetUpTestSuite() { server_ = new testing::DemoServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  // Each test fails at once, with the server's error, if the server did not start.
  void SetUp() override { ASSERT_TRUE(server_->IsRunning()) << server_->Error(); }

  // A client with the keys the server accepts, unless told otherwise.
  static TopClient Client(const std::string& query = "", const std::string& appKey = "",
                          const std::string& secret = "") {
    const Settings& settings = AppSettings();
    // query is appended to the gateway address, which is where the fault switches go. An empty key
    // or secret means the values from the app settings.
    return TopClient(server_->GatewayUrl() + query, appKey.empty() ? settings.topAppKey : appKey,
                     secret.empty() ? settings.topAppSecret : secret);
  }

  // withUrl false leaves out the url parameter, which the gateway requires.
  static TopRequest TokenRequest(bool withUrl = true) {
    TopRequest request;
    request.SetApiName("taobao.tbk.tpwd.create");
    request.AddParam("user_id", "99");
    request.AddParam("text", "夏季连衣裙");
    if (withUrl) request.AddParam("url", kLink);
    request.AddParam("logo", "");
    request.AddParam("ext", "{}");
    return request;
  }

  static testing::DemoServer* server_;
};

testing::DemoServer* GatewayTest::server_ = nullptr;

TEST_F(GatewayTest, CreatesAShareTokenForTheLink) {
  TopClient client = Client();
  // The token depends on the link alone: other text gives the same token, while a changed link
  // gives a different one.
  std::string token = CreateShareToken(client, kLink, "", "夏季连衣裙", "99");
  EXPECT_TRUE(IsTokenShaped(token)) << token;
  EXPECT_EQ(CreateShareToken(client, kLink, "", "other text", "99"), token) << "same link";
  EXPECT_NE(CreateShareToken(client, std::string(kLink) + "&x=1", "", "t", "99"), token);
}

TEST_F(GatewayTest, AnswersInThePlatformShape) {
  TopResponse response = Client().Execute(TokenRequest());
  EXPECT_EQ(response.code, 0);
  EXPECT_TRUE(response.requestId.has_value());
  ASSERT_EQ(response.results.Count(), 1u);
  EXPECT_EQ(response.results[0].name, "data");
  // The single result, named data, holds JSON whose model field begins with the token's opening
  // sign.
  EXPECT_NE(response.results[0].value.find("\"model\":\"\xEF\xBF\xA5"), std::string::npos);
}

TEST_F(GatewayTest, AnswersPlatformErrors) {
  struct Case {
    const char* what;
    TopClient client;
    TopRequest request;
    int code;
    const char* msg;
  };
  TopRequest otherMethod = TokenRequest();
  otherMethod.SetApiName("taobao.tbk.item.get");
  // Each mistake maps to its own platform code and message, with no results.
  Case cases[] = {
      {"wrong secret", Client("", "", "0123456789abcdef0123456789abcdef"), TokenRequest(), 25,
       "Invalid Signature"},
      {"unknown app key", Client("", "11111111"), TokenRequest(), 29, "Invalid App Key"},
      {"no url", Client(), TokenRequest(false), 40, "Missing Required Arguments"},
      {"other method", Client(), otherMethod, 22, "Invalid Method"},
  };
  for (Case& c : cases) {
    TopResponse response = c.client.Execute(c.request);
    EXPECT_EQ(response.code, c.code) << c.what;
    EXPECT_EQ(response.msg, c.msg) << c.what;
    EXPECT_TRUE(response.results.IsEmpty()) << c.what;
  }
  // The client with the wrong secret also makes CreateShareToken return an empty token.
  EXPECT_EQ(CreateShareToken(cases[0].client, kLink, "", "t", "99"), "");
}

TEST_F(GatewayTest, RefusesUnsignedOrIncompleteForms) {
  struct Case {
    const char* what;
    httplib::MultipartFormDataItems form;
    int code;
  };
  const std::string key = AppSettings().topAppKey;
  // Forms posted by hand, each missing one required field in turn; the last one carries a
  // signature that does not match.
  const Case cases[] = {
      {"no method", {{"app_key", key, "", ""}, {"timestamp", "1", "", ""}}, 21},
      {"no app key", {{"method", "taobao.tbk.tpwd.create", "", ""}}, 28},
      {"no timestamp", {{"method", "m", "", ""}, {"app_key", key, "", ""}}, 30},
      {"no signature",
       {{"method", "m", "", ""}, {"app_key", key, "", ""}, {"timestamp", "1", "", ""}},
       24},
      {"bad signature",
       {{"method", "m", "", ""},
        {"app_key", key, "", ""},
        {"timestamp", "1", "", ""},
        {"sign", "D41D8CD98F00B204E9800998ECF8427E", "", ""}},
       25},
  };
  httplib::Client http("127.0.0.1", server_->Port());
  for (const Case& c : cases) {
    httplib::Result result = http.Post("/router/rest", c.form);
    ASSERT_TRUE(result) << c.what;
    // Even these refusals carry a request id.
    TopResponse response = TopResponse::FromAnswer(result->body);
    EXPECT_EQ(response.code, c.code) << c.what << ": " << result->body;
    EXPECT_TRUE(response.requestId.has_value()) << c.what;
  }
}

TEST_F(GatewayTest, OnlyTheFormIsSigned) {
  // The fault switches ride in the query, which the client does not sign.
  TopClient slow = Client("?fault=slow&delay_ms=10");
  TopResponse response = slow.Execute(TokenRequest());
  EXPECT_EQ(response.code, 0) << response.rawBody;
  EXPECT_NE(CreateShareToken(slow, kLink, "", "t", "99"), "");

  // A url-encoded form is read like a multipart one.
  TopParamList signedForm = Client().SignedParams(TokenRequest(), std::nullopt, "1700000000");
  httplib::Params fields;
  for (const TopParam& param : signedForm)
    fields.emplace(param.name, param.value);
  httplib::Client http("127.0.0.1", server_->Port());
  httplib::Result result = http.Post("/router/rest?fault=none", fields);
  ASSERT_TRUE(result);
  EXPECT_EQ(TopResponse::FromAnswer(result->body).code, 0) << result->body;
}

TEST_F(GatewayTest, AnswersThatAreNotTokensGiveNoToken) {
  // These faults still report code 0, but with no results and no token.
  for (const char* fault : {"garbage", "error500"}) {
    TopClient client = Client(std::string("?fault=") + fault);
    TopResponse response = client.Execute(TokenRequest());
    EXPECT_EQ(response.code, 0) << fault;
    EXPECT_TRUE(response.results.IsEmpty()) << fault;
    EXPECT_EQ(CreateShareToken(client, kLink, "", "t", "99"), "") << fault;
  }
  // The raw body of an unreadable answer is kept.
  EXPECT_FALSE(Client("?fault=garbage").Execute(TokenRequest()).rawBody.empty());
}

TEST_F(GatewayTest, BrokenTransfersGiveLibcurlCodes) {
  for (const char* fault : {"truncate", "close"}) {
    TopClient client = Client(std::string("?fault=") + fault);
    // Failed transfers report codes above 10000 instead of a platform code, and give no token.
    EXPECT_GT(client.Execute(TokenRequest()).code, 10000) << fault;
    EXPECT_EQ(CreateShareToken(client, kLink, "", "t", "99"), "") << fault;
  }
}

TEST_F(GatewayTest, ASlowGatewayTimesOutWithCode10028) {
  TopClient client = Client("?fault=slow&delay_ms=3000");
  // A 300 ms limit against a 3000 ms delay; the timeout comes back as code 10028.
  client.SetTimeout(std::chrono::milliseconds(300));
  EXPECT_EQ(client.Execute(TokenRequest()).code, 10028);
  EXPECT_EQ(CreateShareToken(client, kLink, "", "t", "99"), "");
}

TEST_F(GatewayTest, TheDefaultTimeLimitIsFifteenSeconds) {
  TopClient client = Client("?fault=slow&delay_ms=20000");
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.Execute(TokenRequest()).code, 10028);
  // A 20000 ms delay outlasts the default limit, and at least 14 s elapsing shows the limit is not
  // much shorter than fifteen seconds.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(14));
}

}  // namespace
}  // namespace lumo
