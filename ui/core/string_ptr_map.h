// CStringPtrMap: a hash map from text keys to untyped pointers, with chained buckets
// and move-to-front lookups so that names asked for again are found first. The map owns
// its entries and their keys, never the values; OwningStringMap<T> is the same map owning
// values of one type.
#pragma once

#include <memory>

#include "ui/core/ui_string.h"

namespace Nimbo {

class CStringPtrMap {
 public:
  // The framework's maps have this many buckets.
  static constexpr int kDefaultBuckets = 83;
  // A constructed map never has fewer buckets than this.
  static constexpr int kMinimumBuckets = 16;

  explicit CStringPtrMap(int buckets = kDefaultBuckets);  // max(buckets, 16) buckets
  ~CStringPtrMap();
  CStringPtrMap(const CStringPtrMap&) = delete;
  CStringPtrMap& operator=(const CStringPtrMap&) = delete;

  int Count() const { return count_; }
  int BucketCount() const { return bucketCount_; }

  // The value stored under key, or null. With moveToFront the found entry becomes the
  // head of its chain. Keys compare case-sensitively; a null key finds nothing.
  void* Lookup(const UIChar* key, bool moveToFront = true);
  // Adds key -> value. False when the map has no buckets, the key is null or present
  // (the existing value stays).
  bool Insert(const UIChar* key, void* value);
  // Replaces the value of a present key and returns the old one; otherwise inserts and
  // returns null. Without buckets (or with a null key) nothing is stored and value is
  // returned.
  void* Set(const UIChar* key, void* value);
  // Deletes the entry of key. False when absent.
  bool Remove(const UIChar* key);
  // Deletes every entry, keeping the buckets.
  void RemoveAll();
  // Deletes every entry and the buckets, then makes buckets empty ones (negative counts
  // as 0; a map with 0 buckets stores nothing until the next Reset).
  void Reset(int buckets);

  // Key of the index-th entry: buckets from the last to the first, each chain from its
  // head. Null when index is out of range. Lookups in between may change the order.
  const UIChar* KeyAt(int index) const;

 private:
  struct Entry;

  Entry** ChainOf(const UIChar* key) const;
  static Entry* FindInChain(Entry* head, const UIChar* key);
  static void Unlink(Entry** chain, Entry* entry);
  static void PushFront(Entry** chain, Entry* entry);
  void DeleteEntries();

  Entry** buckets_ = nullptr;
  int bucketCount_ = 0;
  int count_ = 0;
};

// A CStringPtrMap whose values are T objects it owns: an entry's value is deleted when the
// entry is removed, replaced or cleared. Lookups, case rules and key order are the plain
// map's.
template <typename T>
class OwningStringMap {
 public:
  explicit OwningStringMap(int buckets = CStringPtrMap::kDefaultBuckets) : map_(buckets) {}
  ~OwningStringMap() { Clear(); }
  OwningStringMap(const OwningStringMap&) = delete;
  OwningStringMap& operator=(const OwningStringMap&) = delete;

  int Count() const { return map_.Count(); }

  // As CStringPtrMap::Lookup.
  T* Lookup(const UIChar* key, bool moveToFront = true) {
    return static_cast<T*>(map_.Lookup(key, moveToFront));
  }
  // Adds key -> value and returns the stored value. Null (and value deleted) when the
  // plain map refuses the key.
  T* Insert(const UIChar* key, std::unique_ptr<T> value) {
    if (!value || !map_.Insert(key, value.get())) return nullptr;
    return value.release();
  }
  // Stores value under key, deleting the value it replaces; as Insert otherwise.
  T* Replace(const UIChar* key, std::unique_ptr<T> value) {
    Take(key);
    return Insert(key, std::move(value));
  }
  // Removes the entry of key and hands its value over; null when absent.
  std::unique_ptr<T> Take(const UIChar* key) {
    std::unique_ptr<T> value(Lookup(key, false));
    if (value) map_.Remove(key);
    return value;
  }
  // Deletes every entry and its value, keeping the buckets.
  void Clear() {
    for (int i = 0; const UIChar* key = map_.KeyAt(i); ++i)
      delete static_cast<T*>(map_.Lookup(key, false));
    map_.RemoveAll();
  }

  // As CStringPtrMap::KeyAt.
  const UIChar* KeyAt(int index) const { return map_.KeyAt(index); }

 private:
  CStringPtrMap map_;
};

}  // namespace Nimbo
