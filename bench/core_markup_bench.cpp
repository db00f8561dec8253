// Parsing a skin-sized document (and walking all its attributes, as the skin builder
// does), and looking names up in a CStringPtrMap as the paint manager's tables do.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ui/core/string_ptr_map.h"
#include "ui/core/ui_string.h"
#include "ui/core/xml.h"

namespace {

// A window of rows, each a horizontal layout of labelled buttons with image states.
std::wstring SkinMarkup(int rows) {
  // Every Button carries entity references and a nested image description, so unescaping runs on
  // each element. There are four buttons per row: 40 for 10 rows, 1,000 for 250.
  std::wstring markup =
      L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window size=\"960,640\" "
      L"caption=\"0,0,0,36\" sizebox=\"4,4,4,4\">\n"
      L"  <Font id=\"0\" name=\"Noto Sans CJK SC\" size=\"12\" default=\"true\"/>\n"
      L"  <VerticalLayout bkcolor=\"#FFF4F4F4\">\n";
  for (int row = 0; row < rows; ++row) {
    std::wstring n = std::to_wstring(row);
    markup += L"    <HorizontalLayout height=\"32\" childpadding=\"4\">\n";
    for (int column = 0; column < 4; ++column) {
      std::wstring id = n + L"_" + std::to_wstring(column);
      markup += L"      <Button name=\"btn_" + id + L"\" text=\"Item &amp; " + id +
                L"\" width=\"80\" normalimage=\"file=&apos;btn.png&apos; source=&apos;0,0,80,"
                L"32&apos;\" hotimage=\"btn_hot\" pushedimage=\"btn_pushed\" "
                L"tooltip=\"&lt;b&gt;" +
                id + L"&lt;/b&gt;\"/>\n";
    }
    markup += L"    </HorizontalLayout>\n";
  }
  markup += L"  </VerticalLayout>\n</Window>\n";
  return markup;
}

// Walks depth-first with an explicit stack, so depth does not grow the call stack. The first child
// is pushed last and so is visited before the next sibling. The invalid nodes found past a last
// sibling or under a leaf are dropped when popped.
size_t WalkAttributes(Nimbo::CXmlNode root) {
  size_t count = 0;
  std::vector<Nimbo::CXmlNode> pending{root};
  while (!pending.empty()) {
    Nimbo::CXmlNode node = pending.back();
    pending.pop_back();
    if (!node.IsValid()) continue;
    count += node.AttributeCount();
    pending.push_back(node.NextSibling());
    pending.push_back(node.FirstChild());
  }
  return count;
}

void BM_ParseSkinMarkup(benchmark::State& state) {
  const std::wstring markup = SkinMarkup(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Nimbo::CXmlDocument document;
    bool loaded = document.LoadFromString(markup.c_str());
    benchmark::DoNotOptimize(loaded);
    benchmark::DoNotOptimize(WalkAttributes(document.Root()));
  }
  // Throughput counts the wide string's bytes: its wchar_t units times their size.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(markup.size() * sizeof(wchar_t)));
}
BENCHMARK(BM_ParseSkinMarkup)->Arg(10)->Arg(250);

// Parses the 250-row markup from 8-bit bytes without walking attributes, so it compares with the
// wide parse of the same rows minus the walk.
void BM_ParseSkinMarkupUtf8(benchmark::State& state) {
  const std::wstring wide = SkinMarkup(250);
  const std::string utf8(wide.begin(), wide.end());  // the markup is ASCII
  for (auto _ : state) {
    Nimbo::CXmlDocument document;
    benchmark::DoNotOptimize(document.LoadFromMemory(utf8.data(), utf8.size()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(utf8.size()));
}
BENCHMARK(BM_ParseSkinMarkupUtf8);

// Control names looked up again and again, as hit tests and notifications do.
void BM_NameLookup(benchmark::State& state) {
  const int names = static_cast<int>(state.range(0));
  Nimbo::CStringPtrMap map;
  std::vector<Nimbo::CUIString> keys;
  // Reserving first keeps emplace_back from reallocating, so the Data() pointers and key addresses
  // stored in the map stay valid.
  keys.reserve(names);
  for (int i = 0; i < names; ++i) {
    keys.emplace_back((L"control_name_" + std::to_wstring(i)).c_str());
    map.Insert(keys.back().Data(), &keys.back());
  }
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.Lookup(keys[i].Data()));
    // A stride of 7 scatters successive lookups. Because 7 shares no factor with 100 or 2,000,
    // every key is visited before any repeats: 0, 7, …, 98, 5 for 100 names.
    i = (i + 7) % keys.size();
  }
}
BENCHMARK(BM_NameLookup)->Arg(100)->Arg(2000);

}  // namespace
