/*
 * Decodes image bytes through stb_image into a premultiplied cairo ARGB32 surface, applying a
 * colour key on the way. It also reads an image's size without decoding it and scales an already
 * decoded image onto a new surface. Decode and ReadSize turn away null, empty and over-INT_MAX
 * input because stb_image takes an int length.
 */
#include "ui/render/image_info.h"

#include <climits>
#include <utility>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb_image.h>

namespace Nimbo {

bool ImageInfo::ReadSize(const unsigned char* bytes, size_t size, int32_t* width, int32_t* height) {
  if (bytes == nullptr || size == 0 || size > INT_MAX) return false;
  int components = 0;
  return stbi_info_from_memory(bytes, static_cast<int>(size), width, height, &components) != 0;
}

std::unique_ptr<ImageInfo> ImageInfo::Decode(const unsigned char* bytes, size_t size, DWORD mask) {
  if (bytes == nullptr || size == 0 || size > INT_MAX) return nullptr;
  int width = 0;
  int height = 0;
  int components = 0;
  // STBI_rgb_alpha asks for four bytes per pixel whatever the file stores, which the loop's step
  // of 4 depends on.
  const UniqueFreed<stbi_uc, stbi_image_free> rgba(stbi_load_from_memory(
      bytes, static_cast<int>(size), &width, &height, &components, STBI_rgb_alpha));
  if (!rgba) return nullptr;
  CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  // Cairo reports failure, such as a size it cannot allocate, through the surface's status rather
  // than a null pointer.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  auto image = std::make_unique<ImageInfo>();
  image->width = width;
  image->height = height;

  unsigned char* rows = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  const stbi_uc* in = rgba.get();
  for (int y = 0; y < height; ++y) {
    // A row can be wider than width × 4 bytes, so each row starts at y × stride, computed in
    // size_t.
    auto* out = reinterpret_cast<uint32_t*>(rows + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x, in += 4) {
      uint32_t r = in[0], g = in[1], b = in[2];
      const uint32_t a = in[3];
      // Each colour is scaled by a / 255, rounded down: r = 255 with a = 128 gives 128. Opaque
      // pixels keep their values.
      if (a < 255) {
        r = r * a / 255;
        g = g * a / 255;
        b = b * a / 255;
        image->hasAlpha = true;
      }
      // Cairo's ARGB32 is a native-endian 32-bit word with alpha in the top byte, which these
      // shifts build.
      uint32_t pixel = (a << 24) | (r << 16) | (g << 8) | b;
      // The mask is compared with the premultiplied word including alpha, so an opaque key must
      // carry alpha 0xFF, as in 0xFFFF00FF.
      if (pixel == mask) {
        pixel = 0;
        image->hasAlpha = true;
      }
      out[x] = pixel;
    }
  }
  // The pixels were written directly into the surface's memory, so cairo must be told before it
  // draws from them.
  cairo_surface_mark_dirty(surface.get());
  image->bitmap = std::move(surface);
  return image;
}

std::unique_ptr<ImageInfo> ImageInfo::Resampled(int32_t newWidth, int32_t newHeight) const {
  if (!bitmap || width <= 0 || height <= 0 || newWidth <= 0 || newHeight <= 0) return nullptr;
  CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, newWidth, newHeight));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  {
    const CairoContextPtr cr(cairo_create(surface.get()));
    // Maps the whole old picture onto the whole new one: 100 to 200 pixels wide scales x by 2.0.
    cairo_scale(cr.get(), static_cast<double>(newWidth) / width,
                static_cast<double>(newHeight) / height);
    cairo_set_source_surface(cr.get(), bitmap.get(), 0, 0);
    // Padded, the edges keep their colour instead of blending with nothing.
    cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    // SOURCE copies the filtered pixels, alpha included, instead of compositing them.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
  }
  cairo_surface_flush(surface.get());
  auto image = std::make_unique<ImageInfo>();
  image->bitmap = std::move(surface);
  image->width = newWidth;
  image->height = newHeight;
  // Only the pixels and the size change; the other fields are copied as they are.
  image->hasAlpha = hasAlpha;
  image->useHsl = useHsl;
  image->resType = resType;
  image->mask = mask;
  image->pixelPercent = pixelPercent;
  return image;
}

}  // namespace Nimbo
