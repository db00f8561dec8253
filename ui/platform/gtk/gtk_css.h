// CSS values for styling the gtk backend's native widgets.
#pragma once

#include <cstdint>
#include <string>

namespace Nimbo {

// "rgba(r,g,b,a)" of a 0xAARRGGBB colour.
std::string CssColor(uint32_t argb);
// The CSS font properties of a Pango font description; empty for an empty one.
std::string CssFont(const std::string& description);
// A length of 100 % (96 DPI) in pixels of a screen of `dpi`, rounded.
int PixelsAtDpi(int length, int dpi);
// "Npx": PixelsAtDpi as a CSS length.
std::string CssPixels(int length, int dpi);
// The property that sets text in points at `dpi`, whatever resolution the toolkit's own
// fonts have (it draws at 1×, and Nimbo scales): "-gtk-dpi: N;".
std::string CssResolution(int dpi);

}  // namespace Nimbo
