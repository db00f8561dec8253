/*
 * Tests reading a product out of a page message and the texts built from it. ReadProductMessage
 * parses JSON whose "list" member must be an object, falling back per member when a type is wrong.
 * BuildAdvertisement turns a product, a link and a token into GBK-encoded lines. BuildQQRichEdit
 * wraps a text and a picture path into an XML payload, escaping the path attribute and keeping the
 * text from ending its CDATA section. The expected GBK byte runs come from gbk_texts.h.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/product_actions.h"
#include "tests/app/gbk_texts.h"

namespace lumo {
namespace {

// This wraps the member text in {"list":{...}}, the shape ReadProductMessage accepts.
std::string Message(const std::string& listMembers) {
  return "{\"list\":{" + listMembers + "}}";
}

// Numbers sent as strings, such as "25.5" for price and "20.25" for commissionRate, are read as
// numbers.
TEST(ReadProductMessage, ReadsEveryMemberOfAPageProduct) {
  std::optional<Product> p = ReadProductMessage(
      Message(R"("itemId":"5551234","title":"全标题","shortTitle":"短标题","sellerId":"77",)"
              R"("planType":"定向","picUrl":"http://127.0.0.1/p.jpg","activityId":"a9",)"
              R"("effectiveStartTime":"2024-01-01","effectiveEndTime":"2024-02-01","intro":"好",)"
              R"("amount":5,"saleNum":1200,"shopType":2,"price":"25.5","lastPrice":"20.5",)"
              R"("commissionRate":"20.25","dsr":"4","yongjin":"4.1","couponUrl":"x")"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->itemId, "5551234");
  EXPECT_EQ(p->title, "全标题");
  EXPECT_EQ(p->shortTitle, "短标题");
  EXPECT_EQ(p->sellerId, "77");
  EXPECT_EQ(p->planType, "定向");
  EXPECT_EQ(p->picUrl, "http://127.0.0.1/p.jpg");
  EXPECT_EQ(p->activityId, "a9");
  EXPECT_EQ(p->effectiveStartTime, "");  // not read by the actions
  EXPECT_EQ(p->effectiveEndTime, "2024-02-01");
  EXPECT_EQ(p->intro, "好");
  EXPECT_EQ(p->amount, 5);
  EXPECT_EQ(p->saleNum, 1200);
  EXPECT_EQ(p->shopType, 2);
  EXPECT_EQ(p->price, 25.5);
  EXPECT_EQ(p->lastPrice, 20.5);
  EXPECT_EQ(p->commissionRate, 20.25);
  EXPECT_EQ(p->dsr, 4);
}

TEST(ReadProductMessage, RefusesMessagesWithoutAProduct) {
  // The refused messages cover non-JSON text, roots that are not objects, and a "list" that is
  // null, an array or a string. "List" with a capital letter is refused too, so member names are
  // case sensitive.
  for (const char* message :
       {"", "not json", "{", "[]", "17", "{}", R"({"list":null})", R"({"list":[1]})",
        R"({"list":"text"})", R"({"List":{"itemId":"1"}})"}) {
    EXPECT_FALSE(ReadProductMessage(message)) << message;
  }
}

TEST(ReadProductMessage, FallsBackOnMembersOfTheWrongType) {
  struct Case {
    const char* members;
    std::string shortTitle;
    int32_t amount;
    double price;
  };
  // A numeric or boolean shortTitle becomes its text, while objects, arrays and null become empty.
  // amount reads numeric strings, truncates 5.9 to 5, and gives 0 for 1e20, objects and "x5".
  // price reads a leading number in a string (" 8.5元" gives 8.5) and gives 0 for "abc", "inf" and
  // arrays. The 19.9 case is rounded through float, so price keeps only float precision.
  const Case cases[] = {
      {R"("shortTitle":12,"amount":"7","price":19.9)", "12", 7, static_cast<float>(19.9)},
      {R"("shortTitle":{"a":1},"amount":5.9,"price":" 8.5元")", "", 5, 8.5},
      {R"("shortTitle":[1],"amount":1e20,"price":"abc")", "", 0, 0},
      {R"("shortTitle":null,"amount":{},"price":"inf")", "", 0, 0},
      {R"("shortTitle":true,"amount":"x5","price":[2])", "true", 0, 0},
      {R"("amount":-3,"price":"-1.25")", "", -3, -1.25},
  };
  for (const Case& c : cases) {
    std::optional<Product> p = ReadProductMessage(Message(c.members));
    ASSERT_TRUE(p) << c.members;
    EXPECT_EQ(p->shortTitle, c.shortTitle) << c.members;
    EXPECT_EQ(p->amount, c.amount) << c.members;
    EXPECT_EQ(p->price, c.price) << c.members;
  }
}

TEST(ReadProductMessage, TakesHugeTextsAndDeepNesting) {
  // The 8 MiB title is kept whole. The 100000 nested arrays make the whole message refused, not
  // only the intro.
  std::string title(8 << 20, 'x');
  std::optional<Product> p = ReadProductMessage(Message("\"title\":\"" + title + "\""));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->title.size(), title.size());

  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(ReadProductMessage(Message("\"intro\":" + deep)));
}

// Short title T, coupon 5, price 25, 20 after the coupon.
Product ProductT() {
  Product p;
  p.shortTitle = "T";
  p.amount = 5;
  p.price = 25;
  p.lastPrice = 20;
  return p;
}

// Without a token, the output is the fixed GBK lines for T followed by the link and a newline.
TEST(Advertisement, FourLinesInGbkWithoutAToken) {
  EXPECT_EQ(BuildAdvertisement(ProductT(), "https://c.test/x?a=1&b=2", ""),
            std::string(gbk::kAdvertisementForT) + "https://c.test/x?a=1&b=2\n");
}

TEST(Advertisement, EndsWithTheTokenLineWhenThereIsAToken) {
  // The token's marks in the input come out as gbk::kYen, framed by the token line's fixed start
  // and end.
  EXPECT_EQ(BuildAdvertisement(ProductT(), "L",
                               "\xEF\xBF\xA5"
                               "Ab1Cd2\xEF\xBF\xA5"),
            std::string(gbk::kAdvertisementForT) + "L\n" + gbk::kTokenLineStart + gbk::kYen +
                "Ab1Cd2" + gbk::kYen + gbk::kTokenLineEnd);
}

TEST(Advertisement, PrintsPricesWithOneDecimal) {
  struct Case {
    double price;
    const char* printed;
  };
  // Prices print rounded to one decimal: 99.99 gives 100.0, 0.04 gives 0.0 and 1234.56 gives
  // 1234.6. 19.9f, widened from float, still prints 19.9.
  const Case cases[] = {{0, "0.0"},    {19.9f, "19.9"},  {1234.56, "1234.6"},
                        {0.04, "0.0"}, {99.99, "100.0"}, {-2.5, "-2.5"}};
  for (const Case& c : cases) {
    Product p;
    p.price = c.price;
    std::string ad = BuildAdvertisement(p, "", "");
    std::string expected = "\xD4\xAD\xBC\xDB\xA3\xBA" + std::string(c.printed) + "\xD4\xAA";
    EXPECT_NE(ad.find(expected), std::string::npos) << c.printed;  // 原价：<price>元
  }
}

// A character GBK cannot encode, such as the emoji here, becomes a single "?".
TEST(Advertisement, ReplacesWhatGbkCannotHold) {
  Product p;
  p.shortTitle = "A😀B";
  std::string ad = BuildAdvertisement(p, "", "");
  EXPECT_NE(ad.find("A?B\n"), std::string::npos);
}

// The picture element comes before the text element. The text is prefixed with CRLF, and its own
// "\n" is left as it is.
TEST(QQRichEdit, PictureElementFirstThenTheTextAfterCrLf) {
  EXPECT_EQ(BuildQQRichEdit("ad\ntext", "/home/u/.cache/lumo/imgs/42.jpg"),
            "<QQRichEditFormat><Info version=\"1001\"></Info>"
            "<EditElement type=\"1\" filepath=\"/home/u/.cache/lumo/imgs/42.jpg\"></EditElement>"
            "<EditElement type=\"0\"><![CDATA[\r\nad\ntext]]></EditElement>"
            "</QQRichEditFormat>");
}

// An empty text drops the picture element and the leading CRLF.
TEST(QQRichEdit, EmptyTextHasNoPictureAndNoLineBreak) {
  EXPECT_EQ(BuildQQRichEdit("", "/p.jpg"),
            "<QQRichEditFormat><Info version=\"1001\"></Info>"
            "<EditElement type=\"0\"><![CDATA[]]></EditElement></QQRichEditFormat>");
}

// All five XML special characters in the path become entities inside the attribute.
TEST(QQRichEdit, EscapesThePicturePath) {
  std::string payload = BuildQQRichEdit("x", "/tmp/a&b<c>\"d'.jpg");
  EXPECT_NE(payload.find("filepath=\"/tmp/a&amp;b&lt;c&gt;&quot;d&apos;.jpg\""), std::string::npos);
}

TEST(QQRichEdit, TextCannotEndItsCData) {
  struct Case {
    std::string text;
    std::string cdata;
  };
  // Each "]]>" is split into "]]" closing one CDATA section and ">" opening the next. A trailing
  // "]]" is followed directly by the closing "]]>".
  const Case cases[] = {
      {"a]]>b", "<![CDATA[\r\na]]]]><![CDATA[>b]]>"},
      {"]]>]]>", "<![CDATA[\r\n]]]]><![CDATA[>]]]]><![CDATA[>]]>"},
      {"a]]", "<![CDATA[\r\na]]]]>"},
      // 乚 is 0x81 0x5D in GBK: its second byte is a "]". The split goes before the ">",
      // so the character stays whole.
      {"\x81]]>", "<![CDATA[\r\n\x81]]]]><![CDATA[>]]>"},
  };
  for (const Case& c : cases) {
    std::string payload = BuildQQRichEdit(c.text, "p");
    EXPECT_NE(payload.find(c.cdata + "</EditElement>"), std::string::npos) << c.text;
  }
}

}  // namespace
}  // namespace lumo
