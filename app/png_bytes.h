// Picture files read and PNG files made in memory, for the clipboard's image target and
// the share poster.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/render/image_info.h"

namespace lumo {

// The PNG file of an image surface; nothing when cairo cannot write it.
std::optional<std::string> EncodePng(cairo_surface_t* surface);

// The most pixels a product picture may have: more would take hundreds of megabytes to
// decode (a small file can claim a huge size).
inline constexpr int64_t kMaxPicturePixels = int64_t{6000} * 6000;

// The picture file at `path` in any format the renderer decodes, every pixel kept; null
// when it cannot be read or decoded, or has more than kMaxPicturePixels.
std::unique_ptr<Nimbo::ImageInfo> DecodePictureFile(const std::string& path);

// The picture file at `path` as a PNG file; nothing when it cannot be read or decoded.
std::optional<std::string> PictureFileAsPng(const std::string& path);

}  // namespace lumo
