#include "app/catalog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/catalogue_answer.h"
#include "app/settings.h"

namespace lumo {
namespace {

constexpr std::string_view kCouponHost = "uland.taobao.com";
constexpr std::string_view kTaobaoItemHost = "item.taobao.com";
constexpr std::string_view kTmallItemHost = "detail.tmall.com";
constexpr int64_t kProductsPerPage = 100;

// The element members a product is read from: texts first, then numbers.
struct TextMember {
  std::string_view key;
  std::string Product::*member;
};
constexpr TextMember kTextMembers[] = {
    {"goods_id", &Product::itemId},
    {"goods_title", &Product::title},
    {"goods_short_title", &Product::shortTitle},
    {"seller_id", &Product::sellerId},
    {"planType", &Product::planType},
    {"goods_pic", &Product::picUrl},
    {"coupon_id", &Product::activityId},
    {"coupon_start_time", &Product::effectiveStartTime},
    {"coupon_end_time", &Product::effectiveEndTime},
    {"goods_intro", &Product::intro},
};
constexpr std::string_view kNumberMembers[] = {
    "commission_rate", "is_tmall",      "goods_price", "goods_sale_num", "dsr",
    "coupon_amount",   "goods_cate_id",
};
constexpr std::array<std::string_view, std::size(kTextMembers) + std::size(kNumberMembers)>
    kMemberKeys = [] {
      std::array<std::string_view, std::size(kTextMembers) + std::size(kNumberMembers)> keys{};
      size_t i = 0;
      for (const TextMember& text : kTextMembers)
        keys[i++] = text.key;
      for (std::string_view number : kNumberMembers)
        keys[i++] = number;
      return keys;
    }();

const std::optional<AnswerMember>& Member(const AnswerElement& element, std::string_view key) {
  size_t at = std::find(kMemberKeys.begin(), kMemberKeys.end(), key) - kMemberKeys.begin();
  return element.members.at(at);
}

// A member as text, the way the catalogue's strings and numbers read: absent or null is
// empty text, a number its decimal text. An object or array has no text.
std::optional<std::string> MemberText(const AnswerElement& element, std::string_view key) {
  const std::optional<AnswerMember>& value = Member(element, key);
  if (!value) return std::string();
  if (value->composite) return std::nullopt;
  return value->text;
}

// The text after leading white space (as isspace has it in the C locale) and one "+".
std::string_view NumberStart(std::string_view text) {
  size_t start = text.find_first_not_of(" \t\n\v\f\r");
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

// The decimal number at the start of `text`, trailing characters ignored. Nothing when
// there is none, or when it is out of range or not finite.
std::optional<double> LeadingDouble(std::string_view text) {
  text = NumberStart(text);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int32_t> LeadingInt32(std::string_view text) {
  text = NumberStart(text);
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  return value;
}

// Reads one element of "data". Nothing when it is not an object, when a text member is an
// object or array, or when a numeric member is absent or does not start with a number.
std::optional<Product> ReadProduct(const AnswerElement& element) {
  if (!element.isObject) return std::nullopt;

  Product product;
  for (const TextMember& text : kTextMembers) {
    std::optional<std::string> value = MemberText(element, text.key);
    if (!value) return std::nullopt;
    product.*text.member = std::move(*value);
  }

  auto number = [&element](std::string_view key) -> std::optional<std::string> {
    std::optional<std::string> text = MemberText(element, key);
    if (text && text->empty()) return std::nullopt;  // absent or null
    return text;
  };
  auto real = [&number](std::string_view key) -> std::optional<double> {
    std::optional<std::string> text = number(key);
    return text ? LeadingDouble(*text) : std::nullopt;
  };
  auto integer = [&number](std::string_view key) -> std::optional<int32_t> {
    std::optional<std::string> text = number(key);
    return text ? LeadingInt32(*text) : std::nullopt;
  };

  std::optional<double> commissionRate = real("commission_rate");
  std::optional<int32_t> isTmall = integer("is_tmall");
  std::optional<double> price = real("goods_price");
  std::optional<int32_t> saleNum = integer("goods_sale_num");
  std::optional<int32_t> dsr = integer("dsr");
  std::optional<int32_t> amount = integer("coupon_amount");
  std::optional<int32_t> cateId = integer("goods_cate_id");
  if (!commissionRate || !isTmall || *isTmall == std::numeric_limits<int32_t>::max() || !price ||
      !saleNum || !dsr || !amount || !cateId) {
    return std::nullopt;
  }
  product.commissionRate = *commissionRate;
  product.shopType = *isTmall + 1;
  product.price = *price;
  product.saleNum = *saleNum;
  product.dsr = *dsr;
  product.amount = *amount;
  product.cateId = *cateId;
  product.lastPrice = product.price - product.amount;
  return product;
}

// ceil(total / 100) of the answer's "total"; a missing or non-numeric total counts as 0.
int PageCountOf(std::optional<double> total) {
  if (!total) return 0;
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  auto products = static_cast<int64_t>(std::clamp(*total, kMin, kMax));
  return static_cast<int>((products + kProductsPerPage - 1) / kProductsPerPage);
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0xF];
    }
  }
  return encoded;
}

// One object of the page JSON, written member by member into the text and closed when it
// goes. Texts keep their UTF-8 as it is; quotes, backslashes and control characters are
// escaped.
class PageJsonObject {
 public:
  explicit PageJsonObject(std::string& out) : out_(out) { out_ += '{'; }
  ~PageJsonObject() { out_.back() = '}'; }
  PageJsonObject(const PageJsonObject&) = delete;
  PageJsonObject& operator=(const PageJsonObject&) = delete;

  void Text(std::string_view key, std::string_view text) {
    Key(key);
    out_ += '"';
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      auto c = static_cast<unsigned char>(text[i]);
      if (c >= 0x20 && c != '"' && c != '\\') continue;
      out_.append(text, plain, i - plain);
      plain = i + 1;
      AppendEscape(c);
    }
    out_.append(text, plain);
    out_ += "\",";
  }

  void Number(std::string_view key, int32_t number) {
    Key(key);
    out_ += std::to_string(number);
    out_ += ',';
  }

 private:
  void Key(std::string_view key) {
    out_ += '"';
    out_ += key;
    out_ += "\":";
  }

  void AppendEscape(unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\b':
        out_ += "\\b";
        break;
      case '\f':
        out_ += "\\f";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      default:
        out_ += "\\u00";
        out_ += kHex[c >> 4];
        out_ += kHex[c & 0xF];
    }
  }

  std::string& out_;
};

}  // namespace

std::string FormatAmount(double x) {
  // The page reads these texts as numbers, and "inf" or "nan" is none.
  if (!std::isfinite(x)) return "0";
  char buffer[400];  // enough for any finite double in fixed notation
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 2);
  if (error != std::errc()) return "0";
  std::string text(buffer, end);
  while (!text.empty() && text.back() == '0')
    text.pop_back();
  while (!text.empty() && text.back() == '.')
    text.pop_back();
  return text;
}

CHaoDanCatalog::CHaoDanCatalog(std::string pid, std::string catalogueUrl)
    : pid_(std::move(pid)), catalogueUrl_(std::move(catalogueUrl)) {}

CHaoDanCatalog& CHaoDanCatalog::Instance() {
  // Never destroyed: detached page and copy workers may still use it while exit() runs
  // the destructors of statics.
  static CHaoDanCatalog& catalog =
      *new CHaoDanCatalog(AppSettings().affiliatePid, AppSettings().catalogueUrl);
  return catalog;
}

bool CHaoDanCatalog::ParseAnswer(std::string_view answer, std::vector<Product>& products,
                                 int& pageCount) const {
  // One page is all the page shows; reading no more keeps an answer of thousands of
  // elements as cheap as one of a page.
  std::optional<CatalogueAnswer> read = ReadCatalogueAnswer(answer, kMemberKeys, kProductsPerPage);
  if (!read || read->code != 200.0 || !read->dataIsArray) return false;

  pageCount = PageCountOf(read->total);
  if (pageCount <= 0 || read->elements.empty()) return false;

  size_t before = products.size();
  for (const AnswerElement& element : read->elements) {
    if (std::optional<Product> product = ReadProduct(element)) {
      products.push_back(std::move(*product));
    }
  }
  return products.size() > before;
}

std::string CHaoDanCatalog::BuildPageJson(const std::vector<Product>& products) const {
  if (products.empty()) return "null\n";

  // Written straight as text, members in the byte order of their keys: a page of products
  // is read once by the page, so no tree is built for it.
  std::string json;
  json.reserve(products.size() * 1024);
  json += '[';
  for (const Product& p : products) {
    {
      PageJsonObject item(json);
      item.Text("activityId", p.activityId);
      item.Number("amount", p.amount);
      item.Text("commissionRate", FormatAmount(p.commissionRate));
      item.Text("couponUrl", BuildCouponLink(p));
      item.Text("dsr", FormatAmount(p.dsr));
      item.Text("effectiveEndTime", p.effectiveEndTime);
      item.Text("effectiveStartTime", p.effectiveStartTime);
      item.Text("intro", p.intro);
      item.Text("itemId", p.itemId);
      item.Text("lastPrice", FormatAmount(p.lastPrice));
      item.Text("picUrl", p.picUrl);
      item.Text("planType", p.planType);
      item.Text("price", FormatAmount(p.price));
      item.Text("productUrl", BuildItemLink(p));
      item.Number("saleNum", p.saleNum);
      item.Text("sellerId", p.sellerId);
      item.Number("shopType", p.shopType);
      item.Text("shortTitle", p.shortTitle);
      item.Text("title", p.title);
      item.Text("yongjin", FormatAmount(p.lastPrice * p.commissionRate / 100));
      // A list price of 0 has no discount ratio, and huge prices overflow: "0" for both.
      item.Text("zhekou",
                p.price == 0 ? std::string("0") : FormatAmount(p.lastPrice * 10 / p.price));
    }
    json += ',';
  }
  json.back() = ']';
  json += '\n';
  return json;
}

std::string CHaoDanCatalog::BuildCouponLink(const Product& p) const {
  std::string link = "https://";
  link += kCouponHost;
  link += "/coupon/edetail?activityId=" + PercentEncode(p.activityId);
  link += "&itemId=" + PercentEncode(p.itemId);
  link += "&pid=" + PercentEncode(pid_);
  link += p.planType == "定向" ? "&dx=1" : "&mt=1";
  return link;
}

std::string CHaoDanCatalog::BuildItemLink(const Product& p) const {
  std::string link = "https://";
  link += p.shopType == 2 ? kTmallItemHost : kTaobaoItemHost;
  link += "/item.htm?id=" + PercentEncode(p.itemId);
  link += "&pid=" + PercentEncode(pid_);
  return link;
}

}  // namespace lumo
