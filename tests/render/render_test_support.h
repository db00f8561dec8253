// Shared helpers of the render tests: a resource registry like the paint manager's,
// canvases and images with known pixels, and PNG bytes made in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/base/canvas.h"
#include "ui/render/renderer.h"

namespace Nimbo::testing {

// Fonts, images and colours as a window's paint manager keeps them. The default font is
// the default GUI font; every font handed out stays alive as long as the registry.
class TestResources : public IRenderResources {
 public:
  TestResources();

  const FontInfo* AddFont(int id, const UIChar* face, int size, bool bold = false,
                          bool underline = false, bool italic = false);
  // Registers an image under a name, as if it had been loaded from the skin.
  const ImageInfo* AddImage(const UIChar* name, std::unique_ptr<ImageInfo> image);

  const FontInfo* FontInfoById(int id) override;
  const FontInfo* DefaultFontInfo() override { return defaultFont_.get(); }
  const FontInfo* FindOrRegisterFont(const UIChar* face, int size, bool bold, bool underline,
                                     bool italic) override;
  DWORD SelectedBkColor() const override { return selectedColor; }
  DWORD LinkFontColor() const override { return linkColor; }
  DWORD LinkHoverFontColor() const override { return linkHoverColor; }
  POINT LastMousePos() const override { return mouse; }
  const ImageInfo* ImageByNameOrLoad(const UIChar* name, const UIChar* type, DWORD mask,
                                     HMODULE module) override;
  const ImageDescription* DrawDescriptionFor(const UIChar* description,
                                             const UIChar* modifier) override;
  bool IsLayered() const override { return layered; }
  bool UseGdiplusText() const override { return gdiplusText; }
  int TextRenderingHint() const override { return renderingHint; }

  DWORD selectedColor = 0xFFBAE4FF;
  DWORD linkColor = 0xFF0000FF;
  DWORD linkHoverColor = 0xFFD3215F;
  POINT mouse{-1, -1};
  bool layered = false;
  bool gdiplusText = false;
  int renderingHint = 0;
  int imageLoads = 0;  // images decoded on demand

 private:
  std::unique_ptr<FontInfo> defaultFont_;
  std::map<int, std::unique_ptr<FontInfo>> fonts_;
  std::vector<std::unique_ptr<FontInfo>> variants_;
  std::map<std::wstring, std::unique_ptr<ImageInfo>> images_;
  std::map<std::wstring, std::unique_ptr<ImageDescription>> descriptions_;
};

// An offscreen canvas filled with one colour (0xAARRGGBB, premultiplied).
std::unique_ptr<Canvas> MakeCanvas(int width, int height, uint32_t fill = 0xFFFFFFFF);

// An image whose premultiplied pixel at (x, y) is pixel(x, y).
std::unique_ptr<ImageInfo> MakeImage(int width, int height,
                                     const std::function<uint32_t(int x, int y)>& pixel);

// A solid image; hasAlpha follows the colour's alpha.
std::unique_ptr<ImageInfo> MakeSolidImage(int width, int height, uint32_t color);

// A colour with its alpha applied to red, green and blue (integer division).
uint32_t Premultiply(uint32_t argb);

// How many pixels of two canvases of the same size differ at all.
int DifferentPixels(const Canvas& a, const Canvas& b);

struct Rgba {
  uint8_t r, g, b, a;
};
// The bytes of an 8-bit RGBA PNG file.
std::vector<unsigned char> EncodePng(int width, int height, const std::vector<Rgba>& pixels);

// One frame of a GIF made by EncodeGif: palette indices of its rectangle, row by row.
struct GifFrameSpec {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;
  int delayCentiseconds = 0;
  int disposal = 0;         // 0 unspecified, 1 keep, 2 clear to background, 3 restore previous
  int transparent = -1;     // palette index drawn transparent; -1 none
  bool interlaced = false;  // rows stored in the four interlace passes
};
// The bytes of a GIF89a file with a global palette of 0xRRGGBB colours (2, 4, … 256 of
// them) and the given frames.
std::vector<unsigned char> EncodeGif(int width, int height, const std::vector<uint32_t>& palette,
                                     const std::vector<GifFrameSpec>& frames);

// Every pixel of the rectangle, row by row.
std::vector<uint32_t> PixelsIn(const Canvas& canvas, const RECT& rect);

// True when the pixel's channels are each within `tolerance` of the expected ones.
bool PixelNear(uint32_t actual, uint32_t expected, int tolerance);

}  // namespace Nimbo::testing
