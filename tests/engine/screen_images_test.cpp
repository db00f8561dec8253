// Skin pictures at the window's scale: above 100 % the picture made for 2× ("name@2x.png")
// is taken when the skin has one and drawn into the same logical place, pixel for pixel at
// 200 %; source rectangles and corners stay in the skin's lengths.
#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/paint_manager_test_support.h"
#include "tests/support/temp_folder.h"
#include "ui/base/scoped_ref.h"
#include "ui/render/image_info.h"
#include "ui/render/renderer.h"

namespace Nimbo::testing {
namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kWhite = 0xFFFFFFFF;

void SetColour(cairo_t* cr, uint32_t argb) {
  cairo_set_source_rgb(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                       (argb & 0xFF) / 255.0);
}

class ScreenImageTest : public ManagerTest {
 protected:
  // Writes a `width` × `height` PNG painted by `paint` and answers its path.
  std::wstring WritePicture(const std::string& name, int width, int height,
                            const std::function<void(cairo_t*)>& paint) const {
    const std::string path = folder_.NativePath(name);
    const CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    {
      const CairoContextPtr cr(cairo_create(surface.get()));
      paint(cr.get());
    }
    EXPECT_EQ(cairo_surface_write_to_png(surface.get(), path.c_str()), CAIRO_STATUS_SUCCESS);
    return std::wstring(path.begin(), path.end());
  }

  // A 4 × 2 picture of one colour and its 8 × 4 twin made for 2×: one-pixel columns of
  // blue and white, which any stretching would blur.
  std::wstring WriteStripedPair() const {
    const std::wstring path = WritePicture("stripes.png", 4, 2, [](cairo_t* cr) {
      SetColour(cr, kRed);
      cairo_paint(cr);
    });
    WritePicture("stripes@2x.png", 8, 4, [](cairo_t* cr) {
      for (int x = 0; x < 8; ++x) {
        SetColour(cr, x % 2 == 0 ? kBlue : kWhite);
        cairo_rectangle(cr, x, 0, 1, 4);
        cairo_fill(cr);
      }
    });
    return path;
  }

  // A control at `place` (in the window's pixels) whose background is `image`.
  void Show(const std::wstring& image, RECT place) {
    auto* root = new TestBox(L"root");
    root->SetBkColor(0xFF808080);
    root->Add(new EventProbe(L"picture"), place)->SetBkImage(image.c_str());
    AttachAndPaint(root);
  }

  void SetDpi(int dpi) { manager_->DpiScaleHelper()->SetDpi(dpi); }

  test_support::TempFolder folder_;
};

TEST_F(ScreenImageTest, AtTwiceTheScaleThePictureMadeForItIsDrawnPixelForPixel) {
  const std::wstring path = WriteStripedPair();
  SetDpi(192);
  Show(L"file='" + path + L"'", RECT{10, 10, 18, 14});  // 4 × 2 lengths at 200 %
  for (int x = 10; x < 18; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(Pixel(x, 10), x % 2 == 0 ? kBlue : kWhite);
    EXPECT_EQ(Pixel(x, 13), Pixel(x, 10));
  }
  EXPECT_EQ(Pixel(18, 10), 0xFF808080u) << "nothing beyond the logical place";
}

TEST_F(ScreenImageTest, At100PercentThePictureItselfIsDrawn) {
  const std::wstring path = WriteStripedPair();
  SetDpi(96);
  Show(L"file='" + path + L"'", RECT{10, 10, 14, 12});
  EXPECT_EQ(Pixel(10, 10), kRed);
  EXPECT_EQ(Pixel(13, 11), kRed);
}

TEST_F(ScreenImageTest, SourceAndCornersAreTheSkinsLengths) {
  // Made for 2×: the left half blue, the right half a white square in a two-pixel red
  // frame, i.e. one length of the skin.
  const std::wstring path = WritePicture("framed.png", 8, 4, [](cairo_t* cr) {
    SetColour(cr, kRed);
    cairo_paint(cr);
  });
  WritePicture("framed@2x.png", 16, 8, [](cairo_t* cr) {
    SetColour(cr, kBlue);
    cairo_paint(cr);
    SetColour(cr, kRed);
    cairo_rectangle(cr, 8, 0, 8, 8);
    cairo_fill(cr);
    SetColour(cr, kWhite);
    cairo_rectangle(cr, 10, 2, 4, 4);
    cairo_fill(cr);
  });
  SetDpi(192);
  Show(L"file='" + path + L"' source='4,0,8,4' corner='1,1,1,1'", RECT{20, 20, 40, 40});
  struct Case {
    int x, y;
    uint32_t colour;
  };
  // The right half only, its frame two pixels wide on every side and the middle
  // stretched.
  for (const Case& c : {Case{20, 30, kRed}, Case{21, 30, kRed}, Case{22, 30, kWhite},
                        Case{37, 30, kWhite}, Case{38, 30, kRed}, Case{39, 30, kRed},
                        Case{30, 21, kRed}, Case{30, 22, kWhite}, Case{30, 38, kRed}}) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(Pixel(c.x, c.y), c.colour);
  }
}

TEST_F(ScreenImageTest, ThePictureMadeFor2xFollowsTheColourShiftOfItsTwin) {
  const std::wstring path = WriteStripedPair();
  // Hue turned by half a circle: blue becomes yellow.
  CPaintManagerUI::SetHsl(true, 0, 100, 100);
  ASSERT_NE(manager_->RegisterImage(path.c_str(), nullptr, 0, true), nullptr);
  SetDpi(192);
  Show(L"file='" + path + L"'", RECT{10, 10, 18, 14});
  CPaintManagerUI::SetHsl(false, 180, 100, 100);
  EXPECT_EQ(Pixel(10, 10), CRenderer::ShiftColorHsl(kBlue, 0, 100, 100));
  EXPECT_EQ(Pixel(11, 10), kWhite);
}

TEST_F(ScreenImageTest, OtherScalesBringTheBestPictureToThemOnce) {
  const std::wstring striped = WriteStripedPair();
  const std::wstring plain = WritePicture("plain.png", 4, 2, [](cairo_t* cr) {
    SetColour(cr, kGreen);
    cairo_paint(cr);
  });
  struct Case {
    int dpi;
    const std::wstring* name;
    int width, height, pixelPercent;
  };
  const Case cases[] = {
      {96, &striped, 4, 2, 100},   // the picture itself
      {144, &striped, 6, 3, 150},  // the 2× one, scaled down
      {192, &striped, 8, 4, 200},  // the 2× one as it is
      {192, &plain, 8, 4, 200},    // no 2× one: the picture, scaled up
      {288, &striped, 12, 6, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    SetDpi(c.dpi);
    const ImageInfo* image =
        manager_->ScreenImageByNameOrLoad(c.name->c_str(), nullptr, 0, nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    EXPECT_EQ(image->pixelPercent, c.pixelPercent);
    EXPECT_EQ(manager_->ScreenImageByNameOrLoad(c.name->c_str(), nullptr, 0, nullptr), image)
        << "kept for the next paint";
  }
  const ImageInfo* itself = manager_->ImageByName(plain.c_str());
  ASSERT_NE(itself, nullptr);
  EXPECT_EQ(itself->width, 4) << "the picture itself stays as it is for other users";
}

}  // namespace
}  // namespace Nimbo::testing
