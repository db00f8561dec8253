/*
 * Builds a fixed catalogue of generated products. One splitmix64 stream, seeded with a constant,
 * feeds Generate once per index in index order, drawing category, words, prices, counts, flags and
 * dates from the tables below. A few products then get hand-written awkward texts. Each product
 * takes a varying number of draws from the shared stream, so the catalogue repeats from run to run
 * only while the seed, the tables and the order of every draw stay as they are. Inserting,
 * removing or reordering any draw changes all later products.
 */
#include "tools/demo-server/sample_catalogue.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace lumo_demo {
namespace {

// Size of the catalogue that Instance builds; AddAwkwardTexts needs at least 20 products.
constexpr int kDemoProductCount = 1200;
constexpr uint64_t kSeed = 0x4C756D6F44656D6FULL;
// Every listing time is at or before this value: products listed "today" fall in the 12 hours
// before it, the others 1 to 31 days before it.
constexpr int64_t kNewestListing = 1717171200;  // 2024-05-31 16:00 UTC
constexpr int64_t kDay = 24 * 3600;

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 <= n < bound
  int Below(int bound) { return static_cast<int>(Next() % static_cast<uint64_t>(bound)); }
  // Keeps the top 53 bits of Next and divides by 2^53, so the result lies in [0, 1) and never
  // reaches 1.
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
  bool Chance(double p) { return Unit() < p; }
  template <typename T>
  const T& Pick(const std::vector<T>& list) {
    // The list must not be empty, since Below(0) would take a value modulo zero.
    return list[static_cast<size_t>(Below(static_cast<int>(list.size())))];
  }

 private:
  uint64_t state_;
};

struct Item {
  std::string name;
  double minPrice;  // yuan
  double maxPrice;
};

// One category's word lists: Generate picks one entry from each list uniformly, and id becomes the
// product's cateId.
struct Category {
  int id;
  std::vector<std::string> brands;
  std::vector<std::string> styles;
  std::vector<Item> items;
  std::vector<std::string> extras;
};

// Built on first call and kept for the program's life; the order of the categories and of every
// list inside them is part of the generated output.
const std::vector<Category>& Categories() {
  static const std::vector<Category> categories = {
      {1,
       {"木棉坊", "悦衣阁", "素语", "米兰小镇", "初棠"},
       {"夏季新款", "韩版宽松", "法式复古", "显瘦百搭", "气质通勤", "小清新"},
       {{"连衣裙", 59, 299},
        {"T恤", 29, 99},
        {"衬衫", 49, 199},
        {"半身裙", 39, 159},
        {"牛仔裤", 59, 229},
        {"针织开衫", 69, 259},
        {"卫衣", 59, 199},
        {"阔腿裤", 39, 159},
        {"风衣", 159, 499},
        {"吊带背心", 19, 69}},
       {"女装", "2024新款", "纯棉", "大码", "学生", "修身"}},
      {2,
       {"北岸", "骆驼峰", "青木", "速行者", "简禾"},
       {"潮牌", "宽松", "商务休闲", "冰丝", "加绒加厚", "纯色"},
       {{"短袖T恤", 29, 99},
        {"休闲裤", 59, 199},
        {"夹克", 129, 399},
        {"衬衫", 59, 199},
        {"卫衣", 69, 229},
        {"工装裤", 69, 199},
        {"羽绒服", 199, 799},
        {"POLO衫", 49, 199},
        {"运动套装", 99, 299},
        {"牛仔外套", 99, 299}},
       {"男士", "青年", "春秋款", "2024新款", "大码"}},
      {3,
       {"暖绒", "棉语", "轻氧", "梦蔻"},
       {"无钢圈", "纯棉", "莫代尔", "冰丝无痕", "加厚"},
       {{"文胸套装", 49, 169},
        {"内裤4条装", 29, 79},
        {"睡衣套装", 59, 199},
        {"保暖内衣", 59, 199},
        {"袜子10双装", 19, 49},
        {"家居服", 69, 229},
        {"运动内衣", 39, 129},
        {"打底衫", 29, 89}},
       {"女士", "男士", "舒适透气", "抗菌"}},
      {4,
       {"声悦", "极电", "米立方", "酷能", "小熊猫"},
       {"无线", "快充", "大容量", "智能", "迷你便携", "降噪"},
       {{"蓝牙耳机", 59, 399},
        {"充电宝", 49, 199},
        {"数据线", 9, 39},
        {"电动牙刷", 69, 299},
        {"吹风机", 69, 399},
        {"空气炸锅", 159, 499},
        {"手机壳", 9, 49},
        {"机械键盘", 129, 599},
        {"榨汁杯", 59, 199},
        {"电饭煲", 159, 599},
        {"扫地机器人", 599, 1999},
        {"智能手表", 199, 999}},
       {"2024新款", "官方正品", "学生党", "家用"}},
      {5,
       {"三只熊", "良品汇", "口口香", "味之源", "山里红"},
       {"网红", "整箱", "零食大礼包", "即食", "低脂", "手工"},
       {{"坚果礼盒", 59, 199},
        {"牛肉干", 29, 99},
        {"螺蛳粉", 19, 59},
        {"辣条", 9, 29},
        {"蛋黄酥", 19, 59},
        {"自热火锅", 29, 79},
        {"芒果干", 15, 49},
        {"手撕面包", 15, 39},
        {"挂耳咖啡", 29, 99},
        {"红枣", 19, 69}},
       {"办公室", "早餐", "新鲜", "包邮"}},
      {6,
       {"花间集", "雪肌", "纯萃", "植物说", "澜颜"},
       {"保湿", "控油", "持久不脱色", "美白", "温和", "修护"},
       {{"口红", 59, 299},
        {"粉底液", 89, 399},
        {"防晒霜", 49, 199},
        {"洗面奶", 29, 129},
        {"面膜20片", 39, 159},
        {"洗发水", 29, 99},
        {"身体乳", 39, 129},
        {"卸妆水", 29, 119},
        {"香水", 99, 599},
        {"眼霜", 99, 459}},
       {"女士", "学生", "正品", "旗舰店"}},
      {7,
       {"贝贝乐", "小袋鼠", "童趣园", "安宝"},
       {"超薄透气", "防胀气", "加厚", "宝宝专用", "无添加"},
       {{"纸尿裤", 69, 199},
        {"婴儿湿巾", 19, 59},
        {"奶瓶", 39, 159},
        {"儿童牙刷", 9, 39},
        {"宝宝辅食", 29, 99},
        {"婴儿推车", 299, 1299},
        {"儿童积木", 49, 259},
        {"爬行垫", 59, 299},
        {"儿童水杯", 29, 99}},
       {"新生儿", "婴儿", "儿童", "大包装"}},
      {8,
       {"步履", "拾光", "行者", "简约家", "潮流志"},
       {"百搭", "透气", "轻便", "ins风", "复古", "大容量"},
       {{"运动鞋", 99, 459},
        {"帆布鞋", 49, 199},
        {"双肩包", 59, 299},
        {"斜挎包", 39, 199},
        {"凉鞋", 39, 199},
        {"小白鞋", 69, 299},
        {"钱包", 29, 199},
        {"太阳镜", 39, 299},
        {"项链", 29, 259},
        {"棒球帽", 19, 99}},
       {"男女同款", "情侣", "学生", "2024新款"}},
      {9,
       {"家居宝", "南风", "木语", "悠居", "安睡"},
       {"北欧风", "加厚", "可折叠", "简约", "防滑", "大号"},
       {{"收纳箱", 29, 119},
        {"四件套", 99, 459},
        {"乳胶枕", 59, 299},
        {"懒人沙发", 159, 699},
        {"置物架", 39, 199},
        {"地毯", 59, 399},
        {"窗帘", 49, 299},
        {"床垫", 299, 1599},
        {"台灯", 39, 199},
        {"衣架20个", 15, 49}},
       {"家用", "卧室", "客厅", "宿舍"}},
      {10,
       {"晨光里", "动力派", "驰途", "跃动", "书香"},
       {"加厚", "专业", "便携", "静音", "防滑"},
       {{"笔记本", 9, 39},
        {"中性笔12支", 9, 29},
        {"瑜伽垫", 29, 129},
        {"跳绳", 15, 69},
        {"车载手机支架", 19, 99},
        {"汽车香薰", 29, 129},
        {"羽毛球拍", 59, 399},
        {"书包", 69, 299},
        {"篮球", 49, 259},
        {"车载吸尘器", 69, 259}},
       {"学生", "办公", "健身", "车载"}},
      {11,
       {"喵星人", "绿意", "百洁", "晴雨", "好日子"},
       {"大包装", "加厚", "家用", "便携", "可爱"},
       {{"宠物猫粮", 39, 299},
        {"狗狗玩具", 9, 49},
        {"多肉植物", 9, 59},
        {"雨伞", 19, 99},
        {"保温杯", 39, 159},
        {"抽纸24包", 29, 69},
        {"垃圾袋", 9, 29},
        {"洗衣凝珠", 29, 89},
        {"花瓶", 19, 129},
        {"手机支架", 9, 49}},
       {"实惠装", "包邮", "囤货"}},
  };
  return categories;
}

// Generate draws one selling point and then one promise for each product's intro.
const std::vector<std::string> kSellingPoints = {"品质保障", "工厂直供", "限时特惠",
                                                 "好评如潮", "回购率高", "买贵退差"};
const std::vector<std::string> kPromises = {"7天无理由退换", "顺丰包邮", "运费险保障", "正品保证",
                                            "24小时发货"};

// Formats in UTC through gmtime_r, so the strings do not depend on the machine's time zone; the
// 19-character result fits the 32-byte buffer.
std::string FormatTime(int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

// Takes one draw per digit, so Hex(random, 32) consumes 32 draws of the shared stream.
std::string Hex(Random& random, int digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < digits; ++i)
    text += kHex[random.Below(16)];
  return text;
}

// A price in yuan ending in .9 or .0, low prices more likely.
double Price(Random& random, const Item& item) {
  double u = random.Unit();
  // Squaring u skews prices toward the low end. For T恤 (29 to 99) and u = 0.5, 29 + 70 × 0.25 =
  // 46.5 floors to 46, which becomes 46.9 with 70 percent chance and stays 46 otherwise. Because u
  // < 1, the floor stays below maxPrice.
  double yuan = std::floor(item.minPrice + (item.maxPrice - item.minPrice) * u * u);
  return random.Chance(0.7) ? yuan + 0.9 : std::max(yuan, 1.0);
}

int CouponAmount(Random& random, double price) {
  static const int kAmounts[] = {3, 5, 10, 15, 20, 30, 50, 100};
  std::vector<int> fitting;
  for (int amount : kAmounts) {
    // Keeps only amounts up to 40 percent of the price: a price of 46.9 gives a limit of 18.76,
    // leaving 3, 5, 10 or 15.
    if (amount <= price * 0.4) fitting.push_back(amount);
  }
  // A price under 7.5 fits no amount and gets 1 yuan without taking a draw.
  if (fitting.empty()) return 1;
  return random.Pick(fitting);
}

SampleProduct Generate(int index, Random& random) {
  const Category& category = random.Pick(Categories());
  SampleProduct p;
  p.index = index;
  // Multiplying by a number prime to 10^11 keeps ids unique.
  uint64_t serial = (static_cast<uint64_t>(index) * 2654435761ULL + 12345) % 100000000000ULL;
  p.goodsId = std::to_string(500000000000ULL + serial);
  const std::string& brand = random.Pick(category.brands);
  const std::string& style = random.Pick(category.styles);
  const Item& item = random.Pick(category.items);
  const std::string& extra = random.Pick(category.extras);
  const std::string& secondExtra = random.Pick(category.extras);
  // A second extra equal to the first is dropped instead of repeated, though it still took a draw.
  p.title = brand + style + item.name + " " + extra + (secondExtra == extra ? "" : secondExtra);
  p.shortTitle = random.Chance(0.5) ? brand + item.name : style + item.name;
  p.sellerId = std::to_string(100000000 + random.Below(2000000000));
  p.planType = random.Chance(0.3) ? "定向" : "营销";
  p.couponId = Hex(random, 32);
  p.cateId = category.id;
  // 3 plus 0 to 97, halved, gives 1.5 to 50.0 percent in steps of 0.5.
  p.commissionRate = (3 + random.Below(98)) / 2.0;
  p.tmall = random.Chance(0.4);
  p.price = Price(random, item);
  p.couponAmount = CouponAmount(random, p.price);
  // 10 × 10000^u spreads sales evenly on a log scale from 10 up to just under 100000.
  p.saleNum = static_cast<int>(10 * std::pow(10000.0, random.Unit()));
  // Integer division by 20 to 59, and below by 5 to 14, so products with few sales can show 0 for
  // today and for the last two hours.
  p.dayNum = p.saleNum / (20 + random.Below(40));
  p.twoHourNum = p.dayNum / (5 + random.Below(10));
  p.dsr = 46 + random.Below(5);
  p.today = random.Chance(0.08);
  p.listedAt = p.today ? kNewestListing - random.Below(12 * 3600)
                       : kNewestListing - kDay - random.Below(30 * kDay);
  p.haitao = random.Chance(0.06);
  p.juhuasuan = random.Chance(0.1);
  p.taoqianggou = random.Chance(0.1);
  p.goldSeller = random.Chance(0.15);
  p.jiyoujia = random.Chance(0.05);
  p.yunfeixian = random.Chance(0.5);
  // Rounds listedAt down to 00:00:00 UTC of its day, so the coupon starts on the day the product
  // was listed.
  int64_t couponStart = p.listedAt - p.listedAt % kDay;
  p.couponStart = FormatTime(couponStart);
  // Ends 3 to 30 days after that midnight, one second early: a start day D with Below(28) = 0 ends
  // at D+2 23:59:59.
  p.couponEnd = FormatTime(couponStart + (3 + random.Below(28)) * kDay - 1);
  p.intro = p.shortTitle + "，" + random.Pick(kSellingPoints) + "，" + random.Pick(kPromises);
  return p;
}

// Real shops write such texts too; these make sure every client embeds them safely.
void AddAwkwardTexts(std::vector<SampleProduct>& products) {
  // Overwrites texts at the fixed indices 5, 11 and 17 after generation. Their other fields and
  // all other products keep their drawn values. A catalogue of fewer than 20 products is left
  // unchanged.
  if (products.size() < 20) return;
  products[5].shortTitle = "\"爆款\"快充线 C:\\Type-C";
  products[5].title = "【\"官方\"正品】快充数据线 C:\\Type-C 1米 It's fast";
  products[11].title = "极客印花T恤 </script><script>alert(1)</script> 😀 短袖";
  products[11].shortTitle = "极客T恤 </script> 😀";
  products[11].intro = "第一行\u2028第二行\u2029第三段 😀";
  products[17].shortTitle = "It's 小熊猫吹风机";
  products[17].intro = "第一行\r\n第二行\n'单引号' \\n 不是换行";
}

}  // namespace

// A function-local static, initialised once on first call in a thread-safe way and shared by every
// caller.
const SampleCatalogue& SampleCatalogue::Instance() {
  static const SampleCatalogue catalogue(kDemoProductCount);
  return catalogue;
}

SampleCatalogue::SampleCatalogue(int productCount) {
  // One Random serves the whole loop, so each product continues the stream where the previous
  // product stopped.
  Random random(kSeed);
  products_.reserve(static_cast<size_t>(productCount));
  for (int i = 0; i < productCount; ++i)
    products_.push_back(Generate(i, random));
  AddAwkwardTexts(products_);
}

const SampleProduct* SampleCatalogue::Find(std::string_view goodsId) const {
  // A linear scan comparing whole ids. Ids are distinct, so at most one product matches, and the
  // returned pointer lives as long as the catalogue.
  auto found = std::find_if(products_.begin(), products_.end(),
                            [goodsId](const SampleProduct& p) { return p.goodsId == goodsId; });
  return found == products_.end() ? nullptr : &*found;
}

}  // namespace lumo_demo
