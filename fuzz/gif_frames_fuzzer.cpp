// GIF files as an animated-GIF control reads them: every frame composed, or the file
// refused. The limits are lowered so that a run spends its time on structure, not on
// large screens.
#include <cstddef>
#include <cstdint>

#include "ui/render/gif_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Nimbo::GifLimits limits;
  limits.maxSide = 512;
  limits.maxFrames = 64;
  limits.maxPixelBytes = 4 * 1024 * 1024;
  Nimbo::DecodeGifFrames(data, size, limits);
  return 0;
}
