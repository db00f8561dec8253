// The drawing target handed out by BeginPaint and used by the render engine: a cairo
// context over a window's surface or an offscreen ARGB32 image, with a stack of clips.
// cairo's ARGB32 is premultiplied 0xAARRGGBB in native order, the layout of a 32-bit
// DIB section.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ui/base/scoped_ref.h"
#include "ui/base/win_types.h"

namespace Nimbo {

class Canvas {
 public:
  // Draws on `surface`; keeps its own reference to it. An image surface knows its size;
  // other surfaces (a window's, a recording) are given theirs.
  explicit Canvas(cairo_surface_t* surface);
  Canvas(cairo_surface_t* surface, int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // An offscreen ARGB32 canvas, cleared to transparent. Null when width or height is not
  // positive or the surface cannot be made.
  static std::unique_ptr<Canvas> CreateOffscreen(int width, int height);

  // Moves the canvas onto another surface (a window's device context after the window
  // was resized); the clip stack starts empty.
  void Retarget(cairo_surface_t* surface, int width, int height);

  cairo_t* Cairo() const { return cr_.get(); }
  cairo_surface_t* Surface() const { return surface_.get(); }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Intersects the clip with a rectangle (or a rounded rectangle with corner ellipse
  // width × height) until the matching PopClip.
  void PushClip(const RECT& rect);
  void PushRoundClip(const RECT& rect, int ellipseWidth, int ellipseHeight);
  void PopClip();
  int ClipDepth() const { return static_cast<int>(clipDepth_); }

  // The device context's text colour (SetTextColor, 0x00BBGGRR) as a window answering
  // WM_CTLCOLOREDIT sets it; empty until set.
  void SetTextColor(COLORREF color) { textColor_ = color; }
  std::optional<COLORREF> TextColor() const { return textColor_; }

  // The font selected into the device context (SelectObject in gdi_fonts.h); null until
  // one is. Not owned.
  void SetFont(HFONT font) { font_ = font; }
  HFONT Font() const { return font_; }

  // Pixel access for image canvases (offscreen ones): premultiplied ARGB32 rows of
  // Stride() bytes. Call Flush() before reading and MarkDirty() after writing.
  bool HasPixels() const;
  uint32_t* Pixels() const;
  int Stride() const;
  uint32_t PixelAt(int x, int y) const;  // 0 outside the canvas
  void Flush() const;
  void MarkDirty() const;

 private:
  CairoSurfacePtr surface_;
  CairoContextPtr cr_;
  int width_ = 0;
  int height_ = 0;
  size_t clipDepth_ = 0;
  std::optional<COLORREF> textColor_;
  HFONT font_ = nullptr;
};

// Adds a rectangle with elliptic corners (radii rx, ry, clamped to half the size) to the
// current path as a new sub-path; a plain rectangle when either radius is not positive.
void AddRoundRectPath(cairo_t* cr, double x, double y, double w, double h, double rx, double ry);

// Narrows the context's clip to the region's rectangles.
void ClipToRegion(cairo_t* cr, const cairo_region_t* region);

// Scoped PushClip/PopClip.
class CanvasClip {
 public:
  CanvasClip(Canvas& canvas, const RECT& rect) : canvas_(canvas) { canvas_.PushClip(rect); }
  ~CanvasClip() { canvas_.PopClip(); }
  CanvasClip(const CanvasClip&) = delete;
  CanvasClip& operator=(const CanvasClip&) = delete;

 private:
  Canvas& canvas_;
};

}  // namespace Nimbo
