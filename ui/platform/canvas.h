// The drawing target handed out by BeginPaint and used by the render engine: a cairo
// context over a window's surface or an offscreen ARGB32 image, with a stack of clips.
// cairo's ARGB32 is premultiplied 0xAARRGGBB in native order, the layout of a 32-bit
// DIB section.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/platform/win_types.h"

namespace Nimbo {

class Canvas {
 public:
  // Draws on `surface`; keeps its own reference to it.
  explicit Canvas(cairo_surface_t* surface);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // An offscreen ARGB32 canvas, cleared to transparent. Null when width or height is not
  // positive or the surface cannot be made.
  static std::unique_ptr<Canvas> CreateOffscreen(int width, int height);

  cairo_t* Cairo() const { return cr_; }
  cairo_surface_t* Surface() const { return surface_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Intersects the clip with a rectangle (or a rounded rectangle with corner ellipse
  // width × height) until the matching PopClip.
  void PushClip(const RECT& rect);
  void PushRoundClip(const RECT& rect, int ellipseWidth, int ellipseHeight);
  void PopClip();
  int ClipDepth() const { return static_cast<int>(clipDepth_); }
  // The bounding box of the current clip, in canvas coordinates.
  RECT ClipBox() const;

  // Pixel access for image canvases (offscreen ones): premultiplied ARGB32 rows of
  // Stride() bytes. Call Flush() before reading and MarkDirty() after writing.
  bool HasPixels() const;
  uint32_t* Pixels() const;
  int Stride() const;
  uint32_t PixelAt(int x, int y) const;  // 0 outside the canvas
  void Flush() const;
  void MarkDirty() const;

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  int width_ = 0;
  int height_ = 0;
  size_t clipDepth_ = 0;
};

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
