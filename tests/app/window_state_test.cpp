/*
 * Tests the window placement store: a placement is a rectangle plus a maximised flag, written as
 * key=value lines and read back only when every key is present and each value is a plain number in
 * range. The file lives under the XDG state folder, and saving creates any missing folders.
 */
#include "app/window_state.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"

namespace lumo {
namespace {

WindowPlacement Placement(int x, int y, int width, int height, bool maximised) {
  // RECT holds right and bottom, so the width and height are added to x and y: Placement(1, 2, 3,
  // 4, …) gives {1, 2, 4, 6}.
  return WindowPlacement{Nimbo::RECT{x, y, x + width, y + height}, maximised};
}

TEST(WindowPlacementText, ReadsBackWhatItWrites) {
  for (const WindowPlacement& placement :
       {Placement(100, 80, 1200, 800, false), Placement(-40, 0, 1010, 740, true)}) {
    const std::string text = FormatWindowPlacement(placement);
    EXPECT_EQ(ParseWindowPlacement(text), placement) << text;
  }
  EXPECT_EQ(FormatWindowPlacement(Placement(1, 2, 3, 4, true)),
            "x=1\ny=2\nwidth=3\nheight=4\nmaximised=1\n");
}

TEST(WindowPlacementText, RefusesIncompleteAndAbsurdPlacements) {
  // These are refused: empty text, a missing key, a zero or negative size, a width or x far beyond
  // any screen, a value that is not a number, and a space after a value.
  const char* texts[] = {
      "",
      "x=1\ny=2\nwidth=3\nheight=4\n",               // no maximised
      "x=1\ny=2\nwidth=0\nheight=4\nmaximised=0\n",  // no width
      "x=1\ny=2\nwidth=3\nheight=-4\nmaximised=0\n",
      "x=1\ny=2\nwidth=99999\nheight=4\nmaximised=0\n",
      "x=99999999\ny=2\nwidth=3\nheight=4\nmaximised=0\n",
      "x=1\ny=two\nwidth=3\nheight=4\nmaximised=0\n",
      "x=1 \ny=2\nwidth=3\nheight=4\nmaximised=0\n",
  };
  for (const char* text : texts)
    EXPECT_EQ(ParseWindowPlacement(text), std::nullopt) << text;
}

TEST(WindowStateFile, LivesInTheXdgStateFolder) {
  test_support::ScopedEnvironmentVariable state("XDG_STATE_HOME", "/s");
  EXPECT_EQ(WindowStateFile(), "/s/lumo/window.conf");
  // With XDG_STATE_HOME unset, the path falls back to .local/state under HOME.
  state.Set(nullptr);
  test_support::ScopedEnvironmentVariable home("HOME", "/home/u");
  EXPECT_EQ(WindowStateFile(), "/home/u/.local/state/lumo/window.conf");
}

TEST(WindowStateFile, SavedMakingItsFolderAndLoaded) {
  test_support::TempFolder folder;
  const std::string path = folder.NativePath("state/lumo/window.conf");
  EXPECT_EQ(LoadWindowPlacement(path), std::nullopt);  // nothing kept yet
  const WindowPlacement placement = Placement(100, 80, 1200, 800, true);
  ASSERT_TRUE(SaveWindowPlacement(path, placement));
  EXPECT_EQ(LoadWindowPlacement(path), placement);
  ASSERT_TRUE(SaveWindowPlacement(path, Placement(5, 6, 1010, 740, false)));
  EXPECT_EQ(LoadWindowPlacement(path), Placement(5, 6, 1010, 740, false));

  // A file that does not parse loads as nullopt, never as part of a placement.
  std::ofstream(path) << "garbage";
  EXPECT_EQ(LoadWindowPlacement(path), std::nullopt);
}

}  // namespace
}  // namespace lumo
