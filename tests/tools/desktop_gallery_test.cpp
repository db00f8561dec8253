// nimbo-gallery itself on a real X desktop: it opens its skinned window with the title
// bar drawn, and its close button ends it with exit code 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/platform/gtk/desktop_fixture.h"

namespace Nimbo::testing {
namespace {

using DesktopGallery = DesktopTest;

TEST_F(DesktopGallery, OpensDrawnAndClosesByItsButton) {
  ChildProcess gallery = Start({LUMO_GALLERY_PROGRAM});
  const std::string window = WaitForVisible(L"Nimbo gallery");
  ASSERT_FALSE(window.empty());
  const CommandResult geometry = Run({"xdotool", "getwindowgeometry", "--shell", window});
  int x = 0;
  int y = 0;
  ASSERT_EQ(std::sscanf(geometry.output.c_str(), "WINDOW=%*d X=%d Y=%d", &x, &y), 2)
      << geometry.output;
  // The title bar's colour, beside the title text.
  EXPECT_TRUE(WaitForScreenPixel(x + 300, y + 6, 0x2B3F54));
  const std::string closeX = std::to_string(x + 780 - 18);
  const std::string closeY = std::to_string(y + 18);
  ASSERT_EQ(Run({"xdotool", "mousemove", closeX, closeY, "click", "1"}).exitCode, 0);
  const CommandResult ended = Finish(gallery, 20000);
  EXPECT_TRUE(ended.finished);
  EXPECT_EQ(ended.exitCode, 0);
}

}  // namespace
}  // namespace Nimbo::testing
