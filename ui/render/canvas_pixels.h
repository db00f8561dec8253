// Whole-area pixel work on offscreen canvases and decoded images: clearing, copying,
// alpha fixes for layered windows and colour shifts. Areas are clipped to the canvas.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/base/canvas.h"
#include "ui/base/win_types.h"
#include "ui/render/image_info.h"

namespace Nimbo {

// Makes every pixel of `area` transparent black.
void ClearArea(Canvas& canvas, const RECT& area);
// Makes every pixel of an offscreen canvas transparent black.
void ClearPixels(Canvas& canvas);
// Replaces `area` of `target` with the same area of `source`.
void CopyArea(Canvas& target, const Canvas& source, const RECT& area);

// For per-pixel alpha windows: a pixel of `area` drawn with a colour but alpha 0 (as
// drawing that knows no alpha leaves it) becomes opaque.
void MakeColoredPixelsOpaque(Canvas& canvas, const RECT& area);
// Scales each pixel of `area` by the alpha of the same pixel of `mask`.
void ApplyAlphaMask(Canvas& canvas, const Canvas& mask, const RECT& area);

// The pixels of an offscreen canvas or an image, row after row without padding.
std::vector<uint32_t> CopyPixels(const Canvas& canvas);
std::vector<uint32_t> CopyPixels(const ImageInfo& image);
// Writes `pixels` (as CopyPixels gave them) into `image`, each shifted in hue,
// saturation and lightness.
void WriteHslShifted(ImageInfo& image, const std::vector<uint32_t>& pixels, int hue, int saturation,
                     int lightness);

}  // namespace Nimbo
