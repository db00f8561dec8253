// FontInfo: one font of a window's font table, as a pango font description with pixel
// size, and the metrics text layout needs.
#pragma once

#include <pango/pango.h>

#include <cstdint>
#include <memory>

#include "ui/base/gdi_fonts.h"
#include "ui/base/scoped_ref.h"
#include "ui/core/ui_string.h"

namespace Nimbo {

// The face and pixel size of the default GUI font: a sans face that covers Chinese.
inline constexpr const UIChar* kDefaultFontFace = L"Noto Sans CJK SC";
inline constexpr int kDefaultFontSize = 12;
// The largest pixel size a font is drawn at; larger requests get this size.
inline constexpr int kMaxFontPixelSize = 1024;

struct TextMetrics {
  int32_t height = 0;  // ascent + descent
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t externalLeading = 0;  // space the font asks for between lines
  int32_t aveCharWidth = 0;
  int32_t maxCharWidth = 0;  // the font's widest advance
  bool italic = false;
};

using PangoFontDescriptionPtr = UniqueFreed<PangoFontDescription, pango_font_description_free>;

struct FontInfo {
  FontInfo() = default;
  FontInfo(const FontInfo&) = delete;
  FontInfo& operator=(const FontInfo&) = delete;

  // A font of `face` (null or empty: the default face) drawn `pixelSize` pixels high
  // (0: `size` pixels; a size that is not positive: the default size; at most
  // kMaxFontPixelSize). `size` is kept as given, in 96-DPI units. Metrics are measured
  // at once.
  static std::unique_ptr<FontInfo> Create(const UIChar* face, int size, bool bold, bool underline,
                                          bool italic, int pixelSize = 0);

  PangoFontDescriptionPtr description;
  // The font object of this record (its LOGFONT: face, height -pixelSize, weight,
  // italic, underline), for those that pass fonts as HFONT: font tables find a record
  // by it, native children get it with WM_SETFONT. Deleted with the record.
  UniqueFont handle;
  CUIString face;
  int32_t size = 0;
  int32_t pixelSize = 0;
  bool bold = false;
  bool underline = false;
  bool italic = false;
  TextMetrics metrics;
};

}  // namespace Nimbo
