#include "app/product_actions.h"

#include <json/json.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "app/app_messages.h"
#include "app/catalog.h"
#include "app/folders.h"
#include "app/http.h"
#include "app/json_text.h"
#include "app/openplatform/share_token.h"
#include "app/picture_cache.h"
#include "ui/platform/clipboard.h"
#include "ui/platform/shell.h"
#include "ui/platform/threads.h"
#include "ui/platform/window_api.h"

namespace lumo {
namespace {

std::string_view SkipLeadingSpace(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\r\n\f\v");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string TextMember(const Json::Value& list, const char* name) {
  const Json::Value& value = list[name];
  if (value.isString() || value.isNumeric() || value.isBool()) return value.asString();
  return {};
}

int32_t IntegerMember(const Json::Value& list, const char* name) {
  const Json::Value& value = list[name];
  if (value.isInt()) return value.asInt();
  if (value.isDouble()) {
    double number = value.asDouble();
    bool fits = std::isfinite(number) && number > std::numeric_limits<int32_t>::min() - 1.0 &&
                number < std::numeric_limits<int32_t>::max() + 1.0;
    return fits ? static_cast<int32_t>(number) : 0;
  }
  if (value.isString()) {
    std::string text = value.asString();
    std::string_view digits = SkipLeadingSpace(text);
    int32_t number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return number;
  }
  return 0;
}

// The leading decimal number of the member's text, in single precision.
double FloatMember(const Json::Value& list, const char* name) {
  std::string text = TextMember(list, name);
  std::string_view digits = SkipLeadingSpace(text);
  float number = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || !std::isfinite(number)) return 0;
  return number;
}

// "%0.1lf" without the C locale's say in the decimal point.
std::string OneDecimal(double x) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 1);
  return error == std::errc() ? std::string(buffer, end) : std::string("0.0");
}

std::string XmlEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// Splits every "]]>" over two CDATA sections. The split goes just before the ">", which
// never is the second byte of a GBK character, so no character is cut.
std::string CDataSafe(std::string_view text) {
  constexpr std::string_view kEnd = "]]>";
  std::string safe;
  safe.reserve(text.size());
  size_t start = 0;
  for (size_t at = text.find(kEnd); at != std::string_view::npos; at = text.find(kEnd, start)) {
    safe.append(text.substr(start, at - start));
    safe += "]]]]><![CDATA[>";
    start = at + kEnd.size();
  }
  safe.append(text.substr(start));
  return safe;
}

// Another copy may hold the clipboard for a moment: wait for it, for no longer than a
// person would wait for the paste to work.
bool OpenClipboardWhenFree() {
  constexpr int kAttempts = 100;
  constexpr std::chrono::milliseconds kPause{10};
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (Nimbo::OpenClipboard(nullptr)) return true;
    std::this_thread::sleep_for(kPause);
  }
  return false;
}

std::string OpenCouponLink(const CHaoDanCatalog& catalog, std::string_view message,
                           const char* doneText) {
  std::optional<Product> product = ReadProductMessage(message);
  if (!product) return kParseErrorText;
  // Whether a browser took the link is not reported back, as with the shell's "open".
  Nimbo::ShellOpenLink(catalog.BuildCouponLink(*product));
  return doneText;
}

// The copy itself; returns early, leaving the clipboard alone, when the picture cannot be
// saved.
void CopyToClipboard(const CHaoDanCatalog& catalog, const Product& product) {
  std::string link = catalog.BuildCouponLink(product);
  std::string folder = PictureCacheFolder();
  CreateFolderTree(folder);  // false when it exists already
  std::optional<std::string> file = PictureFilePath(folder, product.itemId);
  if (!file || !HttpDownloadFile(product.picUrl, *file, 0)) return;
  std::string token = CreateShareToken(link, "", product.shortTitle, kShareTokenUserId);
  std::string ad = BuildAdvertisement(product, link, token);
  PutQQRichEditOnClipboard(BuildQQRichEdit(ad, Utf8ToAnsi(*file)));
}

}  // namespace

std::optional<Product> ReadProductMessage(std::string_view message) {
  Json::Value root;
  if (!ParseJsonText(message, root) || !root.isObject()) return std::nullopt;
  const Json::Value& list = root["list"];
  if (!list.isObject()) return std::nullopt;

  Product p;
  p.itemId = TextMember(list, "itemId");
  p.title = TextMember(list, "title");
  p.shortTitle = TextMember(list, "shortTitle");
  p.sellerId = TextMember(list, "sellerId");
  p.planType = TextMember(list, "planType");
  p.picUrl = TextMember(list, "picUrl");
  p.activityId = TextMember(list, "activityId");
  p.effectiveEndTime = TextMember(list, "effectiveEndTime");
  p.intro = TextMember(list, "intro");
  p.amount = IntegerMember(list, "amount");
  p.saleNum = IntegerMember(list, "saleNum");
  p.shopType = IntegerMember(list, "shopType");
  p.price = FloatMember(list, "price");
  p.lastPrice = FloatMember(list, "lastPrice");
  p.commissionRate = FloatMember(list, "commissionRate");
  p.dsr = FloatMember(list, "dsr");
  return p;
}

std::string BuildAdvertisement(const Product& product, const std::string& couponLink,
                               const std::string& shareToken) {
  // Put together in UTF-8 and converted once; the link is plain ASCII either way.
  std::string ad = "【商品名称】" + product.shortTitle + "\n";
  ad += "【优惠券】" + std::to_string(product.amount) + "元券\n";
  ad += "【购买价格】原价：" + OneDecimal(product.price) + "元，券后：" +
        OneDecimal(product.lastPrice) + "元\n";
  ad += "【领券购买链接】" + couponLink + "\n";
  if (!shareToken.empty()) ad += "复制这条信息 " + shareToken + " 打开【手机淘宝】即可查看";
  return Utf8ToAnsi(ad);
}

std::string BuildQQRichEdit(const std::string& adText, const std::string& picturePath) {
  std::string payload = "<QQRichEditFormat><Info version=\"1001\"></Info>";
  if (!adText.empty()) {
    payload +=
        "<EditElement type=\"1\" filepath=\"" + XmlEscaped(picturePath) + "\"></EditElement>";
  }
  payload += "<EditElement type=\"0\"><![CDATA[";
  if (!adText.empty()) payload += "\r\n";
  payload += CDataSafe(adText);
  payload += "]]></EditElement></QQRichEditFormat>";
  return payload;
}

bool PutQQRichEditOnClipboard(const std::string& payload) {
  if (!OpenClipboardWhenFree()) return false;
  Nimbo::EmptyClipboard();
  Nimbo::UINT format = Nimbo::RegisterClipboardFormatW(kQQRichEditFormat);
  if (format == 0) {
    Nimbo::CloseClipboard();
    return false;
  }
  std::string block = payload;
  block.append(8, '\0');  // readers take the payload as zero-terminated text
  bool set = Nimbo::SetClipboardData(format, block.data(), block.size());
  bool published = Nimbo::CloseClipboard();
  return set && published;
}

std::string CHaoDanCatalog::GetCoupon(std::string_view message) const {
  return OpenCouponLink(*this, message, kGetCouponDoneText);
}

std::string CHaoDanCatalog::Buy(std::string_view message) const {
  return OpenCouponLink(*this, message, kBuyDoneText);
}

std::string CHaoDanCatalog::CopyProduct(Nimbo::HWND window, std::string_view message) const {
  std::optional<Product> product = ReadProductMessage(message);
  if (!product) return kParseErrorText;
  bool started = Nimbo::StartWorkerThread(
      [this, window, product = std::move(*product)] { RunCopy(window, product); });
  // The window hears the copy has ended even when it could not begin.
  if (!started) Nimbo::PostMessageW(window, UM_COPY_DONE, 0, 0);
  return kCopyStartedText;
}

void CHaoDanCatalog::RunCopy(Nimbo::HWND window, const Product& product) const {
  CopyToClipboard(*this, product);
  Nimbo::PostMessageW(window, UM_COPY_DONE, 0, 0);
}

}  // namespace lumo
