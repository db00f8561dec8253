/*
 * Answers catalogue queries over the sample products and writes the answers as compact JSON.
 * RunQuery takes a base list from ListProducts, keeps the products that Matches accepts, and
 * stable-sorts them when OrderFor knows the sort key. It then cuts out one page and keeps the full
 * match count as total. AnswerJson turns that result into an object with one ProductJson item per
 * product, and ErrorJson writes only a code and a message.
 */
#include "tools/demo-server/catalogue_query.h"

#include <json/json.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>
#include <sstream>

namespace lumo_demo {
namespace {

// The two ranked lists keep at most this many products.
constexpr size_t kTopHourSize = 200;
constexpr size_t kTopDaySize = 400;

using Products = std::vector<const SampleProduct*>;

struct Filter {
  std::string_view name;
  bool SampleProduct::*flag;
};
// Maps a filter name to a product flag that must be true. A requested name missing from this table
// matches no entry and so never rejects a product.
constexpr Filter kFilters[] = {
    {"today", &SampleProduct::today},
    {"is_tmall", &SampleProduct::tmall},
    {"haitao", &SampleProduct::haitao},
    {"juhuasuan", &SampleProduct::juhuasuan},
    {"taoqianggou", &SampleProduct::taoqianggou},
    {"gold_seller", &SampleProduct::goldSeller},
    {"jiyoujia", &SampleProduct::jiyoujia},
    {"yunfeixian", &SampleProduct::yunfeixian},
};

// Orders that sort keys stand for; ties keep the catalogue order.
using Order = std::function<bool(const SampleProduct*, const SampleProduct*)>;

template <typename Key>
Order Descending(Key key) {
  // The comparison is strictly greater, so equal keys stay unordered and stable_sort keeps them in
  // catalogue order.
  return [key](const SampleProduct* a, const SampleProduct* b) { return key(*a) > key(*b); };
}

Order OrderFor(std::string_view sort) {
  if (sort == "new") return Descending([](const SampleProduct& p) { return p.listedAt; });
  if (sort == "price_asc") {
    return [](const SampleProduct* a, const SampleProduct* b) {
      return a->LastPrice() < b->LastPrice();
    };
  }
  if (sort == "two_hour_sale_num") {
    return Descending([](const SampleProduct& p) { return p.twoHourNum; });
  }
  if (sort == "one_day_sale_num")
    return Descending([](const SampleProduct& p) { return p.dayNum; });
  if (sort == "sale_num") return Descending([](const SampleProduct& p) { return p.saleNum; });
  // An unknown or empty sort key yields an empty function, which RunQuery reads as keeping the
  // list order.
  return nullptr;
}

// The products of a list in the list's own order.
Products ListProducts(const SampleCatalogue& catalogue, std::string_view list) {
  Products products;
  for (const SampleProduct& p : catalogue.Products())
    products.push_back(&p);
  // Every list other than the two ranked ones, search included, is the whole catalogue in its own
  // order.
  size_t top = list == "top_hour" ? kTopHourSize : list == "top_day" ? kTopDaySize : 0;
  if (top == 0) return products;
  std::stable_sort(products.begin(), products.end(),
                   OrderFor(list == "top_hour" ? "two_hour_sale_num" : "one_day_sale_num"));
  // A catalogue smaller than the limit is kept whole; for example, 150 products under top_day stay
  // 150.
  products.resize(std::min(top, products.size()));
  return products;
}

bool Matches(const SampleProduct& p, const CatalogueQuery& query) {
  // A category of 0 accepts any category.
  if (query.cateId != 0 && p.cateId != query.cateId) return false;
  // The text must occur as an exact substring of the title or the short title; an empty text
  // accepts every product.
  if (!query.text.empty() && p.title.find(query.text) == std::string::npos &&
      p.shortTitle.find(query.text) == std::string::npos) {
    return false;
  }
  for (const std::string& name : query.filters) {
    for (const Filter& f : kFilters) {
      // Every named filter must hold, not just one of them.
      if (f.name == name && !(p.*f.flag)) return false;
    }
  }
  return true;
}

std::string Fixed2(double x) {
  char text[64];
  auto [end, error] = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, 2);
  // The value is written in fixed form with two decimals, so 12.5 becomes "12.50". A value too
  // long for the 64-character buffer gives "0.00".
  return error == std::errc() ? std::string(text, end) : "0.00";
}

Json::Value ProductJson(const SampleProduct& p, const std::string& pictureBase) {
  Json::Value item(Json::objectValue);
  item["goods_id"] = p.goodsId;
  item["goods_title"] = p.title;
  item["goods_short_title"] = p.shortTitle;
  item["seller_id"] = p.sellerId;
  item["planType"] = p.planType;
  item["commission_rate"] = Fixed2(p.commissionRate);
  item["is_tmall"] = p.tmall ? "1" : "0";
  item["goods_price"] = Fixed2(p.price);
  item["coupon_price"] = Fixed2(p.LastPrice());
  item["goods_sale_num"] = p.saleNum;
  item["day_sale_num"] = p.dayNum;
  item["two_hour_sale_num"] = p.twoHourNum;
  item["dsr"] = std::to_string(p.dsr);
  // The base is joined directly to the goods id and ".jpg", with no separator added.
  item["goods_pic"] = pictureBase + p.goodsId + ".jpg";
  item["coupon_id"] = p.couponId;
  item["coupon_amount"] = std::to_string(p.couponAmount);
  item["coupon_start_time"] = p.couponStart;
  item["coupon_end_time"] = p.couponEnd;
  item["goods_intro"] = p.intro;
  item["goods_cate_id"] = std::to_string(p.cateId);
  return item;
}

std::string Compact(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  // Empty indentation writes a single line, and emitUTF8 keeps non-ASCII text as UTF-8 instead of
  // escapes.
  builder["emitUTF8"] = true;
  return Json::writeString(builder, value);
}

}  // namespace

bool IsCatalogueList(std::string_view name) {
  return name == "search" || name == "top_hour" || name == "top_day";
}

const std::vector<std::string>& FilterNames() {
  // Built once, on first use, in the order of kFilters.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const Filter& f : kFilters)
      list.emplace_back(f.name);
    return list;
  }();
  return names;
}

QueryResult RunQuery(const SampleCatalogue& catalogue, const CatalogueQuery& query) {
  Products matching;
  for (const SampleProduct* p : ListProducts(catalogue, query.list)) {
    if (Matches(*p, query)) matching.push_back(p);
  }
  if (Order order = OrderFor(query.sort)) std::stable_sort(matching.begin(), matching.end(), order);

  QueryResult result;
  result.total = static_cast<int>(matching.size());
  // Pages count from 1, and a page below 1 is read as 1. For example, page 3 starts at index 2 ×
  // kProductsPerPage.
  size_t first = static_cast<size_t>(std::max(query.page, 1) - 1) * kProductsPerPage;
  // A page past the end leaves products empty, while total still counts every match.
  if (first < matching.size()) {
    size_t last = std::min(first + kProductsPerPage, matching.size());
    result.products.assign(matching.begin() + static_cast<std::ptrdiff_t>(first),
                           matching.begin() + static_cast<std::ptrdiff_t>(last));
  }
  return result;
}

std::string AnswerJson(const QueryResult& result, int page, const std::string& pictureBase) {
  Json::Value answer(Json::objectValue);
  answer["code"] = 200;
  answer["msg"] = "ok";
  answer["total"] = result.total;
  // The page is echoed as the caller gave it, even where RunQuery read it as 1.
  answer["page"] = page;
  Json::Value& data = answer["data"] = Json::Value(Json::arrayValue);
  for (const SampleProduct* p : result.products)
    data.append(ProductJson(*p, pictureBase));
  return Compact(answer);
}

std::string ErrorJson(int code, std::string_view message) {
  Json::Value answer(Json::objectValue);
  answer["code"] = code;
  answer["msg"] = std::string(message);
  return Compact(answer);
}

}  // namespace lumo_demo
