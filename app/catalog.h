// The catalogue side of the application: reading catalogue answers into products,
// writing the page JSON the product page shows, and the coupon and item links.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/product.h"
#include "ui/base/win_types.h"

namespace lumo {

struct PageRequest;

// `x` with two decimals, trailing zeros and then a trailing point removed: 12.5 -> "12.5",
// 12 -> "12", 9.999 -> "10". Independent of the C locale. Infinity and NaN give "0".
std::string FormatAmount(double x);

// The process-wide application object: the affiliate PID that goes into every link and
// the catalogue the page's queries are sent to. Page requests run on it (page_request.h)
// and so do the product actions.
class CHaoDanCatalog {
 public:
  // `pid` goes into coupon and item links; `catalogueUrl` is the base the page's relative
  // queries are appended to.
  CHaoDanCatalog(std::string pid, std::string catalogueUrl);
  CHaoDanCatalog(const CHaoDanCatalog&) = delete;
  CHaoDanCatalog& operator=(const CHaoDanCatalog&) = delete;

  // The object built from the settings (affiliate_pid, catalogue_url) on first use; it
  // lives until the process ends.
  static CHaoDanCatalog& Instance();

  const std::string& Pid() const { return pid_; }
  const std::string& CatalogueUrl() const { return catalogueUrl_; }

  // --- Answers and page JSON ---

  // Reads a catalogue answer ({"code":200,"total":N,"data":[...]}) and appends one record
  // per usable element among the first 100 of "data" (one page) to `products`; the rest
  // of "data" is never built (catalogue_answer.h). `pageCount` becomes ceil(total / 100) once
  // code and data are valid, before anything else is checked. True only when at least one
  // record was appended. An element that is not an object, or whose numeric member is
  // absent or not a number, is skipped; the rest of the page is still read.
  bool ParseAnswer(std::string_view answer, std::vector<Product>& products, int& pageCount) const;

  // The product list for the page: a compact JSON array of objects with sorted keys and
  // UTF-8 written as is, followed by a line feed; "null\n" for an empty list.
  std::string BuildPageJson(const std::vector<Product>& products) const;

  // --- Links (parameters URL-encoded) ---

  // https://<coupon landing host>/coupon/edetail?activityId=..&itemId=..&pid=.. plus
  // "&dx=1" for the plan type "定向" and "&mt=1" for any other.
  std::string BuildCouponLink(const Product& p) const;
  // https://<Tmall or Taobao item host>/item.htm?id=..&pid=.., Tmall for shop type 2.
  std::string BuildItemLink(const Product& p) const;

  // --- Page requests (page_request.cpp) ---

  // Fetches base URL + `query` on a detached worker thread and posts exactly one of
  // UM_PAGE_READY / UM_PAGE_ITEMS / UM_PAGE_ERROR to `window`. `kind` 1 asks for the page
  // count and the first page, anything else for the page the query names. Returns at once.
  // The catalogue must outlive its requests (Instance() does).
  void RequestPage(Nimbo::HWND window, std::wstring_view query, int kind) const;

  // The worker body: runs `request` to its end on the calling thread.
  void RunPageRequest(std::unique_ptr<PageRequest> request) const;

  // --- Product actions (product_actions.cpp) ---
  // `message` is the page's product message {"list": {...}} in UTF-8; the answers are the
  // texts of product_actions.h.

  // Opens the product's coupon link with the desktop's default handler.
  // kGetCouponDoneText, kLinkNotOpenedText when the desktop took no link, or
  // kParseErrorText (and nothing opened) for a bad message.
  std::string GetCoupon(std::string_view message) const;
  // The same, answering kBuyDoneText.
  std::string Buy(std::string_view message) const;
  // Starts RunCopy's work on a detached worker and answers kCopyStartedText before the copy is
  // made; kParseErrorText, and nothing else happens, for a bad message. The catalogue must
  // outlive its copies (Instance() does).
  std::string CopyProduct(Nimbo::HWND window, std::string_view message) const;
  // The copy worker body: downloads the picture into the picture cache, asks for a share
  // token and puts the advertisement on the clipboard in every form (share_clipboard.h);
  // a picture that cannot be saved leaves it out (text only). Posts UM_COPY_DONE with its
  // report (share_report.h) to `window` in every case.
  void RunCopy(Nimbo::HWND window, const Product& product) const;
  // Starts a worker that draws the product's share poster (share_poster.h), saves it in
  // posters/ beside the picture cache and puts it on the clipboard as a PNG picture with
  // the advertisement's text forms; answers kPosterStartedText at once, kParseErrorText
  // for a bad message. Reports with UM_COPY_DONE.
  std::string MakeSharePoster(Nimbo::HWND window, std::string_view message) const;
  // `message` is {"list": [products...]}: copies them as one advertisement, in order, on
  // a worker; answers kSelectionStartedText at once, kParseErrorText for a bad message.
  // Reports with UM_COPY_DONE and the number of products.
  std::string CopySelection(Nimbo::HWND window, std::string_view message) const;

 private:
  std::string pid_;
  std::string catalogueUrl_;
};

}  // namespace lumo
