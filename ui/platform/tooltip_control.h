// The built-in "tooltips_class32" class: tools added with TTM_ADDTOOLW, shown by
// TTM_TRACKACTIVATE through the backend's native tooltip.
#pragma once

#include "ui/base/win_types.h"

namespace Nimbo {

LRESULT TooltipWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace Nimbo
