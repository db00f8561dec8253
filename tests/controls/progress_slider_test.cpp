// Progress bars and sliders: the value kept in its range, the part it covers in both
// orientations, the percentage text, and the slider's pointer mapping, dragging, wheel
// and keys with the notifications they send.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/controls/markup_window.h"
#include "ui/base/win_constants.h"
#include "ui/controls/button.h"
#include "ui/controls/progress.h"
#include "ui/controls/slider.h"

namespace Nimbo::testing {
namespace {

using ProgressBar = MarkupWindowTest;

// Each case sets min, then max, then value on a fresh bar, so the table shows how each setter
// clamps against what was set before it.
TEST_F(ProgressBar, ValueStaysWithinMinAndMax) {
  struct Case {
    const char* name;
    int min, max, value;
    int expectedMin, expectedMax, expectedValue;
  };
  // In "max below min pulls min down" the max of 5 arrives after the min of 10, so the min drops
  // to 5 and the value 7 is clamped to 5; the INT_MIN to INT_MAX case keeps all three as set.
  const Case cases[] = {
      {"inside", 0, 100, 40, 0, 100, 40},
      {"below min", 10, 100, -5, 10, 100, 10},
      {"above max", 0, 50, 80, 0, 50, 50},
      {"negative range", -200, -100, -150, -200, -100, -150},
      {"max below min pulls min down", 10, 5, 7, 5, 5, 5},
      {"whole int range", INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProgressUI progress;
    progress.SetMinValue(c.min);
    progress.SetMaxValue(c.max);
    progress.SetValue(c.value);
    EXPECT_EQ(progress.GetMinValue(), c.expectedMin);
    EXPECT_EQ(progress.GetMaxValue(), c.expectedMax);
    EXPECT_EQ(progress.GetValue(), c.expectedValue);
  }
  // A narrower range pulls a value already set into it.
  CProgressUI progress;
  progress.SetValue(90);
  progress.SetMaxValue(60);
  EXPECT_EQ(progress.GetValue(), 60);
  // A min of 70 above the max of 60 is not refused: it raises the max to 70, and the value follows
  // to 70.
  progress.SetMinValue(70);
  EXPECT_EQ(progress.GetValue(), 70);
  EXPECT_EQ(progress.GetMaxValue(), 70);
}

// The horizontal bar covers (150 − 100) / (300 − 100) of its 200 pixels, 50, from the left; the
// vertical one sits at x = 200 beside it and covers 45 / 60 of its 120 pixels, 90, from the
// bottom, so its top edge is 120 − 90 = 30.
TEST_F(ProgressBar, ValueCoversItsPartFromTheLeftOrFromTheBottom) {
  Load(
      L"<HorizontalLayout>"
      L"<Progress name=\"across\" width=\"200\" height=\"20\" min=\"100\" max=\"300\" "
      L"value=\"150\"/>"
      L"<Progress name=\"up\" hor=\"false\" width=\"20\" height=\"120\" max=\"60\" value=\"45\"/>"
      L"</HorizontalLayout>");
  auto* across = Find<CProgressUI>(L"across");
  auto* up = Find<CProgressUI>(L"up");
  ASSERT_NE(across, nullptr);
  ASSERT_NE(up, nullptr);
  EXPECT_TRUE(across->IsHorizontal());
  EXPECT_FALSE(up->IsHorizontal());
  EXPECT_EQ(across->ValueRect(), CUIRect(0, 0, 50, 20));
  EXPECT_EQ(up->ValueRect(), CUIRect(200, 30, 220, 120));
  across->SetValue(300);
  EXPECT_EQ(across->ValueRect(), CUIRect(0, 0, 200, 20));
  // At the low end of the range the vertical part shrinks to an empty rectangle on the bottom
  // edge, y = 120.
  up->SetValue(0);
  EXPECT_EQ(up->ValueRect(), CUIRect(200, 120, 220, 120));
}

TEST_F(ProgressBar, ShowTextWritesTheRoundedPercentage) {
  CProgressUI progress;
  progress.SetMaxValue(3);
  progress.SetValue(1);
  EXPECT_EQ(progress.GetText(), L"") << "no text until asked for";
  progress.SetShowText(true);
  EXPECT_EQ(progress.GetText(), L"33%");
  // 1 of 3 is 33.3 %, written 33%, and 2 of 3 is 66.7 %, written 67%, so the text rounds to the
  // nearest whole percent rather than cutting off.
  progress.SetValue(2);
  EXPECT_EQ(progress.GetText(), L"67%");
  // The value 5 is clamped to the max of 3 first, so the text reads 100%, not 167%.
  progress.SetValue(5);
  EXPECT_EQ(progress.GetText(), L"100%");
  progress.SetMaxValue(0);  // an empty range counts as nothing done
  EXPECT_EQ(progress.GetText(), L"0%");
}

// A horizontal slider 220 wide with a 20-pixel thumb leaves 200 pixels of travel for the
// thumb's middle, from x = 10 to x = 210; the vertical one 120 high, from y = 110 (min)
// up to y = 10.
class Sliders : public MarkupWindowTest {
 protected:
  // The two position assertions at the end pin every coordinate these tests use: the vertical
  // slider sits below the 20-high one, from y = 20 to 140 in the window.
  void SetUp() override {
    MarkupWindowTest::SetUp();
    Load(
        L"<VerticalLayout>"
        L"<Slider name=\"across\" height=\"20\" width=\"220\" thumbsize=\"20,20\"/>"
        L"<HorizontalLayout height=\"120\">"
        L"<Slider name=\"up\" hor=\"false\" width=\"20\" min=\"-50\" max=\"50\" "
        L"thumbsize=\"20,20\"/>"
        L"</HorizontalLayout>"
        L"</VerticalLayout>");
    across_ = Find<CSliderUI>(L"across");
    up_ = Find<CSliderUI>(L"up");
    ASSERT_NE(across_, nullptr);
    ASSERT_NE(up_, nullptr);
    ASSERT_EQ(across_->GetPos(), CUIRect(0, 0, 220, 20));
    ASSERT_EQ(up_->GetPos(), CUIRect(0, 20, 20, 140));
  }

  CSliderUI* across_ = nullptr;
  CSliderUI* up_ = nullptr;
};

TEST_F(Sliders, PressAndReleaseMapThePointerOntoTheRange) {
  struct Case {
    int x;
    int value;
  };
  // Across, the value is (x − 10) / 2 on the 200-pixel travel, rounded to the nearest whole number
  // with halves going up: x = 11 gives 0.5, read as 1, and x = 209 gives 99.5, read as 100; points
  // left of 10 or right of 210 clamp to the ends.
  const Case acrossCases[] = {{0, 0},    {10, 0},    {11, 1},    {60, 25},
                              {110, 50}, {209, 100}, {210, 100}, {219, 100}};
  for (const Case& c : acrossCases) {
    SCOPED_TRACE(c.x);
    // Starting away from the expected value makes every click change it: at 50 unless 50 is
    // expected, then at 0.
    across_->SetValue(c.value == 50 ? 0 : 50);
    Click(c.x, 10);
    EXPECT_EQ(across_->GetValue(), c.value);
    // ValueAtPoint gives the same mapping without pressing anything.
    EXPECT_EQ(across_->ValueAtPoint(POINT{c.x, 10}), c.value);
  }
  // Upwards from −50 at the bottom to 50 at the top.
  const Case upCases[] = {{139, -50}, {130, -50}, {80, 0}, {55, 25}, {30, 50}, {20, 50}};
  // Here the field x holds the window's y; the travel runs from y = 130 down to y = 30, so the
  // value is 80 − y, clamped: y = 55 gives 25, while 139 and 20 lie outside and give −50 and 50.
  for (const Case& c : upCases) {
    SCOPED_TRACE(c.x);
    Click(10, c.x);
    EXPECT_EQ(up_->GetValue(), c.value);
  }
}

TEST_F(Sliders, ThumbFollowsTheValue) {
  across_->SetValue(0);
  EXPECT_EQ(across_->ThumbRect(), CUIRect(0, 0, 20, 20));
  across_->SetValue(50);
  // Value 50 puts the thumb's middle at 10 + 100 = 110, so the 20-wide thumb spans 100 to 120.
  EXPECT_EQ(across_->ThumbRect(), CUIRect(100, 0, 120, 20));
  EXPECT_EQ(across_->ValueRect(), CUIRect(0, 0, 110, 20)) << "covered up to the thumb's middle";
  up_->SetValue(50);
  // Vertically, 50 puts the middle at the top of the travel, y = 30 in the window, so the thumb
  // spans 20 to 40; −50 puts it at 130, spanning 120 to 140.
  EXPECT_EQ(up_->ThumbRect(), CUIRect(0, 20, 20, 40));
  up_->SetValue(-50);
  EXPECT_EQ(up_->ThumbRect(), CUIRect(0, 120, 20, 140));
}

// The same drag runs quiet and with SetSendMove; the final valuechanged comes on release either
// way.
TEST_F(Sliders, DraggingReportsMovesOnlyWithSendMoveAndTheChangeOnRelease) {
  for (bool sendMove : {false, true}) {
    SCOPED_TRACE(sendMove ? "sendmove" : "quiet");
    across_->SetSendMove(sendMove);
    across_->SetValue(0);
    // Notices from SetValue are dropped so that only the drag's own notices are compared.
    recorder_.notices.clear();
    // The press lands on the thumb's middle at value 0, so by itself it does not change the value.
    Press(10, 10);
    EXPECT_NE(across_->GetThumbState() & kButtonPushed, 0u);
    MoveTo(60, 10);
    MoveTo(60, 90);  // off the control: only the distance along it counts
    MoveTo(300, 90);
    // At x = 300 the pointer is past the end of the travel, so the value clamps to 100.
    EXPECT_EQ(across_->GetValue(), 100);
    MoveTo(110, 90);
    Release(110, 90);
    EXPECT_EQ(across_->GetValue(), 50);
    EXPECT_EQ(across_->GetThumbState() & (kButtonPushed | kButtonCaptured), 0u);
    std::vector<Notice> expected;
    if (sendMove) {
      // Three move notices for four moves: the move from (60, 10) straight down to (60, 90) leaves
      // the value at 25, while the other three change it.
      expected = {{L"movevaluechanged", L"across", 0},
                  {L"movevaluechanged", L"across", 0},
                  {L"movevaluechanged", L"across", 0}};
    }
    expected.push_back({L"valuechanged", L"across", 0});
    EXPECT_EQ(recorder_.notices, expected);
  }
  // A release where the press put it changes nothing and says nothing.
  recorder_.notices.clear();
  Click(110, 10);
  EXPECT_TRUE(recorder_.notices.empty());
}

// From 50 with a step of 5, wheel away, right and up each add 5 and their opposites take 5 away;
// the page keys move by 10 here; End and Home jump to the ends, and a step past an end leaves the
// value and sends no valuechanged.
TEST_F(Sliders, WheelAndKeysMoveByTheStep) {
  across_->SetChangeStep(5);
  across_->SetValue(50);
  struct Step {
    const char* name;
    int wheel;  // 0: a key instead
    int key;
    int value;
    bool notified;
  };
  const Step steps[] = {
      {"wheel away", 120, 0, 55, true},      {"wheel towards", -120, 0, 50, true},
      {"right", 0, VK_RIGHT, 55, true},      {"up", 0, VK_UP, 60, true},
      {"left", 0, VK_LEFT, 55, true},        {"down", 0, VK_DOWN, 50, true},
      {"page up", 0, VK_PRIOR, 60, true},    {"page down", 0, VK_NEXT, 50, true},
      {"end", 0, VK_END, 100, true},         {"right at max", 0, VK_RIGHT, 100, false},
      {"wheel at max", 120, 0, 100, false},  {"home", 0, VK_HOME, 0, true},
      {"left at min", 0, VK_LEFT, 0, false},
  };
  // Keys go to the focused control, so the slider takes the focus before the first step.
  across_->SetFocus();
  Dispatch();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    recorder_.notices.clear();
    if (s.wheel != 0) {
      Wheel(100, 10, s.wheel);
    } else {
      Key(s.key);
    }
    EXPECT_EQ(across_->GetValue(), s.value);
    EXPECT_EQ(recorder_.OfType(L"valuechanged").size(), s.notified ? 1u : 0u);
  }
}

// Being disabled stops both the click at x = 200, which would map to 95, and the wheel, and no
// notice is sent.
TEST_F(Sliders, DisabledSliderIgnoresThePointer) {
  across_->SetValue(20);
  across_->SetEnabled(false);
  Click(200, 10);
  Wheel(100, 10, 120);
  EXPECT_EQ(across_->GetValue(), 20);
  EXPECT_TRUE(recorder_.notices.empty());
}

}  // namespace
}  // namespace Nimbo::testing
