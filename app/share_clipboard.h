// An advertisement on the clipboard in every form a receiver may ask for: the QQ
// messenger's rich-edit format, plain UTF-8 text, HTML (pictures as file addresses, the
// coupon links as links) and, for one product or a poster, a PNG picture.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumo {

// One product of an advertisement.
struct AdvertPiece {
  std::string text;         // UTF-8, lines ended by LF (BuildAdvertisementText)
  std::string couponLink;   // shown as a link in the HTML
  std::string picturePath;  // empty: the product goes without a picture
};

struct SharedAdvert {
  std::string qqPayload;           // GBK, without the trailing zero bytes
  std::string text;                // UTF-8
  std::string html;                // UTF-8
  std::optional<std::string> png;  // a PNG file
};

// The names the formats are registered under, which are also the X targets they are
// offered as; the text goes as CF_UNICODETEXT, which the desktop offers as UTF8_STRING and
// the other text targets.
inline constexpr wchar_t kHtmlFormat[] = L"text/html";
inline constexpr wchar_t kPngFormat[] = L"image/png";

// The HTML of the pieces, one block each: the picture (a file: address), the text with
// its line breaks and the coupon link as a link. Texts are escaped; a path becomes a
// percent-encoded address.
std::string BuildAdvertHtml(const std::vector<AdvertPiece>& pieces);

// The QQ payload of several pieces: each piece's picture element (when it has a
// picture) and its text element, in order. One piece with a picture gives exactly
// BuildQQRichEdit's payload.
std::string BuildQQRichEditOfPieces(const std::vector<AdvertPiece>& pieces);

// Everything but the PNG: the texts one after the other, separated by an empty line.
SharedAdvert BuildSharedAdvert(const std::vector<AdvertPiece>& pieces);

// Opens the clipboard, waiting up to a second while another thread holds it.
bool OpenClipboardWhenFree();

// Replaces the clipboard's contents with every form of `advert`. False when the
// clipboard stays held or the desktop refused the data.
bool PutSharedAdvertOnClipboard(const SharedAdvert& advert);

}  // namespace lumo
