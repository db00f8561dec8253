// CPaintManagerUI, the process side: the managers bound to windows and the message loop
// that offers each queued message to the manager of its window first.
#include <vector>

#include "ui/engine/paint_manager.h"
#include "ui/engine/pointer_lists.h"
#include "ui/platform/window_api.h"

namespace Nimbo {
namespace {

// Process-wide list of every live manager, built on first use; each manager enters and leaves it
// through AddToRegistry and RemoveFromRegistry.
std::vector<CPaintManagerUI*>& Registry() {
  static std::vector<CPaintManagerUI*> managers;
  return managers;
}

}  // namespace

const std::vector<CPaintManagerUI*>& CPaintManagerUI::Managers() {
  return Registry();
}

void CPaintManagerUI::AddToRegistry() {
  Registry().push_back(this);
}

void CPaintManagerUI::RemoveFromRegistry() {
  RemoveFirst(Registry(), this);
}

// Returns true when a manager consumed the message, and RunMessageLoop then neither translates nor
// dispatches it.
bool CPaintManagerUI::RouteQueuedMessage(MSG* message) {
  if (!message) return false;
  LRESULT result = 0;
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(message->hwnd, GWL_STYLE));
  // A top-level window goes only to the manager painting that very window; accelerators come
  // first, and the pre-dispatch filters run only when no translator took the message.
  if ((style & WS_CHILD) == 0) {
    for (CPaintManagerUI* manager : Registry()) {
      if (manager->paintWindow_ != message->hwnd) continue;
      return manager->TranslateAcceleratorKeys(message) ||
             manager->PreDispatchFilter(message->message, message->wParam, message->lParam, result);
    }
    return false;
  }
  // Copied so that a filter adding or removing a manager does not disturb the walk. A child
  // window's message is offered to every manager painting the child or any ancestor, and only an
  // accelerator stops the routing; the filters' answers are ignored.
  const std::vector<CPaintManagerUI*> managers = Registry();
  for (CPaintManagerUI* manager : managers) {
    for (HWND window = GetParent(message->hwnd); window; window = GetParent(window)) {
      if (manager->paintWindow_ != message->hwnd && manager->paintWindow_ != window) continue;
      if (manager->TranslateAcceleratorKeys(message)) return true;
      manager->PreDispatchFilter(message->message, message->wParam, message->lParam, result);
    }
  }
  return false;
}

void CPaintManagerUI::RunMessageLoop() {
  MSG message{};
  // GetMessageW gives 0 for WM_QUIT and -1 on error, so either ends the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (RouteQueuedMessage(&message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace Nimbo
