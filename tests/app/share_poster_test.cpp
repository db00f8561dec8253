// The share poster: how it looks (golden pictures), that its QR code scans back to the
// coupon link (zbarimg), and that titles and tokens of any script or length stay inside
// their frames.
#include <gtest/gtest.h>

#include <cairo.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "app/png_bytes.h"
#include "app/share_poster.h"
#include "tests/render/golden_picture.h"
#include "tests/support/temp_folder.h"
#include "ui/base/scoped_ref.h"

namespace lumo {
namespace {

// A full coupon link with several query parameters, used by Sample and as the first link the scan
// must return unchanged.
constexpr char kLink[] =
    "https://uland.taobao.com/coupon/edetail?activityId=act1&itemId=500000012345"
    "&pid=mm_40817263_51928374_60718293041&mt=1";

class SharePosterTest : public ::testing::Test {
 protected:
  // A landscape picture with a mark in each corner, so that the crop shows.
  std::string Picture() const {
    const Nimbo::CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 200));
    const Nimbo::CairoContextPtr cr(cairo_create(surface.get()));
    // The diagonal gradient gives every position its own colour, so any shift or scaling of the
    // picture changes the poster.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 300, 200);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 1, 0.55, 0.2);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.2, 0.35, 0.9);
    // held releases the gradient when the function returns; cairo_set_source keeps its own
    // reference for as long as it needs one.
    const Nimbo::CairoPatternPtr held(gradient);
    cairo_set_source(cr.get(), gradient);
    cairo_paint(cr.get());
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    // 6.2832 is about 2π, so the arc is a full white circle of radius 60 at the centre.
    cairo_arc(cr.get(), 150, 100, 60, 0, 6.2832);
    cairo_fill(cr.get());
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    for (const auto& [x, y] :
         std::array<std::pair<int, int>, 4>{{{0, 0}, {280, 0}, {0, 180}, {280, 180}}})
      cairo_rectangle(cr.get(), x, y, 20, 20);
    // A single fill draws all four rectangles, since they were added to one path.
    cairo_fill(cr.get());
    folder_.Write("picture.png", EncodePng(surface.get()).value());
    return folder_.NativePath("picture.png");
  }

  // Sample fills every poster field, so each test changes only the field it checks.
  PosterContent Sample() const {
    PosterContent content;
    content.title = "夏季新款纯棉短袖T恤 男女同款宽松百搭 多色可选 买二送一";
    content.price = 59;
    content.lastPrice = 39.9;
    content.amount = 20;
    content.shareToken = "￥Wb8go2cIqa3￥";
    content.couponLink = kLink;
    content.picturePath = Picture();
    return content;
  }

  // The QR code zbarimg reads from the poster; empty when it finds none.
  std::string ScanQrCode(const Nimbo::Canvas& poster) const {
    const std::string file = folder_.NativePath("poster.png");
    folder_.Write("poster.png", EncodePng(poster.Surface()).value());
    // -q silences status messages and --raw prints only the decoded data; the path is
    // single-quoted for the shell.
    const std::string command = "zbarimg -q --raw '" + file + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return "";
    std::string output;
    std::array<char, 512> buffer;
    // fread returns 0 at the end of the output or on error, which ends the loop.
    while (size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
      output.append(buffer.data(), read);
    // Line ends after the decoded data are trimmed, so the result can equal the link exactly.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
      output.pop_back();
    return output;
  }

  test_support::TempFolder folder_;
};

bool Inside(const Nimbo::RECT& frame, int x, int y) {
  // right and bottom are exclusive, as in a RECT.
  return x >= frame.left && x < frame.right && y >= frame.top && y < frame.bottom;
}

// The pixels where two posters differ, outside `frame`.
int DifferencesOutside(const Nimbo::Canvas& a, const Nimbo::Canvas& b, const Nimbo::RECT& frame) {
  int outside = 0;
  for (int y = 0; y < kPosterHeight; ++y) {
    for (int x = 0; x < kPosterWidth; ++x) {
      // Both loops cover the whole poster, kPosterWidth by kPosterHeight, and skip only the pixels
      // inside frame.
      if (a.PixelAt(x, y) != b.PixelAt(x, y) && !Inside(frame, x, y)) ++outside;
    }
  }
  return outside;
}

int DifferencesInside(const Nimbo::Canvas& a, const Nimbo::Canvas& b, const Nimbo::RECT& frame) {
  int inside = 0;
  for (int y = frame.top; y < frame.bottom; ++y) {
    for (int x = frame.left; x < frame.right; ++x)
      inside += a.PixelAt(x, y) != b.PixelAt(x, y);
  }
  return inside;
}

TEST_F(SharePosterTest, LooksAsDesigned) {
  std::unique_ptr<Nimbo::Canvas> poster = RenderPoster(Sample());
  ASSERT_TRUE(poster);
  EXPECT_TRUE(Nimbo::testing::MatchesGolden(*poster, "poster_with_picture_and_token"));

  // No picture, no token, a title far too long for two lines.
  PosterContent bare = Sample();
  bare.picturePath.clear();
  bare.shareToken.clear();
  // The long run of letters without spaces forces a break inside a word.
  bare.title = "超长标题测试：" + std::string(6, 'W') +
               "加厚保暖羽绒服男士中长款冬季新款连帽外套"
               "韩版潮流修身大码白鸭绒防寒服青年学生情侣款" +
               "ThisIsAVeryLongWordWithoutAnySpaces";
  // A four-digit price and a fractional last price test the price line with wider numbers.
  bare.price = 1299;
  bare.lastPrice = 999.5;
  bare.amount = 300;
  std::unique_ptr<Nimbo::Canvas> plain = RenderPoster(bare);
  ASSERT_TRUE(plain);
  EXPECT_TRUE(Nimbo::testing::MatchesGolden(*plain, "poster_without_picture_or_token"));
}

TEST_F(SharePosterTest, ItsQrCodeScansToTheCouponLink) {
  const std::string links[] = {
      kLink, "https://uland.taobao.com/coupon/edetail?activityId=a&itemId=1&pid=p&dx=1",
      std::string(kLink) + "&note=" + std::string(400, 'x'),  // a dense code still scans
  };
  for (const std::string& link : links) {
    PosterContent content = Sample();
    content.couponLink = link;
    std::unique_ptr<Nimbo::Canvas> poster = RenderPoster(content);
    ASSERT_TRUE(poster) << link;
    EXPECT_EQ(ScanQrCode(*poster), link);
  }
}

TEST_F(SharePosterTest, ALinkNoQrCodeHoldsMakesNoPoster) {
  PosterContent content = Sample();
  // 8000 characters are more than the largest QR code can store, so RenderPoster returns no canvas
  // at all.
  content.couponLink = "https://c.test/?" + std::string(8000, 'a');
  EXPECT_FALSE(RenderPoster(content));
}

TEST_F(SharePosterTest, TitlesAndTokensOfAnyScriptStayInTheirFrames) {
  // Emoji, a run with no break points, right-to-left Arabic and Hebrew, mixed scripts, and nothing
  // but newlines around a few words.
  const std::string texts[] = {
      std::string("😀🎉🔥 限时抢购 👍👍👍") + " 爆款推荐 🛒🛒🛒 😀🎉🔥 限时抢购",
      std::string(300, 'W'),
      "Supercalifragilisticexpialidocious" + std::string(80, 'M') + " end",
      "حقيبة ظهر جلدية للرجال بتصميم عصري وعملي مناسبة للسفر والعمل اليومي والجامعة",
      "תיק גב מעור לגברים בעיצוב מודרני ומעשי מתאים לנסיעות ולעבודה יומיומית",
      "混合 mixed عربي עברית 😀 " + std::string(120, 'i'),
      "\n\n\nnew\nlines\neverywhere\n\n\n",
  };
  // The reference poster has neither title nor token, so any pixel a text draws shows up as a
  // difference against it.
  PosterContent empty = Sample();
  empty.title.clear();
  empty.shareToken.clear();
  std::unique_ptr<Nimbo::Canvas> without = RenderPoster(empty);
  ASSERT_TRUE(without);
  for (const std::string& text : texts) {
    PosterContent titled = empty;
    titled.title = text;
    std::unique_ptr<Nimbo::Canvas> poster = RenderPoster(titled);
    ASSERT_TRUE(poster);
    // The title must draw something inside its frame and nothing outside it.
    EXPECT_GT(DifferencesInside(*poster, *without, PosterTitleFrame()), 0) << text;
    EXPECT_EQ(DifferencesOutside(*poster, *without, PosterTitleFrame()), 0) << text;

    PosterContent tokened = empty;
    tokened.shareToken = text;
    poster = RenderPoster(tokened);
    ASSERT_TRUE(poster);
    // For the token only staying inside its frame is checked; it is not required to draw anything.
    EXPECT_EQ(DifferencesOutside(*poster, *without, PosterTokenFrame()), 0) << text;
  }
}

}  // namespace
}  // namespace lumo
