// Text and markup drawn with the pinned default font, compared with golden pictures.
#include <gtest/gtest.h>

#include "tests/render/golden_picture.h"
#include "tests/render/render_test_support.h"
#include "ui/base/win_constants.h"

namespace Nimbo {
namespace {

using testing::MakeCanvas;
using testing::MakeImage;
using testing::TestResources;

// Plain and LayeredPlain both go through DrawPlainText, LayeredPlain with the resources marked
// layered. Markup goes through DrawMarkupText.
enum class Text { Plain, Markup, LayeredPlain };

struct GoldenCase {
  const char* name;  // tests/fixtures/render/<name>.png
  Text kind;
  const UIChar* text;
  UINT format;
  // canvas is the picture's size; rect is the text rectangle inside it, 4 pixels in from each side
  // in every case.
  SIZE canvas;
  RECT rect;
  DWORD color;
};

// Two 16 × 16 cells with see-through corners: an orange one and a teal one.
std::unique_ptr<ImageInfo> IconStrip() {
  // cx folds both 16-pixel cells onto the same 0..15 range, so each cell gets its own 2-pixel
  // transparent corners: x = 17 gives cx = 1, a corner when y < 2 or y > 13.
  return MakeImage(32, 16, [](int x, int y) -> uint32_t {
    const int cx = x % 16;
    const bool corner = (cx < 2 || cx > 13) && (y < 2 || y > 13);
    if (corner) return 0;
    return x < 16 ? 0xFFF08000 : 0xFF008080;
  });
}

// gtest builds a fresh fixture for each case, so the font, image and layered flag start the same
// every time.
class GoldenText : public ::testing::TestWithParam<GoldenCase> {
 protected:
  void SetUp() override {
    // Font 1 and the image named "icon" are what the markup cases' <f 1> and <i icon ...> tags
    // refer to.
    resources_.AddFont(1, kDefaultFontFace, 16, true);
    resources_.AddImage(L"icon", IconStrip());
  }

  TestResources resources_;
};

TEST_P(GoldenText, MatchesItsPicture) {
  const GoldenCase& c = GetParam();
  // Every case starts on an opaque white canvas, the background its golden picture was written
  // from.
  auto canvas = MakeCanvas(c.canvas.cx, c.canvas.cy, 0xFFFFFFFF);
  RECT rect = c.rect;
  if (c.kind == Text::Markup) {
    // Room for four links; linkCount starts at that capacity.
    RECT links[4];
    CUIString linkTexts[4];
    int linkCount = 4;
    CRenderer::DrawMarkupText(*canvas, &resources_, rect, c.text, c.color, links, linkTexts,
                              linkCount, -1, c.format);
  } else {
    // Set on every plain case, so only LayeredPlain draws as in a layered window.
    resources_.layered = c.kind == Text::LayeredPlain;
    CRenderer::DrawPlainText(*canvas, &resources_, rect, c.text, c.color, -1, c.format);
  }
  // The case name picks both the fixture file and, through the name generator below, the test's
  // name.
  EXPECT_TRUE(testing::MatchesGolden(*canvas, c.name));
}

constexpr DWORD kBlack = 0xFF000000;

// The generator uses each case's name as the test name. Names must therefore stay unique and be
// made of letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Pictures, GoldenText,
    ::testing::Values(
        GoldenCase{"plain_single_vcenter",
                   Text::Plain,
                   L"Hello 你好 World, 优惠券 ¥9.9",
                   DT_SINGLELINE | DT_VCENTER,
                   {240, 40},
                   {4, 4, 236, 36},
                   kBlack},
        GoldenCase{"plain_center_ellipsis",
                   Text::Plain,
                   L"优惠券 coupon with a very long title that cannot fit",
                   DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS,
                   {200, 32},
                   {4, 4, 196, 28},
                   0xFF203080},
        GoldenCase{"plain_wordbreak",
                   Text::Plain,
                   L"A longer paragraph that wraps onto several lines, 中文也会自动换行显示。",
                   DT_WORDBREAK,
                   {160, 84},
                   {4, 4, 156, 80},
                   kBlack},
        GoldenCase{"plain_prefix_right_bottom",
                   Text::Plain,
                   L"&File && Edit",
                   DT_SINGLELINE | DT_RIGHT | DT_BOTTOM,
                   {160, 40},
                   {4, 4, 156, 36},
                   kBlack},
        GoldenCase{"plain_layered_wraps_and_centres",
                   Text::LayeredPlain,
                   L"Layered windows wrap text without a word-break flag",
                   DT_CENTER | DT_VCENTER,
                   {160, 64},
                   {4, 4, 156, 60},
                   kBlack},
        GoldenCase{"markup_styles",
                   Text::Markup,
                   L"<b>粗体</b> <i>italic</i> <u>under</u> <c #FF0000>red</c> <f 1>big</f> end",
                   0,
                   {320, 32},
                   {4, 4, 316, 28},
                   kBlack},
        GoldenCase{"markup_link_wraps",
                   Text::Markup,
                   L"Go to <a https://example.test/coupon>the coupon page of the product</a> now",
                   DT_WORDBREAK,
                   {160, 64},
                   {4, 4, 156, 60},
                   0},
        GoldenCase{"markup_paragraphs",
                   Text::Markup,
                   L"<p 6>first paragraph<n>second line</p><p>next paragraph</p>",
                   0,
                   {160, 84},
                   {4, 4, 156, 80},
                   kBlack},
        GoldenCase{"markup_images",
                   Text::Markup,
                   L"before <i icon 2 1> after <i icon 2 0> end",
                   0,
                   {120, 48},
                   {4, 4, 116, 44},
                   kBlack},
        GoldenCase{"markup_selected_raw_escapes",
                   Text::Markup,
                   L"<s>selected</s> <r><b>raw</b></r> <{>x<}> {<}y{>}",
                   0,
                   {240, 32},
                   {4, 4, 236, 28},
                   kBlack},
        GoldenCase{"markup_centred_single_line",
                   Text::Markup,
                   L"<b>centre</b> 居中",
                   DT_SINGLELINE | DT_CENTER | DT_VCENTER,
                   {160, 40},
                   {4, 4, 156, 36},
                   kBlack},
        GoldenCase{"markup_end_ellipsis",
                   Text::Markup,
                   L"An end ellipsis cuts this text short",
                   DT_SINGLELINE | DT_END_ELLIPSIS,
                   {120, 28},
                   {4, 4, 116, 24},
                   kBlack}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Nimbo
