// Decoding skin images and parsing image descriptions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/render/render_test_support.h"
#include "ui/core/resource_index.h"
#include "ui/core/resource_settings.h"

namespace Nimbo {
namespace {

using testing::EncodePng;
using testing::Rgba;

uint32_t PixelOf(const ImageInfo& image, int x, int y) {
  cairo_surface_flush(image.bitmap);
  const auto* rows = cairo_image_surface_get_data(image.bitmap);
  const int stride = cairo_image_surface_get_stride(image.bitmap);
  return reinterpret_cast<const uint32_t*>(rows + y * stride)[x];
}

std::unique_ptr<ImageInfo> DecodePixels(const std::vector<Rgba>& pixels, DWORD mask = 0) {
  const std::vector<unsigned char> png = EncodePng(static_cast<int>(pixels.size()), 1, pixels);
  return ImageInfo::Decode(png.data(), png.size(), mask);
}

TEST(ImageDecoding, PremultipliesWithIntegerDivision) {
  auto image = DecodePixels({{0x80, 0x40, 0x20, 0x80}, {1, 2, 3, 255}, {200, 100, 50, 0}});
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 1);
  EXPECT_EQ(PixelOf(*image, 0, 0), 0x80402010u);
  EXPECT_EQ(PixelOf(*image, 1, 0), 0xFF010203u);
  EXPECT_EQ(PixelOf(*image, 2, 0), 0x00000000u);
  EXPECT_TRUE(image->hasAlpha);
}

TEST(ImageDecoding, OpaqueImageHasNoAlpha) {
  auto image = DecodePixels({{10, 20, 30, 255}, {255, 255, 255, 255}});
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->hasAlpha);
  EXPECT_EQ(PixelOf(*image, 0, 0), 0xFF0A141Eu);
}

TEST(ImageDecoding, MaskColourBecomesTransparent) {
  auto image = DecodePixels({{255, 0, 255, 255}, {255, 0, 254, 255}}, 0xFFFF00FF);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(PixelOf(*image, 0, 0), 0u);
  EXPECT_EQ(PixelOf(*image, 1, 0), 0xFFFF00FEu);
  EXPECT_TRUE(image->hasAlpha);
}

TEST(ImageDecoding, MaskMatchesThePremultipliedValue) {
  auto image = DecodePixels({{255, 0, 255, 128}}, 0x80800080);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(PixelOf(*image, 0, 0), 0u);
}

TEST(ImageDecoding, BytesThatAreNoImageGiveNothing) {
  const unsigned char garbage[] = "not an image at all";
  EXPECT_EQ(ImageInfo::Decode(garbage, sizeof garbage, 0), nullptr);
  EXPECT_EQ(ImageInfo::Decode(garbage, 0, 0), nullptr);
  EXPECT_EQ(ImageInfo::Decode(nullptr, 10, 0), nullptr);
  std::vector<unsigned char> truncated = EncodePng(4, 4, std::vector<Rgba>(16, {1, 2, 3, 4}));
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
  EXPECT_EQ(PixelOf(*image, 0, 0), 0xFF112233u);
}

// Loads through the skin settings; restores them afterwards.
class ImageLoading : public ::testing::Test {
 protected:
  static constexpr const char* kFixture = LUMO_SOURCE_DIR "/tests/fixtures/render/decode_2x2.png";

  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("render-image-loading-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "skin");
    std::filesystem::copy_file(kFixture, folder_ / "skin" / "dot.png",
                               std::filesystem::copy_options::overwrite_existing);
    ResourceSettings::Instance().SetSkinFolder((folder_ / "skin").wstring().c_str());
  }
  void TearDown() override {
    ResourceSettings::Instance().SetSkinFolder(L"");
    std::filesystem::remove_all(folder_);
  }

  static void ExpectFixturePixels(const ImageInfo* image) {
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(PixelOf(*image, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelOf(*image, 1, 0), 0xFF00FF00u);
    EXPECT_EQ(PixelOf(*image, 0, 1), 0xFF0000FFu);
    EXPECT_EQ(PixelOf(*image, 1, 1), 0x80808080u);
    EXPECT_TRUE(image->hasAlpha);
  }

  std::filesystem::path folder_;
};

TEST_F(ImageLoading, FromTheSkinFolder) {
  ExpectFixturePixels(CRenderer::DecodeImage(L"dot.png", nullptr, 0).get());
}

TEST_F(ImageLoading, AnImageIdOfTheIndexNamesItsPath) {
  ASSERT_TRUE(ResourceIndex::Instance().LoadIndex(
      L"<Res><Image id=\"render_test_dot\" path=\"dot.png\"/></Res>"));
  ExpectFixturePixels(CRenderer::DecodeImage(L"render_test_dot", nullptr, 0).get());
}

TEST_F(ImageLoading, FallsBackToAPlainPath) {
  ExpectFixturePixels(CRenderer::DecodeImage(
                          L"" LUMO_SOURCE_DIR "/tests/fixtures/render/decode_2x2.png", nullptr, 0)
                          .get());
}

TEST_F(ImageLoading, FromModuleResourcesByNameAndById) {
  ExpectFixturePixels(CRenderer::DecodeImage(L"RENDER_DOT", L"PNG", 0).get());
  ExpectFixturePixels(CRenderer::DecodeImageById(301, L"PNG", 0).get());
}

TEST_F(ImageLoading, MissingImagesGiveNothing) {
  EXPECT_EQ(CRenderer::DecodeImage(L"absent.png", nullptr, 0), nullptr);
  EXPECT_EQ(CRenderer::DecodeImage(L"", nullptr, 0), nullptr);
  EXPECT_EQ(CRenderer::DecodeImage(L"ABSENT", L"PNG", 0), nullptr);
  EXPECT_EQ(CRenderer::DecodeImageById(999, L"PNG", 0), nullptr);
}

struct DescriptionCase {
  const char* name;
  const UIChar* description;
  const UIChar* modifier;
  const UIChar* imageName;
  RECT dest, source, corner;
  DWORD mask;
  BYTE fade;
  bool hole, xtiled, ytiled;
};

class ImageDescriptionParsing : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(ImageDescriptionParsing, FillsTheRecord) {
  const DescriptionCase& c = GetParam();
  ImageDescription record;
  record.fade = 7;  // parsing starts from a fresh record
  CRenderer::ParseImageDescription(record, c.description, c.modifier);
  EXPECT_EQ(record.description, c.description);
  EXPECT_EQ(record.modifier, c.modifier);
  EXPECT_EQ(record.imageName, c.imageName);
  auto same = [](const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  EXPECT_TRUE(same(record.dest, c.dest));
  EXPECT_TRUE(same(record.source, c.source));
  EXPECT_TRUE(same(record.corner, c.corner));
  EXPECT_EQ(record.mask, c.mask);
  EXPECT_EQ(record.fade, c.fade);
  EXPECT_EQ(record.hole, c.hole);
  EXPECT_EQ(record.xtiled, c.xtiled);
  EXPECT_EQ(record.ytiled, c.ytiled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageDescriptionParsing,
    ::testing::Values(DescriptionCase{"BareName",
                                      L"main/shadow.png",
                                      nullptr,
                                      L"main/shadow.png",
                                      {},
                                      {},
                                      {},
                                      0,
                                      255,
                                      false,
                                      false,
                                      false},
                      DescriptionCase{"FileAndCorner",
                                      L"res='common/button_normal.png' corner='4,4,4,4'",
                                      nullptr,
                                      L"common/button_normal.png",
                                      {},
                                      {},
                                      {4, 4, 4, 4},
                                      0,
                                      255,
                                      false,
                                      false,
                                      false},
                      DescriptionCase{"TwoSpacesStillSeparate",
                                      L"file='a.png'  dest='1,2,3,4'",
                                      nullptr,
                                      L"a.png",
                                      {1, 2, 3, 4},
                                      {},
                                      {},
                                      0,
                                      255,
                                      false,
                                      false,
                                      false},
                      DescriptionCase{"CommaEndsTheScan",
                                      L"file='a.png',dest='1,2,3,4'",
                                      nullptr,
                                      L"a.png",
                                      {},
                                      {},
                                      {},
                                      0,
                                      255,
                                      false,
                                      false,
                                      false},
                      DescriptionCase{
                          "FadeKeepsLowByteAndBoolsIgnoreCase",
                          L"file='a.png' fade='300' hole='TRUE' xtiled='yes' ytiled='True'",
                          nullptr,
                          L"a.png",
                          {},
                          {},
                          {},
                          0,
                          44,
                          true,
                          false,
                          true},
                      DescriptionCase{"MaskWithAndWithoutHash",
                                      L"file='a.png' mask='#FFFF00FF'",
                                      L"source='0,0,10,20' mask='ff00ff'",
                                      L"a.png",
                                      {},
                                      {0, 0, 10, 20},
                                      {},
                                      0xFF00FF,
                                      255,
                                      false,
                                      false,
                                      false},
                      DescriptionCase{"ModifierOverridesDescription",
                                      L"file='a.png' dest='1,1,1,1'",
                                      L"dest='5,6,7,8' file='b.png'",
                                      L"b.png",
                                      {5, 6, 7, 8},
                                      {},
                                      {},
                                      0,
                                      255,
                                      false,
                                      false,
                                      false},
                      DescriptionCase{"EmptyValueChangesNothing",
                                      L"file='' corner=''",
                                      nullptr,
                                      L"file='' corner=''",
                                      {},
                                      {},
                                      {},
                                      0,
                                      255,
                                      false,
                                      false,
                                      false},
                      DescriptionCase{"SpacesAroundEquals",
                                      L"file = 'a.png' corner =  '1,2,3,4'",
                                      nullptr,
                                      L"a.png",
                                      {},
                                      {},
                                      {1, 2, 3, 4},
                                      0,
                                      255,
                                      false,
                                      false,
                                      false},
                      DescriptionCase{"MissingQuoteKeepsWhatCameBefore",
                                      L"file='a.png' corner='1,2,3,4",
                                      nullptr,
                                      L"a.png",
                                      {},
                                      {},
                                      {},
                                      0,
                                      255,
                                      false,
                                      false,
                                      false},
                      DescriptionCase{"ShortNumberListsLeaveZeros",
                                      L"file='a.png' corner='3,4'",
                                      nullptr,
                                      L"a.png",
                                      {},
                                      {},
                                      {3, 4, 0, 0},
                                      0,
                                      255,
                                      false,
                                      false,
                                      false},
                      DescriptionCase{"KeysAreCaseSensitive",
                                      L"FILE='a.png' file='b.png' Corner='1,1,1,1'",
                                      nullptr,
                                      L"b.png",
                                      {},
                                      {},
                                      {},
                                      0,
                                      255,
                                      false,
                                      false,
                                      false}),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Nimbo
