// Colours, gradients, lines, frames, clips and bitmaps, checked pixel by pixel.
#include <gtest/gtest.h>

#include "tests/render/render_test_support.h"
#include "ui/base/rect.h"

namespace Nimbo {
namespace {

using testing::MakeCanvas;
using testing::PixelNear;

// Opaque white, the colour every Shapes canvas starts as; a pixel still equal to it was left
// untouched by the call under test.
constexpr uint32_t kWhite = 0xFFFFFFFF;
// Covers the whole 32 × 32 canvas, so a fill of kAll shows exactly what the current clip lets
// through.
constexpr RECT kAll{0, 0, 32, 32};

// Each test gets a fresh 32 × 32 white canvas from the member initializer; At returns a pixel as
// 0xAARRGGBB, the form every expected value here is written in.
class Shapes : public ::testing::Test {
 protected:
  uint32_t At(int x, int y) const { return canvas_->PixelAt(x, y); }
  std::unique_ptr<Canvas> canvas_ = MakeCanvas(32, 32, kWhite);
};

// Rectangles exclude their right and bottom edges: {4, 4, 8, 8} paints (7, 7) but not (8, 8). With
// alpha 0x80 over white, red stays FF while green and blue fall to about 0xFF × (1 − 128/255) ≈
// 0x7F, hence the tolerance of 1.
TEST_F(Shapes, FillColorBlendsByAlpha) {
  CRenderer::FillColor(*canvas_, {0, 0, 4, 4}, 0x00FF0000);  // six-digit colour: alpha 0
  EXPECT_EQ(At(1, 1), kWhite);
  CRenderer::FillColor(*canvas_, {0, 0, 4, 4}, 0x80FF0000);
  EXPECT_TRUE(PixelNear(At(1, 1), 0xFFFF7F7F, 1)) << std::hex << At(1, 1);
  CRenderer::FillColor(*canvas_, {4, 4, 8, 8}, 0xFF123456);
  EXPECT_EQ(At(4, 4), 0xFF123456u);
  EXPECT_EQ(At(7, 7), 0xFF123456u);
  EXPECT_EQ(At(8, 8), kWhite);
}

// With the fifth argument true the colour changes down the rows: row 0 is pure red, row 8 of 9
// pure blue, and row 4 is about halfway, 0x80 of each. Column 4 lies outside the rectangle and
// stays white.
TEST_F(Shapes, GradientRunsFromFirstToSecondColour) {
  CRenderer::FillGradient(*canvas_, {0, 0, 4, 9}, 0xFFFF0000, 0xFF0000FF, true, 16);
  EXPECT_EQ(At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(At(3, 8), 0xFF0000FFu);
  EXPECT_TRUE(PixelNear(At(2, 4), 0xFF800080, 1)) << std::hex << At(2, 4);
  EXPECT_EQ(At(4, 4), kWhite);

  // With false the colour changes across x instead, so green grows from column 10 to column 18;
  // the check compares the green byte at x 13 and x 15.
  CRenderer::FillGradient(*canvas_, {10, 0, 19, 2}, 0xFF000000, 0xFF00FF00, false, 16);
  EXPECT_EQ(At(10, 1), 0xFF000000u);
  EXPECT_EQ(At(18, 1), 0xFF00FF00u);
  EXPECT_LT(At(13, 1) & 0xFF00, At(15, 1) & 0xFF00);
}

// Alphas 0x00 and 0x01 average to 0 and leave white untouched; two 0x80 alphas give
// half-transparent black, which blends with white to about 0x7F grey.
TEST_F(Shapes, GradientUsesTheAverageAlpha) {
  CRenderer::FillGradient(*canvas_, {0, 0, 8, 8}, 0x00000000, 0x01000000, true, 16);
  EXPECT_EQ(At(4, 4), kWhite);
  CRenderer::FillGradient(*canvas_, {0, 0, 8, 8}, 0x80000000, 0x80000000, true, 16);
  EXPECT_TRUE(PixelNear(At(4, 4), 0xFF7F7F7F, 1)) << std::hex << At(4, 4);
}

// One parameter set for GradientBands; name becomes the test's suffix, steps is passed as the band
// count, and reds gives one expected value per row.
struct BandCase {
  const char* name;
  int height;
  int steps;
  // Expected red channel of rows 0 … height-1.
  std::vector<int> reds;
};

class GradientBands : public Shapes, public ::testing::WithParamInterface<BandCase> {};

// Worked case UnevenSlices: 5 rows in 4 bands gives rows 0–1 red 60, then one row each of 120, 180
// and 240. The cases also show that 3 steps and 0 steps both give two bands, 120 over 240.
TEST_P(GradientBands, CountFromTheBottomEdge) {
  const BandCase& c = GetParam();
  // colour1 has red 0, colour2 red 240: band i has red 240 × (n − i) / n.
  CRenderer::FillGradientBands(*canvas_, {0, 0, 2, c.height}, 0xFF000000, 0xFFF00000, true,
                               c.steps);
  // The rectangle is two columns wide, so column 1 stands for each row.
  for (int y = 0; y < c.height; ++y)
    EXPECT_EQ(At(1, y), 0xFF000000u | (static_cast<uint32_t>(c.reds[y]) << 16)) << "row " << y;
}

// The lambda turns each BandCase name into the generated test's name.
INSTANTIATE_TEST_SUITE_P(
    Steps, GradientBands,
    ::testing::Values(BandCase{"FourBands", 8, 4, {60, 60, 120, 120, 180, 180, 240, 240}},
                      BandCase{"FewStepsMakeTwo", 4, 3, {120, 120, 240, 240}},
                      BandCase{"NoStepsMakeTwo", 4, 0, {120, 120, 240, 240}},
                      BandCase{"UnevenSlices", 5, 4, {60, 60, 120, 180, 240}},
                      BandCase{"EmptySlicesSkipped", 3, 8, {30, 90, 180}}),
    [](const auto& info) { return info.param.name; });

// Horizontal bands are one column each here: four columns in four bands give blue 0x3C (240 / 4)
// in column 0 and 0xF0 in column 3. Fully transparent colours leave the canvas white.
TEST_F(Shapes, BandsGoAlongXForHorizontalGradients) {
  CRenderer::FillGradientBands(*canvas_, {0, 0, 4, 2}, 0xFF000000, 0xFF0000F0, false, 4);
  EXPECT_EQ(At(0, 0), 0xFF00003Cu);
  EXPECT_EQ(At(3, 1), 0xFF0000F0u);
  CRenderer::FillGradientBands(*canvas_, {0, 4, 4, 6}, 0x00000000, 0x00000000, false, 4);
  EXPECT_EQ(At(0, 4), kWhite);
}

// Style 0 with width 1 paints x 2 through 9 on row 5 and leaves the end point x 10 white; the
// colour's alpha of 0 still yields opaque red. The rows above and below stay white, so the line is
// one pixel thick.
TEST_F(Shapes, SolidLineLeavesOutItsEndPointAndDropsAlpha) {
  CRenderer::DrawLineSegment(*canvas_, {2, 5, 10, 5}, 1, 0x00FF0000, 0);
  for (int x = 0; x < 12; ++x)
    EXPECT_EQ(At(x, 5), (x >= 2 && x < 10) ? 0xFFFF0000u : kWhite) << x;
  EXPECT_EQ(At(5, 4), kWhite);
  EXPECT_EQ(At(5, 6), kWhite);

  // The same rule holds vertically: y 2 through 5 are painted and y 6 is not.
  CRenderer::DrawLineSegment(*canvas_, {20, 2, 20, 6}, 1, 0xFF0000FF, 0);
  EXPECT_EQ(At(20, 2), 0xFF0000FFu);
  EXPECT_EQ(At(20, 5), 0xFF0000FFu);
  EXPECT_EQ(At(20, 6), kWhite);
}

// Style 2 repeats a six-pixel period starting at the first point: three painted, three left white.
TEST_F(Shapes, DottedPenDrawsThreeOnThreeOff) {
  CRenderer::DrawLineSegment(*canvas_, {0, 3, 12, 3}, 1, 0xFF000000, 2);
  const bool on[12] = {1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0};
  for (int x = 0; x < 12; ++x)
    EXPECT_EQ(At(x, 3), on[x] ? 0xFF000000u : kWhite) << x;
}

// Width 3 centred on row 10 covers rows 9 to 11, and style 1 at that width draws without gaps.
// Only x 2 to 27 are checked, which keeps the line's ends out of the check.
TEST_F(Shapes, WideDashedPenIsSolidAndNullPenDrawsNothing) {
  CRenderer::DrawLineSegment(*canvas_, {0, 10, 30, 10}, 3, 0xFF000000, 1);
  for (int x = 2; x < 28; ++x)
    ASSERT_EQ(At(x, 10), 0xFF000000u) << x;
  EXPECT_EQ(At(15, 9), 0xFF000000u);
  EXPECT_EQ(At(15, 11), 0xFF000000u);
  EXPECT_EQ(At(15, 12), kWhite);
  // Style 5 paints nothing at all.
  CRenderer::DrawLineSegment(*canvas_, {0, 20, 30, 20}, 1, 0xFF000000, 5);
  EXPECT_EQ(At(15, 20), kWhite);
}

// A width-2 frame lies wholly inside {2, 2, 10, 8}: rows 2–3 and 6–7 and columns 2–3 and 8–9 are
// painted, and the 4 × 2 hole from (4, 4) to (7, 5) stays white.
TEST_F(Shapes, RectFrameLiesInsideTheRectangle) {
  CRenderer::DrawRectFrame(*canvas_, {2, 2, 10, 8}, 2, 0xFF00FF00);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool inRect = x >= 2 && x < 10 && y >= 2 && y < 8;
      const bool inHole = x >= 4 && x < 8 && y >= 4 && y < 6;
      EXPECT_EQ(At(x, y), inRect && !inHole ? 0xFF00FF00u : kWhite) << x << "," << y;
    }
  }
  // Half-transparent black blends to about 0x7F grey on the edge, while the interior at (25, 25)
  // is untouched.
  CRenderer::DrawRectFrame(*canvas_, {20, 20, 30, 30}, 1, 0x80000000);
  EXPECT_TRUE(PixelNear(At(20, 25), 0xFF7F7F7F, 1));
  EXPECT_EQ(At(25, 25), kWhite);
}

// An 8 × 8 ellipse on a 20 × 16 rectangle: the midpoint of each side is painted, the outer corners
// stay white, and row 1 and the centre stay white, so the stroke is one pixel wide.
TEST_F(Shapes, RoundFrameCutsItsCorners) {
  CRenderer::DrawRoundFrame(*canvas_, {0, 0, 20, 16}, 1, 8, 8, 0xFF0000FF, 0);
  EXPECT_EQ(At(10, 0), 0xFF0000FFu);
  EXPECT_EQ(At(10, 15), 0xFF0000FFu);
  EXPECT_EQ(At(0, 8), 0xFF0000FFu);
  EXPECT_EQ(At(19, 8), 0xFF0000FFu);
  EXPECT_EQ(At(0, 0), kWhite);
  EXPECT_EQ(At(19, 15), kWhite);
  EXPECT_EQ(At(10, 1), kWhite);
  EXPECT_EQ(At(10, 8), kWhite);
}

// A large frame is stroked band by band; it must match one stroke of the whole path with
// the same pen.
TEST(LargeRoundFrame, MatchesOneStrokeOfTheWholePath) {
  // One frame to compare: pen width, ellipse diameter used for both axes, pen style, and a dash
  // length for the reference stroke.
  struct Case {
    int width;
    int ellipse;
    int penStyle;
    double dash;  // 0: solid
  };
  // Widths 1 to 5, square corners (ellipse 0), an ellipse of 60, and one style-1 pen matched
  // against an 18-on, 6-off dash.
  const Case cases[] = {{1, 8, 0, 0}, {2, 16, 0, 0}, {5, 0, 0, 0}, {3, 60, 0, 0}, {1, 10, 1, 18}};
  const RECT rect{7, 5, 190, 141};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "width " << c.width << " ellipse " << c.ellipse);
    auto banded = MakeCanvas(200, 150, kWhite);
    CRenderer::DrawRoundFrame(*banded, rect, c.width, c.ellipse, c.ellipse, 0xFF2050A0, c.penStyle);
    auto whole = MakeCanvas(200, 150, kWhite);
    // The reference draws on its own canvas without antialiasing, with round caps and joins only
    // for widths above 1, and butt caps and miter joins at width 1.
    cairo_t* cr = whole->Cairo();
    cairo_set_source_rgb(cr, 0x20 / 255.0, 0x50 / 255.0, 0xA0 / 255.0);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, c.width);
    cairo_set_line_cap(cr, c.width > 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, c.width > 1 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
    if (c.dash > 0) {
      const double dashes[] = {c.dash, 6};
      cairo_set_dash(cr, dashes, 2, 0);
    }
    // The path runs through pixel centres: inset by half a pixel, one pixel narrower and shorter,
    // with radii of half the ellipse diameters.
    AddRoundRectPath(cr, rect.left + 0.5, rect.top + 0.5, WidthOf(rect) - 1.0, HeightOf(rect) - 1.0,
                     c.ellipse / 2.0, c.ellipse / 2.0);
    cairo_stroke(cr);
    // A count of zero different pixels means the banded frame and the single stroke are identical.
    EXPECT_EQ(testing::DifferentPixels(*banded, *whole), 0);
  }
}

// One colour shift: 180, 100, 100 is the neutral setting, so hue moves by h − 180 degrees while
// saturation and lightness scale by s and l percent.
struct HslCase {
  const char* name;
  DWORD color;
  int h, s, l;
  DWORD expected;
};

class HslShift : public ::testing::TestWithParam<HslCase> {};

TEST_P(HslShift, ShiftsHueAndScalesSaturationAndLightness) {
  const HslCase& c = GetParam();
  EXPECT_EQ(CRenderer::ShiftColorHsl(c.color, c.h, c.s, c.l), c.expected);
}

// Hue 300 moves red 120° on to green, and hue 0 moves it 180° back to cyan. Saturation 0 turns red
// grey 0x80, lightness 50 halves white to 0x80, lightness 300 on 0x80 grey clamps each channel at
// FF, and alpha 0x80 survives a hue shift.
INSTANTIATE_TEST_SUITE_P(
    Cases, HslShift,
    ::testing::Values(HslCase{"NeutralValuesKeepTheColour", 0x12345678, 180, 100, 100, 0x12345678},
                      HslCase{"HueForward", 0xFFFF0000, 300, 100, 100, 0xFF00FF00},
                      HslCase{"HueBackwardWraps", 0xFFFF0000, 0, 100, 100, 0xFF00FFFF},
                      HslCase{"AlphaKept", 0x80FF0000, 300, 100, 100, 0x8000FF00},
                      HslCase{"NoSaturationIsGrey", 0xFFFF0000, 180, 0, 100, 0xFF808080},
                      HslCase{"HalfLightness", 0xFFFFFFFF, 180, 100, 50, 0xFF808080},
                      HslCase{"LightnessClampsChannels", 0xFF808080, 180, 100, 300, 0xFFFFFFFF}),
    [](const auto& info) { return info.param.name; });

// The first fill reaches only 4…7 × 4…7. UseOuterClip lets the fill at (10, 10) through, and
// UseInnerClip narrows again, so (11, 11) keeps colour 2 while (5, 5) takes colour 3. Leaving the
// scope brings the clip depth back to 0, so a later fill outside the old clip lands.
TEST_F(Shapes, ClipScopeNarrowsAndRestores) {
  {
    ClipScope scope;
    CRenderer::ClipToRect(*canvas_, {4, 4, 8, 8}, scope);
    CRenderer::FillColor(*canvas_, kAll, 0xFF000001);
    EXPECT_EQ(At(4, 4), 0xFF000001u);
    EXPECT_EQ(At(8, 8), kWhite);

    CRenderer::UseOuterClip(scope);
    CRenderer::FillColor(*canvas_, {10, 10, 12, 12}, 0xFF000002);
    EXPECT_EQ(At(10, 10), 0xFF000002u);

    CRenderer::UseInnerClip(scope);
    CRenderer::FillColor(*canvas_, kAll, 0xFF000003);
    EXPECT_EQ(At(5, 5), 0xFF000003u);
    EXPECT_EQ(At(11, 11), 0xFF000002u);
  }
  EXPECT_EQ(canvas_->ClipDepth(), 0);
  CRenderer::FillColor(*canvas_, {20, 20, 22, 22}, 0xFF000004);
  EXPECT_EQ(At(21, 21), 0xFF000004u);
}

// The clip is the 16 × 32 rectangle intersected with the item's rounded rectangle: (0, 0) falls in
// a cut corner, row 19 is inside and row 20 below the item, and x 17 lies beyond the 16-pixel
// width.
TEST_F(Shapes, RoundClipCoversTheItemsPixels) {
  ClipScope scope;
  const RECT item{0, 0, 20, 20};
  CRenderer::ClipToRoundRect(*canvas_, {0, 0, 16, 32}, item, 10, 10, scope);
  CRenderer::FillColor(*canvas_, kAll, 0xFF000000);
  EXPECT_EQ(At(0, 0), kWhite);         // cut corner
  EXPECT_EQ(At(10, 19), 0xFF000000u);  // the item's last row
  EXPECT_EQ(At(10, 20), kWhite);       // below the item
  EXPECT_EQ(At(17, 10), kWhite);       // outside the clip rectangle
  EXPECT_EQ(At(10, 10), 0xFF000000u);
}

// A 5 × 3 32-bit surface has a stride of 20 bytes, 5 × 4, and all 15 pixels start at 0. Width 0
// gives a null surface and sets the pixel pointer back to nullptr.
TEST(Dib32, IsClearedAndExposesItsRows) {
  uint32_t* pixels = nullptr;
  const CairoSurfacePtr surface = CRenderer::CreateDib32(5, 3, &pixels);
  ASSERT_TRUE(surface);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(cairo_image_surface_get_stride(surface.get()), 20);
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(pixels[i], 0u);
  EXPECT_FALSE(CRenderer::CreateDib32(0, 3, &pixels));
  EXPECT_EQ(pixels, nullptr);
}

// Alpha 0x80 is dropped and bytes 12, 34, 56 come out in reverse as 0x00563412.
TEST(ColorRef, SwapsRedAndBlueAndDropsAlpha) {
  EXPECT_EQ(CRenderer::ToColorRef(0x80123456), 0x00563412u);
}

}  // namespace
}  // namespace Nimbo
