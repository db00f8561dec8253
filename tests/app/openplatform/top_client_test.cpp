/*
 * Drives TopClient against a ScriptedGateway or a local peer and checks both what goes over the
 * wire and what comes back. It covers the order and contents of the multipart form, file fields
 * and extra headers, how transfer failures become codes offset by 10000, and the answer-size
 * limit. It also checks which gateway URLs are accepted and how CreateShareToken reads the token
 * out of an answer.
 */
#include "app/openplatform/top_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/openplatform/share_token.h"
#include "tests/app/openplatform/scripted_gateway.h"
#include "tests/support/local_peer.h"
#include "tests/support/temp_folder.h"

namespace lumo {
namespace {

// A successful answer in the gateway's shape, whose response object carries the token in
// data.model.
constexpr char kTokenAnswer[] =
    R"({"tbk_tpwd_create_response":{"data":{"model":"￥Ab1Cd2￥"},"request_id":"r"}})";

// Returns a marker for an absent field, so a missing field shows up as a mismatch rather than as
// the empty string that logo legitimately carries.
std::string Field(const ReceivedPost& post, const std::string& name) {
  for (const ReceivedField& field : post.fields) {
    if (field.name == name) return field.content;
  }
  return "<missing>";
}

std::string Header(const ReceivedPost& post, const std::string& name) {
  auto it = post.headers.find(name);
  return it == post.headers.end() ? "<missing>" : it->second;
}

TEST(TopClientPost, SendsEverySignedFieldInOrderAsAMultipartForm) {
  ScriptedGateway gateway([](const ReceivedPost&) { return kTokenAnswer; });
  TopClient client(gateway.Url(), "70318264", "secret");
  TopRequest request;
  request.SetApiName("taobao.tbk.tpwd.create");
  // CJK text, quotes and CRLF check that the multipart encoding carries the value's bytes
  // unchanged.
  request.AddParam("text", "连衣裙 \"quoted\"\r\n");
  // An empty value must still be sent as a field of its own.
  request.AddParam("logo", "");

  TopResponse response = client.Execute(request);
  ASSERT_EQ(response.code, 0);

  ReceivedPost post = gateway.LastPost();
  std::vector<std::string> names;
  for (const ReceivedField& field : post.fields)
    names.push_back(field.name);
  // The client's own fields and the request's fields, sorted by name, with sign last because it is
  // computed over the others.
  EXPECT_EQ(names, (std::vector<std::string>{"app_key", "format", "logo", "method", "partner_id",
                                             "sign_method", "text", "timestamp", "v", "sign"}));
  EXPECT_EQ(Field(post, "text"), "连衣裙 \"quoted\"\r\n");
  EXPECT_EQ(Field(post, "logo"), "");
  // The timestamp is Unix seconds; a minute of slack covers the clock moving during the call.
  EXPECT_NEAR(std::stol(Field(post, "timestamp")), static_cast<long>(std::time(nullptr)), 60);
  EXPECT_EQ(Header(post, "User-Agent"), "top-sdk-c");
  // The secret signs the form but never travels in it.
  for (const ReceivedField& field : post.fields)
    EXPECT_EQ(field.content.find("secret"), std::string::npos);
}

TEST(TopClientPost, SendsFileFieldsAfterTheTextFieldsAndExtraHeaders) {
  ScriptedGateway gateway([](const ReceivedPost&) { return kTokenAnswer; });
  test_support::TempFolder folder;
  std::string path = folder.NativePath("upload.bin");
  // Nine bytes with an embedded NUL; the length-taking std::string constructor keeps all of them,
  // so the check shows whether the upload is byte-exact.
  folder.Write("upload.bin", std::string("\x89PNG\0data", 9));

  TopClient client(gateway.Url(), "k", "s");
  TopRequest request;
  request.SetApiName("taobao.picture.upload");
  request.AddFileParam("img", path);
  request.AddHeader("X-Trace", "t-1");
  ASSERT_EQ(client.Execute(request).code, 0);

  ReceivedPost post = gateway.LastPost();
  ASSERT_FALSE(post.fields.empty());
  // File fields follow every text field, so the only file field is the last one.
  const ReceivedField& last = post.fields.back();
  EXPECT_EQ(last.name, "img");
  EXPECT_EQ(last.filename, std::filesystem::path(path).filename().string());
  EXPECT_EQ(last.content, std::string("\x89PNG\0data", 9));
  EXPECT_EQ(Header(post, "X-Trace"), "t-1");
}

TEST(TopClientPost, AFileThatCannotBeReadFailsTheCallWithTheFormError) {
  ScriptedGateway gateway([](const ReceivedPost&) { return kTokenAnswer; });
  TopClient client(gateway.Url(), "k", "s");
  TopRequest request;
  request.SetApiName("taobao.picture.upload");
  request.AddFileParam("img", "/nonexistent/lumo/picture.png");
  TopResponse response = client.Execute(request);
  // The form is built before sending, and a file that cannot be opened fails that step with 10000
  // plus libcurl's code 2.
  EXPECT_EQ(response.code, 10002) << "CURLE_FAILED_INIT: the form cannot be built";
  EXPECT_TRUE(response.results.IsEmpty());
}

TEST(TopClientPost, TransferFailuresGiveTheLibcurlCodePlus10000) {
  // A port that was free a moment ago: nothing listens there.
  std::string refusedUrl;
  {
    // Destroying the gateway at the end of this block closes its port, leaving a URL whose port no
    // longer listens.
    ScriptedGateway gateway([](const ReceivedPost&) { return ""; });
    refusedUrl = gateway.Url();
  }
  TopClient refused(refusedUrl, "k", "s");
  TopRequest request;
  request.SetApiName("taobao.tbk.tpwd.create");
  EXPECT_EQ(refused.Execute(request).code, 10007);  // CURLE_COULDNT_CONNECT

  // Answers after 1.5 s, well past the 200 ms timeout set below, so the transfer ends as timed
  // out.
  ScriptedGateway slow([](const ReceivedPost&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return std::string(kTokenAnswer);
  });
  TopClient impatient(slow.Url(), "k", "s");
  impatient.SetTimeout(std::chrono::milliseconds(200));
  TopResponse response = impatient.Execute(request);
  EXPECT_EQ(response.code, 10028);  // CURLE_OPERATION_TIMEDOUT
  EXPECT_TRUE(response.results.IsEmpty());
}

TEST(TopClientPost, AnswersLongerThanTheLimitFailTheTransfer) {
  // The token JSON followed by 2000 spaces stays valid JSON while giving a size that is easy to
  // step around.
  const std::string answer = std::string(kTokenAnswer) + std::string(2000, ' ');
  ScriptedGateway gateway([&answer](const ReceivedPost&) { return answer; });
  TopClient client(gateway.Url(), "k", "s");
  TopRequest request;
  request.SetApiName("taobao.tbk.tpwd.create");
  // A limit one byte below the answer's size fails, and a limit equal to it succeeds, so the limit
  // is inclusive.
  client.SetMaxAnswerBytes(answer.size() - 1);
  TopResponse response = client.Execute(request);
  EXPECT_EQ(response.code, 10063) << "CURLE_FILESIZE_EXCEEDED";
  EXPECT_TRUE(response.rawBody.empty());
  client.SetMaxAnswerBytes(answer.size());
  EXPECT_EQ(client.Execute(request).code, 0) << "exactly the limit";
}

TEST(TopClientPost, AnAnswerThatNeverEndsIsCutOffAtTheLimit) {
  // A 1 MiB limit against a body that never ends: the client must abort the write itself, giving
  // 10000 plus libcurl's write error, before the 5 s timeout would fire.
  constexpr uint64_t kLimit = 1 << 20;
  testing::LocalPeer peer;
  testing::StreamRecord record;
  peer.ServeEndlessBody("/router/rest", record);
  peer.Start();
  TopClient client(peer.Url("/router/rest"), "k", "s");
  client.SetMaxAnswerBytes(kLimit);
  client.SetTimeout(std::chrono::seconds(5));
  TopRequest request;
  request.SetApiName("taobao.tbk.tpwd.create");
  EXPECT_EQ(client.Execute(request).code, 10023) << "CURLE_WRITE_ERROR";
  // Waits for the peer to see the connection end, so that record.sent is final.
  ASSERT_TRUE(testing::WaitUntilEnded(record, 20));
  // Up to 32 times the limit is allowed because the socket buffers on both sides accept bytes the
  // client never reads.
  EXPECT_LT(record.sent, 32 * kLimit) << "the limit and what the sockets buffer";
}

TEST(TopClientGateway, TheSignedFormGoesOnlyOverHttpsOrToLoopback) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // https is accepted for any host, with the scheme in any case. Plain http is accepted only for
  // 127.x.x.x, localhost and ::1. A host that merely starts with a loopback address, other
  // addresses, other schemes and a URL with no scheme are all refused.
  const Case cases[] = {
      {"https://gw.example/router/rest", true},
      {"HTTPS://gw.example/router/rest", true},
      {"http://127.0.0.1:8765/router/rest", true},
      {"http://127.1.2.3/router/rest", true},
      {"http://localhost:8765/router/rest", true},
      {"http://[::1]:8765/router/rest", true},
      {"http://gw.invalid/router/rest", false},
      {"http://127.0.0.1.gw.invalid/router/rest", false},
      {"http://10.0.0.1/router/rest", false},
      {"http://[::2]/router/rest", false},
      {"file:///etc/passwd", false},
      {"ftp://127.0.0.1/router/rest", false},
      {"gopher://127.0.0.1/router/rest", false},
      {"127.0.0.1:8765/router/rest", false},
      {"", false},
  };
  TopRequest request;
  request.SetApiName("taobao.tbk.tpwd.create");
  for (const Case& c : cases) {
    EXPECT_EQ(IsAllowedGatewayUrl(c.url), c.allowed) << c.url;
    // Refused before anything is resolved or sent.
    if (!c.allowed) {
      EXPECT_EQ(TopClient(c.url, "k", "s").Execute(request).code, 10001) << c.url;
    }
  }
}

TEST(ShareTokenFromAnswer, TakesModelOnlyFromASuccessfulAnswer) {
  struct Case {
    const char* answer;
    const char* token;
  };
  // Only an answer whose data is an object and which carries no code yields a token, and a numeric
  // model is turned into its text. A null, object or absent model, an error answer or non-JSON
  // gives an empty string.
  const Case cases[] = {
      {kTokenAnswer, "￥Ab1Cd2￥"},
      {R"({"r":{"data":{"model":"m","x":1},"request_id":"q"}})", "m"},
      {R"({"r":{"data":{"model":12345}}})", "12345"},
      {R"({"r":{"data":{"model":null}}})", ""},
      {R"({"r":{"data":{"model":{"nested":1}}}})", ""},
      {R"({"r":{"data":{"other":"x"}}})", ""},
      {R"({"r":{"data":"not an object"}})", ""},
      {R"({"r":{"request_id":"only"}})", ""},
      {R"({"error_response":{"code":25,"msg":"Invalid Signature"}})", ""},
      {R"({"r":{"code":15,"data":{"model":"m"}}})", ""},
      {"<html>Service Unavailable</html>", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    // A fresh gateway for each case; the lambda holds a reference to the case, which outlives it
    // within the iteration.
    ScriptedGateway gateway([&c](const ReceivedPost&) { return std::string(c.answer); });
    TopClient client(gateway.Url(), "k", "s");
    EXPECT_EQ(CreateShareToken(client, "https://l.test/", "", "text", "99"), c.token) << c.answer;
  }
}

TEST(ShareTokenFromAnswer, SendsTheTokenParametersInTheirOrderBeforeSigning) {
  ScriptedGateway gateway([](const ReceivedPost&) { return kTokenAnswer; });
  TopClient client(gateway.Url(), "k", "s");
  CreateShareToken(client, "https://l.test/?a=1&b=2", "", "短标题", "99");
  ReceivedPost post = gateway.LastPost();
  EXPECT_EQ(Field(post, "method"), "taobao.tbk.tpwd.create");
  EXPECT_EQ(Field(post, "user_id"), "99");
  EXPECT_EQ(Field(post, "text"), "短标题");
  EXPECT_EQ(Field(post, "url"), "https://l.test/?a=1&b=2");
  EXPECT_EQ(Field(post, "logo"), "");
  // ext is sent as an empty JSON object although no argument supplies it.
  EXPECT_EQ(Field(post, "ext"), "{}");
}

}  // namespace
}  // namespace lumo
