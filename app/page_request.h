// Page requests: the product page's catalogue queries, fetched on worker threads and
// answered with one posted message each (app_messages.h). CHaoDanCatalog::RequestPage
// starts them; the window side is in page_scripts.h.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/base/win_types.h"

namespace lumo {

class CHaoDanCatalog;

constexpr int kCountRequest = 1;    // the page count and the first page
constexpr int kContentRequest = 2;  // the page the query names

// One request, owned by the worker that carries it out.
struct PageRequest {
  Nimbo::HWND window = nullptr;  // where the outcome is posted
  int kind = kCountRequest;
  std::wstring query;  // relative query from the page: "<list>?app_key=...&..."
};

// The one message a request ends with.
struct PageOutcome {
  Nimbo::UINT message = 0;
  Nimbo::WPARAM wParam = 0;
  std::unique_ptr<std::string> text;  // page JSON, or none
};

// The page a content request asks for: the leading digits after the first "page=" in
// `url`, 0 without "page=" or without digits.
int PageNumberOf(std::string_view url);

// What a request of `kind` for `url` posts, given the answer's body (none when the
// transfer failed or the body was empty):
// - count: no body -> UM_PAGE_ERROR 0; no page count -> UM_PAGE_READY 0 without text;
//   otherwise UM_PAGE_READY with the page count and the page JSON (of the first page).
// - content for page N: usable -> UM_PAGE_ITEMS with the page JSON when the page holds
//   100 or more products or N > 1, else UM_PAGE_READY 1 with it; not usable ->
//   UM_PAGE_ERROR N - 1 when N > 1, else UM_PAGE_READY 0 with the JSON of no products.
PageOutcome PageOutcomeFor(const CHaoDanCatalog& catalog, int kind, std::string_view url,
                           const std::optional<std::string>& body);

// Posts `outcome` to `window`; when that fails (no window, window gone) its text is freed
// here, and when the queue drops the message later (the window destroyed before it was
// dispatched) the queue frees it. True when posted.
bool PostPageOutcome(Nimbo::HWND window, PageOutcome outcome);

}  // namespace lumo
