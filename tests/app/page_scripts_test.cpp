#include "app/page_scripts.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/catalog.h"
#include "tests/support/temp_folder.h"
#include "ui/base/text_encoding.h"

namespace lumo {
namespace {

// This wraps a copy of `text` in the LPARAM form the script builders take. Ownership passes to
// whichever call receives it.
Nimbo::LPARAM Posted(const std::string& text) {
  return ReleaseTextForPosting(std::make_unique<std::string>(text));
}

TEST(EscapeForScriptString, EscapesWhatCouldEndOrBreakTheLiteral) {
  struct Case {
    std::wstring text;
    std::wstring escaped;
  };
  const Case cases[] = {
      {L"plain 连衣裙 😀", L"plain 连衣裙 😀"},
      {L"it's", L"it\\'s"},
      {L"say \"hi\"", L"say \\\"hi\\\""},
      {L"C:\\dir\\n", L"C:\\\\dir\\\\n"},
      {L"a\r\nb", L"a\\r\\nb"},
      {L"\u2028\u2029", L"\\u2028\\u2029"},
      {L"</script><!--", L"\\x3C/script>\\x3C!--"},
      {std::wstring(L"\x01\t\x1F\x7F", 4), L"\\x01\\x09\\x1F\\x7F"},
      {std::wstring(L"a\0b", 3), L"a\\x00b"},
      {L"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeForScriptString(c.text), c.escaped) << Nimbo::WideToUtf8(c.text);
  }
}

TEST(PageScripts, ReadyWithPagesShowsPagerAndProducts) {
  // With pages, the script stores the count and calls ShowPages with current page 1. It then hands
  // ShowProduct the escaped JSON text, whose trailing newline appears as \n.
  EXPECT_EQ(OnPageReady(12, Posted("[{\"itemId\":\"1\"}]\n")),
            L"var pageNum=12;ShowPages(pageNum, 1);"
            L"var pageItems='[{\\\"itemId\\\":\\\"1\\\"}]\\n';ShowProduct(pageItems);");
  EXPECT_EQ(OnPageReady(3, Posted("null\n")),
            L"var pageNum=3;ShowPages(pageNum, 1);var pageItems='null\\n';ShowProduct(pageItems);");
}

// A page count of 0 or an LPARAM of 0 gives the same fixed no-product script, so 5 pages without a
// text still shows no products.
TEST(PageScripts, ReadyWithoutPagesOrTextIsTheNoProductState) {
  const std::wstring noProduct = L"ShowPages(0, 0);ShowProduct('[]');LoadingNoProduct();";
  EXPECT_EQ(OnPageReady(0, 0), noProduct);
  EXPECT_EQ(OnPageReady(0, Posted("null\n")), noProduct);  // released unused
  EXPECT_EQ(OnPageReady(5, 0), noProduct);
}

// Without a text, OnPageItems falls back to an empty list plus LoadingNoProduct. OnPageError only
// passes the page number on to LoadingError.
TEST(PageScripts, ItemsAndErrors) {
  EXPECT_EQ(OnPageItems(Posted("[]")), L"var pageItems='[]';ShowProduct(pageItems);");
  EXPECT_EQ(OnPageItems(0), L"ShowProduct('[]');LoadingNoProduct();");
  EXPECT_EQ(OnPageError(0), L"var pageNum=0;LoadingError(pageNum);");
  EXPECT_EQ(OnPageError(2), L"var pageNum=2;LoadingError(pageNum);");
}

TEST(PageScripts, PostedTextsRoundTrip) {
  // Zero stands for "no text" in both directions: taking 0 gives null, and releasing null gives 0.
  EXPECT_EQ(TakePostedText(0), nullptr);
  std::unique_ptr<std::string> back = TakePostedText(Posted("abc"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(*back, "abc");
  EXPECT_EQ(ReleaseTextForPosting(nullptr), 0);
}

// Runs `script` in a JavaScript engine with stand-ins for the page's functions and
// answers what they were given, as JSON.
Json::Value RunInJavaScript(const std::wstring& script) {
  test_support::TempFolder folder;
  std::string path = folder.NativePath("script.js");
  std::ofstream(path) << "var seen = {};\n"
                         "var window = {};\n"
                         "function Search(name) { seen.search = name; }\n"
                         "function ShowPages(count, current) { seen.pages = [count, current]; }\n"
                         "function ShowProduct(items) { seen.products = JSON.parse(items); }\n"
                         "function LoadingNoProduct() { seen.noProduct = true; }\n"
                         "function LoadingError(page) { seen.error = page; }\n"
                      << Nimbo::WideToUtf8(script)
                      << "\nseen.appKey = window.lumoAppKey;"
                         "\nprocess.stdout.write(JSON.stringify(seen));\n";
  std::string output;
  // If popen fails, output stays empty and the parse below fails, so the test records a failure
  // rather than stopping.
  if (std::FILE* node = ::popen(("node " + path + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, node)) > 0)
      output.append(buffer, n);
    ::pclose(node);
  }
  Json::Value seen;
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  EXPECT_TRUE(reader->parse(output.data(), output.data() + output.size(), &seen, &errors))
      << output;
  return seen;
}

// The text mixes both quote kinds, backslashes, a closing script tag, CRLF, line-breaking
// characters, an emoji and CJK text. It goes through BuildPageJson and OnPageReady into the
// engine, and must come back unchanged in title, shortTitle and intro.
TEST(PageScripts, AwkwardProductTextsReachThePageIntact) {
  const std::string awkward =
      "it's \"quoted\" C:\\path\\n </script><script>alert(1)</script> "
      "line\r\nbreak \xE2\x80\xA8 \xE2\x80\xA9 😀 连衣裙";
  Product p;
  p.itemId = "586512345678";
  p.title = awkward;
  p.shortTitle = awkward;
  p.intro = awkward;
  p.price = 25;
  p.amount = 5;
  p.lastPrice = 20;
  CHaoDanCatalog catalog("mm_1_2_3", "http://127.0.0.1:1/api/v1/");
  std::wstring script = OnPageReady(1, Posted(catalog.BuildPageJson({p, p})));

  // These three searches inspect the script text itself, before any engine runs it.
  EXPECT_EQ(script.find(L"</script"), std::wstring::npos);
  EXPECT_EQ(script.find(L'\u2028'), std::wstring::npos);
  EXPECT_EQ(script.find(L'\n'), std::wstring::npos);

  Json::Value seen = RunInJavaScript(script);
  EXPECT_EQ(seen["pages"][0].asInt(), 1);
  EXPECT_EQ(seen["pages"][1].asInt(), 1);
  ASSERT_EQ(seen["products"].size(), 2u);
  EXPECT_EQ(seen["products"][1]["title"].asString(), awkward);
  EXPECT_EQ(seen["products"][1]["shortTitle"].asString(), awkward);
  EXPECT_EQ(seen["products"][0]["intro"].asString(), awkward);
  // lastPrice reaches the page as the string "20", not as a number.
  EXPECT_EQ(seen["products"][0]["lastPrice"].asString(), "20");
}

TEST(PageScripts, EveryScriptRuns) {
  EXPECT_TRUE(RunInJavaScript(OnPageReady(0, 0))["noProduct"].asBool());
  EXPECT_TRUE(RunInJavaScript(OnPageItems(0))["noProduct"].asBool());
  EXPECT_EQ(RunInJavaScript(OnPageError(4))["error"].asInt(), 4);
  // For "null\n", JSON.parse yields null, so "products" exists in the result and is null.
  Json::Value emptyFirstPage = RunInJavaScript(OnPageReady(3, Posted("null\n")));
  EXPECT_EQ(emptyFirstPage["pages"][0].asInt(), 3);
  EXPECT_TRUE(emptyFirstPage.isMember("products"));
  EXPECT_TRUE(emptyFirstPage["products"].isNull());
}

// The search box's text reaches Search() URI-encoded and intact, whatever it holds.
TEST(PageScripts, SearchTextArrivesEncodedAsTyped) {
  struct Case {
    std::wstring text;
    std::string searched;
  };
  const Case cases[] = {
      {L"连衣裙", "%E8%BF%9E%E8%A1%A3%E8%A3%99"},
      {L"it's \"x\" \\ </script>", "it's%20%22x%22%20%5C%20%3C%2Fscript%3E"},
      {L"a\nb\u2028&q=1", "a%0Ab%E2%80%A8%26q%3D1"},
      {L"", ""},
  };
  for (const Case& c : cases) {
    // SearchScript puts the text into a literal and the page encodes it with encodeURIComponent.
    // As a result, "&q=1" arrives as %26q%3D1 and cannot add a query key.
    const std::wstring script = SearchScript(c.text);
    EXPECT_EQ(script.find(L"</script"), std::wstring::npos);
    EXPECT_EQ(RunInJavaScript(script)["search"].asString(), c.searched)
        << Nimbo::WideToUtf8(c.text);
  }
  EXPECT_EQ(SearchScript(L"abc"), L"var searchName='abc';Search(encodeURIComponent(searchName));");
}

TEST(PageScripts, AppKeyReachesThePageAsText) {
  // The key is read back from window.lumoAppKey. The awkward key shows that quotes, a backslash
  // and a closing tag survive unchanged.
  EXPECT_EQ(RunInJavaScript(AppKeyScript("3b7c8f38620552a8"))["appKey"].asString(),
            "3b7c8f38620552a8");
  const std::string awkward = "k'e\"y\\</script>\xE2\x80\xA8";
  EXPECT_EQ(RunInJavaScript(AppKeyScript(awkward))["appKey"].asString(), awkward);
}

}  // namespace
}  // namespace lumo
