/*
 * Stores a top-level window's accessible elements on its record and passes them to the backend,
 * skipping other windows and unchanged lists.
 */
#include "ui/platform/accessibility.h"

#include <utility>

#include "ui/platform/platform_internal.h"
#include "ui/platform/window_registry.h"

namespace Nimbo {

void SetAccessibleElements(HWND window, std::vector<AccessibleElement> elements) {
  const std::shared_ptr<WindowRecord> record = OwnWindow(window);
  if (!record || record->role != NativeRole::TopLevel) return;
  if (record->accessibleElements == elements) return;
  record->accessibleElements = std::move(elements);
  Backend().SetNativeAccessibleElements(window, record->accessibleElements);
}

}  // namespace Nimbo
