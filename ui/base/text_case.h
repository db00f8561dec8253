// Case-blind comparison and case folding of wide text, the one home of both: markup
// names, window classes, clipboard formats and resource addresses all agree on what
// "the same name in another letter case" means (per character, as the C library's
// towlower folds it in the current locale).
#pragma once

#include <string>
#include <string_view>

namespace Nimbo {

// `text` with every character folded to lower case.
std::wstring FoldCase(std::wstring_view text);
// Equal in any letter case. Markup names (elements, attributes, interfaces) match so.
bool NameIs(std::wstring_view name, std::wstring_view expected);
// `text` begins with `prefix` in any letter case.
bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix);
// `text` ends with `suffix` in any letter case.
bool EndsWithIgnoringCase(std::wstring_view text, std::wstring_view suffix);

}  // namespace Nimbo
