// CRenderer: the framework's stateless drawing operations on a Canvas: skin images
// decoded and drawn as nine-grids, colours, gradients, lines, frames, clips and text.
// Rectangles are in canvas pixels, right and bottom exclusive. Colours are 0xAARRGGBB.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>

#include "ui/base/module_resources.h"
#include "ui/base/scoped_ref.h"
#include "ui/base/win_types.h"
#include "ui/core/skin_files.h"
#include "ui/core/ui_string.h"
#include "ui/render/clip_scope.h"
#include "ui/render/font_info.h"
#include "ui/render/image_description.h"
#include "ui/render/image_info.h"
#include "ui/render/render_resources.h"

namespace Nimbo {

class Canvas;

// How DrawNineGrid maps a part of an image onto a destination.
struct NineGrid {
  RECT source;         // the part of the image drawn
  RECT corner;         // left, top, right and bottom borders, drawn unscaled
  bool alpha = false;  // blend with the image's per-pixel alpha; false copies pixels
  BYTE fade = 255;     // constant alpha; below 255 always blends
  bool hole = false;   // leave the middle out
  bool xtiled = false;
  bool ytiled = false;
};

class CRenderer {
 public:
  CRenderer() = delete;

  // ---- Images -------------------------------------------------------------------------

  // Decodes an image. Without a type, `name` is an image id of the resource index or a
  // skin file (folder or zip), else a plain file path. With a type, `name` is a module
  // resource of that type (default module: the executable), else a plain file path.
  static std::unique_ptr<ImageInfo> DecodeImage(const UIChar* name, const UIChar* type, DWORD mask,
                                                HMODULE module = nullptr);
  // The bytes DecodeImage decodes for the same arguments.
  static SkinFileBytes ReadImageBytes(const UIChar* name, const UIChar* type,
                                      HMODULE module = nullptr);
  // The bytes of the picture made for twice the skin's lengths that goes with the skin
  // image `name`: "folder/name@2x.png" beside "folder/name.png". An error for module
  // resources (a type) and when the skin has none.
  static SkinFileBytes ReadDoubleScaleImageBytes(const UIChar* name, const UIChar* type);
  // Decodes the module resource `id` of `type`.
  static std::unique_ptr<ImageInfo> DecodeImageById(int id, const UIChar* type, DWORD mask,
                                                    HMODULE module = nullptr);
  // Fills `record` from a description and an optional modifier that overrides it.
  static void ParseImageDescription(ImageDescription& record, const UIChar* description,
                                    const UIChar* modifier);
  // Draws `grid.source` of `bitmap` into `dest`, skipping pieces that miss `paint`.
  static void DrawNineGrid(Canvas& dc, cairo_surface_t* bitmap, const RECT& dest, const RECT& paint,
                           const NineGrid& grid);
  // Draws the image `image` describes into `dest` inside `item`, as the resources have it
  // at the screen's scale: its source and corners, written in the skin's lengths, are
  // taken in the picture's pixels. False when the image has no name or cannot be had;
  // true otherwise, also when nothing needed drawing.
  static bool DrawImageRecord(Canvas& dc, IRenderResources& resources, const RECT& item,
                              const RECT& paint, const ImageDescription& image, const RECT& dest,
                              HMODULE module = nullptr);
  // Draws a parsed description into `item`, its "dest" offset applied. False without a
  // canvas, resources or record.
  static bool DrawDescription(Canvas* dc, IRenderResources* resources, const RECT& item,
                              const RECT& paint, const ImageDescription* description,
                              HMODULE module = nullptr);
  // DrawDescription with the resources' cached parse of (text, modifier).
  static bool DrawDescriptionText(Canvas* dc, IRenderResources* resources, const RECT& item,
                                  const RECT& paint, const UIChar* text, const UIChar* modifier,
                                  HMODULE module = nullptr);

  // ---- Colours and shapes -------------------------------------------------------------

  // The GDI form of a colour: red and blue swapped, alpha dropped.
  static COLORREF ToColorRef(DWORD color);
  // Blends the colour over the rectangle; nothing when its alpha is 0.
  static void FillColor(Canvas& dc, const RECT& rect, DWORD color);
  // A linear gradient from color1 (top or left) to color2 (bottom or right), blended
  // with the average of the two alphas; nothing when that average is 0.
  static void FillGradient(Canvas& dc, const RECT& rect, DWORD color1, DWORD color2, bool vertical,
                           int steps);
  // The gradient as 2 to 64 solid bands (more for more steps), the last band in color2:
  // what FillGradient falls back to when smooth gradients are unavailable.
  static void FillGradientBands(Canvas& dc, const RECT& rect, DWORD color1, DWORD color2,
                                bool vertical, int steps);
  // A pen line from (left, top) to (right, bottom), the end point left out. `penStyle`
  // is a Win32 pen style: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none.
  static void DrawLineSegment(Canvas& dc, const RECT& rect, int width, DWORD color, int penStyle);
  // A frame `width` pixels wide just inside the rectangle, blended in the colour.
  static void DrawRectFrame(Canvas& dc, const RECT& rect, int width, DWORD color);
  // A pen outline of a rounded rectangle with the given corner ellipse.
  static void DrawRoundFrame(Canvas& dc, const RECT& rect, int width, int ellipseWidth,
                             int ellipseHeight, DWORD color, int penStyle);
  // The colour with hue shifted by h − 180 degrees and saturation and lightness scaled
  // by s and l percent; unchanged for (180, 100, 100). Alpha is kept.
  static DWORD ShiftColorHsl(DWORD color, int h, int s, int l);

  // ---- Clipping -----------------------------------------------------------------------

  // Narrows the clip to `rect` for the life of `scope`.
  static void ClipToRect(Canvas& dc, const RECT& rect, ClipScope& scope);
  // Narrows the clip to `rect` and the rounded rectangle over `item`'s pixels.
  static void ClipToRoundRect(Canvas& dc, const RECT& rect, const RECT& item, int ellipseWidth,
                              int ellipseHeight, ClipScope& scope);
  // Selects the clip from before the scope began, or the scope's clip again.
  static void UseOuterClip(ClipScope& scope);
  static void UseInnerClip(ClipScope& scope);

  // ---- Bitmaps ------------------------------------------------------------------------

  // A new ARGB32 image surface of width × height, cleared to transparent, with its
  // top-down rows at *pixels. Empty (and null pixels) on failure.
  static CairoSurfacePtr CreateDib32(int width, int height, uint32_t** pixels);

  // ---- Text ---------------------------------------------------------------------------

  // Draws `text` in `rect` with a font of `resources` and DrawText format flags (DT_*);
  // with DT_CALCRECT only measures it into `rect`. Nothing without text or resources.
  static void DrawPlainText(Canvas& dc, IRenderResources* resources, RECT& rect, const UIChar* text,
                            DWORD color, int fontId, UINT format);
  // Fills `rect` with `background`, then DrawPlainText.
  static void DrawTextOnColor(Canvas& dc, IRenderResources* resources, RECT& rect,
                              const UIChar* text, DWORD color, int fontId, UINT format,
                              DWORD background);
  // Draws text written in the inline tag language, or measures it with DT_CALCRECT
  // (then `rect` receives its extent). `linkRects` and `linkTexts` (capacity
  // `linkCount`, may be 0) receive the links drawn; `linkCount` their number. The link
  // rectangles passed in, from the previous call, tell which link is under the mouse.
  // Nothing without text or resources, or with an empty rectangle.
  static void DrawMarkupText(Canvas& dc, IRenderResources* resources, RECT& rect,
                             const UIChar* text, DWORD color, RECT* linkRects, CUIString* linkTexts,
                             int& linkCount, int fontId, UINT format);
};

}  // namespace Nimbo
