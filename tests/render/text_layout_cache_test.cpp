// Shaped layouts kept between paints: bounded, found again for the same text and
// settings, and never handed out for a text, font or size that changed.
#include "ui/render/text_layout_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/render/render_test_support.h"
#include "ui/base/win_constants.h"
#include "ui/render/font_info.h"

namespace Nimbo {
namespace {

using testing::MakeCanvas;
using testing::TestResources;

class TextLayoutCacheTest : public ::testing::Test {
 protected:
  PangoLayout* Find(TextLayoutCache& cache, const std::string& key) {
    return cache.Find(key, *font_, TextSmoothing::Gray, [&](PangoLayout* layout) {
      ++configured_;
      pango_layout_set_text(layout, key.data(), static_cast<int>(key.size()));
    });
  }

  std::unique_ptr<FontInfo> font_ = FontInfo::Create(nullptr, 14, false, false, false);
  int configured_ = 0;
};

TEST_F(TextLayoutCacheTest, TheSameKeyFindsTheLayoutMadeForIt) {
  TextLayoutCache cache(8, 1024);
  PangoLayout* first = Find(cache, "coupon");
  EXPECT_EQ(Find(cache, "coupon"), first);
  EXPECT_STREQ(pango_layout_get_text(first), "coupon");
  EXPECT_STREQ(pango_layout_get_text(Find(cache, "price")), "price");
  EXPECT_EQ(configured_, 2);
}

TEST_F(TextLayoutCacheTest, StaysWithinItsEntriesAndKeyBytesDroppingTheLeastUsed) {
  struct Limit {
    size_t entries;
    size_t keyBytes;
    size_t held;
  };
  // Keys of 8 bytes: one cache holds three by count, the other four by bytes.
  for (const Limit limit : {Limit{3, 1024, 3}, Limit{100, 32, 4}}) {
    TextLayoutCache cache(limit.entries, limit.keyBytes);
    Find(cache, "kept-key");
    for (int i = 0; i < 9; ++i) {
      Find(cache, "key-" + std::to_string(1000 + i));
      Find(cache, "kept-key");
      EXPECT_LE(cache.Count(), limit.held);
      EXPECT_LE(cache.KeyBytes(), limit.held * 8);
    }
    EXPECT_EQ(cache.Count(), limit.held);
    const int before = configured_;
    Find(cache, "kept-key");
    EXPECT_EQ(configured_, before);
    Find(cache, "key-1000");
    EXPECT_EQ(configured_, before + 1);
  }
}

TEST_F(TextLayoutCacheTest, KeysLongerThanAQuarterOfTheBytesAreNotKept) {
  TextLayoutCache cache(8, 32);
  PangoLayout* layout = Find(cache, "a long paragraph");
  EXPECT_STREQ(pango_layout_get_text(layout), "a long paragraph");
  EXPECT_EQ(cache.Count(), 0u);
}

// Text drawn through the render engine's cache: each change of what shapes it must be
// drawn anew, however often the first was drawn before.
TEST(CachedText, ChangedTextFontOrWidthIsLaidOutAgain) {
  TestResources resources;
  resources.AddFont(1, kDefaultFontFace, 14);
  resources.AddFont(2, kDefaultFontFace, 14, true);
  resources.AddFont(3, kDefaultFontFace, 20);
  struct Draw {
    const wchar_t* text;
    int font;
    int width;
  };
  auto measure = [&](const Draw& d, UINT format) {
    auto canvas = MakeCanvas(400, 100);
    RECT rect{0, 0, d.width, 100};
    CRenderer::DrawPlainText(*canvas, &resources, rect, d.text, 0xFF000000, d.font,
                             format | DT_CALCRECT);
    return rect;
  };
  const Draw base{L"领券 coupon coupon coupon", 1, 400};
  const Draw changes[] = {
      {L"领券 coupon coupon coupon coupon", 1, 400},  // text
      {L"领券 coupon coupon coupon", 2, 400},         // bold
      {L"领券 coupon coupon coupon", 3, 400},         // size
  };
  for (UINT format : {UINT{DT_SINGLELINE}, UINT{DT_WORDBREAK}}) {
    const RECT first = measure(base, format);
    EXPECT_EQ(measure(base, format).right, first.right);
    for (const Draw& change : changes)
      EXPECT_NE(measure(change, format).right, first.right) << static_cast<int>(change.font);
  }
  // A narrower rectangle wraps the text onto more lines.
  const RECT wide = measure(base, DT_WORDBREAK);
  const RECT narrow = measure({base.text, 1, 80}, DT_WORDBREAK);
  EXPECT_GT(narrow.bottom, wide.bottom);
}

}  // namespace
}  // namespace Nimbo
