#include "tests/e2e/product_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lumo::e2e {
namespace {

constexpr uint32_t kPageBackground = 0xF4F4F4;
// A row through the first row of cards' titles and prices, in the window at 100 %: cards
// are white with text, the gaps between them the page's background.
constexpr int kCardRowY = 483;
constexpr int kCardMinWidth = 200;
// A gap is this many pixels of the background or more: a card's text may hold a pixel of
// the background's colour.
constexpr int kMinGap = 4;

}  // namespace

int CardColumns(const LumoSession& lumo, const std::string& shotName, double scale) {
  const WindowGeometry at = lumo.Geometry();
  const Screenshot shot = lumo.Shoot(shotName);
  const int rowY = at.y + static_cast<int>(std::lround(kCardRowY * scale));
  const int minWidth = static_cast<int>(std::lround(kCardMinWidth * scale));
  int columns = 0;
  int card = 0;
  int gap = 0;
  for (int x = std::max(at.x, 0); x < at.x + at.width && x < shot.Width(); ++x) {
    if (shot.Pixel(x, rowY) != kPageBackground) {
      card += gap + 1;
      gap = 0;
      continue;
    }
    if (++gap < kMinGap) continue;
    if (card >= minWidth) ++columns;
    card = 0;
  }
  return columns;
}

}  // namespace lumo::e2e
