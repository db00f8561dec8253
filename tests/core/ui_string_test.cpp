/*
 * Tests CUIString, a wide string that keeps up to 62 characters in an inline buffer and moves
 * longer text to the heap. The tests check that Assign, Append, the operators and ReplaceAll move
 * text between the two kinds of storage without losing it, even when the source text lies inside
 * the string itself. They also cover Format against the 63-character FormatShort, ordinal and
 * case-insensitive comparison, Find and the slicing methods at their bounds. The table-driven
 * suites come with PrintTo overloads so that gtest can print each failing case readably.
 */
#include "ui/core/ui_string.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/core/core_test_support.h"

namespace Nimbo {
namespace {

// Builds a std::wstring of count copies of ch, used to reach the inline/heap boundary exactly.
std::wstring Repeat(wchar_t ch, int count) {
  return std::wstring(count, ch);
}

// 62 characters still fit inline and 63 do not; assigning short text afterwards brings the string
// back to inline storage.
TEST(UIStringStorage, SixtyTwoCharactersStayInlineAndSixtyThreeMoveToTheHeap) {
  CUIString s(Repeat(L'a', 62).c_str());
  EXPECT_TRUE(s.IsInline());
  EXPECT_EQ(s.Length(), 62);

  s = Repeat(L'b', 63).c_str();
  EXPECT_FALSE(s.IsInline());
  EXPECT_EQ(s.Data(), Repeat(L'b', 63));

  s = L"0123456789";
  EXPECT_TRUE(s.IsInline());
  EXPECT_EQ(s.Data(), std::wstring(L"0123456789"));
}

TEST(UIStringStorage, AssignCopiesExactlyCountCharacters) {
  // The constructor that takes a count copies only the first 3 characters, with no terminator
  // needed in the source.
  CUIString s(L"abcdef", 3);
  EXPECT_EQ(s.Data(), std::wstring(L"abc"));
  s.Assign(nullptr);
  EXPECT_TRUE(s.IsEmpty());
  // A count beyond the terminator stops at the terminator.
  s.Assign(L"xy", 40);
  EXPECT_EQ(s.Data(), std::wstring(L"xy"));
}

TEST(UIStringStorage, AppendAcrossTheBoundaryKeepsTheText) {
  // 60 inline characters plus 3 appended make 63, one past the inline limit, so the text moves to
  // the heap.
  CUIString s(Repeat(L'x', 60).c_str());
  s.Append(L"abc");
  EXPECT_FALSE(s.IsInline());
  EXPECT_EQ(s.Data(), Repeat(L'x', 60) + L"abc");
  s.Append(Repeat(L'y', 100).c_str());
  EXPECT_EQ(s.Data(), Repeat(L'x', 60) + L"abc" + Repeat(L'y', 100));
  s.Append(nullptr);
  // Appending nullptr adds nothing: 60 + 3 + 100 = 163.
  EXPECT_EQ(s.Length(), 163);
}

TEST(UIStringStorage, TextFromTheStringItselfSurvivesReallocation) {
  // Each source pointer points into the string's own buffer, which may be reallocated while the
  // text is copied.
  CUIString s(Repeat(L'q', 40).c_str());
  s.Append(s.Data());
  EXPECT_EQ(s.Data(), Repeat(L'q', 80));
  // Reading from offset 70 of 80 characters appends 10, giving 90.
  s.Append(s.Data() + 70);
  EXPECT_EQ(s.Length(), 90);
  // Offset 85 of 90 leaves 5 characters, copied over the buffer they are read from.
  s.Assign(s.Data() + 85);
  EXPECT_EQ(s.Data(), Repeat(L'q', 5));
  s = s;
  EXPECT_EQ(s.Length(), 5);
}

TEST(UIStringStorage, CopiesMovesAndOperators) {
  // 70 characters are past the inline limit, so the copy and the move both work on heap storage.
  CUIString heap(Repeat(L'h', 70).c_str());
  CUIString copy(heap);
  EXPECT_EQ(copy, heap);
  CUIString moved(std::move(heap));
  EXPECT_EQ(moved.Data(), Repeat(L'h', 70));
  EXPECT_TRUE(heap.IsEmpty());  // NOLINT: a moved-from string is empty

  CUIString s(L'a');
  s += L'b';
  s += L"cd";
  s += CUIString(L"e");
  EXPECT_EQ(s, L"abcde");
  EXPECT_EQ(s + L"f", L"abcdef");
  EXPECT_EQ(s + CUIString(L"g"), L"abcdeg");
  EXPECT_TRUE(s != L"abcd");
  EXPECT_TRUE(s < L"abcdf");
  // Assigning nullptr empties the string, and Clear returns it to inline storage.
  s = nullptr;
  EXPECT_TRUE(s.IsEmpty());
  s.Clear();
  EXPECT_TRUE(s.IsInline());
}

// Format returns the new length: "42" plus "-" plus 100 characters is 103.
TEST(UIStringFormat, FormatHasNoLimitAndFormatShortKeepsSixtyThree) {
  const std::wstring longText = Repeat(L'z', 100);
  CUIString s;
  EXPECT_EQ(s.Format(L"%d-%ls", 42, longText.c_str()), 103);
  EXPECT_EQ(s.Data(), L"42-" + longText);

  // FormatShort truncates its output to 63 characters and returns that length.
  EXPECT_EQ(s.FormatShort(L"%ls", longText.c_str()), 63);
  EXPECT_EQ(s.Data(), Repeat(L'z', 63));

  EXPECT_EQ(s.FormatShort(L"%d,%d", 3, 4), 3);
  EXPECT_EQ(s, L"3,4");
}

// The string's own Data() is passed as an argument, so the formatted result must not overwrite its
// source before reading it.
TEST(UIStringFormat, OwnTextMayBeAnArgument) {
  CUIString s(L"abc");
  s.Format(L"[%ls]", s.Data());
  EXPECT_EQ(s, L"[abc]");
  s.FormatShort(L"(%ls)", s.Data());
  EXPECT_EQ(s, L"([abc])");
}

// Comparison is ordinal: 'B' sorts before 'b', a longer string beats its prefix, and nullptr sorts
// below any non-empty text.
TEST(UIStringCompare, OrdinalAndCaseInsensitive) {
  CUIString s(L"Button");
  EXPECT_EQ(s.Compare(L"Button"), 0);
  EXPECT_LT(s.Compare(L"button"), 0);
  EXPECT_GT(s.Compare(L"Butto"), 0);
  EXPECT_GT(s.Compare(nullptr), 0);
  EXPECT_EQ(s.CompareIgnoreCase(L"BUTTON"), 0);
  EXPECT_NE(s.CompareIgnoreCase(L"buttons"), 0);
  s.ToLower();
  EXPECT_EQ(s, L"button");
}

// Holds one Find(ch, start) case: the text, the character to find, the start index and the
// expected index, or -1.
struct FindCase {
  const wchar_t* text;
  wchar_t ch;
  int start;
  int expected;
};

// gtest calls this to name a failing case; the character is narrowed to char, which prints
// correctly for the ASCII characters these cases use.
void PrintTo(const FindCase& c, std::ostream* os) {
  *os << Printable(c.text) << " '" << static_cast<char>(c.ch) << "' from " << c.start;
}

class UIStringFindChar : public testing::TestWithParam<FindCase> {};

TEST_P(UIStringFindChar, FindsFromStart) {
  const FindCase& c = GetParam();
  EXPECT_EQ(CUIString(c.text).Find(c.ch, c.start), c.expected);
}

// A start equal to the length, a negative start and empty text each return -1.
INSTANTIATE_TEST_SUITE_P(Cases, UIStringFindChar,
                         testing::Values(FindCase{L"a.b.c", L'.', 0, 1},
                                         FindCase{L"a.b.c", L'.', 2, 3},
                                         FindCase{L"a.b.c", L'x', 0, -1},
                                         FindCase{L"a.b.c", L'c', 5, -1},  // start == Length
                                         FindCase{L"a.b.c", L'a', -1, -1},
                                         FindCase{L"", L'a', 0, -1}));

// Holds one Find(search, start) case with the expected index, or -1.
struct FindTextCase {
  const wchar_t* text;
  const wchar_t* search;
  int start;
  int expected;
};

void PrintTo(const FindTextCase& c, std::ostream* os) {
  *os << Printable(c.text) << " " << Printable(c.search) << " from " << c.start;
}

class UIStringFindText : public testing::TestWithParam<FindTextCase> {};

TEST_P(UIStringFindText, FindsFromStart) {
  const FindTextCase& c = GetParam();
  EXPECT_EQ(CUIString(c.text).Find(c.search, c.start), c.expected);
}

// An empty search matches at start only while start is at most the length (6 gives 6, 7 gives -1);
// a null search never matches.
INSTANTIATE_TEST_SUITE_P(Cases, UIStringFindText,
                         testing::Values(FindTextCase{L"abcabc", L"bc", 0, 1},
                                         FindTextCase{L"abcabc", L"bc", 2, 4},
                                         FindTextCase{L"abcabc", L"bc", 6, -1},
                                         FindTextCase{L"abcabc", L"", 6, 6},  // empty tail
                                         FindTextCase{L"abcabc", L"", 7, -1},
                                         FindTextCase{L"abcabc", L"cab", 0, 2},
                                         FindTextCase{L"abcabc", nullptr, 0, -1}));

TEST(UIStringFind, FindLast) {
  // FindLast returns the index of the final '/', which is 3 in "a/b/c".
  EXPECT_EQ(CUIString(L"a/b/c").FindLast(L'/'), 3);
  EXPECT_EQ(CUIString(L"abc").FindLast(L'/'), -1);
}

// A negative count or start gives empty text, and a count or start past the end is clamped to what
// is there.
TEST(UIStringSlice, LeftMidRightClamp) {
  const CUIString s(L"hello");
  EXPECT_EQ(s.Left(2), L"he");
  EXPECT_EQ(s.Left(-1), L"");
  EXPECT_EQ(s.Left(9), L"hello");
  EXPECT_EQ(s.Mid(1), L"ello");
  EXPECT_EQ(s.Mid(1, 2), L"el");
  EXPECT_EQ(s.Mid(3, 10), L"lo");
  EXPECT_EQ(s.Mid(5), L"");
  EXPECT_EQ(s.Mid(6), L"");
  EXPECT_EQ(s.Mid(-1), L"");
  EXPECT_EQ(s.Right(2), L"lo");
  EXPECT_EQ(s.Right(100), L"hello");
  EXPECT_EQ(s.Right(-3), L"");
}

// Holds one ReplaceAll case: the text, the pattern, its replacement, the expected result and the
// number of replacements.
struct ReplaceCase {
  const wchar_t* text;
  const wchar_t* from;
  const wchar_t* to;
  const wchar_t* expected;
  int count;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) {
  *os << Printable(c.text) << " " << Printable(c.from) << " -> " << Printable(c.to);
}

class UIStringReplaceAll : public testing::TestWithParam<ReplaceCase> {};

// Matches are taken from the original text only, so ".." with "." -> ".." gives "...." and 2, not
// an endless loop.
TEST_P(UIStringReplaceAll, ReplacesEachOriginalOccurrenceOnce) {
  const ReplaceCase& c = GetParam();
  CUIString s(c.text);
  EXPECT_EQ(s.ReplaceAll(c.from, c.to), c.count);
  EXPECT_EQ(s, c.expected);
}

// An empty pattern replaces nothing, and a null replacement deletes each match.
INSTANTIATE_TEST_SUITE_P(Cases, UIStringReplaceAll,
                         testing::Values(ReplaceCase{L"a.b.c", L".", L"::", L"a::b::c", 2},
                                         ReplaceCase{L"a.b.c", L".", L"[.]", L"a[.]b[.]c",
                                                     2},  // inserted text
                                         ReplaceCase{L"..", L".", L"..", L"....", 2},
                                         ReplaceCase{L"aaa", L"a", L"", L"", 3},
                                         ReplaceCase{L"abc", L"x", L"y", L"abc", 0},
                                         ReplaceCase{L"abc", L"", L"y", L"abc", 0},
                                         ReplaceCase{L"abc", L"b", nullptr, L"ac", 1}));

TEST(UIStringReplaceAll, GrowsFromInlineToHeap) {
  // Forty three-character replacements make 120 characters, well past the 62 inline, so ReplaceAll
  // must grow into heap storage.
  CUIString s(Repeat(L'.', 40).c_str());
  EXPECT_EQ(s.ReplaceAll(L".", L"<.>"), 40);
  EXPECT_EQ(s.Length(), 120);
  EXPECT_FALSE(s.IsInline());
}

}  // namespace
}  // namespace Nimbo
