// Nine-grid image drawing: unscaled corners, stretched or tiled edges and middle.
#include <algorithm>
#include <cmath>

#include "ui/base/cairo_state_scope.h"
#include "ui/base/canvas.h"
#include "ui/base/scoped_ref.h"
#include "ui/render/cairo_helpers.h"
#include "ui/render/prepared_images.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

// One piece of the grid: a part of the image and where it goes.
struct Piece {
  RECT source;
  RECT dest;

  bool HasArea() const { return !IsEmptyRect(source) && !IsEmptyRect(dest); }
  // Corners larger than the image (or negative ones) put a source beyond the image's
  // part; such a piece is left out, as a blit from outside a bitmap fails.
  bool DrawableFrom(const RECT& part) const {
    return HasArea() && source.left >= part.left && source.top >= part.top &&
           source.right <= part.right && source.bottom <= part.bottom;
  }
};

enum class Tiling { None, X, Y, Both };

// Draws pieces onto a cairo context with one operator and one constant alpha.
class PiecePainter {
 public:
  PiecePainter(cairo_t* cr, cairo_surface_t* image, bool blend, uint8_t fade)
      : cr_(cr),
        image_(image),
        operator_(blend ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE),
        alpha_(fade / 255.0) {}

  // The piece's source stretched over its destination.
  void Stretch(const Piece& piece) const {
    const CairoSurfacePtr part = SubSurface(piece.source);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, double(WidthOf(piece.source)) / WidthOf(piece.dest),
                            double(HeightOf(piece.source)) / HeightOf(piece.dest));
    cairo_matrix_translate(&matrix, -piece.dest.left, -piece.dest.top);
    // Sampling never reaches beyond the piece, so neighbouring pieces do not bleed in.
    PaintSurface(part.get(), matrix, CAIRO_EXTEND_PAD, CAIRO_FILTER_GOOD, piece.dest);
  }

  // Tiles of the source's width (x), height (y) or both, laid from the destination's
  // top-left corner and cut at its right and bottom edge. A single axis of tiling
  // stretches the source along the other axis first.
  void Tile(const Piece& piece, Tiling tiling) const {
    const int tileWidth = tiling == Tiling::Y ? WidthOf(piece.dest) : WidthOf(piece.source);
    const int tileHeight = tiling == Tiling::X ? HeightOf(piece.dest) : HeightOf(piece.source);
    CairoSurfacePtr tile;
    if (tileWidth == WidthOf(piece.source) && tileHeight == HeightOf(piece.source)) {
      tile = SubSurface(piece.source);
    } else {
      tile.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tileWidth, tileHeight));
      const CairoContextPtr tileCr(cairo_create(tile.get()));
      PiecePainter(tileCr.get(), image_, false, 255)
          .Stretch({piece.source, {0, 0, tileWidth, tileHeight}});
    }
    cairo_matrix_t matrix;
    cairo_matrix_init_translate(&matrix, -piece.dest.left, -piece.dest.top);
    PaintSurface(tile.get(), matrix, CAIRO_EXTEND_REPEAT, CAIRO_FILTER_NEAREST, piece.dest);
  }

  // The part of the source at the destination's position, 1:1, limited to `area`.
  void Copy(const Piece& piece, const RECT& area) const {
    cairo_matrix_t matrix;
    cairo_matrix_init_translate(&matrix, piece.source.left - piece.dest.left,
                                piece.source.top - piece.dest.top);
    PaintSurface(image_, matrix, CAIRO_EXTEND_NONE, CAIRO_FILTER_NEAREST, area);
  }

 private:
  CairoSurfacePtr SubSurface(const RECT& r) const {
    return CairoSurfacePtr(
        cairo_surface_create_for_rectangle(image_, r.left, r.top, WidthOf(r), HeightOf(r)));
  }

  // Paints `surface`, placed by `matrix` (from canvas to surface space), inside `area`.
  void PaintSurface(cairo_surface_t* surface, const cairo_matrix_t& matrix, cairo_extend_t extend,
                    cairo_filter_t filter, const RECT& area) const {
    const CairoPatternPtr pattern(cairo_pattern_create_for_surface(surface));
    cairo_pattern_set_matrix(pattern.get(), &matrix);
    cairo_pattern_set_extend(pattern.get(), extend);
    cairo_pattern_set_filter(pattern.get(), filter);
    CairoStateScope state(cr_);
    AddRectPath(cr_, area);
    cairo_clip(cr_);
    cairo_set_operator(cr_, operator_);
    cairo_set_source(cr_, pattern.get());
    if (alpha_ < 1.0)
      cairo_paint_with_alpha(cr_, alpha_);
    else
      cairo_paint(cr_);
  }

  cairo_t* cr_;
  cairo_surface_t* image_;
  cairo_operator_t operator_;
  double alpha_;
};

Tiling TilingOf(const NineGrid& grid) {
  if (grid.xtiled && grid.ytiled) return Tiling::Both;
  if (grid.xtiled) return Tiling::X;
  if (grid.ytiled) return Tiling::Y;
  return Tiling::None;
}

// The eight border pieces in drawing order; a piece whose corner sizes are not all
// positive is left empty.
void BorderPieces(const RECT& rc, const RECT& part, const RECT& c, Piece (&out)[8]) {
  const int cl = c.left, ct = c.top, cr = c.right, cb = c.bottom;
  const bool l = cl > 0, t = ct > 0, r = cr > 0, b = cb > 0;
  auto piece = [](bool on, RECT source, RECT dest) { return on ? Piece{source, dest} : Piece{}; };
  out[0] = piece(l && t, {part.left, part.top, part.left + cl, part.top + ct},
                 {rc.left, rc.top, rc.left + cl, rc.top + ct});
  out[1] = piece(t, {part.left + cl, part.top, part.right - cr, part.top + ct},
                 {rc.left + cl, rc.top, rc.right - cr, rc.top + ct});
  out[2] = piece(r && t, {part.right - cr, part.top, part.right, part.top + ct},
                 {rc.right - cr, rc.top, rc.right, rc.top + ct});
  out[3] = piece(l, {part.left, part.top + ct, part.left + cl, part.bottom - cb},
                 {rc.left, rc.top + ct, rc.left + cl, rc.bottom - cb});
  out[4] = piece(r, {part.right - cr, part.top + ct, part.right, part.bottom - cb},
                 {rc.right - cr, rc.top + ct, rc.right, rc.bottom - cb});
  out[5] = piece(l && b, {part.left, part.bottom - cb, part.left + cl, part.bottom},
                 {rc.left, rc.bottom - cb, rc.left + cl, rc.bottom});
  out[6] = piece(b, {part.left + cl, part.bottom - cb, part.right - cr, part.bottom},
                 {rc.left + cl, rc.bottom - cb, rc.right - cr, rc.bottom});
  out[7] = piece(r && b, {part.right - cr, part.bottom - cb, part.right, part.bottom},
                 {rc.right - cr, rc.bottom - cb, rc.right, rc.bottom});
}

// The pieces of one grid that are drawn: the middle (unless left out) and the borders.
class GridPieces {
 public:
  GridPieces(const RECT& rc, const RECT& part, const RECT& c, const NineGrid& grid)
      : tiling_(TilingOf(grid)) {
    const Piece middle{
        {part.left + c.left, part.top + c.top, part.right - c.right, part.bottom - c.bottom},
        {rc.left + c.left, rc.top + c.top, rc.right - c.right, rc.bottom - c.bottom}};
    if (!grid.hole && middle.DrawableFrom(part)) {
      pieces_[count_++] = middle;
      hasMiddle_ = true;
    }
    Piece borders[8];
    BorderPieces(rc, part, c, borders);
    for (const Piece& piece : borders) {
      if (piece.DrawableFrom(part)) pieces_[count_++] = piece;
    }
  }

  // Draws the pieces that meet `paint`.
  void Draw(const PiecePainter& painter, const RECT& paint) const {
    for (int i = 0; i < count_; ++i) {
      const Piece& piece = pieces_[i];
      if (!RectsMeet(piece.dest, paint)) continue;
      if (i == 0 && hasMiddle_ && tiling_ != Tiling::None)
        painter.Tile(piece, tiling_);
      else
        painter.Stretch(piece);
    }
  }

  // Adds the destinations of the pieces that meet `paint` to the path; false when none
  // does.
  bool AddPath(cairo_t* cr, const RECT& paint) const {
    bool any = false;
    for (int i = 0; i < count_; ++i) {
      if (!RectsMeet(pieces_[i].dest, paint)) continue;
      AddRectPath(cr, pieces_[i].dest);
      any = true;
    }
    return any;
  }

 private:
  Tiling tiling_;
  Piece pieces_[9];
  int count_ = 0;
  bool hasMiddle_ = false;
};

// A prepared picture lines up with the canvas's pixels only under a whole-pixel move.
bool DrawsPixelForPixel(cairo_t* cr) {
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  double scaleX = 1;
  double scaleY = 1;
  cairo_surface_get_device_scale(cairo_get_target(cr), &scaleX, &scaleY);
  return matrix.xx == 1 && matrix.yy == 1 && matrix.xy == 0 && matrix.yx == 0 &&
         matrix.x0 == std::floor(matrix.x0) && matrix.y0 == std::floor(matrix.y0) && scaleX == 1 &&
         scaleY == 1;
}

// Draws the grid from the prepared pictures when it is one: a plain blit of what the
// pieces would draw, limited to the pieces that meet `paint`. False when the caller must
// draw the pieces.
bool DrawPrepared(cairo_t* cr, cairo_surface_t* bitmap, const RECT& rc, const RECT& paint,
                  const RECT& part, const RECT& c, const NineGrid& grid, bool blend) {
  if (!DrawsPixelForPixel(cr)) return false;
  PreparedImageKey key;
  key.source = bitmap;
  key.part = part;
  key.corner = c;
  key.width = WidthOf(rc);
  key.height = HeightOf(rc);
  key.fade = grid.fade;
  key.blend = blend;
  key.hole = grid.hole;
  key.tiling = static_cast<uint8_t>(TilingOf(grid));
  const CairoSurfacePtr picture = PreparedImageCache::Shared().Find(key, [&](cairo_t* into) {
    const RECT whole{0, 0, key.width, key.height};
    GridPieces(whole, part, c, grid).Draw(PiecePainter(into, bitmap, blend, grid.fade), whole);
  });
  if (!picture) return false;
  CairoStateScope state(cr);
  if (!GridPieces(rc, part, c, grid).AddPath(cr, paint)) return true;
  cairo_clip(cr);
  cairo_set_operator(cr, blend ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, picture.get(), rc.left, rc.top);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  return true;
}

}  // namespace

void CRenderer::DrawNineGrid(Canvas& dc, cairo_surface_t* bitmap, const RECT& dest,
                             const RECT& paint, const NineGrid& grid) {
  if (bitmap == nullptr || cairo_surface_status(bitmap) != CAIRO_STATUS_SUCCESS) return;
  RECT part;
  const RECT bounds{0, 0, cairo_image_surface_get_width(bitmap),
                    cairo_image_surface_get_height(bitmap)};
  if (!IntersectRects(part, grid.source, bounds)) return;
  // Far off any canvas, a destination draws nothing; corners from the skin are bounded so
  // that the pieces' edges stay in range.
  if (!IsWithinCairoRange(dest)) return;
  const RECT& rc = dest;
  auto bound = [](int32_t corner) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(corner, -kCairoCoordinateLimit, kCairoCoordinateLimit));
  };
  const RECT c{bound(grid.corner.left), bound(grid.corner.top), bound(grid.corner.right),
               bound(grid.corner.bottom)};
  const bool blend = grid.alpha || grid.fade < 255;
  PiecePainter painter(dc.Cairo(), bitmap, blend, grid.fade);

  const bool cornersZero = c.left == 0 && c.top == 0 && c.right == 0 && c.bottom == 0;
  const bool unscaled = WidthOf(rc) == WidthOf(part) && HeightOf(rc) == HeightOf(part);
  if (!blend && cornersZero && unscaled) {
    RECT area;
    if (IntersectRects(area, rc, paint)) painter.Copy({part, rc}, area);
    return;
  }
  // Scaled, tiled or faded pictures are drawn again from a copy prepared at this size.
  const bool plainBlit = cornersZero && unscaled && grid.fade == 255;
  if (!plainBlit && DrawPrepared(dc.Cairo(), bitmap, rc, paint, part, c, grid, blend)) return;
  GridPieces(rc, part, c, grid).Draw(painter, paint);
}

}  // namespace Nimbo
