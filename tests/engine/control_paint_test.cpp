// The painting skeleton of the control base: paint area and stop control, layer order,
// background colours and gradients, borders and the rounded clip, checked pixel by pixel
// on an offscreen canvas (no window needed: colours and borders use no resources).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/control_probe.h"
#include "tests/render/golden_picture.h"
#include "tests/render/render_test_support.h"
#include "tests/support/geometry_printers.h"
#include "ui/base/canvas.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/window_api.h"

namespace Nimbo::testing {
namespace {

// Colours are ARGB with alpha in the top byte, and PixelAt reads them back in the same form, so
// the expectations compare exact 32-bit values; ColoursWithoutAlphaPaintNothing relies on a zero
// top byte meaning nothing is drawn.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;
// The whole 60 × 40 canvas: it is both the default paint area and the position given to controls
// that have none.
constexpr RECT kWhole{0, 0, 60, 40};

// Each test gets a fresh white canvas, so a pixel that is still kWhite was not touched by the
// control.
class ControlPaint : public ::testing::Test {
 protected:
  // Paints `control` (placed over the whole canvas unless placed already) on white.
  bool Paint(CControlUI& control, const RECT& area = kWhole, CControlUI* stop = nullptr) {
    // A control with an empty position would cover no pixels, so unplaced controls are stretched
    // over the canvas; a position set before Paint is kept, which lets tests paint a smaller
    // control.
    if (IsRectEmpty(&control.GetPos())) control.SetPos(kWhole);
    // The result is Paint's own answer: the tests expect false only when the painted control is
    // the stop control.
    return control.Paint(*canvas_, area, stop);
  }
  uint32_t At(int x, int y) const { return canvas_->PixelAt(x, y); }

  std::unique_ptr<Canvas> canvas_ = MakeCanvas(60, 40, kWhite);
};

// Every layer hook is overridden to record a name instead of drawing, so a test sees which layers
// ran and in what order (seven in all) without reading pixels.
class LayerRecorder : public CControlUI {
 public:
  void PaintBackgroundColor(Canvas&) override { layers.push_back("bkcolor"); }
  void PaintBackgroundImage(Canvas&) override { layers.push_back("bkimage"); }
  void PaintStateImages(Canvas&) override { layers.push_back("state"); }
  void PaintForegroundColor(Canvas&) override { layers.push_back("forecolor"); }
  void PaintForegroundImage(Canvas&) override { layers.push_back("foreimage"); }
  void PaintTextLayer(Canvas&) override { layers.push_back("text"); }
  void PaintBorderLines(Canvas&) override { layers.push_back("border"); }
  std::vector<std::string> layers;
};

TEST_F(ControlPaint, LayersRunInOrder) {
  LayerRecorder control;
  EXPECT_TRUE(Paint(control));
  EXPECT_EQ(control.layers, (std::vector<std::string>{"bkcolor", "bkimage", "state", "forecolor",
                                                      "foreimage", "text", "border"}));
}

// Two cases draw no layer: painting the stop control itself, which returns false, and an area that
// misses the control, which still returns true.
TEST_F(ControlPaint, StopControlAndMissedAreaPaintNothing) {
  LayerRecorder control;
  control.SetPos(RECT{10, 10, 30, 30});
  EXPECT_FALSE(Paint(control, kWhole, &control));
  // The control spans x 10..30 with 30 excluded, so an area starting at x = 30 shares no pixel
  // with it.
  EXPECT_TRUE(Paint(control, RECT{30, 0, 60, 40}));  // touches only the right edge
  EXPECT_TRUE(control.layers.empty());
  LayerRecorder other;
  // `other` has no position and is placed over kWhole, so the area meets it and all seven layers
  // are recorded.
  EXPECT_TRUE(Paint(other, kWhole, &control));  // another stop control does not matter
  EXPECT_EQ(other.layers.size(), 7u);
}

// ProbeControl exposes paintRect_, the part of the control's rectangle that the paint area covers;
// here the control fills the canvas and the area is 10..20 in both directions.
TEST_F(ControlPaint, OpaqueColourFillsOnlyThePaintArea) {
  ProbeControl control;
  control.SetBkColor(kRed);
  Paint(control, RECT{10, 10, 20, 20});
  EXPECT_EQ(control.paintRect_, CUIRect(10, 10, 20, 20));
  EXPECT_EQ(At(10, 10), kRed);
  EXPECT_EQ(At(19, 19), kRed);
  // Rectangles are half-open: (9, 9) lies before the area and (20, 20) just past it, so both keep
  // the canvas colour.
  EXPECT_EQ(At(9, 9), kWhite);
  EXPECT_EQ(At(20, 20), kWhite);
}

// The test expects a translucent fill over the control's whole rectangle, even outside the paint
// area: (2, 2) and (59, 39) lie outside 10..20 and are still tinted.
TEST_F(ControlPaint, TranslucentColourBlendsOverTheWholeRectangle) {
  CControlUI control;
  control.SetBkColor(0x80FF0000);
  Paint(control, RECT{10, 10, 20, 20});
  // Alpha 0x80 over white keeps red at 0xFF and leaves green and blue near 0xFF × (1 − 128/255) ≈
  // 0x7F, hence 0xFFFF7F7F with a tolerance of one step.
  EXPECT_TRUE(PixelNear(At(2, 2), 0xFFFF7F7F, 1)) << std::hex << At(2, 2);
  EXPECT_TRUE(PixelNear(At(59, 39), 0xFFFF7F7F, 1));
}

TEST_F(ControlPaint, ColoursWithoutAlphaPaintNothing) {
  CControlUI control;
  control.SetBkColor(0x00FF0000);
  control.SetForeColor(0x0000FF00);
  Paint(control);
  EXPECT_EQ(At(30, 20), kWhite);
}

// The foreground layer runs after the background one (see LayersRunInOrder), so an opaque
// foreground hides the red completely.
TEST_F(ControlPaint, ForegroundColourCoversTheBackground) {
  CControlUI control;
  control.SetBkColor(kRed);
  control.SetForeColor(0xFF00FF00);
  Paint(control);
  EXPECT_EQ(At(30, 20), kGreen);
}

// A second colour makes a gradient, vertical by default; the ends are interpolated, so they are
// checked within 16 steps, and in a vertical gradient a row has one colour from left to right.
TEST_F(ControlPaint, TwoColourGradientRunsDownUnlessHorizontal) {
  CControlUI down;
  down.SetBkColor(kRed);
  down.SetBkColor2(kBlue);
  Paint(down);
  EXPECT_TRUE(PixelNear(At(30, 0), kRed, 16)) << std::hex << At(30, 0);
  EXPECT_TRUE(PixelNear(At(30, 39), kBlue, 16)) << std::hex << At(30, 39);
  EXPECT_TRUE(PixelNear(At(0, 20), At(59, 20), 1));

  CControlUI across;
  across.SetBkColor(kRed);
  across.SetBkColor2(kBlue);
  // The gradient name is matched without regard to case: "HOR" here and "hor" in the next test
  // both give a horizontal gradient.
  across.SetGradient(L"HOR");
  Paint(across);
  EXPECT_TRUE(PixelNear(At(0, 20), kRed, 16)) << std::hex << At(0, 20);
  EXPECT_TRUE(PixelNear(At(59, 20), kBlue, 16)) << std::hex << At(59, 20);
}

// With three colours the control is cut into a top and a bottom half, each holding a horizontal
// two-colour run.
TEST_F(ControlPaint, ThreeColoursSplitIntoTopAndBottomHalvesEvenWhenHorizontal) {
  CControlUI control;
  control.SetBkColor(kRed);
  control.SetBkColor2(kGreen);
  control.SetBkColor3(kBlue);
  control.SetGradient(L"hor");
  Paint(control);
  // Top half from red (left) to green (right); bottom half from green to blue.
  EXPECT_TRUE(PixelNear(At(0, 5), kRed, 24)) << std::hex << At(0, 5);
  EXPECT_TRUE(PixelNear(At(59, 5), kGreen, 24)) << std::hex << At(59, 5);
  EXPECT_TRUE(PixelNear(At(0, 30), kGreen, 24)) << std::hex << At(0, 30);
  EXPECT_TRUE(PixelNear(At(59, 30), kBlue, 24)) << std::hex << At(59, 30);
  // The halves meet at the middle row, not the middle column.
  EXPECT_TRUE(PixelNear(At(0, 19), kRed, 24));
  EXPECT_TRUE(PixelNear(At(0, 20), kGreen, 24));
}

// A border of size 2 takes rows and columns 0..1 and 58..59 (38..39 vertically) inside the
// control; the first pixels past that, (2, 2) and (57, 37), stay white.
TEST_F(ControlPaint, UniformBorderIsDrawnInside) {
  CControlUI control;
  control.SetBorderColor(kBlue);
  control.SetBorderSize(2);
  Paint(control);
  EXPECT_EQ(At(0, 0), kBlue);
  EXPECT_EQ(At(1, 1), kBlue);
  EXPECT_EQ(At(58, 38), kBlue);
  EXPECT_EQ(At(2, 2), kWhite);
  EXPECT_EQ(At(57, 37), kWhite);
}

// Once any side size is set, the uniform size of 3 is no longer drawn: only the left and bottom
// lines appear, each one pixel wide.
TEST_F(ControlPaint, SideBordersReplaceTheUniformBorder) {
  CControlUI control;
  control.SetBorderColor(kBlue);
  control.SetBorderSize(3);
  control.SetLeftBorderSize(1);
  control.SetBottomBorderSize(1);
  Paint(control);
  EXPECT_EQ(At(0, 20), kBlue);
  EXPECT_EQ(At(30, 39), kBlue);
  EXPECT_EQ(At(1, 20), kWhite);
  EXPECT_EQ(At(30, 0), kWhite);   // no top line
  EXPECT_EQ(At(59, 20), kWhite);  // no right line
}

// While focused, a one-pixel frame in the focus colour is drawn round all four sides and the
// two-pixel bottom side is left out, which is why row 38 is still white.
TEST_F(ControlPaint, FocusedControlDrawsTheFocusFrameInsteadOfSides) {
  ProbeControl control;
  control.SetBorderColor(kBlue);
  control.SetFocusBorderColor(kRed);
  control.SetBorderSize(1);
  control.SetSideBorders(0, 0, 0, 2);
  // Focus is set straight on the field, since there is no manager to give it.
  control.focused_ = true;
  Paint(control);
  EXPECT_EQ(At(30, 0), kRed);
  EXPECT_EQ(At(59, 20), kRed);
  EXPECT_EQ(At(30, 39), kRed);
  EXPECT_EQ(At(30, 38), kWhite);
}

// SetSideBorders takes left, top, right, bottom; the control ends at 50 and 30 exclusive, so the
// right and bottom lines fall on x = 49 and y = 29.
TEST_F(ControlPaint, RightAndBottomSidesLieInsideTheRectangle) {
  CControlUI control;
  control.SetPos(RECT{10, 10, 50, 30});
  control.SetBorderColor(kGreen);
  control.SetSideBorders(0, 0, 1, 1);
  Paint(control);
  EXPECT_EQ(At(49, 20), kGreen);
  EXPECT_EQ(At(30, 29), kGreen);
  EXPECT_EQ(At(50, 20), kWhite);
  EXPECT_EQ(At(30, 30), kWhite);
}

// A round border clips the layers to a rounded rectangle: the corner pixels stay white while the
// edge middles and the centre are filled.
TEST_F(ControlPaint, RoundBorderClipsTheCornersAway) {
  CControlUI control;
  control.SetBkColor(kRed);
  control.SetBorderRound(20, 20);
  Paint(control);
  EXPECT_EQ(At(0, 0), kWhite);
  EXPECT_EQ(At(59, 39), kWhite);
  EXPECT_EQ(At(30, 0), kRed);
  EXPECT_EQ(At(30, 20), kRed);
  // The clip ends with the layers.
  EXPECT_EQ(canvas_->ClipDepth(), 0);
}

// SetHsl is process-wide, so the test switches the shift off again at the end; the EXPECTs before
// it do not stop the test, so the reset always runs.
TEST_F(ControlPaint, HslShiftAppliesOnlyToControlsThatAskForIt) {
  CPaintManagerUI::SetHsl(true, 0, 100, 100);  // hue turned half way round
  CControlUI plain;
  CControlUI shifted;
  shifted.SetColorHSL(true);
  EXPECT_EQ(plain.ApplyHslShift(kRed), kRed);
  // The renderer's own shift function is the reference, so the test does not depend on the HSL
  // arithmetic.
  EXPECT_EQ(shifted.ApplyHslShift(kRed), CRenderer::ShiftColorHsl(kRed, 0, 100, 100));
  EXPECT_NE(shifted.ApplyHslShift(kRed), kRed);
  // A control that asks for the shift also paints with it: its red background reaches the canvas
  // already shifted.
  shifted.SetBkColor(kRed);
  Paint(shifted);
  EXPECT_EQ(At(30, 20), CRenderer::ShiftColorHsl(kRed, 0, 100, 100));
  CPaintManagerUI::SetHsl(false, 180, 100, 100);
}

// A board of decorated controls: gradients, side lines, dashed and round frames.
TEST(ControlPaintGolden, DecoratedControls) {
  // Six decorated controls are laid out on one canvas and compared as a single picture.
  auto canvas = MakeCanvas(160, 80, kWhite);
  const RECT area{0, 0, 160, 80};
  const UIChar* boards[] = {
      L"bkcolor=\"#FFE04030\" bkcolor2=\"#FF3040E0\" bordercolor=\"#FF202020\" bordersize=\"1\"",
      L"bkcolor=\"#FFFFD040\" bkcolor2=\"#FF40C060\" bkcolor3=\"#FF4060C0\" gradient=\"hor\"",
      L"bkcolor=\"#FFDDEEFF\" bordercolor=\"#FF0060A0\" bordersize=\"2,0,2,3\"",
      L"bkcolor=\"#FF80D0A0\" bordercolor=\"#FF004020\" bordersize=\"2\" borderround=\"16,16\"",
      L"bkcolor=\"#80FF0000\" forecolor=\"#400000FF\" bordercolor=\"#FF000000\" "
      L"bordersize=\"1\" borderround=\"10,10\" borderstyle=\"1\"",
      L"bkcolor=\"#FF303030\" bordercolor=\"#FFFFFFFF\" bordersize=\"0,0,0,1\"",
  };
  int index = 0;
  for (const UIChar* attributes : boards) {
    CControlUI control;
    control.ApplyAttributeString(attributes);
    // Three per row at a 52-pixel stride with 48-pixel widths: lefts are 4, 56 and 108 with
    // 4-pixel gaps, and the last ends at 156 inside 160; rows start at 4 and 42, the second ending
    // at 76 inside 80.
    const int left = 4 + (index % 3) * 52;
    const int top = 4 + (index / 3) * 38;
    control.SetPos(RECT{left, top, left + 48, top + 34});
    // Each control is painted with the whole canvas as the area and no stop control, so only its
    // own rectangle changes.
    control.Paint(*canvas, area, nullptr);
    ++index;
  }
  // Compares against the stored reference picture named control_decorations.
  EXPECT_TRUE(MatchesGolden(*canvas, "control_decorations"));
}

}  // namespace
}  // namespace Nimbo::testing
