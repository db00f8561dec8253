// Nine-grid drawing and described images, checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/render/render_test_support.h"

namespace Nimbo {
namespace {

using testing::MakeCanvas;
using testing::MakeImage;
using testing::MakeSolidImage;
using testing::PixelNear;
using testing::TestResources;

constexpr uint32_t kWhite = 0xFFFFFFFF;

// A 6 × 6 image of nine 2 × 2 cells, each one solid colour: the nine-grid pieces with
// corners of 2.
constexpr uint32_t kCellColors[3][3] = {{0xFF100000, 0xFF200000, 0xFF300000},
                                        {0xFF001000, 0xFF002000, 0xFF003000},
                                        {0xFF000010, 0xFF000020, 0xFF000030}};

// Pixel (x, y) takes the colour of cell [y / 2][x / 2], so (5, 1) is 0xFF300000. Because each cell
// is solid, any scaling of a piece keeps its colour exact.
std::unique_ptr<ImageInfo> NineCellImage() {
  return MakeImage(6, 6, [](int x, int y) { return kCellColors[y / 2][x / 2]; });
}

// Gives the expected colour at canvas (x, y) when the 2-pixel corners are drawn unscaled into
// dest. The two columns or rows at each edge of dest come from corners or edges, and everything
// between from the middle. For dest 3..23, x = 21 is column 2.
uint32_t CellColorAt(const RECT& dest, int x, int y) {
  const int column = x < dest.left + 2 ? 0 : (x >= dest.right - 2 ? 2 : 1);
  const int row = y < dest.top + 2 ? 0 : (y >= dest.bottom - 2 ? 2 : 1);
  return kCellColors[row][column];
}

// Corner fields follow RECT order (left, top, right, bottom), each a border width; other NineGrid
// fields keep their defaults.
NineGrid Grid(const RECT& source, const RECT& corner = {}) {
  NineGrid grid;
  grid.source = source;
  grid.corner = corner;
  return grid;
}

class NineGridDrawing : public ::testing::Test {
 protected:
  // gtest builds a fresh fixture for each test, so each one starts from an all-white 40 × 30
  // canvas.
  std::unique_ptr<Canvas> canvas_ = MakeCanvas(40, 30, kWhite);
  static constexpr RECT kAll{0, 0, 40, 30};
};

TEST_F(NineGridDrawing, SameSizeOpaqueImageIsCopiedOneToOne) {
  // Red holds x and green holds y, so a pixel copied to the wrong place has the wrong value. The
  // loops also check that a one-pixel ring around dest stays white.
  auto image = MakeImage(4, 3, [](int x, int y) { return 0xFF000000u | (x << 16) | (y << 8); });
  const RECT dest{10, 10, 14, 13};
  CRenderer::DrawNineGrid(*canvas_, image->bitmap.get(), dest, kAll, Grid({0, 0, 4, 3}));
  for (int y = 9; y <= 13; ++y) {
    for (int x = 9; x <= 14; ++x) {
      const bool inside = x >= 10 && x < 14 && y >= 10 && y < 13;
      const uint32_t expected = inside ? 0xFF000000u | ((x - 10) << 16) | ((y - 10) << 8) : kWhite;
      EXPECT_EQ(canvas_->PixelAt(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(NineGridDrawing, CopyPathCopiesOnlyInsideThePaintRectangle) {
  auto image = MakeSolidImage(10, 10, 0xFF123456);
  // Only the overlap of dest and the paint rectangle, pixels 5 to 7, is copied. The paint
  // rectangle's right and bottom are exclusive, so (8, 8) stays white.
  CRenderer::DrawNineGrid(*canvas_, image->bitmap.get(), {0, 0, 10, 10}, {5, 5, 8, 8},
                          Grid({0, 0, 10, 10}));
  EXPECT_EQ(canvas_->PixelAt(5, 5), 0xFF123456u);
  EXPECT_EQ(canvas_->PixelAt(7, 7), 0xFF123456u);
  EXPECT_EQ(canvas_->PixelAt(4, 5), kWhite);
  EXPECT_EQ(canvas_->PixelAt(8, 8), kWhite);
}

TEST_F(NineGridDrawing, CopyPathReplacesPixelsAlphaIncluded) {
  auto image = MakeSolidImage(4, 4, 0x40102030);
  CRenderer::DrawNineGrid(*canvas_, image->bitmap.get(), {0, 0, 4, 4}, kAll, Grid({0, 0, 4, 4}));
  // The copy path replaces the canvas pixel instead of compositing, so the partly transparent
  // source lands unchanged over white.
  EXPECT_EQ(canvas_->PixelAt(1, 1), 0x40102030u);
}

TEST_F(NineGridDrawing, FadeBelow255BlendsWithConstantAlpha) {
  auto image = MakeSolidImage(4, 4, 0xFF000000);
  NineGrid grid = Grid({0, 0, 4, 4});
  grid.fade = 128;
  CRenderer::DrawNineGrid(*canvas_, image->bitmap.get(), {0, 0, 4, 4}, kAll, grid);
  // White under black at 128/255: 255 × 127 / 255.
  EXPECT_TRUE(PixelNear(canvas_->PixelAt(2, 2), 0xFF7F7F7F, 1))
      << std::hex << canvas_->PixelAt(2, 2);
}

TEST_F(NineGridDrawing, PerPixelAlphaBlendsPremultipliedSource) {
  auto image = MakeSolidImage(4, 4, 0x80400000);  // red at half alpha, premultiplied
  NineGrid grid = Grid({0, 0, 4, 4});
  grid.alpha = true;
  CRenderer::DrawNineGrid(*canvas_, image->bitmap.get(), {0, 0, 4, 4}, kAll, grid);
  // Premultiplied 0x40 red at alpha 0x80 over white gives red 0x40 + 255 × 127 / 255 = 0xBF, with
  // green and blue 0x7F. A tolerance of 1 absorbs rounding.
  EXPECT_TRUE(PixelNear(canvas_->PixelAt(1, 1), 0xFFBF7F7F, 1))
      << std::hex << canvas_->PixelAt(1, 1);
}

TEST_F(NineGridDrawing, CornersStayUnscaledAndEdgesStretch) {
  auto image = NineCellImage();
  const RECT dest{3, 4, 23, 14};
  // A 20 × 10 dest with corners of 2 leaves a 16 × 6 middle. Because every cell is solid,
  // stretched pieces must still match CellColorAt exactly, and ASSERT stops at the first wrong
  // pixel.
  CRenderer::DrawNineGrid(*canvas_, image->bitmap.get(), dest, kAll,
                          Grid({0, 0, 6, 6}, {2, 2, 2, 2}));
  for (int y = dest.top; y < dest.bottom; ++y) {
    for (int x = dest.left; x < dest.right; ++x)
      ASSERT_EQ(canvas_->PixelAt(x, y), CellColorAt(dest, x, y)) << x << "," << y;
  }
  // (2, 4) is just left of dest and (23, 13) just past its right edge, so nothing spills out.
  EXPECT_EQ(canvas_->PixelAt(2, 4), kWhite);
  EXPECT_EQ(canvas_->PixelAt(23, 13), kWhite);
}

TEST_F(NineGridDrawing, HoleLeavesTheMiddleOut) {
  auto image = NineCellImage();
  const RECT dest{0, 0, 10, 10};
  NineGrid grid = Grid({0, 0, 6, 6}, {2, 2, 2, 2});
  grid.hole = true;
  CRenderer::DrawNineGrid(*canvas_, image->bitmap.get(), dest, kAll, grid);
  // (5, 5) lies in the middle piece, which the hole leaves unpainted; corners and edges are still
  // drawn.
  EXPECT_EQ(canvas_->PixelAt(5, 5), kWhite);
  EXPECT_EQ(canvas_->PixelAt(0, 0), kCellColors[0][0]);
  EXPECT_EQ(canvas_->PixelAt(5, 0), kCellColors[0][1]);
  EXPECT_EQ(canvas_->PixelAt(9, 9), kCellColors[2][2]);
}

TEST_F(NineGridDrawing, PiecesMissingThePaintRectangleAreSkipped) {
  auto image = NineCellImage();
  const RECT dest{0, 0, 20, 20};
  CRenderer::DrawNineGrid(*canvas_, image->bitmap.get(), dest, {0, 0, 1, 1},
                          Grid({0, 0, 6, 6}, {2, 2, 2, 2}));
  // The top-left corner meets the paint rectangle and is drawn whole.
  EXPECT_EQ(canvas_->PixelAt(1, 1), kCellColors[0][0]);
  // The top edge spans x 2 to 17 and misses the one-pixel paint rectangle, as do the middle and
  // the far corner.
  EXPECT_EQ(canvas_->PixelAt(10, 0), kWhite);
  EXPECT_EQ(canvas_->PixelAt(10, 10), kWhite);
  EXPECT_EQ(canvas_->PixelAt(19, 19), kWhite);
}

TEST_F(NineGridDrawing, OnlyPositiveCornersMakePieces) {
  auto image = NineCellImage();
  const RECT dest{0, 0, 10, 10};
  CRenderer::DrawNineGrid(*canvas_, image->bitmap.get(), dest, kAll,
                          Grid({0, 0, 6, 6}, {2, 0, 0, 0}));
  // Only a left edge (column 0 of the image, stretched) and the middle (columns 1 and 2).
  EXPECT_EQ(canvas_->PixelAt(0, 0), kCellColors[0][0]);
  // The 2-pixel left edge takes image columns 0 and 1 stretched over all 10 rows, so its bottom
  // pixel (1, 9) shows cell row 2.
  EXPECT_EQ(canvas_->PixelAt(1, 9), kCellColors[2][0]);
  EXPECT_EQ(canvas_->PixelAt(2, 0), kCellColors[0][1]);
  EXPECT_EQ(canvas_->PixelAt(9, 9), kCellColors[2][2]);
}

TEST_F(NineGridDrawing, PiecesReachingBeyondTheImageAreLeftOut) {
  auto image = NineCellImage();
  const RECT dest{0, 0, 20, 20};
  // A left corner of 8 in a 6-pixel image: the left pieces would read past its pixels.
  CRenderer::DrawNineGrid(*canvas_, image->bitmap.get(), dest, kAll,
                          Grid({0, 0, 6, 6}, {8, 2, 2, 2}));
  // With the left pieces left out their pixels stay white, while the right corners and edge, which
  // read inside the image, are drawn.
  EXPECT_EQ(canvas_->PixelAt(0, 0), kWhite);
  EXPECT_EQ(canvas_->PixelAt(0, 10), kWhite);
  EXPECT_EQ(canvas_->PixelAt(0, 19), kWhite);
  EXPECT_EQ(canvas_->PixelAt(19, 0), kCellColors[0][2]);
  EXPECT_EQ(canvas_->PixelAt(19, 10), kCellColors[1][2]);
  EXPECT_EQ(canvas_->PixelAt(19, 19), kCellColors[2][2]);
}

// A 2 × 2 tile of four colours in the middle of a 4 × 4 image with corners of 1.
constexpr uint32_t kTile[2][2] = {{0xFFAA0000, 0xFF00AA00}, {0xFF0000AA, 0xFFAAAA00}};
constexpr uint32_t kBorder = 0xFF555555;

// Border pixels are kBorder and the four middle pixels (1..2, 1..2) hold kTile, so with corners of
// 1 the middle piece is exactly the 2 × 2 tile.
std::unique_ptr<ImageInfo> TiledImage() {
  return MakeImage(4, 4, [](int x, int y) {
    const bool middle = x >= 1 && x < 3 && y >= 1 && y < 3;
    return middle ? kTile[y - 1][x - 1] : kBorder;
  });
}

struct TilingCase {
  const char* name;
  // xtiled and ytiled choose tiling per axis; alpha sends the drawing through the blending path
  // instead of the copy path.
  bool xtiled, ytiled, alpha;
};

class NineGridTiling : public NineGridDrawing, public ::testing::WithParamInterface<TilingCase> {};

TEST_P(NineGridTiling, TilesFromTheMiddlesCornerAndCutsTheLast) {
  const TilingCase& c = GetParam();
  auto image = TiledImage();
  // Corners of 1 leave a middle from (6, 6) to (10, 9). Its 5 columns take 2½ tiles, the last cut
  // to the tile's first column, and its 4 rows take exactly two tiles.
  const RECT dest{5, 5, 12, 11};  // a middle of 5 × 4 pixels from (6, 6)
  NineGrid grid = Grid({0, 0, 4, 4}, {1, 1, 1, 1});
  grid.xtiled = c.xtiled;
  grid.ytiled = c.ytiled;
  grid.alpha = c.alpha;
  CRenderer::DrawNineGrid(*canvas_, image->bitmap.get(), dest, kAll, grid);
  for (int y = 6; y < 10; ++y) {
    for (int x = 6; x < 11; ++x) {
      // One axis of tiling stretches the other over the middle: its first and last rows
      // (or columns) keep the tile's first and last colours.
      int row = (y - 6) % 2;
      int column = (x - 6) % 2;
      if (!c.ytiled) {
        // On a stretched axis only y = 6 and y = 9 (or x = 6 and x = 10) have a fixed expected
        // colour; the pixels between are not checked.
        if (y != 6 && y != 9) continue;
        row = y == 6 ? 0 : 1;
      }
      if (!c.xtiled) {
        if (x != 6 && x != 10) continue;
        column = x == 6 ? 0 : 1;
      }
      ASSERT_EQ(canvas_->PixelAt(x, y), kTile[row][column]) << x << "," << y;
    }
  }
  // (5, 5) and (11, 10) are the top-left and bottom-right corners, and (8, 10) is on the bottom
  // edge; (12, 11) lies just outside dest.
  EXPECT_EQ(canvas_->PixelAt(5, 5), kBorder);
  EXPECT_EQ(canvas_->PixelAt(11, 10), kBorder);
  EXPECT_EQ(canvas_->PixelAt(8, 10), kBorder);
  EXPECT_EQ(canvas_->PixelAt(12, 11), kWhite);
}

// Both axes are tried on each path; XOnly copies and YOnly blends, so each single-axis case also
// covers one path.
INSTANTIATE_TEST_SUITE_P(Modes, NineGridTiling,
                         ::testing::Values(TilingCase{"BothCopied", true, true, false},
                                           TilingCase{"BothBlended", true, true, true},
                                           TilingCase{"XOnly", true, false, false},
                                           TilingCase{"YOnly", false, true, true}),
                         [](const auto& info) { return info.param.name; });

class DescribedImages : public ::testing::Test {
 protected:
  // A 4 × 4 opaque red image is registered under "red.png" for every described-image test.
  void SetUp() override { resources_.AddImage(L"red.png", MakeSolidImage(4, 4, 0xFFFF0000)); }

  TestResources resources_;
  std::unique_ptr<Canvas> canvas_ = MakeCanvas(40, 40, kWhite);
  static constexpr RECT kAll{0, 0, 40, 40};
};

struct PlacementCase {
  const char* name;
  RECT item;
  const UIChar* description;
  const UIChar* modifier;
  RECT painted;  // where the red image must land; white everywhere else
};

class DescribedImagePlacement : public DescribedImages,
                                public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(DescribedImagePlacement, LandsWhereItsRecordSays) {
  const PlacementCase& c = GetParam();
  // Every pixel of the 40 × 40 canvas is checked, so any spill outside painted fails.
  EXPECT_TRUE(CRenderer::DrawDescriptionText(canvas_.get(), &resources_, c.item, kAll,
                                             c.description, c.modifier));
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inside =
          x >= c.painted.left && x < c.painted.right && y >= c.painted.top && y < c.painted.bottom;
      ASSERT_EQ(canvas_->PixelAt(x, y), inside ? 0xFFFF0000u : kWhite) << x << "," << y;
    }
  }
}

// dest is relative to the item: {2, 3, 6, 8} in an item at (10, 10) lands at (12, 13)–(16, 18),
// and {0, 0, 20, 20} in an item at (5, 5) is cut to the item. A 100 × 100 source is clamped to the
// 4 × 4 image and still fills the 8 × 8 item. Offsets of INT32_MAX move the image outside the
// item, and ends of INT32_MIN leave nothing to paint.
INSTANTIATE_TEST_SUITE_P(Cases, DescribedImagePlacement,
                         ::testing::Values(PlacementCase{"DestIsLimitedToTheItem",
                                                         {5, 5, 15, 15},
                                                         L"file='red.png' dest='0,0,20,20'",
                                                         nullptr,
                                                         {5, 5, 15, 15}},
                                           PlacementCase{"DestOffsetsIntoTheItem",
                                                         {10, 10, 30, 30},
                                                         L"red.png",
                                                         L"dest='2,3,6,8'",
                                                         {12, 13, 16, 18}},
                                           PlacementCase{"SourceIsClampedToTheImage",
                                                         {0, 0, 8, 8},
                                                         L"file='red.png' source='0,0,100,100'",
                                                         nullptr,
                                                         {0, 0, 8, 8}},
                                           PlacementCase{"HugeDestOffsetsLeaveTheItem",
                                                         {10, 10, 30, 30},
                                                         L"red.png",
                                                         L"dest='2147483647,2147483647,"
                                                         L"2147483647,2147483647'",
                                                         {}},
                                           PlacementCase{"LowestDestEndsLeaveNothing",
                                                         {-10, -10, 30, 30},
                                                         L"red.png",
                                                         L"dest='0,0,-2147483648,-2147483648'",
                                                         {}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DescribedImages, AnswersWhetherTheImageCouldBeHad) {
  const RECT item{0, 0, 10, 10};
  // Returns false when the image cannot be found, the description is empty, or the canvas or
  // resources pointer is null. Returns true whenever the image was found, even if nothing was
  // painted.
  EXPECT_FALSE(CRenderer::DrawDescriptionText(canvas_.get(), &resources_, item, kAll,
                                              L"file='absent.png'", nullptr));
  EXPECT_FALSE(
      CRenderer::DrawDescriptionText(canvas_.get(), &resources_, item, kAll, L"", nullptr));
  EXPECT_FALSE(
      CRenderer::DrawDescriptionText(nullptr, &resources_, item, kAll, L"red.png", nullptr));
  EXPECT_FALSE(
      CRenderer::DrawDescriptionText(canvas_.get(), nullptr, item, kAll, L"red.png", nullptr));
  // Outside the paint rectangle: nothing drawn, but the image was there.
  EXPECT_TRUE(CRenderer::DrawDescriptionText(canvas_.get(), &resources_, item, {20, 20, 30, 30},
                                             L"red.png", nullptr));
  EXPECT_EQ(canvas_->PixelAt(5, 5), kWhite);
}

TEST_F(DescribedImages, ExtremeCornersAndPlacesDrawWithoutOverflow) {
  // Items at the int extremes are combined with corners and dests at INT32_MAX and INT32_MIN. The
  // test checks only that every call returns true, not any pixel.
  const RECT items[] = {{0, 0, 8, 8},
                        {INT32_MIN, INT32_MIN, INT32_MIN + 4, INT32_MIN + 4},
                        {INT32_MAX - 4, INT32_MAX - 4, INT32_MAX, INT32_MAX}};
  const UIChar* descriptions[] = {
      L"file='red.png' corner='2147483647,2147483647,-2147483648,-2147483648'",
      L"file='red.png' corner='-2147483648,-2147483648,2147483647,2147483647'",
      L"file='red.png' corner='1,1,1,1' dest='-2147483648,-2147483648,2147483647,2147483647'",
      L"file='red.png' corner='1,1,1,1' xtiled='true' ytiled='true'",
  };
  for (const RECT& item : items) {
    for (const UIChar* description : descriptions) {
      EXPECT_TRUE(CRenderer::DrawDescriptionText(canvas_.get(), &resources_, item, kAll,
                                                 description, nullptr));
    }
  }
}

TEST_F(DescribedImages, LayeredWindowsAlwaysBlend) {
  // An image that claims to be opaque is copied as it is, unless the window is layered.
  auto clear = MakeSolidImage(4, 4, 0x00000000);
  // hasAlpha is forced false on a fully transparent image, so the non-layered draw takes the copy
  // path and writes transparent zero over the white.
  clear->hasAlpha = false;
  resources_.AddImage(L"clear.png", std::move(clear));
  const RECT item{0, 0, 4, 4};
  CRenderer::DrawDescriptionText(canvas_.get(), &resources_, item, kAll, L"clear.png", nullptr);
  EXPECT_EQ(canvas_->PixelAt(1, 1), 0u);

  // A fresh white canvas is needed, because the first draw already replaced (1, 1).
  canvas_ = MakeCanvas(40, 40, kWhite);
  resources_.layered = true;
  CRenderer::DrawDescriptionText(canvas_.get(), &resources_, item, kAll, L"clear.png", nullptr);
  // Layered resources blend regardless of hasAlpha, and a transparent source over white leaves
  // white.
  EXPECT_EQ(canvas_->PixelAt(1, 1), kWhite);
}

}  // namespace
}  // namespace Nimbo
