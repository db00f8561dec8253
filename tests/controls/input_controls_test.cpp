// The framework-drawn inputs: IPv4 addresses read and written as text and edited field
// by field, the IP edit box taking its text back on leaving, key combinations captured
// with their names, and dates stepped and typed within the calendar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/controls/markup_window.h"
#include "tests/render/render_test_support.h"
#include "tests/support/temp_folder.h"
#include "ui/base/win_constants.h"
#include "ui/controls/date_time.h"
#include "ui/controls/hot_key.h"
#include "ui/controls/ip_address.h"

namespace Nimbo::testing {
namespace {

TEST(IPv4Text, ParsesOnlyFourFieldsOfAtMostThreeDigitsUpTo255) {
  struct Case {
    const UIChar* text;
    bool valid;
    IPv4Address address;
  };
  const Case cases[] = {
      {L"192.168.1.20", true, 0xC0A80114},
      {L"0.0.0.0", true, 0},
      {L"255.255.255.255", true, 0xFFFFFFFF},
      {L"  10.0.0.1 ", true, 0x0A000001},
      {L"010.001.000.009", true, 0x0A010009},
      {L"256.1.1.1", false, 0},
      {L"1.2.3", false, 0},
      {L"1.2.3.4.5", false, 0},
      {L"1..3.4", false, 0},
      {L"1.2.3.4x", false, 0},
      {L"0001.2.3.4", false, 0},
      {L"-1.2.3.4", false, 0},
      {L"1.2.3.+4", false, 0},
      {L"", false, 0},
      {L"１.2.3.4", false, 0},  // a full-width digit is no digit here
  };
  // The address is compared only when parsing was expected to succeed and did, so a wrongly empty
  // result is reported once instead of dereferencing an empty optional.
  for (const Case& c : cases) {
    const auto address = ParseIPv4(c.text);
    EXPECT_EQ(address.has_value(), c.valid) << c.text;
    if (c.valid && address) {
      EXPECT_EQ(*address, c.address) << c.text;
    }
  }
  EXPECT_EQ(ParseIPv4(nullptr), std::nullopt);
  // Formatting runs the other way, with the first field in the top byte: 0xC0 is 192 and 0x14 is
  // 20.
  EXPECT_EQ(FormatIPv4(0xC0A80114), L"192.168.1.20");
  EXPECT_EQ(FormatIPv4(0), L"0.0.0.0");
}

using IPAddress = MarkupWindowTest;

TEST_F(IPAddress, TypedInPlaceFieldByField) {
  Load(
      L"<VerticalLayout><IPAddress name=\"ip\" height=\"24\" ip=\"10.0.0.1\"/>"
      L"<Button name=\"other\" height=\"24\"/></VerticalLayout>");
  auto* ip = Find<CIPAddressUI>(L"ip");
  ASSERT_NE(ip, nullptr);
  EXPECT_EQ(ip->GetText(), L"10.0.0.1");
  // A click near the left end of the 24-high control starts editing in the first field.
  Click(20, 12);
  ASSERT_TRUE(ip->IsEditing());
  struct Step {
    const char* name;
    std::wstring typed;  // characters; empty: press `key`
    int key;
    const UIChar* text;
    int field;
  };
  // Each step starts from the text and field the previous step left. After the two digits 30 the
  // cursor moves on, because any third digit would pass 255; 999 is held to 255 and stays in the
  // last field; backspace turns 255 into 25.
  const Step steps[] = {
      {"three digits move on", L"192", 0, L"192.0.0.1", 1},
      {"a large second digit moves on", L"30", 0, L"192.30.0.1", 2},
      {"a dot moves on", L"7.", 0, L"192.30.7.1", 3},
      {"above 255 is 255", L"999", 0, L"192.30.7.255", 3},
      {"backspace takes a digit", L"", VK_BACK, L"192.30.7.25", 3},
      {"left goes back", L"", VK_LEFT, L"192.30.7.25", 2},
      {"typing replaces", L"8", 0, L"192.30.8.25", 2},
      {"home", L"", VK_HOME, L"192.30.8.25", 0},
      {"end", L"", VK_END, L"192.30.8.25", 3},
      {"letters are ignored", L"ab", 0, L"192.30.8.25", 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    TypeOrKey(s.typed, s.key);
    EXPECT_EQ(ip->GetText(), s.text);
    EXPECT_EQ(ip->CurrentField(), s.field);
  }
  // Typing changes the text but sends no textchanged notice while editing lasts.
  EXPECT_TRUE(recorder_.OfType(L"textchanged").empty()) << "only when editing ends";
  // The click at y 36 lands on the button below, which ends editing.
  Click(50, 36);
  EXPECT_FALSE(ip->IsEditing());
  EXPECT_EQ(ip->GetIP(), 0xC01E0819u);
  EXPECT_EQ(recorder_.OfType(L"textchanged"), (std::vector<Notice>{{L"textchanged", L"ip", 0}}));
}

TEST_F(IPAddress, EditBoxTakesItsTextBackOnLeaving) {
  Load(
      L"<VerticalLayout><IPAddressEx name=\"ip\" height=\"24\" ip=\"1.2.3.4\"/>"
      L"<Button name=\"other\" height=\"24\"/></VerticalLayout>");
  auto* ip = Find<CIPAddressExUI>(L"ip");
  ASSERT_NE(ip, nullptr);
  // Fifteen characters hold the longest dotted address, 255.255.255.255.
  EXPECT_EQ(ip->GetMaxChar(), 15);
  struct Case {
    const UIChar* text;
    IPv4Address address;
    const UIChar* shown;
  };
  const Case cases[] = {
      {L"010.0.0.9", 0x0A000009, L"10.0.0.9"},
      {L"300.1.1.1", 0x0A000009, L"10.0.0.9"},
      {L"not an address", 0x0A000009, L"10.0.0.9"},
      {L" 8.8.4.4", 0x08080404, L"8.8.4.4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.text));
    // Focus opens the native editor, where the text is set; moving focus to the button then
    // commits the text or rejects it.
    ip->SetFocus();
    Dispatch();
    ASSERT_NE(ip->NativeWindow(), nullptr);
    ip->SetText(c.text);
    Find<CControlUI>(L"other")->SetFocus();
    Dispatch();
    EXPECT_EQ(ip->GetIP(), c.address);
    EXPECT_EQ(ip->GetText(), c.shown);
  }
}

// At 200 % the text padding is twice as wide: the fields are drawn inside it and the
// native editor opens over the same place, not over the unscaled one.
TEST_F(IPAddress, TextPaddingFollowsTheScale) {
  // The scale is set before loading, so the 50-pixel left padding comes out as 100.
  manager_->DpiScaleHelper()->SetMode(DpiScale::Mode::Custom);
  manager_->DpiScaleHelper()->SetCustomPercent(200);
  Load(
      L"<VerticalLayout><IPAddressEx name=\"ip\" height=\"40\" textpadding=\"50,0,10,0\""
      L" bkcolor=\"#FFFFFFFF\" ip=\"1.2.3.4\"/><Button name=\"other\"/></VerticalLayout>");
  auto* ip = Find<CIPAddressExUI>(L"ip");
  ASSERT_NE(ip, nullptr);
  Find<CControlUI>(L"other")->SetFocus();
  PaintNow();
  int firstInk = -1;
  // Scans columns left to right; the break leaves the inner loop, and the outer condition stops at
  // the first column that holds ink.
  for (int x = 0; x < 240 && firstInk < 0; ++x) {
    for (int y = 0; y < 80; ++y) {
      if (Pixel(x, y) != 0xFFFFFFFFu) {
        firstInk = x;
        break;
      }
    }
  }
  EXPECT_GE(firstInk, 100) << "the fields start inside the 100-pixel padding";

  ip->SetFocus();
  Dispatch();
  HWND native = ip->NativeWindow();
  ASSERT_NE(native, nullptr);
  POINT origin{0, 0};
  ClientToScreen(native, &origin);
  RECT client{};
  GetClientRect(native, &client);
  // The native editor starts at the doubled left padding, 100, and is 240 less 100 and the doubled
  // right padding of 20, which gives 120 pixels.
  EXPECT_EQ(origin.x, 100);
  EXPECT_EQ(client.right, 240 - 100 - 20);
}

// Without a height of its own, an edit box is its font's height and 6 tall, at the scale.
TEST_F(IPAddress, EditBoxSizeFollowsTheScale) {
  manager_->DpiScaleHelper()->SetMode(DpiScale::Mode::Custom);
  manager_->DpiScaleHelper()->SetCustomPercent(200);
  Load(L"<VerticalLayout><IPAddressEx name=\"ip\" width=\"60\"/></VerticalLayout>");
  auto* ip = Find<CIPAddressExUI>(L"ip");
  ASSERT_NE(ip, nullptr);
  const int fontHeight = manager_->FontInfoById(-1)->metrics.height;
  // Width 60 doubles to 120; the height is the font's height plus 6 doubled to 12.
  EXPECT_EQ(ip->DesiredSize(SIZE{240, 160}), CUISize(120, fontHeight + 12));
}

TEST(KeyNames, NamesTheKeysACombinationCanEndIn) {
  struct Case {
    WORD key;
    WORD modifiers;
    const UIChar* text;
  };
  // In these cases modifiers are named in the order Ctrl, Alt, Shift whatever flags are set, with
  // the key after them; modifiers without a key leave a trailing plus, and no key, or a modifier
  // key alone, gives an empty name.
  const Case cases[] = {
      {'A', HOTKEYF_CONTROL, L"Ctrl+A"},
      {VK_F1 + 4, HOTKEYF_CONTROL | HOTKEYF_SHIFT, L"Ctrl+Shift+F5"},
      {'7', HOTKEYF_ALT | HOTKEYF_SHIFT | HOTKEYF_CONTROL, L"Ctrl+Alt+Shift+7"},
      {VK_NEXT, 0, L"Page Down"},
      {VK_NUMPAD0 + 3, HOTKEYF_ALT, L"Alt+Num 3"},
      {VK_F24, 0, L"F24"},
      {VK_OEM_5, 0, L"\\"},
      {0, HOTKEYF_SHIFT, L"Shift+"},
      {0, 0, L""},
      {VK_SHIFT, 0, L""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HotKeyText(c.key, c.modifiers), c.text) << c.key;
}

using HotKey = MarkupWindowTest;

TEST_F(HotKey, CapturesTheCombinationWhileFocused) {
  Load(
      L"<VerticalLayout><HotKey name=\"keys\" height=\"24\" nativebkcolor=\"#FFFFF0C0\"/>"
      L"<Control/></VerticalLayout>");
  auto* keys = Find<CHotKeyUI>(L"keys");
  ASSERT_NE(keys, nullptr);
  keys->SetFocus();
  Dispatch();
  // Holding modifiers alone shows them but sends no notice; K completes the combination, which is
  // kept after every key is released.
  backend_->KeyDown(VK_CONTROL);
  backend_->KeyDown(VK_SHIFT);
  Dispatch();
  EXPECT_EQ(keys->GetText(), L"Ctrl+Shift+") << "held modifiers show";
  EXPECT_TRUE(recorder_.notices.empty());
  backend_->KeyDown('K');
  backend_->KeyUp('K');
  backend_->KeyUp(VK_SHIFT);
  backend_->KeyUp(VK_CONTROL);
  Dispatch();
  EXPECT_EQ(keys->GetHotKeyCode(), 'K');
  EXPECT_EQ(keys->GetHotKeyModifiers(), HOTKEYF_CONTROL | HOTKEYF_SHIFT);
  EXPECT_EQ(keys->GetText(), L"Ctrl+Shift+K");
  // Exactly one notice is sent, for the finished combination.
  EXPECT_EQ(recorder_.notices, (std::vector<Notice>{{L"textchanged", L"keys", 0}}));
  // Row 2 of the focused control shows the native background colour.
  EXPECT_EQ(Pixel(100, 2), 0xFFFFF0C0u) << "the focused background";

  // A new key pressed without modifiers replaces the whole combination.
  Key(VK_F1 + 8);
  EXPECT_EQ(keys->GetText(), L"F9");
  Key(VK_BACK);
  EXPECT_EQ(keys->GetHotKeyCode(), 0);
  EXPECT_EQ(keys->GetText(), L"");
  // Three notices in all: Ctrl+Shift+K, F9 and the clearing backspace.
  EXPECT_EQ(recorder_.OfType(L"textchanged").size(), 3u);
}

// Writes a solid 8 × 8 PNG into the folder; answers its path.
std::wstring SolidPng(const test_support::TempFolder& folder, const std::string& name, Rgba color) {
  // Sixty-four copies of one colour fill the 8 × 8 picture; the returned wide path is built by
  // widening each narrow character.
  const std::vector<unsigned char> png = EncodePng(8, 8, std::vector<Rgba>(64, color));
  folder.Write(name, std::string(png.begin(), png.end()));
  const std::string path = folder.NativePath(name);
  return std::wstring(path.begin(), path.end());
}

TEST_F(HotKey, StateImagesFollowHoverFocusAndDisabling) {
  test_support::TempFolder folder;
  const std::wstring normal = SolidPng(folder, "normal.png", {255, 0, 0, 255});
  const std::wstring hot = SolidPng(folder, "hot.png", {0, 255, 0, 255});
  const std::wstring focused = SolidPng(folder, "focused.png", {0, 0, 255, 255});
  Load(L"<VerticalLayout><HotKey name=\"keys\" height=\"24\" normalimage=\"file='" + normal +
       L"'\" hotimage=\"file='" + hot + L"'\" focusedimage=\"file='" + focused +
       L"'\"/><Button name=\"other\" height=\"24\"/><Control/></VerticalLayout>");
  auto* keys = Find<CHotKeyUI>(L"keys");
  // Focus goes to the button and the pointer to the filler below, so the hot key starts out
  // neither focused nor hovered.
  Find<CControlUI>(L"other")->SetFocus();
  MoveTo(100, 100);
  PaintNow();
  EXPECT_EQ(Pixel(100, 12), 0xFFFF0000u) << "normal";
  MoveTo(100, 12);
  PaintNow();
  EXPECT_EQ(Pixel(100, 12), 0xFF00FF00u) << "hot";
  // Focus wins over hover, because the pointer still rests on the control.
  keys->SetFocus();
  PaintNow();
  EXPECT_EQ(Pixel(100, 12), 0xFF0000FFu) << "focused";
  keys->SetEnabled(false);
  PaintNow();
  EXPECT_EQ(Pixel(100, 12), 0xFFFF0000u) << "disabled without its own image: the normal one";
}

TEST(Calendar, MonthLengthsKeepLeapYears) {
  // Leap years follow the Gregorian rule: 1900, divisible by 100, has 28 days, while 2000,
  // divisible by 400, has 29; month 13 is answered with 0.
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 4), 30);
  EXPECT_EQ(DaysInMonth(2023, 12), 31);
  EXPECT_EQ(DaysInMonth(2023, 13), 0);
}

using DateTime = MarkupWindowTest;

TEST_F(DateTime, ShowsTodayAndOnlyDatesThatExist) {
  Load(
      L"<VerticalLayout><DateTime name=\"today\" height=\"24\"/>"
      L"<DateTime name=\"set\" height=\"24\" date=\"2024-02-29\"/>"
      L"<DateTime name=\"bad\" height=\"24\" date=\"2023-02-29\"/></VerticalLayout>");
  const CalendarDate today = LocalToday();
  CUIString text;
  // The expected text uses the same %4d-%02d-%02d layout, so a three-digit year gains a leading
  // space, as 987 shows below.
  text.Format(L"%4d-%02d-%02d", today.year, today.month, today.day);
  EXPECT_EQ(Find<CDateTimeUI>(L"today")->GetText(), text.Data());
  EXPECT_EQ(Find<CDateTimeUI>(L"set")->GetText(), L"2024-02-29");
  // A date that does not exist falls back to today.
  EXPECT_EQ(Find<CDateTimeUI>(L"bad")->GetDate(), today) << "a day February 2023 lacks";
  auto* set = Find<CDateTimeUI>(L"set");
  // SetDate reports failure for April 31, since April has 30 days, and accepts a year below 1000.
  EXPECT_FALSE(set->SetDate(CalendarDate{2024, 4, 31}));
  EXPECT_TRUE(set->SetDate(CalendarDate{987, 6, 5}));
  EXPECT_EQ(set->GetText(), L" 987-06-05");
}

TEST_F(DateTime, StepsAndTypingKeepTheDayInItsMonth) {
  Load(
      L"<VerticalLayout><DateTime name=\"date\" height=\"24\" date=\"2024-01-31\"/>"
      L"<Button name=\"other\" height=\"24\"/></VerticalLayout>");
  auto* date = Find<CDateTimeUI>(L"date");
  Click(100, 12);
  ASSERT_TRUE(date->IsEditing());
  struct Step {
    const char* name;
    std::wstring typed;
    int key;
    const UIChar* text;
  };
  // Steps run in order. Up and down change the current field and pull the day back into the new
  // month: January 31 moved up becomes February 29 in 2024, then February 28 in 2023. Four typed
  // digits fill the year and move on to the month, and two fill the month. The day wraps within
  // December, from 31 to 1 and back.
  const Step steps[] = {
      {"to the month", L"", VK_RIGHT, L"2024-01-31"},
      {"up: February keeps 29 days", L"", VK_UP, L"2024-02-29"},
      {"to the year", L"", VK_LEFT, L"2024-02-29"},
      {"down: 2023 has 28", L"", VK_DOWN, L"2023-02-28"},
      {"typing a year", L"2020", 0, L"2020-02-28"},
      {"then the month", L"12", 0, L"2020-12-28"},
      {"then the day", L"31", 0, L"2020-12-31"},
      {"the day wraps", L"", VK_UP, L"2020-12-01"},
      {"back down", L"", VK_DOWN, L"2020-12-31"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    TypeOrKey(s.typed, s.key);
    EXPECT_EQ(date->GetText(), s.text);
  }
  // Only leaving the control ends editing and sends the single notice.
  EXPECT_TRUE(recorder_.OfType(L"textchanged").empty());
  Click(100, 36);
  EXPECT_FALSE(date->IsEditing());
  EXPECT_EQ(date->GetDate(), (CalendarDate{2020, 12, 31}));
  EXPECT_EQ(recorder_.OfType(L"textchanged").size(), 1u);
}

TEST(CalendarGrid, WeeksStartOnTheSundayBeforeTheFirst) {
  struct Case {
    CalendarDate marked;
    CalendarDate first;
  };
  // The first day shown is the Sunday on or before the 1st: February 2024 begins on a Thursday,
  // four days after Sunday, January 28.
  const Case cases[] = {
      {{2024, 2, 29}, {2024, 1, 28}},
      {{2023, 10, 5}, {2023, 10, 1}},  // the 1st is a Sunday
      {{2000, 3, 1}, {2000, 2, 27}},   // across a leap day
      {{1, 1, 1}, {0, 12, 31}},        // before the first year: shown, never picked
  };
  for (const Case& c : cases) {
    CCalendarUI calendar(c.marked, nullptr);
    EXPECT_EQ(calendar.FirstShown(), c.first) << c.marked.year << "-" << c.marked.month;
  }
  CCalendarUI calendar({2024, 2, 29}, nullptr);
  calendar.SetPos(RECT{0, 0, CCalendarUI::kWidth, CCalendarUI::kHeight}, false);
  const int daysTop = CCalendarUI::kTitleHeight + CCalendarUI::kWeekdayHeight;
  EXPECT_EQ(calendar.DayAt(POINT{1, daysTop + 1}), (CalendarDate{2024, 1, 28}));
  // Row 4 begins on February 25, so column 4 of that row is the 29th.
  EXPECT_EQ(calendar.DayAt(
                POINT{4 * CCalendarUI::kCellWidth + 1, daysTop + 4 * CCalendarUI::kCellHeight + 1}),
            (CalendarDate{2024, 2, 29}));
  EXPECT_EQ(calendar.DayAt(POINT{1, 1}), std::nullopt) << "the title holds no day";
  CCalendarUI first({1, 1, 3}, nullptr);
  first.SetPos(RECT{0, 0, CCalendarUI::kWidth, CCalendarUI::kHeight}, false);
  // The first cell for January of year 1 falls in year 0, which is drawn but answers no day.
  EXPECT_EQ(first.DayAt(POINT{1, daysTop + 1}), std::nullopt) << "no year 0";
}

class DatePicker : public MarkupWindowTest {
 protected:
  // A 240 × 300 window, with the date control on top and a button below it.
  DatePicker() : MarkupWindowTest(SIZE{240, 300}) {}
  void SetUp() override {
    MarkupWindowTest::SetUp();
    Load(
        L"<VerticalLayout><DateTime name=\"date\" height=\"24\" date=\"2024-02-10\"/>"
        L"<Button name=\"other\" height=\"24\"/><Control/></VerticalLayout>");
    date_ = Find<CDateTimeUI>(L"date");
    ASSERT_NE(date_, nullptr);
  }
  // A point of the open calendar, in screen coordinates.
  POINT OnCalendar(int x, int y) {
    RECT place{};
    // The popup's screen rectangle offsets calendar-local points, because the popup is a window of
    // its own.
    GetWindowRect(date_->CalendarWindow()->Handle(), &place);
    return POINT{place.left + x, place.top + y};
  }
  CDateTimeUI* date_ = nullptr;
};

TEST_F(DatePicker, TheArrowOpensACalendarBelowAndAPickedDayIsTheDate) {
  // The arrow sits at the right end of the 240-wide control.
  Click(235, 12);
  ASSERT_NE(date_->CalendarWindow(), nullptr);
  RECT place{};
  GetWindowRect(date_->CalendarWindow()->Handle(), &place);
  EXPECT_EQ(place.top, At(0, 24).y) << "right below the control";
  EXPECT_EQ(place.right - place.left, CCalendarUI::kWidth);
  EXPECT_EQ(date_->CalendarWindow()->Calendar()->Marked(), (CalendarDate{2024, 2, 10}));
  // February 2024 starts on a Thursday: the 29th is in the fifth row, fifth column.
  const int daysTop = CCalendarUI::kTitleHeight + CCalendarUI::kWeekdayHeight;
  // Five pixels into the cell keeps the point off the cell's border.
  const POINT day29 =
      OnCalendar(4 * CCalendarUI::kCellWidth + 5, daysTop + 4 * CCalendarUI::kCellHeight + 5);
  // The pointer moves first and then clicks, reaching the cell the way a real mouse would.
  backend_->MouseMove(day29);
  backend_->Click(day29);
  Dispatch();
  EXPECT_EQ(date_->GetText(), L"2024-02-29");
  EXPECT_EQ(date_->CalendarWindow(), nullptr) << "picking closes it";
  EXPECT_EQ(recorder_.OfType(L"textchanged"), (std::vector<Notice>{{L"textchanged", L"date", 0}}));
}

TEST_F(DatePicker, KeysOpenMoveAndPickAndEscapeLeavesTheDate) {
  date_->SetFocus();
  Dispatch();
  // F4 opens the calendar; Escape closes it with the date unchanged.
  Key(VK_F4);
  ASSERT_NE(date_->CalendarWindow(), nullptr);
  Key(VK_ESCAPE);
  EXPECT_EQ(date_->CalendarWindow(), nullptr);
  EXPECT_EQ(date_->GetText(), L"2024-02-10");

  date_->SetFocus();
  Dispatch();
  Key(VK_F4);
  ASSERT_NE(date_->CalendarWindow(), nullptr);
  // Next month arrow, then a week on and a day back: 2024-03-16.
  const POINT next = OnCalendar(CCalendarUI::kWidth - 5, 5);
  backend_->MouseMove(next);
  backend_->Click(next);
  Dispatch();
  EXPECT_EQ(date_->CalendarWindow()->Calendar()->Marked(), (CalendarDate{2024, 3, 10}));
  // Down moves a week to the 17th, left moves a day to the 16th, and Return picks that day and
  // closes the popup.
  Key(VK_DOWN);
  Key(VK_LEFT);
  Key(VK_RETURN);
  EXPECT_EQ(date_->GetText(), L"2024-03-16");
  EXPECT_EQ(date_->CalendarWindow(), nullptr);
}

}  // namespace
}  // namespace Nimbo::testing
