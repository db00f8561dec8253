/*
 * Implements CStringPtrMap as an array of bucket heads, each a doubly linked chain of heap Entry
 * records holding a copied key. Lookup, Insert and Remove hash the key to a chain with ChainOf and
 * scan it with FindInChain. Hits move to the head through Unlink, then PushFront. Only Reset
 * changes the bucket count, so chains lengthen as the map fills. The destructor runs Reset(0),
 * which deletes the entries and the buckets.
 */
#include "ui/core/string_ptr_map.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <new>

namespace Nimbo {

struct CStringPtrMap::Entry {
  CUIString key;
  void* value;
  Entry* previous;
  Entry* next;
};

CStringPtrMap::CStringPtrMap(int buckets) {
  // CStringPtrMap(4) gets 16 buckets.
  Reset(std::max(buckets, kMinimumBuckets));
}

CStringPtrMap::~CStringPtrMap() {
  Reset(0);
}

namespace {

// Over the characters from the last to the first; the empty key hashes to 0.
uint32_t Hash(const UIChar* key) {
  uint32_t hash = 0;
  // "ab" hashes as 'b' = 98, then 98 * 33 + 97 = 3331; larger values wrap modulo 2^32.
  for (size_t i = std::wcslen(key); i > 0; --i) {
    hash = hash * 33 + static_cast<uint32_t>(key[i - 1]);
  }
  return hash;
}

}  // namespace

void* CStringPtrMap::Lookup(const UIChar* key, bool moveToFront) {
  // An empty map returns before any hashing.
  if (bucketCount_ == 0 || count_ == 0 || key == nullptr) return nullptr;
  Entry** chain = ChainOf(key);
  Entry* entry = FindInChain(*chain, key);
  if (entry == nullptr) return nullptr;
  if (moveToFront && entry != *chain) {
    Unlink(chain, entry);
    PushFront(chain, entry);
  }
  return entry->value;
}

bool CStringPtrMap::Insert(const UIChar* key, void* value) {
  if (bucketCount_ == 0 || key == nullptr) return false;
  Entry** chain = ChainOf(key);
  if (Entry* present = FindInChain(*chain, key)) {
    // Found as a lookup would find it (moved to the front), even with a null value.
    Unlink(chain, present);
    PushFront(chain, present);
    return false;
  }
  // With nothrow a failed allocation returns false instead of throwing.
  auto* entry = new (std::nothrow) Entry{CUIString(key), value, nullptr, nullptr};
  if (entry == nullptr) return false;
  PushFront(chain, entry);
  ++count_;
  return true;
}

void* CStringPtrMap::Set(const UIChar* key, void* value) {
  if (bucketCount_ == 0 || key == nullptr) return value;
  // Set does not move the entry to the front; a new key goes through Insert, which hashes again.
  Entry* entry = FindInChain(*ChainOf(key), key);
  if (entry == nullptr) {
    Insert(key, value);
    return nullptr;
  }
  void* previous = entry->value;
  entry->value = value;
  return previous;
}

bool CStringPtrMap::Remove(const UIChar* key) {
  if (bucketCount_ == 0 || key == nullptr) return false;
  Entry** chain = ChainOf(key);
  Entry* entry = FindInChain(*chain, key);
  if (entry == nullptr) return false;
  Unlink(chain, entry);
  delete entry;
  --count_;
  return true;
}

void CStringPtrMap::RemoveAll() {
  DeleteEntries();
}

void CStringPtrMap::Reset(int buckets) {
  DeleteEntries();
  delete[] buckets_;
  buckets_ = nullptr;
  bucketCount_ = 0;
  if (buckets <= 0) return;
  // The () value-initializes the array, so every chain starts null.
  buckets_ = new (std::nothrow) Entry*[buckets]();
  if (buckets_ != nullptr) bucketCount_ = buckets;
}

const UIChar* CStringPtrMap::KeyAt(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  // Each call walks from the start, so reading all keys by index takes time quadratic in count_.
  for (int bucket = bucketCount_ - 1; bucket >= 0; --bucket) {
    for (Entry* entry = buckets_[bucket]; entry != nullptr; entry = entry->next) {
      if (index-- == 0) return entry->key.Data();
    }
  }
  return nullptr;
}

CStringPtrMap::Entry** CStringPtrMap::ChainOf(const UIChar* key) const {
  // The cast keeps the modulo unsigned: hash 3331 with 83 buckets picks bucket 3331 % 83 = 11.
  return &buckets_[Hash(key) % static_cast<uint32_t>(bucketCount_)];
}

CStringPtrMap::Entry* CStringPtrMap::FindInChain(Entry* head, const UIChar* key) {
  for (Entry* entry = head; entry != nullptr; entry = entry->next) {
    if (entry->key.Compare(key) == 0) return entry;
  }
  return nullptr;
}

void CStringPtrMap::Unlink(Entry** chain, Entry* entry) {
  // The head has no previous entry, so the chain pointer itself moves on.
  if (entry->previous != nullptr) {
    entry->previous->next = entry->next;
  } else {
    *chain = entry->next;
  }
  if (entry->next != nullptr) entry->next->previous = entry->previous;
  // Cleared so that PushFront or delete sees a detached entry.
  entry->previous = nullptr;
  entry->next = nullptr;
}

void CStringPtrMap::PushFront(Entry** chain, Entry* entry) {
  entry->previous = nullptr;
  entry->next = *chain;
  if (*chain != nullptr) (*chain)->previous = entry;
  *chain = entry;
}

void CStringPtrMap::DeleteEntries() {
  for (int bucket = 0; bucket < bucketCount_; ++bucket) {
    Entry* entry = buckets_[bucket];
    while (entry != nullptr) {
      Entry* next = entry->next;
      delete entry;
      entry = next;
    }
    // The buckets are kept and emptied, so the map can be used again after RemoveAll.
    buckets_[bucket] = nullptr;
  }
  count_ = 0;
}

}  // namespace Nimbo
