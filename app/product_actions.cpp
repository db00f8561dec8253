/*
 * Turns page messages into Product records and runs the card actions. Get coupon and buy parse one
 * product and open its coupon link. Copy, poster and selection parse first, then hand the work to
 * a worker thread that posts a ShareReport to the window. A share runs each product through
 * PrepareProduct (coupon link, picture download, share token, advertisement text), then
 * BuildSharedAdvert and PutSharedAdvertOnClipboard; the poster also renders and writes a PNG
 * first. Outcome bits from every step are OR-ed into one report, so one report can carry several
 * problems.
 */
#include "app/product_actions.h"

#include <json/json.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "app/app_messages.h"
#include "app/catalog.h"
#include "app/folders.h"
#include "app/http.h"
#include "app/json_text.h"
#include "app/openplatform/share_token.h"
#include "app/picture_cache.h"
#include "app/png_bytes.h"
#include "app/share_clipboard.h"
#include "app/share_poster.h"
#include "app/share_report.h"
#include "ui/platform/clipboard.h"
#include "ui/platform/shell.h"
#include "ui/platform/threads.h"
#include "ui/platform/window_api.h"

namespace lumo {
namespace {

// An all-whitespace text gives an empty view, so from_chars in the callers sees an empty range and
// leaves its number at 0.
std::string_view SkipLeadingSpace(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\r\n\f\v");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// jsoncpp turns numbers and booleans into their text; arrays, objects, null and absent members
// give an empty string.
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
    // The exclusive bounds min-1 and max+1 admit -2147483648.9 and 2147483647.9, which truncate to
    // min and max, so the cast below cannot overflow.
    bool fits = std::isfinite(number) && number > std::numeric_limits<int32_t>::min() - 1.0 &&
                number < std::numeric_limits<int32_t>::max() + 1.0;
    return fits ? static_cast<int32_t>(number) : 0;
  }
  if (value.isString()) {
    std::string text = value.asString();
    std::string_view digits = SkipLeadingSpace(text);
    int32_t number = 0;
    // from_chars stops at the first non-digit and leaves number untouched on failure: "  42kg"
    // gives 42, while "abc", "+5" and "99999999999" give 0.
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
  // A leading number is parsed and the rest ignored, so "19.9元" gives 19.9 as a float, which
  // widens to about 19.8999996.
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Out-of-range text such as "1e50" fails; "inf" and "nan" parse but are turned into 0 here.
  if (error != std::errc() || !std::isfinite(number)) return 0;
  return number;
}

// Splits every "]]>" over two CDATA sections. The split goes just before the ">", which
// never is the second byte of a GBK character, so no character is cut.
std::string CDataSafe(std::string_view text) {
  constexpr std::string_view kEnd = "]]>";
  std::string safe;
  safe.reserve(text.size());
  size_t start = 0;
  // Each search starts after the previous match, so every "]]>" is rewritten exactly once.
  for (size_t at = text.find(kEnd); at != std::string_view::npos; at = text.find(kEnd, start)) {
    safe.append(text.substr(start, at - start));
    // Example: "a]]>b" becomes "a]]]]><![CDATA[>b". The first section ends after "a]]" and the
    // next one starts with ">b".
    safe += "]]]]><![CDATA[>";
    start = at + kEnd.size();
  }
  safe.append(text.substr(start));
  return safe;
}

// On a parse failure, kParseErrorText comes back and no link is opened. `doneText` is returned
// only when the shell accepted the link.
std::string OpenCouponLink(const CHaoDanCatalog& catalog, std::string_view message,
                           const char* doneText) {
  std::optional<Product> product = ReadProductMessage(message);
  if (!product) return kParseErrorText;
  // The page tells the user when no browser took the link.
  return Nimbo::ShellOpenLink(catalog.BuildCouponLink(*product)) ? doneText : kLinkNotOpenedText;
}

// effectiveStartTime and cateId are not read here, so they keep their defaults of empty and 0.
Product ReadProduct(const Json::Value& list) {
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

// What a share of one product is made of: its advertisement, its picture in the picture
// cache when it could be fetched, and the share token when the gateway gave one.
struct PreparedProduct {
  // couponLink, picturePath (empty when there is no picture) and the advertisement text for this
  // product.
  AdvertPiece piece;
  // Empty when the gateway gave no token.
  std::string token;
  // kShareNoPicture and kShareNoToken bits; 0 when both the picture and the token were obtained.
  unsigned outcome = 0;
};

// The order matters: the coupon link comes first because both the token request and the text use
// it, and the token comes before the text because a non-empty token adds the token line. A failed
// download or token does not stop the share; it only sets a bit and leaves the field empty.
PreparedProduct PrepareProduct(const CHaoDanCatalog& catalog, const Product& product) {
  PreparedProduct prepared;
  prepared.piece.couponLink = catalog.BuildCouponLink(product);
  std::string folder = PictureCacheFolder();
  // Its result is not checked; whether the download below succeeds is what decides the picture.
  CreateFolderTree(folder);  // false when it exists already
  std::optional<std::string> file = PictureFilePath(folder, product.itemId);
  // The picture is stored under the item id; when no path can be formed, no download is tried and
  // the share goes on without a picture.
  if (file && HttpDownloadFile(product.picUrl, *file, 0)) {
    prepared.piece.picturePath = *file;
  } else {
    prepared.outcome |= kShareNoPicture;
  }
  prepared.token =
      CreateShareToken(prepared.piece.couponLink, "", product.shortTitle, kShareTokenUserId);
  if (prepared.token.empty()) prepared.outcome |= kShareNoToken;
  prepared.piece.text = BuildAdvertisementText(product, prepared.piece.couponLink, prepared.token);
  return prepared;
}

// posters/ beside the picture cache's folder, the poster named after the item.
std::optional<std::string> PosterFilePath(const std::string& pictureFile) {
  // Example: ".../lumo/imgs/123.jpg" gives ".../lumo/posters/123.png". Dropping two path levels
  // leaves ".../lumo".
  std::filesystem::path picture(pictureFile);
  std::filesystem::path folder = picture.parent_path().parent_path() / "posters";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return std::nullopt;
  return (folder / picture.filename().replace_extension(".png")).string();
}

// Writes the file whole or not at all: a reader never sees half a poster.
bool WriteFileWhole(const std::string& path, const std::string& bytes) {
  // The temporary file sits in the same folder, so the rename stays on one file system and
  // replaces any older poster of the same item.
  const std::string part = path + ".part";
  {
    // The stream closes at the end of this block, before the rename, so its bytes are written out
    // first.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  }
  std::error_code error;
  std::filesystem::rename(part, path, error);
  if (error) std::filesystem::remove(part, error);
  return !error;
}

// Clipboard success maps to no bits and failure to kShareFailed, so callers can OR the result
// straight into an outcome.
unsigned PublishAdvert(const SharedAdvert& advert) {
  return PutSharedAdvertOnClipboard(advert) ? 0 : kShareFailed;
}

// The PNG is read back only when the download succeeded; otherwise advert.png stays unset and no
// PNG format is published.
ShareReport CopyToClipboard(const CHaoDanCatalog& catalog, const Product& product) {
  PreparedProduct prepared = PrepareProduct(catalog, product);
  SharedAdvert advert = BuildSharedAdvert({prepared.piece});
  if (!prepared.piece.picturePath.empty())
    advert.png = PictureFileAsPng(prepared.piece.picturePath);
  return {ShareKind::kCopy, prepared.outcome | PublishAdvert(advert), 1, product.itemId};
}

// A missing picture or token still allows a poster. Rendering, encoding or writing failing sets
// kShareFailed and returns before the clipboard is touched.
ShareReport MakePoster(const CHaoDanCatalog& catalog, const Product& product) {
  PreparedProduct prepared = PrepareProduct(catalog, product);
  ShareReport report{ShareKind::kPoster, prepared.outcome, 1, product.itemId};
  PosterContent content{product.shortTitle,
                        product.price,
                        product.lastPrice,
                        product.amount,
                        prepared.token,
                        prepared.piece.couponLink,
                        prepared.piece.picturePath};
  std::unique_ptr<Nimbo::Canvas> poster = RenderPoster(content);
  std::optional<std::string> png = poster ? EncodePng(poster->Surface()) : std::nullopt;
  // The poster path is derived from the picture path, so it can be formed even when the download
  // failed.
  std::optional<std::string> file = PictureFilePath(PictureCacheFolder(), product.itemId);
  if (file) file = PosterFilePath(*file);
  if (!png || !file || !WriteFileWhole(*file, *png)) {
    report.outcome |= kShareFailed;
    return report;
  }
  // The poster replaces the product picture, so the QQ and HTML formats point at the poster file.
  prepared.piece.picturePath = *file;
  SharedAdvert advert = BuildSharedAdvert({prepared.piece});
  advert.png = std::move(png);
  report.outcome |= PublishAdvert(advert);
  return report;
}

// Products are prepared one after another on this worker, and the clipboard is written once at the
// end. A single product without a picture sets kShareNoPicture for the whole report.
ShareReport CopySelectionToClipboard(const CHaoDanCatalog& catalog,
                                     const std::vector<Product>& products) {
  ShareReport report{ShareKind::kSelection, 0, static_cast<int>(products.size()), ""};
  std::vector<AdvertPiece> pieces;
  for (const Product& product : products) {
    PreparedProduct prepared = PrepareProduct(catalog, product);
    report.outcome |= prepared.outcome;
    pieces.push_back(std::move(prepared.piece));
  }
  report.outcome |= PublishAdvert(BuildSharedAdvert(pieces));
  return report;
}

// Runs `work` on a worker that posts its report; without a worker the window hears at
// once that nothing was shared.
template <typename Work>
void StartShare(Nimbo::HWND window, ShareReport failed, Work work) {
  // The work is moved into the thread; `failed` is used only when no thread could be started.
  bool started = Nimbo::StartWorkerThread(
      [window, work = std::move(work)] { PostShareReport(window, work()); });
  if (!started) {
    failed.outcome |= kShareFailed;
    PostShareReport(window, failed);
  }
}

}  // namespace

std::optional<Product> ReadProductMessage(std::string_view message) {
  Json::Value root;
  if (!ParseJsonText(message, root) || !root.isObject()) return std::nullopt;
  // A const lookup of a missing key yields null, which the object check rejects.
  const Json::Value& list = root["list"];
  if (!list.isObject()) return std::nullopt;
  return ReadProduct(list);
}

std::optional<std::vector<Product>> ReadProductListMessage(std::string_view message) {
  Json::Value root;
  if (!ParseJsonText(message, root) || !root.isObject()) return std::nullopt;
  const Json::Value& list = root["list"];
  // An empty list or one longer than kMaxSelectedProducts is rejected before any product is read;
  // one non-object item rejects the whole list.
  if (!list.isArray() || list.empty() || list.size() > kMaxSelectedProducts) return std::nullopt;
  std::vector<Product> products;
  for (const Json::Value& item : list) {
    if (!item.isObject()) return std::nullopt;
    products.push_back(ReadProduct(item));
  }
  return products;
}

// The number is rounded from its exact binary value, so 19.95 (stored just below) prints "19.9".
// Values whose fixed form needs more than 64 characters, such as 1e300, print "0.0".
std::string FormatOneDecimal(double x) {
  // "%0.1lf" without the C locale's say in the decimal point.
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 1);
  return error == std::errc() ? std::string(buffer, end) : std::string("0.0");
}

// Works byte by byte. The five characters are below 0x40, and neither GBK trail bytes nor UTF-8
// continuation bytes fall there, so no multibyte character is changed.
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

// The coupon value prints as a whole number. Without a token the text ends with the link line's
// "\n"; with one it ends without a newline, which BuildSharedAdvert relies on when it separates
// pieces.
std::string BuildAdvertisementText(const Product& product, const std::string& couponLink,
                                   const std::string& shareToken) {
  std::string ad = "【商品名称】" + product.shortTitle + "\n";
  ad += "【优惠券】" + std::to_string(product.amount) + "元券\n";
  ad += "【购买价格】原价：" + FormatOneDecimal(product.price) + "元，券后：" +
        FormatOneDecimal(product.lastPrice) + "元\n";
  ad += "【领券购买链接】" + couponLink + "\n";
  if (!shareToken.empty()) ad += "复制这条信息 " + shareToken + " 打开【手机淘宝】即可查看";
  return ad;
}

std::string BuildAdvertisement(const Product& product, const std::string& couponLink,
                               const std::string& shareToken) {
  return Utf8ToAnsi(BuildAdvertisementText(product, couponLink, shareToken));
}

// An empty `adText` gives one empty text element and drops the picture even when a path is given.
std::string BuildQQRichEdit(const std::string& adText, const std::string& picturePath) {
  if (adText.empty()) return BuildQQRichEditOf({{false, ""}});
  return BuildQQRichEditOf({{true, picturePath}, {false, adText}});
}

std::string BuildQQRichEditOf(const std::vector<QQElement>& elements) {
  std::string payload = "<QQRichEditFormat><Info version=\"1001\"></Info>";
  for (const QQElement& element : elements) {
    if (element.picture) {
      payload +=
          "<EditElement type=\"1\" filepath=\"" + XmlEscaped(element.content) + "\"></EditElement>";
      continue;
    }
    payload += "<EditElement type=\"0\"><![CDATA[";
    // Only a non-empty text gets the leading "\r\n" inside its CDATA section.
    if (!element.content.empty()) payload += "\r\n";
    payload += CDataSafe(element.content);
    payload += "]]></EditElement>";
  }
  payload += "</QQRichEditFormat>";
  return payload;
}

std::string QQClipboardBlock(const std::string& payload) {
  std::string block = payload;
  block.append(8, '\0');  // readers take the payload as zero-terminated text
  return block;
}

bool PutQQRichEditOnClipboard(const std::string& payload) {
  // The clipboard is emptied before the format is registered, so a failed registration leaves it
  // empty; it is closed on every path after a successful open.
  if (!OpenClipboardWhenFree()) return false;
  Nimbo::EmptyClipboard();
  Nimbo::UINT format = Nimbo::RegisterClipboardFormatW(kQQRichEditFormat);
  if (format == 0) {
    Nimbo::CloseClipboard();
    return false;
  }
  const std::string block = QQClipboardBlock(payload);
  bool set = Nimbo::SetClipboardData(format, block.data(), block.size());
  bool published = Nimbo::CloseClipboard();
  return set && published;
}

// Get coupon and buy differ only in the text the page receives on success.
std::string CHaoDanCatalog::GetCoupon(std::string_view message) const {
  return OpenCouponLink(*this, message, kGetCouponDoneText);
}

std::string CHaoDanCatalog::Buy(std::string_view message) const {
  return OpenCouponLink(*this, message, kBuyDoneText);
}

// kCopyStartedText comes back as soon as the worker starts; the clipboard result arrives later as
// the posted report. The catalog is captured by pointer, so it must outlive the worker.
std::string CHaoDanCatalog::CopyProduct(Nimbo::HWND window, std::string_view message) const {
  std::optional<Product> product = ReadProductMessage(message);
  if (!product) return kParseErrorText;
  StartShare(window, {ShareKind::kCopy, 0, 1, product->itemId},
             [this, product = std::move(*product)] { return CopyToClipboard(*this, product); });
  return kCopyStartedText;
}

// Runs the copy on the calling thread and posts its report to `window` from there.
void CHaoDanCatalog::RunCopy(Nimbo::HWND window, const Product& product) const {
  PostShareReport(window, CopyToClipboard(*this, product));
}

std::string CHaoDanCatalog::MakeSharePoster(Nimbo::HWND window, std::string_view message) const {
  std::optional<Product> product = ReadProductMessage(message);
  if (!product) return kParseErrorText;
  StartShare(window, {ShareKind::kPoster, 0, 1, product->itemId},
             [this, product = std::move(*product)] { return MakePoster(*this, product); });
  return kPosterStartedText;
}

std::string CHaoDanCatalog::CopySelection(Nimbo::HWND window, std::string_view message) const {
  std::optional<std::vector<Product>> products = ReadProductListMessage(message);
  if (!products) return kParseErrorText;
  // The count is taken before the vector is moved into the worker.
  const int count = static_cast<int>(products->size());
  StartShare(window, {ShareKind::kSelection, 0, count, ""},
             [this, products = std::move(*products)] {
               return CopySelectionToClipboard(*this, products);
             });
  return kSelectionStartedText;
}

}  // namespace lumo
