/*
 * Tests two maps. CStringPtrMap maps wide-string keys to untyped pointers in a fixed number of
 * buckets, and OwningStringMap<T> holds its values in unique_ptr and deletes them. The plain-map
 * tests check how many buckets the map makes, what Insert, Set and Remove return, that a key whose
 * value is null still counts, and the order in which KeyAt enumerates keys, including how a lookup
 * moves a key to the head of its chain. The owning-map tests count live objects to show which
 * values the map deletes, and check that it enumerates keys in the same order.
 */
#include "ui/core/string_ptr_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Nimbo {
namespace {

// Gives eight distinct addresses to store in the maps; the ints themselves are never read or
// written.
int g_values[8];

void* Value(int i) {
  return &g_values[i];
}

// Collects keys by index from 0 to Count() - 1, so the order assertions see exactly the order
// KeyAt enumerates.
std::vector<std::wstring> Keys(const CStringPtrMap& map) {
  std::vector<std::wstring> keys;
  for (int i = 0; i < map.Count(); ++i)
    keys.emplace_back(map.KeyAt(i));
  return keys;
}

using KeyList = std::vector<std::wstring>;

TEST(StringPtrMapBuckets, DefaultMinimumAndReset) {
  // With no argument the map has 83 buckets; a small request such as 5 is raised to 16, and a
  // larger request such as 100 is kept.
  EXPECT_EQ(CStringPtrMap().BucketCount(), 83);
  EXPECT_EQ(CStringPtrMap(5).BucketCount(), 16);
  EXPECT_EQ(CStringPtrMap(100).BucketCount(), 100);

  CStringPtrMap map;
  map.Insert(L"a", Value(0));
  // Reset drops every entry and sets the exact bucket count, even below the constructor's minimum
  // of 16.
  map.Reset(7);
  EXPECT_EQ(map.BucketCount(), 7);
  EXPECT_EQ(map.Count(), 0);
  EXPECT_EQ(map.Lookup(L"a"), nullptr);
}

TEST(StringPtrMapBuckets, WithoutBucketsNothingIsStored) {
  CStringPtrMap map;
  map.Reset(0);
  EXPECT_FALSE(map.Insert(L"k", Value(0)));
  // Set returns the previous value, or nullptr for a new key, so returning its own argument here
  // means nothing was stored.
  EXPECT_EQ(map.Set(L"k", Value(1)), Value(1));
  EXPECT_EQ(map.Lookup(L"k"), nullptr);
  EXPECT_FALSE(map.Remove(L"k"));
  EXPECT_EQ(map.KeyAt(0), nullptr);
  // A negative count is stored as zero buckets.
  map.Reset(-4);
  EXPECT_EQ(map.BucketCount(), 0);
}

TEST(StringPtrMapEntries, InsertKeepsTheFirstValueAndSetReplaces) {
  CStringPtrMap map;
  EXPECT_TRUE(map.Insert(L"name", Value(0)));
  EXPECT_FALSE(map.Insert(L"name", Value(1)));
  EXPECT_EQ(map.Lookup(L"name"), Value(0));
  // Set overwrites the stored value and hands back the old one, here Value(0).
  EXPECT_EQ(map.Set(L"name", Value(2)), Value(0));
  EXPECT_EQ(map.Lookup(L"name"), Value(2));
  EXPECT_EQ(map.Set(L"other", Value(3)), nullptr);
  EXPECT_EQ(map.Count(), 2);
  EXPECT_EQ(map.Lookup(L"Name"), nullptr);  // case-sensitive

  EXPECT_TRUE(map.Remove(L"name"));
  EXPECT_FALSE(map.Remove(L"name"));
  EXPECT_EQ(map.Count(), 1);
  map.RemoveAll();
  EXPECT_EQ(map.Count(), 0);
  // RemoveAll empties the map but keeps its bucket count.
  EXPECT_EQ(map.BucketCount(), 83);
  EXPECT_EQ(map.Lookup(L"other"), nullptr);
}

TEST(StringPtrMapEntries, KeyWithNullValueIsStillPresent) {
  CStringPtrMap map;
  EXPECT_TRUE(map.Insert(L"k", nullptr));
  // Insert checks whether the key is present, not whether its value is non-null, so a null value
  // still blocks a second insert.
  EXPECT_FALSE(map.Insert(L"k", Value(1)));
  EXPECT_EQ(map.Count(), 1);
  EXPECT_TRUE(map.Insert(L"", Value(2)));  // the empty key is a key like any other
  EXPECT_EQ(map.Lookup(L""), Value(2));
}

// With 16 buckets: "a" (97) lands in bucket 1, "b" (98) in 2, "q" (113) in 1. The hash
// runs from the last character to the first: "ab" is 98 * 33 + 97 = 3331, bucket 3;
// "ba" is 97 * 33 + 98 = 3299, also bucket 3, while "ac" (99 * 33 + 97 = 3364) is
// bucket 4 and "ca" (97 * 33 + 99 = 3300) bucket 4.
TEST(StringPtrMapOrder, KeyAtVisitsBucketsFromTheLastAndChainsFromTheHead) {
  // Buckets are visited from 15 down: "ac" in 4, "ab" in 3, "b" in 2, then bucket 1, where "q" was
  // inserted after "a" and so sits at the head.
  CStringPtrMap map(16);
  for (const wchar_t* key : {L"a", L"b", L"q", L"ac", L"ab"})
    map.Insert(key, Value(0));
  EXPECT_EQ(Keys(map), (KeyList{L"ac", L"ab", L"b", L"q", L"a"}));
  // Any index at or past Count(), or a negative one, yields nullptr.
  EXPECT_EQ(map.KeyAt(5), nullptr);
  EXPECT_EQ(map.KeyAt(-1), nullptr);
}

TEST(StringPtrMapOrder, HashRunsFromTheLastCharacter) {
  // Backwards "xy" hashes to 121 * 33 + 120 = 4113, the last of 17 buckets, visited
  // before "b" (bucket 13); forwards it would be 4081, bucket 1, visited after "b".
  CStringPtrMap map(17);
  map.Insert(L"b", Value(0));
  map.Insert(L"xy", Value(1));
  EXPECT_EQ(Keys(map), (KeyList{L"xy", L"b"}));
}

TEST(StringPtrMapOrder, LookupMovesToFrontUnlessAskedNotTo) {
  CStringPtrMap map(16);
  map.Insert(L"a", Value(0));
  map.Insert(L"q", Value(1));  // same bucket, now the head
  EXPECT_EQ(Keys(map), (KeyList{L"q", L"a"}));
  // Passing false looks the key up without moving it to the head of its chain.
  EXPECT_EQ(map.Lookup(L"a", false), Value(0));
  EXPECT_EQ(Keys(map), (KeyList{L"q", L"a"}));
  // The default lookup moves "a" ahead of "q", which changes the enumeration order.
  EXPECT_EQ(map.Lookup(L"a"), Value(0));
  EXPECT_EQ(Keys(map), (KeyList{L"a", L"q"}));
  map.Set(L"q", Value(2));  // Set does not move
  EXPECT_EQ(Keys(map), (KeyList{L"a", L"q"}));
  EXPECT_FALSE(map.Insert(L"q", Value(3)));  // Insert's presence check moves
  EXPECT_EQ(Keys(map), (KeyList{L"q", L"a"}));
  EXPECT_TRUE(map.Remove(L"q"));
  EXPECT_EQ(Keys(map), (KeyList{L"a"}));
}

// ---- The owning map -------------------------------------------------------------------

// Counts the live values so each test can show which ones the map has deleted.
struct Counted {
  // Raises the shared counter when an object is created and lowers it when it is destroyed, so
  // *live is the number of values still alive.
  explicit Counted(int* live, int tag = 0) : live(live), tag(tag) { ++*live; }
  ~Counted() { --*live; }
  int* live;
  int tag;
};

TEST(OwningStringMap, DeletesWhatItReplacesRemovesClearsOrRefuses) {
  int live = 0;
  {
    OwningStringMap<Counted> map;
    EXPECT_NE(map.Insert(L"a", std::make_unique<Counted>(&live, 1)), nullptr);
    // A refused Insert returns nullptr and deletes the unique_ptr it was given, which leaves only
    // tag 1 alive.
    EXPECT_EQ(map.Insert(L"a", std::make_unique<Counted>(&live, 2)), nullptr);
    EXPECT_EQ(live, 1) << "a refused value is deleted";
    EXPECT_EQ(map.Lookup(L"a")->tag, 1);
    EXPECT_EQ(map.Lookup(L"A"), nullptr);  // case-sensitive

    // Replace returns the new value and deletes the old one, so the live count stays at 1.
    EXPECT_EQ(map.Replace(L"a", std::make_unique<Counted>(&live, 3))->tag, 3);
    EXPECT_EQ(live, 1) << "the replaced value is deleted";

    // Take removes the entry and hands ownership to the caller; the map no longer counts it or
    // deletes it.
    std::unique_ptr<Counted> taken = map.Take(L"a");
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->tag, 3);
    EXPECT_EQ(map.Count(), 0);
    EXPECT_EQ(map.Take(L"a"), nullptr);
    // Destroys the value taken out of the map, so the counter is back to zero before Clear is
    // checked.
    taken.reset();

    map.Insert(L"b", std::make_unique<Counted>(&live));
    map.Insert(L"c", std::make_unique<Counted>(&live));
    map.Clear();
    EXPECT_EQ(live, 0);
    EXPECT_EQ(map.Count(), 0);
    // Left in the map on purpose, so the destructor must delete it before the check after the
    // block.
    map.Insert(L"d", std::make_unique<Counted>(&live));
  }
  EXPECT_EQ(live, 0) << "the map deletes its values when it ends";
}

TEST(OwningStringMap, KeepsThePlainMapsOrder) {
  int live = 0;
  // Uses 16 buckets, so the hash trace from the plain map's order test applies unchanged.
  OwningStringMap<Counted> map(16);
  for (const wchar_t* key : {L"a", L"b", L"q", L"ac", L"ab"})
    map.Insert(key, std::make_unique<Counted>(&live));
  std::vector<std::wstring> keys;
  // Stops at the first nullptr from KeyAt instead of asking Count(), which relies on KeyAt
  // returning nullptr past the end.
  for (int i = 0; const wchar_t* key = map.KeyAt(i); ++i)
    keys.emplace_back(key);
  EXPECT_EQ(keys, (KeyList{L"ac", L"ab", L"b", L"q", L"a"}));
}

}  // namespace
}  // namespace Nimbo
