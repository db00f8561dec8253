// The box layout's arithmetic is one for rows and columns: each case is written for a
// row in a 120 × 80 box, runs on a horizontal layout, and runs transposed (x for y) on a
// vertical layout in an 80 × 120 box, where every rectangle must come out transposed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/controls/layout_test_children.h"
#include "ui/controls/horizontal_layout.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/vertical_layout.h"

namespace Nimbo::testing {
namespace {

// A box that is not square, so that a length taken from the wrong axis shows.
constexpr RECT kRowBox{0, 0, 120, 80};

// Where children sit across the axis; End is the bottom of a row and the right of a column.
enum class Across { Start, Center, End };

struct BoxCase {
  std::string name;
  std::vector<Child> children;
  std::vector<RECT> expected;  // one per child
  // Gap between neighbouring children along the axis.
  int childPadding = 0;
  // Inner margins of the layout, written for the row and transposed for a column.
  RECT inset{0, 0, 0, 0};
  Across align = Across::Start;
  bool scrollBar = false;        // along the axis
  RECT expectedBar{0, 0, 0, 0};  // empty when hidden
  // Expected scroll range along the axis: total length minus visible length, e.g. two 80-long
  // children in 120 give 40.
  int expectedRange = 0;
};

// Lays the case out on `layout` (a row, or a column with everything transposed).
void Check(CBoxLayoutUI& layout, const BoxCase& c, bool column) {
  SCOPED_TRACE(c.name + (column ? " (column)" : " (row)"));
  ASSERT_EQ(c.children.size(), c.expected.size());
  // Every rectangle given to or read from a column is transposed, so one case serves both
  // orientations.
  const auto flip = [column](const RECT& r) { return column ? Transposed(r) : r; };
  layout.SetChildPadding(c.childPadding);
  layout.SetInset(flip(c.inset));
  // Start needs no attribute; across a column the alignment is horizontal, so it takes childalign,
  // and across a row childvalign.
  if (c.align != Across::Start) {
    const bool center = c.align == Across::Center;
    if (column) {
      layout.SetAttribute(L"childalign", center ? L"center" : L"right");
    } else {
      layout.SetAttribute(L"childvalign", center ? L"vcenter" : L"bottom");
    }
  }
  // Only the bar along the axis is switched on: the vertical one for a column, the horizontal one
  // for a row.
  if (c.scrollBar) layout.ToggleScrollBars(column, !column);
  for (const Child& wanted : c.children)
    layout.Add(MakeChild(column ? wanted.Transposed() : wanted));
  // Setting the position runs the layout, so the children are placed only after all of them were
  // added.
  layout.SetPos(flip(kRowBox));
  for (size_t i = 0; i < c.expected.size(); ++i) {
    EXPECT_EQ(CUIRect(layout.ChildAt(static_cast<int>(i))->GetPos()), CUIRect(flip(c.expected[i])))
        << "child " << i;
  }
  if (!c.scrollBar) return;
  const CScrollBarUI* bar = column ? layout.VerticalBar() : layout.HorizontalBar();
  // An empty expected bar means the bar must be hidden; its position is compared only when it
  // shows.
  const bool shown = !IsEmptyRect(c.expectedBar);
  EXPECT_EQ(bar->IsVisible(), shown);
  const CUISize range = layout.GetScrollRange();
  EXPECT_EQ(column ? range.cy : range.cx, c.expectedRange);
  if (shown) {
    EXPECT_EQ(CUIRect(bar->GetPos()), CUIRect(flip(c.expectedBar)));
  }
}

// Children are described as in a row, and margins in .padding are left, top, right, bottom: {2, 4,
// 3, 6} puts a 20-wide child at x 2 to 22 and y 4 to 74 and starts the next at 22 + 3 = 25.
const std::vector<BoxCase>& Cases() {
  // Example, three adjustable children with padding 1: 120 − 2 = 118, 118 / 3 = 39 each starting
  // at 0, 40 and 80, and the last takes 118 − 78 = 40 up to 120; where a bar shows, it takes the
  // bottom 16 of 80, so the children are 64 high.
  static const std::vector<BoxCase> cases = {
      {"fixed then adjustable with child padding: the last adjustable takes the rest",
       {{.width = 30}, {}},
       {{0, 0, 30, 80}, {40, 0, 120, 80}},
       10},
      {"three adjustable: equal shares, the last one takes the remainder",
       {{}, {}, {}},
       {{0, 0, 39, 80}, {40, 0, 79, 80}, {80, 0, 120, 80}},
       1},
      {"a minimum above the share wins",
       {{.minWidth = 70}, {}},
       {{0, 0, 70, 80}, {70, 0, 120, 80}}},
      {"a maximum caps an adjustable child",
       {{.maxWidth = 20}, {}},
       {{0, 0, 20, 80}, {20, 0, 120, 80}}},
      {"a fixed length is clamped to the limits",
       {{.width = 50, .maxWidth = 40}, {.width = 10, .minWidth = 25}},
       {{0, 0, 40, 80}, {40, 0, 65, 80}}},
      {"margins shift and narrow a child and count in the sums",
       {{.width = 20, .padding = {2, 4, 3, 6}}, {}},
       {{2, 4, 22, 74}, {25, 0, 120, 80}}},
      {"the inset shrinks the area",
       {{.width = 20}, {}},
       {{5, 10, 25, 70}, {25, 10, 115, 70}},
       0,
       {5, 10, 5, 10}},
      {"centred across: the margins across are ignored",
       {{.width = 20, .height = 40, .padding = {2, 4, 3, 6}}},
       {{2, 20, 22, 60}},
       0,
       {0, 0, 0, 0},
       Across::Center},
      {"at the end across: the end margin keeps its distance",
       {{.width = 20, .height = 40, .padding = {0, 0, 0, 6}}},
       {{0, 34, 20, 74}},
       0,
       {0, 0, 0, 0},
       Across::End},
      {"a minimum across widens a child beyond the layout",
       {{.width = 20, .minHeight = 100}},
       {{0, 0, 20, 100}}},
      {"a float child is placed by the float rule and left out of the sums",
       {{.width = 30}, {.width = 10, .height = 10, .isFloat = true}, {}},
       {{0, 0, 30, 80}, {5, 5, 15, 15}, {40, 0, 120, 80}},
       10},
      {"a hidden child takes no room",
       {{.width = 30, .hidden = true}, {}},
       {{0, 0, 0, 0}, {0, 0, 120, 80}}},
      {"overflow shows the bar with the excess as range",
       {{.width = 80}, {.width = 80}},
       {{0, 0, 80, 64}, {80, 0, 160, 64}},
       0,
       {0, 0, 0, 0},
       Across::Start,
       true,
       {0, 64, 120, 80},
       40},
      {"fixed children filling the length leave adjustable ones nothing",
       {{.width = 130}, {}, {}},
       {{0, 0, 130, 64}, {130, 0, 130, 64}, {130, 0, 130, 64}},
       0,
       {0, 0, 0, 0},
       Across::Start,
       true,
       {0, 64, 120, 80},
       10},
      {"no overflow hides the bar and gives its room back",
       {{.width = 30}},
       {{0, 0, 30, 80}},
       0,
       {0, 0, 0, 0},
       Across::Start,
       true,
       {0, 0, 0, 0},
       0},
  };
  return cases;
}

TEST(BoxLayout, RowsAndColumnsPlaceTheSameCasesTransposed) {
  // Each case runs on a fresh row and a fresh column, so no attribute set by Check carries over to
  // the next case.
  for (const BoxCase& c : Cases()) {
    CHorizontalLayoutUI row;
    Check(row, c, false);
    CVerticalLayoutUI column;
    Check(column, c, true);
  }
}

}  // namespace
}  // namespace Nimbo::testing
