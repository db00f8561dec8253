// Catalogue answers on their way to the product page: the answer read into products,
// the page JSON and links made from them, and the script the window runs for the
// outcome. The first byte picks a count or a content request, the second its page.
// Every amount in the page JSON must be a finite decimal the page can read.
#include <json/json.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_messages.h"
#include "app/catalog.h"
#include "app/json_text.h"
#include "app/page_request.h"
#include "app/page_scripts.h"
#include "fuzz/fuzz_input.h"

namespace {

const lumo::CHaoDanCatalog& Catalog() {
  static const lumo::CHaoDanCatalog catalog("mm_1_2_3", "http://127.0.0.1:1/api/v1/");
  return catalog;
}

// The page JSON members the page reads as numbers from text.
constexpr const char* kAmountKeys[] = {"commissionRate", "price",   "dsr",
                                       "lastPrice",      "yongjin", "zhekou"};

void CheckAmounts(const std::string& pageJson) {
  Json::Value root;
  if (!lumo::ParseJsonText(pageJson, root)) {
    std::fprintf(stderr, "page JSON is not JSON: %s\n", pageJson.c_str());
    std::abort();
  }
  if (!root.isArray()) return;
  for (const Json::Value& item : root) {
    for (const char* key : kAmountKeys) {
      const std::string text = item[key].asString();
      char* end = nullptr;
      const double amount = std::strtod(text.c_str(), &end);
      if (text.empty() || *end != '\0' || !std::isfinite(amount)) {
        std::fprintf(stderr, "page JSON amount %s is \"%s\"\n", key, text.c_str());
        std::abort();
      }
    }
  }
}

std::wstring ScriptFor(lumo::PageOutcome outcome) {
  const Nimbo::LPARAM text = lumo::ReleaseTextForPosting(std::move(outcome.text));
  switch (outcome.message) {
    case lumo::UM_PAGE_READY:
      return lumo::OnPageReady(outcome.wParam, text);
    case lumo::UM_PAGE_ITEMS:
      return lumo::OnPageItems(text);
    default:
      lumo::TakePostedText(text);
      return lumo::OnPageError(outcome.wParam);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumo::fuzz::FuzzInput input(data, size);
  const uint8_t choice = input.TakeByte();
  const int kind = (choice & 1) != 0 ? lumo::kCountRequest : lumo::kContentRequest;
  const std::string url =
      "http://127.0.0.1:1/api/v1/search?page=" + std::to_string(input.TakeByte());
  std::optional<std::string> body;
  if ((choice & 2) == 0) body = std::string(input.Rest());
  ScriptFor(lumo::PageOutcomeFor(Catalog(), kind, url, body));

  std::vector<lumo::Product> products;
  int pageCount = 0;
  if (Catalog().ParseAnswer(input.Rest(), products, pageCount))
    CheckAmounts(Catalog().BuildPageJson(products));
  return 0;
}
