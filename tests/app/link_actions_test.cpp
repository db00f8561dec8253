// Get coupon and buy open the coupon link through the platform's default handler; the
// headless backend records what was opened.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/catalog.h"
#include "app/product_actions.h"
#include "ui/platform/clipboard.h"
#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/window_api.h"

namespace lumo {
namespace {

// Every test gets a freshly installed headless backend and a catalog pointed at port 1 on
// loopback, where nothing answers.
class LinkActionsTest : public ::testing::Test {
 protected:
  LinkActionsTest()
      : backend_(Nimbo::HeadlessBackend::Install()),
        catalog_("mm_1_2_3", "http://127.0.0.1:1/api/v1/") {}

  // planType is spliced in. productUrl is present so the tests can show it is never the link
  // opened.
  static std::string Message(const std::string& planType) {
    return R"({"list":{"itemId":"5551234","activityId":"act9","planType":")" + planType +
           R"(","shopType":2,"productUrl":"https://detail.tmall.com/item.htm?id=5551234"}})";
  }

  Nimbo::HeadlessBackend& backend_;
  CHaoDanCatalog catalog_;
};

TEST_F(LinkActionsTest, GetCouponAndBuyOpenTheCouponLink) {
  struct Case {
    const char* planType;
    const char* suffix;
  };
  // Each plan type decides the coupon link's suffix: the first named type adds &dx=1, while the
  // second and an empty type add &mt=1.
  const Case cases[] = {{"定向", "&dx=1"}, {"营销", "&mt=1"}, {"", "&mt=1"}};
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    Product p;
    p.itemId = "5551234";
    p.activityId = "act9";
    p.planType = c.planType;
    // The link BuildCouponLink gives for the same fields is what both actions must open, get
    // coupon first and then buy.
    std::string link = catalog_.BuildCouponLink(p);
    ASSERT_TRUE(link.ends_with(c.suffix)) << link;

    EXPECT_EQ(catalog_.GetCoupon(Message(c.planType)), kGetCouponDoneText);
    EXPECT_EQ(catalog_.Buy(Message(c.planType)), kBuyDoneText);
    expected.insert(expected.end(), {link, link});
  }
  // Never the item link.
  EXPECT_EQ(backend_.OpenedUris(), expected);
}

TEST_F(LinkActionsTest, ABadMessageOpensNothing) {
  for (const char* message : {"", "{}", R"({"list":null})", "not json"}) {
    EXPECT_EQ(catalog_.GetCoupon(message), kParseErrorText) << message;
    EXPECT_EQ(catalog_.Buy(message), kParseErrorText) << message;
  }
  EXPECT_TRUE(backend_.OpenedUris().empty());
}

TEST_F(LinkActionsTest, ABadMessageStartsNoCopy) {
  // A message whose list is null fails parsing before any work is queued or any clipboard write
  // happens.
  EXPECT_EQ(catalog_.CopyProduct(nullptr, R"({"list":null})"), kParseErrorText);
  EXPECT_EQ(backend_.DispatchPending(), 0);
  EXPECT_EQ(backend_.ClipboardPublications(), 0);
}

// The payload is kept byte for byte under the named format and padded with eight zero bytes, and
// no plain-text form is offered.
TEST(QQRichEditClipboard, PutsThePayloadAndEightZeroBytesUnderTheQQFormatAlone) {
  Nimbo::HeadlessBackend& backend = Nimbo::HeadlessBackend::Install();
  ASSERT_TRUE(PutQQRichEditOnClipboard("<QQRichEditFormat>\xA1\xBE</QQRichEditFormat>"));
  std::optional<std::vector<uint8_t>> data = backend.ClipboardData(L"QQ_RichEdit_Format");
  ASSERT_TRUE(data);
  // Built with an explicit count because a string literal cannot carry trailing zero bytes.
  std::string expected =
      std::string("<QQRichEditFormat>\xA1\xBE</QQRichEditFormat>") + std::string(8, '\0');
  EXPECT_EQ(std::string(data->begin(), data->end()), expected);
  EXPECT_FALSE(backend.ClipboardData(Nimbo::CF_TEXT)) << "no plain-text rendering";
}

TEST(QQRichEditClipboard, AClipboardHeldByAnotherThreadStaysAsItWas) {
  Nimbo::HeadlessBackend& backend = Nimbo::HeadlessBackend::Install();
  ASSERT_TRUE(PutQQRichEditOnClipboard("first"));
  // The test thread holds the clipboard open, so the other thread's attempt fails and the earlier
  // data stays.
  ASSERT_TRUE(Nimbo::OpenClipboard(nullptr));
  bool put = true;
  std::thread other([&put] { put = PutQQRichEditOnClipboard("second"); });
  other.join();
  Nimbo::CloseClipboard();
  EXPECT_FALSE(put);
  std::optional<std::vector<uint8_t>> data = backend.ClipboardData(L"QQ_RichEdit_Format");
  ASSERT_TRUE(data);
  // Only five bytes are compared because the stored data carries its zero padding after the text.
  EXPECT_EQ(std::string(data->begin(), data->begin() + 5), "first");
}

TEST_F(LinkActionsTest, ALinkNoHandlerTookIsReportedToThePage) {
  // While the backend refuses links, both actions report kLinkNotOpenedText. Once links are
  // accepted again, get coupon answers its done text.
  backend_.SetUrisRefused(true);
  EXPECT_EQ(catalog_.Buy(Message("")), kLinkNotOpenedText);
  EXPECT_EQ(catalog_.GetCoupon(Message("")), kLinkNotOpenedText);
  backend_.SetUrisRefused(false);
  EXPECT_EQ(catalog_.GetCoupon(Message("")), kGetCouponDoneText);
}

}  // namespace
}  // namespace lumo
