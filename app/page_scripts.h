// The window side of page requests: the posted page JSON texts and the scripts that show
// an outcome in the product page. Runs on the window thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ui/base/win_types.h"

namespace lumo {

// --- Posted page JSON texts ---
// A worker hands a text to the window as an LPARAM; from the moment the message is
// posted the window thread owns it and must take it back exactly once, whatever happens.

// Gives up ownership of `text` for posting; 0 for no text.
Nimbo::LPARAM ReleaseTextForPosting(std::unique_ptr<std::string> text);
// Takes back the text a message carried; null for 0.
std::unique_ptr<std::string> TakePostedText(Nimbo::LPARAM lParam);

// --- Scripts ---

// `text` escaped for a JavaScript string literal in single or double quotation marks:
// backslash, both quotation marks, CR, LF, U+2028, U+2029 and other control characters
// become escapes, and "<" becomes \x3C so that "</script>" or "<!--" never appear.
std::wstring EscapeForScriptString(std::wstring_view text);

// UM_PAGE_READY: with a page count and a text, the pager and the products
// ("var pageNum=P;ShowPages(pageNum, 1);var pageItems='…';ShowProduct(pageItems);"),
// otherwise the no-product state. Takes the text (lParam) and releases it.
std::wstring OnPageReady(Nimbo::WPARAM wParam, Nimbo::LPARAM lParam);
// UM_PAGE_ITEMS: the products of a further page, or the no-product state without a text.
// Takes the text (lParam) and releases it.
std::wstring OnPageItems(Nimbo::LPARAM lParam);
// UM_PAGE_ERROR: the error state, retrying page wParam when it is not 0.
std::wstring OnPageError(Nimbo::WPARAM wParam);

// The page's search for `text` as typed: the text becomes an escaped string literal and
// reaches Search() through encodeURIComponent, so quotes, backslashes and "</script>" are
// searched for as text, never run.
std::wstring SearchScript(std::wstring_view text);

// Run before the page's own scripts: hands the page the catalogue app key (UTF-8) as
// window.lumoAppKey.
std::wstring AppKeyScript(std::string_view appKey);

}  // namespace lumo
