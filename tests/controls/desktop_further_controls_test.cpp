// Further controls in a managed window on a real X desktop (the gtk backend): Chinese and
// line breaks typed into the rich edit through the toolkit's text area and input method,
// a slider dragged with the mouse, and a day clicked in the date picker's popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/managed_desktop_window.h"
#include "tests/support/notice_recorder.h"
#include "ui/base/text_encoding.h"
#include "ui/builder/skin_builder.h"
#include "ui/controls/date_time.h"
#include "ui/controls/rich_edit.h"
#include "ui/controls/slider.h"
#include "ui/engine/paint_manager.h"

namespace Nimbo::testing {
namespace {

// The window's client area starts at (100, 100) on the screen.
constexpr int kLeft = 100;
constexpr int kTop = 100;

class DesktopFurtherControls : public ManagedDesktopTest {
 protected:
  // A 300 × 200 window whose messages go to a paint manager holding `body`.
  void Open(const std::wstring& body) {
    CreateManagedWindow(L"further controls", RECT{kLeft, kTop, kLeft + 300, kTop + 200});
    if (HasFatalFailure()) return;
    CSkinBuilder builder;
    const std::wstring markup = L"<Window size=\"300,200\">" + body + L"</Window>";
    CControlUI* root = builder.Build(markup.c_str(), nullptr, nullptr, manager_.get());
    ASSERT_NE(root, nullptr);
    manager_->AttachRoot(root);
    manager_->AddNotificationReceiver(&recorder_);
    ShowWindow(window_, SW_SHOW);
    ActivateOnDesktop(WaitForVisible(L"further controls"));
    PumpFor(200);
  }
  // xdotool's arguments for a point of the client area.
  static std::vector<std::string> At(int x, int y) {
    return {std::to_string(kLeft + x), std::to_string(kTop + y)};
  }

  NoticeRecorder recorder_;
};

constexpr const UIChar* kRichEdit =
    L"<VerticalLayout bkcolor=\"#FF336699\" inset=\"20,20,20,20\">"
    L"<RichEdit name=\"rich\" height=\"120\" vscrollbar=\"true\"/><Control/></VerticalLayout>";

TEST_F(DesktopFurtherControls, RichEditTakesChineseAndLineBreaks) {
  Open(kRichEdit);
  if (HasFatalFailure()) return;
  auto* rich = static_cast<CRichEditUI*>(manager_->ControlByName(L"rich"));
  const auto click = At(150, 60);
  ASSERT_EQ(Run({"xdotool", "mousemove", click[0], click[1], "click", "1"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == rich->NativeWindow() && GetFocus(); }));
  ASSERT_EQ(Run({"xdotool", "type", "--delay", "200", "连衣裙"}).exitCode, 0);
  ASSERT_EQ(Run({"xdotool", "key", "Return"}).exitCode, 0);
  ASSERT_EQ(Run({"xdotool", "type", "--delay", "100", "ab"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return std::wstring(rich->GetText().Data()) == L"连衣裙\nab"; }))
      << WideToUtf8(rich->GetText().Data());
  EXPECT_TRUE(recorder_.OfType(L"return").empty());
  EXPECT_FALSE(recorder_.OfType(L"textchanged").empty());
}

// The Return that confirms a composition of the toolkit's input method (Ctrl+Shift+U and
// a code) is the input method's: the character arrives, no line break with it.
TEST_F(DesktopFurtherControls, RichEditEnterConfirmingACompositionBreaksNoLine) {
  Open(kRichEdit);
  if (HasFatalFailure()) return;
  auto* rich = static_cast<CRichEditUI*>(manager_->ControlByName(L"rich"));
  const auto click = At(150, 60);
  ASSERT_EQ(Run({"xdotool", "mousemove", click[0], click[1], "click", "1"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == rich->NativeWindow() && GetFocus(); }));
  ASSERT_EQ(Run({"xdotool", "key", "--delay", "50", "ctrl+shift+u", "8", "f", "d", "e"}).exitCode,
            0);
  ASSERT_EQ(Run({"xdotool", "key", "Return"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return std::wstring(rich->GetText().Data()) == L"连"; }))
      << WideToUtf8(rich->GetText().Data());
  PumpFor(300);
  EXPECT_EQ(std::wstring(rich->GetText().Data()), L"连");
}

TEST_F(DesktopFurtherControls, SliderFollowsADrag) {
  // 260 wide with a 20-pixel thumb: the middle travels from x 30 to x 270.
  Open(
      L"<VerticalLayout bkcolor=\"#FFFFFFFF\" inset=\"20,20,20,20\">"
      L"<Slider name=\"slider\" height=\"20\" thumbsize=\"20,20\" bkcolor=\"#FFCCD3DB\" "
      L"forecolor=\"#FF3C8DDE\" sendmove=\"true\"/><Control/></VerticalLayout>");
  if (HasFatalFailure()) return;
  auto* slider = static_cast<CSliderUI*>(manager_->ControlByName(L"slider"));
  const auto from = At(30, 30);
  const auto middle = At(150, 30);
  const auto to = At(210, 30);
  ASSERT_EQ(Run({"xdotool", "mousemove", from[0], from[1], "mousedown", "1", "mousemove", middle[0],
                 middle[1], "mousemove", to[0], to[1], "mouseup", "1"})
                .exitCode,
            0);
  ASSERT_TRUE(PumpUntil([&] { return !recorder_.OfType(L"valuechanged").empty(); }));
  EXPECT_EQ(slider->GetValue(), 75);
  EXPECT_EQ(recorder_.OfType(L"valuechanged").size(), 1u);
  EXPECT_GE(recorder_.OfType(L"movevaluechanged").size(), 1u);
}

TEST_F(DesktopFurtherControls, DatePickerOpensBelowAndTakesAClickedDay) {
  Open(
      L"<VerticalLayout bkcolor=\"#FFFFFFFF\" inset=\"20,20,20,20\">"
      L"<DateTime name=\"date\" height=\"24\" date=\"2024-02-10\"/><Control/></VerticalLayout>");
  if (HasFatalFailure()) return;
  auto* date = static_cast<CDateTimeUI*>(manager_->ControlByName(L"date"));
  const auto arrow = At(272, 32);
  ASSERT_EQ(Run({"xdotool", "mousemove", arrow[0], arrow[1], "click", "1"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return date->CalendarWindow() != nullptr; }));
  RECT place{};
  ASSERT_TRUE(PumpUntil([&] {
    return GetWindowRect(date->CalendarWindow()->Handle(), &place) && place.top == kTop + 44;
  }));
  // February 2024 starts on a Thursday: the 29th is in the fifth row, fifth column.
  const int x = place.left + 4 * CCalendarUI::kCellWidth + CCalendarUI::kCellWidth / 2;
  const int y = place.top + CCalendarUI::kTitleHeight + CCalendarUI::kWeekdayHeight +
                4 * CCalendarUI::kCellHeight + CCalendarUI::kCellHeight / 2;
  PumpFor(300);
  ASSERT_EQ(
      Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}).exitCode,
      0);
  ASSERT_TRUE(PumpUntil([&] { return date->CalendarWindow() == nullptr; }));
  EXPECT_EQ(std::wstring(date->GetText().Data()), L"2024-02-29");
  EXPECT_EQ(recorder_.OfType(L"textchanged").size(), 1u);
}

}  // namespace
}  // namespace Nimbo::testing
