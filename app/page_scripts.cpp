/*
 * Builds the JavaScript the window thread runs in the product page for each posted page outcome,
 * and carries page JSON texts across the message queue as raw pointers in an LPARAM.
 * ReleaseTextForPosting gives up the unique_ptr, and each handler takes it back with
 * TakePostedText, so the text is freed when the handler returns. Every text placed inside a script
 * literal goes through EscapeForScriptString.
 */
#include "app/page_scripts.h"

#include <array>

#include "ui/base/text_encoding.h"

namespace lumo {
namespace {

constexpr std::wstring_view kNoProductPage =
    L"ShowPages(0, 0);ShowProduct('[]');LoadingNoProduct();";
constexpr std::wstring_view kNoProductItems = L"ShowProduct('[]');LoadingNoProduct();";

// "var pageItems='<text>';ShowProduct(pageItems);" with the page JSON as a string literal;
// the page reads it with JSON.parse.
std::wstring ShowProductScript(const std::string& pageJson) {
  std::wstring script = L"var pageItems='";
  script += EscapeForScriptString(Nimbo::Utf8ToWide(pageJson));
  script += L"';ShowProduct(pageItems);";
  return script;
}

// The escapes of the ASCII characters that need one: those that end or break a string
// literal, every control character, and "<" so that "</script>" and "<!--" never appear.
const std::array<std::wstring, 128>& AsciiEscapes() {
  // The table is built once, on first use; a function-local static makes that initialization
  // thread-safe.
  static const std::array<std::wstring, 128> escapes = [] {
    static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    std::array<std::wstring, 128> table;
    // Control characters become \xHH, so 0x1B gives \x1B; CR and LF are overwritten below with
    // their shorter escapes.
    for (wchar_t c = 0; c < 0x20; ++c)
      table[c] = {L'\\', L'x', kHex[c >> 4], kHex[c & 0xF]};
    table[0x7F] = L"\\x7F";
    table[L'\\'] = L"\\\\";
    table[L'\''] = L"\\'";
    table[L'"'] = L"\\\"";
    table[L'\r'] = L"\\r";
    table[L'\n'] = L"\\n";
    table[L'<'] = L"\\x3C";
    return table;
  }();
  return escapes;
}

}  // namespace

Nimbo::LPARAM ReleaseTextForPosting(std::unique_ptr<std::string> text) {
  return reinterpret_cast<Nimbo::LPARAM>(text.release());
}

std::unique_ptr<std::string> TakePostedText(Nimbo::LPARAM lParam) {
  return std::unique_ptr<std::string>(reinterpret_cast<std::string*>(lParam));
}

std::wstring EscapeForScriptString(std::wstring_view text) {
  const std::array<std::wstring, 128>& escapes = AsciiEscapes();
  std::wstring escaped;
  // Reserves an eighth extra on the guess that few characters need escaping; a longer result
  // simply grows.
  escaped.reserve(text.size() + text.size() / 8);
  for (wchar_t c : text) {
    // Only the 128 ASCII slots are looked up, and the c >= 0 test matters where wchar_t is signed.
    // An empty slot means the character passes unchanged.
    if (c >= 0 && c < 128 && !escapes[static_cast<size_t>(c)].empty()) {
      escaped += escapes[static_cast<size_t>(c)];
    } else if (c == 0x2028 || c == 0x2029) {
      // Line terminators in older engines, even inside string literals.
      escaped += c == 0x2028 ? L"\\u2028" : L"\\u2029";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::wstring OnPageReady(Nimbo::WPARAM wParam, Nimbo::LPARAM lParam) {
  std::unique_ptr<std::string> text = TakePostedText(lParam);
  // The count was an int cast to WPARAM; casting back through intptr_t restores it.
  int pageCount = static_cast<int>(static_cast<intptr_t>(wParam));
  // A zero count and a missing text both show the empty state, and any text is still freed when
  // this returns.
  if (pageCount == 0 || !text) return std::wstring(kNoProductPage);
  return L"var pageNum=" + std::to_wstring(pageCount) + L";ShowPages(pageNum, 1);" +
         ShowProductScript(*text);
}

std::wstring OnPageItems(Nimbo::LPARAM lParam) {
  std::unique_ptr<std::string> text = TakePostedText(lParam);
  if (!text) return std::wstring(kNoProductItems);
  return ShowProductScript(*text);
}

std::wstring OnPageError(Nimbo::WPARAM wParam) {
  int page = static_cast<int>(static_cast<intptr_t>(wParam));
  return L"var pageNum=" + std::to_wstring(page) + L";LoadingError(pageNum);";
}

std::wstring SearchScript(std::wstring_view text) {
  return L"var searchName='" + EscapeForScriptString(text) +
         L"';Search(encodeURIComponent(searchName));";
}

std::wstring AppKeyScript(std::string_view appKey) {
  return L"window.lumoAppKey='" + EscapeForScriptString(Nimbo::Utf8ToWide(appKey)) + L"';";
}

}  // namespace lumo
