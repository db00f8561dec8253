// Counting the products of a page JSON text in tests.
#pragma once

#include <string>

namespace lumo::testing {

// The number of product objects in `pageJson` (each has exactly one "itemId").
inline size_t ProductsIn(const std::string& pageJson) {
  size_t count = 0;
  for (size_t at = pageJson.find("\"itemId\""); at != std::string::npos;
       at = pageJson.find("\"itemId\"", at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace lumo::testing
