/*
 * Checks the demo server's sample catalogue and the query code that runs over it. The generated
 * catalogue must be large, the same on every build, and cover every category, shop kind and plan
 * type. RunQuery must page, filter, sort and build top lists as the client expects, and AnswerJson
 * output must parse through the real CHaoDanCatalog client. Each product picture must be its own
 * stable JPEG. Every test reads the shared SampleCatalogue::Instance(), so the expected counts are
 * computed from it; only the page size of 100 and the top-list sizes are fixed numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/catalog.h"
#include "tools/demo-server/catalogue_query.h"
#include "tools/demo-server/pictures.h"
#include "tools/demo-server/sample_catalogue.h"

namespace lumo_demo {
namespace {

const SampleCatalogue& Catalogue() {
  return SampleCatalogue::Instance();
}

TEST(SampleCatalogue, CoversEveryCategoryShopAndPlanType) {
  const std::vector<SampleProduct>& products = Catalogue().Products();
  // At least 1000 products, so there are at least ten full pages for the paging tests.
  ASSERT_GE(products.size(), 1000u);
  std::set<int> categories;
  std::set<std::string> ids, planTypes;
  std::set<bool> shops;
  for (const SampleProduct& p : products) {
    categories.insert(p.cateId);
    ids.insert(p.goodsId);
    planTypes.insert(p.planType);
    shops.insert(p.tmall);
    EXPECT_EQ(p.goodsId.size(), 12u);
    EXPECT_GT(p.couponAmount, 0);
    // The coupon must stay below the price, which keeps every after-coupon price positive.
    EXPECT_LT(p.couponAmount, p.price) << p.goodsId;
    EXPECT_FALSE(p.shortTitle.empty());
    EXPECT_GE(p.dsr, 46);
    EXPECT_LE(p.dsr, 50);
  }
  // The categories must be exactly 1 to 11, with none missing and no extra.
  EXPECT_EQ(categories, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(ids.size(), products.size()) << "ids are unique";
  EXPECT_EQ(planTypes, (std::set<std::string>{"定向", "营销"}));
  // Both Tmall and non-Tmall shops must appear.
  EXPECT_EQ(shops.size(), 2u);
}

TEST(SampleCatalogue, IsTheSameOnEveryRun) {
  // A second catalogue of the same size must match element by element, so building depends on
  // nothing that changes between constructions.
  SampleCatalogue again(static_cast<int>(Catalogue().Products().size()));
  for (size_t i = 0; i < again.Products().size(); ++i) {
    const SampleProduct& a = again.Products()[i];
    const SampleProduct& b = Catalogue().Products()[i];
    ASSERT_EQ(a.goodsId, b.goodsId);
    ASSERT_EQ(a.title, b.title);
    ASSERT_EQ(a.price, b.price);
    ASSERT_EQ(a.saleNum, b.saleNum);
  }
  const SampleProduct& first = Catalogue().Products()[0];
  // Find returns a pointer into the shared vector, not a copy, and an unknown id gives nullptr.
  EXPECT_EQ(Catalogue().Find(first.goodsId), &first);
  EXPECT_EQ(Catalogue().Find("1"), nullptr);
}

// With a null change this returns the default query; the lambdas set only the fields a case needs.
CatalogueQuery Query(std::function<void(CatalogueQuery&)> change = nullptr) {
  CatalogueQuery query;
  if (change) change(query);
  return query;
}

TEST(RunQuery, PagesAHundredAtATime) {
  const int count = static_cast<int>(Catalogue().Products().size());
  QueryResult first = RunQuery(Catalogue(), Query());
  EXPECT_EQ(first.total, count);
  ASSERT_EQ(first.products.size(), 100u);
  EXPECT_EQ(first.products[0]->index, 0);

  QueryResult second = RunQuery(Catalogue(), Query([](CatalogueQuery& q) { q.page = 2; }));
  EXPECT_EQ(second.products.at(0)->index, 100);

  // Ceiling division: 1050 products would give 11 pages, and the last would hold 50.
  int lastPage = (count + 99) / 100;
  QueryResult last = RunQuery(Catalogue(), Query([&](CatalogueQuery& q) { q.page = lastPage; }));
  EXPECT_EQ(last.products.size(), static_cast<size_t>(count - (lastPage - 1) * 100));
  for (int page : {lastPage + 1, 0, -3}) {
    QueryResult beyond = RunQuery(Catalogue(), Query([&](CatalogueQuery& q) { q.page = page; }));
    EXPECT_EQ(beyond.total, count);
    // Pages past the end return no products but keep the total, while page 0 and negative pages
    // still return a full 100.
    EXPECT_EQ(beyond.products.size(), page == 0 || page == -3 ? 100u : 0u) << page;
  }
}

TEST(RunQuery, TextCategoryAndFiltersNarrowTheList) {
  struct Case {
    const char* what;
    std::function<void(CatalogueQuery&)> change;
    std::function<bool(const SampleProduct&)> expected;
  };
  // Each case pairs a query change with a predicate, and the expected total is counted by brute
  // force over the catalogue.
  const Case cases[] = {
      {"text", [](CatalogueQuery& q) { q.text = "连衣裙"; },
       [](const SampleProduct& p) {
         return p.title.find("连衣裙") != std::string::npos ||
                p.shortTitle.find("连衣裙") != std::string::npos;
       }},
      {"category", [](CatalogueQuery& q) { q.cateId = 5; },
       [](const SampleProduct& p) { return p.cateId == 5; }},
      {"tmall and today",
       [](CatalogueQuery& q) {
         // Two filters together must match only products that satisfy both.
         q.filters = {"is_tmall", "today"};
       },
       [](const SampleProduct& p) { return p.tmall && p.today; }},
      {"haitao", [](CatalogueQuery& q) { q.filters = {"haitao"}; },
       [](const SampleProduct& p) { return p.haitao; }},
      {"juhuasuan", [](CatalogueQuery& q) { q.filters = {"juhuasuan"}; },
       [](const SampleProduct& p) { return p.juhuasuan; }},
      {"taoqianggou", [](CatalogueQuery& q) { q.filters = {"taoqianggou"}; },
       [](const SampleProduct& p) { return p.taoqianggou; }},
      {"gold_seller", [](CatalogueQuery& q) { q.filters = {"gold_seller"}; },
       [](const SampleProduct& p) { return p.goldSeller; }},
      {"jiyoujia", [](CatalogueQuery& q) { q.filters = {"jiyoujia"}; },
       [](const SampleProduct& p) { return p.jiyoujia; }},
      {"yunfeixian in category 4",
       [](CatalogueQuery& q) {
         q.filters = {"yunfeixian"};
         q.cateId = 4;
       },
       [](const SampleProduct& p) { return p.yunfeixian && p.cateId == 4; }},
      {"awkward text", [](CatalogueQuery& q) { q.text = "</script>"; },
       [](const SampleProduct& p) { return p.title.find("</script>") != std::string::npos; }},
  };
  for (const Case& c : cases) {
    CatalogueQuery query = Query(c.change);
    // Only page 1 is fetched, so the predicate is checked on that page while total covers the
    // whole match.
    query.page = 1;
    int expected = static_cast<int>(
        std::count_if(Catalogue().Products().begin(), Catalogue().Products().end(), c.expected));
    QueryResult result = RunQuery(Catalogue(), query);
    // A case matching nothing would pass trivially, so each case must match something.
    EXPECT_GT(expected, 0) << c.what;
    EXPECT_EQ(result.total, expected) << c.what;
    for (const SampleProduct* p : result.products)
      EXPECT_TRUE(c.expected(*p)) << c.what;
  }
}

TEST(RunQuery, SortKeysOrderTheWholeList) {
  struct Case {
    const char* sort;
    std::function<bool(const SampleProduct&, const SampleProduct&)> inOrder;
  };
  // The comparisons allow ties (<= and >=); an empty or unknown sort key keeps catalogue order.
  const Case cases[] = {
      {"", [](auto& a, auto& b) { return a.index < b.index; }},
      {"unknown", [](auto& a, auto& b) { return a.index < b.index; }},
      {"new", [](auto& a, auto& b) { return a.listedAt >= b.listedAt; }},
      {"price_asc", [](auto& a, auto& b) { return a.LastPrice() <= b.LastPrice(); }},
      {"two_hour_sale_num", [](auto& a, auto& b) { return a.twoHourNum >= b.twoHourNum; }},
      {"one_day_sale_num", [](auto& a, auto& b) { return a.dayNum >= b.dayNum; }},
      {"sale_num", [](auto& a, auto& b) { return a.saleNum >= b.saleNum; }},
  };
  for (const Case& c : cases) {
    std::vector<const SampleProduct*> all;
    // Twelve pages must cover the whole catalogue, and the size assertion below fails if it holds
    // more than 1200.
    for (int page = 1; page <= 12; ++page) {
      QueryResult result = RunQuery(Catalogue(), Query([&](CatalogueQuery& q) {
                                      q.sort = c.sort;
                                      q.page = page;
                                    }));
      all.insert(all.end(), result.products.begin(), result.products.end());
    }
    ASSERT_EQ(all.size(), Catalogue().Products().size()) << c.sort;
    for (size_t i = 1; i < all.size(); ++i) {
      ASSERT_TRUE(c.inOrder(*all[i - 1], *all[i])) << c.sort << " at " << i;
    }
  }
}

TEST(RunQuery, TopListsHoldTheBestSellersInTheirOrder) {
  QueryResult hour = RunQuery(Catalogue(), Query([](CatalogueQuery& q) { q.list = "top_hour"; }));
  QueryResult day = RunQuery(Catalogue(), Query([](CatalogueQuery& q) { q.list = "top_day"; }));
  // The hour list holds 200 products and the day list 400, each ordered by its own sales count.
  EXPECT_EQ(hour.total, 200);
  EXPECT_EQ(day.total, 400);
  for (size_t i = 1; i < hour.products.size(); ++i) {
    EXPECT_GE(hour.products[i - 1]->twoHourNum, hour.products[i]->twoHourNum);
  }
  for (size_t i = 1; i < day.products.size(); ++i) {
    EXPECT_GE(day.products[i - 1]->dayNum, day.products[i]->dayNum);
  }
  EXPECT_TRUE(IsCatalogueList("top_hour"));
  // Only known list names count as catalogue lists.
  EXPECT_FALSE(IsCatalogueList("top_week"));
}

TEST(AnswerJson, IsWhatTheClientReads) {
  QueryResult result = RunQuery(Catalogue(), Query());
  // Port 1 is never contacted; the URL only has to appear in the parsed picture links.
  std::string answer = AnswerJson(result, 1, "http://127.0.0.1:1/pictures/");
  lumo::CHaoDanCatalog client("mm_1_2_3", "http://127.0.0.1:1/api/v1/");
  std::vector<lumo::Product> products;
  int pageCount = 0;
  ASSERT_TRUE(client.ParseAnswer(answer, products, pageCount));
  // Twelve pages of 100 means the catalogue holds between 1101 and 1200 products.
  EXPECT_EQ(pageCount, 12);
  ASSERT_EQ(products.size(), 100u);
  const SampleProduct& sample = *result.products[0];
  const lumo::Product& read = products[0];
  EXPECT_EQ(read.itemId, sample.goodsId);
  EXPECT_EQ(read.title, sample.title);
  EXPECT_EQ(read.shortTitle, sample.shortTitle);
  EXPECT_DOUBLE_EQ(read.price, sample.price);
  EXPECT_EQ(read.amount, sample.couponAmount);
  // The client reads shop type 2 for Tmall and 1 otherwise.
  EXPECT_EQ(read.shopType, sample.tmall ? 2 : 1);
  EXPECT_EQ(read.cateId, sample.cateId);
  EXPECT_EQ(read.picUrl, "http://127.0.0.1:1/pictures/" + sample.goodsId + ".jpg");

  EXPECT_EQ(ErrorJson(10001, "invalid app_key"), R"({"code":10001,"msg":"invalid app_key"})");
}

TEST(ProductPicture, IsAJpegOfItsOwn) {
  const std::vector<SampleProduct>& products = Catalogue().Products();
  std::string a = ProductPictureJpeg(products[0]);
  std::string b = ProductPictureJpeg(products[1]);
  ASSERT_GT(a.size(), 1000u);
  // Every JPEG starts with the bytes FF D8 FF.
  EXPECT_EQ(a.substr(0, 3), "\xFF\xD8\xFF");
  EXPECT_NE(a, b);
  // Building the same product's picture again gives the same bytes.
  EXPECT_EQ(a, ProductPictureJpeg(products[0]));
}

}  // namespace
}  // namespace lumo_demo
