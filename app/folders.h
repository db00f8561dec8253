// Folder helpers for the picture cache.
#pragma once

#include <string>
#include <string_view>

namespace lumo {

// Creates `path` and any missing folders above it. False when `path` already exists (there
// was nothing to create, also when another thread has just made it) or a folder could not
// be made. Levels above `path` that appear meanwhile are taken as they are.
bool CreateFolderTree(std::string_view path);

// The folder holding `path` as an absolute path with a trailing "/": "/a/b/c/" and
// "/a/b/c" both give "/a/b/". A relative path is taken from the working folder. Empty
// text when there is no parent ("/" or an empty path).
std::string ParentFolder(std::string_view path);

}  // namespace lumo
