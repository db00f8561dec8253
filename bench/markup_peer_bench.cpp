// Skin markup parsing against pugixml on the same 5 MB skin: Lumo's main window skin with
// its window body repeated, as UTF-8 and as UTF-16 with a byte-order mark. Both parsers
// read from bytes in memory and build their whole tree; neither walks it afterwards.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <string>

#include "ui/base/text_encoding.h"
#include "ui/core/xml.h"

namespace {

// Copies of the window body stop before the skin would reach 5 MiB (5,242,880 bytes).
constexpr size_t kSkinBytes = 5 * 1024 * 1024;

const std::string& SkinUtf8() {
  static const std::string skin = [] {
    std::ifstream file(LUMO_SOURCE_DIR "/skin/main.xml", std::ios::binary);
    std::string main{std::istreambuf_iterator<char>(file), {}};
    // bodyStart lands just past the '>' that closes the Window start tag. If either search fails,
    // find yields npos and npos + 1 wraps to 0, which the next line catches.
    size_t bodyStart = main.find('>', main.find("<Window")) + 1;
    size_t bodyEnd = main.rfind("</Window>");
    // An empty read, or a file without a recognisable Window element, is returned as read,
    // unrepeated.
    if (bodyStart == 0 || bodyEnd == std::string::npos || bodyEnd < bodyStart) return main;
    const std::string body = main.substr(bodyStart, bodyEnd - bodyStart);
    // The head before the body and the tail from the last closing tag wrap all the copies in a
    // single Window element.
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
    // Each 16-bit unit below is written low byte first, matching this mark.
    std::string out = "\xFF\xFE";  // little-endian byte-order mark
    for (wchar_t c : wide) {
      auto code = static_cast<char32_t>(c);
      auto put = [&out](char32_t unit) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
      };
      // Code points above the 16-bit range become surrogate pairs. For U+1F600, subtracting
      // 0x10000 leaves 0xF600; its top ten bits, 0x3D, give 0xD83D and its low ten bits, 0x200,
      // give 0xDE00.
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

// A fresh document each pass starts every parse from an empty tree. A failed parse ends the
// benchmark with an error instead of timing failures, and the element count keeps the result in
// use.
void ParseWithNimbo(benchmark::State& state, const std::string& bytes,
                    Nimbo::XmlEncoding encoding) {
  for (auto _ : state) {
    Nimbo::CXmlDocument document;
    if (!document.LoadFromMemory(bytes.data(), bytes.size(), encoding)) {
      state.SkipWithError("skin did not parse");
      return;
    }
    benchmark::DoNotOptimize(document.ElementCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void ParseWithPugixml(benchmark::State& state, const std::string& bytes,
                      pugi::xml_encoding encoding) {
  for (auto _ : state) {
    pugi::xml_document document;
    // The encoding is given explicitly, as for the other parser, so neither spends time detecting
    // it.
    if (!document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, encoding)) {
      state.SkipWithError("skin did not parse");
      return;
    }
    benchmark::DoNotOptimize(document.first_child());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_NimboSkinUtf8(benchmark::State& state) {
  ParseWithNimbo(state, SkinUtf8(), Nimbo::XmlEncoding::Utf8);
}
void BM_PugixmlSkinUtf8(benchmark::State& state) {
  ParseWithPugixml(state, SkinUtf8(), pugi::encoding_utf8);
}
void BM_NimboSkinUtf16(benchmark::State& state) {
  ParseWithNimbo(state, SkinUtf16(), Nimbo::XmlEncoding::Utf16);
}
void BM_PugixmlSkinUtf16(benchmark::State& state) {
  ParseWithPugixml(state, SkinUtf16(), pugi::encoding_utf16_le);
}
BENCHMARK(BM_NimboSkinUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlSkinUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NimboSkinUtf16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlSkinUtf16)->Unit(benchmark::kMillisecond);

}  // namespace
