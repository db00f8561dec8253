/*
 * Tests a vector of untyped pointers: how its capacity grows, preallocation and ResetTo, bounds on
 * insert, set, remove and lookup, and copying. The pointers are addresses in a static array, so
 * each index gives a distinct value to compare.
 */
#include "ui/core/ptr_vector.h"

#include <gtest/gtest.h>

namespace Nimbo {
namespace {

int g_items[40];

void* Item(int i) {
  return &g_items[i];
}

TEST(PtrVectorGrowth, ElevenSlotsThenDoubling) {
  CPtrVector v;
  EXPECT_EQ(v.Capacity(), 0);
  ASSERT_TRUE(v.Add(Item(0)));
  // The first Add allocates 11 slots.
  EXPECT_EQ(v.Capacity(), 11);
  for (int i = 1; i < 10; ++i)
    v.Add(Item(i));
  EXPECT_EQ(v.Capacity(), 11);
  v.Add(Item(10));  // the 11th element
  // The capacity doubles once an Add fills the last slot: the 11th element in 11 slots gives 22.
  EXPECT_EQ(v.Capacity(), 22);
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(v[i], Item(i));
}

TEST(PtrVectorGrowth, PreallocationAndResetTo) {
  CPtrVector preallocated(5);
  EXPECT_EQ(preallocated.Count(), 0);
  EXPECT_EQ(preallocated.Capacity(), 5);

  CPtrVector v;
  // ResetTo(3) makes three null elements in exactly three slots, and the next Add doubles that to
  // 6.
  v.ResetTo(3);
  EXPECT_EQ(v.Count(), 3);
  EXPECT_EQ(v.Capacity(), 3);
  EXPECT_EQ(v.At(2), nullptr);
  v.Add(Item(0));
  EXPECT_EQ(v.Capacity(), 6);
  EXPECT_EQ(v.At(3), Item(0));
  v.Clear();
  EXPECT_TRUE(v.IsEmpty());
  EXPECT_EQ(v.Capacity(), 0);
}

TEST(PtrVectorEdit, InsertSetRemoveKeepOrder) {
  CPtrVector v;
  v.Add(Item(1));
  v.Add(Item(3));
  EXPECT_TRUE(v.InsertAt(1, Item(2)));
  EXPECT_TRUE(v.InsertAt(0, Item(0)));
  EXPECT_TRUE(v.InsertAt(v.Count(), Item(4)));  // appends
  // Insert positions run from 0 to Count; one past that, or a negative one, is refused.
  EXPECT_FALSE(v.InsertAt(v.Count() + 1, Item(5)));
  EXPECT_FALSE(v.InsertAt(-1, Item(5)));
  ASSERT_EQ(v.Count(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(v.At(i), Item(i));

  EXPECT_TRUE(v.RemoveAt(0));
  // After the first removal only four elements remain, so index 4 is out of range.
  EXPECT_FALSE(v.RemoveAt(4));
  EXPECT_EQ(v.At(0), Item(1));
  EXPECT_EQ(v.At(3), Item(4));

  EXPECT_TRUE(v.SetAt(3, Item(9)));
  EXPECT_FALSE(v.SetAt(4, Item(9)));
  EXPECT_EQ(v.IndexOf(Item(9)), 3);
  EXPECT_EQ(v.IndexOf(Item(0)), -1);
  EXPECT_EQ(v.At(-1), nullptr);
  EXPECT_EQ(v.At(4), nullptr);
}

TEST(PtrVectorCopy, CopiesElementsInOrderNotCapacity) {
  CPtrVector v(30);
  for (int i = 0; i < 3; ++i)
    v.Add(Item(i));
  CPtrVector copy(v);
  EXPECT_EQ(copy.Count(), 3);
  // The copy adds the three elements anew and gets the 11 slots of a first Add, not the source's
  // 30.
  EXPECT_EQ(copy.Capacity(), 11);
  CPtrVector assigned;
  assigned.Add(Item(7));
  assigned = v;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(copy.At(i), Item(i));
    EXPECT_EQ(assigned.At(i), Item(i));
  }
}

}  // namespace
}  // namespace Nimbo
