// Golden pictures of the drawn further controls, painted by the paint manager of a
// headless window: progress bars both ways, sliders, a group box, the colour palette and
// a frame of the turning ring.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <string>

#include "tests/controls/markup_window.h"
#include "tests/render/golden_picture.h"
#include "tests/support/temp_folder.h"
#include "ui/controls/color_palette.h"
#include "ui/controls/date_time.h"
#include "ui/controls/ring.h"
#include "ui/controls/slider.h"

namespace Nimbo::testing {
namespace {

// Each test loads markup into the headless window, sets whatever state it needs, then compares the
// window's offscreen canvas with the golden picture of the given name.
class FurtherGolden : public MarkupWindowTest {
 protected:
  ::testing::AssertionResult Matches(const std::string& name) {
    // Paints before reading, so the canvas shows the state the test has just set rather than an
    // earlier frame; a missing canvas becomes a failed assertion with a message instead of a null
    // dereference.
    PaintNow();
    if (manager_->OffscreenCanvas() == nullptr) return ::testing::AssertionFailure() << "no canvas";
    return MatchesGolden(*manager_->OffscreenCanvas(), name);
  }
};

TEST_F(FurtherGolden, ProgressBarsAcrossAndUp) {
  // Three bars are stacked across and two stand upright beside them. The second has a negative
  // minimum, so value 5 lies 15 of its 20 steps along; the third, with max 3 and value 2, also
  // shows its text; the last has rounded ends.
  Load(
      L"<HorizontalLayout bkcolor=\"#FFFFFFFF\" inset=\"10,10,10,10\" childpadding=\"10\">"
      L"<VerticalLayout childpadding=\"10\">"
      L"<Progress height=\"16\" bkcolor=\"#FFDDE3EA\" forecolor=\"#FF3C8DDE\" value=\"30\"/>"
      L"<Progress height=\"16\" bkcolor=\"#FFDDE3EA\" forecolor=\"#FF46A05A\" min=\"-10\" "
      L"max=\"10\" value=\"5\" bordercolor=\"#FF7F8A96\" bordersize=\"1\"/>"
      L"<Progress height=\"22\" bkcolor=\"#FFDDE3EA\" forecolor=\"#FFE0913C\" max=\"3\" "
      L"value=\"2\" showtext=\"true\" textcolor=\"#FF202020\"/>"
      L"</VerticalLayout>"
      L"<Progress hor=\"false\" width=\"18\" bkcolor=\"#FFDDE3EA\" forecolor=\"#FF3C8DDE\" "
      L"value=\"75\"/>"
      L"<Progress hor=\"false\" width=\"18\" bkcolor=\"#FFDDE3EA\" forecolor=\"#FFC0504D\" "
      L"value=\"20\" borderround=\"6,6\"/>"
      L"</HorizontalLayout>");
  EXPECT_TRUE(Matches("progress_bars"));
}

TEST_F(FurtherGolden, SlidersWithDrawnThumbs) {
  Load(
      L"<VerticalLayout bkcolor=\"#FFF7F7F7\" inset=\"12,12,12,12\" childpadding=\"14\">"
      L"<Slider name=\"a\" height=\"18\" bkcolor=\"#FFCCD3DB\" forecolor=\"#FF3C8DDE\" "
      L"thumbsize=\"12,18\" value=\"40\"/>"
      L"<Slider name=\"b\" height=\"18\" bkcolor=\"#FFCCD3DB\" forecolor=\"#FF46A05A\" "
      L"thumbsize=\"18,18\" value=\"100\"/>"
      L"<HorizontalLayout childpadding=\"14\">"
      L"<Slider name=\"c\" hor=\"false\" width=\"18\" bkcolor=\"#FFCCD3DB\" "
      L"forecolor=\"#FFE0913C\" thumbsize=\"18,12\" value=\"65\"/>"
      L"<Control/>"
      L"</HorizontalLayout>"
      L"</VerticalLayout>");
  // The first one hovered: its thumb takes the hot look.
  const CUIRect thumb = Find<CSliderUI>(L"a")->ThumbRect();
  // Points at the middle of the thumb, with integer halves, so the hover lands on the thumb
  // wherever value 40 has put it.
  MoveTo((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
  EXPECT_TRUE(Matches("sliders"));
}

TEST_F(FurtherGolden, GroupBoxesSquareAndRound) {
  Load(
      L"<HorizontalLayout bkcolor=\"#FFFFFFFF\" inset=\"6,6,6,6\" childpadding=\"8\">"
      L"<GroupBox text=\"Square\" textcolor=\"#FF303030\">"
      L"<Control height=\"30\" bkcolor=\"#FFBFD7EE\"/>"
      L"</GroupBox>"
      L"<GroupBox text=\"Round\" textcolor=\"#FF8A2A2A\" bordercolor=\"#FFC0504D\" "
      L"bordersize=\"2\" borderround=\"12,12\">"
      L"<Control height=\"30\" bkcolor=\"#FFF3D3D2\"/>"
      L"</GroupBox>"
      L"</HorizontalLayout>");
  EXPECT_TRUE(Matches("group_boxes"));
}

TEST_F(FurtherGolden, ColourPaletteWithItsThumbs) {
  Load(
      L"<VerticalLayout bkcolor=\"#FFFFFFFF\" inset=\"10,10,10,10\">"
      L"<ColorPalette name=\"pick\" height=\"124\" palletheight=\"110\" barheight=\"10\"/>"
      L"</VerticalLayout>");
  // The selection is set after loading, so the picture shows the palette's thumbs placed for that
  // colour.
  Find<CColorPaletteUI>(L"pick")->SetSelectColor(0xFF2E8B57);
  EXPECT_TRUE(Matches("color_palette"));
}

// A ring picture: a thick arc over three quarters of a turn, darkening towards its end,
// so that the turn shows.
std::wstring WriteRingPicture(const test_support::TempFolder& folder) {
  const std::string path = folder.NativePath("ring.png");
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
  cairo_t* cr = cairo_create(surface);
  // With radius 24 and width 10 the stroke spans radii 19 to 29, inside the 64 × 64 surface
  // centred at 32.
  cairo_set_line_width(cr, 10);
  // Twelve pieces each cover 1.5π / 12 = π / 8 radians, making three quarters together, and the
  // extra 0.02 lets each piece overlap its neighbour; opacity climbs from 0.25 on the first piece
  // to 1 on the twelfth as i / 11 runs from 0 to 1.
  constexpr int kPieces = 12;
  for (int i = 0; i < kPieces; ++i) {
    const double start = i * 1.5 * M_PI / kPieces;
    cairo_set_source_rgba(cr, 0.15, 0.45, 0.85, 0.25 + 0.75 * i / (kPieces - 1));
    cairo_arc(cr, 32, 32, 24, start, start + 1.5 * M_PI / kPieces + 0.02);
    cairo_stroke(cr);
  }
  // The context is released first; the surface still holds the drawing, is written out, and is
  // then destroyed.
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  // Widens the narrow path character by character so it can be placed inside the wide markup
  // string.
  return std::wstring(path.begin(), path.end());
}

TEST_F(FurtherGolden, RingTurnedThreeSteps) {
  // The folder lives for the whole test, so the picture file exists while the markup loads it.
  test_support::TempFolder folder;
  const std::wstring picture = WriteRingPicture(folder);
  Load(
      L"<HorizontalLayout bkcolor=\"#FFFFFFFF\" inset=\"20,20,20,20\" childpadding=\"20\">"
      L"<Ring name=\"still\" width=\"64\" height=\"64\" bkimage=\"file='" +
      picture +
      L"'\"/>"
      L"<Ring name=\"turning\" width=\"96\" height=\"96\" bkimage=\"file='" +
      picture + L"'\"/></HorizontalLayout>");
  Find<CRingUI>(L"still")->SetRingImage(L"");
  Find<CRingUI>(L"still")->SetBkColor(0xFFEEEEEE);
  // Three ticks of the rotation period; the assertion below expects 108 degrees, which is 36 for
  // each tick.
  for (int step = 0; step < 3; ++step)
    Tick(CRingUI::kRotateElapse);
  ASSERT_EQ(Find<CRingUI>(L"turning")->GetAngle(), 108);
  EXPECT_TRUE(Matches("ring_frame"));
}

TEST_F(FurtherGolden, DatePickerCalendar) {
  Load(
      L"<VerticalLayout bkcolor=\"#FFFFFFFF\"><DateTime name=\"date\" height=\"24\" "
      L"date=\"2024-02-29\" bordercolor=\"#FF9AAABB\" bordersize=\"1\"/><Control/>"
      L"</VerticalLayout>");
  auto* date = Find<CDateTimeUI>(L"date");
  ASSERT_TRUE(date->OpenCalendar());
  const HWND popup = date->CalendarWindow()->Handle();
  // The calendar is a separate popup with its own manager, so that manager's canvas is read;
  // invalidating and updating the popup paints it at once, and Dispatch runs the messages still
  // queued before the canvas is read.
  InvalidateRect(popup, nullptr, FALSE);
  UpdateWindow(popup);
  Dispatch();
  const Canvas* canvas = date->CalendarWindow()->Manager().OffscreenCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(MatchesGolden(*canvas, "date_picker"));
}

}  // namespace
}  // namespace Nimbo::testing
