// Text in the inline tag language drawn on an offscreen canvas, and measured: the first
// bytes pick the format flags, the rectangle, the font and layered or GDI+ drawing; the
// rest is the text in UTF-8. Links found by one call are handed to the next, as a label
// does between paints.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_render_resources.h"
#include "ui/base/canvas.h"
#include "ui/base/text_encoding.h"
#include "ui/base/win_constants.h"
#include "ui/render/renderer.h"

namespace {

constexpr int kCanvasWidth = 160;
constexpr int kCanvasHeight = 96;
constexpr int kMaxLinks = 8;

// The format flags markup text is drawn with, one input bit each.
constexpr Nimbo::UINT kFormatFlags[] = {
    Nimbo::DT_CENTER,    Nimbo::DT_RIGHT,      Nimbo::DT_VCENTER,      Nimbo::DT_BOTTOM,
    Nimbo::DT_WORDBREAK, Nimbo::DT_SINGLELINE, Nimbo::DT_END_ELLIPSIS, Nimbo::DT_NOPREFIX,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static lumo::fuzz::FuzzRenderResources resources;
  resources.TrimFonts();

  lumo::fuzz::FuzzInput input(data, size);
  const uint8_t flagBits = input.TakeByte();
  Nimbo::UINT format = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if ((flagBits >> bit) & 1) format |= kFormatFlags[bit];
  }
  const uint8_t shape = input.TakeByte();
  const Nimbo::RECT bounds{(shape & 7) - 2, (shape >> 3 & 3) - 1, 4 + input.TakeByte() % 180,
                           2 + input.TakeByte() % 110};
  const uint8_t style = input.TakeByte();
  resources.layered = (style & 1) != 0;
  resources.gdiplusText = (style & 2) != 0;
  const int fontId = static_cast<int>(style >> 2 & 3) - 1;
  const std::wstring text = Nimbo::Utf8ToWide(input.Rest());

  std::unique_ptr<Nimbo::Canvas> canvas =
      Nimbo::Canvas::CreateOffscreen(kCanvasWidth, kCanvasHeight);
  Nimbo::RECT linkRects[kMaxLinks] = {};
  Nimbo::CUIString linkTexts[kMaxLinks];

  Nimbo::RECT measured = bounds;
  int linkCount = kMaxLinks;
  Nimbo::CRenderer::DrawMarkupText(*canvas, &resources, measured, text.c_str(), 0xFF202020,
                                   linkRects, linkTexts, linkCount, fontId,
                                   format | Nimbo::DT_CALCRECT);
  for (int pass = 0; pass < 2; ++pass) {
    Nimbo::RECT rect = bounds;
    linkCount = kMaxLinks;
    Nimbo::CRenderer::DrawMarkupText(*canvas, &resources, rect, text.c_str(), 0xFF202020, linkRects,
                                     linkTexts, linkCount, fontId, format);
  }
  return 0;
}
