// One layout pass over a vertical list of horizontal rows, ten plain controls a row
// (with paddings, a fixed-width cell and adjustable cells), for 1,000, 10,000 and 40,000
// controls. The work per control is constant, so t(10k)/t(1k) should stay near 10; what
// the time per control still gains with size comes from the caches. A plain control
// is 360 bytes and a row 528 (texts, observers and custom attributes live out of line).
#include <benchmark/benchmark.h>

#include <memory>

#include "ui/controls/horizontal_layout.h"
#include "ui/controls/vertical_layout.h"

namespace {

using Nimbo::CControlUI;
using Nimbo::CHorizontalLayoutUI;
using Nimbo::CVerticalLayoutUI;
using Nimbo::RECT;

constexpr int kPerRow = 10;

std::unique_ptr<CVerticalLayoutUI> MakeList(int controls) {
  auto list = std::make_unique<CVerticalLayoutUI>();
  list->SetAttribute(L"vscrollbar", L"true");
  list->SetChildPadding(2);
  for (int row = 0; row < controls / kPerRow; ++row) {
    auto* line = new CHorizontalLayoutUI;
    line->SetFixedHeight(24);
    line->SetChildPadding(4);
    line->SetInset(RECT{2, 2, 2, 2});
    for (int cell = 0; cell < kPerRow; ++cell) {
      auto* control = new CControlUI;
      if (cell == 0) control->SetFixedWidth(40);
      control->SetPadding(RECT{1, 1, 1, 1});
      line->Add(control);
    }
    list->Add(line);
  }
  return list;
}

void LayoutNested(benchmark::State& state) {
  const int controls = static_cast<int>(state.range(0));
  auto list = MakeList(controls);
  int width = 800;
  for (auto _ : state) {
    // A different width each pass, as while a window is being resized.
    width = width == 800 ? 801 : 800;
    list->SetPos(RECT{0, 0, width, 600});
    benchmark::DoNotOptimize(list->ChildAt(0)->GetPos());
  }
  state.SetItemsProcessed(state.iterations() * controls);
  state.counters["ns_per_control"] = benchmark::Counter(
      static_cast<double>(controls),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(LayoutNested)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);

}  // namespace
