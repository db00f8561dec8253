/*
 * Checks the case-blind text helpers. One table of text pairs drives a parameterised test that
 * asks, for each pair, whether the texts match in full, as a prefix and as a suffix when letter
 * case is ignored. A separate test checks that folding lowers every letter, keeps other characters
 * such as underscores and leaves empty text empty.
 */
#include "ui/base/text_case.h"

#include <gtest/gtest.h>

namespace Nimbo {
namespace {

// One row of the table. The prefix and suffix answers are for text tested against other, so they
// are not symmetric: an other longer than text, as in the "res" and "ab" rows, is never a prefix
// or a suffix.
struct CaseBlindCase {
  const wchar_t* text;
  const wchar_t* other;
  bool same;
  bool startsWith;  // text starts with other
  bool endsWith;    // text ends with other
};

class TextCaseTest : public testing::TestWithParam<CaseBlindCase> {};

TEST_P(TextCaseTest, ComparesInAnyLetterCase) {
  const CaseBlindCase& c = GetParam();
  EXPECT_EQ(NameIs(c.text, c.other), c.same);
  EXPECT_EQ(StartsWithIgnoringCase(c.text, c.other), c.startsWith);
  EXPECT_EQ(EndsWithIgnoringCase(c.text, c.other), c.endsWith);
}

// Empty against empty counts as equal, as a prefix and as a suffix at once, and case-only
// differences in mixed punctuation still match in full.
INSTANTIATE_TEST_SUITE_P(Texts, TextCaseTest,
                         testing::Values(CaseBlindCase{L"bkcolor", L"BkColor", true, true, true},
                                         CaseBlindCase{L"", L"", true, true, true},
                                         CaseBlindCase{L"Page.HTML", L".html", false, false, true},
                                         CaseBlindCase{L"res://Lumo/", L"RES://", false, true,
                                                       false},
                                         CaseBlindCase{L"res", L"res://", false, false, false},
                                         CaseBlindCase{L"Tab_1.X", L"tAB_1.x", true, true, true},
                                         CaseBlindCase{L"ab", L"abc", false, false, false}));

TEST(TextCaseTest, FoldsEveryCharacterToLowerCase) {
  EXPECT_EQ(FoldCase(L"QQ_RichEdit_Format"), L"qq_richedit_format");
  EXPECT_EQ(FoldCase(L""), L"");
}

}  // namespace
}  // namespace Nimbo
