// Font objects (LOGFONT, Pango descriptions, deletion, selection into a canvas) and
// private font files. The program runs with a fontconfig configuration that knows no
// installed fonts, so a family is usable only once a test has registered its file.
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "ui/base/gdi_fonts.h"
#include "ui/base/text_encoding.h"
#include "ui/platform/private_fonts.h"

namespace Nimbo::testing {
namespace {

// Private font copies go to a scratch folder the test can look into.
test_support::TempFolder scratch;
// Runs during static initialization, before any test, so fontconfig and Pango read these variables
// on first use; scratch is defined above and is built first. TMPDIR makes private font copies land
// in the scratch folder, where PrivateCopies counts them.
const bool kEnvironment = [] {
  setenv("FONTCONFIG_FILE", LUMO_SOURCE_DIR "/tests/fixtures/fonts/no-system-fonts.conf", 1);
  setenv("TMPDIR", scratch.Root().c_str(), 1);
  return true;
}();

// SetUp skips the private font tests when this file is not installed.
constexpr const char* kMonoFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

std::string Description(HFONT font) {
  // A null font gives an empty description, so a failed creation shows up as a mismatch rather
  // than a crash.
  return font ? font->pangoDescription : std::string();
}

// A negative height is a pixel size, and a positive one is read as the same size; an empty face
// falls back to Noto Sans CJK SC at 12px, and weight 350 maps to Light.
TEST(GdiFonts, LogFontsBecomePangoDescriptions) {
  const struct {
    const wchar_t* face;
    LONG height;
    LONG weight;
    BYTE italic;
    const char* description;
  } cases[] = {
      {L"DejaVu Sans", -14, FW_BOLD, 0, "DejaVu Sans, Bold 14px"},
      // A face ending in a style word stays one family.
      {L"DejaVu Sans Condensed", -11, FW_NORMAL, 1, "DejaVu Sans Condensed, Italic 11px"},
      {L"", 0, FW_DONTCARE, 0, "Noto Sans CJK SC, 12px"},
      {L"Noto Sans CJK SC", 16, FW_SEMIBOLD, 0, "Noto Sans CJK SC, Semi-Bold 16px"},
      {L"Noto Sans CJK SC", -9, 350, 0, "Noto Sans CJK SC, Light 9px"},
  };
  for (const auto& c : cases) {
    LOGFONTW logFont;
    // At most LF_FACESIZE - 1 characters are copied, leaving room for the terminator.
    wcsncpy(logFont.lfFaceName, c.face, LF_FACESIZE - 1);
    logFont.lfHeight = c.height;
    logFont.lfWeight = c.weight;
    logFont.lfItalic = c.italic;
    UniqueFont font(CreateFontIndirectW(&logFont));
    EXPECT_EQ(Description(font.get()), c.description);
    // Pango reads the description back as the same family, size and slant.
    UniqueFont back(CreateFontFromDescription(c.description));
    LOGFONTW read;
    ASSERT_NE(GetObjectW(back.get(), sizeof(read), &read), 0);
    EXPECT_STREQ(read.lfFaceName, *c.face ? c.face : L"Noto Sans CJK SC") << c.description;
    // Heights always come back negative, and height 0 comes back as the default -12.
    EXPECT_EQ(read.lfHeight, c.height == 0 ? -12 : -std::abs(c.height)) << c.description;
    EXPECT_EQ(read.lfItalic, c.italic) << c.description;
  }
  // A null LOGFONT makes no font.
  EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
}

TEST(GdiFonts, DescriptionsBecomeLogFonts) {
  UniqueFont font(CreateFontFromDescription("DejaVu Sans Mono Bold Italic 10"));
  ASSERT_NE(font, nullptr);
  LOGFONTW logFont;
  ASSERT_EQ(GetObjectW(font.get(), sizeof(logFont), &logFont), int(sizeof(LOGFONTW)));
  EXPECT_STREQ(logFont.lfFaceName, L"DejaVu Sans Mono");
  // 10 points × 96 / 72 ≈ 13.3 pixels, stored as -13.
  EXPECT_EQ(logFont.lfHeight, -13);  // 10 points at 96 DPI
  EXPECT_EQ(logFont.lfWeight, FW_BOLD);
  EXPECT_EQ(logFont.lfItalic, 1);
  // A buffer smaller than a LOGFONTW gets nothing and the call returns 0.
  EXPECT_EQ(GetObjectW(font.get(), sizeof(logFont) - 1, &logFont), 0);
  EXPECT_EQ(CreateFontFromDescription(""), nullptr);
}

// The 40-character face is cut to 31 characters, leaving room for the terminator; the flags here
// give bold and underline but not italic.
TEST(GdiFonts, TheLogFontOfRegisteredFontsCutsLongFaces) {
  const std::wstring longFace(40, L'x');
  const LOGFONTW logFont = MakeLogFont(longFace, 14, true, true, false);
  EXPECT_EQ(std::wstring(logFont.lfFaceName), std::wstring(31, L'x'));
  EXPECT_EQ(logFont.lfHeight, -14);
  EXPECT_EQ(logFont.lfWeight, FW_BOLD);
  EXPECT_EQ(logFont.lfUnderline, 1);
  EXPECT_EQ(logFont.lfItalic, 0);
  EXPECT_EQ(logFont.lfCharSet, DEFAULT_CHARSET);
}

// A font can be deleted once; a second delete, the stock font, null and a FontObject not made by
// CreateFontIndirectW all return 0 and are left alone.
TEST(GdiFonts, DeletingRefusesStockUnknownAndDeletedFonts) {
  LOGFONTW logFont = MakeLogFont(L"DejaVu Sans", 12, false, false, false);
  HFONT font = CreateFontIndirectW(&logFont);
  EXPECT_TRUE(IsFontObject(font));
  EXPECT_EQ(DeleteObject(font), 1);
  EXPECT_FALSE(IsFontObject(font));
  EXPECT_EQ(DeleteObject(font), 0);  // a second delete must not free it again
  HFONT stock = GetStockFont(DEFAULT_GUI_FONT);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(DeleteObject(stock), 0);
  EXPECT_TRUE(IsFontObject(stock));
  EXPECT_EQ(Description(stock), "Noto Sans CJK SC, 12px");
  EXPECT_EQ(GetStockFont(0), nullptr);
  EXPECT_EQ(DeleteObject(static_cast<HFONT>(nullptr)), 0);
  FontObject foreign{"Foreign 12px", LOGFONTW{}};
  EXPECT_EQ(DeleteObject(&foreign), 0);
}

// A new canvas starts with the stock font; each SelectObject returns the font it replaced, and a
// null canvas or null font returns null.
TEST(GdiFonts, SelectingIntoACanvasAnswersThePreviousFont) {
  auto canvas = Canvas::CreateOffscreen(10, 10);
  ASSERT_NE(canvas, nullptr);
  HFONT stock = GetStockFont(DEFAULT_GUI_FONT);
  EXPECT_EQ(GetCurrentFont(canvas.get()), stock);
  LOGFONTW logFont = MakeLogFont(L"DejaVu Sans", 20, false, false, false);
  UniqueFont font(CreateFontIndirectW(&logFont));
  EXPECT_EQ(SelectObject(canvas.get(), font.get()), stock);
  EXPECT_EQ(GetCurrentFont(canvas.get()), font.get());
  EXPECT_EQ(SelectObject(canvas.get(), stock), font.get());
  EXPECT_EQ(SelectObject(nullptr, stock), nullptr);
  EXPECT_EQ(SelectObject(canvas.get(), nullptr), nullptr);
}

class PrivateFontTest : public ::testing::Test {
 protected:
  // The whole file is read into bytes_ for the memory registrations.
  void SetUp() override {
    std::ifstream file(kMonoFile, std::ios::binary);
    if (!file) GTEST_SKIP() << kMonoFile << " is missing (fonts-dejavu-core)";
    bytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  // Whether Pango, as the render engine uses it, knows the family.
  static bool PangoKnows(const char* family) {
    // The family objects belong to the font map, so only the array is freed with g_free.
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    bool found = false;
    for (int i = 0; i < count; ++i)
      found = found || std::string(pango_font_family_get_name(families[i])) == family;
    g_free(families);
    return found;
  }

  // The family of the font Pango picks for a description.
  static std::string LoadedFamily(const char* description) {
    // Pango may substitute another family when the one asked for is missing, so comparing the
    // family name of the loaded font shows whether the registered one was used; no font gives an
    // empty string.
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    PangoFontDescription* wanted = pango_font_description_from_string(description);
    PangoFont* font = pango_context_load_font(context, wanted);
    std::string family;
    if (font) {
      PangoFontDescription* got = pango_font_describe(font);
      family = pango_font_description_get_family(got) ? pango_font_description_get_family(got) : "";
      pango_font_description_free(got);
      g_object_unref(font);
    }
    pango_font_description_free(wanted);
    g_object_unref(context);
    return family;
  }

  // Files in the private font folders under the scratch folder.
  static int PrivateCopies() {
    // Counts regular files under the scratch folder; TMPDIR points private copies there, so this
    // is the number of copies still on disk.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.Root())) {
      if (entry.is_regular_file()) ++files;
    }
    return files;
  }

  std::string bytes_;
};

TEST_F(PrivateFontTest, FontDataMakesItsFamilyUsableUntilRemoved) {
  // fontconfig starts with no fonts, so the family is unknown until it is registered.
  ASSERT_FALSE(PangoKnows("DejaVu Sans Mono"));
  DWORD faces = 0;
  HFONTRESOURCE font = AddFontMemResourceEx(bytes_.data(), DWORD(bytes_.size()), nullptr, &faces);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(faces, 1u);
  EXPECT_EQ(FontResourceFamilies(font), std::vector<std::wstring>{L"DejaVu Sans Mono"});
  EXPECT_TRUE(PangoKnows("DejaVu Sans Mono"));
  EXPECT_EQ(LoadedFamily("DejaVu Sans Mono 12px"), "DejaVu Sans Mono");
  // Overwriting the caller's bytes after registration does not stop the family from loading.
  bytes_.assign(bytes_.size(), '\0');  // the registration keeps its own copy
  EXPECT_EQ(LoadedFamily("DejaVu Sans Mono 14px"), "DejaVu Sans Mono");

  // Removal returns 1, deletes the private copy and unregisters the family; a second removal of
  // the same handle returns 0 and yields no families.
  EXPECT_EQ(RemoveFontMemResourceEx(font), 1);
  EXPECT_FALSE(PangoKnows("DejaVu Sans Mono"));
  EXPECT_EQ(PrivateCopies(), 0);
  EXPECT_EQ(RemoveFontMemResourceEx(font), 0);
  EXPECT_TRUE(FontResourceFamilies(font).empty());
}

TEST_F(PrivateFontTest, DataThatIsNoFontFailsCleanly) {
  const std::string garbage = "this is not a font";
  const std::string truncated = bytes_.substr(0, 200);
  for (const std::string* data : {&garbage, &truncated}) {
    // faces starts at 7 to show that a failed registration still writes 0 to it.
    DWORD faces = 7;
    EXPECT_EQ(AddFontMemResourceEx(data->data(), DWORD(data->size()), nullptr, &faces), nullptr);
    EXPECT_EQ(faces, 0u);
  }
  // Null data and zero length fail as well, with no face count asked for.
  EXPECT_EQ(AddFontMemResourceEx(nullptr, 10, nullptr, nullptr), nullptr);
  EXPECT_EQ(AddFontMemResourceEx(bytes_.data(), 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(PrivateCopies(), 0);
  EXPECT_EQ(RemoveFontMemResourceEx(nullptr), 0);
  EXPECT_FALSE(PangoKnows("DejaVu Sans Mono"));
}

TEST_F(PrivateFontTest, FontFilesRegisterInPlace) {
  const std::wstring path = L"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  EXPECT_EQ(AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr), 1);
  // Registering the same path twice returns 0 the second time, and one removal then unregisters
  // it.
  EXPECT_EQ(AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr), 0);  // already there
  EXPECT_EQ(LoadedFamily("DejaVu Sans Mono 12px"), "DejaVu Sans Mono");
  EXPECT_EQ(RemoveFontResourceExW(path.c_str(), FR_PRIVATE, nullptr), 1);
  EXPECT_EQ(RemoveFontResourceExW(path.c_str(), FR_PRIVATE, nullptr), 0);
  EXPECT_FALSE(PangoKnows("DejaVu Sans Mono"));

  test_support::TempFolder folder;
  folder.Write("bad.ttf", "not a font either");
  // A file that is not a font, a path that does not exist and an empty path all return 0.
  EXPECT_EQ(AddFontResourceExW(Utf8ToWide(folder.NativePath("bad.ttf")).c_str(), 0, nullptr), 0);
  EXPECT_EQ(AddFontResourceExW(L"/nonexistent/font.ttf", 0, nullptr), 0);
  EXPECT_EQ(AddFontResourceExW(L"", 0, nullptr), 0);
}

TEST_F(PrivateFontTest, RemovingOneRegistrationKeepsTheOthers) {
  // The same bytes registered twice give two separate handles, each with its own private copy.
  HFONTRESOURCE first = AddFontMemResourceEx(bytes_.data(), DWORD(bytes_.size()), nullptr, nullptr);
  HFONTRESOURCE second =
      AddFontMemResourceEx(bytes_.data(), DWORD(bytes_.size()), nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Removing the first handle leaves the family known and one copy on disk; only the second
  // removal unregisters it.
  EXPECT_EQ(RemoveFontMemResourceEx(first), 1);
  EXPECT_TRUE(PangoKnows("DejaVu Sans Mono"));
  EXPECT_EQ(PrivateCopies(), 1);
  EXPECT_EQ(RemoveFontMemResourceEx(second), 1);
  EXPECT_FALSE(PangoKnows("DejaVu Sans Mono"));
}

}  // namespace
}  // namespace Nimbo::testing
