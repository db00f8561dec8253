/*
 * Tests how a catalogue answer for a page request becomes one window message. PageNumberOf reads
 * the page from the query. PageOutcomeFor picks the message, its wParam and an optional owned
 * text. PostPageOutcome hands that text to a window's queue. The text travels as an LPARAM made by
 * ReleaseTextForPosting and is turned into page script by OnPageReady, so ownership passes from
 * the outcome to the queue to the script builder. A headless window backend lets the posting tests
 * create windows without a display.
 */
#include "app/page_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/app_messages.h"
#include "app/catalog.h"
#include "app/page_scripts.h"
#include "tests/app/page_json_counting.h"
#include "tools/demo-server/catalogue_query.h"
#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/window_api.h"

namespace lumo {
namespace {

using testing::ProductsIn;

// The function-local static is built on the first call and then shared by every case that needs a
// catalogue.
const CHaoDanCatalog& Catalog() {
  static const CHaoDanCatalog catalog("mm_1_2_3", "http://127.0.0.1:1/api/v1/");
  return catalog;
}

// A catalogue answer with `count` sample products and the given total.
std::string Answer(int total, size_t count) {
  // Pointers into the shared sample catalogue go into the result, so `count` must not exceed the
  // number of sample products or at() throws. `total` is written as given, which lets a case claim
  // more products than it carries, such as 1200 with only 100.
  const auto& products = lumo_demo::SampleCatalogue::Instance().Products();
  lumo_demo::QueryResult result;
  result.total = total;
  for (size_t i = 0; i < count; ++i)
    result.products.push_back(&products.at(i));
  return lumo_demo::AnswerJson(result, 1, "http://127.0.0.1:1/pictures/");
}

// Each case appends its own query tail to this base, such as "&page=2".
constexpr char kBase[] = "http://127.0.0.1:1/api/v1/search?app_key=k";

// The cases pin down the parsing rules. The first "page=" wins ("7x&page=9" gives 7), and digits
// stop at the first non-digit. No digits give 0, the key also matches inside "subpage", and a
// number past the int range saturates at 2147483647.
TEST(PageNumberOf, ReadsTheDigitsAfterTheFirstPageKey) {
  struct Case {
    std::string url;
    int page;
  };
  const Case cases[] = {
      {"search?app_key=k", 0},    {"search?app_key=k&page=3", 3},
      {"search?page=12&q=a", 12}, {"search?page=&q=1", 0},
      {"search?page=x7", 0},      {"search?page=7x&page=9", 7},
      {"search?subpage=5", 5},    {"search?page=99999999999999", 2147483647},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PageNumberOf(c.url), c.page) << c.url;
}

// These are sentinels for the products column: kNoText expects no text at all and kNullList
// expects exactly "null\n". Any other value is the number of products the text must hold.
constexpr int kNoText = -1;
constexpr int kNullList = 0;

TEST(PageOutcomeFor, PostsOneMessageForEveryOutcome) {
  struct Case {
    const char* what;
    int kind;
    std::string query;
    std::optional<std::string> body;
    Nimbo::UINT message;
    int wParam;
    int products;  // in the posted text; kNoText without one, kNullList for "null\n"
  };
  // The expected page counts below fit the total divided by 100, rounded up: 1200 gives 12, 250
  // gives 3 and 37 gives 1.
  const std::string full = Answer(1200, 100);
  const std::string short37 = Answer(37, 37);
  const Case cases[] = {
      {"count, no body", kCountRequest, "", std::nullopt, UM_PAGE_ERROR, 0, kNoText},
      {"count, not JSON", kCountRequest, "", "<html>", UM_PAGE_READY, 0, kNoText},
      {"count, negative total", kCountRequest, "", Answer(-500, 3), UM_PAGE_READY, 0, kNoText},
      {"count, total without products", kCountRequest, "", Answer(250, 0), UM_PAGE_READY, 3,
       kNullList},
      {"count, first page", kCountRequest, "", full, UM_PAGE_READY, 12, 100},
      {"count, page key ignored", kCountRequest, "&page=5", full, UM_PAGE_READY, 12, 100},
      {"content without page, 37", kContentRequest, "", short37, UM_PAGE_READY, 1, 37},
      {"content page 1, exactly 100", kContentRequest, "&page=1", full, UM_PAGE_ITEMS, 0, 100},
      {"content page 2, 37", kContentRequest, "&page=2", Answer(137, 37), UM_PAGE_ITEMS, 0, 37},
      {"content page 3, no body", kContentRequest, "&page=3", std::nullopt, UM_PAGE_ERROR, 2,
       kNoText},
      {"content page 3, not usable", kContentRequest, "&page=3", R"({"code":500})", UM_PAGE_ERROR,
       2, kNoText},
      {"content page 1, no body", kContentRequest, "&page=1", std::nullopt, UM_PAGE_READY, 0,
       kNullList},
      {"content without page, no products", kContentRequest, "", Answer(0, 0), UM_PAGE_READY, 0,
       kNullList},
      {"answer ends at a zero byte", kContentRequest, "", short37 + std::string(1, '\0') + "{",
       UM_PAGE_READY, 1, 37},
      {"any other kind is content", 7, "&page=2", full, UM_PAGE_ITEMS, 0, 100},
  };
  for (const Case& c : cases) {
    PageOutcome outcome = PageOutcomeFor(Catalog(), c.kind, kBase + c.query, c.body);
    EXPECT_EQ(outcome.message, c.message) << c.what;
    EXPECT_EQ(outcome.wParam, static_cast<Nimbo::WPARAM>(c.wParam)) << c.what;
    // An ASSERT inside the loop returns from the whole test, so a missing text ends the remaining
    // cases as well.
    if (c.products == kNoText) {
      EXPECT_EQ(outcome.text, nullptr) << c.what;
    } else if (c.products == kNullList) {
      ASSERT_NE(outcome.text, nullptr) << c.what;
      EXPECT_EQ(*outcome.text, "null\n") << c.what;
    } else {
      ASSERT_NE(outcome.text, nullptr) << c.what;
      EXPECT_EQ(ProductsIn(*outcome.text), static_cast<size_t>(c.products)) << c.what;
    }
  }
}

// The answer passes 20,000,000 bytes, and each intro wraps a closing script tag between two
// 100000-character runs. The test expects a count outcome with all 100 products and a page script
// still over 20,000,000 characters that contains no "</script".
TEST(PageOutcomeFor, HugeAnswersBecomeOneScript) {
  // These are copies of the first 100 sample products, so editing their intros leaves the shared
  // catalogue alone. The result holds pointers into this vector, which therefore must outlive the
  // AnswerJson call.
  std::vector<lumo_demo::SampleProduct> wordy(
      lumo_demo::SampleCatalogue::Instance().Products().begin(),
      lumo_demo::SampleCatalogue::Instance().Products().begin() + 100);
  lumo_demo::QueryResult result;
  result.total = 1200;
  for (lumo_demo::SampleProduct& p : wordy) {
    p.intro = std::string(100000, 'x') + "连衣裙 \"</script>\" " + std::string(100000, 'y');
    result.products.push_back(&p);
  }
  std::string answer = lumo_demo::AnswerJson(result, 1, "http://127.0.0.1:1/pictures/");
  ASSERT_GT(answer.size(), 20'000'000u);

  PageOutcome outcome = PageOutcomeFor(Catalog(), kCountRequest, kBase, answer);
  ASSERT_EQ(outcome.message, UM_PAGE_READY);
  EXPECT_EQ(outcome.wParam, 12u);
  ASSERT_NE(outcome.text, nullptr);
  EXPECT_EQ(ProductsIn(*outcome.text), 100u);
  // ReleaseTextForPosting turns the owned text into the LPARAM a window message would carry, and
  // OnPageReady takes ownership of it back.
  std::wstring script = OnPageReady(outcome.wParam, ReleaseTextForPosting(std::move(outcome.text)));
  EXPECT_GT(script.size(), 20'000'000u);
  EXPECT_EQ(script.find(L"</script"), std::wstring::npos);
}

TEST(PostPageOutcome, WithoutAWindowNothingIsPostedAndTheTextIsFreed) {
  PageOutcome outcome{UM_PAGE_READY, 1, std::make_unique<std::string>("null\n")};
  // A null window makes the post fail with false, and the moved outcome's text is released with
  // it.
  EXPECT_FALSE(PostPageOutcome(nullptr, std::move(outcome)));
}

// The texts of outcomes still queued when the window goes, or posted while it goes, are
// freed by the queue; the leak checker of the sanitizer build finds any that are not.
TEST(PostPageOutcome, TextsQueuedForADestroyedWindowAreFreed) {
  // The backend is installed before any window call, so class registration and window creation run
  // without a display.
  Nimbo::HeadlessBackend::Install();
  Nimbo::WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = Nimbo::DefWindowProcW;
  windowClass.lpszClassName = L"PageOutcomeTarget";
  Nimbo::RegisterClassW(&windowClass);
  auto create = [] {
    return Nimbo::CreateWindowExW(0, L"PageOutcomeTarget", L"", Nimbo::WS_POPUP, 0, 0, 10, 10,
                                  nullptr, nullptr, nullptr, nullptr);
  };
  auto outcome = [] {
    return PageOutcome{UM_PAGE_READY, 1, std::make_unique<std::string>(std::string(1000, 'x'))};
  };

  // This window is destroyed while two outcomes are still in its queue, so their texts can only be
  // released by the queue.
  Nimbo::HWND queued = create();
  ASSERT_TRUE(PostPageOutcome(queued, outcome()));
  // outcome().text is a temporary unique_ptr, so it moves into a new outcome with a different
  // message and wParam.
  ASSERT_TRUE(PostPageOutcome(queued, PageOutcome{UM_PAGE_ITEMS, 0, outcome().text}));
  Nimbo::DestroyWindow(queued);

  Nimbo::HWND racing = create();
  std::atomic<int> posted{0};
  // The worker keeps posting until PostPageOutcome returns false once the window is gone. Waiting
  // for 10 posts first makes the destruction happen while posts may still be arriving.
  std::thread worker([&] {
    while (PostPageOutcome(racing, outcome()))
      ++posted;
  });
  while (posted < 10)
    std::this_thread::yield();
  Nimbo::DestroyWindow(racing);
  worker.join();
  Nimbo::MSG message;
  // This drains what is left in this thread's queue with PM_REMOVE, so every remaining text is
  // released before the test ends and the leak check runs.
  while (Nimbo::PeekMessageW(&message, nullptr, 0, 0, Nimbo::PM_REMOVE)) {
  }
}

}  // namespace
}  // namespace lumo
