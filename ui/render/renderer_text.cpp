// Plain text: DrawText's format flags rebuilt on pango, in two flavours. The GDI one
// (ampersand prefixes, wrapping only with DT_WORDBREAK, vertical alignment only on single
// lines) and the typographic one of layered windows (text unchanged, wrapping unless
// single-line, measured rectangles one pixel larger).
#include <cmath>
#include <cwchar>
#include <string>

#include "ui/base/cairo_state_scope.h"
#include "ui/base/canvas.h"
#include "ui/base/win_constants.h"
#include "ui/render/cairo_helpers.h"
#include "ui/render/renderer.h"
#include "ui/render/text_layout.h"
#include "ui/render/text_layout_cache.h"

namespace Nimbo {

namespace {

enum class TextFlavour { Gdi, Typographic };

// The text DrawText shows for ampersand prefixes: "&&" is one "&", "&x" shows x
// (underlined unless hidden). Collects the byte ranges to underline.
std::string StripPrefixes(const UIChar* text, bool showUnderlines,
                          std::vector<std::pair<int, int>>& underlines) {
  CUIString shown;
  std::vector<int> marked;
  for (const UIChar* p = text; *p != 0; ++p) {
    if (*p == L'&' && p[1] != 0) {
      ++p;
      if (*p != L'&' && showUnderlines) marked.push_back(shown.Length());
    }
    shown += *p;
  }
  std::vector<int> offsets;
  std::string utf8 = ToUtf8(shown.Data(), -1, &offsets);
  for (int index : marked)
    underlines.emplace_back(offsets[index], offsets[index + 1]);
  return utf8;
}

// The one character a text of the form "…&#xHHHH;" stands for (icon fonts): at most
// four characters after the first "&#x", without one trailing space and then one
// trailing ";", read as hexadecimal.
CUIString GlyphReference(const CUIString& text, int at) {
  CUIString digits = text.Mid(at + 3, 4);
  if (digits.Length() > 0 && digits.CharAt(digits.Length() - 1) == L' ')
    digits = digits.Left(digits.Length() - 1);
  if (digits.Length() > 0 && digits.CharAt(digits.Length() - 1) == L';')
    digits = digits.Left(digits.Length() - 1);
  const auto code = static_cast<UIChar>(std::wcstoul(digits.Data(), nullptr, 16));
  return code != 0 ? CUIString(code) : CUIString();
}

struct LayoutBox {
  double width = 0;
  double height = 0;
};

LayoutBox LogicalBox(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return {logical.width / double(PANGO_SCALE), logical.height / double(PANGO_SCALE)};
}

// Lays out and draws (or measures) one text.
class PlainText {
 public:
  PlainText(const FontInfo& font, TextFlavour flavour, UINT format, TextSmoothing smoothing)
      : font_(font), flavour_(flavour), format_(format), smoothing_(smoothing) {}
  PlainText(const PlainText&) = delete;
  PlainText& operator=(const PlainText&) = delete;

  void Run(Canvas& dc, RECT& rect, const UIChar* text, double red, double green, double blue,
           double alpha) {
    // A repaint of the same text in the same place finds it shaped.
    PangoLayout* layout = TextLayoutCache::ForThread().Find(Key(rect, text), font_, smoothing_,
                                                            [&](PangoLayout* fresh) {
                                                              SetText(fresh, text);
                                                              Configure(fresh, rect);
                                                            });
    const LayoutBox box = LogicalBox(layout);
    if (format_ & DT_CALCRECT) {
      Measure(rect, box);
      return;
    }
    cairo_t* cr = dc.Cairo();
    CairoStateScope state(cr);
    if (!(format_ & DT_NOCLIP)) {
      AddRectPath(cr, rect);
      cairo_clip(cr);
    }
    cairo_set_source_rgba(cr, red, green, blue, alpha);
    ShowLayoutAt(cr, layout, Left(rect, box), Top(rect, box), font_.metrics.ascent);
  }

 private:
  bool Gdi() const { return flavour_ == TextFlavour::Gdi; }
  bool SingleLine() const { return format_ & DT_SINGLELINE; }
  bool Wraps() const { return !SingleLine() && (Gdi() ? (format_ & DT_WORDBREAK) != 0 : true); }
  bool Ellipsizes() const { return (format_ & DT_END_ELLIPSIS) && !(format_ & DT_CALCRECT); }
  // Horizontal alignment is pango's when the layout has the rectangle's width, ours
  // otherwise.
  bool HasWidth() const { return Wraps() || Ellipsizes(); }

  // Everything the layout depends on: the flavour, the flags, the sizes the flags use,
  // the font and the text.
  std::string Key(const RECT& rect, const UIChar* text) const {
    std::string key(1, Gdi() ? 'g' : 't');
    const int32_t sizes[] = {static_cast<int32_t>(format_), HasWidth() ? WidthOf(rect) : 0,
                             Wraps() && Ellipsizes() ? HeightOf(rect) : 0};
    key.append(reinterpret_cast<const char*>(sizes), sizeof sizes);
    AppendFontKey(key, font_, smoothing_);
    key.append(reinterpret_cast<const char*>(text), std::wcslen(text) * sizeof(UIChar));
    return key;
  }

  void SetText(PangoLayout* layout, const UIChar* text) const {
    // GDI's single line shows line breaks as nothing; the typographic flavour still
    // breaks lines at them, it only does not wrap.
    CUIString shown;
    if (Gdi() && SingleLine()) {
      for (const UIChar* p = text; *p != 0; ++p) {
        if (*p != L'\n' && *p != L'\r') shown += *p;
      }
      text = shown.Data();
    }
    std::vector<std::pair<int, int>> underlines;
    const std::string utf8 = (Gdi() && !(format_ & DT_NOPREFIX))
                                 ? StripPrefixes(text, !(format_ & DT_HIDEPREFIX), underlines)
                                 : ToUtf8(text, -1);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    if (underlines.empty()) return;
    PangoAttrList* current = pango_layout_get_attributes(layout);
    const PangoAttrListPtr attributes(current != nullptr ? pango_attr_list_copy(current)
                                                         : pango_attr_list_new());
    for (const auto& [start, end] : underlines) {
      PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
      underline->start_index = start;
      underline->end_index = end;
      pango_attr_list_insert(attributes.get(), underline);
    }
    pango_layout_set_attributes(layout, attributes.get());
  }

  void Configure(PangoLayout* layout, const RECT& rect) const {
    if (HasWidth()) pango_layout_set_width(layout, WidthOf(rect) * PANGO_SCALE);
    if (Wraps()) pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    if (Ellipsizes()) {
      pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
      // Wrapped text loses what falls below the rectangle; unwrapped lines are each
      // cut to one line.
      if (Wraps()) pango_layout_set_height(layout, HeightOf(rect) * PANGO_SCALE);
    }
    PangoAlignment alignment = PANGO_ALIGN_LEFT;
    if (format_ & DT_CENTER)
      alignment = PANGO_ALIGN_CENTER;
    else if (format_ & DT_RIGHT)
      alignment = PANGO_ALIGN_RIGHT;
    pango_layout_set_alignment(layout, alignment);
  }

  double Left(const RECT& rect, const LayoutBox& box) const {
    if (HasWidth()) return rect.left;
    const double spare = WidthOf(rect) - (Gdi() ? std::ceil(box.width) : box.width);
    if (format_ & DT_CENTER) return rect.left + (Gdi() ? std::floor(spare / 2) : spare / 2);
    if (format_ & DT_RIGHT) return rect.left + spare;
    return rect.left;
  }

  double Top(const RECT& rect, const LayoutBox& box) const {
    // GDI aligns vertically only single lines.
    if (Gdi() && !SingleLine()) return rect.top;
    const double spare = HeightOf(rect) - box.height;
    if (format_ & DT_VCENTER) return rect.top + (Gdi() ? std::floor(spare / 2) : spare / 2);
    if (format_ & DT_BOTTOM) return rect.top + spare;
    return rect.top;
  }

  void Measure(RECT& rect, const LayoutBox& box) const {
    if (Gdi()) {
      rect.right = rect.left + static_cast<int>(std::ceil(box.width));
      rect.bottom = rect.top + static_cast<int>(std::ceil(box.height));
    } else {
      rect.right = rect.left + static_cast<int>(box.width) + 1;
      rect.bottom = rect.top + static_cast<int>(box.height) + 1;
    }
  }

  const FontInfo& font_;
  TextFlavour flavour_;
  UINT format_;
  TextSmoothing smoothing_;
};

TextSmoothing SmoothingForHint(int hint) {
  // Hints 1 and 2 ask for single-bit glyphs; the rest are anti-aliased.
  return (hint == 1 || hint == 2) ? TextSmoothing::None : TextSmoothing::Gray;
}

}  // namespace

void CRenderer::DrawPlainText(Canvas& dc, IRenderResources* resources, RECT& rect,
                              const UIChar* text, DWORD color, int fontId, UINT format) {
  if (resources == nullptr || text == nullptr || *text == 0) return;
  const FontInfo* font = resources->FontInfoById(fontId);
  if (font == nullptr) return;
  const double red = RedOf(color) / 255.0;
  const double green = GreenOf(color) / 255.0;
  const double blue = BlueOf(color) / 255.0;

  if (resources->IsLayered() || resources->UseGdiplusText()) {
    // Text of layered windows keeps an alpha just below opaque.
    PlainText(*font, TextFlavour::Typographic, format,
              SmoothingForHint(resources->TextRenderingHint()))
        .Run(dc, rect, text, red, green, blue, 0xFE / 255.0);
    return;
  }
  const CUIString whole(text);
  const int reference = whole.Find(L"&#x");
  if (reference >= 0) {
    const CUIString glyph = GlyphReference(whole, reference);
    if (glyph.IsEmpty()) return;
    PlainText(*font, TextFlavour::Gdi, format, TextSmoothing::Gray)
        .Run(dc, rect, glyph.Data(), red, green, blue, 1.0);
    return;
  }
  PlainText(*font, TextFlavour::Gdi, format, TextSmoothing::Gray)
      .Run(dc, rect, text, red, green, blue, 1.0);
}

void CRenderer::DrawTextOnColor(Canvas& dc, IRenderResources* resources, RECT& rect,
                                const UIChar* text, DWORD color, int fontId, UINT format,
                                DWORD background) {
  if (resources == nullptr || text == nullptr || *text == 0) return;
  FillColor(dc, rect, background);
  DrawPlainText(dc, resources, rect, text, color, fontId, format);
}

}  // namespace Nimbo
