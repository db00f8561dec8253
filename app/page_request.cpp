#include "app/page_request.h"

#include <limits>
#include <memory>
#include <vector>

#include "app/app_messages.h"
#include "app/catalog.h"
#include "app/http.h"
#include "app/log.h"
#include "app/page_scripts.h"
#include "ui/base/text_encoding.h"
#include "ui/platform/threads.h"
#include "ui/platform/window_api.h"

namespace lumo {
namespace {

constexpr size_t kFullPage = 100;

PageOutcome Outcome(Nimbo::UINT message, int wParam, std::unique_ptr<std::string> text = nullptr) {
  return PageOutcome{message, static_cast<Nimbo::WPARAM>(wParam), std::move(text)};
}

// The answer as the reader sees it: text up to its first zero byte.
std::string_view AnswerText(const std::string& body) {
  return std::string_view(body).substr(0, body.find('\0'));
}

PageOutcome CountOutcome(const CHaoDanCatalog& catalog, const std::optional<std::string>& body) {
  if (!body) return Outcome(UM_PAGE_ERROR, 0);
  std::vector<Product> products;
  int pageCount = 0;
  catalog.ParseAnswer(AnswerText(*body), products, pageCount);
  // A negative count (a negative total) is no page count either.
  if (pageCount <= 0) return Outcome(UM_PAGE_READY, 0);
  return Outcome(UM_PAGE_READY, pageCount,
                 std::make_unique<std::string>(catalog.BuildPageJson(products)));
}

PageOutcome ContentOutcome(const CHaoDanCatalog& catalog, std::string_view url,
                           const std::optional<std::string>& body) {
  int page = PageNumberOf(url);
  std::vector<Product> products;
  int pageCount = 0;
  bool ok = body && catalog.ParseAnswer(AnswerText(*body), products, pageCount);
  if (ok) {
    auto text = std::make_unique<std::string>(catalog.BuildPageJson(products));
    if (products.size() >= kFullPage || page > 1) return Outcome(UM_PAGE_ITEMS, 0, std::move(text));
    // A first page of fewer than 100 products is a result of exactly one page.
    return Outcome(UM_PAGE_READY, 1, std::move(text));
  }
  if (page > 1) return Outcome(UM_PAGE_ERROR, page - 1);
  return Outcome(UM_PAGE_READY, 0, std::make_unique<std::string>(catalog.BuildPageJson({})));
}

// The state the page is about to show, as a log line.
void LogPageState(const PageOutcome& outcome) {
  const auto count = std::to_string(outcome.wParam);
  switch (outcome.message) {
    case UM_PAGE_READY:
      Log(LogLevel::kInfo, outcome.wParam == 0 ? std::string("page state: no products")
                                               : "page state: ready, " + count + " page(s)");
      return;
    case UM_PAGE_ITEMS:
      Log(LogLevel::kInfo, "page state: more products");
      return;
    case UM_PAGE_ERROR:
      Log(LogLevel::kWarn, "page state: error after page " + count);
      return;
    default:
      return;
  }
}

// A page text whose message the queue dropped undelivered (its window went first).
void FreeDroppedText(Nimbo::UINT, Nimbo::WPARAM, Nimbo::LPARAM lParam) {
  TakePostedText(lParam);
}

void RegisterDroppedTextRelease() {
  [[maybe_unused]] static const bool registered = [] {
    Nimbo::SetPostedMessageRelease(UM_PAGE_READY, FreeDroppedText);
    Nimbo::SetPostedMessageRelease(UM_PAGE_ITEMS, FreeDroppedText);
    return true;
  }();
}

}  // namespace

int PageNumberOf(std::string_view url) {
  size_t at = url.find("page=");
  if (at == std::string_view::npos) return 0;
  int page = 0;
  for (char c : url.substr(at + 5)) {
    if (c < '0' || c > '9') break;
    int digit = c - '0';
    if (page > (std::numeric_limits<int>::max() - digit) / 10)
      return std::numeric_limits<int>::max();
    page = page * 10 + digit;
  }
  return page;
}

PageOutcome PageOutcomeFor(const CHaoDanCatalog& catalog, int kind, std::string_view url,
                           const std::optional<std::string>& body) {
  if (kind == kCountRequest) return CountOutcome(catalog, body);
  return ContentOutcome(catalog, url, body);
}

bool PostPageOutcome(Nimbo::HWND window, PageOutcome outcome) {
  // A null window would post to this worker's own queue, which nobody reads.
  if (window == nullptr) return false;
  LogPageState(outcome);
  RegisterDroppedTextRelease();
  Nimbo::LPARAM text = ReleaseTextForPosting(std::move(outcome.text));
  if (Nimbo::PostMessageW(window, outcome.message, outcome.wParam, text)) return true;
  TakePostedText(text);  // not posted: still ours, freed here
  return false;
}

void CHaoDanCatalog::RequestPage(Nimbo::HWND window, std::wstring_view query, int kind) const {
  auto request = std::make_unique<PageRequest>();
  request->window = window;
  request->kind = kind == kCountRequest ? kCountRequest : kContentRequest;
  request->query = query;
  int requestKind = request->kind;
  // std::function needs a copyable callable: the worker takes the request from a shared slot.
  auto slot = std::make_shared<std::unique_ptr<PageRequest>>(std::move(request));
  if (!Nimbo::StartWorkerThread([this, slot] { RunPageRequest(std::move(*slot)); })) {
    // No thread to fetch with: answer as a request whose transfer failed.
    std::string url = catalogueUrl_ + Nimbo::WideToUtf8(query);
    PostPageOutcome(window, PageOutcomeFor(*this, requestKind, url, std::nullopt));
  }
}

void CHaoDanCatalog::RunPageRequest(std::unique_ptr<PageRequest> request) const {
  std::string url = catalogueUrl_ + Nimbo::WideToUtf8(request->query);
  std::string lastModified;
  std::optional<std::string> body = HttpGetText(url, &lastModified, 0);
  PostPageOutcome(request->window, PageOutcomeFor(*this, request->kind, url, body));
}

}  // namespace lumo
