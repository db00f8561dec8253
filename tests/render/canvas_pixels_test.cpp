/*
 * Tests pixel helpers on 4×2 offscreen canvases: making coloured pixels without alpha opaque,
 * scaling by an alpha mask, clearing and copying. Each helper is limited to a RECT that is clipped
 * to the canvas, with right and bottom exclusive. Filled writes raw 32-bit pixels, alpha in the
 * top byte, by row using the stride. It brackets those writes with Flush before and MarkDirty
 * after.
 */
#include "ui/render/canvas_pixels.h"

#include <gtest/gtest.h>

#include <memory>

namespace Nimbo {
namespace {

// A 4×2 canvas whose pixels are all `pixel`.
std::unique_ptr<Canvas> Filled(uint32_t pixel) {
  auto canvas = Canvas::CreateOffscreen(4, 2);
  canvas->Flush();
  for (int y = 0; y < 2; ++y) {
    // Stride is in bytes, so dividing by 4 gives pixels per row for 32-bit pixels.
    for (int x = 0; x < 4; ++x)
      canvas->Pixels()[y * (canvas->Stride() / 4) + x] = pixel;
  }
  canvas->MarkDirty();
  return canvas;
}

TEST(CanvasPixels, ColouredPixelsWithoutAlphaBecomeOpaqueInsideTheArea) {
  struct Case {
    uint32_t pixel;
    uint32_t expected;
  };
  // Only a pixel with zero alpha and a non-zero colour gets alpha 0xFF. All-zero stays
  // transparent, and alpha 0x80 is left as it is.
  for (const Case& c :
       {Case{0x00123456, 0xFF123456}, Case{0x00000000, 0x00000000}, Case{0x80402010, 0x80402010}}) {
    auto canvas = Filled(c.pixel);
    MakeColoredPixelsOpaque(*canvas, RECT{1, 0, 2, 1});
    EXPECT_EQ(canvas->PixelAt(1, 0), c.expected) << std::hex << c.pixel;
    EXPECT_EQ(canvas->PixelAt(2, 0), c.pixel) << "outside the area";
  }
}

TEST(CanvasPixels, AlphaMaskScalesEveryChannel) {
  auto canvas = Filled(0xFFFF8040);
  auto mask = Filled(0x80000000);
  // Mask alpha 0x80 scales each channel by 0x80/0xFF: FF→80, FF→80, 80→40, 40→20, giving
  // 0x80804020. Pixel (1, 0) lies outside the area.
  ApplyAlphaMask(*canvas, *mask, RECT{0, 0, 1, 1});
  EXPECT_EQ(canvas->PixelAt(0, 0), 0x80804020u);
  EXPECT_EQ(canvas->PixelAt(1, 0), 0xFFFF8040u);
}

TEST(CanvasPixels, AreasBeyondTheCanvasAreClipped) {
  auto canvas = Filled(0x00010101);
  auto mask = Filled(0xFF000000);
  // The oversized area clips to the whole canvas. Mask alpha 0xFF leaves every pixel as it was
  // after being made opaque.
  MakeColoredPixelsOpaque(*canvas, RECT{-5, -5, 50, 50});
  ApplyAlphaMask(*canvas, *mask, RECT{-5, -5, 50, 50});
  EXPECT_EQ(canvas->PixelAt(3, 1), 0xFF010101u);
}

TEST(CanvasPixels, ClearingAndCopying) {
  auto canvas = Filled(0xFF102030);
  // The right and bottom edges are exclusive, so (2, 1) keeps its colour.
  ClearArea(*canvas, RECT{0, 0, 2, 2});
  EXPECT_EQ(canvas->PixelAt(1, 1), 0u);
  EXPECT_EQ(canvas->PixelAt(2, 1), 0xFF102030u);

  auto target = Filled(0xFFFFFFFF);
  // Copies x 1 and 2 of row 0. The transparent zero replaces white instead of being blended over
  // it.
  CopyArea(*target, *canvas, RECT{1, 0, 3, 1});
  EXPECT_EQ(target->PixelAt(1, 0), 0u) << "copied, not blended";
  EXPECT_EQ(target->PixelAt(2, 0), 0xFF102030u);
  EXPECT_EQ(target->PixelAt(3, 0), 0xFFFFFFFFu);

  // The result has 8 pixels in row-major order without stride padding, so index 2 is (2, 0).
  const std::vector<uint32_t> pixels = CopyPixels(*target);
  ASSERT_EQ(pixels.size(), 8u);
  EXPECT_EQ(pixels[2], 0xFF102030u);

  ClearPixels(*target);
  EXPECT_EQ(CopyPixels(*target), std::vector<uint32_t>(8, 0u));
}

}  // namespace
}  // namespace Nimbo
