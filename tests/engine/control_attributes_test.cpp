// Markup attributes of the control base: value syntaxes, the attribute table, attribute
// lists, styles and custom attributes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/control_probe.h"
#include "tests/support/geometry_printers.h"
#include "ui/core/attribute_values.h"

namespace Nimbo::testing {
namespace {

struct AttributeCase {
  const char* what;
  std::vector<std::pair<const UIChar*, const UIChar*>> attributes;  // applied in order
  std::function<void(ProbeControl&)> expect;
};

class AttributeTableTest : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeTableTest, SetsTheFields) {
  ProbeControl control;
  for (const auto& [name, value] : GetParam().attributes)
    control.SetAttribute(name, value);
  GetParam().expect(control);
}

const AttributeCase kAttributeCases[] = {
    {"pos_sets_offset_and_size",
     {{L"pos", L"10,20,110,60"}},
     [](ProbeControl& c) {
       EXPECT_EQ(c.fixedXY_, CUISize(10, 20));
       EXPECT_EQ(c.fixedWidth_, 100);
       EXPECT_EQ(c.fixedHeight_, 40);
     }},
    {"pos_negative_left_takes_right",
     {{L"pos", L"-60,5,-10,25"}},
     [](ProbeControl& c) {
       EXPECT_EQ(c.fixedXY_, CUISize(-10, 5));
       EXPECT_EQ(c.fixedWidth_, 50);
       EXPECT_EQ(c.fixedHeight_, 20);
     }},
    {"pos_missing_numbers_are_zero",
     {{L"pos", L"7"}},
     [](ProbeControl& c) {
       EXPECT_EQ(c.fixedXY_, CUISize(7, 0));
       EXPECT_EQ(c.fixedWidth_, 0);  // -7 is ignored
     }},
    {"list_takes_exactly_one_separator",
     {{L"padding", L"1, 2,,4"}},
     [](ProbeControl& c) { EXPECT_EQ(c.padding_, CUIRect(1, 2, 0, 4)); }},
    {"bordersize_one_number_clears_sides",
     {{L"bordersize", L"0,1,0,1"}, {L"bordersize", L"2"}},
     [](ProbeControl& c) {
       // The single number "2" sets the uniform border size and clears the side widths that
       // "0,1,0,1" had set just before.
       EXPECT_EQ(c.borderSize_, 2);
       EXPECT_EQ(c.sideBorders_, CUIRect(0, 0, 0, 0));
     }},
    {"bordersize_list_sets_only_sides",
     {{L"bordersize", L"3"}, {L"bordersize", L"0,1,0,1"}},
     [](ProbeControl& c) {
       // In the reverse order, the list "0,1,0,1" writes only the side widths, so the uniform size
       // of 3 survives.
       EXPECT_EQ(c.borderSize_, 3);
       EXPECT_EQ(c.sideBorders_, CUIRect(0, 1, 0, 1));
     }},
    {"single_side_borders",
     {{L"leftbordersize", L"4"}, {L"bottombordersize", L"2"}},
     [](ProbeControl& c) { EXPECT_EQ(c.sideBorders_, CUIRect(4, 0, 0, 2)); }},
    {"floatalign_right_bottom",
     {{L"floatalign", L"right,bottom"}},
     [](ProbeControl& c) { EXPECT_EQ(c.floatAlign_, 10u); }},
    {"floatalign_center_vcenter",
     {{L"floatalign", L"center vcenter"}},
     [](ProbeControl& c) { EXPECT_EQ(c.floatAlign_, 5u); }},
    {"floatalign_right_then_left",
     {{L"floatalign", L"right left"}},
     [](ProbeControl& c) { EXPECT_EQ(c.floatAlign_, 0u); }},
    {"floatalign_null_clears",
     {{L"floatalign", L"center,bottom"}, {L"floatalign", L"null"}},
     [](ProbeControl& c) { EXPECT_EQ(c.floatAlign_, 0u); }},
    {"floatalign_starts_from_current",
     {{L"floatalign", L"bottom"}, {L"floatalign", L"center, unknown"}},
     [](ProbeControl& c) { EXPECT_EQ(c.floatAlign_, 9u); }},
    {"float_fractions",
     {{L"float", L"0.5,0.5,0.5,0.5"}},
     [](ProbeControl& c) {
       EXPECT_TRUE(c.isFloat_);
       EXPECT_DOUBLE_EQ(c.floatPercent_.left, 0.5);
       EXPECT_DOUBLE_EQ(c.floatPercent_.bottom, 0.5);
     }},
    {"float_word_only_sets_flag",
     {{L"float", L"0.2,0.4,0.6,0.8"}, {L"float", L"no"}},
     [](ProbeControl& c) {
       // The word "no" clears only the flag; the fractions from the earlier numeric value stay, so
       // top is still 0.4.
       EXPECT_FALSE(c.isFloat_);
       EXPECT_DOUBLE_EQ(c.floatPercent_.top, 0.4);
     }},
    {"background_colours_skip_leading_blanks",
     {{L"bkcolor", L" #FF112233"}, {L"bkcolor2", L"\tFF445566"}, {L"bkcolor3", L"#80FF0000"}},
     [](ProbeControl& c) {
       // Background colours skip leading blanks and tabs, and the '#' is optional: "\tFF445566"
       // parses the same as "#FF445566".
       EXPECT_EQ(c.bkColor_, 0xFF112233u);
       EXPECT_EQ(c.bkColor2_, 0xFF445566u);
       EXPECT_EQ(c.bkColor3_, 0x80FF0000u);
     }},
    {"bkcolor1_is_bkcolor",
     {{L"bkcolor1", L"#FF010203"}, {L"forecolor", L"  #40000000"}},
     [](ProbeControl& c) {
       EXPECT_EQ(c.bkColor_, 0xFF010203u);
       EXPECT_EQ(c.foreColor_, 0x40000000u);
     }},
    {"border_colours_do_not_skip_blanks",
     {{L"bordercolor", L"#FF0000FF"}, {L"focusbordercolor", L"x12"}},
     [](ProbeControl& c) {
       // Border colours skip no blanks and need hex digits at once; "x12" has none at its start
       // and gives 0.
       EXPECT_EQ(c.borderColor_, 0xFF0000FFu);
       EXPECT_EQ(c.focusBorderColor_, 0u);
     }},
    {"colour_saturates_at_32_bits",
     {{L"bkcolor", L"#1FFFFFFFF"}},
     [](ProbeControl& c) { EXPECT_EQ(c.bkColor_, 0xFFFFFFFFu); }},
    {"booleans_are_true_only_for_true",
     {{L"enabled", L"TRUE"}, {L"mouse", L"yes"}, {L"keyboard", L"1"}, {L"drag", L"True"}},
     [](ProbeControl& c) {
       // Only a case-insensitive "true" counts as true: "TRUE" and "True" are true, while "yes"
       // and "1" are false.
       EXPECT_TRUE(c.enabled_);
       EXPECT_FALSE(c.mouseEnabled_);
       EXPECT_FALSE(c.keyboardEnabled_);
       EXPECT_TRUE(c.dragEnabled_);
     }},
    {"state_flags",
     {{L"visible", L"false"}, {L"drop", L"true"}, {L"menu", L"true"}, {L"colorhsl", L"true"}},
     [](ProbeControl& c) {
       EXPECT_FALSE(c.visible_);
       EXPECT_TRUE(c.dropEnabled_);
       EXPECT_TRUE(c.menuUsed_);
       EXPECT_TRUE(c.colorHsl_);
     }},
    {"negative_sizes_are_ignored",
     {{L"width", L"30"}, {L"width", L"-5"}, {L"minheight", L"-1"}, {L"maxwidth", L"800"}},
     [](ProbeControl& c) {
       // A negative size is ignored and keeps the value before it: width stays 30 after "-5", and
       // minheight stays 0. The untouched maxheight keeps its default of 9999.
       EXPECT_EQ(c.fixedWidth_, 30);
       EXPECT_EQ(c.minHeight_, 0);
       EXPECT_EQ(c.maxWidth_, 800);
       EXPECT_EQ(c.maxHeight_, 9999);
     }},
    {"numbers_parse_as_far_as_they_go",
     {{L"height", L"12px"}, {L"minwidth", L"abc"}, {L"borderstyle", L"2"}},
     [](ProbeControl& c) {
       // Numbers are read up to the first character that is not part of a number: "12px" gives 12,
       // and "abc" gives 0.
       EXPECT_EQ(c.fixedHeight_, 12);
       EXPECT_EQ(c.minWidth_, 0);
       EXPECT_EQ(c.borderStyle_, 2);
     }},
    {"borderround_and_gradient",
     {{L"borderround", L"6,4"}, {L"gradient", L"hor"}},
     [](ProbeControl& c) {
       EXPECT_EQ(c.borderRound_, CUISize(6, 4));
       EXPECT_EQ(c.gradient_, L"hor");
     }},
    {"tooltip_line_breaks",
     {{L"tooltip", L"first<n>second"}},
     [](ProbeControl& c) { EXPECT_EQ(c.toolTip_, L"first\r\nsecond"); }},
    {"texts",
     {{L"name", L"closebtn"}, {L"text", L"Close"}, {L"userdata", L"42"}},
     [](ProbeControl& c) {
       EXPECT_EQ(c.GetName(), L"closebtn");
       EXPECT_EQ(c.GetText(), L"Close");
       EXPECT_EQ(c.GetUserData(), L"42");
     }},
    {"shortcut_is_first_character",
     {{L"shortcut", L"Xyz"}},
     [](ProbeControl& c) { EXPECT_EQ(c.shortcut_, L'X'); }},
    {"cursor_keywords",
     {{L"cursor", L"hand"}, {L"cursor", L"pointer"}},
     [](ProbeControl& c) { EXPECT_EQ(c.cursor_, 32649); }},
    {"cursor_size_and_icon",
     {{L"cursor", L"size"}},
     [](ProbeControl& c) { EXPECT_EQ(c.cursor_, 32640); }},
    {"images",
     {{L"bkimage", L"file='bk.png' corner='2,2,2,2'"}, {L"foreimage", L"fore.png"}},
     [](ProbeControl& c) {
       // Image attributes keep the whole string as written, including any inner key='value' parts,
       // with nothing parsed at this point.
       EXPECT_EQ(c.bkImage_, L"file='bk.png' corner='2,2,2,2'");
       EXPECT_EQ(c.foreImage_, L"fore.png");
     }},
    {"names_ignore_case",
     {{L"BkColor", L"#FF000001"}, {L"WIDTH", L"9"}},
     [](ProbeControl& c) {
       EXPECT_EQ(c.bkColor_, 0xFF000001u);
       EXPECT_EQ(c.fixedWidth_, 9);
     }},
    {"innerstyle_applies_a_list",
     {{L"innerstyle", L"bkcolor=&quot;#FF0A0B0C&quot; name=&quot;inner&quot;"}},
     [](ProbeControl& c) {
       // The &quot; entities become real quotes, and the decoded text is then applied as an
       // attribute list, so one attribute sets several fields.
       EXPECT_EQ(c.bkColor_, 0xFF0A0B0Cu);
       EXPECT_EQ(c.GetName(), L"inner");
     }},
    {"virtualwnd",
     {{L"virtualwnd", L"page"}},
     [](ProbeControl& c) { EXPECT_EQ(c.virtualWnd_, L"page"); }},
    {"resourcetext",
     {{L"resourcetext", L"true"}},
     [](ProbeControl& c) { EXPECT_TRUE(c.resourceText_); }},
    {"unknown_names_become_custom_attributes",
     {{L"bindname", L"first"}, {L"bindname", L"second"}, {L"empty", L""}},
     [](ProbeControl& c) {
       // A name with no table entry is stored as a custom attribute. A repeated name keeps its
       // first value ("first", not "second"), and an empty value stores nothing, so the lookup
       // returns null.
       EXPECT_STREQ(c.CustomAttribute(L"bindname"), L"first");
       EXPECT_EQ(c.CustomAttribute(L"empty"), nullptr);
     }},
};

// Each row's what string becomes the test name, so it must hold only letters, digits and
// underscores, as gtest parameter names require.
INSTANTIATE_TEST_SUITE_P(Attributes, AttributeTableTest, ::testing::ValuesIn(kAttributeCases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(AttributeValues, ParsesBooleansNumbersAndColours) {
  // A boolean must equal "true" exactly apart from case: a trailing space makes it false, and a
  // null pointer gives false.
  EXPECT_TRUE(ParseBoolValue(L"tRuE"));
  EXPECT_FALSE(ParseBoolValue(L"true "));
  EXPECT_FALSE(ParseBoolValue(nullptr));
  // Integers stop at the first non-digit ("-12abc" gives -12) and clamp on overflow: 99999999999
  // becomes 2147483647.
  EXPECT_EQ(ParseIntValue(L"-12abc"), -12);
  EXPECT_EQ(ParseIntValue(L"99999999999"), 2147483647);
  EXPECT_EQ(ParseColorValue(L"#ff00ff00"), 0xFF00FF00u);
  // Without the second argument the colour parser skips no blanks, so a leading space gives 0.
  // Passing true turns blank skipping on.
  EXPECT_EQ(ParseColorValue(L" #ff00ff00"), 0u);
  EXPECT_EQ(ParseColorValue(L" #ff00ff00", true), 0xFF00FF00u);
  // A size reads only the first two numbers of the list; the third, 5, is dropped.
  EXPECT_EQ(ParseSizeValue(L"3,4,5"), CUISize(3, 4));
  // A list that ends early never reads past its end.
  EXPECT_EQ(ParseRectValue(L"1,"), CUIRect(1, 0, 0, 0));
  // The reader also accepts ';' between numbers, and once the list runs out each further read
  // returns 0.0.
  NumberListReader reader(L"0.25;0.75");
  EXPECT_DOUBLE_EQ(reader.NextDouble(), 0.25);
  EXPECT_DOUBLE_EQ(reader.NextDouble(), 0.75);
  EXPECT_DOUBLE_EQ(reader.NextDouble(), 0.0);
}

// Pairs must have quoted values, with exactly one space or one comma between them. Parsing stops
// at the first pair that breaks this, while the pairs already read stay applied.
TEST(AttributeString, AppliesPairsUntilTheFirstMalformedOne) {
  struct Case {
    const UIChar* list;
    // A pair with an unquoted value ends the parse before anything is applied, so the expected
    // name stays empty.
    const UIChar* name;  // expected name, "" for none
    DWORD bkColor;       // expected background colour
  };
  const Case cases[] = {
      {L"name=\"a\" bkcolor=\"#FF000002\"", L"a", 0xFF000002},
      {L"name=\"a\",bkcolor=\"#FF000002\"", L"a", 0xFF000002},
      {L"name=\"a\"  bkcolor=\"#FF000002\"", L"a", 0},  // two spaces: the name reads " bkcolor"
      {L"name=\"a\";bkcolor=\"#FF000002\"", L"a", 0},
      {L"name=a bkcolor=\"#FF000002\"", L"", 0},
      {L"name=\"a\" bkcolor=\"#FF000002", L"a", 0},
      {L"name=\"a\" bkcolor", L"a", 0},
      {L"name=&quot;q&quot;", L"q", 0},
      {L"", L"", 0},
  };
  for (const Case& c : cases) {
    ProbeControl control;
    // Every case returns the control itself, malformed or empty input included, so calls can be
    // chained.
    EXPECT_EQ(control.ApplyAttributeString(c.list), &control);
    // The list is printed with each check so that a failure shows which row caused it.
    EXPECT_EQ(control.GetName(), c.name) << ::testing::PrintToString(std::wstring(c.list));
    EXPECT_EQ(control.bkColor_, c.bkColor) << ::testing::PrintToString(std::wstring(c.list));
  }
}

TEST(CustomAttributes, ClearingFreesEveryValue) {
  // Two hundred distinct names go into the custom store. After the clear every lookup misses, yet
  // the store still accepts new entries.
  ProbeControl control;
  for (int i = 0; i < 200; ++i) {
    CUIString name;
    name.Format(L"attr%d", i);
    control.SetAttribute(name.Data(), L"value");
  }
  EXPECT_STREQ(control.CustomAttribute(L"attr199"), L"value");
  control.ClearCustomAttributes();
  EXPECT_EQ(control.CustomAttribute(L"attr199"), nullptr);
  // StoreCustomAttribute writes into the same store that SetAttribute uses for unknown names, as
  // the lookup on the next line shows.
  control.StoreCustomAttribute(L"again", L"stored");
  EXPECT_STREQ(control.CustomAttribute(L"again"), L"stored");
}

// A layout pass walks every control of a window. Inline text buffers and an eager
// attribute table made a control 2.5 KB, so ten thousand of them no longer fitted the
// caches; texts, tables and observers now live out of line until they are used.
TEST(CustomAttributes, APlainControlStaysSmall) {
  EXPECT_LE(sizeof(CControlUI), 512u);
}

// A bare CControlUI reports "ControlUI" as its class and answers "control" to QueryInterfaceByName
// with itself. Another control's name such as "Button" gives null, and it has no flags set.
TEST(ControlIdentity, AnswersItsClassAndMarkupName) {
  CControlUI control;
  EXPECT_STREQ(control.ClassName(), L"ControlUI");
  EXPECT_EQ(control.QueryInterfaceByName(L"control"), &control);
  EXPECT_EQ(control.QueryInterfaceByName(L"Button"), nullptr);
  EXPECT_EQ(control.ControlFlags(), 0u);
}

}  // namespace
}  // namespace Nimbo::testing
