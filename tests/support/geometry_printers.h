// Readable rectangles, sizes and points in failure messages: gtest finds these beside
// the types.
#pragma once

#include <ostream>

#include "ui/base/win_types.h"

namespace Nimbo {

inline void PrintTo(const RECT& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
inline void PrintTo(const SIZE& s, std::ostream* out) {
  *out << "(" << s.cx << " x " << s.cy << ")";
}
inline void PrintTo(const POINT& p, std::ostream* out) {
  *out << "(" << p.x << ", " << p.y << ")";
}

}  // namespace Nimbo
