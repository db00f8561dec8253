// Lumo's entry point. The skinned window is not built yet: until it is, the program
// checks what it has so far (settings, embedded skin, the catalogue) and says so.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/catalog.h"
#include "app/curl_global.h"
#include "app/http.h"
#include "app/settings.h"
#include "ui/platform/module_resources.h"

namespace {

// Fetches the page's first query (all products) and lists a few of them.
void ShowFirstCataloguePage(const lumo::Settings& settings) {
  const lumo::CHaoDanCatalog& catalog = lumo::CHaoDanCatalog::Instance();
  std::string url = catalog.CatalogueUrl() + "search?app_key=" + settings.catalogueAppKey;
  std::optional<std::string> body = lumo::HttpGetText(url, nullptr, 0);
  std::vector<lumo::Product> products;
  int pageCount = 0;
  if (!body) {
    std::printf("catalogue:      not reachable\n");
    return;
  }
  if (!catalog.ParseAnswer(*body, products, pageCount)) {
    std::printf("catalogue:      answered without products\n");
    return;
  }
  std::printf("first page:     %zu products of %d pages\n", products.size(), pageCount);
  for (size_t i = 0; i < products.size() && i < 5; ++i) {
    const lumo::Product& p = products[i];
    std::printf("  %s  ¥%s (券后 ¥%s)\n", p.shortTitle.c_str(), lumo::FormatAmount(p.price).c_str(),
                lumo::FormatAmount(p.lastPrice).c_str());
  }
}

}  // namespace

int main() {
  lumo::EnsureCurlGlobalInit();
  const lumo::Settings& settings = lumo::AppSettings();
  Nimbo::ModuleResource skin =
      Nimbo::FindModuleResource(Nimbo::GetModuleHandle(), L"IDR_ZIPRES", L"ZIPRES");
  std::printf("Lumo v1.0 — the main window is not built yet.\n");
  std::printf("settings file:  %s\n", lumo::SettingsFilePath().c_str());
  std::printf("catalogue:      %s\n", settings.catalogueUrl.c_str());
  std::printf("share tokens:   %s\n", settings.topGatewayUrl.c_str());
  std::printf("picture cache:  %s\n", settings.pictureCache.c_str());
  std::printf("skin zip:       %zu bytes embedded\n", skin.size);
  ShowFirstCataloguePage(settings);
  return skin ? 0 : 1;
}
