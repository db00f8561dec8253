/*
 * Turns colours, Pango font descriptions and 96-DPI lengths into CSS text for styling gtk widgets.
 */
#include "ui/platform/gtk/gtk_css.h"

#include <pango/pango.h>

#include <cstdio>

#include "ui/base/pango_ptr.h"

namespace Nimbo {

std::string CssColor(uint32_t argb) {
  char text[64];
  // 0x80FF0000 gives "rgba(255,0,0,0.502)".
  std::snprintf(text, sizeof text, "rgba(%u,%u,%u,%.3f)", (argb >> 16) & 0xFF, (argb >> 8) & 0xFF,
                argb & 0xFF, ((argb >> 24) & 0xFF) / 255.0);
  return text;
}

std::string CssFont(const std::string& description) {
  if (description.empty()) return {};
  const PangoFontDescriptionPtr held(pango_font_description_from_string(description.c_str()));
  const PangoFontDescription* font = held.get();
  std::string css;
  const char* family = pango_font_description_get_family(font);
  if (family != nullptr) css += "font-family: \"" + std::string(family) + "\";";
  const int size = pango_font_description_get_size(font);
  if (size > 0) {
    const bool pixels = pango_font_description_get_size_is_absolute(font);
    // Pango sizes are in PANGO_SCALE units, so "Sans 12" gives "12pt". An absolute size is written
    // in px.
    css += "font-size: " + std::to_string(size / PANGO_SCALE) + (pixels ? "px;" : "pt;");
  }
  // The weight is always written, as Pango's number, for example 400 for normal.
  css +=
      "font-weight: " + std::to_string(static_cast<int>(pango_font_description_get_weight(font))) +
      ";";
  if (pango_font_description_get_style(font) != PANGO_STYLE_NORMAL) css += "font-style: italic;";
  return css;
}

int PixelsAtDpi(int length, int dpi) {
  // Adding 48 (half of 96) rounds to nearest: 7 at 120 DPI is 8.75, and (840 + 48) / 96 = 9.
  return (length * dpi + 48) / 96;
}

std::string CssPixels(int length, int dpi) {
  return std::to_string(PixelsAtDpi(length, dpi)) + "px";
}

std::string CssResolution(int dpi) {
  return "-gtk-dpi: " + std::to_string(dpi) + ";";
}

}  // namespace Nimbo
