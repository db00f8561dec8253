// The paint manager's resource tables: fonts, images, draw descriptions, attribute
// lists, styles, colours, option groups and the DPI scaler.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/paint_manager_test_support.h"
#include "ui/base/gdi_fonts.h"

namespace Nimbo::testing {
namespace {

// Each test works on the ManagerTest window's manager, sometimes with a second CPaintManagerUI to
// show which entries reach every manager and which stay with one window. TearDown empties the
// font, image, style and default-attribute tables, passing true to each, before the base teardown,
// because several tests add entries that a fresh manager also sees. The colour test restores the
// shared values it changes itself. The DpiScale test stands alone and needs no window.
class ResourcesTest : public ManagerTest {
 protected:
  void TearDown() override {
    manager_->ClearFonts(true);
    manager_->ClearImages(true);
    manager_->ClearStyles(true);
    manager_->ClearDefaultAttributes(true);
    ManagerTest::TearDown();
  }
};

TEST_F(ResourcesTest, RegisteringAFontUnderAnIdReplacesTheOldOne) {
  HFONT first = manager_->RegisterFont(1, L"DejaVu Sans", 14, false, false, false, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(manager_->FontById(1), first);
  EXPECT_EQ(manager_->FontInfoById(1)->pixelSize, 14);
  HFONT second = manager_->RegisterFont(1, L"DejaVu Sans", 20, true, false, false, false);
  // Re-registering id 1 deletes the first handle, and the info for id 1 is the one reached through
  // the new handle.
  EXPECT_FALSE(IsFontObject(first)) << "the old handle is deleted";
  EXPECT_TRUE(IsFontObject(second));
  EXPECT_EQ(manager_->FontById(1), second);
  EXPECT_EQ(manager_->FontInfoById(1)->size, 20);
  EXPECT_EQ(manager_->FontInfoByHandle(second), manager_->FontInfoById(1));
}

TEST_F(ResourcesTest, FontLookupsFallBackToTheDefault) {
  const FontInfo* fallback = manager_->DefaultFontInfo();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->face, kDefaultFontFace);
  // Unknown ids, -1 included, and a handle the manager never made all give the default font info.
  EXPECT_EQ(manager_->FontInfoById(-1), fallback);
  EXPECT_EQ(manager_->FontInfoById(42), fallback);
  FontObject stranger;
  EXPECT_EQ(manager_->FontInfoByHandle(&stranger), fallback);
  EXPECT_EQ(manager_->FontById(42), manager_->FontById(-1));
}

TEST_F(ResourcesTest, WindowFontsComeBeforeSharedOnes) {
  // The last argument true makes id 3 visible to every manager, so a new CPaintManagerUI sees size
  // 11; registering id 3 again with false gives only this window size 13, which wins here while
  // other keeps 11.
  manager_->RegisterFont(3, L"DejaVu Sans", 11, false, false, false, true);
  EXPECT_EQ(manager_->FontInfoById(3)->size, 11);
  CPaintManagerUI other;
  EXPECT_EQ(other.FontInfoById(3)->size, 11) << "shared with every window";
  manager_->RegisterFont(3, L"DejaVu Sans", 13, false, false, false, false);
  EXPECT_EQ(manager_->FontInfoById(3)->size, 13);
  EXPECT_EQ(other.FontInfoById(3)->size, 11);
}

TEST_F(ResourcesTest, FindFontMatchesFaceSizeAndStyle) {
  HFONT bold = manager_->RegisterFont(5, L"DejaVu Sans", 12, true, false, false, false);
  // The bold flag must match and the face is compared case-sensitively, so a lower-case face finds
  // nothing.
  EXPECT_EQ(manager_->FindFont(L"DejaVu Sans", 12, true, false, false), bold);
  EXPECT_EQ(manager_->FindFont(L"DejaVu Sans", 12, false, false, false), nullptr);
  EXPECT_EQ(manager_->FindFont(L"dejavu sans", 12, true, false, false), nullptr);
}

TEST_F(ResourcesTest, BoldFontsHaveWeight700) {
  manager_->SetWindowDefaultFont(L"DejaVu Sans", 13, true, false, false, false);
  manager_->RegisterFont(2, L"DejaVu Sans", 13, true, false, false, false);
  for (const FontInfo* font : {manager_->DefaultFontInfo(), manager_->FontInfoById(2)}) {
    // 700 is Pango's bold weight; both the window default font and a registered font with bold set
    // get it.
    EXPECT_EQ(pango_font_description_get_weight(font->description.get()), 700);
    EXPECT_TRUE(font->bold);
  }
  EXPECT_EQ(manager_->DefaultFontInfo()->size, 13);
}

TEST_F(ResourcesTest, MarkupFontsStayValidWhileFurtherOnesAreMade) {
  // Markup text keeps the fonts of enclosing tags while it asks for the next one.
  const FontInfo* outer = manager_->FindOrRegisterFont(L"DejaVu Sans", 15, false, false, false);
  const FontInfo* inner = manager_->FindOrRegisterFont(L"DejaVu Sans", 17, true, false, false);
  const FontInfo* innermost = manager_->FindOrRegisterFont(L"DejaVu Sans", 19, false, true, false);
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(innermost, nullptr);
  EXPECT_EQ(outer->size, 15);  // read after it was replaced under the markup id
  EXPECT_EQ(inner->size, 17);
  EXPECT_TRUE(inner->bold);
  // Asking again for the same face, size and style returns the existing FontInfo rather than a new
  // one.
  EXPECT_EQ(manager_->FindOrRegisterFont(L"DejaVu Sans", 19, false, true, false), innermost);
}

TEST_F(ResourcesTest, FontFilesAreRegisteredForTheProcess) {
  // Relies on the system DejaVu font file being present; a missing path and an empty path both
  // fail.
  EXPECT_TRUE(manager_->LoadFontFile(L"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
  EXPECT_FALSE(manager_->LoadFontFile(L"/no/such/font.ttf"));
  EXPECT_FALSE(manager_->LoadFontFile(L""));
}

TEST_F(ResourcesTest, ImagesLoadOnceAndCanBeDropped) {
  const std::wstring png = L"" LUMO_SOURCE_DIR "/tests/fixtures/render/decode_2x2.png";
  const ImageInfo* image = manager_->ImageByNameOrLoad(png.c_str(), nullptr, 0, nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 2);
  // A second lookup of the same path returns the cached entry; after UnregisterImage the name
  // finds nothing, and unknown or empty names register nothing.
  EXPECT_EQ(manager_->ImageByNameOrLoad(png.c_str(), nullptr, 0, nullptr), image);
  manager_->UnregisterImage(png.c_str());
  EXPECT_EQ(manager_->ImageByName(png.c_str()), nullptr);
  EXPECT_EQ(manager_->RegisterImage(L"missing.png"), nullptr);
  EXPECT_EQ(manager_->RegisterImage(L""), nullptr);
}

TEST_F(ResourcesTest, WithATypeTheNameIsADecimalResourceId) {
  // With a type given the name must parse as a decimal resource id: 130 loads an image 2 pixels
  // wide, while IMG130 fails and leaves no table entry.
  const ImageInfo* image = manager_->RegisterImage(L"130", L"PNG");
  ASSERT_NE(image, nullptr) << "\"130\" finds resource id 130";
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->resType, L"PNG");
  EXPECT_EQ(manager_->RegisterImage(L"IMG130", L"PNG"), nullptr) << "not a number";
  EXPECT_EQ(manager_->ImageByName(L"IMG130"), nullptr);
}

TEST_F(ResourcesTest, KeptOriginalsFollowTheColourShift) {
  const std::wstring png = L"" LUMO_SOURCE_DIR "/tests/fixtures/render/decode_2x2.png";
  // The extra true sets useHsl on the image; the global shift still reads 180, 100, 100 and
  // IsHslUsed stays false, so the load does not switch the shift on.
  const ImageInfo* image = manager_->ImageByNameOrLoad(png.c_str(), nullptr, 0, true, nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->useHsl);
  short h = 0, s = 0, l = 0;
  CPaintManagerUI::GetHsl(&h, &s, &l);
  EXPECT_EQ(h, 180);
  EXPECT_EQ(s, 100);
  EXPECT_EQ(l, 100);
  EXPECT_FALSE(CPaintManagerUI::IsHslUsed());
}

TEST_F(ResourcesTest, DrawDescriptionsAreParsedOncePerText) {
  // Descriptions are cached by both texts: the same pair returns the same object, dropping the
  // second text gives a different one, and two empty texts give nullptr.
  const ImageDescription* first =
      manager_->DrawDescriptionFor(L"file='a.png' corner='1,2,3,4'", L"fade='10'");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->imageName, L"a.png");
  EXPECT_EQ(first->fade, 10);
  EXPECT_EQ(manager_->DrawDescriptionFor(L"file='a.png' corner='1,2,3,4'", L"fade='10'"), first);
  EXPECT_NE(manager_->DrawDescriptionFor(L"file='a.png' corner='1,2,3,4'", nullptr), first);
  EXPECT_EQ(manager_->DrawDescriptionFor(L"", L""), nullptr);
}

TEST_F(ResourcesTest, StylesKeepTheFirstDefinitionAndAttributeListsTheLast) {
  // A second AddStyle under the same name is ignored, whereas SetDefaultAttributes replaces the
  // earlier list; the entries added with true are still found through this manager.
  manager_->AddStyle(L"blue", L"bkcolor=\"#FF0000FF\"");
  manager_->AddStyle(L"blue", L"bkcolor=\"#FFFF0000\"");
  EXPECT_STREQ(manager_->StyleAttributes(L"blue"), L"bkcolor=\"#FF0000FF\"");
  manager_->AddStyle(L"shared", L"width=\"3\"", true);
  EXPECT_STREQ(manager_->StyleAttributes(L"shared"), L"width=\"3\"");
  EXPECT_EQ(manager_->StyleAttributes(L"none"), nullptr);

  manager_->SetDefaultAttributes(L"Button", L"height=\"20\"");
  manager_->SetDefaultAttributes(L"Button", L"height=\"24\"");
  EXPECT_STREQ(manager_->DefaultAttributes(L"Button"), L"height=\"24\"");
  manager_->SetDefaultAttributes(L"Label", L"width=\"9\"", true);
  EXPECT_STREQ(manager_->DefaultAttributes(L"Label"), L"width=\"9\"");
}

TEST_F(ResourcesTest, ForceSharedPutsEveryAdditionInTheSharedTables) {
  // While forcing is on, an AddStyle without the shared flag still reaches another manager;
  // forcing is turned off again at once so it affects only this call.
  manager_->SetForceSharedResources(true);
  manager_->AddStyle(L"forced", L"width=\"1\"");
  manager_->SetForceSharedResources(false);
  CPaintManagerUI other;
  EXPECT_STREQ(other.StyleAttributes(L"forced"), L"width=\"1\"");
}

TEST_F(ResourcesTest, SharedColoursReachOnlyWindowsWithoutTheirOwn) {
  struct Case {
    const char* name;
    DWORD (CPaintManagerUI::*get)() const;
    void (CPaintManagerUI::*set)(DWORD, bool);
    DWORD start;
  };
  const Case cases[] = {
      {"disabled", &CPaintManagerUI::DisabledColor, &CPaintManagerUI::SetDisabledColor, 0xFFA7A6AA},
      {"font", &CPaintManagerUI::FontColor, &CPaintManagerUI::SetFontColor, 0xFF000000},
      {"link", &CPaintManagerUI::LinkFontColor, &CPaintManagerUI::SetLinkFontColor, 0xFF0000FF},
      {"linkhover", &CPaintManagerUI::LinkHoverFontColor, &CPaintManagerUI::SetLinkHoverFontColor,
       0xFFD3215F},
      {"selected", &CPaintManagerUI::SelectedBkColor, &CPaintManagerUI::SetSelectedBkColor,
       0xFFBAE4FF},
  };
  // Each colour uses two fresh managers: own sets a value for itself alone, plain sets the shared
  // one and reads it back while own keeps its value; the shared value is then reset to its start
  // so other tests see the default.
  for (const Case& c : cases) {
    CPaintManagerUI own;
    CPaintManagerUI plain;
    EXPECT_EQ((plain.*c.get)(), c.start) << c.name;
    (own.*c.set)(0xFF111111, false);
    (plain.*c.set)(0xFF222222, true);
    EXPECT_EQ((plain.*c.get)(), 0xFF222222u) << c.name;
    EXPECT_EQ((own.*c.get)(), 0xFF111111u) << c.name << ": its own value stays";
    (plain.*c.set)(c.start, true);
  }
}

TEST_F(ResourcesTest, OptionGroupsHoldEachControlOnce) {
  EventProbe one, two;
  // The probes are locals never attached to a tree; adding the same control twice fails the second
  // time, and removing the last member deletes the group.
  EXPECT_TRUE(manager_->AddToOptionGroup(L"g", &one));
  EXPECT_FALSE(manager_->AddToOptionGroup(L"g", &one));
  EXPECT_TRUE(manager_->AddToOptionGroup(L"g", &two));
  ASSERT_NE(manager_->OptionGroup(L"g"), nullptr);
  EXPECT_EQ(manager_->OptionGroup(L"g")->Count(), 2);
  manager_->RemoveFromOptionGroup(L"g", &one);
  manager_->RemoveFromOptionGroup(L"g", &two);
  EXPECT_EQ(manager_->OptionGroup(L"g"), nullptr) << "an empty group goes";
}

TEST(DpiScaleTest, ScalesByTheModesPercentage) {
  DpiScale scale;
  EXPECT_EQ(scale.Percent(), 100);
  EXPECT_EQ(scale.Dpi(), 96);
  EXPECT_EQ(scale.Scale(37), 37);
  struct Case {
    DpiScale::Mode mode;
    int custom;
    int percent;
    int scaled;
    RECT rect;
  };
  const Case cases[] = {
      {DpiScale::Mode::None, 150, 100, 10, {1, 2, 11, 22}},
      {DpiScale::Mode::Custom, 150, 150, 15, {2, 3, 17, 33}},
      {DpiScale::Mode::System, 150, 100, 10, {1, 2, 11, 22}},
  };
  // Only Custom applies the custom percent: at 150, 10 becomes 15 and {1,2,11,22} becomes
  // {2,3,17,33}, 16.5 rounding to 17; None and System both read 100 here.
  for (const Case& c : cases) {
    DpiScale s;
    s.SetCustomPercent(c.custom);
    s.SetMode(c.mode);
    EXPECT_EQ(s.Percent(), c.percent);
    EXPECT_EQ(s.Scale(10), c.scaled);
    EXPECT_EQ(s.ScaleRect(RECT{1, 2, 11, 22}), c.rect);
  }
  // 7*3/2 is 10.5 and rounds to 11, -10.5 rounds to -11, and a zero divisor gives -1.
  EXPECT_EQ(MulDiv(7, 3, 2), 11);
  EXPECT_EQ(MulDiv(-7, 3, 2), -11);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

}  // namespace
}  // namespace Nimbo::testing
