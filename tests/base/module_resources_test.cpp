/*
 * Tests lookup of resources embedded in the executable: a resource is found by a name and a type,
 * each either a number or a text. Texts compare without case, and a text made of '#' and digits
 * stands for that number. Only the executable's module, or null for it, holds resources, and when
 * two registered entries have the same key the first one wins.
 */
#include "ui/base/module_resources.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace Nimbo {
namespace {

std::string_view Bytes(const ModuleResource& resource) {
  // The view uses the resource's size, so embedded zeros are counted and kept.
  return {reinterpret_cast<const char*>(resource.data), resource.size};
}

struct LookupCase {
  ResourceKey name;
  ResourceKey type;
  std::string_view expected;  // empty: not found
};

class ModuleResourceLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(ModuleResourceLookup, FindsByNameAndType) {
  const LookupCase& c = GetParam();
  ModuleResource found = FindModuleResource(GetModuleHandle(), c.name, c.type);
  // An empty expected value marks a lookup that must fail; a failed lookup also reports a size of
  // zero.
  if (c.expected.empty()) {
    EXPECT_FALSE(found);
    EXPECT_EQ(found.size, 0u);
  } else {
    ASSERT_TRUE(found);
    EXPECT_EQ(Bytes(found), c.expected);
  }
}

const std::string_view kPage = "<html><body>test page</body></html>\n";
const std::string_view kScript = "function page() { return 1; }\n";
// The explicit length of 15 keeps the two zero bytes where a C string would end.
const std::string_view kBlob{"blob\0with\0zeros", 15};

INSTANTIATE_TEST_SUITE_P(
    Cases, ModuleResourceLookup,
    testing::Values(LookupCase{L"TEST.HTML", 23, kPage},
                    LookupCase{L"test.html", 23, kPage},      // name ignores case
                    LookupCase{L"Test.Html", L"#23", kPage},  // "#23" is the id 23
                    LookupCase{L"JS/PAGE.JS", 23, kScript},   // paths are plain names
                    LookupCase{L"IDR_BLOB", 300, kBlob},      // embedded zeros kept
                    LookupCase{L"idr_blob", L"#300", kBlob},
                    LookupCase{L"TEST.HTML", 24, ""},           // wrong type id
                    LookupCase{L"TEST.HTML", L"HTML", ""},      // text type is not an id
                    LookupCase{L"MISSING.HTML", 23, ""},        // missing name
                    LookupCase{L"IDR_ZIPRES", L"zipres2", ""},  // missing type
                    LookupCase{L"#23", 23, ""}));               // numeric name not there

TEST(ModuleResources, SkinZipIsEmbeddedAsAZip) {
  ModuleResource zip = FindModuleResource(nullptr, L"IDR_ZIPRES", L"ZIPRES");
  ASSERT_TRUE(zip);
  ASSERT_GT(zip.size, 4u);
  // The first four bytes are the zip local file header signature.
  EXPECT_EQ(Bytes(zip).substr(0, 4), std::string_view("PK\x03\x04", 4));
  // The index of the skin is one of its entries, stored under its plain name.
  EXPECT_NE(Bytes(zip).find("res.xml"), std::string_view::npos);
}

TEST(ModuleResources, OnlyTheExecutableModuleHasResources) {
  int other = 0;
  // An address that is not a module handle finds nothing, even for a name the executable holds.
  EXPECT_FALSE(FindModuleResource(reinterpret_cast<HMODULE>(&other), L"TEST.HTML", 23));
  EXPECT_TRUE(FindModuleResource(GetModuleHandle(), L"TEST.HTML", 23));
}

TEST(ModuleResources, FirstRegisteredEntryWins) {
  static const unsigned char first[] = "first";
  static const unsigned char second[] = "second";
  // Entries hold begin and end pointers; first + 5 leaves out the string's closing zero.
  static const EmbeddedResource table[] = {
      {L"DUPLICATE", L"TXT", first, first + 5},
      {L"duplicate", L"txt", second, second + 6},
  };
  RegisterModuleResources(table);
  EXPECT_EQ(Bytes(FindModuleResource(nullptr, L"Duplicate", L"Txt")), "first");
}

TEST(ResourceKey, MatchesIdsAndTexts) {
  EXPECT_TRUE(ResourceKey(23).Matches(23));
  EXPECT_TRUE(ResourceKey(23).Matches(L"#23"));
  EXPECT_TRUE(ResourceKey(L"#23").Matches(23));
  EXPECT_FALSE(ResourceKey(23).Matches(L"23"));
  // "#" with no digits is a text, not the id 0.
  EXPECT_FALSE(ResourceKey(L"#").Matches(0));
  // 70000 is above the 16-bit id range, so "#70000" matches nothing, not even 70000 & 0xFFFF,
  // which is 4464.
  EXPECT_FALSE(ResourceKey(L"#70000").Matches(70000 & 0xFFFF));
  EXPECT_TRUE(ResourceKey(L"ZipRes").Matches(L"ZIPRES"));
  EXPECT_FALSE(ResourceKey(L"ZipRes").Matches(L"ZipRe"));
}

}  // namespace
}  // namespace Nimbo
