#include "ui/base/text_encoding.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nimbo {
namespace {

TEST(TextEncoding, Utf8RoundTripsThroughWide) {
  const std::string texts[] = {"", "Lumo v1.0", "搜索商品", "emoji 😀 end", "a\0b"};
  for (const std::string& text : texts) {
    EXPECT_EQ(WideToUtf8(Utf8ToWide(text)), text);
  }
  EXPECT_EQ(Utf8ToWide("搜索"), L"搜索");
  EXPECT_EQ(Utf8ToWide("😀"), std::wstring(1, static_cast<wchar_t>(0x1F600)));
}

TEST(TextEncoding, InvalidUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string input;
    std::wstring expected;
  } cases[] = {
      {"a\xFF"
       "b",
       L"a\uFFFDb"},                    // byte that never starts a sequence
      {"\xE6\x90", L"\uFFFD\uFFFD"},    // truncated at the end
      {"\xC0\xAF", L"\uFFFD"},          // over-long "/"
      {"\xED\xA0\x80", L"\uFFFD"},      // encoded surrogate
      {"\xE6\x90x", L"\uFFFDx"},        // the ASCII byte after a broken sequence survives
      {"\xF4\x90\x80\x80", L"\uFFFD"},  // above U+10FFFF
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToWide(c.input), c.expected) << c.input;
  }
}

// ASCII runs are converted eight bytes at a time, through a buffer of 1024 characters:
// sequences and broken bytes at every offset around such a run, and across the buffer's
// end, keep their place.
TEST(TextEncoding, Utf8AroundAsciiRunsOfEveryLength) {
  const struct {
    std::string bytes;
    std::wstring wide;
  } inserts[] = {{"搜", L"搜"}, {"\xFF", L"\uFFFD"}, {"😀", std::wstring(1, wchar_t{0x1F600})}};
  for (const auto& insert : inserts) {
    std::vector<size_t> lengths;
    for (size_t before = 0; before <= 17; ++before)
      lengths.push_back(before);
    for (size_t before = 1005; before <= 1035; ++before)
      lengths.push_back(before);
    for (size_t before : lengths) {
      for (size_t after : {0, 1, 7, 8, 9, 16, 2100}) {
        const std::string text = std::string(before, 'a') + insert.bytes + std::string(after, 'b');
        const std::wstring expected =
            std::wstring(before, L'a') + insert.wide + std::wstring(after, L'b');
        EXPECT_EQ(Utf8ToWide(text), expected) << before << " " << after;
      }
    }
  }
}

TEST(TextEncoding, WideToUtf8ReplacesNonCharacters) {
  std::wstring text = {L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000), L'b'};
  EXPECT_EQ(WideToUtf8(text),
            "a\xEF\xBF\xBD\xEF\xBF\xBD"
            "b");
}

TEST(TextEncoding, WideToAnsiIsGbk) {
  EXPECT_EQ(WideToAnsi(std::wstring_view(L"abc")), "abc");
  EXPECT_EQ(WideToAnsi(std::wstring_view(L"解析错误!")), "\xBD\xE2\xCE\xF6\xB4\xED\xCE\xF3!");
  EXPECT_EQ(Utf8ToAnsi("领券"), "\xC1\xEC\xC8\xAF");
  EXPECT_EQ(AnsiToWide("\xC1\xEC\xC8\xAF"), L"领券");
}

TEST(TextEncoding, WhatGbkCannotHoldBecomesQuestionMarks) {
  EXPECT_EQ(Utf8ToAnsi("a😀b"), "a?b");
  EXPECT_EQ(Utf8ToAnsi("😀😀"), "??");
  EXPECT_EQ(Utf8ToAnsi("x\xFFy"), "x?y");  // invalid UTF-8 first becomes U+FFFD
}

TEST(TextEncoding, WideToAnsiOfNullIsNothing) {
  EXPECT_FALSE(WideToAnsi(static_cast<const wchar_t*>(nullptr)).has_value());
  EXPECT_EQ(WideToAnsi(L"").value(), "");
}

TEST(TextEncoding, InvalidGbkBecomesReplacementCharacters) {
  EXPECT_EQ(AnsiToWide("a\xFF"
                       "b"),
            L"a\uFFFDb");
  EXPECT_EQ(AnsiToWide("a\xC1"), L"a\uFFFD");  // truncated double-byte character
}

}  // namespace
}  // namespace Nimbo
