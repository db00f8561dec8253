// Building a 5,000-element skin from markup text: parsing, the resource pass and one
// control per element with its default list and attributes applied.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/nimbo.h"

namespace {

constexpr int kRows = 1250;  // a layout and three controls each: 5,000 elements

// Quotes inside the Default and Style values are written as &quot; so each value stays one
// attribute. Every Control's name, text and tooltip carry its row and column, so row 7 column 2
// gives cell_7_2 and no two names repeat.
std::wstring SkinMarkup() {
  std::wstring markup =
      L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window size=\"960,640\">\n"
      L"  <Default name=\"Control\" value=\"height=&quot;24&quot; "
      L"bkcolor=&quot;#FFEEEEEE&quot;\"/>\n"
      L"  <Style name=\"cell\" value=\"width=&quot;80&quot; padding=&quot;2,2,2,2&quot;\"/>\n"
      L"  <VerticalLayout name=\"rows\" inset=\"4,4,4,4\">\n";
  for (int row = 0; row < kRows; ++row) {
    const std::wstring n = std::to_wstring(row);
    markup += L"    <HorizontalLayout name=\"row_" + n + L"\" height=\"28\" childpadding=\"4\">\n";
    for (int column = 0; column < 3; ++column) {
      const std::wstring id = n + L"_" + std::to_wstring(column);
      markup += L"      <Control name=\"cell_" + id + L"\" text=\"Item " + id +
                L"\" tooltip=\"Cell " + id + L"\" width=\"cell\" bordersize=\"1\"/>\n";
    }
    markup += L"    </HorizontalLayout>\n";
  }
  markup += L"  </VerticalLayout>\n</Window>\n";
  return markup;
}

void BM_BuildSkinFromMarkup(benchmark::State& state) {
  // The markup is built once, outside the timed loop, and one manager serves every pass.
  const std::wstring markup = SkinMarkup();
  Nimbo::CPaintManagerUI manager;
  for (auto _ : state) {
    Nimbo::CSkinBuilder builder;
    Nimbo::CControlUI* root = builder.Build(markup.c_str(), nullptr, nullptr, &manager);
    benchmark::DoNotOptimize(root);
    // Deleting the built tree is left out of the timing, so each pass measures building alone.
    state.PauseTiming();
    delete root;
    state.ResumeTiming();
  }
  // Each pass builds kRows rows of one layout and three controls: 1,250 × 4 = 5,000 elements.
  state.SetItemsProcessed(state.iterations() * kRows * 4);
  state.counters["elements"] = kRows * 4;
}
BENCHMARK(BM_BuildSkinFromMarkup)->Unit(benchmark::kMillisecond);

}  // namespace
