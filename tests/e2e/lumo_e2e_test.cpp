// The real lumo end to end, as a user meets it: start, search, choose, page, copy, buy,
// recover from a failing catalogue, maximise, restore and close (see lumo_session.h for
// the stage). Page elements are reached at their places in the window: the page's layout
// is fixed (widths in its style sheets, pinned fonts), and every click is checked by the
// request it must cause, so a moved element fails with a clear message.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/catalog.h"
#include "app/openplatform/share_token.h"
#include "app/settings.h"
#include "tests/e2e/lumo_session.h"
#include "tools/demo-server/catalogue_query.h"
#include "tools/demo-server/sample_catalogue.h"

namespace lumo::e2e {
namespace {

struct Point {
  int x, y;
};

// Places in the 1010 × 740 window. The title bar is 50 pixels high, the page below it
// (its scroll bar takes no room), the footer the last 32.
namespace window_map {
constexpr Point kSearchBox{470, 24};
constexpr Point kSearchButton{596, 24};
constexpr Point kCaption{300, 12};  // an empty part of the title bar
constexpr Point kClose{990, 10};
constexpr Point kSupport{40, 724};
constexpr Point kPageBackground{950, 70};  // the list tabs' row, right of the tabs
constexpr Box kPage{0, 50, 1010, 708};
constexpr int kPageMiddleY = 300;
constexpr Box kWindowButtons{900, 0, 1010, 22};
}  // namespace window_map

// Places on the product page, in the window, with the page scrolled to the top.
namespace page_map {
constexpr Point kCategoryFood{145, 126};  // 美食
constexpr Point kFilterToday{130, 161};   // 今日上新
constexpr Point kFilterTmall{211, 161};   // 天猫
constexpr Point kSortPriceAsc{223, 196};  // 券后价
constexpr Box kFirstPicture{22, 230, 256, 464};
constexpr Point kFirstCopyBar{139, 448};      // over the picture's bottom edge
constexpr Point kFirstTitle{85, 483};         // the title link: get coupon
constexpr Point kFirstBuyButton{206, 566};    // 购买
constexpr Point kFirstCouponButton{95, 566};  // 抢…元券
constexpr Point kFirstPictureMiddle{139, 330};
constexpr Point kErrorPanel{505, 320};
constexpr Point kPanelPicture{445, 279};  // the top-left corner of a state panel's picture
constexpr char kBackgroundName[] = "#f4f4f4";
constexpr uint32_t kBackgroundColour = 0xF4F4F4;
// The pager, with the page scrolled to the end, lies in this band, left of the share bar
// fixed in the page's bottom-right corner (its orange buttons are no pager items).
constexpr int kPagerTopFromBottom = 75, kPagerBottomFromBottom = 15;
constexpr int kShareBarWidth = 260;
constexpr uint32_t kPagerCurrentColour = 0xFF5000;
constexpr int kPagerItemHeight = 24;    // at least, in that colour
constexpr int kPagerItemMaxWidth = 60;  // a page number of up to three digits
// A pixel of the active list tab, when the page is at its top.
constexpr Point kActiveTab{25, 85};
constexpr uint32_t kActiveColour = 0xFF5000;
}  // namespace page_map

constexpr char kGbkFormat[] = "QQ_RichEdit_Format";
// How long the screen may take to show a change.
constexpr int kPaintTimeoutMs = 15000;

std::string Key() {
  return kLoggedAppKey;
}

// The demo catalogue's answer to `query` as Lumo reads it.
std::vector<Product> ProductsOf(const LumoSession& lumo, const lumo_demo::CatalogueQuery& query) {
  const lumo_demo::QueryResult result =
      lumo_demo::RunQuery(lumo_demo::SampleCatalogue::Instance(), query);
  std::vector<Product> products;
  int pages = 0;
  CHaoDanCatalog(AppSettings().affiliatePid, lumo.Server().CatalogueUrl())
      .ParseAnswer(lumo_demo::AnswerJson(result, query.page, lumo.Server().BaseUrl() + "pictures/"),
                   products, pages);
  return products;
}

std::string CouponLinkOf(const LumoSession& lumo, const Product& p) {
  return CHaoDanCatalog(AppSettings().affiliatePid, lumo.Server().CatalogueUrl())
      .BuildCouponLink(p);
}

std::string OneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

bool IsPictureRequest(const std::string& target) {
  return target.starts_with("/pictures/");
}

class LumoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "no X display (run under with-desktop.sh)";
  }

  // Starts Lumo and waits for the first page's cards: the catalogue answered and the
  // pictures of the visible cards asked for.
  void StartAndWaitForCards(LumoSession& lumo) {
    const std::string error = lumo.Start();
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_TRUE(lumo.WaitForCatalogueQuery(0, 20000)) << "no catalogue request";
    ASSERT_TRUE(lumo.WaitForRequest(0, IsPictureRequest, 20000)) << "no card asked for its picture";
    ASSERT_TRUE(WaitForFirstPicture(lumo, "started")) << "the first card shows no picture";
  }

  // A box of the window on the screen.
  static Box OnScreen(const LumoSession& lumo, const Box& inWindow) {
    const WindowGeometry at = lumo.Geometry();
    return Box{at.x + inWindow.left, at.y + inWindow.top, at.x + inWindow.right,
               at.y + inWindow.bottom};
  }

  // Waits until the first card's picture is on the screen (the page paints a moment
  // after it asked for the pictures), the page at its top.
  static bool WaitForFirstPicture(const LumoSession& lumo, const std::string& shotName) {
    const Box picture = OnScreen(lumo, page_map::kFirstPicture);
    // A product picture is a gradient; the loading spinner has far fewer colours.
    return WaitUntil([&] { return lumo.Shoot(shotName).ColourCount(picture, 100) >= 100; },
                     kPaintTimeoutMs);
  }

  // Waits until the page shows the state panel with `picture` (a file of page/).
  static bool WaitForPanel(const LumoSession& lumo, const std::string& picture,
                           const std::string& shotName) {
    const Screenshot wanted = Screenshot::OfPicture(
        std::string(LUMO_SOURCE_DIR) + "/page/" + picture, page_map::kBackgroundName);
    if (wanted.IsEmpty()) return false;
    const Point corner = page_map::kPanelPicture;
    const Box corners =
        OnScreen(lumo, {corner.x - 20, corner.y - 20, corner.x + 20, corner.y + 20});
    return WaitUntil([&] { return !lumo.Shoot(shotName).Find(wanted, corners).IsEmpty(); },
                     kPaintTimeoutMs);
  }

  // Scrolls the page back to its top and waits until it is there.
  static bool ScrollToTheTop(const LumoSession& lumo) {
    lumo.ClickAt(window_map::kPageBackground.x, window_map::kPageBackground.y);
    lumo.PressKey("Home");
    const Point tab = page_map::kActiveTab;
    const Box pixel = OnScreen(lumo, {tab.x, tab.y, tab.x + 1, tab.y + 1});
    return WaitUntil(
        [&] {
          return Screenshot::OfScreen().Pixel(pixel.left, pixel.top) == page_map::kActiveColour;
        },
        kPaintTimeoutMs);
  }

  // Clicks `at` and expects the next catalogue request to be `query`.
  void ExpectQueryAfterClick(LumoSession& lumo, Point at, const std::string& query) {
    const size_t mark = lumo.RequestCount();
    lumo.ClickAt(at.x, at.y);
    std::optional<std::string> asked = lumo.WaitForCatalogueQuery(mark);
    ASSERT_TRUE(asked) << "the click at " << at.x << "," << at.y << " asked for nothing; wanted "
                       << query;
    EXPECT_EQ(*asked, query);
  }

  // Scrolls the page to its end and finds the pager's current page there; an empty box
  // when it is not shown.
  Box CurrentPagerItemAtTheEnd(LumoSession& lumo, const std::string& shotName) {
    lumo.ClickAt(window_map::kPageBackground.x, window_map::kPageBackground.y);
    lumo.PressKey("End");
    const WindowGeometry at = lumo.Geometry();
    const Box band{at.x + window_map::kPage.left,
                   at.y + window_map::kPage.bottom - page_map::kPagerTopFromBottom,
                   at.x + window_map::kPage.right - page_map::kShareBarWidth,
                   at.y + window_map::kPage.bottom - page_map::kPagerBottomFromBottom};
    // A solid orange box of a pager item's size, in the same place on two screenshots
    // (the page scrolls smoothly: the cards' orange buttons pass through the band).
    // Cards still loading show orange specks, which are no solid box.
    auto isPagerItem = [](const Box& box) {
      return box.Height() >= page_map::kPagerItemHeight &&
             box.Height() <= 2 * page_map::kPagerItemHeight &&
             box.Width() <= page_map::kPagerItemMaxWidth;
    };
    Box found;
    Box previous;
    WaitUntil(
        [&] {
          previous = found;
          found = lumo.Shoot(shotName).BoundsOf(page_map::kPagerCurrentColour, band, 12);
          return isPagerItem(found) && found.left == previous.left && found.top == previous.top &&
                 found.right == previous.right && found.bottom == previous.bottom;
        },
        kPaintTimeoutMs);
    if (!isPagerItem(found)) return Box{};
    found.left -= at.x;
    found.right -= at.x;
    found.top -= at.y;
    found.bottom -= at.y;
    return found;
  }
};

// 1. The first request, the cards of the first page and the pager.
TEST_F(LumoTest, StartsWithTheFirstPageOfTheCatalogue) {
  LumoSession lumo;
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForCards(lumo));
  std::vector<std::string> queries = lumo.CatalogueQueries();
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0], "search?app_key=" + Key());

  // Each of the 100 cards asks for its picture once it scrolls into view.
  std::set<std::string> wanted;
  for (const Product& p : ProductsOf(lumo, {}))
    wanted.insert("/pictures/" + p.itemId + ".jpg");
  ASSERT_EQ(wanted.size(), 100u);
  lumo.ClickAt(window_map::kPageBackground.x, window_map::kPageBackground.y);
  std::set<std::string> seen;
  // One page down at a time, each once the last has come to rest (its pictures asked
  // for, then quiet): the page fires one scroll event for several scrolls within one
  // frame, so the cards in between would never be seen.
  for (int press = 0; press < 40 && seen != wanted; ++press) {
    const size_t mark = lumo.RequestCount();
    lumo.PressKey("Page_Down");
    if (lumo.WaitForRequest(mark, IsPictureRequest, 2000)) lumo.WaitForQuiet(500);
    for (const std::string& target : lumo.Requests()) {
      if (wanted.count(target) != 0) seen.insert(target);
    }
  }
  EXPECT_EQ(seen.size(), 100u);
  for (const std::string& target : wanted) {
    if (seen.count(target) == 0) ADD_FAILURE() << "never asked for " << target;
  }

  const Box current = CurrentPagerItemAtTheEnd(lumo, "pager");
  EXPECT_FALSE(current.IsEmpty()) << "no pager at the end of the page";
}

// 2. Search box: Chinese text percent-encoded as UTF-8; quotes, a backslash and a closing
// script tag are searched as text and find nothing.
TEST_F(LumoTest, SearchesForTheTypedTextAsText) {
  LumoSession lumo;
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForCards(lumo));

  size_t mark = lumo.RequestCount();
  lumo.ClickAt(window_map::kSearchBox.x, window_map::kSearchBox.y);
  lumo.PasteText("连衣裙");
  lumo.PressKey("Return");
  std::optional<std::string> asked = lumo.WaitForCatalogueQuery(mark);
  ASSERT_TRUE(asked) << "Enter in the search box asked for nothing";
  EXPECT_EQ(*asked, "search?app_key=" + Key() + "&q=%E8%BF%9E%E8%A1%A3%E8%A3%99");

  mark = lumo.RequestCount();
  lumo.ClickAt(window_map::kSearchBox.x, window_map::kSearchBox.y);
  lumo.PressKey("ctrl+a");
  lumo.TypeText("it's \"x\" \\ </script>");
  lumo.PressKey("Return");
  asked = lumo.WaitForCatalogueQuery(mark);
  ASSERT_TRUE(asked) << "the search with quotes asked for nothing";
  EXPECT_EQ(*asked, "search?app_key=" + Key() + "&q=it's%20%22x%22%20%5C%20%3C%2Fscript%3E");

  EXPECT_TRUE(WaitForPanel(lumo, "noproduct.png", "nothing-found")) << "no \"no product\" panel";

  // The search button searches for the same text.
  mark = lumo.RequestCount();
  lumo.ClickAt(window_map::kSearchButton.x, window_map::kSearchButton.y);
  asked = lumo.WaitForCatalogueQuery(mark);
  ASSERT_TRUE(asked) << "the search button asked for nothing";
  EXPECT_EQ(*asked, "search?app_key=" + Key() + "&q=it's%20%22x%22%20%5C%20%3C%2Fscript%3E");
}

// 3. Category, sort, pager and filters build the query in the page's order.
TEST_F(LumoTest, ChoicesAndThePagerBuildTheQuery) {
  LumoSession lumo;
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForCards(lumo));
  const std::string base = "search?app_key=" + Key();

  ExpectQueryAfterClick(lumo, page_map::kCategoryFood, base + "&cate_id=5");
  size_t mark = lumo.RequestCount();
  ExpectQueryAfterClick(lumo, page_map::kSortPriceAsc, base + "&cate_id=5&sort=price_asc");
  lumo_demo::CatalogueQuery sorted;
  sorted.cateId = 5;
  sorted.sort = "price_asc";
  const std::string firstSorted = "/pictures/" + ProductsOf(lumo, sorted).at(0).itemId + ".jpg";
  ASSERT_TRUE(lumo.WaitForRequest(mark, [&](const std::string& t) { return t == firstSorted; }))
      << "the sorted cards did not show";

  // 109 products: two pages; page 2 is the link right of the current page.
  const Box current = CurrentPagerItemAtTheEnd(lumo, "pager");
  ASSERT_FALSE(current.IsEmpty()) << "no pager at the end of the page";
  ExpectQueryAfterClick(lumo, {current.right + 22, current.CenterY()},
                        base + "&cate_id=5&sort=price_asc&page=2");

  ASSERT_TRUE(ScrollToTheTop(lumo)) << "the page did not come back to its top";
  ExpectQueryAfterClick(lumo, page_map::kFilterToday, base + "&today=1&cate_id=5&sort=price_asc");
  ExpectQueryAfterClick(lumo, page_map::kFilterTmall,
                        base + "&today=1&is_tmall=1&cate_id=5&sort=price_asc");
  lumo.Shoot("chosen");
}

// 4. Copy: the QQ rich-edit payload in GBK with the card's texts, the gateway's share
// token and the cached picture.
TEST_F(LumoTest, CopiesTheCardAsAQQAdvertisement) {
  LumoSession lumo;
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForCards(lumo));
  const Product product = ProductsOf(lumo, {}).at(0);

  // The bar shows while the pointer is over the picture; a click before would buy.
  const Box card = page_map::kFirstPicture;
  const Box bar = OnScreen(lumo, {card.left, card.bottom - 32, card.right, card.bottom});
  const Screenshot before = Screenshot::OfScreen();
  lumo.MoveTo(page_map::kFirstCopyBar.x, page_map::kFirstCopyBar.y);
  ASSERT_TRUE(WaitUntil([&] { return lumo.Shoot("copy-bar").MeanDifference(before, bar) > 30; },
                        kPaintTimeoutMs))
      << "no copy bar over the picture";
  const size_t mark = lumo.RequestCount();
  lumo.ClickAt(page_map::kFirstCopyBar.x, page_map::kFirstCopyBar.y);
  ASSERT_TRUE(lumo.WaitForRequest(mark, [](const std::string& t) { return t == "/router/rest"; }))
      << "the copy asked the gateway for no share token";

  std::string targets;
  WaitUntil(
      [&] {
        targets = lumo.ClipboardTargets();
        return targets.find(kGbkFormat) != std::string::npos;
      },
      10000);
  ASSERT_NE(targets.find(kGbkFormat), std::string::npos) << targets;
  const CommandOutput shown = RunCommand(
      {"sh", "-c",
       std::string("xclip -selection clipboard -t ") + kGbkFormat + " -o | iconv -f GBK -t UTF-8"});
  ASSERT_EQ(shown.exitCode, 0) << "the payload is not GBK";

  const std::string link = CouponLinkOf(lumo, product);
  const std::string token = CreateShareToken(link, "", product.shortTitle, "99");
  ASSERT_FALSE(token.empty());
  const std::string picture = lumo.PictureCache() + product.itemId + ".jpg";
  const std::string text = shown.output;
  EXPECT_NE(text.find("filepath=\"" + picture + "\""), std::string::npos) << text;
  EXPECT_NE(text.find("【商品名称】" + product.shortTitle + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("【优惠券】" + std::to_string(product.amount) + "元券\n"), std::string::npos);
  EXPECT_NE(text.find("【购买价格】原价：" + OneDecimal(product.price) + "元，券后：" +
                      OneDecimal(product.lastPrice) + "元\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("【领券购买链接】" + link + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("复制这条信息 " + token + " 打开【手机淘宝】即可查看"), std::string::npos)
      << text;

  std::ifstream file(picture, std::ios::binary);
  char magic[2] = {};
  file.read(magic, 2);
  EXPECT_TRUE(file && magic[0] == '\xFF' && magic[1] == '\xD8') << picture << " is no JPEG";
}

// 5. Get coupon and buy hand the card's coupon link to the desktop's browser; the support
// button hands over the QQ chat link.
TEST_F(LumoTest, HandsLinksToTheDesktop) {
  LumoSession lumo;
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForCards(lumo));
  const std::string link = CouponLinkOf(lumo, ProductsOf(lumo, {}).at(0));

  // Every place of the card that gets the coupon or buys: both open the coupon link.
  struct Action {
    const char* name;
    Point at;
  };
  const Action actions[] = {{"the title (get coupon)", page_map::kFirstTitle},
                            {"the coupon button", page_map::kFirstCouponButton},
                            {"the buy button", page_map::kFirstBuyButton},
                            {"the picture (buy)", page_map::kFirstPictureMiddle}};
  std::vector<std::string> wanted;
  for (const Action& action : actions) {
    lumo.ClickAt(action.at.x, action.at.y);
    wanted.push_back(link);
    ASSERT_TRUE(lumo.WaitForOpenedLinks(wanted.size())) << action.name << " opened nothing";
  }
  lumo.ClickAt(window_map::kSupport.x, window_map::kSupport.y);
  wanted.push_back("tencent://Message/?Uin=" + AppSettings().supportQq + "&Menu=yes");
  ASSERT_TRUE(lumo.WaitForOpenedLinks(wanted.size())) << "the support button opened nothing";
  EXPECT_EQ(lumo.OpenedLinks(), wanted);
}

// 6. A failing catalogue shows the error panel; a click on it asks again.
TEST_F(LumoTest, RetriesAFailedCatalogueOnAClick) {
  // The first answer is a server error; the retry gets the catalogue.
  LumoSession lumo({"--fault", "error500", "--fault-count", "1"});
  const std::string error = lumo.Start();
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_TRUE(lumo.WaitForCatalogueQuery(0, 20000)) << "no catalogue request";
  ASSERT_TRUE(WaitForPanel(lumo, "loaderror.png", "error")) << "no error panel";
  EXPECT_FALSE(lumo.WaitForRequest(0, IsPictureRequest, 500)) << "cards after a failed request";

  ExpectQueryAfterClick(lumo, page_map::kErrorPanel, "search?app_key=" + Key());
  EXPECT_TRUE(lumo.WaitForRequest(0, IsPictureRequest)) << "no cards after the retry";
  EXPECT_TRUE(WaitForFirstPicture(lumo, "retried"));
}

// 7. Caption double clicks maximise and restore (the button swaps with them), the close
// button ends the program normally; the statistics page was loaded once.
TEST_F(LumoTest, MaximisesRestoresAndCloses) {
  LumoSession lumo;
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForCards(lumo));
  const WindowGeometry normal = lumo.Geometry();
  EXPECT_EQ(normal.width, 1010);
  EXPECT_EQ(normal.height, 740);
  const Box buttons = window_map::kWindowButtons;
  auto buttonsShot = [&](const std::string& name) {
    const WindowGeometry at = lumo.Geometry();
    const Screenshot shot = lumo.Shoot(name);
    std::vector<uint32_t> pixels;
    for (int y = buttons.top; y < buttons.bottom; ++y) {
      for (int x = buttons.left; x < buttons.right; ++x)
        pixels.push_back(shot.Pixel(at.x + at.width - (buttons.right - x), at.y + y));
    }
    return pixels;
  };
  const std::vector<uint32_t> withMaximise = buttonsShot("normal");

  // The window takes the new size, and the page follows it.
  auto waitForSize = [&](auto wanted) {
    return WaitUntil(
        [&] {
          const WindowGeometry now = lumo.Geometry();
          return wanted(now.width) &&
                 Screenshot::OfScreen().Pixel(now.x + now.width - 10,
                                              now.y + window_map::kPageMiddleY) ==
                     page_map::kBackgroundColour;
        },
        10000);
  };
  lumo.DoubleClickAt(window_map::kCaption.x, window_map::kCaption.y);
  ASSERT_TRUE(waitForSize([](int w) { return w > 1010; }))
      << "a caption double click did not maximise the window and its page";
  EXPECT_NE(buttonsShot("maximised"), withMaximise)
      << "the restore button did not replace maximise";

  lumo.DoubleClickAt(window_map::kCaption.x, window_map::kCaption.y);
  ASSERT_TRUE(waitForSize([](int w) { return w == 1010; }))
      << "a second double click did not restore the window and its page";
  EXPECT_EQ(buttonsShot("restored"), withMaximise);

  lumo.ClickAt(window_map::kClose.x, window_map::kClose.y);
  EXPECT_EQ(lumo.WaitForExit(15000), std::optional<int>(0));
  int statistics = 0;
  for (const std::string& target : lumo.Requests())
    statistics += target == "/stats" ? 1 : 0;
  EXPECT_EQ(statistics, 1);
}

}  // namespace
}  // namespace lumo::e2e
