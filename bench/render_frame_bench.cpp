#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "tests/render/render_test_support.h"
#include "ui/base/win_constants.h"

namespace Nimbo {
namespace {

constexpr int kWidth = 1010;
constexpr int kHeight = 740;

// A skin-like image: a rounded, shaded frame with see-through corners.
std::unique_ptr<ImageInfo> FrameImage(int size, uint32_t color) {
  return testing::MakeImage(size, size, [=](int x, int y) -> uint32_t {
    const int edge = std::min({x, y, size - 1 - x, size - 1 - y});
    if (edge == 0 && (x == y || x + y == size - 1)) return 0;
    const uint32_t alpha = edge < 2 ? 0x80 : 0xFF;
    return testing::Premultiply((alpha << 24) | (color & 0xFFFFFF));
  });
}

// The resources and the drawing of one frame of the main window: caption bar, search
// box, window buttons, a body panel with product cards, and a footer. Painted again and
// again, every frame after the first is a repaint of unchanged pictures and texts.
class MainWindowFrame {
 public:
  MainWindowFrame() {
    resources_.AddImage(L"caption", FrameImage(24, 0x3A7BD5));
    resources_.AddImage(L"search", FrameImage(20, 0xFFFFFF));
    resources_.AddImage(L"button", FrameImage(16, 0x2D6CC0));
    resources_.AddImage(L"card", FrameImage(32, 0xF7F7F7));
    resources_.AddImage(L"tile", testing::MakeImage(8, 8, [](int x, int y) {
                          return ((x + y) % 4 == 0) ? 0xFFE8E8E8u : 0xFFF2F2F2u;
                        }));
    resources_.AddFont(1, kDefaultFontFace, 14, true);
  }

  // `news` is appended to every card's texts: a list scrolled to new products.
  void Paint(Canvas& canvas, const std::wstring& news = {}) {
    const RECT all{0, 0, kWidth, kHeight};
    CRenderer::FillColor(canvas, all, 0xFFFFFFFF);
    DrawImage(canvas, {0, 0, kWidth, 40}, L"file='caption' corner='6,6,6,6'");
    Text(canvas, Rect(12, 0, 200, 40), L"Lumo 优惠券浏览器", 0xFFFFFFFF, 1,
         DT_SINGLELINE | DT_VCENTER);
    DrawImage(canvas, {300, 6, 700, 34}, L"file='search' corner='5,5,5,5'");
    Text(canvas, Rect(310, 6, 380, 28), L"搜索商品、品牌或店铺", 0xFF999999, -1,
         DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    for (int i = 0; i < 3; ++i)
      DrawImage(canvas, Rect(kWidth - 96 + i * 30, 8, 24, 24), L"file='button' corner='4,4,4,4'");

    DrawImage(canvas, {0, 40, kWidth, kHeight - 40},
              L"file='tile' corner='0,0,0,0' xtiled='true' ytiled='true'");
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 5; ++column) {
        const RECT card = Rect(10 + column * 200, 50 + row * 215, 190, 205);
        DrawImage(canvas, card, L"file='card' corner='8,8,8,8' fade='240'");
        CRenderer::FillGradient(canvas, Rect(card.left + 8, card.top + 8, 174, 120), 0xFFFFE0C0,
                                0xFFFFA060, true, 16);
        RECT title = Rect(card.left + 8, card.top + 132, 174, 40);
        const std::wstring titleText = L"夏季新款连衣裙 女装 韩版宽松显瘦 a-line dress" + news;
        CRenderer::DrawPlainText(canvas, &resources_, title, titleText.c_str(), 0xFF333333, -1,
                                 DT_WORDBREAK | DT_END_ELLIPSIS);
        RECT price = Rect(card.left + 8, card.top + 176, 174, 22);
        RECT links[2];
        CUIString linkTexts[2];
        int linkCount = 2;
        const std::wstring priceText =
            L"<c #E4393C>¥<b>59.90</b></c> 券后 <a coupon>领券</a>" + news;
        CRenderer::DrawMarkupText(canvas, &resources_, price, priceText.c_str(), 0xFF666666, links,
                                  linkTexts, linkCount, -1, DT_SINGLELINE);
      }
    }
    CRenderer::FillColor(canvas, {0, kHeight - 40, kWidth, kHeight}, 0xFFF0F0F0);
    CRenderer::DrawLineSegment(canvas, {0, kHeight - 40, kWidth, kHeight - 40}, 1, 0xFFD0D0D0, 0);
    Text(canvas, Rect(0, kHeight - 40, kWidth, 40), L"客服 QQ 800018888 · 每日更新优惠", 0xFF666666,
         -1, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }

 private:
  static RECT Rect(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

  void Text(Canvas& canvas, RECT rect, const wchar_t* text, DWORD color, int font, UINT format) {
    CRenderer::DrawPlainText(canvas, &resources_, rect, text, color, font, format);
  }

  void DrawImage(Canvas& canvas, const RECT& item, const wchar_t* description) {
    const RECT all{0, 0, kWidth, kHeight};
    CRenderer::DrawDescriptionText(&canvas, &resources_, item, all, description, nullptr);
  }

  testing::TestResources resources_;
};

void BM_MainWindowFrame(benchmark::State& state) {
  MainWindowFrame frame;
  auto canvas = Canvas::CreateOffscreen(kWidth, kHeight);
  for (auto _ : state) {
    frame.Paint(*canvas);
    canvas->Flush();
    benchmark::DoNotOptimize(canvas->Pixels());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_MainWindowFrame)->Unit(benchmark::kMillisecond);

// The same frame with new texts on every card each time: what the kept text layouts
// cannot spare, as when the list scrolls to products not shown before.
void BM_MainWindowFrameNewTexts(benchmark::State& state) {
  MainWindowFrame frame;
  auto canvas = Canvas::CreateOffscreen(kWidth, kHeight);
  int64_t serial = 0;
  for (auto _ : state) {
    frame.Paint(*canvas, L" " + std::to_wstring(++serial));
    canvas->Flush();
    benchmark::DoNotOptimize(canvas->Pixels());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_MainWindowFrameNewTexts)->Unit(benchmark::kMillisecond);

// The floor: one copy of a frame-sized surface, as presenting a painted frame costs.
void BM_FrameCopyFloor(benchmark::State& state) {
  auto source = Canvas::CreateOffscreen(kWidth, kHeight);
  auto target = Canvas::CreateOffscreen(kWidth, kHeight);
  // A cleared surface is the kernel's shared zero page until written, and copying from it
  // reads one page from the cache over and over; a painted frame has real pixels.
  CRenderer::FillGradient(*source, RECT{0, 0, kWidth, kHeight}, 0xFF102030, 0xFFF0E0D0, true, 64);
  source->Flush();
  const size_t bytes = static_cast<size_t>(source->Stride()) * kHeight;
  for (auto _ : state) {
    std::memcpy(target->Pixels(), source->Pixels(), bytes);
    benchmark::DoNotOptimize(target->Pixels());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_FrameCopyFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Nimbo
