#include "ui/render/text_layout.h"

#include <algorithm>
#include <climits>

#include "ui/render/cairo_helpers.h"
#include "ui/render/font_info.h"

namespace Nimbo {

namespace {

// Owns the per-thread contexts; they go with the thread's default font map.
class ContextCache {
 public:
  ~ContextCache() {
    for (PangoContext* context : contexts_) {
      if (context != nullptr) g_object_unref(context);
    }
  }

  PangoContext* Get(TextSmoothing smoothing) {
    PangoContext*& context = contexts_[static_cast<int>(smoothing)];
    if (context == nullptr) context = Create(smoothing);
    return context;
  }

 private:
  static PangoContext* Create(TextSmoothing smoothing) {
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    // Whole-pixel advances, as GDI measures text; light hinting keeps glyph shapes.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(
        options, smoothing == TextSmoothing::None ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    return context;
  }

  PangoContext* contexts_[2] = {};
};

void AppendUtf8(std::string& out, uint32_t code) {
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
  thread_local ContextCache cache;
  return cache.Get(smoothing);
}

std::string ToUtf8(const UIChar* text, int length, std::vector<int>* offsets) {
  std::string out;
  if (offsets != nullptr) offsets->clear();
  if (text == nullptr) length = 0;
  for (int i = 0; length < 0 ? text[i] != 0 : i < length; ++i) {
    if (offsets != nullptr) offsets->push_back(static_cast<int>(out.size()));
    AppendUtf8(out, static_cast<uint32_t>(text[i]));
  }
  if (offsets != nullptr) offsets->push_back(static_cast<int>(out.size()));
  return out;
}

PangoLayout* CreateFontLayout(const FontInfo& font, TextSmoothing smoothing) {
  PangoLayout* layout = pango_layout_new(RenderPangoContext(smoothing));
  pango_layout_set_font_description(layout, font.description);
  if (font.underline) {
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
  }
  return layout;
}

void ShowLayoutAt(cairo_t* cr, PangoLayout* layout, double x, double top, int ascent) {
  const double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
  cairo_move_to(cr, x, top + ascent - baseline);
  pango_cairo_show_layout(cr, layout);
}

TextRunPainter::~TextRunPainter() {
  if (layout_ != nullptr) g_object_unref(layout_);
}

void TextRunPainter::SetFont(const FontInfo& font) {
  if (font_ == &font) return;
  font_ = &font;
  if (layout_ != nullptr) g_object_unref(layout_);
  layout_ = CreateFontLayout(font);
  pango_layout_set_single_paragraph_mode(layout_, TRUE);
}

void TextRunPainter::SetText(const UIChar* text, int length) {
  const std::string utf8 = ToUtf8(text, length);
  pango_layout_set_text(layout_, utf8.data(), static_cast<int>(utf8.size()));
}

int TextRunPainter::Measure(const UIChar* text, int length) {
  if (layout_ == nullptr || length <= 0) return 0;
  SetText(text, length);
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  return PangoToPixels(logical.width);
}

int TextRunPainter::CountWithin(const UIChar* text, int length, int width) {
  if (layout_ == nullptr || length <= 0 || width < 0) return 0;
  std::vector<int> offsets;
  const std::string utf8 = ToUtf8(text, length, &offsets);
  pango_layout_set_text(layout_, utf8.data(), static_cast<int>(utf8.size()));
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  if (PangoToPixels(logical.width) <= width) return length;
  int index = 0;
  int trailing = 0;
  pango_layout_line_x_to_index(pango_layout_get_line_readonly(layout_, 0),
                               std::min(width, INT_MAX / PANGO_SCALE) * PANGO_SCALE, &index,
                               &trailing);
  // The character that starts at (or holds) that byte.
  const auto after = std::upper_bound(offsets.begin(), offsets.end(), index);
  return static_cast<int>(after - offsets.begin()) - 1;
}

void TextRunPainter::Draw(cairo_t* cr, int x, int top, const UIChar* text, int length, DWORD color,
                          const DWORD* background) {
  if (layout_ == nullptr || length <= 0) return;
  const int width = Measure(text, length);
  cairo_save(cr);
  if (background != nullptr) {
    SetSourceOpaque(cr, *background);
    cairo_rectangle(cr, x, top, width, font_->metrics.height);
    cairo_fill(cr);
  }
  SetSourceOpaque(cr, color);
  ShowLayoutAt(cr, layout_, x, top, font_->metrics.ascent);
  cairo_restore(cr);
}

int TextRunPainter::TrailingWidth(UIChar ch) {
  if (layout_ == nullptr) return 0;
  SetText(&ch, 1);
  PangoRectangle ink;
  PangoRectangle logical;
  pango_layout_get_extents(layout_, &ink, &logical);
  // A glyph without ink (a space) has its whole advance after it.
  const int inkRight = ink.width > 0 ? ink.x + ink.width : logical.x;
  return PangoToPixels(logical.x + logical.width - inkRight);
}

}  // namespace Nimbo
