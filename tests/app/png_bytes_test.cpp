// Picture files read for the clipboard's PNG target and the poster: what decodes, and
// what is refused before any pixel is decoded.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>

#include "app/png_bytes.h"
#include "tests/support/temp_folder.h"
#include "ui/base/scoped_ref.h"

namespace lumo {
namespace {

// A PNG file of `width` × `height` whose header then claims `claimedWidth` × `claimedHeight`
// (the header's checksum is not what decoders look at).
std::string PngClaiming(int width, int height, uint32_t claimedWidth, uint32_t claimedHeight) {
  const Nimbo::CairoSurfacePtr surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  std::string png = EncodePng(surface.get()).value();
  // Signature (8), chunk length (4), "IHDR" (4), then width and height, big-endian.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(claimedWidth >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(claimedHeight >> (24 - 8 * i));
  }
  return png;
}

TEST(PictureFiles, DecodeWhatTheyHoldAndRefuseWhatTheyOnlyClaim) {
  test_support::TempFolder folder;
  const struct {
    const char* name;
    std::string bytes;
    bool decodes;
  } cases[] = {
      {"plain.png", PngClaiming(30, 20, 30, 20), true},
      {"bomb.png", PngClaiming(30, 20, 30000, 30000), false},
      {"wide.png", PngClaiming(30, 20, 6001, 6000), false},
      {"garbage.jpg", "not a picture at all", false},
      {"empty.jpg", "", false},
  };
  for (const auto& c : cases) {
    folder.Write(c.name, c.bytes);
    const std::string path = folder.NativePath(c.name);
    std::unique_ptr<Nimbo::ImageInfo> picture = DecodePictureFile(path);
    EXPECT_EQ(picture != nullptr, c.decodes) << c.name;
    std::optional<std::string> png = PictureFileAsPng(path);
    EXPECT_EQ(png.has_value(), c.decodes) << c.name;
    if (picture && png) {
      EXPECT_EQ(picture->width, 30);
      EXPECT_EQ(picture->height, 20);
      EXPECT_TRUE(png->starts_with("\x89PNG")) << c.name;
    }
  }
  EXPECT_FALSE(DecodePictureFile(folder.NativePath("missing.jpg")));
}

}  // namespace
}  // namespace lumo
