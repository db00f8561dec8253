// The frames of an animated GIF, each composed onto the whole logical screen (disposal
// and transparency applied) as premultiplied ARGB32, with its display time. Decoding
// refuses damaged files and files whose frames would not fit the limits, before
// allocating anything for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/base/scoped_ref.h"

namespace Nimbo {

struct GifLimits {
  int maxSide = 4096;                       // pixels of the logical screen, either way
  int maxFrames = 1024;                     // frames in the file
  size_t maxPixelBytes = 64 * 1024 * 1024;  // bytes of all frames' pixels together
};

struct GifFrames {
  int width = 0;
  int height = 0;
  std::vector<CairoSurfacePtr> frames;  // ARGB32 image surfaces, width × height
  std::vector<int> delays;              // milliseconds, one per frame
};

// Frames shown for 10 ms or less (or with no delay) are shown this long, as browsers do.
inline constexpr int kGifDefaultDelay = 100;

// The frames of the GIF file in `bytes`; empty when it is not a GIF, is damaged or cut
// short, has no frame, a frame outside its screen, or exceeds `limits`.
std::optional<GifFrames> DecodeGifFrames(const uint8_t* bytes, size_t size,
                                         const GifLimits& limits = GifLimits());

}  // namespace Nimbo
