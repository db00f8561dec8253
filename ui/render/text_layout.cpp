/*
 * Turns UI text into pango layouts and draws them so that they measure and place the way GDI text
 * does. Each thread has its own pango contexts, one per smoothing mode, made on first use with
 * whole-pixel metrics. ToUtf8 converts characters one at a time and can record each character's
 * byte offset, which lets callers map pango byte indices back to character counts. TextRunPainter
 * takes its layouts from the thread's TextLayoutCache, so measuring, cutting and drawing the same
 * run shape it only once. SetFont must come first: until then every painter method returns 0 or
 * draws nothing.
 */
#include "ui/render/text_layout.h"

#include <algorithm>
#include <climits>

#include "ui/base/cairo_state_scope.h"
#include "ui/render/cairo_helpers.h"
#include "ui/render/font_info.h"
#include "ui/render/text_layout_cache.h"

namespace Nimbo {

namespace {

// Owns the per-thread contexts; they go with the thread's default font map.
class ContextCache {
 public:
  PangoContext* Get(TextSmoothing smoothing) {
    // Gray is 0 and None is 1 in the enum, so the two slots cover both modes; each context is made
    // the first time its mode is asked for.
    GObjectPtr<PangoContext>& context = contexts_[static_cast<int>(smoothing)];
    if (!context) context = Create(smoothing);
    return context.get();
  }

 private:
  static GObjectPtr<PangoContext> Create(TextSmoothing smoothing) {
    GObjectPtr<PangoContext> context(
        pango_font_map_create_context(pango_cairo_font_map_get_default()));
    const CairoFontOptionsPtr options(cairo_font_options_create());
    // Whole-pixel advances, as GDI measures text; light hinting keeps glyph shapes.
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_SLIGHT);
    // Only TextSmoothing::None turns antialiasing off; the other mode gets grey antialiasing.
    cairo_font_options_set_antialias(options.get(), smoothing == TextSmoothing::None
                                                        ? CAIRO_ANTIALIAS_NONE
                                                        : CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context.get(), options.get());
    return context;
  }

  GObjectPtr<PangoContext> contexts_[2];
};

void AppendUtf8(std::string& out, uint32_t code) {
  // Surrogate code units become U+FFFD, paired or not, because each character is encoded alone.
  // For example, 0xE9 takes the two-byte branch and gives 0xC3 0xA9.
  if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = 0xFFFD;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

PangoContext* RenderPangoContext(TextSmoothing smoothing) {
  // thread_local gives each thread its own contexts, so a context is never shared between threads.
  thread_local ContextCache cache;
  return cache.Get(smoothing);
}

std::string ToUtf8(const UIChar* text, int length, std::vector<int>* offsets) {
  std::string out;
  if (offsets != nullptr) offsets->clear();
  if (text == nullptr) length = 0;
  // A negative length reads up to the terminator, and a null text reads nothing. For example, "aé"
  // gives the offsets {0, 1, 3}.
  for (int i = 0; length < 0 ? text[i] != 0 : i < length; ++i) {
    if (offsets != nullptr) offsets->push_back(static_cast<int>(out.size()));
    AppendUtf8(out, static_cast<uint32_t>(text[i]));
  }
  // The end offset gives offsets one more entry than there are characters, so offsets[i + 1] is
  // valid even for the last character.
  if (offsets != nullptr) offsets->push_back(static_cast<int>(out.size()));
  return out;
}

GObjectPtr<PangoLayout> CreateFontLayout(const FontInfo& font, TextSmoothing smoothing) {
  GObjectPtr<PangoLayout> layout(pango_layout_new(RenderPangoContext(smoothing)));
  pango_layout_set_font_description(layout.get(), font.description.get());
  // The attribute keeps its default range, so the whole text is underlined whatever text is set
  // later.
  if (font.underline) {
    const PangoAttrListPtr attributes(pango_attr_list_new());
    pango_attr_list_insert(attributes.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout.get(), attributes.get());
  }
  return layout;
}

void ShowLayoutAt(cairo_t* cr, PangoLayout* layout, double x, double top, int ascent) {
  const double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
  // pango's baseline belongs to the first line and can differ from the font's ascent when fallback
  // fonts are used. Moving to top + ascent - baseline puts the baseline at top + ascent: with top
  // 10, ascent 12 and baseline 13, the layout starts at y 9.
  cairo_move_to(cr, x, top + ascent - baseline);
  pango_cairo_show_layout(cr, layout);
}

PangoLayout* TextRunPainter::Layout(const UIChar* text, int length) {
  // The 'r' prefix keeps run keys apart from the 'g' and 't' keys of plain text. Runs always use
  // Gray smoothing.
  std::string key(1, 'r');
  AppendFontKey(key, *font_, TextSmoothing::Gray);
  key.append(reinterpret_cast<const char*>(text), static_cast<size_t>(length) * sizeof(UIChar));
  return TextLayoutCache::ForThread().Find(
      key, *font_, TextSmoothing::Gray, [&](PangoLayout* layout) {
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        const std::string utf8 = ToUtf8(text, length);
        pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
      });
}

int TextRunPainter::Measure(const UIChar* text, int length) {
  if (font_ == nullptr || length <= 0) return 0;
  PangoRectangle logical;
  pango_layout_get_extents(Layout(text, length), nullptr, &logical);
  return PangoToPixels(logical.width);
}

int TextRunPainter::CountWithin(const UIChar* text, int length, int width) {
  if (font_ == nullptr || length <= 0 || width < 0) return 0;
  PangoLayout* layout = Layout(text, length);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  // When the whole run fits, no hit test is needed.
  if (PangoToPixels(logical.width) <= width) return length;
  int index = 0;
  int trailing = 0;
  // The clamp keeps width * PANGO_SCALE from overflowing int. The trailing value is ignored, so
  // index is the first byte of the cluster under x.
  pango_layout_line_x_to_index(pango_layout_get_line_readonly(layout, 0),
                               std::min(width, INT_MAX / PANGO_SCALE) * PANGO_SCALE, &index,
                               &trailing);
  // The character that starts at (or holds) that byte.
  std::vector<int> offsets;
  ToUtf8(text, length, &offsets);
  // With offsets {0, 1, 3, 4} and byte index 2, upper_bound stops at 3, which is position 2, and
  // the result is 1: the character that holds byte 2, and also the number of characters before it.
  const auto after = std::upper_bound(offsets.begin(), offsets.end(), index);
  return static_cast<int>(after - offsets.begin()) - 1;
}

void TextRunPainter::Draw(cairo_t* cr, int x, int top, const UIChar* text, int length, DWORD color,
                          const DWORD* background) {
  if (font_ == nullptr || length <= 0) return;
  PangoLayout* layout = Layout(text, length);
  CairoStateScope state(cr);
  if (background != nullptr) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    SetSourceOpaque(cr, *background);
    // The background uses the run's logical width and the font's full cell height, so it covers
    // the cell even where the glyphs do not reach.
    cairo_rectangle(cr, x, top, PangoToPixels(logical.width), font_->metrics.height);
    cairo_fill(cr);
  }
  SetSourceOpaque(cr, color);
  ShowLayoutAt(cr, layout, x, top, font_->metrics.ascent);
}

int TextRunPainter::TrailingWidth(UIChar ch) {
  if (font_ == nullptr) return 0;
  PangoRectangle ink;
  PangoRectangle logical;
  pango_layout_get_extents(Layout(&ch, 1), &ink, &logical);
  // A glyph without ink (a space) has its whole advance after it.
  const int inkRight = ink.width > 0 ? ink.x + ink.width : logical.x;
  return PangoToPixels(logical.x + logical.width - inkRight);
}

}  // namespace Nimbo
