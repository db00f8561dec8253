// The built-in "Edit" class: a text field (one line, or several with ES_MULTILINE) backed
// by the backend's native edit (EM_*, WM_SETTEXT/WM_GETTEXT, WM_SETFONT; EN_UPDATE and EN_CHANGE go
// to the parent through WM_COMMAND).
#pragma once

#include "ui/base/win_types.h"

namespace Nimbo {

LRESULT EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A user change of a native edit's text: marks it modified and notifies the parent.
void NotifyEditChanged(HWND edit);

}  // namespace Nimbo
