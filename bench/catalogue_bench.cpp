/*
 * Times one answer of the demo catalogue server on its way to page script: parsed into product
 * records, turned into page JSON, then into the script a page-ready step returns. Beside it,
 * jsoncpp parsing the same bytes alone gives the floor. Both benchmarks use one answer, built once
 * in a function-local static, so building it is never timed and both report throughput over the
 * same byte count.
 */
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

#include "app/catalog.h"
#include "app/page_scripts.h"
#include "tools/demo-server/catalogue_query.h"

namespace {

// A full page of the demo catalogue, as the server sends it.
const std::string& HundredProductAnswer() {
  // The lambda runs on first use only and answers a default query for page 1.
  static const std::string answer = [] {
    lumo_demo::CatalogueQuery query;
    return lumo_demo::AnswerJson(RunQuery(lumo_demo::SampleCatalogue::Instance(), query), 1,
                                 "http://127.0.0.1:8765/pictures/");
  }();
  return answer;
}

// Answer -> records -> page JSON -> script text, as a count request and its window do.
void BM_AnswerToPageScript(benchmark::State& state) {
  const std::string& answer = HundredProductAnswer();
  lumo::CHaoDanCatalog catalog("mm_40817263_51928374_60718293041", "http://127.0.0.1:8765/");
  for (auto _ : state) {
    // The record list and page count are made fresh each pass, so every parse fills empty ones.
    std::vector<lumo::Product> products;
    int pageCount = 0;
    catalog.ParseAnswer(answer, products, pageCount);
    auto text = std::make_unique<std::string>(catalog.BuildPageJson(products));
    std::wstring script = lumo::OnPageReady(static_cast<Nimbo::WPARAM>(pageCount),
                                            lumo::ReleaseTextForPosting(std::move(text)));
    benchmark::DoNotOptimize(script.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}
BENCHMARK(BM_AnswerToPageScript)->Unit(benchmark::kMicrosecond);

// The floor: jsoncpp reading the same answer and nothing else.
void BM_JsoncppParseOnly(benchmark::State& state) {
  const std::string& answer = HundredProductAnswer();
  Json::CharReaderBuilder builder;
  // Comments are not collected, and the reader is made once outside the loop; the parse result and
  // any error text are not kept.
  builder["collectComments"] = false;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  for (auto _ : state) {
    Json::Value root;
    reader->parse(answer.data(), answer.data() + answer.size(), &root, nullptr);
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}
BENCHMARK(BM_JsoncppParseOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
