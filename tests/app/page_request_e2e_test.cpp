// Page requests against the demo server, answered to a window on the headless backend
// whose thread is pumped the way the main window's loop does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_messages.h"
#include "app/catalog.h"
#include "app/page_request.h"
#include "app/page_scripts.h"
#include "app/settings.h"
#include "tests/app/demo_server_fixture.h"
#include "tests/app/page_json_counting.h"
#include "tools/demo-server/catalogue_query.h"
#include "ui/base/text_encoding.h"
#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/window_api.h"

namespace lumo {
namespace {

using testing::ProductsIn;

// The procedure records this message without running any page handler; it proves the window thread
// keeps dispatching while a request is pending.
constexpr Nimbo::UINT kMarker = Nimbo::WM_USER + 1;  // posted by the test itself

// One message as the window procedure saw it: the page JSON is copied out while its pointer is
// valid, along with the script the handler produced.
struct Received {
  Nimbo::UINT message = 0;
  int wParam = 0;
  std::optional<std::string> text;  // the posted page JSON
  std::wstring script;              // what the window runs in the page
};

class PageRequestTest : public ::testing::Test {
 protected:
  // One demo server and one catalog serve the whole suite; each test gets a fresh window against
  // them.
  static void SetUpTestSuite() {
    server_ = new testing::DemoServer();
    catalog_ = new CHaoDanCatalog(AppSettings().affiliatePid, server_->CatalogueUrl());
  }
  static void TearDownTestSuite() {
    delete catalog_;
    delete server_;
  }

  void SetUp() override {
    ASSERT_TRUE(server_->IsRunning()) << server_->Error();
    // Installed before each window is created, so the window calls go to the headless backend.
    Nimbo::HeadlessBackend::Install();
    Nimbo::WNDCLASSW windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = L"LumoPageRequestTest";
    Nimbo::RegisterClassW(&windowClass);  // already there after the first test
    // Cleared before the window exists, so nothing left from an earlier test is counted.
    received_.clear();
    window_ = Nimbo::CreateWindowExW(0, L"LumoPageRequestTest", L"", Nimbo::WS_POPUP, 0, 0, 100,
                                     100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    if (Nimbo::IsWindow(window_)) Nimbo::DestroyWindow(window_);
  }

  // The main window's handling: every outcome becomes a script; the text is released.
  static Nimbo::LRESULT Procedure(Nimbo::HWND window, Nimbo::UINT message, Nimbo::WPARAM wParam,
                                  Nimbo::LPARAM lParam) {
    Received r{message, static_cast<int>(wParam), std::nullopt, {}};
    if (lParam != 0 && (message == UM_PAGE_READY || message == UM_PAGE_ITEMS)) {
      // For ready and items messages, a non-zero lParam points to the page JSON string; it is
      // copied before the handlers run, since they release the text.
      r.text = *reinterpret_cast<const std::string*>(lParam);
    }
    if (message == UM_PAGE_READY) {
      r.script = OnPageReady(wParam, lParam);
    } else if (message == UM_PAGE_ITEMS) {
      r.script = OnPageItems(lParam);
    } else if (message == UM_PAGE_ERROR) {
      r.script = OnPageError(wParam);
    } else if (message != kMarker) {
      return Nimbo::DefWindowProcW(window, message, wParam, lParam);
    }
    received_.push_back(std::move(r));
    return 0;
  }

  // Runs the window thread's queue until `count` messages arrived; false after 20 s.
  static bool WaitFor(size_t count) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Drains the whole queue before each check, then sleeps 2 ms so the loop does not spin while
    // workers are still fetching.
    while (received_.size() < count) {
      Nimbo::MSG message;
      while (Nimbo::PeekMessageW(&message, nullptr, 0, 0, Nimbo::PM_REMOVE)) {
        Nimbo::TranslateMessage(&message);
        Nimbo::DispatchMessageW(&message);
      }
      if (received_.size() >= count) break;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // One request and its one outcome.
  Received Request(const std::string& query, int kind, const CHaoDanCatalog* catalog = nullptr) {
    (catalog ? catalog : catalog_)->RequestPage(window_, Nimbo::Utf8ToWide(query), kind);
    EXPECT_TRUE(WaitFor(1)) << query;
    EXPECT_EQ(received_.size(), 1u) << query;
    Received r = received_.empty() ? Received{} : received_.front();
    received_.clear();
    return r;
  }

  static std::string Query(const std::string& more = "") {
    // Every query carries the configured app key; the failure cases show that the server refuses a
    // wrong one.
    return "search?app_key=" + AppSettings().catalogueAppKey + more;
  }

  static testing::DemoServer* server_;
  static CHaoDanCatalog* catalog_;
  static std::vector<Received> received_;
  Nimbo::HWND window_ = nullptr;
};

// The static Procedure has no test instance, so the results it fills live in these static members.
testing::DemoServer* PageRequestTest::server_ = nullptr;
CHaoDanCatalog* PageRequestTest::catalog_ = nullptr;
std::vector<Received> PageRequestTest::received_;

TEST_F(PageRequestTest, CountRequestShowsThePagerAndTheFirstPage) {
  Received r = Request(Query(), kCountRequest);
  EXPECT_EQ(r.message, UM_PAGE_READY);
  // A count answer carries the page count in wParam, 12 here, with the first page's JSON.
  EXPECT_EQ(r.wParam, 12);
  ASSERT_TRUE(r.text);
  EXPECT_EQ(ProductsIn(*r.text), 100u);
  // rfind at position 0 tests for a prefix: the script must start with the page count and the
  // first page's literal.
  EXPECT_EQ(r.script.rfind(L"var pageNum=12;ShowPages(pageNum, 1);var pageItems='[{", 0), 0u);
  EXPECT_TRUE(r.script.ends_with(L"]\\n';ShowProduct(pageItems);"));
}

TEST_F(PageRequestTest, ContentRequestOutcomes) {
  lumo_demo::CatalogueQuery few;
  few.cateId = 5;
  few.filters = {"is_tmall"};
  // The expected count comes from running the same query on the server's own catalogue code rather
  // than being hard-coded; the asserts make sure it fits on one short page.
  const int fewCount = lumo_demo::RunQuery(lumo_demo::SampleCatalogue::Instance(), few).total;
  ASSERT_GT(fewCount, 0);
  ASSERT_LT(fewCount, 100);

  struct Case {
    std::string more;
    Nimbo::UINT message;
    int wParam;
    std::optional<size_t> products;
  };
  // ITEMS outcomes carry wParam 0, and a failed later page carries one less than the page asked
  // for. A fault on page 1 or with no page becomes READY with wParam 0 and the text "null\n".
  const Case cases[] = {
      {"&cate_id=5&is_tmall=1", UM_PAGE_READY, 1, fewCount},  // one short first page
      {"&cate_id=5&is_tmall=1&page=1", UM_PAGE_READY, 1, fewCount},
      {"&page=1", UM_PAGE_ITEMS, 0, 100},  // exactly 100
      {"&page=12", UM_PAGE_ITEMS, 0, 100},
      {"&cate_id=5&is_tmall=1&page=2", UM_PAGE_ERROR, 1, std::nullopt},  // empty: not usable
      {"&page=3&fault=close", UM_PAGE_ERROR, 2, std::nullopt},
      {"&page=3&fault=truncate", UM_PAGE_ERROR, 2, std::nullopt},
      {"&page=3&fault=garbage", UM_PAGE_ERROR, 2, std::nullopt},
      {"&page=3&fault=error500", UM_PAGE_ERROR, 2, std::nullopt},
      {"&page=1&fault=close", UM_PAGE_READY, 0, 0},
      {"&fault=garbage", UM_PAGE_READY, 0, 0},
  };
  for (const Case& c : cases) {
    Received r = Request(Query(c.more), kContentRequest);
    EXPECT_EQ(r.message, c.message) << c.more;
    EXPECT_EQ(r.wParam, c.wParam) << c.more;
    // Errors post no text, and zero products means the literal null page text.
    if (!c.products) {
      EXPECT_FALSE(r.text) << c.more;
    } else if (*c.products == 0) {
      EXPECT_EQ(r.text, "null\n") << c.more;
    } else {
      ASSERT_TRUE(r.text) << c.more;
      EXPECT_EQ(ProductsIn(*r.text), *c.products) << c.more;
    }
  }
}

TEST_F(PageRequestTest, CountRequestFailures) {
  const std::wstring noProduct = L"ShowPages(0, 0);ShowProduct('[]');LoadingNoProduct();";
  const std::wstring error = L"var pageNum=0;LoadingError(pageNum);";
  struct Case {
    std::string query;
    Nimbo::UINT message;
    std::wstring script;
  };
  // Garbage and no matches count as empty catalogues and get the no-product script. A closed,
  // truncated, 500, refused or unknown request is an error. None of them posts a text.
  const Case cases[] = {
      {Query("&fault=close"), UM_PAGE_ERROR, error},
      {Query("&fault=truncate"), UM_PAGE_ERROR, error},
      {Query("&fault=garbage"), UM_PAGE_READY, noProduct},
      {Query("&fault=error500"), UM_PAGE_ERROR, error},
      {Query("&q=nothing-matches-this"), UM_PAGE_READY, noProduct},
      // Refused (403) and unknown (404) requests are failures too, not empty catalogues.
      {"search?app_key=wrong", UM_PAGE_ERROR, error},
      {"no_such_list?app_key=" + AppSettings().catalogueAppKey, UM_PAGE_ERROR, error},
  };
  for (const Case& c : cases) {
    Received r = Request(c.query, kCountRequest);
    EXPECT_EQ(r.message, c.message) << c.query;
    EXPECT_EQ(r.wParam, 0) << c.query;
    EXPECT_FALSE(r.text) << c.query;
    EXPECT_EQ(r.script, c.script) << c.query;
  }
}

TEST_F(PageRequestTest, CountWithoutProductsOnItsPageStillShowsThePager) {
  // Page 99 lies past the last page: the count still arrives, and the page itself is null.
  Received r = Request(Query("&page=99"), kCountRequest);
  EXPECT_EQ(r.message, UM_PAGE_READY);
  EXPECT_EQ(r.wParam, 12);
  EXPECT_EQ(r.text, "null\n");
}

TEST_F(PageRequestTest, UnreachableCatalogueIsAnError) {
  // A catalogue at loopback port 1, which this test treats as unreachable.
  CHaoDanCatalog nowhere(AppSettings().affiliatePid, "http://127.0.0.1:1/api/v1/");
  EXPECT_EQ(Request(Query(), kCountRequest, &nowhere).message, UM_PAGE_ERROR);
  Received content = Request(Query("&page=4"), kContentRequest, &nowhere);
  EXPECT_EQ(content.message, UM_PAGE_ERROR);
  // A failure on page 4 reports 3, matching the one-less rule above.
  EXPECT_EQ(content.wParam, 3);
}

TEST_F(PageRequestTest, SlowAnswersLeaveTheWindowThreadFree) {
  catalog_->RequestPage(window_, Nimbo::Utf8ToWide(Query("&fault=slow&delay_ms=1500")),
                        kCountRequest);
  // The marker is posted after the slow request starts and must be dispatched before the 1.5 s
  // answer arrives.
  ASSERT_TRUE(Nimbo::PostMessageW(window_, kMarker, 0, 0));
  ASSERT_TRUE(WaitFor(2));
  EXPECT_EQ(received_[0].message, kMarker) << "handled while the answer was on its way";
  EXPECT_EQ(received_[1].message, UM_PAGE_READY);
  EXPECT_EQ(received_[1].wParam, 12);
}

TEST_F(PageRequestTest, RequestsRunSideBySide) {
  for (int page = 2; page <= 6; ++page) {
    catalog_->RequestPage(window_, Nimbo::Utf8ToWide(Query("&page=" + std::to_string(page))),
                          kContentRequest);
  }
  ASSERT_TRUE(WaitFor(5));
  std::vector<std::string> firstIds;
  for (const Received& r : received_) {
    EXPECT_EQ(r.message, UM_PAGE_ITEMS);
    ASSERT_TRUE(r.text);
    EXPECT_EQ(ProductsIn(*r.text), 100u);
    // The 30 characters from each page's first itemId identify the page; distinct values show that
    // five different pages arrived, in any order.
    firstIds.push_back(r.text->substr(r.text->find("\"itemId\""), 30));
  }
  std::sort(firstIds.begin(), firstIds.end());
  EXPECT_EQ(std::unique(firstIds.begin(), firstIds.end()), firstIds.end()) << "five pages";
}

TEST_F(PageRequestTest, AwkwardTextsArriveEscapedInTheScript) {
  Received r = Request(Query(), kCountRequest);
  ASSERT_TRUE(r.text);
  ASSERT_NE(r.text->find("</script><script>alert(1)</script>"), std::string::npos);
  ASSERT_NE(r.text->find("\xE2\x80\xA8"), std::string::npos);
  // The page JSON holds a closing script tag and the raw sequence found just above. The script
  // must hold neither raw, so putting it in the page can neither end the script block nor break
  // the literal.
  EXPECT_EQ(r.script.find(L"</script"), std::wstring::npos);
  EXPECT_EQ(r.script.find(L'\u2028'), std::wstring::npos);
  // "<" becomes \x3C, while other characters such as the emoji pass through unchanged.
  EXPECT_NE(r.script.find(L"\\x3C/script>\\x3Cscript>alert(1)\\x3C/script> 😀"), std::wstring::npos);
  // "爆款"快充线 C:\Type-C, escaped once for JSON and once for the literal.
  EXPECT_NE(r.script.find(L"\\\\\\\"爆款\\\\\\\"快充线 C:\\\\\\\\Type-C"), std::wstring::npos);
}

TEST_F(PageRequestTest, OutcomeForAClosedWindowIsFreedByTheWorker) {
  Nimbo::DestroyWindow(window_);
  // A destroyed window cannot receive the post, so PostPageOutcome returns false and the moved-in
  // outcome is freed on the worker's side.
  PageOutcome outcome{UM_PAGE_READY, 1, std::make_unique<std::string>("null\n")};
  EXPECT_FALSE(PostPageOutcome(window_, std::move(outcome)));
}

}  // namespace
}  // namespace lumo
