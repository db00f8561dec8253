/*
 * Compares a canvas with a PNG kept under the source tree's tests/fixtures/render folder, counting
 * pixels that stray more than kChannelTolerance from the expected ones. The match fails once that
 * count passes a small share of the picture. On failure the actual picture and a diff picture are
 * written under the build folder. When LUMO_UPDATE_GOLDENS is "1", the canvas is written as the
 * new expected PNG instead and nothing is compared.
 */
#include "tests/render/golden_picture.h"

#include <cairo.h>

#include <cstdlib>
#include <filesystem>

#include "tests/render/render_test_support.h"

namespace Nimbo::testing {

namespace {

constexpr int kChannelTolerance = 16;
// Pixels allowed beyond the tolerance: one in 500, at least 2.
constexpr int kStrayPixelsPerMille = 2;

std::string ExpectedPath(const std::string& name) {
  return std::string(LUMO_SOURCE_DIR) + "/tests/fixtures/render/" + name + ".png";
}

std::filesystem::path FailureFolder() {
  return std::filesystem::path(LUMO_BINARY_DIR) / "tests" / "render" / "golden";
}

bool UpdateRequested() {
  const char* update = std::getenv("LUMO_UPDATE_GOLDENS");
  // Only the exact value "1" asks for an update; any other value, or none, compares.
  return update != nullptr && std::string(update) == "1";
}

// Expects a 32-bit image surface and steps rows by its stride, not by width × 4.
uint32_t PixelOf(cairo_surface_t* surface, int x, int y) {
  const auto* row =
      cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const uint32_t*>(row)[x];
}

}  // namespace

::testing::AssertionResult MatchesGolden(const Canvas& canvas, const std::string& name) {
  // Flushed first, so drawing still pending on the surface is in its pixel data before it is
  // written or read.
  canvas.Flush();
  if (UpdateRequested()) {
    if (cairo_surface_write_to_png(canvas.Surface(), ExpectedPath(name).c_str()) !=
        CAIRO_STATUS_SUCCESS)
      return ::testing::AssertionFailure() << "cannot write " << ExpectedPath(name);
    return ::testing::AssertionSuccess();
  }

  cairo_surface_t* expected = cairo_image_surface_create_from_png(ExpectedPath(name).c_str());
  // cairo reports a missing or unreadable PNG through the surface status rather than a null
  // pointer, and that error surface must still be destroyed.
  if (cairo_surface_status(expected) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(expected);
    return ::testing::AssertionFailure()
           << "no golden picture " << ExpectedPath(name) << " (LUMO_UPDATE_GOLDENS=1 writes it)";
  }
  const int width = canvas.Width();
  const int height = canvas.Height();
  if (cairo_image_surface_get_width(expected) != width ||
      cairo_image_surface_get_height(expected) != height) {
    cairo_surface_destroy(expected);
    return ::testing::AssertionFailure() << name << ": the golden picture has another size";
  }

  cairo_surface_t* diff = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  auto* diffRows = cairo_image_surface_get_data(diff);
  const int diffStride = cairo_image_surface_get_stride(diff);
  int stray = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t actual = canvas.PixelAt(x, y);
      const bool same = PixelNear(actual, PixelOf(expected, x, y), kChannelTolerance);
      if (!same) ++stray;
      // Matching pixels are shown faded, differing ones in red.
      const uint32_t grey = 0xC0 + ((actual & 0xFF) >> 2);
      reinterpret_cast<uint32_t*>(diffRows + y * diffStride)[x] =
          same ? 0xFF000000u | grey << 16 | grey << 8 | grey : 0xFFFF0000u;
    }
  }
  // Tells cairo the diff's pixels were written directly before the surface is saved.
  cairo_surface_mark_dirty(diff);
  cairo_surface_destroy(expected);

  // A 240 × 40 canvas gives 9600 × 2 / 1000 = 19 allowed strays. Below 1000 pixels the product
  // rounds down under 2, so the floor of 2 takes over.
  const int allowed = std::max(2, width * height * kStrayPixelsPerMille / 1000);
  if (stray <= allowed) {
    cairo_surface_destroy(diff);
    return ::testing::AssertionSuccess();
  }
  // The failure folder is created only when a comparison fails.
  std::filesystem::create_directories(FailureFolder());
  const std::string failed = (FailureFolder() / (name + "-FAILED.png")).string();
  const std::string difference = (FailureFolder() / (name + "-DIFF.png")).string();
  cairo_surface_write_to_png(canvas.Surface(), failed.c_str());
  cairo_surface_write_to_png(diff, difference.c_str());
  cairo_surface_destroy(diff);
  return ::testing::AssertionFailure()
         << name << ": " << stray << " pixels differ (at most " << allowed << " may); see "
         << failed << " and " << difference;
}

}  // namespace Nimbo::testing
