// The paint manager keeps plain lists of pointers it does not own (the managers of the
// process, receivers, filters, overlay painters); each entry leaves by its first match.
// Private to the paint manager's sources.
#pragma once

#include <algorithm>
#include <vector>

namespace Nimbo {

// Removes the first `item` from `list`; false when it is not there.
template <typename T>
bool RemoveFirst(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace Nimbo
