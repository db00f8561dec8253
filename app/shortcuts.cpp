#include "app/shortcuts.h"

#include "ui/base/win_constants.h"

namespace lumo {
namespace {

// The function keys' codes follow each other from F1.
constexpr int kF5 = Nimbo::VK_F1 + 4;

}  // namespace

Shortcut ShortcutOf(int virtualKey, bool control, bool inSearchBox) {
  if (control) {
    switch (virtualKey) {
      case 'F':
        return Shortcut::kFocusSearch;
      case 'W':
      case 'Q':
        return Shortcut::kClose;
      default:
        return Shortcut::kNone;
    }
  }
  if (virtualKey == kF5) return Shortcut::kReload;
  if (virtualKey == Nimbo::VK_ESCAPE && inSearchBox) return Shortcut::kClearSearch;
  return Shortcut::kNone;
}

}  // namespace lumo
