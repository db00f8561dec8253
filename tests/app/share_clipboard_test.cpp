// The forms an advertisement takes on the clipboard (text, HTML, QQ payload of one or
// several products), the list message of a copy of several, and the report a share posts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/page_scripts.h"
#include "app/product_actions.h"
#include "app/share_clipboard.h"
#include "app/share_report.h"

namespace lumo {
namespace {

// kFirst has a picture and a link whose query holds '&', so the HTML test sees both the img and
// the escaping of the link; kSecond has no picture and text that looks like markup, so it must be
// escaped and gets no img.
const AdvertPiece kFirst{"【商品名称】A\n【领券购买链接】https://c.test/e?a=1&b=2\n",
                         "https://c.test/e?a=1&b=2", "/cache/imgs/11.jpg"};
const AdvertPiece kSecond{"【商品名称】B <b>\"x\"</b>\n", "https://c.test/e?id=2", ""};

TEST(ShareClipboard, HtmlShowsPicturesAsFileAddressesAndTheLinkAsALink) {
  const std::string html = BuildAdvertHtml({kFirst, kSecond});
  EXPECT_EQ(html,
            "<meta charset=\"utf-8\">"
            "<div><img src=\"file:///cache/imgs/11.jpg\"><br>【商品名称】A<br>【领券购买链接】"
            "<a href=\"https://c.test/e?a=1&amp;b=2\">https://c.test/e?a=1&amp;b=2</a><br></div>"
            "<div>【商品名称】B &lt;b&gt;&quot;x&quot;&lt;/b&gt;<br></div>");
}

TEST(ShareClipboard, APicturePathBecomesAnAddressThatCannotEndTheAttribute) {
  AdvertPiece piece = kSecond;
  // The path mixes a space, quotes, angle brackets, an ampersand, a percent sign and a non-ASCII
  // character; each is percent-encoded, the last as its UTF-8 bytes, so none can close the src
  // attribute.
  piece.picturePath = "/home/a b/\"q\"<x>&%/图.jpg";
  const std::string html = BuildAdvertHtml({piece});
  EXPECT_NE(html.find("<img src=\"file:///home/a%20b/%22q%22%3Cx%3E%26%25/%E5%9B%BE.jpg\">"),
            std::string::npos)
      << html;
}

TEST(ShareClipboard, TheQQPayloadOfOnePieceIsTheCopyPayload) {
  Product product;
  product.shortTitle = "T";
  product.amount = 5;
  const std::string ad = BuildAdvertisement(product, "L", "tok");
  const AdvertPiece piece{BuildAdvertisementText(product, "L", "tok"), "L", "/p/1.jpg"};
  // With a single piece, the payload built from pieces must equal the payload for one product
  // built from the same advertisement text and picture.
  EXPECT_EQ(BuildQQRichEditOfPieces({piece}), BuildQQRichEdit(ad, "/p/1.jpg"));
}

TEST(ShareClipboard, SeveralPiecesGoInOrderEachPictureBeforeItsText) {
  const std::string payload = BuildQQRichEditOfPieces({kFirst, kSecond, kFirst});
  const std::string first =
      "<EditElement type=\"1\" filepath=\"/cache/imgs/11.jpg\"></EditElement>";
  const size_t picture1 = payload.find(first);
  const size_t textA = payload.find("A\n");
  const size_t textB = payload.find("B <b>");
  // Searching from just past the first picture finds the third piece's picture, which is the same
  // file as the first.
  const size_t picture2 = payload.find(first, picture1 + 1);
  ASSERT_NE(picture2, std::string::npos) << payload;
  EXPECT_LT(picture1, textA);
  EXPECT_LT(textA, textB);
  EXPECT_LT(textB, picture2);
  EXPECT_EQ(payload.find("type=\"1\"", picture2 + first.size()), std::string::npos)
      << "B has no picture";
  // The payload opens with the QQRichEditFormat root and its info element, and its last text
  // element ends in a CDATA section.
  EXPECT_TRUE(payload.starts_with("<QQRichEditFormat><Info version=\"1001\"></Info>"));
  EXPECT_TRUE(payload.ends_with("]]></EditElement></QQRichEditFormat>"));
}

// Pieces are joined with one extra "\n": a text that already ends in a newline gets the empty line
// from it, while one without gets two, as in the third case.
TEST(ShareClipboard, TextsFollowOneAnotherWithAnEmptyLineBetween) {
  const struct {
    std::vector<AdvertPiece> pieces;
    std::string text;
  } cases[] = {
      {{kSecond}, kSecond.text},
      {{kFirst, kSecond}, kFirst.text + "\n" + kSecond.text},
      {{AdvertPiece{"no line end", "", ""}, kSecond}, "no line end\n\n" + kSecond.text},
  };
  for (const auto& c : cases) {
    const SharedAdvert advert = BuildSharedAdvert(c.pieces);
    EXPECT_EQ(advert.text, c.text);
    EXPECT_FALSE(advert.png) << "pictures are added by the caller";
  }
}

TEST(ReadProductListMessage, ReadsTheProductsInOrderAndRefusesAnythingElse) {
  // The message is a JSON object whose "list" is a non-empty array of objects; fields an item
  // leaves out keep their defaults, and items keep message order rather than itemId order.
  std::optional<std::vector<Product>> products = ReadProductListMessage(
      R"({"list":[{"itemId":"3","shortTitle":"c"},{"itemId":"1","amount":5},{"itemId":"2"}]})");
  ASSERT_TRUE(products);
  ASSERT_EQ(products->size(), 3u);
  EXPECT_EQ((*products)[0].itemId, "3");
  EXPECT_EQ((*products)[0].shortTitle, "c");
  EXPECT_EQ((*products)[1].amount, 5);
  EXPECT_EQ((*products)[2].itemId, "2");

  std::string tooMany = R"({"list":[)";
  // i runs from 0 to kMaxSelectedProducts inclusive, so the list holds one object more than
  // allowed; the objects are empty, so only their count can make it fail.
  for (size_t i = 0; i <= kMaxSelectedProducts; ++i)
    tooMany += (i ? ",{}" : "{}");
  tooMany += "]}";
  for (const std::string& message :
       {std::string("not json"), std::string(R"({"list":{"itemId":"1"}})"),
        std::string(R"({"list":[]})"), std::string(R"({"list":[{"itemId":"1"},2]})"),
        std::string(R"({"list":null})"), std::string("[]"), tooMany}) {
    EXPECT_FALSE(ReadProductListMessage(message)) << message.substr(0, 60);
  }
}

// The script shows the key, the kind's name, the flag bits and the count: kShareNoToken |
// kShareNoPicture prints 3 and kShareNoPicture alone prints 2, so they are bits 1 and 2, with
// kShareFailed as 4. In the last case the quote gets a backslash and '<' becomes \x3C, so the key
// can end neither the string nor a script block.
TEST(ShareReport, BecomesThePageScriptOnce) {
  const struct {
    ShareReport report;
    std::wstring script;
  } cases[] = {
      {{ShareKind::kCopy, 0, 1, "123"}, L"ShowShareResult('123', 'copy', 0, 1);"},
      {{ShareKind::kCopy, kShareNoToken | kShareNoPicture, 1, "9"},
       L"ShowShareResult('9', 'copy', 3, 1);"},
      {{ShareKind::kPoster, kShareFailed, 1, "7"}, L"ShowShareResult('7', 'poster', 4, 1);"},
      {{ShareKind::kSelection, kShareNoPicture, 42, ""},
       L"ShowShareResult('', 'selection', 2, 42);"},
      {{ShareKind::kCopy, 0, 1, "x');alert(1);//</script>"},
       L"ShowShareResult('x\\');alert(1);//\\x3C/script>', 'copy', 0, 1);"},
  };
  for (const auto& c : cases) {
    // The key string reaches OnShareDone as an LPARAM from ReleaseTextForPosting, the way it would
    // be posted in a message.
    const Nimbo::LPARAM key = ReleaseTextForPosting(std::make_unique<std::string>(c.report.key));
    EXPECT_EQ(OnShareDone(PackShareReport(c.report), key), c.script);
  }
  // With both values zero there is no report and no key, and the result is an empty script.
  EXPECT_EQ(OnShareDone(0, 0), L"") << "a bare report shows nothing";
}

}  // namespace
}  // namespace lumo
