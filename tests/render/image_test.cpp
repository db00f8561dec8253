// Decoding skin images and parsing image descriptions.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <minizip/zip.h>

#include "tests/render/render_test_support.h"
#include "tests/support/temp_folder.h"
#include "ui/core/resource_index.h"
#include "ui/core/resource_settings.h"

namespace Nimbo {
namespace {

using testing::EncodePng;
using testing::Rgba;

// Reads one 0xAARRGGBB word of the decoded bitmap after flushing it, stepping rows by the surface
// stride.
uint32_t PixelOf(const ImageInfo& image, int x, int y) {
  cairo_surface_flush(image.bitmap.get());
  const auto* rows = cairo_image_surface_get_data(image.bitmap.get());
  const int stride = cairo_image_surface_get_stride(image.bitmap.get());
  return reinterpret_cast<const uint32_t*>(rows + y * stride)[x];
}

// Encodes the pixels as a one-row PNG as wide as the list and decodes it with the given mask
// colour.
std::unique_ptr<ImageInfo> DecodePixels(const std::vector<Rgba>& pixels, DWORD mask = 0) {
  const std::vector<unsigned char> png = EncodePng(static_cast<int>(pixels.size()), 1, pixels);
  return ImageInfo::Decode(png.data(), png.size(), mask);
}

TEST(ImageDecoding, PremultipliesWithIntegerDivision) {
  auto image = DecodePixels({{0x80, 0x40, 0x20, 0x80}, {1, 2, 3, 255}, {200, 100, 50, 0}});
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 1);
  // Channels are premultiplied with truncating division: 0x80 × 0x80 / 255 = 64.25 gives 0x40,
  // 0x40 × 0x80 / 255 gives 0x20, and 0x20 × 0x80 / 255 gives 0x10. Alpha 0 zeroes the whole
  // pixel.
  EXPECT_EQ(PixelOf(*image, 0, 0), 0x80402010u);
  EXPECT_EQ(PixelOf(*image, 1, 0), 0xFF010203u);
  EXPECT_EQ(PixelOf(*image, 2, 0), 0x00000000u);
  // One pixel below full alpha is enough to mark the image as having alpha.
  EXPECT_TRUE(image->hasAlpha);
}

TEST(ImageDecoding, OpaqueImageHasNoAlpha) {
  auto image = DecodePixels({{10, 20, 30, 255}, {255, 255, 255, 255}});
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->hasAlpha);
  EXPECT_EQ(PixelOf(*image, 0, 0), 0xFF0A141Eu);
}

TEST(ImageDecoding, MaskColourBecomesTransparent) {
  // The mask is compared with the whole pixel. Red 255, blue 254 survives, while the exact magenta
  // turns into transparent zero, which also sets hasAlpha.
  auto image = DecodePixels({{255, 0, 255, 255}, {255, 0, 254, 255}}, 0xFFFF00FF);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(PixelOf(*image, 0, 0), 0u);
  EXPECT_EQ(PixelOf(*image, 1, 0), 0xFFFF00FEu);
  EXPECT_TRUE(image->hasAlpha);
}

TEST(ImageDecoding, MaskMatchesThePremultipliedValue) {
  // The half-transparent magenta premultiplies to 255 × 128 / 255 = 128, i.e. 0x80800080, and that
  // premultiplied value is what the mask must equal.
  auto image = DecodePixels({{255, 0, 255, 128}}, 0x80800080);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(PixelOf(*image, 0, 0), 0u);
}

TEST(ImageDecoding, BytesThatAreNoImageGiveNothing) {
  const unsigned char garbage[] = "not an image at all";
  // sizeof counts the literal's terminating zero. A zero size, and a null pointer with a non-zero
  // size, each give nothing as well.
  EXPECT_EQ(ImageInfo::Decode(garbage, sizeof garbage, 0), nullptr);
  EXPECT_EQ(ImageInfo::Decode(garbage, 0, 0), nullptr);
  EXPECT_EQ(ImageInfo::Decode(nullptr, 10, 0), nullptr);
  std::vector<unsigned char> truncated = EncodePng(4, 4, std::vector<Rgba>(16, {1, 2, 3, 4}));
  // Half of a valid PNG is refused rather than decoded in part.
  truncated.resize(truncated.size() / 2);
  EXPECT_EQ(ImageInfo::Decode(truncated.data(), truncated.size(), 0), nullptr);
}

TEST(ImageDecoding, ReadsBmp) {
  // A 1 × 1 24-bit bottom-up bitmap holding blue 0x33, green 0x22, red 0x11.
  const unsigned char bmp[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0,    54,   0,    0, 0,  40,
                               0,   0,   0,  1, 0, 0, 0, 1, 0, 0,    0,    1,    0, 24, 0,
                               0,   0,   0,  0, 4, 0, 0, 0, 0, 0,    0,    0,    0, 0,  0,
                               0,   0,   0,  0, 0, 0, 0, 0, 0, 0x33, 0x22, 0x11, 0};
  auto image = ImageInfo::Decode(bmp, sizeof bmp, 0);
  ASSERT_NE(image, nullptr);
  // A 24-bit bitmap has no alpha channel, so the pixel comes back fully opaque.
  EXPECT_EQ(PixelOf(*image, 0, 0), 0xFF112233u);
}

// Loads through the skin settings; restores them afterwards.
class ImageLoading : public ::testing::Test {
 protected:
  static constexpr const char* kFixture = LUMO_SOURCE_DIR "/tests/fixtures/render/decode_2x2.png";

  // ResourceSettings is a process-wide singleton. SetUp points its skin folder at a scratch copy
  // of the fixture named dot.png, and TearDown clears it so that other tests do not see it.
  void SetUp() override {
    std::filesystem::create_directories(folder_ / "skin");
    std::filesystem::copy_file(kFixture, folder_ / "skin" / "dot.png");
    ResourceSettings::Instance().SetSkinFolder((folder_ / "skin").wstring().c_str());
  }
  void TearDown() override { ResourceSettings::Instance().SetSkinFolder(L""); }

  static void ExpectFixturePixels(const ImageInfo* image) {
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(PixelOf(*image, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelOf(*image, 1, 0), 0xFF00FF00u);
    EXPECT_EQ(PixelOf(*image, 0, 1), 0xFF0000FFu);
    // The fourth pixel is half transparent, which is why hasAlpha must be true.
    EXPECT_EQ(PixelOf(*image, 1, 1), 0x80808080u);
    EXPECT_TRUE(image->hasAlpha);
  }

  test_support::TempFolder scratch_;
  // Initialised from scratch_, which is declared above it and so is constructed first. Swapping
  // the two declarations would call Root() on an object not yet built.
  const std::filesystem::path folder_ = scratch_.Root();
};

TEST_F(ImageLoading, FromTheSkinFolder) {
  ExpectFixturePixels(CRenderer::DecodeImage(L"dot.png", nullptr, 0).get());
}

TEST_F(ImageLoading, FromTheSkinZipIgnoringCaseAndBackslashes) {
  std::ifstream fixture(kFixture, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(fixture)), {});
  const std::string zipPath = (folder_ / "skin" / "skin.zip").string();
  // The zip is written into the skin folder, and SetSkinZipFile is given a name relative to it.
  // The entry is stored as "Images/Dot.png", so looking up "images\\dot.png" exercises case and
  // separator folding.
  zipFile zip = zipOpen(zipPath.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  ASSERT_EQ(zipOpenNewFileInZip(zip, "Images/Dot.png", nullptr, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, Z_DEFAULT_COMPRESSION),
            ZIP_OK);
  zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
  zipCloseFileInZip(zip);
  zipClose(zip, nullptr);

  ResourceSettings::Instance().SetSkinZipFile(L"skin.zip", false);
  auto image = CRenderer::DecodeImage(L"images\\dot.png", nullptr, 0);
  // Cleared before checking, because ExpectFixturePixels asserts, and an early return would
  // otherwise leave the zip set for later tests.
  ResourceSettings::Instance().SetSkinZipFile(L"", false);
  ExpectFixturePixels(image.get());
}

TEST_F(ImageLoading, AnImageIdOfTheIndexNamesItsPath) {
  // The index maps the id to dot.png, which then resolves through the skin folder set in SetUp.
  // ResourceIndex is process-wide state, like the settings.
  ASSERT_TRUE(ResourceIndex::Instance().LoadIndex(
      L"<Res><Image id=\"render_test_dot\" path=\"dot.png\"/></Res>"));
  ExpectFixturePixels(CRenderer::DecodeImage(L"render_test_dot", nullptr, 0).get());
}

TEST_F(ImageLoading, FallsBackToAPlainPath) {
  // Prefixing L"" to the macro's narrow literal makes the whole concatenation a wide string.
  ExpectFixturePixels(CRenderer::DecodeImage(
                          L"" LUMO_SOURCE_DIR "/tests/fixtures/render/decode_2x2.png", nullptr, 0)
                          .get());
}

TEST_F(ImageLoading, FromModuleResourcesByNameAndById) {
  // A non-null second argument names a resource type, so both lookups go to resources embedded in
  // the module: one named RENDER_DOT and one with id 301, both of type PNG.
  ExpectFixturePixels(CRenderer::DecodeImage(L"RENDER_DOT", L"PNG", 0).get());
  ExpectFixturePixels(CRenderer::DecodeImageById(301, L"PNG", 0).get());
}

TEST_F(ImageLoading, MissingImagesGiveNothing) {
  // An unknown file, an empty name, and unknown resource names or ids all give a null pointer.
  EXPECT_EQ(CRenderer::DecodeImage(L"absent.png", nullptr, 0), nullptr);
  EXPECT_EQ(CRenderer::DecodeImage(L"", nullptr, 0), nullptr);
  EXPECT_EQ(CRenderer::DecodeImage(L"ABSENT", L"PNG", 0), nullptr);
  EXPECT_EQ(CRenderer::DecodeImageById(999, L"PNG", 0), nullptr);
}

// A description, its modifier and what the record must hold; unnamed fields keep their
// defaults.
struct DescriptionCase {
  const char* name;
  const UIChar* description;
  // Defaults describe the record left by a description without those keys; imageName defaults to
  // a.png, the file most cases name.
  const UIChar* modifier = nullptr;
  const UIChar* imageName = L"a.png";
  RECT dest{}, source{}, corner{};
  DWORD mask = 0;
  BYTE fade = 255;
  bool hole = false, xtiled = false, ytiled = false;
};

class ImageDescriptionParsing : public ::testing::TestWithParam<DescriptionCase> {};

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_P(ImageDescriptionParsing, FillsTheRecord) {
  const DescriptionCase& c = GetParam();
  ImageDescription record;
  // A fade of 7 before parsing shows that the expected 255 comes from the parse starting afresh,
  // not from the record's own default.
  record.fade = 7;  // parsing starts from a fresh record
  CRenderer::ParseImageDescription(record, c.description, c.modifier);
  EXPECT_EQ(record.description, c.description);
  EXPECT_EQ(record.modifier, c.modifier);
  EXPECT_EQ(record.imageName, c.imageName);
  EXPECT_TRUE(SameRect(record.dest, c.dest));
  EXPECT_TRUE(SameRect(record.source, c.source));
  EXPECT_TRUE(SameRect(record.corner, c.corner));
  EXPECT_EQ(record.mask, c.mask);
  EXPECT_EQ(record.fade, c.fade);
  EXPECT_EQ(record.hole, c.hole);
  EXPECT_EQ(record.xtiled, c.xtiled);
  EXPECT_EQ(record.ytiled, c.ytiled);
}

// Cases worth tracing: fade 300 keeps its low byte, 300 − 256 = 44. xtiled='yes' stays false while
// TRUE and True count. The modifier is applied after the description, so its mask ff00ff and file
// b.png win. A comma after a value ends the scan. An empty value sets nothing, and with no file
// taken the whole description is the image name. A missing closing quote drops that value. A short
// list fills from the left and leaves zeros. Keys match only in their exact case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageDescriptionParsing,
    ::testing::Values(
        DescriptionCase{
            .name = "BareName", .description = L"main/shadow.png", .imageName = L"main/shadow.png"},
        DescriptionCase{.name = "FileAndCorner",
                        .description = L"res='common/button_normal.png' corner='4,4,4,4'",
                        .imageName = L"common/button_normal.png",
                        .corner = {4, 4, 4, 4}},
        DescriptionCase{.name = "TwoSpacesStillSeparate",
                        .description = L"file='a.png'  dest='1,2,3,4'",
                        .dest = {1, 2, 3, 4}},
        DescriptionCase{.name = "CommaEndsTheScan", .description = L"file='a.png',dest='1,2,3,4'"},
        DescriptionCase{
            .name = "FadeKeepsLowByteAndBoolsIgnoreCase",
            .description = L"file='a.png' fade='300' hole='TRUE' xtiled='yes' ytiled='True'",
            .fade = 44,
            .hole = true,
            .ytiled = true},
        DescriptionCase{.name = "MaskWithAndWithoutHash",
                        .description = L"file='a.png' mask='#FFFF00FF'",
                        .modifier = L"source='0,0,10,20' mask='ff00ff'",
                        .source = {0, 0, 10, 20},
                        .mask = 0xFF00FF},
        DescriptionCase{.name = "ModifierOverridesDescription",
                        .description = L"file='a.png' dest='1,1,1,1'",
                        .modifier = L"dest='5,6,7,8' file='b.png'",
                        .imageName = L"b.png",
                        .dest = {5, 6, 7, 8}},
        DescriptionCase{.name = "EmptyValueChangesNothing",
                        .description = L"file='' corner=''",
                        .imageName = L"file='' corner=''"},
        DescriptionCase{.name = "SpacesAroundEquals",
                        .description = L"file = 'a.png' corner =  '1,2,3,4'",
                        .corner = {1, 2, 3, 4}},
        DescriptionCase{.name = "MissingQuoteKeepsWhatCameBefore",
                        .description = L"file='a.png' corner='1,2,3,4"},
        DescriptionCase{.name = "ShortNumberListsLeaveZeros",
                        .description = L"file='a.png' corner='3,4'",
                        .corner = {3, 4, 0, 0}},
        DescriptionCase{.name = "KeysAreCaseSensitive",
                        .description = L"FILE='x.png' file='a.png' Corner='1,1,1,1'"}),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Nimbo
