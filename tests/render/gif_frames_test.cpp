// Animated GIF frames: delays, composition of frames (disposal, transparency,
// interlacing) and the files refused before anything is allocated for them.
#include <gtest/gtest.h>

#include <cairo.h>

#include <vector>

#include "tests/render/render_test_support.h"
#include "ui/render/gif_frames.h"

namespace Nimbo::testing {
namespace {

// Palette entries are 0xRRGGBB: index 0 black, 1 red, 2 green, 3 blue. Decoded pixels read back as
// 0xAARRGGBB, so the colours below are the same entries with alpha FF.
const std::vector<uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

// Covers width × height pixels from (left, top) of the logical screen with one palette index; the
// size_t cast keeps the product out of int arithmetic.
GifFrameSpec Solid(int left, int top, int width, int height, uint8_t index) {
  GifFrameSpec frame;
  frame.left = left;
  frame.top = top;
  frame.width = width;
  frame.height = height;
  frame.indices.assign(static_cast<size_t>(width) * height, index);
  return frame;
}

std::optional<GifFrames> Decode(const std::vector<unsigned char>& bytes,
                                const GifLimits& limits = GifLimits()) {
  return DecodeGifFrames(bytes.data(), bytes.size(), limits);
}

// Reads one 0xAARRGGBB word of a decoded frame. Flushing first makes pending cairo drawing visible
// in the data, and rows are stepped by the surface stride, which may exceed width × 4.
uint32_t PixelOf(const GifFrames& gif, size_t frame, int x, int y) {
  cairo_surface_t* surface = gif.frames.at(frame).get();
  cairo_surface_flush(surface);
  const unsigned char* rows = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const uint32_t*>(rows + static_cast<size_t>(y) * stride)[x];
}

TEST(GifFrames, EachFrameKeepsItsDelayAndVeryShortOnesShowForTheDefault) {
  const int delays[] = {20, 5, 0, 1, 2};  // hundredths of a second
  std::vector<GifFrameSpec> frames;
  for (int delay : delays) {
    frames.push_back(Solid(0, 0, 4, 4, 1));
    frames.back().delayCentiseconds = delay;
  }
  const auto gif = Decode(EncodeGif(4, 4, kPalette, frames));
  ASSERT_TRUE(gif.has_value());
  EXPECT_EQ(gif->width, 4);
  EXPECT_EQ(gif->height, 4);
  ASSERT_EQ(gif->frames.size(), 5u);
  // Delays come back in milliseconds, ten per centisecond: 20 → 200, 5 → 50, 2 → 20. The delays 0
  // and 1 are replaced by kGifDefaultDelay.
  EXPECT_EQ(gif->delays, (std::vector<int>{200, 50, kGifDefaultDelay, kGifDefaultDelay, 20}));
}

// Frame 0 paints the 4 × 4 screen red and is disposed of as the case says; frame 1 paints
// green at (0, 0)–(2, 2) with its top-left pixel transparent and asks to be restored;
// frame 2 paints one blue pixel at (3, 3).
TEST(GifFrames, FramesAreComposedByDisposalAndTransparency) {
  // With disposal 2, frame 0's red is cleared to transparent zero before frame 1, so both the
  // corner outside frame 1 and its transparent hole read 0. Disposal 0 and 1 leave red in both.
  struct Case {
    const char* name;
    int firstDisposal;
    uint32_t frame1Corner;  // (3, 0), outside frame 1: what frame 0 left
    uint32_t frame1Hole;    // (0, 0), frame 1's transparent pixel
  };
  const Case cases[] = {
      {"unspecified keeps", 0, kRed, kRed},
      {"keep", 1, kRed, kRed},
      {"background clears", 2, 0u, 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GifFrameSpec first = Solid(0, 0, 4, 4, 1);
    first.disposal = c.firstDisposal;
    GifFrameSpec second = Solid(0, 0, 2, 2, 2);
    // The top-left pixel takes index 0, which is declared transparent next, so it shows whatever
    // frame 0 left. Disposal 3 then puts the canvas back as it was before frame 1.
    second.indices[0] = 0;
    second.transparent = 0;
    second.disposal = 3;
    const GifFrameSpec third = Solid(3, 3, 1, 1, 3);
    const auto gif = Decode(EncodeGif(4, 4, kPalette, {first, second, third}));
    ASSERT_TRUE(gif.has_value());
    ASSERT_EQ(gif->frames.size(), 3u);
    EXPECT_EQ(PixelOf(*gif, 0, 0, 0), kRed);
    EXPECT_EQ(PixelOf(*gif, 1, 3, 0), c.frame1Corner);
    EXPECT_EQ(PixelOf(*gif, 1, 0, 0), c.frame1Hole);
    EXPECT_EQ(PixelOf(*gif, 1, 1, 1), kGreen);
    // Frame 1 was restored: its green is gone again before frame 2.
    EXPECT_EQ(PixelOf(*gif, 2, 1, 1), c.frame1Corner);
    EXPECT_EQ(PixelOf(*gif, 2, 3, 3), kBlue);
  }
}

TEST(GifFrames, InterlacedRowsLandWhereTheyBelong) {
  // One column of 11 rows gives each of the four GIF interlace passes some rows (0 and 8; 4; 2, 6
  // and 10; the odd rows). Index y % 4 makes a row written to the wrong place show a wrong colour.
  GifFrameSpec frame = Solid(0, 0, 1, 11, 0);
  for (int y = 0; y < 11; ++y)
    frame.indices[static_cast<size_t>(y)] = static_cast<uint8_t>(y % 4);
  frame.interlaced = true;
  const auto gif = Decode(EncodeGif(1, 11, kPalette, {frame}));
  ASSERT_TRUE(gif.has_value());
  // No transparent index is set, so index 0 decodes to opaque black.
  const uint32_t byIndex[] = {0xFF000000, kRed, kGreen, kBlue};
  for (int y = 0; y < 11; ++y)
    EXPECT_EQ(PixelOf(*gif, 0, 0, y), byIndex[y % 4]) << "row " << y;
}

TEST(GifFrames, EveryCutShortFileIsRefused) {
  const std::vector<unsigned char> whole =
      EncodeGif(8, 8, kPalette, {Solid(0, 0, 8, 8, 1), Solid(2, 2, 4, 4, 2)});
  ASSERT_TRUE(Decode(whole).has_value());
  // Every prefix from 0 bytes up to one short of the whole file is tried. The whole file decoding
  // first shows that the refusals come from the cut alone.
  for (size_t size = 0; size < whole.size(); ++size) {
    const std::vector<unsigned char> part(whole.begin(), whole.begin() + size);
    EXPECT_FALSE(Decode(part).has_value()) << "cut to " << size << " bytes";
  }
}

TEST(GifFrames, FilesBeyondTheLimitsOrBrokenAreRefused) {
  const GifFrameSpec pixel = Solid(0, 0, 1, 1, 1);
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    GifLimits limits;
  };
  GifLimits twoFrames;
  twoFrames.maxFrames = 2;
  GifLimits twoFramesOfBytes;
  // Two 16 × 16 screens at 4 bytes a pixel make 2048 bytes. Three 1 × 1 frames on a 16 × 16 screen
  // are refused and two are read, so the budget counts each frame at screen size.
  twoFramesOfBytes.maxPixelBytes = 2 * 16 * 16 * 4;
  const Case cases[] = {
      {"not a GIF", EncodePng(1, 1, {{1, 2, 3, 255}}), GifLimits()},
      {"huge screen", EncodeGif(60000, 60000, kPalette, {pixel}), GifLimits()},
      {"wider than the side limit", EncodeGif(4097, 1, kPalette, {pixel}), GifLimits()},
      {"no frame", EncodeGif(4, 4, kPalette, {}), GifLimits()},
      {"frame outside the screen", EncodeGif(4, 4, kPalette, {Solid(2, 2, 4, 4, 1)}), GifLimits()},
      {"more frames than allowed", EncodeGif(2, 2, kPalette, {pixel, pixel, pixel}), twoFrames},
      {"more pixel bytes than allowed", EncodeGif(16, 16, kPalette, {pixel, pixel, pixel}),
       twoFramesOfBytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case whose encoder produced no bytes would be refused for the wrong reason, so each must
    // hold some bytes.
    ASSERT_FALSE(c.bytes.empty());
    EXPECT_FALSE(Decode(c.bytes, c.limits).has_value());
  }
  // At the limits themselves they are read.
  EXPECT_TRUE(Decode(EncodeGif(2, 2, kPalette, {pixel, pixel}), twoFrames).has_value());
  EXPECT_TRUE(Decode(EncodeGif(16, 16, kPalette, {pixel, pixel}), twoFramesOfBytes).has_value());
}

}  // namespace
}  // namespace Nimbo::testing
