/*
 * Holds a cairo context over a surface it keeps its own reference to, with a width, a height and a
 * count of clips pushed. Each clip push saves the context state before clipping and PopClip
 * restores one, so the destructor and Retarget pop the rest before the context goes. Pixel reads
 * go to image memory after a flush; AddRoundRectPath gives PushRoundClip its outline.
 */
#include "ui/base/canvas.h"

#include <algorithm>
#include <cmath>

#include "ui/base/cairo_state_scope.h"
#include "ui/base/rect.h"

namespace Nimbo {

Canvas::Canvas(cairo_surface_t* surface)
    : surface_(CairoSurfacePtr::Share(surface)), cr_(cairo_create(surface)) {
  // Other surfaces take the extents of the new context's still unset clip, truncated to whole
  // pixels.
  if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
    width_ = cairo_image_surface_get_width(surface);
    height_ = cairo_image_surface_get_height(surface);
  } else {
    double x1, y1, x2, y2;
    cairo_clip_extents(Cairo(), &x1, &y1, &x2, &y2);
    width_ = static_cast<int>(x2 - x1);
    height_ = static_cast<int>(y2 - y1);
  }
}

Canvas::Canvas(cairo_surface_t* surface, int width, int height)
    : surface_(CairoSurfacePtr::Share(surface)),
      cr_(cairo_create(surface)),
      width_(width),
      height_(height) {}

Canvas::~Canvas() {
  // Restores every state a push saved, so cairo's save/restore pairs balance before the context is
  // destroyed.
  while (clipDepth_ > 0)
    PopClip();
}

void Canvas::Retarget(cairo_surface_t* surface, int width, int height) {
  // The saved states belong to the old context, so they are unwound on it before it is replaced.
  while (clipDepth_ > 0)
    PopClip();
  cr_.reset(cairo_create(surface));
  surface_ = CairoSurfacePtr::Share(surface);
  width_ = width;
  height_ = height;
}

std::unique_ptr<Canvas> Canvas::CreateOffscreen(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  // A failed image surface shows in its status, not as a null pointer.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return std::make_unique<Canvas>(surface.get());
}

void Canvas::PushClip(const RECT& rect) {
  cairo_save(Cairo());
  // Clamping negative sizes to 0 makes an inside-out rect clip everything away instead of becoming
  // a flipped rectangle.
  cairo_rectangle(Cairo(), rect.left, rect.top, std::max(0, WidthOf(rect)),
                  std::max(0, HeightOf(rect)));
  cairo_clip(Cairo());
  ++clipDepth_;
}

void Canvas::PushRoundClip(const RECT& rect, int ellipseWidth, int ellipseHeight) {
  cairo_save(Cairo());
  // Drops any leftover path so that only the rounded outline becomes the clip.
  cairo_new_path(Cairo());
  // Ellipse sizes halve into radii: 10 by 6 gives rx 5 and ry 3.
  AddRoundRectPath(Cairo(), rect.left, rect.top, std::max(0, WidthOf(rect)),
                   std::max(0, HeightOf(rect)), ellipseWidth / 2.0, ellipseHeight / 2.0);
  cairo_clip(Cairo());
  ++clipDepth_;
}

void Canvas::PopClip() {
  // An unmatched pop would restore a state no push saved, so it is ignored.
  if (clipDepth_ == 0) return;
  cairo_restore(Cairo());
  --clipDepth_;
}

bool Canvas::HasPixels() const {
  return cairo_surface_get_type(Surface()) == CAIRO_SURFACE_TYPE_IMAGE;
}

uint32_t* Canvas::Pixels() const {
  if (!HasPixels()) return nullptr;
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(Surface()));
}

int Canvas::Stride() const {
  return HasPixels() ? cairo_image_surface_get_stride(Surface()) : 0;
}

uint32_t Canvas::PixelAt(int x, int y) const {
  if (!HasPixels() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  Flush();
  // Row y starts y * Stride() bytes in, computed in size_t: at stride 400, pixel (3, 2) is word 3
  // of the row at byte 800.
  const auto* row = cairo_image_surface_get_data(Surface()) + static_cast<size_t>(y) * Stride();
  return reinterpret_cast<const uint32_t*>(row)[x];
}

void Canvas::Flush() const {
  cairo_surface_flush(Surface());
}

void Canvas::MarkDirty() const {
  cairo_surface_mark_dirty(Surface());
}

void AddRoundRectPath(cairo_t* cr, double x, double y, double w, double h, double rx, double ry) {
  // Radii are cut to half a side: w 20 with rx 15 gives rx 10.
  rx = std::min(rx, w / 2);
  ry = std::min(ry, h / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  // Four elliptic quarter arcs, drawn on a unit circle scaled per corner.
  struct Corner {
    double cx, cy, from;
  } corners[] = {{x + w - rx, y + ry, -M_PI / 2},
                 {x + w - rx, y + h - ry, 0},
                 {x + rx, y + h - ry, M_PI / 2},
                 {x + rx, y + ry, M_PI}};
  // cairo_arc joins each corner to the previous one with a straight edge; the new sub-path keeps
  // the first corner from joining an earlier point.
  cairo_new_sub_path(cr);
  for (const Corner& c : corners) {
    // The path outlives the scope; only the scaling is undone.
    CairoStateScope state(cr);
    state.Translate(c.cx, c.cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, c.from, c.from + M_PI / 2);
  }
  cairo_close_path(cr);
}

void ClipToRegion(cairo_t* cr, const cairo_region_t* region) {
  // With no rectangles the path stays empty and the clip shuts out everything.
  cairo_new_path(cr);
  for (int i = 0; i < cairo_region_num_rectangles(region); ++i) {
    cairo_rectangle_int_t part;
    cairo_region_get_rectangle(region, i, &part);
    cairo_rectangle(cr, part.x, part.y, part.width, part.height);
  }
  cairo_clip(cr);
}

}  // namespace Nimbo
