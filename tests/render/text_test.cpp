// Plain and markup text: measuring, flags, tags and links.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/render/render_test_support.h"
#include "ui/base/win_constants.h"

namespace Nimbo {
namespace {

using testing::MakeCanvas;
using testing::MakeSolidImage;
using testing::TestResources;

// White background of the text canvases; InkBounds treats anything else as ink.
constexpr uint32_t kWhite = 0xFFFFFFFF;

// The bounding box of every pixel that is not `background`; empty when there is none.
RECT InkBounds(const Canvas& canvas, uint32_t background = kWhite) {
  // The box starts inverted, with left and top at the far corner and right and bottom at 0, so the
  // first ink pixel sets all four. With no ink, right stays 0, which is not greater than left, and
  // the all-zero RECT comes back; tests read right == 0 as "nothing drawn".
  RECT ink{canvas.Width(), canvas.Height(), 0, 0};
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      if (canvas.PixelAt(x, y) == background) continue;
      ink.left = std::min<int32_t>(ink.left, x);
      ink.top = std::min<int32_t>(ink.top, y);
      ink.right = std::max<int32_t>(ink.right, x + 1);
      ink.bottom = std::max<int32_t>(ink.bottom, y + 1);
    }
  }
  return ink.right > ink.left ? ink : RECT{};
}

// Compares over a's size only, so b must be at least as large; each caller passes two canvases of
// the same size.
bool SamePixels(const Canvas& a, const Canvas& b) {
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.PixelAt(x, y) != b.PixelAt(x, y)) return false;
    }
  }
  return true;
}

// Font index −1 selects the default font, whose metrics height LineHeight returns; plain measures
// equal to it show this.
class TextTest : public ::testing::Test {
 protected:
  int LineHeight() { return resources_.DefaultFontInfo()->metrics.height; }

  // Draws into a fresh 200 × 40 canvas; the default rectangle is inset by 4 pixels on each side.
  std::unique_ptr<Canvas> DrawPlain(const UIChar* text, UINT format, RECT rect = {4, 4, 196, 36},
                                    DWORD color = 0xFF000000) {
    auto canvas = MakeCanvas(200, 40);
    CRenderer::DrawPlainText(*canvas, &resources_, rect, text, color, -1, format);
    return canvas;
  }
  // With DT_CALCRECT the rectangle passed by value is updated and returned. The 9999-pixel default
  // width means single lines are never cut short, so right is the text's width.
  RECT MeasurePlain(const UIChar* text, UINT format = DT_SINGLELINE,
                    RECT rect = {0, 0, 9999, 100}) {
    CRenderer::DrawPlainText(*scratch_, &resources_, rect, text, 0xFF000000, -1,
                             format | DT_CALCRECT);
    return rect;
  }

  // Null link arrays and a count of 0 mean no links are recorded.
  std::unique_ptr<Canvas> DrawMarkup(const UIChar* text, UINT format = 0,
                                     RECT rect = {4, 4, 196, 60}, DWORD color = 0xFF000000,
                                     uint32_t background = kWhite) {
    auto canvas = MakeCanvas(200, 64, background);
    int noLinks = 0;
    CRenderer::DrawMarkupText(*canvas, &resources_, rect, text, color, nullptr, nullptr, noLinks,
                              -1, format);
    return canvas;
  }
  RECT MeasureMarkup(const UIChar* text, UINT format = 0, RECT rect = {0, 0, 9999, 100}) {
    int noLinks = 0;
    CRenderer::DrawMarkupText(*scratch_, &resources_, rect, text, 0xFF000000, nullptr, nullptr,
                              noLinks, -1, format | DT_CALCRECT);
    return rect;
  }
  // Measured from x 0, the rectangle's right edge is the markup's width.
  int MarkupWidth(const UIChar* text) { return MeasureMarkup(text).right; }

  // Draws markup with room for `capacity` links.
  struct Links {
    // count goes in as the array capacity and comes back as the number of link rectangles
    // recorded.
    std::unique_ptr<Canvas> canvas;
    std::vector<RECT> rects;
    std::vector<CUIString> texts;
    int count = 0;
  };
  // The canvas is 4 pixels larger than the rectangle's right and bottom. Rectangles and texts from
  // an earlier draw can be passed back in, which the hover test needs.
  Links DrawLinks(const UIChar* text, RECT rect, int capacity, UINT format = 0,
                  DWORD color = 0xFF000000, std::vector<RECT> previous = {},
                  std::vector<CUIString> previousTexts = {}) {
    Links links;
    links.canvas = MakeCanvas(rect.right + 4, rect.bottom + 4);
    // Fresh arrays are sized to capacity unless earlier ones are passed in.
    links.rects = previous.empty() ? std::vector<RECT>(capacity) : std::move(previous);
    links.texts =
        previousTexts.empty() ? std::vector<CUIString>(capacity) : std::move(previousTexts);
    links.count = capacity;
    CRenderer::DrawMarkupText(*links.canvas, &resources_, rect, text, color, links.rects.data(),
                              links.texts.data(), links.count, -1, format);
    return links;
  }

  TestResources resources_;
  std::unique_ptr<Canvas> scratch_ = MakeCanvas(8, 8);
};

// ---- Plain text ----------------------------------------------------------------------

struct GlyphCase {
  const UIChar* text;
  const UIChar* glyph;
};

class GlyphReferences : public TextTest, public ::testing::WithParamInterface<GlyphCase> {};

// In each case the whole string draws, pixel for pixel, what the referenced glyph draws alone: the
// reference works with or without a semicolon and in either hex case, and text around it does not
// appear.
TEST_P(GlyphReferences, DrawOnlyTheReferencedCharacter) {
  const GlyphCase& c = GetParam();
  auto referenced = DrawPlain(c.text, DT_SINGLELINE);
  auto direct = DrawPlain(c.glyph, DT_SINGLELINE);
  // Guards against two blank canvases comparing equal.
  EXPECT_NE(InkBounds(*direct).right, 0);
  EXPECT_TRUE(SamePixels(*referenced, *direct));
}

INSTANTIATE_TEST_SUITE_P(Texts, GlyphReferences,
                         ::testing::Values(GlyphCase{L"&#x4E2D;", L"中"},
                                           GlyphCase{L"价格 &#x4E2D;", L"中"},
                                           GlyphCase{L"&#x4e2d", L"中"},
                                           GlyphCase{L"&#x41; and more", L"A"},
                                           GlyphCase{L"&#x41 ;", L"A"}));

// With typographic text the reference stays literal, so "&#x41;" measures more than 10 pixels
// wider than "A".
TEST_F(TextTest, TypographicTextKeepsGlyphReferences) {
  resources_.gdiplusText = true;
  EXPECT_GT(MeasurePlain(L"&#x41;").right, MeasurePlain(L"A").right + 10);
}

// Typographic measuring is one pixel wider and taller than the default path, whose height for one
// line equals the font's line height.
TEST_F(TextTest, TypographicMeasuringAddsOnePixel) {
  for (const UIChar* text : {L"Hello", L"优惠券 ¥9.9", L"x"}) {
    const RECT gdi = MeasurePlain(text);
    resources_.gdiplusText = true;
    const RECT typographic = MeasurePlain(text);
    resources_.gdiplusText = false;
    EXPECT_EQ(typographic.right, gdi.right + 1) << text;
    EXPECT_EQ(typographic.bottom, gdi.bottom + 1) << text;
    EXPECT_EQ(gdi.bottom, LineHeight()) << text;
  }
}

// A single & is hidden and && shows one &, unless DT_NOPREFIX keeps them. The prefixed letter gets
// an underline, which lowers the ink's bottom, and DT_HIDEPREFIX draws without it.
TEST_F(TextTest, AmpersandsMarkPrefixesUnlessSwitchedOff) {
  EXPECT_EQ(MeasurePlain(L"&File").right, MeasurePlain(L"File").right);
  EXPECT_EQ(MeasurePlain(L"A&&B").right, MeasurePlain(L"A&B", DT_SINGLELINE | DT_NOPREFIX).right);
  EXPECT_GT(MeasurePlain(L"&File", DT_SINGLELINE | DT_NOPREFIX).right, MeasurePlain(L"File").right);
  // The prefixed letter is underlined.
  EXPECT_GT(InkBounds(*DrawPlain(L"&File", DT_SINGLELINE)).bottom,
            InkBounds(*DrawPlain(L"File", DT_SINGLELINE)).bottom);
  EXPECT_TRUE(SamePixels(*DrawPlain(L"&File", DT_SINGLELINE | DT_HIDEPREFIX),
                         *DrawPlain(L"File", DT_SINGLELINE)));
}

// Without DT_SINGLELINE, DT_VCENTER leaves the text at the top. With it, a line height of 16 in 40
// pixels moves the ink down (40 − 16) / 2 = 12, and DT_BOTTOM moves it 24. Typographic text
// centres even without DT_SINGLELINE.
TEST_F(TextTest, VerticalAlignmentNeedsASingleLine) {
  const RECT rect{0, 0, 200, 40};
  const RECT top = InkBounds(*DrawPlain(L"Hello", DT_VCENTER, rect));
  const RECT centred = InkBounds(*DrawPlain(L"Hello", DT_SINGLELINE | DT_VCENTER, rect));
  const RECT bottom = InkBounds(*DrawPlain(L"Hello", DT_SINGLELINE | DT_BOTTOM, rect));
  EXPECT_EQ(centred.top - top.top, (40 - LineHeight()) / 2);
  EXPECT_EQ(bottom.top - top.top, 40 - LineHeight());
  resources_.gdiplusText = true;
  const RECT typographic = InkBounds(*DrawPlain(L"Hello", DT_VCENTER, rect));
  EXPECT_GT(typographic.top, top.top);
}

// Centring moves the ink by (200 − width) / 2 and right alignment by 200 − width.
TEST_F(TextTest, HorizontalAlignment) {
  const RECT rect{0, 0, 200, 40};
  const RECT left = InkBounds(*DrawPlain(L"Hello", DT_SINGLELINE, rect));
  const RECT centred = InkBounds(*DrawPlain(L"Hello", DT_SINGLELINE | DT_CENTER, rect));
  const RECT right = InkBounds(*DrawPlain(L"Hello", DT_SINGLELINE | DT_RIGHT, rect));
  const int width = MeasurePlain(L"Hello").right;
  EXPECT_EQ(centred.left - left.left, (200 - width) / 2);
  EXPECT_EQ(right.left - left.left, 200 - width);
}

// Wrapped text stays within 100 pixels and takes whole lines. Without DT_WORDBREAK one line
// overflows the width, "\n" still breaks unless DT_SINGLELINE is set, and typographic text wraps
// even with no flags.
TEST_F(TextTest, WordBreakWrapsWithinTheWidth) {
  const UIChar* text = L"A longer text that needs three lines or more here";
  const RECT wrapped = MeasurePlain(text, DT_WORDBREAK, {0, 0, 100, 100});
  EXPECT_LE(wrapped.right, 100);
  EXPECT_GE(wrapped.bottom, 3 * LineHeight());
  EXPECT_EQ(wrapped.bottom % LineHeight(), 0);
  const RECT unwrapped = MeasurePlain(text, 0, {0, 0, 100, 100});
  EXPECT_GT(unwrapped.right, 100);
  EXPECT_EQ(unwrapped.bottom, LineHeight());
  EXPECT_EQ(MeasurePlain(L"one\ntwo", 0).bottom, 2 * LineHeight());
  EXPECT_EQ(MeasurePlain(L"one\ntwo", DT_SINGLELINE).bottom, LineHeight());
  resources_.gdiplusText = true;
  EXPECT_GE(MeasurePlain(text, 0, {0, 0, 100, 100}).bottom, 3 * LineHeight());
}

// The ellipsis keeps the ink within x 100 even with DT_NOCLIP, the clip alone does too, and
// DT_NOCLIP alone lets it past x 150.
TEST_F(TextTest, EndEllipsisKeepsTextInsideWhileNoClipLetsItOut) {
  const UIChar* text = L"This text is far too long for the rectangle it is given";
  const RECT rect{4, 4, 100, 36};
  EXPECT_LE(InkBounds(*DrawPlain(text, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP, rect)).right,
            100);
  EXPECT_LE(InkBounds(*DrawPlain(text, DT_SINGLELINE, rect)).right, 100);
  EXPECT_GT(InkBounds(*DrawPlain(text, DT_SINGLELINE | DT_NOCLIP, rect)).right, 150);
}

// Empty text with DT_CALCRECT leaves the rectangle as it was, and null resources or null text draw
// nothing.
TEST_F(TextTest, NothingWithoutTextOrResources) {
  auto canvas = MakeCanvas(50, 20);
  RECT rect{0, 0, 50, 20};
  CRenderer::DrawPlainText(*canvas, &resources_, rect, L"", 0xFF000000, -1, DT_CALCRECT);
  CRenderer::DrawPlainText(*canvas, nullptr, rect, L"x", 0xFF000000, -1, 0);
  CRenderer::DrawTextOnColor(*canvas, &resources_, rect, nullptr, 0xFF000000, -1, 0, 0xFF00FF00);
  EXPECT_EQ(rect.right, 50);
  EXPECT_EQ(InkBounds(*canvas).right, 0);
}

// The whole rectangle is filled green before the text goes on, so the far corner (49, 19) is green
// and ink shows against green.
TEST_F(TextTest, TextOnColorFillsFirst) {
  auto canvas = MakeCanvas(50, 20);
  RECT rect{0, 0, 50, 20};
  CRenderer::DrawTextOnColor(*canvas, &resources_, rect, L"x", 0xFF000000, -1, DT_SINGLELINE,
                             0xFF00FF00);
  EXPECT_EQ(canvas->PixelAt(49, 19), 0xFF00FF00u);
  EXPECT_NE(InkBounds(*canvas, 0xFF00FF00).right, 0);
}

// Font 3 at 24 bold is both taller and wider than the default.
TEST_F(TextTest, FontsOfTheResourcesAreUsed) {
  resources_.AddFont(3, kDefaultFontFace, 24, true);
  RECT rect{0, 0, 9999, 100};
  CRenderer::DrawPlainText(*scratch_, &resources_, rect, L"Hello", 0, 3, DT_CALCRECT);
  EXPECT_GT(rect.bottom, LineHeight());
  EXPECT_GT(rect.right, MeasurePlain(L"Hello").right);
}

// ---- Markup text ---------------------------------------------------------------------

TEST_F(TextTest, LinkRecordsItsRectangleAndText) {
  // The link text is whatever follows "a " in the tag. Its rectangle starts at the drawing
  // rectangle's corner, spans the width of the underlined word, and is one line tall.
  const Links links = DrawLinks(L"<a shop/item?id=7>link</a> tail", {10, 20, 190, 60}, 2);
  ASSERT_EQ(links.count, 1);
  EXPECT_EQ(links.texts[0], L"shop/item?id=7");
  EXPECT_EQ(links.rects[0].left, 10);
  EXPECT_EQ(links.rects[0].top, 20);
  EXPECT_EQ(links.rects[0].right, 10 + MarkupWidth(L"<u>link</u>"));
  EXPECT_EQ(links.rects[0].bottom, 20 + LineHeight());
}

// A link that wraps gets one rectangle per line, each with the same text; the first starts after
// "Go to ", the second at x 0 on the next line.
TEST_F(TextTest, WrappedLinkGivesARectanglePerLine) {
  const Links links = DrawLinks(L"Go to <a coupon>the coupon page of the product</a> now",
                                {0, 0, 120, 64}, 4, DT_WORDBREAK);
  ASSERT_EQ(links.count, 2);
  EXPECT_EQ(links.texts[0], L"coupon");
  EXPECT_EQ(links.texts[1], L"coupon");
  EXPECT_GT(links.rects[0].left, 0);
  EXPECT_LE(links.rects[0].right, 120);
  EXPECT_EQ(links.rects[0].bottom, LineHeight());
  EXPECT_EQ(links.rects[1].left, 0);
  EXPECT_EQ(links.rects[1].top, LineHeight());
  EXPECT_EQ(links.rects[1].bottom, 2 * LineHeight());
}

TEST_F(TextTest, LinkRectanglesAreTheSameMeasuredOrDrawn) {
  // The last line's links reach down to the line's bottom, measured or drawn.
  const UIChar* text = L"<a one>first</a> line<n><a two>taller</a><y 30> line";
  const RECT rect{0, 0, 200, 80};
  const Links drawn = DrawLinks(text, rect, 2);
  const Links measured = DrawLinks(text, rect, 2, DT_CALCRECT);
  ASSERT_EQ(drawn.count, 2);
  ASSERT_EQ(measured.count, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(drawn.rects[i].top, measured.rects[i].top) << i;
    EXPECT_EQ(drawn.rects[i].right, measured.rects[i].right) << i;
    EXPECT_EQ(drawn.rects[i].bottom, measured.rects[i].bottom) << i;
  }
  EXPECT_EQ(drawn.rects[1].bottom, LineHeight() + 30);
}

TEST_F(TextTest, FullLinkArraysStopRecordingButTextIsDrawn) {
  // With room for one link only the first is recorded, yet the ink still reaches to within 4
  // pixels of both words' underlined width.
  const Links links = DrawLinks(L"<a one>first</a> <a two>second</a>", {0, 0, 200, 40}, 1);
  EXPECT_EQ(links.count, 1);
  EXPECT_EQ(links.texts[0], L"one");
  EXPECT_GT(InkBounds(*links.canvas).right, MarkupWidth(L"<u>first second</u>") - 4);
}

// Whether the ink leans to blue (true) or to red (false).
bool InkIsBlue(const Canvas& canvas) {
  int blue = 0, red = 0;
  for (uint32_t pixel : testing::PixelsIn(canvas, {0, 0, canvas.Width(), canvas.Height()})) {
    const int r = (pixel >> 16) & 0xFF, b = pixel & 0xFF;
    if (b > r + 60) ++blue;
    if (r > b + 60) ++red;
  }
  EXPECT_TRUE(blue > 0 || red > 0);
  return blue > red;
}

// Colour 0 is passed as the text colour, yet the link comes out blue. With the mouse 2 pixels
// inside the first link rectangle and those rectangles passed back, the same link comes out red.
TEST_F(TextTest, LinksUseTheLinkColourAndTheHoverColourUnderTheMouse) {
  const RECT rect{0, 0, 200, 40};
  const Links first = DrawLinks(L"<a x>link</a>", rect, 1, 0, 0);
  EXPECT_TRUE(InkIsBlue(*first.canvas));
  resources_.mouse = {first.rects[0].left + 2, first.rects[0].top + 2};
  const Links hovered = DrawLinks(L"<a x>link</a>", rect, 1, 0, 0, first.rects, first.texts);
  EXPECT_FALSE(InkIsBlue(*hovered.canvas));
}

// The inner <b> adds nothing to close, so the first </b> ends bold after "ab" and "cdef" stays
// regular.
TEST_F(TextTest, NestedBoldPushesNothingSoItsCloseEndsTheOuterBold) {
  EXPECT_EQ(MarkupWidth(L"<b>a<b>b</b>cdef</b>"), MarkupWidth(L"<b>ab</b>cdef"));
  EXPECT_NE(MarkupWidth(L"<b>ab</b>cdef"), MarkupWidth(L"<b>abcdef</b>"));
}

// The text is drawn on black: ink must show, and none of its pixels may lean red. A six-digit
// colour without # gives blue.
TEST_F(TextTest, ColourTagsReadSignedHexadecimal) {
  // Eight digits from FF stay at 7FFFFFFF: white text.
  const RECT white = InkBounds(
      *DrawMarkup(L"<c #FF0000FF>xxx</c>", 0, {4, 4, 196, 60}, 0xFF000000, 0xFF000000), 0xFF000000);
  EXPECT_NE(white.right, 0);
  auto canvas = DrawMarkup(L"<c #FF0000FF>xxx</c>", 0, {4, 4, 196, 60}, 0xFF000000, 0xFF000000);
  bool anyRed = false;
  for (uint32_t pixel : testing::PixelsIn(*canvas, white)) {
    if (((pixel >> 16) & 0xFF) > (pixel & 0xFF) + 40) anyRed = true;
  }
  EXPECT_FALSE(anyRed);
  EXPECT_TRUE(InkIsBlue(*DrawMarkup(L"<c 0000FF>xxx</c>")));
}

// A 32-pixel image does not fit after "abc" in 50 pixels and moves to a second line, unless
// DT_SINGLELINE is set. At the start of a line it stays even in 20 pixels and the text wraps after
// it. "2 1" shows one of two cells, 32 / 2 = 16 wide, and an unknown image adds no width.
TEST_F(TextTest, ImagesMoveToTheNextLineUnlessTheLineIsEmpty) {
  resources_.AddImage(L"wide", MakeSolidImage(32, 12, 0xFFFF0000));
  const RECT narrow{0, 0, 50, 100};
  EXPECT_EQ(MeasureMarkup(L"abc<i wide>", 0, narrow).bottom, 2 * LineHeight());
  EXPECT_EQ(MeasureMarkup(L"abc<i wide>", DT_SINGLELINE, narrow).bottom, LineHeight());
  EXPECT_EQ(MeasureMarkup(L"<i wide>abc", 0, {0, 0, 20, 100}).bottom, 2 * LineHeight());
  EXPECT_EQ(MarkupWidth(L"<i wide 2 1>"), 16);
  EXPECT_EQ(MarkupWidth(L"<i absent>x"), MarkupWidth(L"x"));
}

// The 8 × 6 image splits into two 4-pixel cells, and index 1 picks the blue right half. The spare
// height goes (h − 6) − (h − 6) / 2 above: with h 17 that is 11 − 5 = 6, leaving 5 below.
TEST_F(TextTest, ImagesDrawTheirCellCentredOnTheLine) {
  resources_.AddImage(L"cells", testing::MakeImage(8, 6, [](int x, int) {
                        return x < 4 ? 0xFFFF0000u : 0xFF0000FFu;
                      }));
  auto canvas = DrawMarkup(L"<i cells 2 1>", 0, {10, 10, 100, 60});
  // The blue cell, 4 × 6, in a line of the font's height.
  const RECT ink = InkBounds(*canvas);
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.right, 14);
  EXPECT_EQ(ink.top, 10 + (LineHeight() - 6) - (LineHeight() - 6) / 2);
  EXPECT_EQ(ink.bottom - ink.top, 6);
  EXPECT_EQ(canvas->PixelAt(11, ink.top), 0xFF0000FFu);
}

// A quoted file item names the image; a following 2 splits its 10 pixels into two cells of 5.
TEST_F(TextTest, ImageItemsNameFileAndResourceType) {
  resources_.AddImage(L"dot.png", MakeSolidImage(10, 10, 0xFF00FF00));
  EXPECT_EQ(MarkupWidth(L"<i file='dot.png'>"), 10);
  EXPECT_EQ(MarkupWidth(L"<i file='dot.png' 2>"), 5);
}

// A tag in upper case is not recognised and measures like the same characters drawn as plain text.
TEST_F(TextTest, TagsOfUpperCaseLettersAreText) {
  EXPECT_EQ(MarkupWidth(L"<B>x"), MeasurePlain(L"<B>x", DT_SINGLELINE | DT_NOPREFIX).right);
}

// <{> and <}> draw braces, while {<} and {>} draw angle brackets.
TEST_F(TextTest, EscapesDrawBracesAndAngleBrackets) {
  EXPECT_EQ(MarkupWidth(L"<{>"), MeasurePlain(L"{").right);
  EXPECT_EQ(MarkupWidth(L"<}>"), MeasurePlain(L"}").right);
  EXPECT_EQ(MarkupWidth(L"{<}"), MeasurePlain(L"<").right);
  EXPECT_EQ(MarkupWidth(L"{>}"), MeasurePlain(L">").right);
}

// Inside <r> tags are drawn as text, and an empty <r></r> adds no width.
TEST_F(TextTest, RawTextIgnoresTags) {
  EXPECT_EQ(MarkupWidth(L"<r><b>x</b></r>"),
            MeasurePlain(L"<b>x</b>", DT_SINGLELINE | DT_NOPREFIX).right);
  EXPECT_EQ(MarkupWidth(L"<r></r>x"), MarkupWidth(L"x"));
}

TEST_F(TextTest, LineBreaksParagraphsAndPen) {
  const int line = LineHeight();
  EXPECT_EQ(MeasureMarkup(L"a<n>b").bottom, 2 * line);
  EXPECT_EQ(MeasureMarkup(L"a<n>b", DT_SINGLELINE).bottom, line);
  EXPECT_EQ(MeasureMarkup(L"a\nb").bottom, 2 * line);
  EXPECT_EQ(MeasureMarkup(L"<p 10>a</p>").bottom, line + 10);
  EXPECT_EQ(MeasureMarkup(L"a<p>b</p>c").bottom, 3 * line);
  EXPECT_EQ(MarkupWidth(L"<x 20>a"), 20 + MarkupWidth(L"a"));
  EXPECT_EQ(MeasureMarkup(L"<y 30>a").bottom, 30);
}

// A number names a font from the resources; otherwise the tag gives a face, a size and style
// words.
TEST_F(TextTest, FontTags) {
  resources_.AddFont(5, kDefaultFontFace, 24);
  EXPECT_GT(MeasureMarkup(L"<f 5>a</f>").bottom, LineHeight());
  // A face name ends at a space; the size defaults to 10; style words ignore case.
  EXPECT_GT(MeasureMarkup(L"<f Sans 20 bold>a</f>").bottom, MeasureMarkup(L"<f Sans>a</f>").bottom);
  EXPECT_EQ(MeasureMarkup(L"<f Sans>a</f>").bottom, MeasureMarkup(L"<f Sans 10>a</f>").bottom);
  EXPECT_EQ(MarkupWidth(L"<f Sans 12 Bold>abcdef</f>"), MarkupWidth(L"<f Sans 12 bold>abcdef</f>"));
  EXPECT_NE(MarkupWidth(L"<f Sans 12 Bold>abcdef</f>"), MarkupWidth(L"<f Sans 12>abcdef</f>"));
}

// The width fits "hello wor", so the line breaks before "world": two lines, with the width of the
// wider of "hello " (space included) and "world". Without word breaks the line keeps as many
// characters as fit.
TEST_F(TextTest, WordBreakCutsAtTheLastBreak) {
  const RECT rect{0, 0, MarkupWidth(L"hello wor"), 100};
  const RECT measured = MeasureMarkup(L"hello world", DT_WORDBREAK, rect);
  EXPECT_EQ(measured.bottom, 2 * LineHeight());
  EXPECT_EQ(measured.right, std::max(MeasurePlain(L"hello ").right, MeasurePlain(L"world").right));
  // Without word breaks the line takes what fits.
  EXPECT_EQ(MeasureMarkup(L"hello world", 0, rect).right, MeasurePlain(L"hello wor").right);
}

// <s> paints resources_.selectedColor behind the text; (6, 6) lies inside the first word's line.
TEST_F(TextTest, SelectionPaintsTheSelectedColourBehindText) {
  auto canvas = DrawMarkup(L"<s>selected</s> plain");
  EXPECT_EQ(canvas->PixelAt(6, 6), resources_.selectedColor);
}

TEST_F(TextTest, ALeadingLineFeedStartsWithAnEmptyLine) {
  const RECT ink = InkBounds(*DrawMarkup(L"\nabc", 0, {0, 0, 200, 60}));
  EXPECT_GE(ink.top, LineHeight());
  EXPECT_LT(ink.top, 2 * LineHeight());
}

// Three pixels is narrower than any character; measuring still stops within two lines.
TEST_F(TextTest, MeasuringTextThatCannotFitEnds) {
  const RECT measured = MeasureMarkup(L"abc", DT_END_ELLIPSIS, {0, 0, 3, 100});
  EXPECT_LE(measured.bottom, 2 * LineHeight());
}

// Single-line centring in markup uses halves of the measured size: the ink moves 100 − width / 2
// across and 30 − LineHeight() / 2 down.
TEST_F(TextTest, SingleLineCentringUsesTheMeasuredWidth) {
  const RECT rect{0, 0, 200, 60};
  const RECT plain = InkBounds(*DrawMarkup(L"<b>centre</b>", DT_SINGLELINE, rect));
  const RECT centred =
      InkBounds(*DrawMarkup(L"<b>centre</b>", DT_SINGLELINE | DT_CENTER | DT_VCENTER, rect));
  const int width = MarkupWidth(L"<b>centre</b>");
  EXPECT_EQ(centred.left - plain.left, 100 - width / 2);
  EXPECT_EQ(centred.top - plain.top, 30 - LineHeight() / 2);
}

// Items such as file= or res= that follow the closing > are not read into the image tag; they
// measure as ordinary text after the 10-pixel image.
TEST_F(TextTest, ImageTagsReadItemsOnlyFromTheirOwnText) {
  resources_.AddImage(L"dot.png", MakeSolidImage(10, 10, 0xFF00FF00));
  for (const UIChar* tail : {L" file='x.png'", L" res='x.png'", L"<b>res='x.png'</b>"}) {
    const CUIString text = CUIString(L"<i dot.png>") + tail;
    EXPECT_EQ(MarkupWidth(text.Data()), 10 + MarkupWidth(tail)) << tail;
  }
}

// Numbers in tags and the coordinates they add up to stay in range, however large.
struct HostileCase {
  // name becomes the test's suffix; text carries tag values at or past the 32-bit integer limits.
  const char* name;
  const UIChar* text;
  UINT format;
};

class HostileMarkup : public TextTest, public ::testing::WithParamInterface<HostileCase> {
 protected:
  // The icon is there so the image case has a real image to place after the extreme pen moves.
  void SetUp() override { resources_.AddImage(L"icon", MakeSolidImage(8, 8, 0xFFFF0000)); }
};

// However extreme the values, the measured width stays between 0 and the 9999-pixel rectangle, at
// most 4 links are recorded, and no link rectangle is inverted.
TEST_P(HostileMarkup, LaysOutWithinTheCoordinateRange) {
  const HostileCase& c = GetParam();
  const RECT measured = MeasureMarkup(c.text, c.format);
  EXPECT_LE(measured.right, 9999);
  EXPECT_GE(measured.right, 0);
  const Links links = DrawLinks(c.text, {0, 0, 200, 60}, 4, c.format);
  EXPECT_LE(links.count, 4);
  for (int i = 0; i < links.count; ++i)
    EXPECT_LE(links.rects[i].left, links.rects[i].right);
}

// Values include 2147483647, −2147483648, a font size of 2097152 and a paragraph height of
// 4444444444, beyond 32 bits; several are applied twice so their sums would overflow.
INSTANTIATE_TEST_SUITE_P(
    Triggers, HostileMarkup,
    ::testing::Values(
        HostileCase{"HugeFontSize", L"<f a 2097152>x</f>", 0},
        HostileCase{"HugeParagraphHeight", L"<p 4444444444>x</p>", 0},
        HostileCase{"HugeLineHeightBetweenLines", L"a<y 2147483647>\nb", 0},
        HostileCase{"HugeLineHeightMeasured", L"<y 2147483647>a<n>b<n>c", DT_WORDBREAK},
        HostileCase{"LowestLineHeightTwice", L"<y -2147483648>a\n<y -2147483648>b\nc", 0},
        HostileCase{"LowestPenThenLeft", L"<x -2147483648><x -1>ab", 0},
        HostileCase{"LowestPenThenImage", L"<x -2147483648><x -1><i icon>b", 0},
        HostileCase{"HugeLinkLines", L"<a l><y 2147483647>a\n<y 2147483647>b\nc</a>", 0}),
    [](const auto& info) { return info.param.name; });

// A threshold of 30000 pixels shows the height was kept large rather than cut short or made
// negative.
TEST_F(TextTest, HugeTagValuesStayHuge) {
  // Bounded, a huge height still pushes the next line far down instead of wrapping round.
  EXPECT_GT(MeasureMarkup(L"<y 2147483647>a\nb").bottom, 30000);
  EXPECT_GT(MeasureMarkup(L"<p 4444444444>a</p>").bottom, 30000);
}

// Where a long run breaks: after the longest prefix that fits, cut back to the last
// character that is not an ASCII letter. A reference breaker measures every prefix.
class LineBreaks : public TextTest {
 protected:
  // Widths of the lines `text` takes in `width` pixels with word breaks, measured one
  // prefix at a time (the text has no tags and no two spaces in a row).
  std::vector<int> ReferenceLines(const std::wstring& text, int width) {
    // Each loop pass either adds one space to the line or places the next run of characters. A run
    // is measured one prefix longer at a time until a prefix overflows; the cut then falls back to
    // the last non-letter, and each finished line's width is clamped to width.
    std::vector<int> lines;
    size_t start = 0;
    int x = 0;
    // n 0 must give 0 directly: measuring empty text leaves the rectangle unchanged, so it would
    // return 9999.
    auto prefix = [&](size_t from, size_t n) {
      const std::wstring part = text.substr(from, n);
      return n == 0 ? 0 : MeasurePlain(part.c_str(), DT_SINGLELINE | DT_NOPREFIX).right;
    };
    while (start < text.size()) {
      // A space that took the pen to the width ends the line before the next run starts.
      if (x >= width) {
        lines.push_back(std::min(x, width));
        x = 0;
      }
      if (text[start] == L' ') {
        x += prefix(start, 1);
        ++start;
        continue;
      }
      const size_t rest = text.size() - start;
      size_t failing = 0;
      // The search stops at the first overflowing length; failing 0 means the whole rest fits.
      for (size_t n = 1; n <= rest && failing == 0; ++n) {
        if (x + prefix(start, n) > width) failing = n;
      }
      if (failing == 0) {
        x += prefix(start, rest);
        break;
      }
      // On a line that already has text, the overflowing character moves on to the next line. On
      // an empty line it is kept, so every line takes at least one character.
      size_t chars = x != 0 ? failing - 1 : failing;
      // Worked example: with "a-line" overflowing at n 4, k 3 finds 'l' and k 2 finds '-', so the
      // line ends after "a-". CJK characters are never ASCII letters, so such text breaks right
      // before the character that overflowed.
      for (size_t k = failing - 1; k >= 1; --k) {
        const UIChar ch = text[start + k - 1];
        if (!((ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z'))) {
          chars = k;
          break;
        }
      }
      x += prefix(start, chars);
      start += chars;
      lines.push_back(std::min(x, width));
      x = 0;
    }
    // The last line's width is added even when it is 0.
    lines.push_back(x);
    return lines;
  }

  // The same lines as the markup layout makes them, read from a link around the text.
  std::vector<int> MarkupLines(const std::wstring& text, int width) {
    // Inside one link, each line gets its own rectangle starting at x 0, so each right edge is
    // that line's width; 64 leaves room for every line.
    const std::wstring markup = L"<a l>" + text + L"</a>";
    const Links links = DrawLinks(markup.c_str(), {0, 0, width, 2000}, 64, DT_WORDBREAK);
    std::vector<int> lines;
    for (int i = 0; i < links.count; ++i)
      lines.push_back(links.rects[i].right);
    return lines;
  }
};

TEST_F(LineBreaks, FollowThePrefixesThatFit) {
  // English prose, CJK with full-width punctuation, mixed scripts with prices and hyphens, and one
  // long hyphenated word, each at three widths.
  const std::wstring texts[] = {
      L"A longer paragraph that wraps onto several lines of plain words",
      L"夏季新款连衣裙女装韩版宽松显瘦，优惠券领取后立减二十元，每日更新优惠信息。",
      L"夏季新款 dress 女装 韩版宽松 a-line 显瘦 coupon 优惠券 ¥59.90 券后",
      L"Supercalifragilisticexpialidocious-and-then-some words",
  };
  for (const std::wstring& text : texts) {
    for (int width : {60, 97, 150}) {
      EXPECT_EQ(MarkupLines(text, width), ReferenceLines(text, width))
          << "width " << width << ": " << text;
    }
  }
}

TEST_F(TextTest, CombiningMarksLayOutInLinearTime) {
  // Letters under 2,047 combining accents each are a cell wide apiece. No time limit is
  // asserted, but measuring them one prefix at a time outlasts the test's time-out.
  std::wstring text;
  // Four letters of 2048 characters each, 8192 in all, plus " end", which must still fit on one
  // line.
  for (int letter = 0; letter < 4; ++letter) {
    text += L'a';
    text.append(2047, L'\u0301');
  }
  text += L" end";
  const RECT measured = MeasureMarkup(text.c_str(), DT_WORDBREAK, {0, 0, 200, 100});
  EXPECT_EQ(measured.bottom, LineHeight());
  EXPECT_LT(measured.right, 200);
}

// A rectangle with left equal to right, null resources and null text each draw nothing and leave
// the link count at 1.
TEST_F(TextTest, MarkupNeedsTextResourcesAndARectangle) {
  RECT links[1];
  CUIString texts[1];
  int count = 1;
  RECT empty{10, 10, 10, 30};
  CRenderer::DrawMarkupText(*scratch_, &resources_, empty, L"x", 0, links, texts, count, -1, 0);
  EXPECT_EQ(count, 1);
  RECT rect{0, 0, 8, 8};
  CRenderer::DrawMarkupText(*scratch_, nullptr, rect, L"x", 0, links, texts, count, -1, 0);
  CRenderer::DrawMarkupText(*scratch_, &resources_, rect, nullptr, 0, links, texts, count, -1, 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(InkBounds(*scratch_).right, 0);
}

}  // namespace
}  // namespace Nimbo
