#include "app/page_scripts.h"

#include "ui/platform/text_encoding.h"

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

}  // namespace

Nimbo::LPARAM ReleaseTextForPosting(std::unique_ptr<std::string> text) {
  return reinterpret_cast<Nimbo::LPARAM>(text.release());
}

std::unique_ptr<std::string> TakePostedText(Nimbo::LPARAM lParam) {
  return std::unique_ptr<std::string>(reinterpret_cast<std::string*>(lParam));
}

std::wstring EscapeForScriptString(std::wstring_view text) {
  static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
  std::wstring escaped;
  escaped.reserve(text.size() + text.size() / 8);
  for (wchar_t c : text) {
    switch (c) {
      case L'\\':
        escaped += L"\\\\";
        break;
      case L'\'':
        escaped += L"\\'";
        break;
      case L'"':
        escaped += L"\\\"";
        break;
      case L'\r':
        escaped += L"\\r";
        break;
      case L'\n':
        escaped += L"\\n";
        break;
      case L'<':
        escaped += L"\\x3C";
        break;
      case 0x2028:
        escaped += L"\\u2028";
        break;
      case 0x2029:
        escaped += L"\\u2029";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          escaped += L"\\x";
          escaped += kHex[(c >> 4) & 0xF];
          escaped += kHex[c & 0xF];
        } else {
          escaped += c;
        }
    }
  }
  return escaped;
}

std::wstring OnPageReady(Nimbo::WPARAM wParam, Nimbo::LPARAM lParam) {
  std::unique_ptr<std::string> text = TakePostedText(lParam);
  int pageCount = static_cast<int>(static_cast<intptr_t>(wParam));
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

}  // namespace lumo
