/*
 * Checks how TopResponse::FromAnswer turns a gateway answer into a code, error fields, a request
 * id and ordered name/value results. It also checks how FromTransferError offsets libcurl codes by
 * 10000.
 */
#include "app/openplatform/top_response.h"

#include <gtest/gtest.h>

#include <string>

namespace lumo {
namespace {

TEST(TopResponseAnswer, ReadsATokenAnswerIntoResultsInOrder) {
  TopResponse response = TopResponse::FromAnswer(
      R"({"tbk_tpwd_create_response":{"data":{"model":"￥Ab1￥", "n": [1, 2]},)"
      R"("request_id":"r1","extra":7}})");
  EXPECT_EQ(response.code, 0);
  EXPECT_EQ(response.requestId, "r1");
  EXPECT_FALSE(response.msg);
  EXPECT_FALSE(response.subCode);
  ASSERT_EQ(response.results.Count(), 2u);
  EXPECT_EQ(response.results[0].name, "data");
  // Results keep each member of the response object except request_id, in answer order, and object
  // values are re-serialised without whitespace.
  EXPECT_EQ(response.results[0].value, R"({"model":"￥Ab1￥","n":[1,2]})");
  EXPECT_EQ(response.results[1].name, "extra");
  EXPECT_EQ(response.results[1].value, "7");
  // rawBody stays empty whenever the answer parsed as JSON.
  EXPECT_EQ(response.rawBody, "");
}

TEST(TopResponseAnswer, ReadsAPlatformError) {
  TopResponse response = TopResponse::FromAnswer(
      R"({"error_response":{"code":25,"msg":"Invalid Signature","sub_code":"isv.x",)"
      R"("sub_msg":"bad","request_id":"r2"}})");
  EXPECT_EQ(response.code, 25);
  EXPECT_EQ(response.msg, "Invalid Signature");
  EXPECT_EQ(response.subCode, "isv.x");
  EXPECT_EQ(response.subMsg, "bad");
  EXPECT_EQ(response.requestId, "r2");
  EXPECT_TRUE(response.results.IsEmpty());
}

TEST(TopResponseAnswer, KeepsAnAnswerThatIsNotJsonAsItCame) {
  // An embedded NUL and a document that stops early both count as not JSON; the length-taking
  // constructor keeps the NUL in the seven-byte body.
  const std::string bodies[] = {"<html>502 Bad Gateway</html>", std::string("{\"a\":\0}", 7), "",
                                R"({"tbk_tpwd_create_response":{"data":)"};
  for (const std::string& body : bodies) {
    TopResponse response = TopResponse::FromAnswer(body);
    EXPECT_EQ(response.code, 0);
    EXPECT_TRUE(response.results.IsEmpty());
    EXPECT_EQ(response.rawBody, body);
  }
}

TEST(TopResponseAnswer, JsonOfAnotherShapeGivesNoResults) {
  // Valid JSON whose top level is not an object holding an object gives neither results nor a
  // rawBody.
  for (const char* body : {"[1,2]", "17", "{}", R"({"a":"text"})", R"({"a":null})"}) {
    TopResponse response = TopResponse::FromAnswer(body);
    EXPECT_EQ(response.code, 0) << body;
    EXPECT_TRUE(response.results.IsEmpty()) << body;
    EXPECT_EQ(response.rawBody, "") << body;
  }
}

TEST(TopResponseAnswer, WritesNonTextMessagesAsJson) {
  TopResponse response =
      TopResponse::FromAnswer(R"({"error_response":{"code":15,"msg":null,"sub_msg":{"a":1}}})");
  // A null or object message is kept as its JSON text.
  EXPECT_EQ(response.msg, "null");
  EXPECT_EQ(response.subMsg, R"({"a":1})");
}

TEST(TopResponseTransfer, OffsetsTheLibcurlCode) {
  EXPECT_EQ(TopResponse::FromTransferError(28).code, 10028);
  EXPECT_EQ(TopResponse::FromTransferError(7).code, 10007);
}

}  // namespace
}  // namespace lumo
