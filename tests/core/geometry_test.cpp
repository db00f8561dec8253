/*
 * Checks rectangle arithmetic, the zeroing of default rectangles, sizes and points, and their
 * conversions to and from the platform RECT, SIZE and POINT records.
 */
#include "ui/core/geometry.h"

#include <gtest/gtest.h>

namespace Nimbo {
namespace {

TEST(Geometry, RectOperations) {
  CUIRect r(10, 20, 50, 80);
  EXPECT_EQ(r.Width(), 40);
  EXPECT_EQ(r.Height(), 60);

  r.Offset(5, -5);
  EXPECT_EQ(r, CUIRect(15, 15, 55, 75));
  // Deflate(5, 10) moves each side inwards, 5 horizontally and 10 vertically: 15..55 becomes
  // 20..50 and 15..75 becomes 25..65.
  r.Deflate(5, 10);
  EXPECT_EQ(r, CUIRect(20, 25, 50, 65));
  r.MoveToOrigin();
  EXPECT_EQ(r, CUIRect(0, 0, 30, 40));
  r.UnionWith(CUIRect(-5, 10, 20, 50));
  EXPECT_EQ(r, CUIRect(-5, 0, 30, 50));
  // An empty rectangle still pulls the union towards itself.
  r.UnionWith(CUIRect(100, 100, 100, 100));
  EXPECT_EQ(r, CUIRect(-5, 0, 100, 100));
}

TEST(Geometry, ZeroedByDefaultAndPlatformRecordsConvert) {
  EXPECT_EQ(CUIRect(), CUIRect(0, 0, 0, 0));
  EXPECT_EQ(CUISize(), CUISize(0, 0));
  EXPECT_EQ(CUIPoint(), CUIPoint(0, 0));

  RECT platform{1, 2, 3, 4};
  CUIRect rect = platform;
  EXPECT_EQ(rect.Width(), 2);
  RECT& back = rect;
  EXPECT_EQ(back.bottom, 4);
  SIZE size = CUISize(7, 8);
  EXPECT_EQ(size.cy, 8);
  POINT point = CUIPoint(-1, 9);
  EXPECT_EQ(CUIPoint(point), CUIPoint(-1, 9));
}

}  // namespace
}  // namespace Nimbo
