// Nine-grids drawn again from pictures prepared at their size: the same pixels as drawn
// piece by piece, a bounded cache, and no picture outliving the pixels it was made from.
#include "ui/render/prepared_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/render/render_test_support.h"
#include "ui/base/cairo_state_scope.h"
#include "ui/render/canvas_pixels.h"

namespace Nimbo {
namespace {

using testing::DifferentPixels;
using testing::MakeCanvas;
using testing::MakeImage;
using testing::Premultiply;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr RECT kAll{0, 0, kWidth, kHeight};

// A shaded image with see-through edges, so blending, filtering and corners all show.
std::unique_ptr<ImageInfo> ShadedImage(uint32_t tint = 0) {
  return MakeImage(12, 10, [=](int x, int y) {
    const uint32_t alpha = (x == 0 || y == 0) ? 0x60 : 0xFF;
    return Premultiply((alpha << 24) | ((x * 20) << 16) | ((y * 25) << 8) | (0x40 ^ tint));
  });
}

// A canvas with a gradient behind, as controls draw over their parents' pictures.
std::unique_ptr<Canvas> Background() {
  auto canvas = MakeCanvas(kWidth, kHeight);
  CRenderer::FillGradient(*canvas, kAll, 0xFF2040A0, 0xFFF0C080, true, 64);
  return canvas;
}

struct GridCase {
  const char* name;
  RECT dest;
  RECT paint;
  RECT corner;
  bool alpha;
  BYTE fade;
  bool hole;
  bool xtiled;
  bool ytiled;
};

NineGrid GridOf(const GridCase& c, const ImageInfo& image) {
  NineGrid grid;
  grid.source = {0, 0, image.width, image.height};
  grid.corner = c.corner;
  grid.alpha = c.alpha;
  grid.fade = c.fade;
  grid.hole = c.hole;
  grid.xtiled = c.xtiled;
  grid.ytiled = c.ytiled;
  return grid;
}

const GridCase kGridCases[] = {
    {"stretched with corners", {3, 4, 60, 44}, kAll, {3, 3, 3, 3}, true, 255, false, false, false},
    {"opaque copy stretched", {5, 5, 50, 40}, kAll, {0, 0, 0, 0}, false, 255, false, false, false},
    {"faded", {2, 2, 41, 33}, kAll, {2, 2, 2, 2}, true, 120, false, false, false},
    {"faded at its own size", {7, 9, 19, 19}, kAll, {0, 0, 0, 0}, true, 200, false, false, false},
    {"hole, opaque", {1, 1, 63, 47}, kAll, {4, 4, 4, 4}, false, 255, true, false, false},
    {"tiled both ways", {0, 0, 64, 48}, kAll, {0, 0, 0, 0}, true, 255, false, true, true},
    {"tiled across", {4, 6, 60, 30}, kAll, {2, 2, 2, 2}, false, 255, false, true, false},
    {"tiled down", {4, 6, 30, 46}, kAll, {0, 0, 0, 0}, true, 180, false, false, true},
    {"paint meets two pieces",
     {3, 4, 60, 44},
     {0, 0, 5, 20},
     {3, 3, 3, 3},
     true,
     255,
     false,
     false,
     false},
    {"paint inside the middle",
     {3, 4, 60, 44},
     {20, 20, 30, 30},
     {3, 3, 3, 3},
     false,
     255,
     false,
     false,
     false},
    {"corners larger than the image",
     {3, 4, 60, 44},
     kAll,
     {8, 8, 8, 8},
     true,
     255,
     false,
     false,
     false},
};

TEST(PreparedImages, RepaintsMatchThePiecesDrawnDirectly) {
  for (const GridCase& c : kGridCases) {
    SCOPED_TRACE(c.name);
    const auto image = ShadedImage();
    const NineGrid grid = GridOf(c, *image);
    // The first draw goes piece by piece, the second prepares the picture, the third
    // finds it.
    auto direct = Background();
    CRenderer::DrawNineGrid(*direct, image->bitmap.get(), c.dest, c.paint, grid);
    const size_t before = PreparedImageCache::Shared().Count();
    for (int repaint = 0; repaint < 2; ++repaint) {
      auto again = Background();
      CRenderer::DrawNineGrid(*again, image->bitmap.get(), c.dest, c.paint, grid);
      EXPECT_EQ(DifferentPixels(*direct, *again), 0) << "repaint " << repaint;
    }
    EXPECT_EQ(PreparedImageCache::Shared().Count(), before + 1);
  }
}

TEST(PreparedImages, ScaledCanvasDrawsThePiecesItself) {
  const auto image = ShadedImage();
  const GridCase& c = kGridCases[0];
  const size_t before = PreparedImageCache::Shared().Count();
  for (int paint = 0; paint < 3; ++paint) {
    auto canvas = Background();
    CairoStateScope state(*canvas);
    cairo_scale(canvas->Cairo(), 0.5, 0.5);
    CRenderer::DrawNineGrid(*canvas, image->bitmap.get(), c.dest, c.paint, GridOf(c, *image));
  }
  EXPECT_EQ(PreparedImageCache::Shared().Count(), before);
}

TEST(PreparedImages, ChangedPixelsAreNotServedStale) {
  const auto image = ShadedImage();
  const GridCase& c = kGridCases[0];
  const NineGrid grid = GridOf(c, *image);
  for (int paint = 0; paint < 3; ++paint) {
    auto canvas = Background();
    CRenderer::DrawNineGrid(*canvas, image->bitmap.get(), c.dest, c.paint, grid);
  }
  // A colour shift rewrites the image in place.
  WriteHslShifted(*image, CopyPixels(*image), 60, 100, 100);
  const auto shifted = ShadedImage();
  WriteHslShifted(*shifted, CopyPixels(*shifted), 60, 100, 100);
  auto expected = Background();
  CRenderer::DrawNineGrid(*expected, shifted->bitmap.get(), c.dest, c.paint, grid);
  for (int paint = 0; paint < 3; ++paint) {
    auto canvas = Background();
    CRenderer::DrawNineGrid(*canvas, image->bitmap.get(), c.dest, c.paint, grid);
    EXPECT_EQ(DifferentPixels(*canvas, *expected), 0) << "paint " << paint;
  }
}

// A key of a w × h picture from `source`.
PreparedImageKey KeyOf(cairo_surface_t* source, int width, int height) {
  PreparedImageKey key;
  key.source = source;
  key.width = width;
  key.height = height;
  return key;
}

class PreparedImageCacheTest : public ::testing::Test {
 protected:
  // Asks twice (the first only notes the key); counts the paints.
  CairoSurfacePtr Prepare(PreparedImageCache& cache, const PreparedImageKey& key) {
    cache.Find(key, [&](cairo_t*) { ++paints_; });
    return cache.Find(key, [&](cairo_t*) { ++paints_; });
  }

  std::unique_ptr<ImageInfo> source_ = ShadedImage();
  cairo_surface_t* bitmap_ = source_->bitmap.get();
  int paints_ = 0;
};

TEST_F(PreparedImageCacheTest, FirstAskOnlyNotesTheKeyAndTheSecondPaintsOnce) {
  PreparedImageCache cache(1 << 20, 16);
  const PreparedImageKey key = KeyOf(bitmap_, 10, 10);
  EXPECT_FALSE(cache.Find(key, [&](cairo_t*) { ++paints_; }));
  const CairoSurfacePtr picture = cache.Find(key, [&](cairo_t*) { ++paints_; });
  ASSERT_TRUE(picture);
  EXPECT_EQ(cache.Find(key, [&](cairo_t*) { ++paints_; }).get(), picture.get());
  EXPECT_EQ(paints_, 1);
}

TEST_F(PreparedImageCacheTest, StaysWithinItsBytesAndEntriesDroppingTheLeastUsed) {
  // 10 × 10 pictures take 400 bytes: one cache holds four by bytes, the other three by
  // count.
  struct Limit {
    size_t bytes;
    size_t entries;
    size_t held;
  };
  for (const Limit limit : {Limit{1600, 100, 4}, Limit{1 << 20, 3, 3}}) {
    PreparedImageCache cache(limit.bytes, limit.entries);
    auto key = [&](int i) {
      PreparedImageKey k = KeyOf(bitmap_, 10, 10);
      k.fade = static_cast<uint8_t>(i);
      return k;
    };
    const CairoSurfacePtr first = Prepare(cache, key(0));
    for (int i = 1; i < 8; ++i) {
      ASSERT_TRUE(Prepare(cache, key(i)));
      // The first one stays in use, so the others make way.
      EXPECT_EQ(cache.Find(key(0), [&](cairo_t*) { ++paints_; }).get(), first.get());
      EXPECT_LE(cache.Count(), limit.held);
      EXPECT_LE(cache.Bytes(), limit.held * 400);
    }
    EXPECT_EQ(cache.Count(), limit.held);
    // The oldest of the rest was dropped and counts as new again.
    EXPECT_FALSE(cache.Find(key(1), [&](cairo_t*) { ++paints_; }));
  }
}

TEST_F(PreparedImageCacheTest, PicturesLargerThanHalfTheBudgetAreNotKept) {
  PreparedImageCache cache(1600, 100);
  EXPECT_FALSE(Prepare(cache, KeyOf(bitmap_, 21, 10)));
  EXPECT_EQ(paints_, 0);
  EXPECT_TRUE(Prepare(cache, KeyOf(bitmap_, 20, 10)));
}

TEST_F(PreparedImageCacheTest, PicturesGoWithTheirSource) {
  PreparedImageCache cache(1 << 20, 16);
  auto other = ShadedImage();
  ASSERT_TRUE(Prepare(cache, KeyOf(bitmap_, 10, 10)));
  ASSERT_TRUE(Prepare(cache, KeyOf(bitmap_, 12, 10)));
  ASSERT_TRUE(Prepare(cache, KeyOf(other->bitmap.get(), 10, 10)));
  source_.reset();
  EXPECT_EQ(cache.Count(), 1u);
  EXPECT_EQ(cache.Bytes(), 400u);
  cache.Forget(other->bitmap.get());
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
}

TEST_F(PreparedImageCacheTest, ASourceOutlivingItsCacheIsLeftClean) {
  {
    PreparedImageCache cache(1 << 20, 16);
    ASSERT_TRUE(Prepare(cache, KeyOf(bitmap_, 10, 10)));
  }
  // The source no longer tells the cache that is gone (a sanitizer run catches it).
  source_.reset();
}

}  // namespace
}  // namespace Nimbo
