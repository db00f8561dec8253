/*
 * Pairs each font's LOGFONT with a Pango description string built from it, which the render engine
 * draws text with. Every font made here is recorded in a process-wide registry, so deleting,
 * copying out or checking a handle first asks whether it is live; the stock GUI font is made once,
 * kept outside the registry and refused by DeleteObject. A canvas only stores the selected handle,
 * and with none selected the stock font stands in.
 */
#include "ui/base/gdi_fonts.h"

#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <mutex>
#include <unordered_set>

#include "ui/base/pango_ptr.h"
#include "ui/base/text_encoding.h"

namespace Nimbo {

namespace {

constexpr const wchar_t* kGuiFace = L"Noto Sans CJK SC";
constexpr int kGuiPixelSize = 12;

struct WeightName {
  LONG weight;
  const char* name;  // as Pango writes it into a description
};

constexpr WeightName kWeightNames[] = {
    {100, "Thin"},      {200, "Ultra-Light"}, {300, "Light"},      {400, nullptr}, {500, "Medium"},
    {600, "Semi-Bold"}, {700, "Bold"},        {800, "Ultra-Bold"}, {900, "Heavy"},
};

// Live font objects, so that a stale or foreign handle is refused instead of freed.
class FontRegistry {
 public:
  void Add(HFONT font) {
    std::lock_guard lock(mutex_);
    live_.insert(font);
  }
  bool Remove(HFONT font) {
    std::lock_guard lock(mutex_);
    return live_.erase(font) > 0;
  }
  bool Contains(HFONT font) const {
    std::lock_guard lock(mutex_);
    return live_.count(font) > 0;
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_set<HFONT> live_;
};

FontRegistry& Registry() {
  static FontRegistry* registry = new FontRegistry;  // outlives fonts freed at exit
  return *registry;
}

std::string DescriptionOf(const LOGFONTW& logFont) {
  std::wstring face(logFont.lfFaceName, wcsnlen(logFont.lfFaceName, LF_FACESIZE));
  if (face.empty()) face = kGuiFace;
  // The closing comma ends the family list, so a face such as "DejaVu Sans Condensed"
  // is not read as a style.
  std::string description = WideToUtf8(face) + ",";
  const LONG weight = logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont.lfWeight;
  const WeightName* nearest = &kWeightNames[0];
  // Picks the nearest listed weight; on a tie the lighter one stays, since only a strictly smaller
  // distance replaces it: 650 gives Semi-Bold. 400 has no name, so the normal weight is left
  // implied.
  for (const WeightName& candidate : kWeightNames) {
    if (std::abs(candidate.weight - weight) < std::abs(nearest->weight - weight))
      nearest = &candidate;
  }
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about a
  // concatenated temporary here.
  if (nearest->name) description.append(" ").append(nearest->name);
  if (logFont.lfItalic) description += " Italic";
  // Negative and positive heights are both taken as pixels: -14 and 14 give "14px", and a LOGFONT
  // with no face, weight 0 and height 0 gives "Noto Sans CJK SC, 12px".
  const int pixels = logFont.lfHeight == 0 ? kGuiPixelSize : std::abs(logFont.lfHeight);
  description.append(" ").append(std::to_string(pixels)).append("px");
  return description;
}

HFONT MakeFont(const LOGFONTW& logFont) {
  // Registered before the handle is returned, so IsFontObject and DeleteObject accept it.
  auto* font = new FontObject{DescriptionOf(logFont), logFont};
  Registry().Add(font);
  return font;
}

HFONT StockGuiFont() {
  // Made on first use and never registered, so it is told apart by comparing against this pointer.
  static FontObject* stock = [] {
    auto* font = new FontObject;
    font->logFont = MakeLogFont(kGuiFace, kGuiPixelSize, false, false, false);
    font->pangoDescription = DescriptionOf(font->logFont);
    return font;
  }();
  return stock;
}

}  // namespace

LOGFONTW MakeLogFont(std::wstring_view face, int pixelSize, bool bold, bool underline,
                     bool italic) {
  LOGFONTW logFont;
  const size_t length = std::min<size_t>(face.size(), LF_FACESIZE - 1);
  std::copy_n(face.data(), length, logFont.lfFaceName);
  logFont.lfFaceName[length] = 0;
  logFont.lfHeight = -pixelSize;
  logFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  logFont.lfItalic = italic ? 1 : 0;
  logFont.lfUnderline = underline ? 1 : 0;
  logFont.lfCharSet = DEFAULT_CHARSET;
  return logFont;
}

HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
  return logFont ? MakeFont(*logFont) : nullptr;
}

HFONT CreateFontFromDescription(std::string_view pangoDescription) {
  if (pangoDescription.empty()) return nullptr;
  const PangoFontDescriptionPtr held(
      pango_font_description_from_string(std::string(pangoDescription).c_str()));
  const PangoFontDescription* parsed = held.get();
  const char* family = pango_font_description_get_family(parsed);
  // A description without a family leaves the face empty, which DescriptionOf turns into the
  // default GUI face.
  const std::wstring face = family ? Utf8ToWide(family) : std::wstring();
  // Sizes arrive in Pango units; those not marked absolute are points, scaled by 96/72: "Sans 9"
  // gives 12 pixels.
  double pixels = pango_font_description_get_size(parsed) / double(PANGO_SCALE);
  if (!pango_font_description_get_size_is_absolute(parsed)) pixels = pixels * 96.0 / 72.0;
  // Any style other than normal, oblique included, sets lfItalic.
  const PangoStyle style = pango_font_description_get_style(parsed);
  LOGFONTW logFont = MakeLogFont(face, static_cast<int>(std::lround(pixels)), false, false,
                                 style != PANGO_STYLE_NORMAL);
  // Pango's numeric weight is copied over the FW_NORMAL that MakeLogFont set.
  logFont.lfWeight = static_cast<LONG>(pango_font_description_get_weight(parsed));
  return MakeFont(logFont);
}

BOOL DeleteObject(HFONT font) {
  // Removal from the registry decides: only a handle still recorded is freed, and it leaves the
  // registry first, so a second delete finds nothing.
  if (!font || font == StockGuiFont() || !Registry().Remove(font)) return 0;
  delete font;
  return 1;
}

HFONT GetStockFont(int id) {
  return id == DEFAULT_GUI_FONT ? StockGuiFont() : nullptr;
}

int GetObjectW(HFONT font, int size, LOGFONTW* logFont) {
  // The buffer must hold a whole LOGFONTW, and the handle must be live before it is read.
  if (!IsFontObject(font) || !logFont || size < static_cast<int>(sizeof(LOGFONTW))) return 0;
  *logFont = font->logFont;
  return static_cast<int>(sizeof(LOGFONTW));
}

bool IsFontObject(HFONT font) {
  return font && (font == StockGuiFont() || Registry().Contains(font));
}

HFONT SelectObject(Canvas* canvas, HFONT font) {
  if (!canvas || !font) return nullptr;
  // Taken before the change, so a canvas that had none answers the stock font.
  HFONT previous = GetCurrentFont(canvas);
  canvas->SetFont(font);
  return previous;
}

HFONT GetCurrentFont(const Canvas* canvas) {
  if (!canvas) return nullptr;
  return canvas->Font() ? canvas->Font() : StockGuiFont();
}

}  // namespace Nimbo
