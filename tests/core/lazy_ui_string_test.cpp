/*
 * Checks that an empty lazy string holds no string of its own and shares one empty string whether
 * it was set from nullptr or an empty literal, that a string once made keeps its address through
 * emptying and refilling, and that it can be assigned from its own text.
 */
#include "ui/core/lazy_ui_string.h"

#include <gtest/gtest.h>

#include <string>

namespace Nimbo {
namespace {

std::wstring Text(const CLazyUIString& s) {
  return s.Data();
}

TEST(LazyUIString, EmptyTextsShareOneEmptyStringUntilTextArrives) {
  CLazyUIString first;
  CLazyUIString second;
  EXPECT_TRUE(first.IsEmpty());
  EXPECT_EQ(&first.Get(), &second.Get()) << "nothing of its own while empty";
  first = nullptr;
  second = L"";
  EXPECT_EQ(&first.Get(), &second.Get()) << "null and \"\" still need no string";

  first = L"name";
  EXPECT_NE(&first.Get(), &second.Get());
  EXPECT_EQ(Text(first), L"name");
  EXPECT_TRUE(first == L"name");
  EXPECT_TRUE(first != L"Name");
  EXPECT_EQ(first.CompareIgnoreCase(L"NAME"), 0);
}

TEST(LazyUIString, AStringOnceMadeStaysInPlace) {
  CLazyUIString s;
  s = L"first";
  const CUIString* home = &s.Get();
  s = nullptr;
  EXPECT_TRUE(s.IsEmpty());
  s = std::wstring(100, L'x').c_str();  // beyond the inline buffer
  EXPECT_EQ(&s.Get(), home);
  EXPECT_EQ(Text(s), std::wstring(100, L'x'));
}

TEST(LazyUIString, TakesTextFromItself) {
  CLazyUIString s;
  s = L"abcdef";
  // The source points inside the very string being replaced, two characters in.
  s = s.Data() + 2;
  EXPECT_EQ(Text(s), L"cdef");
  s = s.Get();
  EXPECT_EQ(Text(s), L"cdef");
  const CUIString copy = s;
  EXPECT_EQ(std::wstring(copy.Data()), L"cdef");
}

}  // namespace
}  // namespace Nimbo
