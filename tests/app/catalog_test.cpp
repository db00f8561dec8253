/*
 * Checks CHaoDanCatalog on answers written as text: ParseAnswer turning an answer into products
 * and a page count, FormatAmount, BuildPageJson and the coupon and item links. Element writes a
 * full "data" element that extra members may override, Answer wraps elements with code 200 and a
 * total, and Parse runs ParseAnswer into a Parsed record whose page count starts at -7, so a test
 * can tell whether it was written. SampleProduct gives the parsed default element for the page
 * JSON and link tests.
 */
#include "app/catalog.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/catalogue_answer.h"

namespace lumo {
namespace {

// Every expected link carries this pid unchanged.
constexpr char kPid[] = "mm_40817263_51928374_60718293041";

const CHaoDanCatalog& Catalog() {
  static const CHaoDanCatalog catalog(kPid, "http://127.0.0.1:1/api/v1/");
  return catalog;
}

// One element of "data" with every member the reader needs; `extra` members are written
// after them and override them (jsoncpp keeps the last of duplicate keys).
std::string Element(const std::string& extra = "") {
  // The defaults fix the expected values below: is_tmall "0" gives shopType 1, price 25 less
  // coupon 5 gives lastPrice 20, and planType "营销" gives a coupon link ending in &mt=1.
  std::string element =
      R"({"goods_id":"586512345678","goods_title":"full title","goods_short_title":"short",)"
      R"("seller_id":"2201","planType":"营销","commission_rate":"20.5","is_tmall":"0",)"
      R"("goods_price":"25","goods_sale_num":"1200","dsr":"48","goods_pic":"http://p/1.jpg",)"
      R"("coupon_id":"c0ffee","coupon_amount":"5","coupon_start_time":"2024-05-01",)"
      R"("coupon_end_time":"2024-05-31","goods_intro":"intro","goods_cate_id":"5")";
  if (!extra.empty()) element += "," + extra;
  return element + "}";
}

std::string Joined(const std::vector<std::string>& elements) {
  std::string data;
  for (const std::string& e : elements)
    data += (data.empty() ? "" : ",") + e;
  return data;
}

std::string Answer(int total, const std::vector<std::string>& elements) {
  return R"({"code":200,"total":)" + std::to_string(total) + R"(,"data":[)" + Joined(elements) +
         "]}";
}

struct Parsed {
  bool ok = false;
  int pageCount = -7;  // a value ParseAnswer never writes
  std::vector<Product> products;
};

Parsed Parse(std::string_view answer) {
  Parsed parsed;
  parsed.ok = Catalog().ParseAnswer(answer, parsed.products, parsed.pageCount);
  return parsed;
}

TEST(FormatAmount, PrintsTwoDecimalsWithoutTrailingZeros) {
  struct Case {
    double x;
    const char* text;
  };
  // Amounts are printed with at most two decimals and no trailing zeros: 9.999 gives "10" and
  // 0.001 gives "0". Halfway spellings are not all rounded up: 0.125 gives "0.12" and 2.675 gives
  // "2.67", while 19.905 gives "19.91".
  const Case cases[] = {
      {12.5, "12.5"}, {12.0, "12"},    {0, "0"},          {9.99, "9.99"},  {100, "100"},
      {10.1, "10.1"}, {9.999, "10"},   {0.001, "0"},      {-2.5, "-2.5"},  {1e6, "1000000"},
      {4.1, "4.1"},   {0.125, "0.12"}, {19.905, "19.91"}, {2.675, "2.67"}, {30, "30"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatAmount(c.x), c.text) << c.x;
}

TEST(FormatAmount, NumbersThatAreNotFiniteGiveZero) {
  for (double x : {HUGE_VAL, -HUGE_VAL, std::nan("")})
    EXPECT_EQ(FormatAmount(x), "0") << x;
  // 1e308 written in fixed notation is a 1 followed by 308 zeros, 309 characters.
  EXPECT_EQ(FormatAmount(1e308).size(), 309u) << "huge but finite is printed in full";
}

TEST(ParseAnswer, PageCountIsTotalOverAHundredRoundedUp) {
  struct Case {
    int total;
    int pageCount;
  };
  // 101 gives 2 and 250 gives 3; the largest int still gives 21474837, so rounding up must not
  // overflow.
  const Case cases[] = {{1, 1}, {99, 1}, {100, 1}, {101, 2}, {250, 3}, {2147483647, 21474837}};
  for (const Case& c : cases) {
    Parsed parsed = Parse(Answer(c.total, {Element()}));
    EXPECT_TRUE(parsed.ok) << c.total;
    EXPECT_EQ(parsed.pageCount, c.pageCount) << c.total;
    EXPECT_EQ(parsed.products.size(), 1u);
  }
}

TEST(ParseAnswer, WithoutUsableProductsFailsButKeepsThePageCount) {
  struct Case {
    std::string answer;
    int pageCount;
  };
  // The page count is written even when no product comes out. Negative totals give what (total +
  // 99) / 100 truncated toward zero gives: -150 gives 0, -250 gives -1. A missing total or one
  // written as text gives 0. Elements that are not objects, or have an unreadable price, leave no
  // product, so the call returns false with page count 3.
  const Case cases[] = {
      {Answer(0, {Element()}), 0},
      {Answer(-150, {Element()}), 0},
      {Answer(-250, {Element()}), -1},
      {Answer(250, {}), 3},
      {R"({"code":200,"data":[)" + Element() + "]}", 0},                // no total
      {R"({"code":200,"total":"250","data":[)" + Element() + "]}", 0},  // total not a number
      {Answer(250, {R"("not an object")", "[]", "17"}), 3},
      {Answer(250, {Element(R"("goods_price":"abc")")}), 3},
  };
  for (const Case& c : cases) {
    Parsed parsed = Parse(c.answer);
    EXPECT_FALSE(parsed.ok) << c.answer;
    EXPECT_EQ(parsed.pageCount, c.pageCount) << c.answer;
    EXPECT_TRUE(parsed.products.empty()) << c.answer;
  }
}

TEST(ParseAnswer, RejectsAnswersWithoutSuccessCodeOrDataArray) {
  const std::string data = "[" + Element() + "]";
  // Each of these fails before any page count is read: no JSON, a top-level array, a code that is
  // absent, null, text or not 200, and a data member that is absent, null or an object.
  const std::string answers[] = {
      "",
      "not json",
      R"({"code":200,"total":5,"data":[)",  // cut short
      "[" + Element() + "]",
      R"({"total":5,"data":)" + data + "}",
      R"({"code":null,"total":5,"data":)" + data + "}",
      R"({"code":"200","total":5,"data":)" + data + "}",
      R"({"code":201,"total":5,"data":)" + data + "}",
      R"({"code":200,"total":5})",
      R"({"code":200,"total":5,"data":null})",
      R"({"code":200,"total":5,"data":)" + Element() + "}",  // an object, not an array
      std::string(100000, '[') + std::string(100000, ']'),   // nesting far too deep
  };
  for (const std::string& answer : answers) {
    Parsed parsed = Parse(answer);
    EXPECT_FALSE(parsed.ok) << answer.substr(0, 80);
    // -7 left in place shows the page count was never written, unlike in the previous test.
    EXPECT_EQ(parsed.pageCount, -7) << answer.substr(0, 80);
    EXPECT_TRUE(parsed.products.empty());
  }
}

// Texts the page could not show as they came, and nesting no catalogue writes, make the
// whole answer unreadable rather than half read.
TEST(ParseAnswer, RefusesTextsThatAreNotUtf8AndNestingTooDeep) {
  // Nests the given number of arrays inside the element's member "extra".
  auto nested = [](size_t levels) {
    return Element(R"("extra":)" + std::string(levels, '[') + std::string(levels, ']'));
  };
  // A string with bytes that are not UTF-8, a string holding a raw control byte, and nesting of
  // kMaxAnswerDepth levels inside an element.
  const std::string refused[] = {
      Answer(1, {Element("\"goods_title\":\"\xFF\xC3\x28\"")}),
      Answer(1, {Element("\"goods_title\":\"a\x01z\"")}),
      Answer(1, {nested(kMaxAnswerDepth)}),
  };
  for (const std::string& answer : refused) {
    Parsed parsed = Parse(answer);
    EXPECT_FALSE(parsed.ok) << answer.substr(0, 80);
    EXPECT_TRUE(parsed.products.empty());
  }
  EXPECT_TRUE(Parse(Answer(1, {nested(kMaxAnswerDepth - 3)})).ok) << "four levels are the answer's";
  // An escaped zero is accepted and kept as a zero byte, so the title is three bytes long.
  Parsed escaped = Parse(Answer(1, {Element(R"("goods_title":"a\u0000z")")}));
  ASSERT_TRUE(escaped.ok);
  EXPECT_EQ(escaped.products[0].title, std::string("a\0z", 3));
}

// Only one page is read: elements after the hundredth are never built.
TEST(ParseAnswer, ReadsOnePageOfElements) {
  // 150 elements with total 150 give 2 pages but only the first 100 products, whether "data" comes
  // before or after "code" and "total".
  std::vector<std::string> elements(150, Element());
  const std::string dataFirst = R"({"data":[)" + Joined(elements) + R"(],"total":150,"code":200})";
  for (const std::string& answer : {Answer(150, elements), dataFirst}) {
    Parsed parsed = Parse(answer);
    EXPECT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.pageCount, 2);
    EXPECT_EQ(parsed.products.size(), 100u);
  }
}

TEST(ParseAnswer, ReadsEveryMemberOfAnElement) {
  Parsed parsed = Parse(Answer(1, {Element()}));
  ASSERT_TRUE(parsed.ok);
  ASSERT_EQ(parsed.products.size(), 1u);
  const Product& p = parsed.products[0];
  EXPECT_EQ(p.itemId, "586512345678");
  EXPECT_EQ(p.title, "full title");
  EXPECT_EQ(p.shortTitle, "short");
  EXPECT_EQ(p.sellerId, "2201");
  EXPECT_EQ(p.planType, "营销");
  EXPECT_DOUBLE_EQ(p.commissionRate, 20.5);
  // is_tmall "0" is read as shopType 1.
  EXPECT_EQ(p.shopType, 1);
  EXPECT_DOUBLE_EQ(p.price, 25);
  EXPECT_EQ(p.saleNum, 1200);
  EXPECT_DOUBLE_EQ(p.dsr, 48);
  EXPECT_EQ(p.picUrl, "http://p/1.jpg");
  EXPECT_EQ(p.activityId, "c0ffee");
  EXPECT_EQ(p.amount, 5);
  EXPECT_EQ(p.effectiveStartTime, "2024-05-01");
  EXPECT_EQ(p.effectiveEndTime, "2024-05-31");
  EXPECT_EQ(p.intro, "intro");
  // lastPrice is price less coupon amount: 25 - 5 = 20.
  EXPECT_DOUBLE_EQ(p.lastPrice, 20);
  EXPECT_EQ(p.cateId, 5);
}

TEST(ParseAnswer, ConvertsMembersTheWayTheCatalogueWritesThem) {
  struct Case {
    std::string members;
    double price;
    int32_t shopType;
    int32_t saleNum;
    double dsr;
    std::string itemId;
  };
  // is_tmall 1, as number or text, gives shopType 2. Text numbers skip leading spaces and stop at
  // trailing text: "  19.90元" gives 19.9 and "3万+" gives 3. A plus sign is accepted. dsr "4.9"
  // gives 4 and sale count 12.7 gives 12, so both keep only the whole part. A numeric goods_id
  // becomes its digits and a null one empty text.
  const Case cases[] = {
      {R"("is_tmall":"1")", 25, 2, 1200, 48, "586512345678"},
      {R"("is_tmall":1,"goods_price":59.9,"goods_sale_num":77)", 59.9, 2, 77, 48, "586512345678"},
      {R"("goods_price":"  19.90元","goods_sale_num":"3万+")", 19.9, 1, 3, 48, "586512345678"},
      {R"("goods_price":"+7.5","dsr":"4.9")", 7.5, 1, 1200, 4, "586512345678"},
      {R"("goods_sale_num":12.7,"dsr":"49分")", 25, 1, 12, 49, "586512345678"},
      {R"("goods_id":586512345679)", 25, 1, 1200, 48, "586512345679"},
      {R"("goods_id":null)", 25, 1, 1200, 48, ""},
  };
  for (const Case& c : cases) {
    Parsed parsed = Parse(Answer(1, {Element(c.members)}));
    ASSERT_TRUE(parsed.ok) << c.members;
    const Product& p = parsed.products[0];
    EXPECT_DOUBLE_EQ(p.price, c.price) << c.members;
    EXPECT_EQ(p.shopType, c.shopType) << c.members;
    EXPECT_EQ(p.saleNum, c.saleNum) << c.members;
    EXPECT_DOUBLE_EQ(p.dsr, c.dsr) << c.members;
    EXPECT_EQ(p.itemId, c.itemId) << c.members;
  }
}

TEST(ParseAnswer, AbsentTextMembersBecomeEmptyText) {
  // Only the numeric members are present; every text member comes out empty, and lastPrice is 9 -
  // 2 = 7.
  Parsed parsed = Parse(
      Answer(1, {R"({"commission_rate":"1","is_tmall":"0","goods_price":"9","goods_sale_num":"1",)"
                 R"("dsr":"5","coupon_amount":"2","goods_cate_id":"3"})"}));
  ASSERT_TRUE(parsed.ok);
  const Product& p = parsed.products[0];
  EXPECT_EQ(p.itemId, "");
  EXPECT_EQ(p.shortTitle, "");
  EXPECT_EQ(p.intro, "");
  EXPECT_DOUBLE_EQ(p.lastPrice, 7);
}

TEST(ParseAnswer, SkipsElementsWithUnusableMembersAndKeepsTheRest) {
  // Each unusable member drops only its own element: unreadable, empty, null, NaN or out-of-range
  // numbers, a coupon amount too large, and booleans, objects or arrays where a number or text is
  // read. Elements 1 and 3 around it survive in order.
  const std::string unusable[] = {
      R"("goods_price":"abc")",
      R"("goods_price":"")",
      R"("goods_price":null)",
      R"("goods_price":"nan")",
      R"("goods_price":"1e999")",
      R"("coupon_amount":"x5")",
      R"("coupon_amount":"99999999999")",
      R"("goods_sale_num":true)",
      R"("is_tmall":{"v":1})",
      R"("dsr":[48])",
      R"("goods_title":{"zh":"t"})",
      R"("goods_intro":["a"])",
      R"("is_tmall":"2147483647")",
  };
  for (const std::string& members : unusable) {
    Parsed parsed = Parse(
        Answer(3, {Element(R"("goods_id":"1")"), Element(members), Element(R"("goods_id":"3")")}));
    ASSERT_TRUE(parsed.ok) << members;
    ASSERT_EQ(parsed.products.size(), 2u) << members;
    EXPECT_EQ(parsed.products[0].itemId, "1");
    EXPECT_EQ(parsed.products[1].itemId, "3");
  }
}

TEST(ParseAnswer, AppendsToTheGivenList) {
  // Two products are already present; ParseAnswer appends the new one after them rather than
  // clearing the list.
  std::vector<Product> products(2);
  int pageCount = 0;
  EXPECT_TRUE(Catalog().ParseAnswer(Answer(1, {Element()}), products, pageCount));
  EXPECT_EQ(products.size(), 3u);
  EXPECT_EQ(products[2].itemId, "586512345678");
}

TEST(ParseAnswer, ReadsAnswersOfTensOfMegabytes) {
  std::vector<std::string> elements;
  // 100 elements with a 300000-character intro make an answer above 30 MB; total 100000 gives 1000
  // pages.
  const std::string longIntro = std::string(300000, 'x');
  for (int i = 0; i < 100; ++i)
    elements.push_back(Element(R"("goods_intro":")" + longIntro + "\""));
  std::string answer = Answer(100000, elements);
  ASSERT_GT(answer.size(), 30'000'000u);
  Parsed parsed = Parse(answer);
  EXPECT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.pageCount, 1000);
  EXPECT_EQ(parsed.products.size(), 100u);
}

Product SampleProduct() {
  Parsed parsed = Parse(Answer(1, {Element()}));
  return parsed.products.at(0);
}

TEST(BuildPageJson, WritesOneCompactObjectPerProductWithSortedKeys) {
  std::string json = Catalog().BuildPageJson({SampleProduct()});
  // Keys come sorted, with no spaces and a final newline. amount, saleNum and shopType are
  // numbers, the other amounts text. zhekou is 20 / 25 × 10 = 8 and yongjin 20 × 20.5 / 100 = 4.1.
  EXPECT_EQ(
      json,
      R"([{"activityId":"c0ffee","amount":5,)"
      R"("commissionRate":"20.5",)"
      R"("couponUrl":"https://uland.taobao.com/coupon/edetail?activityId=c0ffee&itemId=586512345678&pid=mm_40817263_51928374_60718293041&mt=1",)"
      R"("dsr":"48","effectiveEndTime":"2024-05-31","effectiveStartTime":"2024-05-01",)"
      R"("intro":"intro","itemId":"586512345678","lastPrice":"20",)"
      R"("picUrl":"http://p/1.jpg","planType":"营销","price":"25",)"
      R"("productUrl":"https://item.taobao.com/item.htm?id=586512345678&pid=mm_40817263_51928374_60718293041",)"
      R"("saleNum":1200,"sellerId":"2201","shopType":1,"shortTitle":"short",)"
      R"("title":"full title","yongjin":"4.1","zhekou":"8"}])"
      "\n");
}

TEST(BuildPageJson, EmptyListIsNull) {
  // An empty list gives JSON null, not an empty array.
  EXPECT_EQ(Catalog().BuildPageJson({}), "null\n");
}

TEST(BuildPageJson, KeepsCatalogueOrder) {
  Product a = SampleProduct();
  Product b = SampleProduct();
  a.itemId = "2";
  b.itemId = "1";
  std::string json = Catalog().BuildPageJson({a, b});
  // Products keep the given order even when their item ids sort the other way.
  EXPECT_LT(json.find(R"("itemId":"2")"), json.find(R"("itemId":"1")"));
}

TEST(BuildPageJson, EscapesTextsAsJsonAndWritesUtf8AsIs) {
  Product p = SampleProduct();
  // The expected text escapes only the quote, backslash, CR, LF, tab and the control byte; the
  // apostrophe, "</script>" and the multi-byte UTF-8 sequences pass through unchanged.
  p.title = "say \"hi\" \\ o'k\r\n\t\x01 </script> \xE2\x80\xA8 😀 连衣裙";
  std::string json = Catalog().BuildPageJson({p});
  EXPECT_NE(json.find(R"("title":"say \"hi\" \\ o'k\r\n\t\u0001 </script> )"
                      "\xE2\x80\xA8 😀 连衣裙\""),
            std::string::npos)
      << json;
}

// Every byte value in a text comes out as jsoncpp's UTF-8 writer writes it: the page JSON
// was written by it before, and the page's reader is used to that.
TEST(BuildPageJson, EveryByteOfATextAsJsoncppWritesIt) {
  std::string everyByte;
  // All 256 byte values, including ones that are not valid UTF-8; the expected text comes from
  // jsoncpp's writer with emitUTF8 set.
  for (int c = 0; c < 256; ++c)
    everyByte += static_cast<char>(c);
  Product p = SampleProduct();
  p.title = everyByte;
  Json::StreamWriterBuilder builder;
  builder["emitUTF8"] = true;
  const std::string expected = "\"title\":" + Json::writeString(builder, Json::Value(everyByte));
  EXPECT_NE(Catalog().BuildPageJson({p}).find(expected), std::string::npos);
}

TEST(BuildPageJson, DerivedAmounts) {
  struct Case {
    double price;
    int32_t amount;
    double commissionRate;
    const char* lastPrice;
    const char* zhekou;
    const char* yongjin;
  };
  // The expected values match lastPrice = price - amount, zhekou = lastPrice / price × 10 and
  // yongjin = lastPrice × commissionRate / 100. For 99.9, 10 and 30: 89.9 / 99.9 × 10 ≈ 8.999
  // prints "9" and 89.9 × 30 / 100 = 26.97. A price of 0 gives zhekou "0", while lastPrice and
  // yongjin can go negative.
  const Case cases[] = {
      {25, 5, 20.5, "20", "8", "4.1"},
      {99.9, 10, 30, "89.9", "9", "26.97"},
      {0, 0, 10, "0", "0", "0"},  // no list price: no discount ratio
      {0, 5, 10, "-5", "0", "-0.5"},
  };
  for (const Case& c : cases) {
    Product p = SampleProduct();
    p.price = c.price;
    p.amount = c.amount;
    p.commissionRate = c.commissionRate;
    // Set by hand to agree with price and amount, as ParseAnswer sets it.
    p.lastPrice = p.price - p.amount;
    std::string json = Catalog().BuildPageJson({p});
    EXPECT_NE(json.find(std::string(R"("lastPrice":")") + c.lastPrice + "\""), std::string::npos)
        << json;
    EXPECT_NE(json.find(std::string(R"("zhekou":")") + c.zhekou + "\""), std::string::npos) << json;
    EXPECT_NE(json.find(std::string(R"("yongjin":")") + c.yongjin + "\""), std::string::npos)
        << json;
  }
}

TEST(BuildPageJson, HugeFiniteNumbersNeverMakeInfinity) {
  // The catalogue may send any finite number; products of them can overflow.
  struct Case {
    const char* price;
    const char* amount;
    const char* commissionRate;
    const char* zhekou;
    const char* yongjin;
  };
  // Where a derived amount would not be finite, the expected text is "0": with 25, 5 and 1e308,
  // zhekou stays 8 but yongjin is 0, and a price of 1e-310 gives zhekou 0.
  const Case cases[] = {
      {"1e308", "5", "1e308", "0", "0"},
      {"25", "5", "1e308", "8", "0"},
      {"-1e308", "5", "10", "0", "0"},
      {"1e-310", "5", "10", "0", "-0.5"},
  };
  for (const Case& c : cases) {
    Parsed parsed = Parse(
        Answer(1, {Element(std::string(R"("goods_price":")") + c.price + R"(","coupon_amount":")" +
                           c.amount + R"(","commission_rate":")" + c.commissionRate + "\"")}));
    ASSERT_TRUE(parsed.ok) << c.price;
    std::string json = Catalog().BuildPageJson(parsed.products);
    EXPECT_EQ(json.find("inf"), std::string::npos) << json;
    EXPECT_EQ(json.find("nan"), std::string::npos) << json;
    EXPECT_NE(json.find(std::string(R"("zhekou":")") + c.zhekou + "\""), std::string::npos) << json;
    EXPECT_NE(json.find(std::string(R"("yongjin":")") + c.yongjin + "\""), std::string::npos)
        << json;
  }
}

TEST(Links, CouponLinkEndsByPlanType) {
  struct Case {
    const char* planType;
    const char* suffix;
  };
  // Only an exact "定向" ends in &dx=1; the empty plan type, or one with a trailing space, ends in
  // &mt=1.
  const Case cases[] = {{"定向", "&dx=1"}, {"营销", "&mt=1"}, {"", "&mt=1"}, {"定向 ", "&mt=1"}};
  for (const Case& c : cases) {
    Product p = SampleProduct();
    p.planType = c.planType;
    EXPECT_EQ(Catalog().BuildCouponLink(p),
              std::string("https://uland.taobao.com/coupon/edetail?activityId=c0ffee"
                          "&itemId=586512345678&pid=mm_40817263_51928374_60718293041") +
                  c.suffix);
  }
}

TEST(Links, ItemLinkHostFollowsShopType) {
  Product p = SampleProduct();
  // shopType 2 gives the tmall host, 1 the taobao host; the query is the same.
  p.shopType = 2;
  EXPECT_EQ(
      Catalog().BuildItemLink(p),
      "https://detail.tmall.com/item.htm?id=586512345678&pid=mm_40817263_51928374_60718293041");
  p.shopType = 1;
  EXPECT_EQ(
      Catalog().BuildItemLink(p),
      "https://item.taobao.com/item.htm?id=586512345678&pid=mm_40817263_51928374_60718293041");
}

TEST(Links, ParametersAreUrlEncoded) {
  // A pid with a space, to check that the pid is encoded too.
  CHaoDanCatalog catalog("mm_1 2", "http://127.0.0.1:1/api/v1/");
  Product p;
  p.itemId = "1&pid=evil#x";
  p.activityId = "a/b?c=d 连";
  // Every parameter is percent-encoded, so &, #, ?, = and / in a value cannot add parameters. A
  // space becomes %20, and each UTF-8 byte of a non-ASCII character is encoded on its own.
  EXPECT_EQ(catalog.BuildCouponLink(p),
            "https://uland.taobao.com/coupon/edetail?activityId=a%2Fb%3Fc%3Dd%20%E8%BF%9E"
            "&itemId=1%26pid%3Devil%23x&pid=mm_1%202&mt=1");
  EXPECT_EQ(catalog.BuildItemLink(p),
            "https://item.taobao.com/item.htm?id=1%26pid%3Devil%23x&pid=mm_1%202");
}

}  // namespace
}  // namespace lumo
