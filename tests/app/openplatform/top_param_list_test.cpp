/*
 * Tests TopParamList as an ordered list of owned name/value copies, with a byte-length sum,
 * doubling growth, byte-order sorting and first-match lookup. It also tests how TopRequest rejects
 * an absent name or value for params, file params and headers alike.
 */
#include "app/openplatform/top_param_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/openplatform/top_request.h"

namespace lumo {
namespace {

std::vector<std::string> Names(const TopParamList& list) {
  std::vector<std::string> names;
  for (const TopParam& param : list)
    names.push_back(param.name);
  return names;
}

TEST(TopParamList, KeepsCopiesInOrderAndSumsTheirLengths) {
  TopParamList list;
  {
    // The list must own copies: reassigning name after Add, and both strings leaving scope, must
    // leave the stored pair intact.
    std::string name = "text";
    std::string value = "连衣裙";
    list.Add(name, value);
    name = "overwritten";
  }
  list.Add("logo", "");
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list[0].name, "text");
  EXPECT_EQ(list[0].value, "连衣裙");
  EXPECT_EQ(list[1].name, "logo");
  EXPECT_EQ(list[1].value, "");
  // LengthSum counts the bytes of names and values: text 4, the value 9, logo 4 and the empty
  // value 0.
  EXPECT_EQ(list.LengthSum(), 4u + 9u + 4u);  // three CJK characters are nine UTF-8 bytes
}

TEST(TopParamList, StartsAt32AndDoublesWhenFullKeepingEveryPair) {
  TopParamList list;
  EXPECT_EQ(list.Capacity(), 32u);
  // The 33rd add overflows the initial 32 slots, so capacity doubles to 64 and every earlier pair
  // must survive the move.
  for (int i = 0; i < 33; ++i)
    list.Add("p" + std::to_string(i), std::to_string(i));
  EXPECT_EQ(list.Capacity(), 64u);
  ASSERT_EQ(list.Count(), 33u);
  for (int i = 0; i < 33; ++i)
    EXPECT_EQ(list[i].value, std::to_string(i));
}

TEST(TopParamList, SortsNamesInAscendingByteOrder) {
  TopParamList list;
  for (const char* name : {"v", "\xC3\xA9", "app_key", "Z", "app", "_x"})
    list.Add(name, "");
  // A plain byte comparison, with no case folding or locale.
  list.SortByName();
  // Upper case before "_" before lower case; bytes above 0x7F last.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Z", "_x", "app", "app_key", "v", "\xC3\xA9"}));
}

TEST(TopParamList, FindsTheFirstPairOfAName) {
  TopParamList list;
  list.Add("a", "1");
  list.Add("b", "2");
  // Duplicates are kept, and Find returns the earlier one.
  list.Add("a", "3");
  ASSERT_NE(list.Find("a"), nullptr);
  EXPECT_EQ(list.Find("a")->value, "1");
  EXPECT_EQ(list.Find("c"), nullptr);
}

TEST(TopRequest, RefusesAMissingNameOrValueAndKeepsAnEmptyValue) {
  struct Case {
    std::optional<std::string_view> name;
    std::optional<std::string_view> value;
    bool added;
  };
  const Case cases[] = {
      {"url", "https://a.test/", true},    {"logo", "", true},
      {std::nullopt, "x", false},          {"text", std::nullopt, false},
      {std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    TopRequest request;
    EXPECT_EQ(request.AddParam(c.name, c.value), c.added);
    EXPECT_EQ(request.AddFileParam(c.name, c.value), c.added);
    EXPECT_EQ(request.AddHeader(c.name, c.value), c.added);
    // An absent name or value adds nothing, while an empty value still counts as a pair.
    EXPECT_EQ(request.Params().Count(), c.added ? 1u : 0u);
    EXPECT_EQ(request.FileParams().Count(), c.added ? 1u : 0u);
    EXPECT_EQ(request.Headers().Count(), c.added ? 1u : 0u);
  }
}

}  // namespace
}  // namespace lumo
