// What reading a gateway answer costs in memory: a small multiple of the answer, whatever
// it holds.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <string>

#include "app/openplatform/top_response.h"
#include "tests/support/counting_allocator.h"

namespace lumo {
namespace {

// 256 KiB answers; the peak allocation must stay under four times the answer's size.
constexpr size_t kAnswerBytes = 256 << 10;
constexpr size_t kAtMostTimesTheAnswer = 4;

// {"tbk_tpwd_create_response":{"data":[value,value,...]}} of about kAnswerBytes.
std::string AnswerOf(const std::string& value) {
  std::string data = "[";
  while (data.size() < kAnswerBytes)
    data += (data.size() > 1 ? "," : "") + value;
  return R"({"tbk_tpwd_create_response":{"data":)" + data + "]}}";
}

TEST(TopResponseMemory, AnswersOfManyValuesCostASmallMultipleOfTheirSize) {
  // Routes cJSON allocations through counting hooks so PeakAllocation sees the parse's peak; the
  // hooks go back to the defaults at the end.
  cJSON_Hooks hooks{testing::CountedMalloc, testing::CountedFree};
  cJSON_InitHooks(&hooks);
  // Values range from a scalar to a nested object, so every answer creates many cJSON nodes.
  const std::string answers[] = {AnswerOf("0"), AnswerOf("[]"), AnswerOf("{}"),
                                 AnswerOf(R"({"a":0})"), AnswerOf(R"("")")};
  for (const std::string& answer : answers) {
    testing::PeakAllocation peak;
    TopResponse response = TopResponse::FromAnswer(answer);
    EXPECT_LT(peak.Bytes(), kAtMostTimesTheAnswer * answer.size()) << answer.substr(0, 40);
  }
  cJSON_InitHooks(nullptr);
}

// The same parse with the default hooks still yields the data object as one result.
TEST(TopResponseMemory, ATokenAnswerIsStillRead) {
  TopResponse response = TopResponse::FromAnswer(
      R"({"tbk_tpwd_create_response":{"data":{"model":"￥Ab1￥"},"request_id":"r1"}})");
  ASSERT_EQ(response.results.Count(), 1u);
  EXPECT_EQ(response.results[0].value, R"({"model":"￥Ab1￥"})");
}

}  // namespace
}  // namespace lumo
