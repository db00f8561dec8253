// Queries on the sample catalogue: the lists, search text, category, filters, sort keys
// and pages of the catalogue API, and the JSON answers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/demo-server/sample_catalogue.h"

namespace lumo_demo {

constexpr int kProductsPerPage = 100;

struct CatalogueQuery {
  std::string list = "search";       // "search", "top_hour" or "top_day"
  std::string text;                  // q: part of the title or the short title
  int cateId = 0;                    // 0 = every category
  std::vector<std::string> filters;  // names given as "=1": "today", "is_tmall", ...
  std::string sort;                  // "" (default), "new", "price_asc", "two_hour_sale_num",
                                     // "one_day_sale_num", "sale_num"
  int page = 1;                      // from 1; below 1 means 1
};

struct QueryResult {
  int total = 0;                               // matches over all pages
  std::vector<const SampleProduct*> products;  // the requested page
};

bool IsCatalogueList(std::string_view name);
// The names the "=1" filters go by, in the page's order.
const std::vector<std::string>& FilterNames();

QueryResult RunQuery(const SampleCatalogue& catalogue, const CatalogueQuery& query);

// {"code":200,"msg":"ok","total":N,"page":P,"data":[...]} with the catalogue's member names;
// pictures are addressed as `pictureBase` + goods id + ".jpg".
std::string AnswerJson(const QueryResult& result, int page, const std::string& pictureBase);

// {"code":code,"msg":message}
std::string ErrorJson(int code, std::string_view message);

}  // namespace lumo_demo
