// The main window's keyboard shortcuts: which key does what.
#pragma once

namespace lumo {

enum class Shortcut {
  kNone,
  kFocusSearch,  // Ctrl+F
  kClearSearch,  // Escape in the search box
  kReload,       // F5: the current list again
  kClose,        // Ctrl+W, Ctrl+Q
};

// The shortcut of a key press: `virtualKey` as in WM_KEYDOWN, with Ctrl held or not and
// with the search box focused or not. Other keys, and Ctrl with F5 or Escape, are none,
// so they keep their usual meaning.
Shortcut ShortcutOf(int virtualKey, bool control, bool inSearchBox);

}  // namespace lumo
