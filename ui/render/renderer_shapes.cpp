// Colours, gradients, lines, frames and clips.
#include <algorithm>
#include <cmath>

#include "ui/base/cairo_state_scope.h"
#include "ui/base/canvas.h"
#include "ui/base/scoped_ref.h"
#include "ui/render/cairo_helpers.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

// Win32 pen style codes, as skins write them in "borderstyle".
enum PenStyle : int {
  kPenSolid = 0,
  kPenDash = 1,
  kPenDot = 2,
  kPenDashDot = 3,
  kPenDashDotDot = 4,
  kPenNull = 5,
  kPenInsideFrame = 6,
};

// Lines are drawn the way GDI pens draw them: without anti-aliasing, 1 pixel at least,
// dashed only when 1 pixel wide (wider pens of the dashed styles are solid), with the
// dash lengths of GDI's cosmetic pens. Answers false when the pen draws nothing.
bool SelectPen(cairo_t* cr, int width, uint32_t color, int penStyle) {
  if (penStyle == kPenNull) return false;
  width = std::max(1, width);
  SetSourceOpaque(cr, color);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, width > 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, width > 1 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
  if (width == 1) {
    static constexpr double kDash[] = {18, 6};
    static constexpr double kDot[] = {3, 3};
    static constexpr double kDashDot[] = {9, 6, 3, 6};
    static constexpr double kDashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (penStyle) {
      case kPenDash:
        cairo_set_dash(cr, kDash, 2, 0);
        break;
      case kPenDot:
        cairo_set_dash(cr, kDot, 2, 0);
        break;
      case kPenDashDot:
        cairo_set_dash(cr, kDashDot, 4, 0);
        break;
      case kPenDashDotDot:
        cairo_set_dash(cr, kDashDotDot, 6, 0);
        break;
      default:
        break;
    }
  }
  return true;
}

// Pixel-centre offset that puts a line of this width on whole pixels.
double LineOffset(int width) {
  return std::max(1, width) % 2 == 1 ? 0.5 : 0.0;
}

double HueToChannel(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 1.0 / 2) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

uint32_t ClampChannel(double value) {
  return static_cast<uint32_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

COLORREF CRenderer::ToColorRef(DWORD color) {
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

void CRenderer::FillColor(Canvas& dc, const RECT& rect, DWORD color) {
  if (AlphaOf(color) == 0 || IsEmptyRect(rect)) return;
  cairo_t* cr = dc.Cairo();
  CairoStateScope state(cr);
  SetSourceArgb(cr, color);
  AddRectPath(cr, rect);
  cairo_fill(cr);
}

void CRenderer::FillGradient(Canvas& dc, const RECT& rect, DWORD color1, DWORD color2,
                             bool vertical, int steps) {
  const int alpha = (AlphaOf(color1) + AlphaOf(color2)) / 2;
  if (alpha == 0 || IsEmptyRect(rect)) return;
  // The colour stops sit on the centres of the first and last pixel row (or column), so
  // that the edges show exactly colour1 and colour2.
  const CairoPatternPtr gradient(
      vertical ? cairo_pattern_create_linear(0, rect.top + 0.5, 0, rect.bottom - 0.5)
               : cairo_pattern_create_linear(rect.left + 0.5, 0, rect.right - 0.5, 0));
  if (cairo_pattern_status(gradient.get()) != CAIRO_STATUS_SUCCESS) {
    FillGradientBands(dc, rect, color1, color2, vertical, steps);
    return;
  }
  cairo_pattern_add_color_stop_rgb(gradient.get(), 0, RedOf(color1) / 255.0,
                                   GreenOf(color1) / 255.0, BlueOf(color1) / 255.0);
  cairo_pattern_add_color_stop_rgb(gradient.get(), 1, RedOf(color2) / 255.0,
                                   GreenOf(color2) / 255.0, BlueOf(color2) / 255.0);
  cairo_pattern_set_extend(gradient.get(), CAIRO_EXTEND_PAD);
  cairo_t* cr = dc.Cairo();
  CairoStateScope state(cr);
  AddRectPath(cr, rect);
  cairo_clip(cr);
  cairo_set_source(cr, gradient.get());
  if (alpha < 255)
    cairo_paint_with_alpha(cr, alpha / 255.0);
  else
    cairo_paint(cr);
}

void CRenderer::FillGradientBands(Canvas& dc, const RECT& rect, DWORD color1, DWORD color2,
                                  bool vertical, int steps) {
  const int alpha = (AlphaOf(color1) + AlphaOf(color2)) / 2;
  if (alpha == 0 || IsEmptyRect(rect)) return;
  int shift = 1;
  for (int k : {6, 5, 4, 3, 2}) {
    if (steps >= (1 << k)) {
      shift = k;
      break;
    }
  }
  const int bands = 1 << shift;
  const int size = vertical ? HeightOf(rect) : WidthOf(rect);
  const int edge = vertical ? rect.bottom : rect.right;
  cairo_t* cr = dc.Cairo();
  CairoStateScope state(cr);
  AddRectPath(cr, rect);
  cairo_clip(cr);
  if (alpha < 255) cairo_push_group(cr);
  for (int i = 0; i < bands; ++i) {
    const int from = edge - (i + 1) * size / bands;
    const int to = edge - i * size / bands;
    if (from >= to) continue;
    auto mix = [&](uint8_t c1, uint8_t c2) { return (c1 * i + c2 * (bands - i)) / bands; };
    cairo_set_source_rgb(cr, mix(RedOf(color1), RedOf(color2)) / 255.0,
                         mix(GreenOf(color1), GreenOf(color2)) / 255.0,
                         mix(BlueOf(color1), BlueOf(color2)) / 255.0);
    if (vertical)
      cairo_rectangle(cr, rect.left, from, WidthOf(rect), to - from);
    else
      cairo_rectangle(cr, from, rect.top, to - from, HeightOf(rect));
    cairo_fill(cr);
  }
  if (alpha < 255) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha / 255.0);
  }
}

void CRenderer::DrawLineSegment(Canvas& dc, const RECT& rect, int width, DWORD color,
                                int penStyle) {
  cairo_t* cr = dc.Cairo();
  CairoStateScope state(cr);
  if (SelectPen(cr, width, color, penStyle)) {
    const double offset = LineOffset(width);
    cairo_move_to(cr, rect.left + offset, rect.top + offset);
    cairo_line_to(cr, rect.right + offset, rect.bottom + offset);
    cairo_stroke(cr);
  }
}

void CRenderer::DrawRectFrame(Canvas& dc, const RECT& rect, int width, DWORD color) {
  if (IsEmptyRect(rect) || width <= 0 || AlphaOf(color) == 0) return;
  // The pen lies inside the rectangle: a ring `width` pixels wide along its edges.
  cairo_t* cr = dc.Cairo();
  CairoStateScope state(cr);
  SetSourceArgb(cr, color);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  AddRectPath(cr, rect);
  RECT inner{rect.left + width, rect.top + width, rect.right - width, rect.bottom - width};
  if (!IsEmptyRect(inner)) AddRectPath(cr, inner);
  cairo_fill(cr);
}

void CRenderer::DrawRoundFrame(Canvas& dc, const RECT& rect, int width, int ellipseWidth,
                               int ellipseHeight, DWORD color, int penStyle) {
  if (IsEmptyRect(rect)) return;
  cairo_t* cr = dc.Cairo();
  CairoStateScope state(cr);
  if (!SelectPen(cr, width, color, penStyle)) return;
  // The pen runs along the centres of the outermost pixels, as GDI's RoundRect draws it.
  auto stroke = [&] {
    AddRoundRectPath(cr, rect.left + 0.5, rect.top + 0.5, WidthOf(rect) - 1.0, HeightOf(rect) - 1.0,
                     ellipseWidth / 2.0, ellipseHeight / 2.0);
    cairo_stroke(cr);
  };
  // A frame around a large area touches only a band along its edges, but cairo covers
  // the whole path's extent with its mask; stroked band by band (four pixel-aligned
  // clips that hold every pixel the pen reaches) it covers only the bands.
  const int64_t reach = std::max(width, 1) + int64_t{2};
  const int64_t bandX = std::max(ellipseWidth, 0) / 2 + reach;
  const int64_t bandY = std::max(ellipseHeight, 0) / 2 + reach;
  if (WidthOf(rect) <= 4 * bandX || HeightOf(rect) <= 4 * bandY) {
    stroke();
    return;
  }
  auto at = [](int64_t base, int64_t offset) { return ClampToInt32(base + offset); };
  const RECT bands[] = {
      {at(rect.left, -reach), at(rect.top, -reach), at(rect.right, reach), at(rect.top, bandY)},
      {at(rect.left, -reach), at(rect.bottom, -bandY), at(rect.right, reach),
       at(rect.bottom, reach)},
      {at(rect.left, -reach), at(rect.top, bandY), at(rect.left, bandX), at(rect.bottom, -bandY)},
      {at(rect.right, -bandX), at(rect.top, bandY), at(rect.right, reach), at(rect.bottom, -bandY)},
  };
  for (const RECT& band : bands) {
    CairoStateScope bandState(cr);
    AddRectPath(cr, band);
    cairo_clip(cr);
    stroke();
  }
}

DWORD CRenderer::ShiftColorHsl(DWORD color, int h, int s, int l) {
  if (h == 180 && s == 100 && l == 100) return color;
  const double r = RedOf(color) / 255.0;
  const double g = GreenOf(color) / 255.0;
  const double b = BlueOf(color) / 255.0;
  const double high = std::max({r, g, b});
  const double low = std::min({r, g, b});
  double hue = 0;
  double saturation = 0;
  double lightness = (high + low) / 2;
  if (high > low) {
    const double delta = high - low;
    saturation = lightness > 0.5 ? delta / (2 - high - low) : delta / (high + low);
    if (high == r)
      hue = (g - b) / delta + (g < b ? 6 : 0);
    else if (high == g)
      hue = (b - r) / delta + 2;
    else
      hue = (r - g) / delta + 4;
    hue *= 60;
  }
  hue += h - 180;
  if (hue < 0) hue += 360;
  if (hue >= 360) hue -= 360;
  saturation *= s / 100.0;
  lightness *= l / 100.0;

  double red = lightness;
  double green = lightness;
  double blue = lightness;
  if (saturation > 0) {
    const double q = lightness < 0.5 ? lightness * (1 + saturation)
                                     : lightness + saturation - lightness * saturation;
    const double p = 2 * lightness - q;
    const double t = hue / 360;
    red = HueToChannel(p, q, t + 1.0 / 3);
    green = HueToChannel(p, q, t);
    blue = HueToChannel(p, q, t - 1.0 / 3);
  }
  return (color & 0xFF000000) | (ClampChannel(red * 255) << 16) | (ClampChannel(green * 255) << 8) |
         ClampChannel(blue * 255);
}

void CRenderer::ClipToRect(Canvas& dc, const RECT& rect, ClipScope& scope) {
  scope.Begin(dc, rect);
}

void CRenderer::ClipToRoundRect(Canvas& dc, const RECT& rect, const RECT& item, int ellipseWidth,
                                int ellipseHeight, ClipScope& scope) {
  // A GDI round-rectangle region leaves out its right and bottom edge, which is why
  // callers describing the item's pixels there add one; a cairo path needs the item as is.
  scope.Begin(dc, rect, item, ellipseWidth, ellipseHeight);
}

void CRenderer::UseOuterClip(ClipScope& scope) {
  scope.UseOuter();
}

void CRenderer::UseInnerClip(ClipScope& scope) {
  scope.UseInner();
}

}  // namespace Nimbo
