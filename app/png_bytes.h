// PNG files made in memory, for the clipboard's image target and the share poster.
#pragma once

#include <cairo.h>

#include <optional>
#include <string>

namespace lumo {

// The PNG file of an image surface; nothing when cairo cannot write it.
std::optional<std::string> EncodePng(cairo_surface_t* surface);

// The picture file at `path` (any format the renderer decodes) as a PNG file; nothing
// when it cannot be read or decoded.
std::optional<std::string> PictureFileAsPng(const std::string& path);

}  // namespace lumo
