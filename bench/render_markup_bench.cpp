#include <benchmark/benchmark.h>

#include <string>

#include "tests/render/render_test_support.h"
#include "ui/base/win_constants.h"

namespace Nimbo {
namespace {

// A product description as the catalogue has them: Chinese with some Latin, numbers and
// markup, repeated into one long paragraph of about `chars` characters.
std::wstring LongCjkLine(int chars) {
  const std::wstring piece =
      L"夏季新款连衣裙女装韩版宽松显瘦 a-line dress，<b>券后</b>¥59.90 包邮，"
      L"<c #E4393C>每日更新优惠</c>，领券立减二十元。";
  std::wstring text;
  while (static_cast<int>(text.size()) < chars)
    text += piece;
  return text;
}

// One letter under `marks` combining accents: a single cell wide however many there are.
std::wstring CombiningMarks(int marks) {
  std::wstring text = L"a";
  text.append(marks, L'\u0301');
  return text;
}

void MeasureMarkup(benchmark::State& state, const std::wstring& text, RECT rect, UINT format) {
  testing::TestResources resources;
  auto canvas = Canvas::CreateOffscreen(8, 8);
  for (auto _ : state) {
    RECT measured = rect;
    int noLinks = 0;
    CRenderer::DrawMarkupText(*canvas, &resources, measured, text.c_str(), 0xFF000000, nullptr,
                              nullptr, noLinks, -1, format | DT_CALCRECT);
    benchmark::DoNotOptimize(measured);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

// A long paragraph wrapped into a column of a product card.
void BM_MarkupLongCjkParagraph(benchmark::State& state) {
  MeasureMarkup(state, LongCjkLine(static_cast<int>(state.range(0))), {0, 0, 300, 100000},
                DT_WORDBREAK);
}
BENCHMARK(BM_MarkupLongCjkParagraph)->Arg(500)->Arg(4000)->Unit(benchmark::kMillisecond);

// A long line cut at the edge of a single-line label.
void BM_MarkupLongCjkSingleLine(benchmark::State& state) {
  MeasureMarkup(state, LongCjkLine(static_cast<int>(state.range(0))), {0, 0, 600, 40},
                DT_SINGLELINE | DT_END_ELLIPSIS);
}
BENCHMARK(BM_MarkupLongCjkSingleLine)->Arg(500)->Arg(4000)->Unit(benchmark::kMillisecond);

// Characters narrower than the font's widest advance, never reaching the edge.
void BM_MarkupCombiningMarks(benchmark::State& state) {
  MeasureMarkup(state, CombiningMarks(static_cast<int>(state.range(0))), {0, 0, 200, 100},
                DT_WORDBREAK);
}
BENCHMARK(BM_MarkupCombiningMarks)->Arg(1000)->Arg(2047)->Unit(benchmark::kMillisecond);

// Drawing the wrapped paragraph: the layout and the painting of every line.
void BM_MarkupDrawCjkParagraph(benchmark::State& state) {
  testing::TestResources resources;
  const std::wstring text = LongCjkLine(static_cast<int>(state.range(0)));
  auto canvas = Canvas::CreateOffscreen(320, 2000);
  for (auto _ : state) {
    RECT rect{10, 10, 310, 1990};
    int noLinks = 0;
    CRenderer::DrawMarkupText(*canvas, &resources, rect, text.c_str(), 0xFF000000, nullptr, nullptr,
                              noLinks, -1, DT_WORDBREAK);
    canvas->Flush();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_MarkupDrawCjkParagraph)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Nimbo
