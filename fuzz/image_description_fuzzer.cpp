// Image descriptions of skins ("file='a.png' dest='0,0,8,8' corner='2,2,2,2' ..."),
// parsed and drawn into an item on an offscreen canvas. The first byte picks layered
// drawing and the item; the rest is the description in UTF-8, then after a zero byte
// the modifier that overrides it.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_render_resources.h"
#include "ui/base/canvas.h"
#include "ui/base/text_encoding.h"
#include "ui/render/renderer.h"

namespace {

constexpr int kCanvasWidth = 64;
constexpr int kCanvasHeight = 48;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static lumo::fuzz::FuzzRenderResources resources;
  resources.TrimFonts();

  lumo::fuzz::FuzzInput input(data, size);
  const uint8_t choice = input.TakeByte();
  resources.layered = (choice & 1) != 0;
  const int inset = choice >> 1 & 7;
  const Nimbo::RECT item{inset - 2, inset, kCanvasWidth - inset * 3, kCanvasHeight - inset};
  const Nimbo::RECT paint{0, 0, kCanvasWidth, kCanvasHeight / ((choice >> 4 & 1) + 1)};

  const std::wstring texts = Nimbo::Utf8ToWide(input.Rest());
  const size_t split = texts.find(L'\0');
  const std::wstring description = texts.substr(0, split);
  const std::wstring modifier = split == std::wstring::npos ? L"" : texts.substr(split + 1);

  std::unique_ptr<Nimbo::Canvas> canvas =
      Nimbo::Canvas::CreateOffscreen(kCanvasWidth, kCanvasHeight);
  Nimbo::CRenderer::DrawDescriptionText(canvas.get(), &resources, item, paint, description.c_str(),
                                        modifier.c_str());
  return 0;
}
