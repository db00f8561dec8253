// The product actions behind the page's card buttons: get coupon and buy open the coupon
// link, copy puts a ready-to-paste advertisement for the QQ messenger on the clipboard.
// The actions themselves are CHaoDanCatalog members (catalog.h); the pieces they are
// made of live here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/product.h"
#include "ui/base/text_encoding.h"

namespace lumo {

// What the actions answer the page with.
inline constexpr char kGetCouponDoneText[] = "领券成功";
inline constexpr char kBuyDoneText[] = "购买成功";
inline constexpr char kCopyStartedText[] = "已复制到剪切板";
inline constexpr char kParseErrorText[] = "解析错误!";
// The poster and the copy of several products answer when their work has started.
inline constexpr char kPosterStartedText[] = "正在生成海报";
inline constexpr char kSelectionStartedText[] = "正在复制已选商品";
// Get coupon and buy when the desktop took no link.
inline constexpr char kLinkNotOpenedText[] = "无法打开链接";

// The clipboard format the QQ messenger pastes rich text from.
inline constexpr wchar_t kQQRichEditFormat[] = L"QQ_RichEdit_Format";
// The user id sent with share-token requests.
inline constexpr char kShareTokenUserId[] = "99";

// UTF-8 to the ANSI code page (GBK); what GBK cannot hold becomes "?".
using Nimbo::Utf8ToAnsi;

// The product of a page message {"list": {...product of the page JSON...}} (UTF-8).
// Nothing when the message is not JSON or "list" is absent, null or not an object. Texts
// that are numbers are taken as their decimal text; numbers absent or not numeric are 0;
// other texts of the wrong type are empty.
std::optional<Product> ReadProductMessage(std::string_view message);

// The products of a message {"list": [{...}, ...]} in order. Nothing when the message is
// not JSON, "list" is not an array of 1 to kMaxSelectedProducts objects.
inline constexpr size_t kMaxSelectedProducts = 100;
std::optional<std::vector<Product>> ReadProductListMessage(std::string_view message);

// `x` with one decimal, as "%0.1lf" prints it in the C locale.
std::string FormatOneDecimal(double x);

// `text` with &, <, >, " and ' as XML (and HTML) character references.
std::string XmlEscaped(std::string_view text);

// The advertisement text in GBK, lines ended by LF: short title, coupon, prices with one
// decimal, coupon link and, when `shareToken` (UTF-8) is not empty, the token line.
std::string BuildAdvertisement(const Product& product, const std::string& couponLink,
                               const std::string& shareToken);
// The same text in UTF-8.
std::string BuildAdvertisementText(const Product& product, const std::string& couponLink,
                                   const std::string& shareToken);

// The QQ rich-edit payload (GBK): the picture element when `adText` is not empty, then
// the text element. The path is XML-escaped; "]]>" in the text cannot end its CDATA.
std::string BuildQQRichEdit(const std::string& adText, const std::string& picturePath);

// One element of a QQ payload: a picture (`content` is its path) or a text (GBK; a
// non-empty one starts on a new line).
struct QQElement {
  bool picture = false;
  std::string content;
};
// The QQ payload of `elements` in order, escaped as BuildQQRichEdit escapes.
std::string BuildQQRichEditOf(const std::vector<QQElement>& elements);

// What goes on the clipboard for a QQ payload: the payload and 8 zero bytes.
std::string QQClipboardBlock(const std::string& payload);

// Replaces the clipboard contents with `payload` plus 8 zero bytes in the QQ format
// alone. Waits up to a second while another thread holds the clipboard open. False when
// it stays held, the format is not registered or the desktop refused the data.
bool PutQQRichEditOnClipboard(const std::string& payload);

}  // namespace lumo
