/*
 * Keeps name and value pairs in a vector with a running sum of all their lengths. Find scans for
 * the first pair of a name, and SortByName orders the pairs stably by byte order, so duplicate
 * names keep their insertion order.
 */
#include "app/openplatform/top_param_list.h"

#include <algorithm>

namespace lumo {

TopParamList::TopParamList() {
  params_.reserve(kInitialCapacity);
}

void TopParamList::Add(std::string_view name, std::string_view value) {
  // Capacity grows 32, 64, 128 as the list fills.
  if (params_.size() == params_.capacity()) params_.reserve(params_.capacity() * 2);
  params_.push_back(TopParam{std::string(name), std::string(value)});
  lengthSum_ += name.size() + value.size();
}

const TopParam* TopParamList::Find(std::string_view name) const {
  auto it = std::find_if(params_.begin(), params_.end(),
                         [name](const TopParam& param) { return param.name == name; });
  return it == params_.end() ? nullptr : &*it;
}

void TopParamList::SortByName() {
  // std::string compares as unsigned bytes, which is the order the signature is made in.
  std::stable_sort(params_.begin(), params_.end(),
                   [](const TopParam& a, const TopParam& b) { return a.name < b.name; });
}

}  // namespace lumo
