// The demo server's products: a fixed, generated catalogue of Chinese coupon products.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo_demo {

struct SampleProduct {
  int index = 0;           // position in the catalogue: the default order
  std::string goodsId;     // 12 decimal digits, unique
  std::string title;       // full title
  std::string shortTitle;  // short title
  std::string sellerId;
  std::string planType;     // "定向" or "营销"
  std::string couponId;     // 32 hexadecimal digits
  std::string couponStart;  // "2024-06-03 00:00:00"
  std::string couponEnd;
  std::string intro;
  int cateId = 0;             // 1 to 11
  double commissionRate = 0;  // percent, in halves
  bool tmall = false;
  double price = 0;      // list price in yuan
  int couponAmount = 0;  // whole yuan, below the price
  int saleNum = 0;       // units sold in the last 30 days
  int dayNum = 0;        // ... today
  int twoHourNum = 0;    // ... in the last two hours
  int dsr = 0;           // shop rating, 46 to 50
  int64_t listedAt = 0;  // seconds since the epoch: newer products sort first
  // The page's filters.
  bool today = false;  // listed today
  bool haitao = false;
  bool juhuasuan = false;
  bool taoqianggou = false;
  bool goldSeller = false;
  bool jiyoujia = false;
  bool yunfeixian = false;

  double LastPrice() const { return price - couponAmount; }
};

// The same products in the same order on every run; at least 1000 of them over the 11
// categories, a few with texts that are hard to embed (quotes, backslashes, "</script>",
// U+2028, emoji).
class SampleCatalogue {
 public:
  static const SampleCatalogue& Instance();

  explicit SampleCatalogue(int productCount);
  SampleCatalogue(const SampleCatalogue&) = delete;
  SampleCatalogue& operator=(const SampleCatalogue&) = delete;

  const std::vector<SampleProduct>& Products() const { return products_; }
  // The product with this id; nothing when there is none.
  const SampleProduct* Find(std::string_view goodsId) const;

 private:
  std::vector<SampleProduct> products_;
};

}  // namespace lumo_demo
