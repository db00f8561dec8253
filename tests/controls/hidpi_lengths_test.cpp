// Lengths the skin writes at 100 % come out doubled at 200 %: layout insets and gaps,
// text paddings, the heights controls ask for, separators, scroll steps and the popups'
// geometry. Each case fails where a length is used as written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/controls/markup_window.h"
#include "tests/controls/squares_bar_skin.h"
#include "tests/render/render_test_support.h"
#include "tests/support/temp_folder.h"
#include "ui/controls/combo.h"
#include "ui/controls/container.h"
#include "ui/controls/date_time.h"
#include "ui/controls/label.h"
#include "ui/controls/list_ex.h"
#include "ui/controls/list_items.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/text.h"
#include "ui/controls/tile_layout.h"
#include "ui/controls/vertical_layout.h"
#include "ui/engine/dpi_scale.h"
#include "ui/render/font_info.h"

namespace Nimbo::testing {
namespace {

// The controls that draw one text inside a padding.
struct TextControl {
  const char* name;
  const UIChar* element;
};
constexpr TextControl kTextControls[] = {{"label", L"Label"}, {"text", L"Text"}};

class AtTwiceTheScale : public MarkupWindowTest {
 protected:
  void SetUp() override {
    MarkupWindowTest::SetUp();
    manager_->DpiScaleHelper()->SetMode(DpiScale::Mode::Custom);
    manager_->DpiScaleHelper()->SetCustomPercent(200);
  }
  int DefaultFontHeight() const { return manager_->FontInfoById(-1)->metrics.height; }
  // The leftmost column holding a pixel other than white; -1 when there is none.
  int FirstInkColumn() const {
    for (int x = 0; x < 240; ++x) {
      for (int y = 0; y < 160; ++y) {
        if (Pixel(x, y) != 0xFFFFFFFFu) return x;
      }
    }
    return -1;
  }
};

// Where a child "b" lands in a 240 × 160 window at 200 %.
TEST_F(AtTwiceTheScale, LayoutsScaleTheirInsetsAndGaps) {
  struct Case {
    const char* name;
    const UIChar* markup;
    CUIRect expected;
  };
  const Case cases[] = {
      {"vertical: inset and the gap above",
       L"<VerticalLayout inset=\"5,6,7,8\" childpadding=\"4\"><Control height=\"10\"/>"
       L"<Control name=\"b\" height=\"10\"/></VerticalLayout>",
       CUIRect(10, 40, 226, 60)},
      {"horizontal: inset and the gap before",
       L"<HorizontalLayout inset=\"5,6,7,8\" childpadding=\"4\"><Control width=\"10\"/>"
       L"<Control name=\"b\" width=\"10\"/></HorizontalLayout>",
       CUIRect(38, 12, 58, 144)},
      {"plain container: inset", L"<Container inset=\"5,6,7,8\"><Control name=\"b\"/></Container>",
       CUIRect(10, 12, 226, 144)},
      {"tab layout: inset", L"<TabLayout inset=\"5,6,7,8\"><Control name=\"b\"/></TabLayout>",
       CUIRect(10, 12, 226, 144)},
      // Two columns of 100-pixel items fit in the 220 pixels inside the inset;
      // the second row starts below the first and the 8-pixel gap.
      {"tile layout: inset, item size and the gap between rows",
       L"<TileLayout inset=\"5,6,5,0\" childpadding=\"4\" itemsize=\"50,10\">"
       L"<Control width=\"20\" height=\"10\"/><Control width=\"20\" height=\"10\"/>"
       L"<Control name=\"b\" width=\"20\" height=\"10\"/></TileLayout>",
       CUIRect(43, 40, 83, 60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.markup);
    auto* b = Find<CControlUI>(L"b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(CUIRect(b->GetPos()), c.expected);
  }
}

TEST_F(AtTwiceTheScale, TextIsDrawnInsideItsScaledPadding) {
  for (const TextControl& c : kTextControls) {
    SCOPED_TRACE(c.name);
    Load(std::wstring(L"<VerticalLayout bkcolor=\"#FFFFFFFF\"><") + c.element +
         L" text=\"WWW\" textcolor=\"#FF000000\" textpadding=\"50,0,0,0\" height=\"40\"/>"
         L"</VerticalLayout>");
    const int ink = FirstInkColumn();
    EXPECT_GE(ink, 100) << "the text starts inside the 100-pixel padding";
    EXPECT_LT(ink, 130) << "and right after it";
  }
}

// A width measured from the text holds the scaled paddings once, in 96-DPI units.
TEST_F(AtTwiceTheScale, MeasuredWidthHoldsTheScaledPadding) {
  for (const TextControl& c : kTextControls) {
    SCOPED_TRACE(c.name);
    Load(std::wstring(L"<HorizontalLayout><") + c.element +
         L" name=\"plain\" text=\"Lumo\" autocalcwidth=\"true\" height=\"20\""
         L" textpadding=\"0,0,0,0\"/><" +
         c.element +
         L" name=\"padded\" text=\"Lumo\" autocalcwidth=\"true\" height=\"20\""
         L" textpadding=\"10,0,10,0\"/></HorizontalLayout>");
    auto* plain = Find<CLabelUI>(L"plain");
    auto* padded = Find<CLabelUI>(L"padded");
    const int plainWidth = plain->DesiredSize(SIZE{240, 160}).cx;
    EXPECT_EQ(padded->DesiredSize(SIZE{240, 160}).cx, plainWidth + 40);
  }
}

// Without a height of their own, these ask for their font's height and a scaled margin.
TEST_F(AtTwiceTheScale, HeightsAroundTheTextScale) {
  Load(
      L"<VerticalLayout><Label name=\"label\" text=\"a\"/><Combo name=\"combo\"/>"
      L"<List name=\"list\"><ListLabelElement name=\"row\" text=\"a\"/></List></VerticalLayout>");
  const int font = DefaultFontHeight();
  EXPECT_EQ(Find<CControlUI>(L"label")->DesiredSize(SIZE{240, 160}).cy, font + 8);
  EXPECT_EQ(Find<CControlUI>(L"combo")->DesiredSize(SIZE{240, 160}).cy, font + 16);
  EXPECT_EQ(Find<CControlUI>(L"row")->DesiredSize(SIZE{240, 160}).cy, font + 16);
}

// A 4-row separator is 8 pixels deep at 200 %, and the height a drag leaves is kept in
// 96-DPI units so that the next layout shows it as dragged, not doubled.
TEST_F(AtTwiceTheScale, SeparatorStripAndDraggedHeightFollowTheScale) {
  Load(
      L"<VerticalLayout><VerticalLayout name=\"pane\" height=\"40\" sepheight=\"4\""
      L" sepimm=\"true\"/><Control/></VerticalLayout>");
  auto* pane = Find<CVerticalLayoutUI>(L"pane");
  ASSERT_EQ(CUIRect(pane->GetPos()), CUIRect(0, 0, 240, 80));
  Press(100, 74);
  EXPECT_TRUE(pane->IsDraggingSeparator()) << "6 pixels above the edge is on the strip";
  MoveTo(100, 94);
  Release(100, 94);
  PaintNow();
  EXPECT_EQ(CUIRect(pane->GetPos()), CUIRect(0, 0, 240, 100));
  EXPECT_EQ(pane->FixedHeight(), 100);
}

TEST_F(AtTwiceTheScale, LineStepsScale) {
  Load(
      L"<VerticalLayout name=\"box\" vscrollbar=\"true\" hscrollbar=\"true\">"
      L"<Control height=\"400\" width=\"400\"/></VerticalLayout>");
  auto* box = Find<CContainerUI>(L"box");
  box->LineDown();
  box->LineRight();
  EXPECT_EQ(box->GetScrollPos(), CUISize(16, DefaultFontHeight() + 16));
}

TEST_F(AtTwiceTheScale, PopupsTakeTheScaledSize) {
  Load(
      L"<VerticalLayout><Combo name=\"combo\" height=\"20\" "
      L"dropboxsize=\"60,40\"/></VerticalLayout>");
  auto* combo = Find<CComboUI>(L"combo");
  ASSERT_NE(combo, nullptr);
  const RECT popup = CComboWnd::PopupRect(*combo, RECT{0, 0, 100, 40}, 500);
  EXPECT_EQ(popup.right - popup.left, 120);
  EXPECT_EQ(popup.bottom - popup.top, 80);

  CCalendarUI calendar({2024, 2, 29}, nullptr);
  calendar.SetManager(manager_.get(), nullptr, false);
  calendar.SetPos(RECT{0, 0, 2 * CCalendarUI::kWidth, 2 * CCalendarUI::kHeight}, false);
  const int daysTop = 2 * (CCalendarUI::kTitleHeight + CCalendarUI::kWeekdayHeight);
  const int cellWidth = 2 * CCalendarUI::kCellWidth;
  const int cellHeight = 2 * CCalendarUI::kCellHeight;
  EXPECT_EQ(calendar.DayAt(POINT{1, daysTop + 1}), (CalendarDate{2024, 1, 28}));
  EXPECT_EQ(calendar.DayAt(POINT{6 * cellWidth + 1, daysTop + 5 * cellHeight + 1}),
            (CalendarDate{2024, 3, 9}))
      << "the last day shown is at the bottom right of the doubled grid";
  EXPECT_EQ(CUIRect(calendar.NextMonthArrow()),
            CUIRect(6 * cellWidth, 0, 7 * cellWidth, 2 * CCalendarUI::kTitleHeight));
}

// At 150 % each side of an inset or padding rounds on its own: 1 and 2 become 2 and 3,
// not 2 and 2 + 2 as the corner and width of a rectangle would.
TEST_F(AtTwiceTheScale, SidesRoundEachOnItsOwn) {
  manager_->DpiScaleHelper()->SetCustomPercent(150);
  Load(L"<Container inset=\"1,1,2,2\" bkcolor=\"#FFFFFFFF\"><Control name=\"b\"/></Container>");
  EXPECT_EQ(CUIRect(Find<CControlUI>(L"b")->GetPos()), CUIRect(2, 2, 237, 157));
}

// A list cell's check box of 13 × 13 is 26 × 26 at 200 %, centred in its cell.
TEST_F(AtTwiceTheScale, ListCheckBoxTakesTheScaledSize) {
  Load(L"<VerticalLayout name=\"cell\"/>");
  const ListCheckBox box;
  EXPECT_EQ(box.BoxIn(RECT{10, 0, 100, 40}, *Find<CControlUI>(L"cell")), CUIRect(10, 7, 36, 33));
}

// The bar's parts drawn from one picture of four 16 × 16 squares (red, green, blue,
// yellow) fill the doubled bar: the button's picture covers its whole 32 × 32 square.
class SkinnedBarAtTwiceTheScale : public AtTwiceTheScale {
 protected:
  void SetUp() override {
    UseSquaresBarSkin(folder_);
    AtTwiceTheScale::SetUp();
  }
  void TearDown() override {
    AtTwiceTheScale::TearDown();
    ForgetSquaresBarSkin();
  }

  test_support::TempFolder folder_;
};

TEST_F(SkinnedBarAtTwiceTheScale, PartsFillTheirScaledPlaces) {
  Load(
      L"<VerticalLayout name=\"box\" vscrollbar=\"true\" bkcolor=\"#FFFFFFFF\">"
      L"<Control height=\"400\"/></VerticalLayout>");
  auto* box = Find<CContainerUI>(L"box");
  box->SetAttribute(L"vscrollbarstyle",
                    L"button1normalimage=\"file='bar.png' source='0,0,16,16'\" "
                    L"button2normalimage=\"file='bar.png' source='16,0,32,16'\" "
                    L"thumbnormalimage=\"file='bar.png' source='32,0,48,16'\"");
  PaintNow();
  const CUIRect thumb = box->VerticalBar()->ThumbRect();
  ASSERT_EQ(thumb.Width(), 32);
  struct Probe {
    const char* part;
    POINT at;
    uint32_t color;
  };
  const Probe probes[] = {
      {"button 1, far corner", {238, 30}, 0xFFFF0000u},
      {"button 2, near corner", {210, 130}, 0xFF00FF00u},
      {"thumb, lower end", {238, static_cast<int>(thumb.bottom) - 2}, 0xFF0000FFu},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(Pixel(p.at.x, p.at.y), p.color) << p.part;
}

}  // namespace
}  // namespace Nimbo::testing
