/*
 * Reads picture files into decoded images and encodes cairo surfaces as PNG bytes in memory.
 * PictureFileAsPng chains the two, decoding a file and then writing its bitmap through a callback
 * that appends to a string.
 */
#include "app/png_bytes.h"

#include <fstream>
#include <iterator>

namespace lumo {
namespace {

// This is cairo's write callback: each chunk is appended to the std::string passed as closure, and
// the callback never reports failure.
cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::optional<std::string> EncodePng(cairo_surface_t* surface) {
  if (surface == nullptr) return std::nullopt;
  cairo_surface_flush(surface);
  std::string png;
  if (cairo_surface_write_to_png_stream(surface, AppendTo, &png) != CAIRO_STATUS_SUCCESS)
    return std::nullopt;
  return png;
}

std::unique_ptr<Nimbo::ImageInfo> DecodePictureFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  int32_t width = 0;
  int32_t height = 0;
  // The size is read from the header before decoding. Width and height are multiplied in 64 bits,
  // so 6000 by 6000 passes while 6001 by 6000 is refused.
  if (!Nimbo::ImageInfo::ReadSize(data, bytes.size(), &width, &height) ||
      int64_t{width} * height > kMaxPicturePixels)
    return nullptr;
  // No colour is masked out: a product picture keeps every pixel.
  constexpr Nimbo::DWORD kNoMask = 0;
  return Nimbo::ImageInfo::Decode(data, bytes.size(), kNoMask);
}

std::optional<std::string> PictureFileAsPng(const std::string& path) {
  std::unique_ptr<Nimbo::ImageInfo> image = DecodePictureFile(path);
  if (!image) return std::nullopt;
  return EncodePng(image->bitmap.get());
}

}  // namespace lumo
