// The real lumo on screens of 100, 150 and 200 %: each on a desktop of its own, large
// enough for the window at 200 %, the scale given the ways a desktop gives it (Xft.dpi for
// 150 %, GDK_SCALE for 200 %). The title bar's height and the search box's width are
// measured in the screenshot, and the page's zoom shows in its grid: four columns at
// every scale, as the page sees the same width in its own pixels. At 200 % the window
// buttons show their pictures made for 2×.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/e2e/lumo_session.h"
#include "tests/e2e/private_desktop.h"
#include "tests/e2e/product_grid.h"

namespace lumo::e2e {
namespace {

constexpr uint32_t kTitleBarOrange = 0xFF5000;
// The skin's lengths at 100 %.
constexpr int kWindowWidth = 1010;
constexpr int kTitleBarHeight = 50;
constexpr int kSearchBoxWidth = 256;
constexpr int kWindowButtonsWidth = 125;
constexpr int kWindowButtonHeight = 20;

int Scaled(int length, double scale) {
  return static_cast<int>(std::lround(length * scale));
}

// The orange rows from the window's top edge, down a column left of the product name.
int TitleBarHeight(const Screenshot& shot, const WindowGeometry& at, double scale) {
  const int x = at.x + Scaled(4, scale);
  int height = 0;
  while (height < at.height && shot.Pixel(x, at.y + height) == kTitleBarOrange)
    ++height;
  return height;
}

// The search box is the only thing in the middle half of the title bar that is not the
// bar's orange: its width runs from the first such column to the last.
int SearchBoxWidth(const Screenshot& shot, const WindowGeometry& at, int titleBarHeight) {
  int first = -1;
  int last = -1;
  for (int x = at.x + at.width / 4; x < at.x + at.width * 3 / 4; ++x) {
    for (int y = at.y + 1; y < at.y + titleBarHeight - 1; ++y) {
      if (shot.Pixel(x, y) == kTitleBarOrange) continue;
      if (first < 0) first = x;
      last = x;
      break;
    }
  }
  return first < 0 ? 0 : last - first + 1;
}

class HiDpiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "no X display (run under with-desktop.sh)";
  }
};

TEST_F(HiDpiTest, TheWindowIsDrawnAtTheScreensScale) {
  struct Case {
    const char* name;
    double scale;
    const char* xftDpi;    // an X resource, as desktops set for fractional scales
    const char* gdkScale;  // the toolkit's whole-number window scale
  };
  const Case cases[] = {
      {"scale-100", 1.0, nullptr, nullptr},
      {"scale-150", 1.5, "144", nullptr},
      {"scale-200", 2.0, nullptr, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Room for the window at 200 % (2020 × 1480) and its shadow.
    PrivateDesktop desktop(2200, 1600);
    ASSERT_TRUE(desktop.Error().empty()) << desktop.Error();
    if (c.xftDpi != nullptr) {
      ASSERT_TRUE(desktop.MergeResources(std::string("Xft.dpi: ") + c.xftDpi + "\n"));
    }
    test_support::ScopedEnvironmentVariable gdkScale("GDK_SCALE", c.gdkScale);
    LumoSession lumo;
    const std::string error = lumo.Start();
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_TRUE(lumo.WaitForCatalogueQuery(0, 60000)) << "no catalogue request";

    // The page's cards are in once the grid shows; at 200 % without the page's zoom it
    // would show eight columns.
    EXPECT_TRUE(WaitUntil([&] { return CardColumns(lumo, c.name, c.scale) == 4; }, 60000))
        << CardColumns(lumo, c.name, c.scale) << " columns";

    const WindowGeometry at = lumo.Geometry();
    EXPECT_NEAR(at.width, Scaled(kWindowWidth, c.scale), 1);
    const Screenshot shot = lumo.Shoot(c.name);
    ASSERT_FALSE(shot.IsEmpty());
    const int titleBar = TitleBarHeight(shot, at, c.scale);
    EXPECT_NEAR(titleBar, Scaled(kTitleBarHeight, c.scale), 1);
    EXPECT_NEAR(SearchBoxWidth(shot, at, titleBar), Scaled(kSearchBoxWidth, c.scale), 2);
    if (c.scale == 2.0) {
      // The window buttons' pictures made for 2× are drawn pixel for pixel: their white
      // glyphs keep pure white pixels, which a stretched picture blurs away.
      const Box buttons{at.x + at.width - Scaled(kWindowButtonsWidth, c.scale), at.y,
                        at.x + at.width, at.y + Scaled(kWindowButtonHeight, c.scale)};
      EXPECT_GT(shot.PixelsOf(buttons, 0xFFFFFF), 0) << "the window buttons are blurred";
    }
  }
}

}  // namespace
}  // namespace lumo::e2e
