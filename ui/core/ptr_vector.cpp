/*
 * Keeps the pointers in one malloc block that grows by realloc: count_ slots used, capacity_ slots
 * held. Add and InsertAt both make room through GrowForOneMore before writing. Removal shifts the
 * tail down with memmove and never shrinks the block. Clear and the destructor free the block.
 * Copies re-add each pointer, so both vectors point at the same objects.
 */
#include "ui/core/ptr_vector.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace Nimbo {
namespace {

constexpr int kFirstCapacity = 11;

}  // namespace

CPtrVector::CPtrVector(int preallocate) {
  if (preallocate <= 0) return;
  items_ = static_cast<void**>(std::malloc(preallocate * sizeof(void*)));
  // When malloc fails the vector stays at capacity 0 and grows later as usual.
  if (items_ != nullptr) capacity_ = preallocate;
}

CPtrVector::CPtrVector(const CPtrVector& other) {
  for (int i = 0; i < other.count_; ++i)
    Add(other.items_[i]);
}

CPtrVector& CPtrVector::operator=(const CPtrVector& other) {
  if (this != &other) {
    Clear();
    for (int i = 0; i < other.count_; ++i)
      Add(other.items_[i]);
  }
  return *this;
}

CPtrVector::~CPtrVector() {
  std::free(items_);
}

bool CPtrVector::Add(void* p) {
  if (!GrowForOneMore()) return false;
  items_[count_++] = p;
  return true;
}

bool CPtrVector::InsertAt(int index, void* p) {
  if (index == count_) return Add(p);
  if (index < 0 || index > count_) return false;
  if (!GrowForOneMore()) return false;
  // Moves count_ - index slots up by one, overlapping, hence memmove; count 4, index 1 moves slots
  // 1..3 to 2..4.
  std::memmove(&items_[index + 1], &items_[index], (count_ - index) * sizeof(void*));
  items_[index] = p;
  ++count_;
  return true;
}

bool CPtrVector::SetAt(int index, void* p) {
  if (index < 0 || index >= count_) return false;
  items_[index] = p;
  return true;
}

bool CPtrVector::RemoveAt(int index) {
  if (index < 0 || index >= count_) return false;
  --count_;
  // count_ is already decremented, so count_ - index slots follow index; count 5, index 1 moves
  // slots 2..4 to 1..3.
  std::memmove(&items_[index], &items_[index + 1], (count_ - index) * sizeof(void*));
  return true;
}

int CPtrVector::IndexOf(void* p) const {
  for (int i = 0; i < count_; ++i) {
    if (items_[i] == p) return i;
  }
  return -1;
}

void* CPtrVector::At(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  return items_[index];
}

void CPtrVector::Clear() {
  std::free(items_);
  items_ = nullptr;
  count_ = 0;
  capacity_ = 0;
}

void CPtrVector::ResetTo(int n) {
  Clear();
  if (n <= 0) return;
  items_ = static_cast<void**>(std::calloc(n, sizeof(void*)));
  if (items_ == nullptr) return;
  count_ = n;
  capacity_ = n;
}

bool CPtrVector::GrowForOneMore() {
  // Grows as soon as the next element would fill the last slot: capacity 11 holds 10 elements, and
  // the 11th Add doubles it to 22.
  if (count_ + 1 < capacity_) return true;
  // Doubling beyond INT_MAX / 2 would overflow int, so growth stops here.
  if (capacity_ > INT_MAX / 2) return false;
  int capacity = capacity_ == 0 ? kFirstCapacity : capacity_ * 2;
  void** items = static_cast<void**>(std::realloc(items_, capacity * sizeof(void*)));
  // A failed realloc leaves the old block and capacity untouched.
  if (items == nullptr) return false;
  items_ = items;
  capacity_ = capacity;
  return true;
}

}  // namespace Nimbo
