/*
 * Checks ShortcutOf, which maps a key code, whether Control is held and whether focus is in the
 * search box to a Shortcut: Control with F focuses the search, Control with W or Q closes, plain
 * F5 reloads, plain Escape clears only inside the search box, and every other case gives kNone.
 */
#include "app/shortcuts.h"

#include <gtest/gtest.h>

#include "ui/base/win_constants.h"

namespace lumo {
namespace {

TEST(Shortcuts, KeysAndTheirMeanings) {
  // Function key codes are consecutive, so F5 is four above VK_F1.
  constexpr int kF5 = Nimbo::VK_F1 + 4;
  struct Case {
    int key;
    bool control;
    bool inSearchBox;
    Shortcut shortcut;
  };
  const Case cases[] = {
      {'F', true, false, Shortcut::kFocusSearch},
      {'F', true, true, Shortcut::kFocusSearch},
      {'F', false, false, Shortcut::kNone},  // typing an F
      {'W', true, false, Shortcut::kClose},
      {'Q', true, true, Shortcut::kClose},
      {'W', false, true, Shortcut::kNone},
      {kF5, false, false, Shortcut::kReload},
      {kF5, false, true, Shortcut::kReload},
      {kF5, true, false, Shortcut::kNone},
      {Nimbo::VK_ESCAPE, false, true, Shortcut::kClearSearch},
      // Escape elsewhere keeps its meaning (a popup closes, a drag ends).
      {Nimbo::VK_ESCAPE, false, false, Shortcut::kNone},
      {Nimbo::VK_ESCAPE, true, true, Shortcut::kNone},
      {'C', true, true, Shortcut::kNone},  // copy stays the edit's
      {Nimbo::VK_F4, false, false, Shortcut::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortcutOf(c.key, c.control, c.inSearchBox), c.shortcut)
        << "key " << c.key << " control " << c.control << " in search box " << c.inSearchBox;
  }
}

}  // namespace
}  // namespace lumo
