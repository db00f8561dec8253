// Font objects (HFONT) made from a LOGFONT or a Pango font description, the stock GUI
// font, and selecting a font into a canvas. Text is drawn by the render engine with the
// font's Pango description; a font object is the handle tables and native children
// pass around. UI thread only, like the rest of GDI.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ui/base/canvas.h"
#include "ui/base/scoped_ref.h"
#include "ui/base/win_constants.h"
#include "ui/base/win_types.h"

namespace Nimbo {

// A new font; null for a missing LOGFONT. An empty face is the default GUI face, a
// height of 0 the default size, a weight of 0 FW_NORMAL. Delete it with DeleteObject.
HFONT CreateFontIndirectW(const LOGFONTW* logFont);
// A new font from a Pango description ("DejaVu Sans, Bold Italic 14px"); sizes in
// points are taken as pixels at 96 DPI. Null for an empty description.
HFONT CreateFontFromDescription(std::string_view pangoDescription);
// Deletes a font made by the calls above; 0 for a null, stock, unknown or already
// deleted font (nothing happens then).
BOOL DeleteObject(HFONT font);
// The stock DEFAULT_GUI_FONT (Noto Sans CJK SC, 12 pixels); never deleted. Null for
// other ids.
HFONT GetStockFont(int id);
// Copies the font's LOGFONT; answers sizeof(LOGFONTW), or 0 for no font or a short
// buffer.
int GetObjectW(HFONT font, int size, LOGFONTW* logFont);
// Whether `font` is a live font object (made here and not deleted, or stock).
bool IsFontObject(HFONT font);

// Makes `font` the canvas's current font; answers the previous one (the stock GUI font
// for a canvas that had none). Null for a missing canvas or font.
HFONT SelectObject(Canvas* canvas, HFONT font);
// The canvas's current font (the stock GUI font when none was selected).
HFONT GetCurrentFont(const Canvas* canvas);

// The LOGFONT CreateFontIndirect would be given for these parameters: face (at most
// LF_FACESIZE - 1 characters), height -pixelSize, FW_BOLD or FW_NORMAL, DEFAULT_CHARSET.
LOGFONTW MakeLogFont(std::wstring_view face, int pixelSize, bool bold, bool underline, bool italic);

// Owns a font object: deletes it when it goes.
using UniqueFont = UniqueFreed<FontObject, static_cast<BOOL (*)(HFONT)>(DeleteObject)>;

}  // namespace Nimbo
