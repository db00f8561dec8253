// The real lumo using its window: the product grid takes as many columns as the window's
// width allows (four at 1010 pixels, six at 1600), counted on the screen; the window's
// place and maximised state are kept between runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/e2e/child_process.h"
#include "tests/e2e/lumo_session.h"
#include "tests/e2e/product_grid.h"

namespace lumo::e2e {
namespace {

class WindowUseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "no X display (run under with-desktop.sh)";
  }
};

TEST_F(WindowUseTest, TheGridTakesColumnsAsTheWindowWidens) {
  LumoSession lumo;
  const std::string error = lumo.Start();
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_TRUE(lumo.WaitForCatalogueQuery(0, 20000)) << "no catalogue request";
  EXPECT_TRUE(WaitUntil([&] { return CardColumns(lumo, "grid-1010") == 4; }, 20000))
      << "at 1010 pixels: " << CardColumns(lumo, "grid-1010") << " columns";

  RunCommand({"xdotool", "windowsize", lumo.WindowId(), "1600", "900"});
  ASSERT_TRUE(WaitUntil([&] { return lumo.Geometry().width == 1600; }, 10000))
      << "the window did not take 1600 pixels";
  EXPECT_TRUE(WaitUntil([&] { return CardColumns(lumo, "grid-1600") == 6; }, 20000))
      << "at 1600 pixels: " << CardColumns(lumo, "grid-1600") << " columns";
}

// The window comes back where it was left: moved and sized, then maximised, each kept
// over a restart (in the run's XDG state folder).
TEST_F(WindowUseTest, ThePlaceIsKeptBetweenRuns) {
  LumoSession lumo;
  ASSERT_TRUE(lumo.Start().empty());
  RunCommand({"xdotool", "windowsize", lumo.WindowId(), "1200", "800"});
  RunCommand({"xdotool", "windowmove", lumo.WindowId(), "100", "80"});
  auto placedAt = [&](int x, int y, int width, int height) {
    return WaitUntil(
        [&] {
          const WindowGeometry g = lumo.Geometry();
          return g.x == x && g.y == y && g.width == width && g.height == height;
        },
        10000);
  };
  ASSERT_TRUE(placedAt(100, 80, 1200, 800)) << "the window was not moved and sized";
  lumo.PressKey("ctrl+q");
  ASSERT_EQ(lumo.WaitForExit(15000), std::optional<int>(0));

  size_t mark = lumo.RequestCount();
  ASSERT_TRUE(lumo.Start().empty());
  EXPECT_TRUE(placedAt(100, 80, 1200, 800))
      << "restarted at " << lumo.Geometry().x << "," << lumo.Geometry().y << " "
      << lumo.Geometry().width << "x" << lumo.Geometry().height;

  // A window that has asked for its page is past start-up and answers its caption; a
  // click before that can be lost on a slow (sanitizer) run.
  ASSERT_TRUE(lumo.WaitForCatalogueQuery(mark, 30000)) << "no catalogue request";
  lumo.DoubleClickAt(300, 12);  // the caption: maximise
  ASSERT_TRUE(WaitUntil([&] { return lumo.Geometry().width > 1200; }, 10000));
  const WindowGeometry maximised = lumo.Geometry();
  lumo.PressKey("ctrl+q");
  ASSERT_EQ(lumo.WaitForExit(15000), std::optional<int>(0));

  mark = lumo.RequestCount();
  ASSERT_TRUE(lumo.Start().empty());
  EXPECT_TRUE(placedAt(maximised.x, maximised.y, maximised.width, maximised.height))
      << "not maximised again after the restart";
  ASSERT_TRUE(lumo.WaitForCatalogueQuery(mark, 30000)) << "no catalogue request";
  lumo.DoubleClickAt(300, 12);  // restore: to the bounds from before maximising
  EXPECT_TRUE(placedAt(100, 80, 1200, 800))
      << "restored to " << lumo.Geometry().x << "," << lumo.Geometry().y << " "
      << lumo.Geometry().width << "x" << lumo.Geometry().height;
  lumo.Shoot("restored-after-restart");
}

}  // namespace
}  // namespace lumo::e2e
