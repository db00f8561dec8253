// What a window's painted content offers screen readers. A skinned window draws its
// buttons itself, so the toolkit knows nothing of them; the window names them here and
// the backend shows them to the desktop's accessibility tools as push buttons.
#pragma once

#include <string>
#include <vector>

#include "ui/base/win_types.h"

namespace Nimbo {

struct AccessibleElement {
  std::wstring name;  // what a screen reader says
  RECT bounds;        // in the window's client coordinates

  friend bool operator==(const AccessibleElement&, const AccessibleElement&) = default;
};

// Replaces the elements of the top-level window `window` (other windows are left alone);
// the backend hears of them only when they differ from the last ones.
void SetAccessibleElements(HWND window, std::vector<AccessibleElement> elements);

}  // namespace Nimbo
