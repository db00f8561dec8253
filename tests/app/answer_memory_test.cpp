// What reading a catalogue answer costs in memory: a small multiple of the answer, however
// many elements it holds, since only one page of products is ever built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/catalog.h"
#include "app/page_request.h"
#include "app/product.h"
#include "tests/app/page_json_counting.h"
#include "tests/support/counting_allocator.h"

namespace lumo {
namespace {

// 2 << 20 bytes, that is 2 MiB of "data" text per answer.
constexpr size_t kAnswerBytes = 2 << 20;
// The peak allocation must stay below four times the answer: under about 8 MiB for a 2 MiB answer.
constexpr size_t kAtMostTimesTheAnswer = 4;

const CHaoDanCatalog& Catalog() {
  static const CHaoDanCatalog catalog("mm_1_2_3", "http://127.0.0.1:1/api/v1/");
  return catalog;
}

// {"code":200,"total":...,"data":[element,element,...]} of about kAnswerBytes.
std::string AnswerOf(const std::string& element, bool dataFirst = false) {
  std::string data = "[";
  // Elements are appended, with a comma before each but the first, until the array text reaches
  // kAnswerBytes, so it ends a little above it.
  while (data.size() < kAnswerBytes)
    data += (data.size() > 1 ? "," : "") + element;
  data += "]";
  // With "data" first the reader meets the elements before it has seen "code" or "total".
  if (dataFirst) return R"({"data":)" + data + R"(,"code":200,"total":65000})";
  return R"({"code":200,"total":65000,"data":)" + data + "}";
}

const std::string kProduct =
    R"({"goods_id":"586512345678","goods_title":"t","goods_short_title":"s","seller_id":"1",)"
    R"("planType":"p","commission_rate":"2","is_tmall":"0","goods_price":"25","goods_sale_num":"1",)"
    R"("dsr":"4","goods_pic":"http://p/1.jpg","coupon_id":"c","coupon_amount":"5",)"
    R"("coupon_start_time":"","coupon_end_time":"","goods_intro":"","goods_cate_id":"5"})";

TEST(AnswerMemory, ManyElementsBuildOnlyOnePage) {
  struct Case {
    const char* what;
    std::string answer;
    size_t products;
  };
  // The first three answers hold thousands of elements yet must give one page of 100 products; the
  // rest hold elements that give no product at all.
  const Case cases[] = {
      {"thousands of products", AnswerOf(kProduct), 100},
      {"thousands of products, data before the code", AnswerOf(kProduct, true), 100},
      {"minimal products",
       AnswerOf(R"({"coupon_amount":0,"dsr":0,"goods_sale_num":0,)"
                R"("goods_price":0,"is_tmall":0,"commission_rate":0,)"
                R"("goods_cate_id":0})"),
       100},
      {"empty objects", AnswerOf("{}"), 0},
      {"zeros", AnswerOf("0"), 0},
      {"empty arrays", AnswerOf("[]"), 0},
      {"members without products", AnswerOf(R"({"a":0,"b":[0,0],"c":{"d":0}})"), 0},
  };
  for (const Case& c : cases) {
    std::vector<Product> products;
    int pageCount = 0;
    {
      // The braces end this measurement before PageOutcomeFor is measured on its own.
      testing::PeakAllocation peak;
      Catalog().ParseAnswer(c.answer, products, pageCount);
      EXPECT_LT(peak.Bytes(), kAtMostTimesTheAnswer * c.answer.size()) << c.what;
    }
    EXPECT_EQ(products.size(), c.products) << c.what;

    testing::PeakAllocation peak;
    PageOutcome outcome = PageOutcomeFor(Catalog(), kCountRequest, "search?", c.answer);
    EXPECT_LT(peak.Bytes(), kAtMostTimesTheAnswer * c.answer.size()) << c.what;
    // Only answers with products are expected to yield page text, which must hold the same hundred
    // products.
    if (c.products > 0) {
      ASSERT_NE(outcome.text, nullptr) << c.what;
      EXPECT_EQ(testing::ProductsIn(*outcome.text), c.products) << c.what;
    }
  }
}

}  // namespace
}  // namespace lumo
