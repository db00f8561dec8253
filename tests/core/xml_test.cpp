/*
 * Tests the XML reader. CXmlDocument parses markup given as a wide string or as raw bytes in a
 * stated encoding, and CXmlNode values are handles into the document's elements, walked with
 * FirstChild and NextSibling and read by attribute index or name. The XmlParse fixture loads into
 * one reused document and reports the parser's error message and location when a load fails. The
 * remaining tests cover entity decoding, the cap of 64 attributes, how the element table grows,
 * nesting too deep for recursion, the exact message and location for each kind of failure, damaged
 * input, and the UTF-8, ANSI and UTF-16 loaders.
 */
#include "ui/core/xml.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "tests/core/core_test_support.h"

namespace Nimbo {
namespace {

// Turns a null pointer into "(null)", so that comparing an accessor's result never builds a
// wstring from nullptr and a failure prints something readable.
std::wstring Text(const UIChar* text) {
  return text != nullptr ? text : L"(null)";
}

// Attributes of a node as name=value pairs.
std::vector<std::wstring> Attributes(CXmlNode node) {
  // Pairs are built in attribute index order, so the expected lists also check the order in which
  // attributes appear.
  std::vector<std::wstring> pairs;
  for (int i = 0; i < node.AttributeCount(); ++i) {
    pairs.push_back(Text(node.AttributeName(i)) + L"=" + Text(node.AttributeValue(i)));
  }
  return pairs;
}

using Pairs = std::vector<std::wstring>;

class XmlParse : public testing::Test {
 protected:
  // Uses EXPECT rather than ASSERT so the test keeps running; after a failed load the returned
  // root is simply invalid.
  CXmlNode Load(const UIChar* markup) {
    EXPECT_TRUE(document_.LoadFromString(markup))
        << Printable(document_.LastErrorMessage()) << " at "
        << Printable(document_.LastErrorLocation());
    return document_.Root();
  }

  // Shared by every Load in a test; each load replaces the previous document.
  CXmlDocument document_;
};

TEST_F(XmlParse, SelfClosingElementWithOneAttribute) {
  CXmlNode root = Load(L"<Window size=\"10,20\"/>");
  ASSERT_TRUE(root.IsValid());
  EXPECT_EQ(Text(root.Name()), L"Window");
  EXPECT_FALSE(root.HasChildren());
  EXPECT_FALSE(root.FirstChild().IsValid());
  EXPECT_FALSE(root.NextSibling().IsValid());
  EXPECT_EQ(Attributes(root), (Pairs{L"size=10,20"}));
  // One element counts as 2 because the table also holds the reserved element 0.
  EXPECT_EQ(document_.ElementCount(), 2u);  // with the reserved element 0
}

TEST_F(XmlParse, ElementsNestInDocumentOrder) {
  // The declaration, the comment and the whitespace between tags are all skipped, and children
  // keep document order.
  CXmlNode root = Load(
      L"<?xml version=\"1.0\"?>\n<!-- skin -->\n<Window>\n"
      L"  <Font id=\"0\" />\n  <VerticalLayout><Button name=\"ok\"/><Label /></VerticalLayout>\n"
      L"</Window>\n");
  EXPECT_EQ(Text(root.Name()), L"Window");
  CXmlNode font = root.FirstChild();
  EXPECT_EQ(Text(font.Name()), L"Font");
  CXmlNode layout = font.NextSibling();
  EXPECT_EQ(Text(layout.Name()), L"VerticalLayout");
  EXPECT_FALSE(layout.NextSibling().IsValid());
  CXmlNode button = layout.FirstChild();
  EXPECT_EQ(Text(button.Name()), L"Button");
  EXPECT_EQ(Attributes(button), (Pairs{L"name=ok"}));
  EXPECT_EQ(Text(button.NextSibling().Name()), L"Label");
  EXPECT_FALSE(button.NextSibling().HasAttributes());
}

TEST_F(XmlParse, ValuesKeepTheirWhitespaceAndOnlyTheFiveEntitiesAreDecoded) {
  CXmlNode root = Load(
      L"<  a  first = \"  two  words \" e=\"&amp;&lt;&gt;&quot;&apos;\" n=\"&#65;&x;&\" "
      L"q=\"&quot;inner&quot;\"\tlast=\"&amp;amp;\"  />");
  // Whitespace inside values is kept. Only &amp; &lt; &gt; &quot; &apos; are decoded, a numeric
  // reference, an unknown name or a lone '&' stays as written, and "&amp;amp;" is decoded once to
  // "&amp;".
  EXPECT_EQ(Attributes(root), (Pairs{L"first=  two  words ", L"e=&<>\"'", L"n=&#65;&x;&",
                                     L"q=\"inner\"", L"last=&amp;"}));
}

TEST_F(XmlParse, CommentsEndAtTheFirstArrow) {
  // "->" ends a comment, so " b -->" is left as stray text.
  EXPECT_FALSE(document_.LoadFromString(L"<!-- a -> b --><a/>"));
  EXPECT_EQ(Text(document_.LastErrorMessage()), L"Expected start tag");
  // The location is the rest of the input at the point where parsing stopped.
  EXPECT_EQ(Text(document_.LastErrorLocation()), L"b --><a/>");
}

TEST_F(XmlParse, DocumentOfOnlyACommentHasNoRoot) {
  EXPECT_TRUE(document_.LoadFromString(L"<!-- nothing here -->"));
  EXPECT_FALSE(document_.Root().IsValid());
  // A comment that is never closed after the root element does not fail the load.
  EXPECT_TRUE(document_.LoadFromString(L"<a/><!-- never closed"));
  EXPECT_EQ(Text(document_.Root().Name()), L"a");
}

TEST(XmlBlankDocument, OnlyWhitespaceLoadsWithoutRoot) {
  // Empty input, whitespace and a UTF-8 byte-order mark with or without whitespace all load, with
  // no root.
  const std::string documents[] = {
      "", " ", "\n", "\r\n\t ", "\xEF\xBB\xBF", "\xEF\xBB\xBF\n", "\xEF\xBB\xBF\r\n  "};
  for (const std::string& bytes : documents) {
    CXmlDocument document;
    EXPECT_TRUE(document.LoadFromMemory(bytes.data(), bytes.size()))
        << Printable(document.LastErrorMessage()) << " for " << testing::PrintToString(bytes);
    EXPECT_FALSE(document.Root().IsValid());
  }
  // A little-endian UTF-16 byte-order mark followed by CR and LF is blank in the same way.
  const char utf16[] = {'\xFF', '\xFE', '\r', 0, '\n', 0};
  CXmlDocument document;
  EXPECT_TRUE(document.LoadFromMemory(utf16, sizeof utf16, XmlEncoding::Utf16));
  EXPECT_FALSE(document.Root().IsValid());
}

TEST_F(XmlParse, TopLevelElementMayStayOpen) {
  // A top-level element never closed still loads, keeping the children parsed so far.
  CXmlNode root = Load(L"<Window><Button/>\n");
  EXPECT_EQ(Text(root.Name()), L"Window");
  EXPECT_EQ(Text(root.FirstChild().Name()), L"Button");
  // Ending inside the text content still leaves clean names behind.
  root = Load(L"<Window caption=\"x\"><Label>text");
  EXPECT_EQ(Text(root.Name()), L"Window");
  EXPECT_EQ(Text(root.FirstChild().Name()), L"Label");
  EXPECT_EQ(Attributes(root), (Pairs{L"caption=x"}));
  EXPECT_EQ(Text(Load(L"<Window>text").Name()), L"Window");
}

TEST_F(XmlParse, SixtyFourAttributesAreVisible) {
  std::wstring markup = L"<a";
  // Seventy attributes are written, but only the first 64 are kept.
  for (int i = 0; i < 70; ++i)
    markup += L" n" + std::to_wstring(i) + L"=\"" + std::to_wstring(i) + L"\"";
  markup += L"/>";
  CXmlNode root = Load(markup.c_str());
  EXPECT_EQ(root.AttributeCount(), 64);
  EXPECT_EQ(Text(root.AttributeName(63)), L"n63");
  EXPECT_EQ(Text(root.AttributeValue(63)), L"63");
  // On a valid node an index out of range gives an empty string rather than nullptr.
  EXPECT_EQ(Text(root.AttributeName(64)), L"");
  EXPECT_EQ(Text(root.AttributeValue(-1)), L"");
  UIChar buffer[8] = {};
  EXPECT_TRUE(root.CopyAttributeValue(L"n63", buffer, 7));
  // n64 was dropped, so looking it up by name fails as well.
  EXPECT_FALSE(root.CopyAttributeValue(L"n64", buffer, 7));
}

TEST_F(XmlParse, CopyAttributeValueMatchesNamesIgnoringCase) {
  CXmlNode root = Load(L"<a Name=\"first\" name=\"second\" pos=\"1,2,3,4\"/>");
  UIChar buffer[16] = {};
  // Names are compared ignoring case, and the first match in attribute order wins, here "Name"
  // over "name".
  EXPECT_TRUE(root.CopyAttributeValue(L"NAME", buffer, 15));
  EXPECT_EQ(std::wstring(buffer), L"first");
  EXPECT_FALSE(root.CopyAttributeValue(L"missing", buffer, 15));

  // A value as long as the count is copied without a terminator.
  std::wmemset(buffer, L'#', 16);
  EXPECT_TRUE(root.CopyAttributeValue(L"pos", buffer, 7));
  // The seven-character value fills the seven-character limit exactly, so the eighth slot keeps
  // its '#'.
  EXPECT_EQ(std::wstring(buffer, 8), L"1,2,3,4#");
}

// A default-constructed node is invalid; unlike a valid node's empty strings, its accessors return
// nullptr, 0 or false.
TEST_F(XmlParse, InvalidNodeAnswersNothing) {
  CXmlNode node;
  EXPECT_FALSE(node.IsValid());
  EXPECT_EQ(node.Name(), nullptr);
  EXPECT_FALSE(node.FirstChild().IsValid());
  EXPECT_FALSE(node.NextSibling().IsValid());
  EXPECT_FALSE(node.HasChildren());
  EXPECT_EQ(node.AttributeCount(), 0);
  EXPECT_EQ(node.AttributeName(0), nullptr);
  EXPECT_EQ(node.AttributeValue(0), nullptr);
  UIChar buffer[4] = {};
  EXPECT_FALSE(node.CopyAttributeValue(L"a", buffer, 3));
}

TEST_F(XmlParse, ElementTableGrowsByHalfPlusFiveHundred) {
  std::wstring markup = L"<root>";
  for (int i = 0; i < 1300; ++i)
    markup += L"<e/>";
  markup += L"</root>";
  Load(markup.c_str());
  // 1302 is the root, 1300 children and the reserved element 0.
  EXPECT_EQ(document_.ElementCount(), 1302u);
  // Capacity starts at 500 and grows by half plus 500: 500 + 250 + 500 = 1250, then 1250 + 625 +
  // 500 = 2375, which holds 1302.
  EXPECT_EQ(document_.ElementCapacity(), 2375u);  // 500, 1250, 2375
  document_.Release();
  // Release frees the table, and the next load starts again at 500.
  EXPECT_EQ(document_.ElementCapacity(), 0u);
  Load(L"<a/>");
  EXPECT_EQ(document_.ElementCapacity(), 500u);
}

TEST_F(XmlParse, DeepNestingNeedsNoCallStack) {
  // Two hundred thousand nested elements, which the parser must handle without recursing once per
  // level.
  const int depth = 200000;
  std::wstring markup;
  for (int i = 0; i < depth; ++i)
    markup += L"<d>";
  for (int i = 0; i < depth; ++i)
    markup += L"</d>";
  CXmlNode node = Load(markup.c_str());
  int levels = 0;
  // Walks only the chain of first children; each level has exactly one.
  for (; node.IsValid(); node = node.FirstChild())
    ++levels;
  EXPECT_EQ(levels, depth);
}

// Holds one failing input with the exact message and the remaining-input location it must report.
struct ErrorCase {
  const wchar_t* markup;
  const wchar_t* message;
  const wchar_t* location;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << Printable(c.markup);
}

class XmlErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(XmlErrors, FailWithMessageAndLocation) {
  const ErrorCase& c = GetParam();
  CXmlDocument document;
  EXPECT_FALSE(document.LoadFromString(c.markup));
  EXPECT_EQ(Text(document.LastErrorMessage()), c.message);
  EXPECT_EQ(Text(document.LastErrorLocation()), c.location);
  EXPECT_FALSE(document.Root().IsValid());
  // A failed load must leave no root and an empty element table.
  EXPECT_EQ(document.ElementCount(), 0u);
}

// An empty location means parsing stopped at the end of the input, closing tags are matched
// case-sensitively, and in the last case the location is cut to 49 characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlErrors,
    testing::Values(
        ErrorCase{L"hello", L"Expected start tag", L"hello"},
        ErrorCase{L"<a><b/>text</a>", L"Expected start tag", L"text</a>"},
        ErrorCase{L"<a", L"Error parsing element name", L""},
        ErrorCase{L"<a x>", L"Error while parsing attributes", L">"},
        ErrorCase{L"<a x=\"1\" y/>", L"Error while parsing attributes", L"/>"},
        ErrorCase{L"<a x='1'/>", L"Expected attribute value", L"'1'/>"},
        ErrorCase{L"<a x=\"1/>", L"Error while parsing attribute string", L""},
        ErrorCase{L"<a x=\"1\"", L"Expected start-tag closing", L""},
        ErrorCase{L"<a x=\"1\"/ >", L"Expected start-tag closing", L"/ >"},
        ErrorCase{L"<a><b><c>text", L"Expected end-tag start", L""},
        ErrorCase{L"<a><b></a>", L"Unmatched closing tag", L"a>"},
        ErrorCase{L"<Window></window>", L"Unmatched closing tag", L"window>"},
        ErrorCase{L"<a></a x>", L"Unmatched closing tag", L"x>"},
        ErrorCase{L"<a>\n<b/>\n0123456789012345678901234567890123456789012345678901234567890",
                  L"Expected start tag", L"0123456789012345678901234567890123456789012345678"}));

// Walks everything a parsed document offers, so the sanitizer build sees every read.
size_t Visit(CXmlNode root) {
  // Uses an explicit stack; each node pushes its sibling before its first child, so children are
  // visited first.
  size_t characters = 0;
  std::vector<CXmlNode> pending{root};
  while (!pending.empty()) {
    CXmlNode node = pending.back();
    pending.pop_back();
    if (!node.IsValid()) continue;
    characters += std::wcslen(node.Name());
    for (const std::wstring& pair : Attributes(node))
      characters += pair.size();
    pending.push_back(node.NextSibling());
    pending.push_back(node.FirstChild());
  }
  return characters;
}

// Every position of a realistic document replaced by each markup character, and every
// truncation: whatever parses can be walked, whatever fails says why.
TEST(XmlDamage, DamagedMarkupParsesOrFailsCleanly) {
  const std::wstring markup =
      L"<?xml version=\"1.0\"?><!-- c --><Window size=\"800,600\" caption=\"0,0,0,32\">"
      L"<Font id=\"0\" name=\"Noto &amp; Sans\" size=\"12\"/><Default name=\"Button\" "
      L"value=\"&quot;a&lt;b&gt;\"/><VerticalLayout><Button name=\"ok\" text=\"OK\"/>"
      L"<Label>te&amp;xt</Label></VerticalLayout></Window>";
  // The list holds an embedded L'\0' and the array's own terminator, so some variants end early
  // once passed through c_str().
  const wchar_t replacements[] = L"<>/=\"'&!?- \0a;";
  size_t parsed = 0;
  // The loop runs up to and including size(), so the last truncation is the undamaged markup
  // itself.
  for (size_t i = 0; i <= markup.size(); ++i) {
    std::vector<std::wstring> variants{markup.substr(0, i)};
    if (i < markup.size()) {
      for (wchar_t c : replacements) {
        std::wstring damaged = markup;
        damaged[i] = c;
        variants.push_back(damaged);
      }
    }
    for (const std::wstring& variant : variants) {
      CXmlDocument document;
      if (document.LoadFromString(variant.c_str())) {
        Visit(document.Root());
        ++parsed;
      } else {
        // Every failure must give a non-empty message.
        EXPECT_NE(document.LastErrorMessage()[0], L'\0');
      }
    }
  }
  // Confirms the loop reached the success path at least once, for example with the undamaged
  // markup.
  EXPECT_GT(parsed, 0u);
}

// The same bytes must give the same attribute whether or not the UTF-8 byte-order mark comes
// first.
TEST(XmlMemory, Utf8WithAndWithoutByteOrderMarkParseAlike) {
  const std::string markup = "<a t=\"\xE4\xB8\xAD\xE6\x96\x87\"/>";
  for (const std::string& bytes : {markup, "\xEF\xBB\xBF" + markup}) {
    CXmlDocument document;
    ASSERT_TRUE(document.LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(Attributes(document.Root()), (Pairs{L"t=\u4E2D\u6587"}));
  }
}

TEST(XmlMemory, AnsiIsGbk) {
  const std::string bytes = "<a t=\"\xD6\xD0\xCE\xC4\"/>";
  CXmlDocument document;
  // With XmlEncoding::Ansi these bytes must give the same two characters the UTF-8 test expects.
  ASSERT_TRUE(document.LoadFromMemory(bytes.data(), bytes.size(), XmlEncoding::Ansi));
  EXPECT_EQ(Attributes(document.Root()), (Pairs{L"t=\u4E2D\u6587"}));
}

// Writes the byte-order mark for the chosen order, then splits each UTF-16 unit into its high and
// low bytes in that order.
std::string Utf16Bytes(const std::u16string& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    char high = static_cast<char>(unit >> 8);
    char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

TEST(XmlMemory, Utf16InEitherByteOrderAndTheCallersBytesStayUntouched) {
  // The first value includes a surrogate pair, and "bad" has a lone high surrogate followed by
  // 'x'.
  const std::u16string markup = u"<a t=\"\u4E2D\U0001F600\" bad=\"\xD800x\"/>";
  for (bool bigEndian : {false, true}) {
    const std::string bytes = Utf16Bytes(markup, bigEndian);
    std::string copy = bytes;
    CXmlDocument document;
    ASSERT_TRUE(document.LoadFromMemory(copy.data(), copy.size(), XmlEncoding::Utf16));
    // The lone surrogate becomes U+FFFD while the following 'x' survives, and the pair decodes to
    // the character it encodes.
    EXPECT_EQ(Attributes(document.Root()), (Pairs{L"t=\u4E2D\U0001F600", L"bad=\uFFFDx"}));
    // Parsing must leave the caller's buffer byte-for-byte unchanged.
    EXPECT_EQ(copy, bytes);
  }
}

TEST(XmlMemory, Utf16WithoutByteOrderMarkFails) {
  const char bytes[] = {'<', 0, 'a', 0, '/', 0, '>', 0};
  CXmlDocument document;
  EXPECT_FALSE(document.LoadFromMemory(bytes, sizeof bytes, XmlEncoding::Utf16));
  EXPECT_EQ(Text(document.LastErrorMessage()), L"Missing byte-order mark");
  // A single byte is too short even to hold a byte-order mark, so it also fails.
  EXPECT_FALSE(document.LoadFromMemory(bytes, 1, XmlEncoding::Utf16));
}

TEST(XmlMemory, ReloadReplacesTheDocument) {
  CXmlDocument document;
  ASSERT_TRUE(document.LoadFromString(L"<first/>"));
  EXPECT_FALSE(document.LoadFromString(L"<broken"));
  // A failed reload drops the earlier root instead of keeping it.
  EXPECT_FALSE(document.Root().IsValid());
  ASSERT_TRUE(document.LoadFromString(L"<second/>"));
  // A successful load clears the previous error message to an empty string.
  EXPECT_EQ(Text(document.LastErrorMessage()), L"");
  EXPECT_EQ(Text(document.Root().Name()), L"second");
}

}  // namespace
}  // namespace Nimbo
