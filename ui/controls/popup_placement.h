// Where popups (combo drop-downs, menus and their submenus) open: one rule that keeps
// them inside the work area of the monitor they open on.
#pragma once

#include "ui/base/win_types.h"

namespace Nimbo {

class CWindowWnd;

enum class PopupSide {
  // Under the anchor, left edges aligned (right edges when it does not fit); above it when
  // it does not fit below and there is more room above.
  Below,
  Right,  // beside the anchor, top edges aligned; on its left when it does not fit right
};

// The screen rectangle of a popup of `size` opened at `anchor` (screen coordinates; an
// empty rectangle for a point) inside `workArea`. A popup larger than the work area is
// cut to it.
RECT PlacePopup(const RECT& anchor, SIZE size, PopupSide side, const RECT& workArea);

// The work area of the monitor nearest to `point`.
RECT WorkAreaAt(POINT point);

// `rect`, in the client coordinates of `window`, in screen coordinates: where a popup
// anchored on a control of that window is placed from.
RECT ClientRectToScreen(HWND window, const RECT& rect);

// Makes `popup` (a new object) a tool popup of `owner` at `place` and shows it active;
// false, the object deleted, when no window could be made.
bool ShowNewPopup(CWindowWnd* popup, HWND owner, const RECT& place);

}  // namespace Nimbo
