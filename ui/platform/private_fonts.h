// Fonts private to the process (AddFontMemResourceEx): font data from a skin or a file
// is registered with fontconfig as application fonts, so that Pango (the render engine,
// and GTK widgets) finds its families right away. UI thread only.
#pragma once

#include <string>
#include <vector>

#include "ui/base/win_types.h"

namespace Nimbo {

// Registers the fonts in `bytes` (TrueType, OpenType or a collection) and answers the
// registration; `faceCount` (optional) receives the number of faces. Null, with 0
// faces, when the bytes hold no font. The bytes are copied: the caller may free them.
HFONTRESOURCE AddFontMemResourceEx(const void* bytes, DWORD size, void* reserved, DWORD* faceCount);
// Ends a registration; its families are gone for text laid out afterwards. 0 for a null
// or unknown registration.
BOOL RemoveFontMemResourceEx(HFONTRESOURCE font);

// Registers a font file in place (the file must stay while registered); answers the
// number of faces added, 0 when the file holds no font. Fonts are always private here,
// whatever `flags` says.
int AddFontResourceExW(const wchar_t* path, DWORD flags, void* reserved);
// Ends the registration of a file added with AddFontResourceExW; 0 when it was none.
BOOL RemoveFontResourceExW(const wchar_t* path, DWORD flags, void* reserved);

// The family names a registration brought, in the order of its faces, without repeats.
std::vector<std::wstring> FontResourceFamilies(HFONTRESOURCE font);

}  // namespace Nimbo
