// A render font record owns a font object that describes it, so font tables can be
// searched by handle and native children can be given the same font.
#include <gtest/gtest.h>

#include "ui/render/font_info.h"

namespace Nimbo {
namespace {

TEST(FontHandle, DescribesTheRecordAndGoesWithIt) {
  auto font = FontInfo::Create(L"DejaVu Sans", 14, true, true, true, 18);
  ASSERT_NE(font, nullptr);
  HFONT handle = font->handle.get();
  ASSERT_TRUE(IsFontObject(handle));
  LOGFONTW logFont;
  ASSERT_NE(GetObjectW(handle, sizeof(logFont), &logFont), 0);
  EXPECT_STREQ(logFont.lfFaceName, L"DejaVu Sans");
  EXPECT_EQ(logFont.lfHeight, -18);
  EXPECT_EQ(logFont.lfWeight, FW_BOLD);
  EXPECT_EQ(logFont.lfItalic, 1);
  EXPECT_EQ(logFont.lfUnderline, 1);
  EXPECT_EQ(handle->pangoDescription, "DejaVu Sans, Bold Italic 18px");

  auto other = FontInfo::Create(L"DejaVu Sans", 14, true, true, true, 18);
  EXPECT_NE(other->handle.get(), handle);  // every record has its own
  font.reset();
  EXPECT_FALSE(IsFontObject(handle));
}

TEST(FontHandle, TheDefaultFaceIsNamedInTheHandle) {
  auto font = FontInfo::Create(nullptr, 0, false, false, false);
  LOGFONTW logFont;
  ASSERT_NE(GetObjectW(font->handle.get(), sizeof(logFont), &logFont), 0);
  EXPECT_STREQ(logFont.lfFaceName, kDefaultFontFace);
  EXPECT_EQ(logFont.lfHeight, -kDefaultFontSize);
  EXPECT_EQ(logFont.lfWeight, FW_NORMAL);
}

}  // namespace
}  // namespace Nimbo
