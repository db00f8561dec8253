// Regions as Win32 makes them for window shapes: a set of non-overlapping rectangles,
// one run of rows per rectangle band.
#pragma once

#include <vector>

#include "ui/base/win_types.h"

namespace Nimbo {

class RegionObject {
 public:
  RegionObject() = default;
  static RegionObject Rectangle(const RECT& rect);
  // Corners are quarter ellipses of ellipseWidth × ellipseHeight, rasterised the way
  // a round-rectangle region covers whole pixels.
  static RegionObject RoundRectangle(const RECT& rect, int ellipseWidth, int ellipseHeight);

  const std::vector<RECT>& Rectangles() const { return rectangles_; }
  bool IsEmpty() const { return rectangles_.empty(); }
  bool Contains(int x, int y) const;
  RECT Bounds() const;
  void Offset(int dx, int dy);

 private:
  std::vector<RECT> rectangles_;
};

}  // namespace Nimbo
