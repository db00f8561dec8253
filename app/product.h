// One catalogue item, as read from a catalogue answer and handed to the product page.
#pragma once

#include <cstdint>
#include <string>

namespace lumo {

// Text members hold UTF-8 exactly as the catalogue sent it; they are named after the page
// JSON keys that carry them. A default record has empty texts and zero numbers. Records
// are plain values, copied freely between threads.
struct Product {
  std::string itemId;      // shop item id; also the picture cache file name
  std::string title;       // full title
  std::string shortTitle;  // the title the page and the copy text show
  std::string sellerId;
  std::string planType;            // commission plan, e.g. "定向" or "营销"
  double commissionRate = 0;       // percent
  int32_t shopType = 0;            // 1 = Taobao shop, 2 = Tmall shop
  double price = 0;                // list price in yuan, before the coupon
  int32_t saleNum = 0;             // units sold
  double dsr = 0;                  // shop rating (a whole number)
  std::string picUrl;              // product picture
  std::string activityId;          // coupon activity id
  int32_t amount = 0;              // coupon value in whole yuan
  std::string effectiveStartTime;  // coupon validity, as the catalogue wrote it
  std::string effectiveEndTime;
  std::string intro;
  double lastPrice = 0;  // price after the coupon
  int32_t cateId = 0;    // catalogue category; kept, never passed on
};

}  // namespace lumo
