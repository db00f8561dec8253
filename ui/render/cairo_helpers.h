// Small conversions between the framework's colours and rectangles and cairo, shared by
// the render engine's sources. Rectangle arithmetic lives in ui/base/rect.h.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "ui/base/rect.h"
#include "ui/base/win_types.h"

namespace Nimbo {

inline uint8_t AlphaOf(uint32_t argb) {
  return static_cast<uint8_t>(argb >> 24);
}
inline uint8_t RedOf(uint32_t argb) {
  return static_cast<uint8_t>(argb >> 16);
}
inline uint8_t GreenOf(uint32_t argb) {
  return static_cast<uint8_t>(argb >> 8);
}
inline uint8_t BlueOf(uint32_t argb) {
  return static_cast<uint8_t>(argb);
}

// Sets an 0xAARRGGBB colour (not premultiplied) as the source.
inline void SetSourceArgb(cairo_t* cr, uint32_t argb) {
  cairo_set_source_rgba(cr, RedOf(argb) / 255.0, GreenOf(argb) / 255.0, BlueOf(argb) / 255.0,
                        AlphaOf(argb) / 255.0);
}

// Sets the colour's red, green and blue as an opaque source (what a GDI pen or text
// colour keeps of it).
inline void SetSourceOpaque(cairo_t* cr, uint32_t argb) {
  cairo_set_source_rgb(cr, RedOf(argb) / 255.0, GreenOf(argb) / 255.0, BlueOf(argb) / 255.0);
}

// A coordinate sum made in 64 bits, saturated to the 32-bit range.
inline int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(value < INT32_MIN ? INT32_MIN
                                                : (value > INT32_MAX ? INT32_MAX : value));
}

// cairo keeps coordinates in 24.8 fixed point and cannot place anything much beyond 8
// million pixels out; the render engine draws nothing past this limit.
inline constexpr int64_t kCairoCoordinateLimit = int64_t{1} << 22;

inline bool IsWithinCairoRange(int64_t coordinate) {
  return coordinate >= -kCairoCoordinateLimit && coordinate <= kCairoCoordinateLimit;
}

inline bool IsWithinCairoRange(const RECT& r) {
  return IsWithinCairoRange(r.left) && IsWithinCairoRange(r.top) && IsWithinCairoRange(r.right) &&
         IsWithinCairoRange(r.bottom);
}

inline void AddRectPath(cairo_t* cr, const RECT& r) {
  cairo_rectangle(cr, r.left, r.top, WidthOf(r), HeightOf(r));
}

}  // namespace Nimbo
