/*
 * Builds window-shape regions as lists of rectangles. Rectangle keeps one non-empty rectangle.
 * RoundRectangle rasterises the rounded corners row by row and merges rows of equal span into
 * bands. Contains, Bounds and Offset walk that list.
 */
#include "ui/platform/region.h"

#include <algorithm>
#include <cmath>

#include "ui/base/rect.h"

namespace Nimbo {

RegionObject RegionObject::Rectangle(const RECT& rect) {
  RegionObject region;
  // An empty or inverted rectangle, say left 5 and right 5, yields an empty region.
  if (rect.right > rect.left && rect.bottom > rect.top) region.rectangles_.push_back(rect);
  return region;
}

RegionObject RegionObject::RoundRectangle(const RECT& rect, int ellipseWidth, int ellipseHeight) {
  const int width = WidthOf(rect);
  const int height = HeightOf(rect);
  const double rx = std::min(ellipseWidth, width) / 2.0;
  const double ry = std::min(ellipseHeight, height) / 2.0;
  // Corners narrower than a pixel give a plain rectangle: ellipseWidth 1 makes rx 0.5.
  if (rx < 1 || ry < 1) return Rectangle(rect);
  RegionObject region;
  for (int y = rect.top; y < rect.bottom; ++y) {
    // Distance of the row's centre line into a corner band, measured from the ellipse
    // centre; rows outside the corner bands are full.
    const double centre = y + 0.5;
    double dy = 0;
    if (centre < rect.top + ry) dy = rect.top + ry - centre;
    if (centre > rect.bottom - ry) dy = centre - (rect.bottom - ry);
    // Example with rect 0,0,10,10 and a 4×4 ellipse (rx = ry = 2): row 0 has dy 1.5 and dx about
    // 1.32, so its span is 1..9. Rows 1 to 8 all span 0..10 and merge into one band, and row 9 is
    // 1..9 again.
    const double dx = rx * std::sqrt(std::max(0.0, 1.0 - (dy / ry) * (dy / ry)));
    RECT row{static_cast<int32_t>(std::lround(rect.left + rx - dx)), y,
             static_cast<int32_t>(std::lround(rect.right - rx + dx)), y + 1};
    if (row.right <= row.left) continue;
    // Rows with the same span merge into one band.
    auto& bands = region.rectangles_;
    if (!bands.empty() && bands.back().bottom == y && bands.back().left == row.left &&
        bands.back().right == row.right) {
      bands.back().bottom = y + 1;
    } else {
      bands.push_back(row);
    }
  }
  return region;
}

bool RegionObject::Contains(int x, int y) const {
  // Edges are half-open, so a point on the right or bottom edge is outside.
  return std::any_of(rectangles_.begin(), rectangles_.end(), [&](const RECT& r) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  });
}

RECT RegionObject::Bounds() const {
  // An empty region has the all-zero rectangle as its bounds.
  if (rectangles_.empty()) return {};
  RECT box = rectangles_.front();
  for (const RECT& r : rectangles_) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

void RegionObject::Offset(int dx, int dy) {
  for (RECT& r : rectangles_) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

}  // namespace Nimbo
