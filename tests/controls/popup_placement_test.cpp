// Where popups open: the one placement rule of combo drop-downs, menus and submenus.
#include <gtest/gtest.h>

#include "tests/support/geometry_printers.h"
#include "ui/controls/popup_placement.h"
#include "ui/core/geometry.h"

namespace Nimbo::testing {
namespace {

TEST(PopupPlacement, StaysInsideTheWorkArea) {
  // The work area is 1000 × 800 from the origin; every expected rect lies within it.
  const RECT work{0, 0, 1000, 800};
  struct Case {
    const char* name;
    RECT anchor;
    SIZE size;
    PopupSide side;
    RECT expected;
  };
  // Below is tried first: an anchor ending at 724 plus 200 would reach 924, past 800, so the popup
  // goes above at 700 - 200 = 500. Past the right edge the popup aligns to the anchor's right, 990
  // - 150 = 840. When neither side fits, it stays on the roomier side and shifts to fit: 800 - 700
  // = 100. A Right popup that would pass 1000 flips left, 800 - 150 = 650, and one too large is
  // clamped to the whole work area.
  const Case cases[] = {
      {"below", {100, 100, 200, 124}, {150, 200}, PopupSide::Below, {100, 124, 250, 324}},
      {"above when no room below",
       {100, 700, 200, 724},
       {150, 200},
       PopupSide::Below,
       {100, 500, 250, 700}},
      {"right-aligned at the right edge",
       {900, 100, 990, 124},
       {150, 200},
       PopupSide::Below,
       {840, 124, 990, 324}},
      {"more room below than above: below, cut off",
       {0, 300, 100, 320},
       {100, 700},
       PopupSide::Below,
       {0, 100, 100, 800}},
      {"at a point", {400, 300, 400, 300}, {120, 90}, PopupSide::Below, {400, 300, 520, 390}},
      {"point near the bottom right corner",
       {990, 790, 990, 790},
       {120, 90},
       PopupSide::Below,
       {870, 700, 990, 790}},
      {"right of the anchor",
       {100, 100, 300, 120},
       {150, 200},
       PopupSide::Right,
       {300, 100, 450, 300}},
      {"left of the anchor at the right edge",
       {800, 100, 950, 120},
       {150, 200},
       PopupSide::Right,
       {650, 100, 800, 300}},
      {"beside and moved up at the bottom",
       {100, 700, 300, 720},
       {150, 200},
       PopupSide::Right,
       {300, 600, 450, 800}},
      {"larger than the work area",
       {0, 0, 10, 10},
       {2000, 2000},
       PopupSide::Below,
       {0, 0, 1000, 800}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CUIRect(PlacePopup(c.anchor, c.size, c.side, work)), CUIRect(c.expected));
  }
}

}  // namespace
}  // namespace Nimbo::testing
