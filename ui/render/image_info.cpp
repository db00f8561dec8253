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
  const UniqueFreed<stbi_uc, stbi_image_free> rgba(stbi_load_from_memory(
      bytes, static_cast<int>(size), &width, &height, &components, STBI_rgb_alpha));
  if (!rgba) return nullptr;
  CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  auto image = std::make_unique<ImageInfo>();
  image->width = width;
  image->height = height;

  unsigned char* rows = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  const stbi_uc* in = rgba.get();
  for (int y = 0; y < height; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(rows + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x, in += 4) {
      uint32_t r = in[0], g = in[1], b = in[2];
      const uint32_t a = in[3];
      if (a < 255) {
        r = r * a / 255;
        g = g * a / 255;
        b = b * a / 255;
        image->hasAlpha = true;
      }
      uint32_t pixel = (a << 24) | (r << 16) | (g << 8) | b;
      if (pixel == mask) {
        pixel = 0;
        image->hasAlpha = true;
      }
      out[x] = pixel;
    }
  }
  cairo_surface_mark_dirty(surface.get());
  image->bitmap = std::move(surface);
  return image;
}

}  // namespace Nimbo
