/*
 * Draws the arrow glyph from one-pixel-thick fills only.
 */
#include "ui/controls/glyphs.h"

#include "ui/render/renderer.h"

namespace Nimbo {

void PaintArrowGlyph(Canvas& dc, const RECT& box, ArrowDirection direction, int size, DWORD color) {
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  // Each line is one pixel shorter at both ends. For example, size 4 Down gives rows 8, 6, 4 and 2
  // wide, starting size/2 above the centre.
  for (int step = 0; step < size; ++step) {
    const int reach = size - step;
    if (direction == ArrowDirection::Down) {
      const int y = cy - size / 2 + step;
      CRenderer::FillColor(dc, RECT{cx - reach, y, cx + reach, y + 1}, color);
    } else {
      const int x = cx - size / 2 + step;
      CRenderer::FillColor(dc, RECT{x, cy - reach, x + 1, cy + reach}, color);
    }
  }
}

}  // namespace Nimbo
