// CPtrVector: an ordered array of untyped pointers. It never owns what they point to.
#pragma once

namespace Nimbo {

class CPtrVector {
 public:
  // Reserves room for preallocate elements; the vector starts empty.
  explicit CPtrVector(int preallocate = 0);
  // Starts empty and appends every element of other, in order.
  CPtrVector(const CPtrVector& other);
  CPtrVector& operator=(const CPtrVector& other);
  ~CPtrVector();

  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  bool IsEmpty() const { return count_ == 0; }

  // Appends p. False only when the block cannot grow; the vector is then unchanged.
  bool Add(void* p);
  // Inserts p before index; index == Count() appends. False for an index outside
  // 0..Count() or when the block cannot grow.
  bool InsertAt(int index, void* p);
  // False when index is outside 0..Count()-1.
  bool SetAt(int index, void* p);
  // Removes the element at index, moving later ones down. False when out of range.
  bool RemoveAt(int index);
  // First index holding exactly p, or -1.
  int IndexOf(void* p) const;
  // The element at index, or null when out of range.
  void* At(int index) const;
  // Unchecked: index must lie within 0..Count()-1.
  void* operator[](int index) const { return items_[index]; }

  // Frees the block; count and capacity become 0.
  void Clear();
  // Clear, then n null elements; count and capacity both become n.
  void ResetTo(int n);

 private:
  // Makes room for one more element, doubling the capacity (0 becomes 11).
  bool GrowForOneMore();

  void** items_ = nullptr;
  int count_ = 0;
  int capacity_ = 0;
};

}  // namespace Nimbo
