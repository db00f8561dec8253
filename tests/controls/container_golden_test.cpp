// Golden pictures of laid-out containers, painted by the paint manager of a headless
// window: a scrolled list of text rows with its (unskinned) scroll bar, and a tile grid.
#include <gtest/gtest.h>

#include "tests/render/golden_picture.h"
#include "tests/support/managed_window.h"
#include "ui/base/win_constants.h"
#include "ui/controls/tile_layout.h"
#include "ui/controls/vertical_layout.h"
#include "ui/platform/window_api.h"
#include "ui/render/renderer.h"

namespace Nimbo::testing {
namespace {

// A row that writes its text in the default font, left and vertically centred.
class TextRow : public CControlUI {
 public:
  // The text is drawn in the control's rectangle less 6 pixels on the left and right, in a dark
  // grey.
  void PaintTextLayer(Canvas& dc) override {
    CUIRect rect = pos_;
    rect.Deflate(6, 0);
    CRenderer::DrawPlainText(dc, manager_, rect, text_.Data(), 0xFF202020, -1,
                             DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  }
};

class ContainerGolden : public ManagedWindowTest {
 protected:
  // Invalidates the whole window, repaints it at once and then dispatches whatever the paint left
  // pending, so the offscreen canvas shows the current state.
  void Repaint() {
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
    backend_->DispatchPending();
  }
};

TEST_F(ContainerGolden, ScrolledListOfRows) {
  auto* list = new CVerticalLayoutUI;
  list->ApplyAttributeString(
      L"bkcolor=\"#FFF4F4F4\" inset=\"4,4,4,4\" childpadding=\"2\" vscrollbar=\"true\" "
      L"scrollstepsize=\"10\"");
  // Twelve 24-pixel rows with 2 pixels between them exceed the list's height, so the vertical bar
  // has a range to scroll.
  for (int i = 0; i < 12; ++i) {
    auto* row = new TextRow;
    CUIString text;
    text.Format(L"Row %d", i + 1);
    row->SetText(text.Data());
    row->SetFixedHeight(24);
    row->SetBkColor(i % 2 == 0 ? 0xFFFFFFFF : 0xFFDDE8F4);
    row->SetBorderColor(0xFF9AB0C8);
    row->SetBorderSize(1);
    list->Add(row);
  }
  AttachAndPaint(list);
  // Four line steps of the 10-pixel scroll step size give the scroll position of 40 that is
  // checked before the picture is compared.
  for (int i = 0; i < 4; ++i)
    list->LineDown();
  Repaint();
  ASSERT_EQ(list->GetScrollPos().cy, 40);
  ASSERT_NE(manager_->OffscreenCanvas(), nullptr);
  EXPECT_TRUE(MatchesGolden(*manager_->OffscreenCanvas(), "scrolled_list"));
}

TEST_F(ContainerGolden, TileGrid) {
  auto* tiles = new CTileLayoutUI;
  tiles->ApplyAttributeString(
      L"bkcolor=\"#FF303840\" inset=\"6,6,6,6\" childpadding=\"6\" columns=\"3\"");
  const DWORD colours[] = {0xFFE8594A, 0xFFF2A541, 0xFFF4E285, 0xFF8CB369,
                           0xFF5B8E7D, 0xFF4C6A92, 0xFF9B6A9E};
  int index = 0;
  for (DWORD colour : colours) {
    auto* tile = new TextRow;
    CUIString text;
    text.Format(L"Tile %d", ++index);
    tile->SetText(text.Data());
    // Every third tile is 50 high and the others 36; with three columns these are the last tiles
    // of the first two rows, so each of those rows is 50 high.
    tile->SetFixedHeight(index % 3 == 0 ? 50 : 36);
    tile->SetBkColor(colour);
    tile->SetBorderRound(8, 8);
    tile->SetBorderColor(0xFFFFFFFF);
    tile->SetBorderSize(1);
    tiles->Add(tile);
  }
  AttachAndPaint(tiles);
  Repaint();
  ASSERT_NE(manager_->OffscreenCanvas(), nullptr);
  EXPECT_TRUE(MatchesGolden(*manager_->OffscreenCanvas(), "tile_grid"));
}

}  // namespace
}  // namespace Nimbo::testing
