// TopParamList: the ordered (name, value) pairs of an Open Platform request or answer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

struct TopParam {
  std::string name;
  std::string value;
};

class TopParamList {
 public:
  static constexpr size_t kInitialCapacity = 32;

  TopParamList();

  // Appends a copy of the pair; a full list doubles its capacity first.
  void Add(std::string_view name, std::string_view value);

  size_t Count() const { return params_.size(); }
  bool IsEmpty() const { return params_.empty(); }
  size_t Capacity() const { return params_.capacity(); }
  // Sum of the lengths of every name and value, to size texts built from the list.
  size_t LengthSum() const { return lengthSum_; }
  const TopParam& operator[](size_t index) const { return params_[index]; }

  // The first pair with this name, or null.
  const TopParam* Find(std::string_view name) const;

  // Orders the pairs by name in ascending byte order; pairs of equal names keep their order.
  void SortByName();

  // Pairs in list order, for range-for.
  std::vector<TopParam>::const_iterator begin() const { return params_.begin(); }
  std::vector<TopParam>::const_iterator end() const { return params_.end(); }

 private:
  std::vector<TopParam> params_;
  size_t lengthSum_ = 0;
};

}  // namespace lumo
