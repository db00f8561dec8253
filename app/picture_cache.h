// The folder product pictures are downloaded into for the copy action.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumo {

// The picture_cache setting (the default one when it is set empty), with a trailing "/".
std::string PictureCacheFolder();

// `folder` + `itemId` + ".jpg". Nothing unless `itemId` is a plain decimal id (digits
// only, at most 32 of them): an id from a catalogue answer never names another path.
std::optional<std::string> PictureFilePath(std::string_view folder, std::string_view itemId);

}  // namespace lumo
