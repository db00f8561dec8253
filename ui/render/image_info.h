// ImageInfo: one decoded skin image, premultiplied ARGB32 in a cairo image surface.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "ui/base/scoped_ref.h"
#include "ui/base/win_types.h"
#include "ui/core/ui_string.h"

namespace Nimbo {

struct ImageInfo {
  ImageInfo() = default;
  ImageInfo(const ImageInfo&) = delete;
  ImageInfo& operator=(const ImageInfo&) = delete;

  // Decodes PNG, JPEG, BMP, GIF (first frame) and the other formats stb_image reads into
  // premultiplied pixels; a pixel whose stored value equals `mask` becomes transparent.
  // Null when the bytes cannot be decoded or the surface cannot be made.
  static std::unique_ptr<ImageInfo> Decode(const unsigned char* bytes, size_t size, DWORD mask);
  // The size the bytes would decode to, read from the format's header alone (no pixels
  // are decoded); false when Decode would not read them.
  static bool ReadSize(const unsigned char* bytes, size_t size, int32_t* width, int32_t* height);

  // The picture drawn at `width` × `height` (a skin picture brought to the screen's
  // scale), filtered, its edges not fading; null for an empty size or when no surface can
  // be made. The registry's fields are copied.
  std::unique_ptr<ImageInfo> Resampled(int32_t width, int32_t height) const;

  CairoSurfacePtr bitmap;  // ARGB32, premultiplied, top-down rows
  int32_t width = 0;
  int32_t height = 0;
  bool hasAlpha = false;  // a pixel is not opaque or was masked out
  bool useHsl = false;    // set by the image registry
  CUIString resType;      // the resource type it was loaded under (registry)
  DWORD mask = 0;         // the colour made transparent (registry)
  // Pixels per 100 of the skin's lengths: 200 for a picture made for twice the size.
  int32_t pixelPercent = 100;
};

}  // namespace Nimbo
