/*
 * Pixel-level helpers for canvases and image surfaces. Area clears and copies go through cairo
 * with a clip and an operator. Alpha fixes, masks and copies read and write the 32-bit ARGB words
 * directly. Direct access is bracketed by Flush before touching memory and MarkDirty after
 * writing, so cairo drawing and raw writes see each other's results. Areas are first cut down to
 * the canvas, and to the mask, so row and column indexes stay inside the buffer.
 */
#include "ui/render/canvas_pixels.h"

#include <algorithm>
#include <cstring>

#include "ui/base/cairo_state_scope.h"
#include "ui/render/cairo_helpers.h"
#include "ui/render/prepared_images.h"
#include "ui/render/renderer.h"

namespace Nimbo {
namespace {

RECT WithinCanvas(const Canvas& canvas, const RECT& area) {
  RECT inside;
  IntersectRects(inside, area, RECT{0, 0, canvas.Width(), canvas.Height()});
  return inside;
}

uint32_t* Row(const Canvas& canvas, int y) {
  // Stride is in bytes and may exceed Width()*4, so a row starts stride/4 words after the previous
  // one.
  return canvas.Pixels() + static_cast<size_t>(y) * (canvas.Stride() / 4);
}

// Rows of an image surface, read or written row by row.
template <typename Visit>
void ForEachImageRow(const ImageInfo& image, Visit visit) {
  unsigned char* data = cairo_image_surface_get_data(image.bitmap.get());
  const int stride = cairo_image_surface_get_stride(image.bitmap.get());
  for (int y = 0; y < image.height; ++y)
    visit(y, reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride));
}

}  // namespace

void ClearArea(Canvas& canvas, const RECT& area) {
  CairoStateScope state(canvas);
  AddRectPath(canvas.Cairo(), area);
  // CLEAR sets covered pixels to transparent black whatever the source; the state scope restores
  // the operator afterwards.
  cairo_set_operator(canvas.Cairo(), CAIRO_OPERATOR_CLEAR);
  cairo_fill(canvas.Cairo());
}

void ClearPixels(Canvas& canvas) {
  if (!canvas.HasPixels()) return;
  canvas.Flush();
  // Fills whole strides, padding included, for Height() rows.
  std::fill_n(canvas.Pixels(), static_cast<size_t>(canvas.Stride() / 4) * canvas.Height(), 0u);
  canvas.MarkDirty();
}

void CopyArea(Canvas& target, const Canvas& source, const RECT& area) {
  source.Flush();
  cairo_t* cr = target.Cairo();
  CairoStateScope state(cr);
  AddRectPath(cr, area);
  cairo_clip(cr);
  // SOURCE replaces rather than blends, so transparent pixels of source clear target too; the clip
  // keeps the rest of target untouched.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, source.Surface(), 0, 0);
  cairo_paint(cr);
}

void MakeColoredPixelsOpaque(Canvas& canvas, const RECT& area) {
  if (!canvas.HasPixels()) return;
  const RECT inside = WithinCanvas(canvas, area);
  canvas.Flush();
  for (int y = inside.top; y < inside.bottom; ++y) {
    uint32_t* row = Row(canvas, y);
    for (int x = inside.left; x < inside.right; ++x) {
      // Only alpha 0 with some colour changes: 0x00102030 becomes 0xFF102030, while 0x00000000
      // stays transparent.
      if ((row[x] >> 24) == 0 && (row[x] & 0x00FFFFFF) != 0) row[x] |= 0xFF000000;
    }
  }
  canvas.MarkDirty();
}

void ApplyAlphaMask(Canvas& canvas, const Canvas& mask, const RECT& area) {
  if (!canvas.HasPixels() || !mask.HasPixels()) return;
  const RECT inside = WithinCanvas(mask, WithinCanvas(canvas, area));
  canvas.Flush();
  mask.Flush();
  for (int y = inside.top; y < inside.bottom; ++y) {
    uint32_t* row = Row(canvas, y);
    const uint32_t* maskRow = Row(mask, y);
    for (int x = inside.left; x < inside.right; ++x) {
      // Alpha is taken from the mask and colour is scaled by it: mask alpha 128 on red 200 gives
      // 200*128/255 = 100, with alpha 128.
      const uint32_t a = maskRow[x] >> 24;
      const uint32_t r = ((row[x] >> 16) & 0xFF) * a / 255;
      const uint32_t g = ((row[x] >> 8) & 0xFF) * a / 255;
      const uint32_t b = (row[x] & 0xFF) * a / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  canvas.MarkDirty();
}

std::vector<uint32_t> CopyPixels(const Canvas& canvas) {
  std::vector<uint32_t> pixels;
  if (!canvas.HasPixels()) return pixels;
  canvas.Flush();
  pixels.reserve(static_cast<size_t>(canvas.Width()) * canvas.Height());
  for (int y = 0; y < canvas.Height(); ++y) {
    const uint32_t* row = Row(canvas, y);
    // Only Width() pixels per row are copied, leaving out stride padding.
    pixels.insert(pixels.end(), row, row + canvas.Width());
  }
  return pixels;
}

std::vector<uint32_t> CopyPixels(const ImageInfo& image) {
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
  cairo_surface_flush(image.bitmap.get());
  ForEachImageRow(image, [&](int y, const uint32_t* row) {
    std::memcpy(&pixels[static_cast<size_t>(y) * image.width], row,
                static_cast<size_t>(image.width) * 4);
  });
  return pixels;
}

void WriteHslShifted(ImageInfo& image, const std::vector<uint32_t>& pixels, int hue, int saturation,
                     int lightness) {
  cairo_surface_flush(image.bitmap.get());
  ForEachImageRow(image, [&](int y, uint32_t* row) {
    for (int x = 0; x < image.width; ++x) {
      // pixels must hold width*height entries in row order, as CopyPixels(image) produces.
      row[x] = CRenderer::ShiftColorHsl(pixels[static_cast<size_t>(y) * image.width + x], hue,
                                        saturation, lightness);
    }
  });
  cairo_surface_mark_dirty(image.bitmap.get());
  ForgetPreparedImages(image.bitmap.get());
}

}  // namespace Nimbo
