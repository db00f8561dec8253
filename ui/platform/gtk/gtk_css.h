// CSS values for styling the gtk backend's native widgets.
#pragma once

#include <cstdint>
#include <string>

namespace Nimbo {

// "rgba(r,g,b,a)" of a 0xAARRGGBB colour.
std::string CssColor(uint32_t argb);
// The CSS font properties of a Pango font description; empty for an empty one.
std::string CssFont(const std::string& description);

}  // namespace Nimbo
