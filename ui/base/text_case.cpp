/*
 * Folds each character with towlower, and compares case-blind by folding both sides character by
 * character.
 */
#include "ui/base/text_case.h"

#include <algorithm>
#include <cwctype>

namespace Nimbo {
namespace {

wchar_t Fold(wchar_t c) {
  return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

bool EqualFolded(std::wstring_view a, std::wstring_view b) {
  // The four-iterator std::equal answers false for texts of different lengths.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](wchar_t x, wchar_t y) { return Fold(x) == Fold(y); });
}

}  // namespace

std::wstring FoldCase(std::wstring_view text) {
  std::wstring folded(text);
  std::transform(folded.begin(), folded.end(), folded.begin(), Fold);
  return folded;
}

bool NameIs(std::wstring_view name, std::wstring_view expected) {
  return EqualFolded(name, expected);
}

bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix) {
  return text.size() >= prefix.size() && EqualFolded(text.substr(0, prefix.size()), prefix);
}

// The size check comes first: with a longer suffix the start position would wrap around and substr
// would throw.
bool EndsWithIgnoringCase(std::wstring_view text, std::wstring_view suffix) {
  return text.size() >= suffix.size() &&
         EqualFolded(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace Nimbo
