/*
 * Turns advertisement pieces into the clipboard formats a share publishes: the QQ rich-edit
 * payload in GBK, plain text, HTML with pictures and a live coupon link, and an optional PNG.
 * BuildSharedAdvert builds the first three, and PutSharedAdvertOnClipboard writes them all in one
 * clipboard session after waiting for the clipboard to be free.
 */
#include "app/share_clipboard.h"

#include <chrono>
#include <thread>

#include "app/product_actions.h"
#include "ui/base/text_encoding.h"
#include "ui/base/win_constants.h"
#include "ui/platform/clipboard.h"

namespace lumo {
namespace {

// Escaped text whose line breaks show.
std::string HtmlEscaped(std::string_view text) {
  std::string html;
  for (char c : XmlEscaped(text)) {
    if (c == '\n') {
      html += "<br>";
    } else {
      html += c;
    }
  }
  return html;
}

// file:// plus the path with everything but unreserved characters and "/" percent-encoded.
std::string FileAddress(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string address = "file://";
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      address += static_cast<char>(c);
    } else {
      address += '%';
      address += kHex[c >> 4];
      address += kHex[c & 0xF];
    }
  }
  return address;
}

bool SetFormat(const wchar_t* name, const std::string& bytes) {
  // A return of 0 means registration failed, and no data is set.
  const Nimbo::UINT format = Nimbo::RegisterClipboardFormatW(name);
  return format != 0 && Nimbo::SetClipboardData(format, bytes.data(), bytes.size());
}

}  // namespace

std::string BuildAdvertHtml(const std::vector<AdvertPiece>& pieces) {
  std::string html = "<meta charset=\"utf-8\">";
  for (const AdvertPiece& piece : pieces) {
    html += "<div>";
    if (!piece.picturePath.empty())
      html += "<img src=\"" + HtmlEscaped(FileAddress(piece.picturePath)) + "\"><br>";
    std::string text = piece.text;
    // The link line's link becomes a real one; the rest stays text.
    const size_t link = piece.couponLink.empty() ? std::string::npos : text.find(piece.couponLink);
    if (link == std::string::npos) {
      html += HtmlEscaped(text);
    } else {
      const std::string escapedLink = HtmlEscaped(piece.couponLink);
      html += HtmlEscaped(std::string_view(text).substr(0, link));
      html += "<a href=\"" + escapedLink + "\">" + escapedLink + "</a>";
      html += HtmlEscaped(std::string_view(text).substr(link + piece.couponLink.size()));
    }
    html += "</div>";
  }
  return html;
}

std::string BuildQQRichEditOfPieces(const std::vector<AdvertPiece>& pieces) {
  std::vector<QQElement> elements;
  for (const AdvertPiece& piece : pieces) {
    // QQ reads GBK, so both the text and the picture path are converted.
    const std::string text = Utf8ToAnsi(piece.text);
    if (!piece.picturePath.empty()) elements.push_back({true, Utf8ToAnsi(piece.picturePath)});
    elements.push_back({false, text});
  }
  return BuildQQRichEditOf(elements);
}

SharedAdvert BuildSharedAdvert(const std::vector<AdvertPiece>& pieces) {
  SharedAdvert advert;
  advert.qqPayload = BuildQQRichEditOfPieces(pieces);
  for (const AdvertPiece& piece : pieces) {
    // A piece ending in '\n' gets one more, and any other piece gets two, so a blank line
    // separates pieces.
    if (!advert.text.empty()) advert.text += advert.text.ends_with('\n') ? "\n" : "\n\n";
    advert.text += piece.text;
  }
  advert.html = BuildAdvertHtml(pieces);
  return advert;
}

bool OpenClipboardWhenFree() {
  // Another copy may hold the clipboard for a moment: wait for it, for no longer than a
  // person would wait for the paste to work.
  constexpr int kAttempts = 100;
  constexpr std::chrono::milliseconds kPause{10};
  // 100 attempts with 10 ms pauses wait about a second in all.
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (Nimbo::OpenClipboard(nullptr)) return true;
    std::this_thread::sleep_for(kPause);
  }
  return false;
}

bool PutSharedAdvertOnClipboard(const SharedAdvert& advert) {
  if (!OpenClipboardWhenFree()) return false;
  Nimbo::EmptyClipboard();
  bool set = SetFormat(kQQRichEditFormat, QQClipboardBlock(advert.qqPayload));
  const std::wstring text = Nimbo::Utf8ToWide(advert.text);
  // Each format is still tried after an earlier one failed, because `set` is on the right of &&;
  // the size includes the wide terminating zero.
  set = Nimbo::SetClipboardData(Nimbo::CF_UNICODETEXT, text.c_str(),
                                (text.size() + 1) * sizeof(wchar_t)) &&
        set;
  set = SetFormat(kHtmlFormat, advert.html) && set;
  if (advert.png) set = SetFormat(kPngFormat, *advert.png) && set;
  const bool published = Nimbo::CloseClipboard();
  return set && published;
}

}  // namespace lumo
