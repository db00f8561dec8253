// Small glyphs the controls draw when a skin gives them no pictures: the combo box's
// drop-down arrow, a tree node's expander and a menu element's submenu arrow.
#pragma once

#include "ui/base/win_types.h"

namespace Nimbo {

class Canvas;

enum class ArrowDirection { Right, Down };

// A solid triangle pointing `direction`, `size` pixels from its base to its tip, centred
// in `box`; drawn row by row (or column by column) so that its edges stay crisp.
void PaintArrowGlyph(Canvas& dc, const RECT& box, ArrowDirection direction, int size, DWORD color);

}  // namespace Nimbo
