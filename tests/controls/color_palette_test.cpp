// The colour palette: where a press on the palette and the hue bar lands in colour,
// dragging past the edges, "colorchanged" with the colour, and colours set from outside.
#include <gtest/gtest.h>

#include <vector>

#include "tests/controls/markup_window.h"
#include "ui/controls/color_palette.h"

namespace Nimbo::testing {
namespace {

// The palette spans x 0..200 (saturation) and y 0..100 (brightness); the hue bar lies at
// y 105..114 with its hues over x 0..200.
class ColorPalette : public MarkupWindowTest {
 protected:
  void SetUp() override {
    MarkupWindowTest::SetUp();
    Load(
        L"<VerticalLayout><ColorPalette name=\"pick\" width=\"201\" height=\"115\" "
        L"palletheight=\"101\" barheight=\"10\"/><Control/></VerticalLayout>");
    palette_ = Find<CColorPaletteUI>(L"pick");
    ASSERT_NE(palette_, nullptr);
    ASSERT_EQ(palette_->PaletteRect(), CUIRect(0, 0, 201, 101));
    ASSERT_EQ(palette_->BarRect(), CUIRect(0, 105, 201, 115));
  }

  CColorPaletteUI* palette_ = nullptr;
};

TEST_F(ColorPalette, PressesMapOntoSaturationBrightnessAndHue) {
  struct Case {
    const char* name;
    POINT bar;      // pressed first, picking the hue
    POINT palette;  // then the saturation and brightness
    DWORD color;
  };
  const Case cases[] = {
      {"red, full", {0, 110}, {200, 0}, 0xFFFF0000},
      {"white at the top left", {0, 110}, {0, 0}, 0xFFFFFFFF},
      {"black along the bottom", {120, 110}, {150, 100}, 0xFF000000},
      {"half and half", {0, 110}, {100, 50}, 0xFF804040},
      {"hue 72", {40, 110}, {200, 0}, 0xFFCCFF00},
      {"hue 180", {100, 110}, {200, 0}, 0xFF00FFFF},
      {"hue 360 is red again", {200, 110}, {200, 0}, 0xFFFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Click(c.bar.x, c.bar.y);
    Click(c.palette.x, c.palette.y);
    EXPECT_EQ(palette_->GetSelectColor(), c.color);
  }
}

TEST_F(ColorPalette, DraggingClampsAtTheEdgesAndReportsEachChange) {
  Click(100, 110);  // hue 180
  Click(200, 0);
  recorder_.notices.clear();
  Press(100, 50);
  MoveTo(100, 50);
  MoveTo(-40, 300);  // past the bottom left: no saturation, no brightness
  Release(-40, 300);
  EXPECT_EQ(palette_->GetSelectColor(), 0xFF000000u);
  EXPECT_EQ(palette_->GetSaturation(), 0.0);
  EXPECT_EQ(palette_->GetBrightness(), 0.0);
  EXPECT_EQ(recorder_.notices, (std::vector<Notice>{{L"colorchanged", L"pick", 0xFF408080},
                                                    {L"colorchanged", L"pick", 0xFF000000}}));
  // The hue bar's thumb keeps to the bar's ends too.
  Press(100, 110);
  MoveTo(500, 0);
  Release(500, 0);
  EXPECT_EQ(palette_->GetHue(), 360.0);
  // Presses between the palette and the bar pick nothing.
  recorder_.notices.clear();
  Click(100, 103);
  EXPECT_TRUE(recorder_.notices.empty());
}

TEST_F(ColorPalette, ColourSetFromOutsideComesBackTheSame) {
  for (DWORD color : {0xFF336699u, 0xFFFF0000u, 0xFF00FF00u, 0xFF123456u, 0xFFFFFFFFu}) {
    palette_->SetSelectColor(color);
    EXPECT_EQ(palette_->GetSelectColor(), color) << std::hex << color;
  }
  // A grey keeps the hue it had.
  palette_->SetSelectColor(0xFF00FFFF);
  palette_->SetSelectColor(0xFF808080);
  EXPECT_EQ(palette_->GetHue(), 180.0);
  EXPECT_EQ(palette_->GetSelectColor(), 0xFF808080u);
}

}  // namespace
}  // namespace Nimbo::testing
