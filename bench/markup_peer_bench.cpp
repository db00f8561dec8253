// Skin markup parsing against pugixml on the same 5 MB skin: Lumo's main window skin with
// its window body repeated, as UTF-8 and as UTF-16 with a byte-order mark. Both parsers
// read from bytes in memory and build their whole tree. The parse figures stop there;
// Lumo's UTF-8 names and values become wide text only when first read, so the "read"
// figures also walk the tree and read every element name and attribute.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "ui/base/text_encoding.h"
#include "ui/core/xml.h"

namespace {

constexpr size_t kSkinBytes = 5 * 1024 * 1024;

const std::string& SkinUtf8() {
  static const std::string skin = [] {
    std::ifstream file(LUMO_SOURCE_DIR "/skin/main.xml", std::ios::binary);
    std::string main{std::istreambuf_iterator<char>(file), {}};
    size_t bodyStart = main.find('>', main.find("<Window")) + 1;
    size_t bodyEnd = main.rfind("</Window>");
    if (bodyStart == 0 || bodyEnd == std::string::npos || bodyEnd < bodyStart) return main;
    const std::string body = main.substr(bodyStart, bodyEnd - bodyStart);
    std::string out = main.substr(0, bodyStart);
    while (out.size() + body.size() < kSkinBytes)
      out += body;
    out += main.substr(bodyEnd);
    return out;
  }();
  return skin;
}

const std::string& SkinUtf16() {
  static const std::string skin = [] {
    std::wstring wide = Nimbo::Utf8ToWide(SkinUtf8());
    std::string out = "\xFF\xFE";  // little-endian byte-order mark
    for (wchar_t c : wide) {
      auto code = static_cast<char32_t>(c);
      auto put = [&out](char32_t unit) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
      };
      if (code >= 0x10000) {
        put(0xD800 + ((code - 0x10000) >> 10));
        put(0xDC00 + ((code - 0x10000) & 0x3FF));
      } else {
        put(code);
      }
    }
    return out;
  }();
  return skin;
}

// Every element name and attribute, depth first.
void ReadEverything(Nimbo::CXmlNode root) {
  std::vector<Nimbo::CXmlNode> pending{root};
  while (!pending.empty()) {
    Nimbo::CXmlNode node = pending.back();
    pending.pop_back();
    if (!node.IsValid()) continue;
    benchmark::DoNotOptimize(node.Name());
    for (int i = 0; i < node.AttributeCount(); ++i) {
      benchmark::DoNotOptimize(node.AttributeName(i));
      benchmark::DoNotOptimize(node.AttributeValue(i));
    }
    pending.push_back(node.NextSibling());
    pending.push_back(node.FirstChild());
  }
}

void ReadEverything(pugi::xml_node root) {
  std::vector<pugi::xml_node> pending{root};
  while (!pending.empty()) {
    pugi::xml_node node = pending.back();
    pending.pop_back();
    if (!node) continue;
    benchmark::DoNotOptimize(node.name());
    for (pugi::xml_attribute attribute : node.attributes()) {
      benchmark::DoNotOptimize(attribute.name());
      benchmark::DoNotOptimize(attribute.value());
    }
    pending.push_back(node.next_sibling());
    pending.push_back(node.first_child());
  }
}

void ParseWithNimbo(benchmark::State& state, const std::string& bytes, Nimbo::XmlEncoding encoding,
                    bool read) {
  for (auto _ : state) {
    Nimbo::CXmlDocument document;
    if (!document.LoadFromMemory(bytes.data(), bytes.size(), encoding)) {
      state.SkipWithError("skin did not parse");
      return;
    }
    if (read) ReadEverything(document.Root());
    benchmark::DoNotOptimize(document.ElementCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void ParseWithPugixml(benchmark::State& state, const std::string& bytes,
                      pugi::xml_encoding encoding, bool read) {
  for (auto _ : state) {
    pugi::xml_document document;
    if (!document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, encoding)) {
      state.SkipWithError("skin did not parse");
      return;
    }
    if (read) ReadEverything(document.document_element());
    benchmark::DoNotOptimize(document.first_child());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_NimboSkinUtf8(benchmark::State& state) {
  ParseWithNimbo(state, SkinUtf8(), Nimbo::XmlEncoding::Utf8, false);
}
void BM_PugixmlSkinUtf8(benchmark::State& state) {
  ParseWithPugixml(state, SkinUtf8(), pugi::encoding_utf8, false);
}
void BM_NimboSkinUtf16(benchmark::State& state) {
  ParseWithNimbo(state, SkinUtf16(), Nimbo::XmlEncoding::Utf16, false);
}
void BM_PugixmlSkinUtf16(benchmark::State& state) {
  ParseWithPugixml(state, SkinUtf16(), pugi::encoding_utf16_le, false);
}
void BM_NimboSkinUtf8Read(benchmark::State& state) {
  ParseWithNimbo(state, SkinUtf8(), Nimbo::XmlEncoding::Utf8, true);
}
void BM_PugixmlSkinUtf8Read(benchmark::State& state) {
  ParseWithPugixml(state, SkinUtf8(), pugi::encoding_utf8, true);
}
BENCHMARK(BM_NimboSkinUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlSkinUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NimboSkinUtf16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlSkinUtf16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NimboSkinUtf8Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlSkinUtf8Read)->Unit(benchmark::kMillisecond);

}  // namespace
