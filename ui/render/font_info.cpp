/*
 * Builds FontInfo records. The face and size are resolved first, then a pango description and a
 * GDI-style font handle are made from them. Metrics are measured by loading the description
 * through the shared pango context. The widest advance is read straight from the font's hhea table
 * through HarfBuzz.
 */
#include "ui/render/font_info.h"

#include <hb.h>

#include <algorithm>
#include <cmath>

#include "ui/base/gobject_ptr.h"
#include "ui/render/text_layout.h"

namespace Nimbo {

namespace {

using HbBlobPtr = ScopedRef<hb_blob_t, hb_blob_reference, hb_blob_destroy>;
using PangoFontMetricsPtr =
    ScopedRef<PangoFontMetrics, pango_font_metrics_ref, pango_font_metrics_unref>;

// The font's widest advance, from its horizontal header; 0 when it has none.
int MaxAdvance(PangoFont* font, int pixelSize) {
  hb_font_t* hbFont = pango_font_get_hb_font(font);
  if (hbFont == nullptr) return 0;
  hb_face_t* face = hb_font_get_face(hbFont);
  // Design units per em; the table value is scaled by pixelSize/unitsPerEm and rounded up, e.g.
  // 1234 units at 12 px with 2048 units per em gives ceil(7.23) = 8.
  const unsigned unitsPerEm = hb_face_get_upem(face);
  const HbBlobPtr table(hb_face_reference_table(face, HB_TAG('h', 'h', 'e', 'a')));
  unsigned length = 0;
  const auto* bytes =
      reinterpret_cast<const unsigned char*>(hb_blob_get_data(table.get(), &length));
  int advance = 0;
  constexpr unsigned kAdvanceWidthMax = 10;  // offset of the field in the table
  if (bytes != nullptr && length >= kAdvanceWidthMax + 2 && unitsPerEm > 0) {
    // The field is a big-endian 16-bit unsigned value.
    const unsigned units = (bytes[kAdvanceWidthMax] << 8) | bytes[kAdvanceWidthMax + 1];
    advance = static_cast<int>(std::ceil(double(units) * pixelSize / unitsPerEm));
  }
  return advance;
}

TextMetrics Measure(const PangoFontDescription* description, int pixelSize, bool italic) {
  TextMetrics metrics;
  metrics.italic = italic;
  const GObjectPtr<PangoFont> font(pango_context_load_font(RenderPangoContext(), description));
  // A font that fails to load yields all-zero metrics, italic aside.
  if (!font) return metrics;
  const PangoFontMetricsPtr pangoMetrics(pango_font_get_metrics(font.get(), nullptr));
  metrics.ascent = PangoToPixels(pango_font_metrics_get_ascent(pangoMetrics.get()));
  metrics.descent = PangoToPixels(pango_font_metrics_get_descent(pangoMetrics.get()));
  metrics.height = metrics.ascent + metrics.descent;
  // Line height beyond ascent plus descent, never negative.
  metrics.externalLeading = std::max(
      0, PangoToPixels(pango_font_metrics_get_height(pangoMetrics.get())) - metrics.height);
  metrics.aveCharWidth =
      PangoToPixels(pango_font_metrics_get_approximate_char_width(pangoMetrics.get()));
  // Layout estimates lengths with this width and must never under-estimate.
  metrics.maxCharWidth = std::max(MaxAdvance(font.get(), pixelSize), pixelSize);
  return metrics;
}

}  // namespace

std::unique_ptr<FontInfo> FontInfo::Create(const UIChar* face, int size, bool bold, bool underline,
                                           bool italic, int pixelSize) {
  auto font = std::make_unique<FontInfo>();
  font->face = (face != nullptr && *face != 0) ? face : kDefaultFontFace;
  font->size = size;
  // pixelSize wins when positive, else size, else the default; e.g. (0, 0) gives 12 and a request
  // of 2000 gives 1024.
  font->pixelSize =
      std::min(pixelSize > 0 ? pixelSize : (size > 0 ? size : kDefaultFontSize), kMaxFontPixelSize);
  font->bold = bold;
  font->underline = underline;
  font->italic = italic;

  font->description.reset(pango_font_description_new());
  PangoFontDescription* description = font->description.get();
  const std::string family = ToUtf8(font->face.Data(), -1);
  pango_font_description_set_family(description, family.c_str());
  // Absolute size is in pango units, so pixels are multiplied by PANGO_SCALE.
  pango_font_description_set_absolute_size(description, font->pixelSize * PANGO_SCALE);
  pango_font_description_set_weight(description, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  const LOGFONTW logFont =
      MakeLogFont(std::wstring_view(font->face.Data(), static_cast<size_t>(font->face.Length())),
                  font->pixelSize, bold, underline, italic);
  // The handle mirrors the same face, pixel size and styles; metrics are measured from the pango
  // description, not from it.
  font->handle.reset(CreateFontIndirectW(&logFont));
  font->metrics = Measure(description, font->pixelSize, italic);
  return font;
}

}  // namespace Nimbo
