// Scrolling and the scroll bar: the bar's part geometry, then a managed headless window
// whose list scrolls by the wheel, by the bar's buttons (with their repeat timer) and
// by dragging the thumb; separator drags resizing panes; children added and removed
// with deferred deletion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/controls/squares_bar_skin.h"
#include "tests/engine/control_probe.h"
#include "tests/render/render_test_support.h"
#include "tests/support/managed_window.h"
#include "tests/support/temp_folder.h"
#include "ui/base/win_constants.h"
#include "ui/controls/container.h"
#include "ui/controls/horizontal_layout.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/vertical_layout.h"
#include "ui/platform/window_api.h"

namespace Nimbo::testing {
namespace {

// ---- The bar's parts ------------------------------------------------------------------

struct BarCase {
  // One row of the table: the bar's position, range, scroll position and direction go in, and the
  // three expected part rectangles come out.
  std::string name;
  RECT pos;
  int range;
  int scrollPos;
  bool horizontal;
  RECT button1;
  RECT button2;
  RECT thumb;
};

TEST(ScrollBarParts, LayOutButtonsAndThumb) {
  // First case worked through: two 16-pixel buttons leave a 168-pixel track. The thumb is 168 ×
  // 200 / (200 + 200) = 84 long and starts at 16 + (168 − 84) × 100 / 200 = 58. With range 10000
  // the thumb would be 3 pixels long, so it is raised to the 16-pixel minimum.
  const std::vector<BarCase> cases = {
      {"thumb length and place follow range and position",
       {0, 0, 16, 200},
       200,
       100,
       false,
       {0, 0, 16, 16},
       {0, 184, 16, 200},
       {0, 58, 16, 142}},
      {"at the start the thumb sits below button 1",
       {0, 0, 16, 200},
       200,
       0,
       false,
       {0, 0, 16, 16},
       {0, 184, 16, 200},
       {0, 16, 16, 100}},
      {"at the end it touches button 2",
       {0, 0, 16, 200},
       200,
       200,
       false,
       {0, 0, 16, 16},
       {0, 184, 16, 200},
       {0, 100, 16, 184}},
      {"a huge range keeps the minimum thumb length",
       {0, 0, 16, 200},
       10000,
       0,
       false,
       {0, 0, 16, 16},
       {0, 184, 16, 200},
       {0, 16, 16, 32}},
      {"range 0: the thumb fills the track",
       {0, 0, 16, 200},
       0,
       0,
       false,
       {0, 0, 16, 16},
       {0, 184, 16, 200},
       {0, 16, 16, 184}},
      {"too short for a thumb: half-length buttons only",
       {0, 0, 16, 20},
       100,
       0,
       false,
       {0, 0, 16, 10},
       {0, 10, 16, 20},
       {0, 0, 0, 0}},
      {"horizontal bars lay out along x",
       {10, 100, 210, 116},
       200,
       100,
       true,
       {10, 100, 26, 116},
       {194, 100, 210, 116},
       {68, 100, 152, 116}},
  };
  // Each case uses a fresh bar. The range is set before the position because the position is
  // clamped to the range, and SetPos comes last so the parts are laid out with both values in
  // place.
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.name);
    CScrollBarUI bar;
    bar.SetHorizontal(c.horizontal);
    bar.SetScrollRange(c.range);
    bar.SetScrollPos(c.scrollPos);
    bar.SetPos(c.pos);
    EXPECT_EQ(bar.Button1Rect(), CUIRect(c.button1));
    EXPECT_EQ(bar.Button2Rect(), CUIRect(c.button2));
    EXPECT_EQ(bar.ThumbRect(), CUIRect(c.thumb));
  }
}

// With button 1 hidden it has zero height. With range 0 the thumb then fills everything above
// button 2, which is 100 − 16 = 84.
TEST(ScrollBarParts, HiddenButtonsLeaveTheirRoomToTheThumb) {
  CScrollBarUI bar;
  bar.SetAttribute(L"showbutton1", L"false");
  bar.SetScrollRange(0);
  bar.SetPos(RECT{0, 0, 16, 100});
  EXPECT_EQ(bar.Button1Rect(), CUIRect(0, 0, 16, 0));
  EXPECT_EQ(bar.ThumbRect(), CUIRect(0, 0, 16, 84));
}

TEST(ScrollBarParts, RangeAndPositionAreClamped) {
  CScrollBarUI bar;
  bar.SetScrollPos(50);
  // A negative range is stored as 0, and the position falls to 0 with it.
  bar.SetScrollRange(-5);
  EXPECT_EQ(bar.GetScrollRange(), 0);
  EXPECT_EQ(bar.GetScrollPos(), 0);
  // The range is applied before the value, so a value of 40 is clamped to the range of 30.
  bar.ApplyAttributeString(L"range=\"30\" value=\"40\" linesize=\"4\"");
  EXPECT_EQ(bar.GetScrollPos(), 30);
  // Negative positions are clamped up to 0.
  bar.SetScrollPos(-3);
  EXPECT_EQ(bar.GetScrollPos(), 0);
  EXPECT_EQ(bar.GetLineSize(), 4);
}

// A vertical bar defaults to a fixed width of 16. Turning it horizontal moves that thickness to
// the fixed height, and turning it back moves it again.
TEST(ScrollBarParts, TurningHorizontalSwapsTheDefaultThickness) {
  CScrollBarUI bar;
  EXPECT_EQ(bar.FixedWidth(), 16);
  bar.SetAttribute(L"hor", L"true");
  EXPECT_EQ(bar.FixedWidth(), 0);
  EXPECT_EQ(bar.FixedHeight(), 16);
  bar.SetHorizontal(false);
  EXPECT_EQ(bar.FixedWidth(), 16);
  EXPECT_EQ(bar.FixedHeight(), 0);
}

// A bar with no owner moves its own position. A press on button 2 steps by the default line size
// of 8 and marks the button pushed until release.
TEST(ScrollBarParts, AnOwnerlessBarStepsItself) {
  CScrollBarUI bar;
  bar.SetPos(RECT{0, 0, 16, 200});
  UIEvent press;
  press.type = UIEventType::ButtonDown;
  press.mouse = POINT{8, 190};  // button 2
  bar.DispatchEvent(press);
  EXPECT_EQ(bar.GetScrollPos(), 8);
  EXPECT_EQ(bar.Button2State() & CScrollBarUI::kStatePushed, CScrollBarUI::kStatePushed);
  UIEvent release;
  release.type = UIEventType::ButtonUp;
  bar.DispatchEvent(release);
  EXPECT_EQ(bar.Button2State(), 0u);
  press.mouse = POINT{8, 190};  // the track after the thumb: one page
  bar.SetScrollPos(0);
  // From position 0, a press on the track below the thumb adds a page of 200, which the range
  // clamps to 100.
  press.mouse = POINT{8, 150};
  bar.DispatchEvent(press);
  EXPECT_EQ(bar.GetScrollPos(), 100) << "a page is the bar's length, the range caps it";
}

// ---- A scrolled list in a window ------------------------------------------------------

struct ScrollRecorder : INotifyUI {
  // Only "scroll" notifications are kept, each with its sender and wParam, so tests can tell the
  // list's notifications from the bar's.
  void ReceiveNotification(UINotify& notify) override {
    if (notify.type == L"scroll") scrolls.push_back({notify.sender, notify.wParam});
  }
  std::vector<std::pair<CControlUI*, WPARAM>> scrolls;
};

// A 200 × 150 window holding a vertical list of ten rows 30 high: 300 of content, so the
// bar shows at the right with range 150.
class ScrolledList : public ManagedWindowTest {
 protected:
  // A step size of 10 makes each wheel notch and each LineDown move exactly 10 pixels. bar_ can be
  // read only after attaching, once the vscrollbar attribute has created the bar.
  void SetUp() override {
    ManagedWindowTest::SetUp();
    list_ = new CVerticalLayoutUI;
    list_->ApplyAttributeString(L"vscrollbar=\"true\" scrollstepsize=\"10\"");
    for (auto*& row : rows_) {
      row = new CControlUI;
      row->SetFixedHeight(30);
      list_->Add(row);
    }
    AttachAndPaint(list_);
    manager_->AddNotificationReceiver(&notes_);
    bar_ = list_->VerticalBar();
  }

  // A row's top moves up by exactly the scroll position, so Top(0) is the negated position.
  int Top(int row) const { return rows_[row]->GetPos().top; }
  // One repeat interval of the bar's button timer.
  void Tick() {
    backend_->AdvanceClock(CScrollBarUI::kRepeatElapse);
    backend_->DispatchPending();
  }

  CVerticalLayoutUI* list_ = nullptr;
  CControlUI* rows_[10] = {};
  CScrollBarUI* bar_ = nullptr;
  ScrollRecorder notes_;
};

TEST_F(ScrolledList, ShowsTheBarBesideTheRows) {
  ASSERT_TRUE(bar_->IsVisible());
  // The bar takes the right 16 pixels, which narrows the rows to 184. The client rect spans the
  // full 300 of content.
  EXPECT_EQ(CUIRect(bar_->GetPos()), CUIRect(184, 0, 200, 150));
  EXPECT_EQ(bar_->GetScrollRange(), 150);
  EXPECT_EQ(CUIRect(rows_[9]->GetPos()), CUIRect(0, 270, 184, 300));
  EXPECT_EQ(list_->ClientRect(), CUIRect(0, 0, 184, 300));
}

TEST_F(ScrolledList, BarsTakeTheManagersDefaultsAndNamedStyles) {
  // The named style goes to the bar: its width of 8 becomes the bar's fixed width, and the list's
  // own width is left at 0.
  manager_->AddStyle(L"thinbar", L"width=\"8\" linesize=\"5\"");
  list_->SetAttribute(L"vscrollbarstyle", L"thinbar");
  EXPECT_EQ(bar_->FixedWidth(), 8) << "the style is the bar's, not the list's";
  EXPECT_EQ(bar_->GetLineSize(), 5);
  EXPECT_EQ(list_->FixedWidth(), 0);

  // Manager default attributes for HScrollBar are applied when the horizontal bar is created later
  // by the hscrollbar attribute.
  manager_->SetDefaultAttributes(L"HScrollBar", L"linesize=\"7\"");
  list_->SetAttribute(L"hscrollbar", L"true");
  ASSERT_NE(list_->HorizontalBar(), nullptr);
  EXPECT_EQ(list_->HorizontalBar()->GetLineSize(), 7);
  EXPECT_EQ(list_->HorizontalBar()->GetManager(), manager_.get());
}

TEST_F(ScrolledList, WheelScrollsByTheStepAndNotifies) {
  // One wheel notch down (−120) scrolls by the step of 10, so every row shifts up 10.
  backend_->Wheel(At(50, 50), -120);
  backend_->DispatchPending();
  EXPECT_EQ(bar_->GetScrollPos(), 10);
  EXPECT_EQ(Top(0), -10);
  EXPECT_EQ(Top(9), 260);
  ASSERT_FALSE(notes_.scrolls.empty());
  EXPECT_EQ(notes_.scrolls.back().first, list_);
  // The reported wParam is a line count: (10 + 8) / 8 = 2 in integer division, with the bar's line
  // size of 8.
  EXPECT_EQ(notes_.scrolls.back().second, 2u) << "(position + line) / line with line 8";
  backend_->Wheel(At(50, 50), 120);
  backend_->DispatchPending();
  EXPECT_EQ(Top(0), 0);
}

TEST_F(ScrolledList, ABarWithoutALineSizeStillReportsItsPosition) {
  // A line size of 0 is counted as 1, so position 30 reports (30 + 1) / 1 = 31.
  bar_->SetAttribute(L"linesize", L"0");
  list_->SetScrollPos(CUISize(0, 30), true);
  ASSERT_FALSE(notes_.scrolls.empty());
  EXPECT_EQ(notes_.scrolls.back().second, 31u) << "counted in lines of one pixel";
}

TEST_F(ScrolledList, KeysPageAndJumpToTheEnds) {
  UIEvent key;
  key.type = UIEventType::KeyDown;
  key.key = VK_NEXT;
  // Page down moves by the visible height of 150, which reaches the end of the range.
  list_->DispatchEvent(key);
  EXPECT_EQ(bar_->GetScrollPos(), 150) << "a page of 150 reaches the end";
  key.key = VK_HOME;
  list_->DispatchEvent(key);
  EXPECT_EQ(Top(0), 0);
  key.key = VK_END;
  list_->DispatchEvent(key);
  // At the end, the last row's top is 270 − 150 = 120.
  EXPECT_EQ(Top(9), 120);
  key.key = VK_UP;
  list_->DispatchEvent(key);
  // VK_UP steps back one line of 10, from 150 to 140.
  EXPECT_EQ(bar_->GetScrollPos(), 140);
}

// This list has no scrollstepsize, so LineDown moves by the default font height plus 8.
TEST_F(ScrolledList, DefaultStepIsTheFontHeightPlusEight) {
  CVerticalLayoutUI* plain = new CVerticalLayoutUI;
  plain->SetAttribute(L"vscrollbar", L"true");
  for (int i = 0; i < 10; ++i) {
    auto* row = new CControlUI;
    row->SetFixedHeight(30);
    plain->Add(row);
  }
  AttachAndPaint(plain);
  plain->LineDown();
  EXPECT_EQ(plain->GetScrollPos().cy, manager_->DefaultFontInfo()->metrics.height + 8);
}

TEST_F(ScrolledList, HeldButtonRepeatsFromTheSixthTick) {
  // The point 190,140 lies in button 2, which spans 134 to 150. The press itself steps once.
  backend_->MousePress(At(190, 140));  // button 2
  backend_->DispatchPending();
  EXPECT_EQ(bar_->GetScrollPos(), 10) << "one line at once";
  for (int tick = 1; tick <= 5; ++tick)
    Tick();
  // Five ticks pass with no repeat, which is 250 ms by the test's own count. From the sixth tick
  // on, each tick adds one step of 10.
  EXPECT_EQ(bar_->GetScrollPos(), 10) << "no repeat in the first 250 ms";
  Tick();
  EXPECT_EQ(bar_->GetScrollPos(), 20);
  Tick();
  EXPECT_EQ(bar_->GetScrollPos(), 30);
  EXPECT_EQ(Top(0), -30) << "the content moves with the bar";
  backend_->MouseRelease(At(190, 140));
  backend_->DispatchPending();
  // After the release, two more ticks leave the position unchanged.
  Tick();
  Tick();
  EXPECT_EQ(bar_->GetScrollPos(), 30) << "the release stops the timer";
  EXPECT_EQ(bar_->Button2State() & CScrollBarUI::kStatePushed, 0u);

  // The bar's own "scroll" after each step, beside the list's.
  int fromBar = 0;
  // The bar sent one notification of its own for each of its three steps (10, 20 and 30).
  for (const auto& scroll : notes_.scrolls)
    fromBar += scroll.first == bar_ ? 1 : 0;
  EXPECT_EQ(fromBar, 3);
}

TEST_F(ScrolledList, DraggedThumbMovesTheContentOnTheNextTick) {
  // Track 118, thumb 150 × 118 / 300 = 59 long below button 1.
  ASSERT_EQ(bar_->ThumbRect(), CUIRect(184, 16, 200, 75));
  // The point 190,30 falls inside the thumb (16 to 75), so the press captures it.
  backend_->MousePress(At(190, 30));
  backend_->DispatchPending();
  EXPECT_EQ(bar_->ThumbState() & CScrollBarUI::kStateCaptured, CScrollBarUI::kStateCaptured);
  // The pointer moves 30 pixels down.
  backend_->MouseMove(At(190, 60));
  backend_->DispatchPending();
  EXPECT_EQ(Top(0), 0) << "moves only record the offset";
  Tick();
  // 30 pixels × range 150 / (150 − 2 × 16 − 59) = 76.
  EXPECT_EQ(bar_->GetScrollPos(), 76);
  EXPECT_EQ(Top(0), -76);
  // A move far below the bar asks for more than the range, so the position stops at 150.
  backend_->MouseMove(At(190, 500));
  backend_->DispatchPending();
  Tick();
  EXPECT_EQ(bar_->GetScrollPos(), 150) << "clamped to the range";
  backend_->MouseRelease(At(190, 500));
  backend_->DispatchPending();
  // The release clears both the captured and the pushed state of the thumb.
  EXPECT_EQ(bar_->ThumbState() & (CScrollBarUI::kStateCaptured | CScrollBarUI::kStatePushed), 0u);
}

TEST_F(ScrolledList, PressOnTheTrackPagesTowardThePointer) {
  // The thumb ends at 75, so y 120 is on the track after it. One page of 150 reaches the end.
  backend_->MousePress(At(190, 120));  // after the thumb
  backend_->DispatchPending();
  EXPECT_EQ(bar_->GetScrollPos(), 150);
  backend_->MouseRelease(At(190, 120));
  backend_->DispatchPending();
}

TEST_F(ScrolledList, FloatChildStaysWhileTheOthersScroll) {
  auto* badge = new CControlUI;
  // A float child is placed by its pos attribute and does not follow the scroll.
  badge->ApplyAttributeString(L"float=\"true\" pos=\"10,10,40,30\"");
  list_->Add(badge);
  // The added child is dispatched and the window repainted, so the float child has its position
  // before the check.
  backend_->DispatchPending();
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
  backend_->DispatchPending();
  ASSERT_EQ(CUIRect(badge->GetPos()), CUIRect(10, 10, 40, 30));
  list_->LineDown();
  EXPECT_EQ(Top(0), -10);
  EXPECT_EQ(CUIRect(badge->GetPos()), CUIRect(10, 10, 40, 30));
}

TEST_F(ScrolledList, FindsTheDeepestControlInsideTheVisibleChildArea) {
  // Row 1 spans 30 to 60. After one LineDown of 10 it spans 20 to 50 and still holds y 45, while
  // row 0 spans −10 to 20 and holds y 15.
  EXPECT_EQ(manager_->ControlAtPoint(POINT{50, 45}), rows_[1]);
  // x 190 is inside the bar's strip at 184 to 200.
  EXPECT_EQ(manager_->ControlAtPoint(POINT{190, 100}), bar_);
  list_->LineDown();
  EXPECT_EQ(manager_->ControlAtPoint(POINT{50, 45}), rows_[1]);
  EXPECT_EQ(manager_->ControlAtPoint(POINT{50, 15}), rows_[0]);
}

TEST_F(ScrolledList, WheelScrollsHorizontallyWhenOnlyThatBarShows) {
  // Ten cells of 50 make 500 of content in a 200-wide window, which gives a horizontal range of
  // 300.
  auto* row = new CHorizontalLayoutUI;
  row->SetAttribute(L"hscrollbar", L"true");
  for (int i = 0; i < 10; ++i) {
    auto* cell = new CControlUI;
    cell->SetFixedWidth(50);
    row->Add(cell);
  }
  AttachAndPaint(row);
  ASSERT_TRUE(row->HorizontalBar()->IsVisible());
  EXPECT_EQ(row->GetScrollRange().cx, 300);
  // With only the horizontal bar showing, a wheel notch moves x, here by 8.
  backend_->Wheel(At(50, 50), -120);
  backend_->DispatchPending();
  EXPECT_EQ(row->GetScrollPos().cx, 8);
  EXPECT_EQ(row->ChildAt(0)->GetPos().left, -8);
}

// The bar's parts drawn from one picture of four 16 × 16 squares: red, green, blue and
// yellow, each cut out with a source rectangle and placed with a dest rectangle.
class SkinnedBar : public ScrolledList {
 protected:
  // The bar picture is set up before the base fixture builds and attaches the list. The white
  // background makes any undrawn track pixel read as white, and PaintNow makes the pixels reflect
  // the style.
  void SetUp() override {
    UseSquaresBarSkin(folder_);
    ScrolledList::SetUp();
    list_->SetBkColor(0xFFFFFFFF);
    list_->SetAttribute(L"vscrollbarstyle",
                        L"button1normalimage=\"file='bar.png' source='0,0,16,16'\" "
                        L"button1hotimage=\"file='bar.png' source='48,0,64,16'\" "
                        L"button2normalimage=\"file='bar.png' source='16,0,32,16'\" "
                        L"thumbnormalimage=\"file='bar.png' source='32,0,48,16'\" "
                        L"railnormalimage=\"file='bar.png' source='48,0,64,16'\"");
    PaintNow();
  }
  void TearDown() override {
    // Teardown runs in the reverse order of SetUp.
    ScrolledList::TearDown();
    ForgetSquaresBarSkin();
  }

  test_support::TempFolder folder_;
};

TEST_F(SkinnedBar, EachPartShowsItsPictureAtItsPlace) {
  ASSERT_EQ(bar_->ThumbRect(), CUIRect(184, 16, 200, 75));
  // Button 1 covers y 0 to 16, and its normal picture is the red square cut from 0,0 to 16,16.
  EXPECT_EQ(Pixel(192, 8), 0xFFFF0000u) << "button 1";
  EXPECT_EQ(Pixel(192, 142), 0xFF00FF00u) << "button 2";
  EXPECT_EQ(Pixel(192, 20), 0xFF0000FFu) << "thumb";
  EXPECT_EQ(Pixel(192, 70), 0xFF0000FFu) << "thumb";
  // The thumb spans 16 to 75, so y 45 is near its centre. That is where the rail picture, the
  // yellow square, is drawn.
  EXPECT_EQ(Pixel(192, 45), 0xFFFFFF00u) << "grip, centred on the thumb";
  EXPECT_EQ(Pixel(192, 100), 0xFFFFFFFFu) << "the track has no picture";
}

TEST_F(SkinnedBar, HotButtonsShowTheirHotPicture) {
  // Hovering over the bar, here on its track, makes button 1 show its yellow hot picture.
  backend_->MouseMove(At(192, 100));
  backend_->DispatchPending();
  PaintNow();
  EXPECT_EQ(Pixel(192, 8), 0xFFFFFF00u);
  EXPECT_EQ(Pixel(192, 142), 0xFF00FF00u) << "no hot picture: the normal one";
}

// ---- Separators -----------------------------------------------------------------------

class SeparatorDrag : public ManagedWindowTest {
 protected:
  // A root stacking `pane` over (or beside) an adjustable filler.
  template <typename Layout>
  void Build(Layout* root, CControlUI* pane, bool paneFirst) {
    // The white background lets the dark ghost strip be measured by its pixels.
    root->SetBkColor(0xFFFFFFFF);
    filler_ = new CControlUI;
    // paneFirst decides which edge of the pane faces the filler. The filler takes whatever room
    // the pane leaves.
    root->Add(paneFirst ? pane : filler_);
    root->Add(paneFirst ? filler_ : pane);
    AttachAndPaint(root);
  }
  // Press, move and optional release, each dispatched in turn. The final UpdateWindow flushes
  // painting so that pixel checks see the result.
  void Drag(POINT from, POINT to, bool release = true) {
    backend_->MousePress(At(from.x, from.y));
    backend_->DispatchPending();
    backend_->MouseMove(At(to.x, to.y));
    backend_->DispatchPending();
    if (release) {
      backend_->MouseRelease(At(to.x, to.y));
      backend_->DispatchPending();
    }
    UpdateWindow(window_);
    backend_->DispatchPending();
  }
  CControlUI* filler_ = nullptr;
};

TEST_F(SeparatorDrag, BottomSeparatorResizesThePaneOnRelease) {
  auto* pane = new CVerticalLayoutUI;
  pane->ApplyAttributeString(L"height=\"50\" sepheight=\"4\"");
  Build(new CVerticalLayoutUI, pane, true);
  // Setting a separator height gives the pane the set-cursor flag, so it can change the pointer
  // over its strip.
  EXPECT_EQ(pane->ControlFlags(), kControlFlagSetCursor);
  // The strip is the pane's bottom 4 pixels, 46 to 50, so y 48 is on it.
  backend_->MouseMove(At(100, 48));
  backend_->DispatchPending();
  EXPECT_EQ(backend_->Window(window_)->cursor, IDC_SIZENS) << "over the strip";
  backend_->MouseMove(At(100, 20));
  backend_->DispatchPending();
  EXPECT_EQ(backend_->Window(window_)->cursor, IDC_ARROW) << "elsewhere in the pane";

  Drag(POINT{100, 48}, POINT{100, 70}, false);
  EXPECT_TRUE(pane->IsDraggingSeparator());
  // Outside immediate mode the pane keeps its size while the drag is held.
  EXPECT_EQ(CUIRect(pane->GetPos()), CUIRect(0, 0, 200, 50)) << "only a ghost moves";
  const uint32_t ghost = backend_->PixelAt(window_, 100, 70);
  // The low byte is the blue channel, which is dark where the ghost covers the white background.
  EXPECT_LT(ghost & 0xFF, 0x80u) << "the ghost strip is painted dark over white";

  backend_->MouseRelease(At(100, 70));
  backend_->DispatchPending();
  UpdateWindow(window_);
  backend_->DispatchPending();
  EXPECT_FALSE(pane->IsDraggingSeparator());
  // 50 + (70 − 48) = 72. The filler takes the rest, 72 to 150.
  EXPECT_EQ(CUIRect(pane->GetPos()), CUIRect(0, 0, 200, 72));
  EXPECT_EQ(CUIRect(filler_->GetPos()), CUIRect(0, 72, 200, 150));
  EXPECT_EQ(backend_->PixelAt(window_, 100, 70), 0xFFFFFFFFu) << "the ghost is gone";
}

TEST_F(SeparatorDrag, DragStopsAtTheMaximumHeight) {
  auto* pane = new CVerticalLayoutUI;
  pane->ApplyAttributeString(L"height=\"50\" maxheight=\"60\" sepheight=\"4\"");
  Build(new CVerticalLayoutUI, pane, true);
  // 50 + (120 − 48) = 122, which is capped at the maximum height of 60.
  Drag(POINT{100, 48}, POINT{100, 120});
  EXPECT_EQ(CUIRect(pane->GetPos()), CUIRect(0, 0, 200, 60));
}

TEST_F(SeparatorDrag, ImmediateModeResizesWhileDragging) {
  auto* pane = new CVerticalLayoutUI;
  // With sepimm the pane resizes on each move, before release: 50 + (80 − 48) = 82.
  pane->ApplyAttributeString(L"height=\"50\" sepheight=\"4\" sepimm=\"true\"");
  Build(new CVerticalLayoutUI, pane, true);
  Drag(POINT{100, 48}, POINT{100, 80}, false);
  EXPECT_EQ(CUIRect(pane->GetPos()), CUIRect(0, 0, 200, 82));
  EXPECT_EQ(CUIRect(filler_->GetPos()), CUIRect(0, 82, 200, 150));
  backend_->MouseRelease(At(100, 80));
  backend_->DispatchPending();
}

TEST_F(SeparatorDrag, LeftSeparatorOfARightPaneWidensItLeftward) {
  auto* pane = new CHorizontalLayoutUI;
  // A negative width puts the strip on the pane's left edge. As the last child the pane sits at
  // 140 to 200, and a drag 20 pixels left widens it to 80.
  pane->ApplyAttributeString(L"width=\"60\" sepwidth=\"-4\"");
  Build(new CHorizontalLayoutUI, pane, false);
  ASSERT_EQ(CUIRect(pane->GetPos()), CUIRect(140, 0, 200, 150));
  Drag(POINT{142, 50}, POINT{122, 50});
  EXPECT_EQ(CUIRect(pane->GetPos()), CUIRect(120, 0, 200, 150));
  EXPECT_EQ(CUIRect(filler_->GetPos()), CUIRect(0, 0, 120, 150));
}

TEST_F(SeparatorDrag, PressOutsideTheStripIsNoDrag) {
  auto* pane = new CVerticalLayoutUI;
  pane->ApplyAttributeString(L"height=\"50\" sepheight=\"4\"");
  Build(new CVerticalLayoutUI, pane, true);
  // y 40 is above the strip at 46 to 50, so the press starts no drag.
  Drag(POINT{100, 40}, POINT{100, 90});
  EXPECT_EQ(CUIRect(pane->GetPos()), CUIRect(0, 0, 200, 50));
}

// One drag of a separator edge. A pane 50 high (60 wide) sits beside a filler: first when
// its edge is the bottom (right) one, second when it is the top (left) one.
struct EdgeCase {
  const char* name;
  bool vertical;
  // The sign picks the edge: positive means bottom or right, negative means top or left. It also
  // decides whether the pane is built first.
  int thickness;
  const UIChar* limit;  // a further attribute
  POINT from;
  POINT to;
  CUIRect pane;  // after the release
};

// Prints the case name in gtest failure messages.
void PrintTo(const EdgeCase& c, std::ostream* out) {
  *out << c.name;
}

class SeparatorEdge : public SeparatorDrag, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(SeparatorEdge, FollowsThePointerAlongItsAxisWithinTheLimits) {
  const EdgeCase& c = GetParam();
  CUIString attributes;
  // Builds the size and separator attributes for the axis, then appends the case's limit
  // attribute.
  attributes.Format(
      c.vertical ? L"height=\"50\" sepheight=\"%d\" %ls" : L"width=\"60\" sepwidth=\"%d\" %ls",
      c.thickness, c.limit);
  CContainerUI* pane = nullptr;
  if (c.vertical) {
    pane = new CVerticalLayoutUI;
    pane->ApplyAttributeString(attributes.Data());
    // A positive thickness puts the pane first, so its bottom or right strip faces the filler.
    Build(new CVerticalLayoutUI, pane, c.thickness > 0);
  } else {
    pane = new CHorizontalLayoutUI;
    pane->ApplyAttributeString(attributes.Data());
    Build(new CHorizontalLayoutUI, pane, c.thickness > 0);
  }
  backend_->MouseMove(At(c.from.x, c.from.y));
  backend_->DispatchPending();
  // The pointer shape follows the axis: north-south for vertical, east-west for horizontal.
  EXPECT_EQ(backend_->Window(window_)->cursor, c.vertical ? IDC_SIZENS : IDC_SIZEWE);
  Drag(c.from, c.to);
  EXPECT_EQ(CUIRect(pane->GetPos()), c.pane);
  // The drag also stores the new size as the fixed size, not only as the position.
  EXPECT_EQ(c.vertical ? pane->FixedHeight() : pane->FixedWidth(),
            c.vertical ? c.pane.Height() : c.pane.Width());
}

// Worked cases: "top" drags from 102 to 80, 22 up, giving 50 + 22 = 72 at 78 to 150.
// "top_at_the_maximum" would reach 132 but stops at 70. "right" gives 60 + 32 = 92.
// "right_at_the_minimum" would give 22 but stops at 40.
const EdgeCase kEdgeCases[] = {
    {"bottom", true, 4, L"", {100, 48}, {100, 70}, {0, 0, 200, 72}},
    {"top", true, -4, L"", {100, 102}, {100, 80}, {0, 78, 200, 150}},
    {"top_at_the_maximum", true, -4, L"maxheight=\"70\"", {100, 102}, {100, 20}, {0, 80, 200, 150}},
    {"right", false, 4, L"", {58, 50}, {90, 50}, {0, 0, 92, 150}},
    {"right_at_the_minimum", false, 4, L"minwidth=\"40\"", {58, 50}, {20, 50}, {0, 0, 40, 150}},
    {"left", false, -4, L"", {142, 50}, {122, 50}, {120, 0, 200, 150}},
};
// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Edges, SeparatorEdge, ::testing::ValuesIn(kEdgeCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                           return std::string(info.param.name);
                         });

// A container that records the events it handles.
class RecordingContainer : public CContainerUI {
 public:
  // Records the event type, then lets the base container handle it as usual.
  void HandleEvent(UIEvent& event) override {
    handled.push_back(event.type);
    CContainerUI::HandleEvent(event);
  }
  std::vector<UIEventType> handled;
};

TEST_F(ScrolledList, AMouseDeafContainerPassesItsEventsUpButItsChildrenGetTheirs) {
  auto* outer = new RecordingContainer;
  auto* deaf = new RecordingContainer;
  auto* leaf = new ProbeControl;
  // The middle container ignores the mouse, yet hit testing still finds the leaf inside it.
  deaf->SetMouseEnabled(false);
  deaf->Add(leaf);
  outer->Add(deaf);
  AttachAndPaint(outer);
  EXPECT_EQ(manager_->ControlAtPoint(POINT{50, 50}), leaf);
  backend_->MousePress(At(50, 50));
  backend_->MouseRelease(At(50, 50));
  backend_->DispatchPending();
  EXPECT_FALSE(leaf->handled.empty());
  UIEvent press;
  press.type = UIEventType::ButtonDown;
  // An event dispatched straight to the mouse-deaf container reaches the outer container's
  // handler.
  deaf->DispatchEvent(press);
  ASSERT_FALSE(outer->handled.empty());
  EXPECT_EQ(outer->handled.back(), UIEventType::ButtonDown);
}

// ---- Adding and removing --------------------------------------------------------------

// A child that reports its deletion.
CControlUI* Watched(bool& deleted) {
  auto* control = new CControlUI;
  // The handler sets the caller's flag when the control is torn down. The flag is captured by
  // reference, so it must outlive the control.
  control->onTeardown.Add([&deleted](CControlUI&) {
    deleted = true;
    return true;
  });
  return control;
}

TEST_F(ScrolledList, RemovedChildIsDeletedFromTheMessageLoop) {
  bool deleted = false;
  CControlUI* child = Watched(deleted);
  ASSERT_TRUE(list_->Add(child));
  EXPECT_EQ(child->GetManager(), manager_.get());
  EXPECT_EQ(child->GetParent(), list_);
  // With a manager attached, removal takes the child out of the list at once but defers its
  // deletion to the next pending-message dispatch.
  EXPECT_TRUE(list_->Remove(child));
  EXPECT_EQ(list_->IndexOfChild(child), -1);
  EXPECT_FALSE(deleted) << "deferred while the manager is busy";
  backend_->DispatchPending();
  EXPECT_TRUE(deleted);
  // A removed child is no longer found, a null child is refused, and an index beyond the count
  // fails.
  EXPECT_FALSE(list_->Remove(child));
  EXPECT_FALSE(list_->Add(nullptr));
  EXPECT_FALSE(list_->RemoveAt(99));
}

TEST_F(ScrolledList, RemoveAllDefersEveryChild) {
  bool deleted = false;
  list_->Add(Watched(deleted));
  // RemoveAll empties the list at once and defers each deletion in the same way.
  list_->RemoveAll();
  EXPECT_EQ(list_->GetCount(), 0);
  EXPECT_FALSE(deleted);
  backend_->DispatchPending();
  EXPECT_TRUE(deleted);
}

TEST(ContainerChildren, WithoutAManagerRemovedChildrenGoAtOnce) {
  CContainerUI container;
  bool deleted = false;
  container.Add(Watched(deleted));
  // With no manager, the child is deleted during RemoveAt itself.
  EXPECT_TRUE(container.RemoveAt(0));
  EXPECT_TRUE(deleted);
}

TEST(ContainerChildren, WithoutAutoDeleteTheCallerKeepsTheChild) {
  CContainerUI container;
  // With auto-delete off, removal leaves the child alive and the test deletes it.
  container.SetAutoDelete(false);
  bool deleted = false;
  CControlUI* child = Watched(deleted);
  container.Add(child);
  EXPECT_TRUE(container.Remove(child));
  EXPECT_FALSE(deleted);
  delete child;
}

TEST(ContainerChildren, ADyingContainerDeletesItsChildrenAtOnce) {
  bool first = false;
  bool second = false;
  {
    CContainerUI container;
    container.Add(Watched(first));
    // Destroying the container deletes each of its children at once.
    container.Add(Watched(second));
  }
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
}

TEST(ContainerChildren, MovingAndInsertingKeepTheOrder) {
  CContainerUI container;
  CControlUI* a = new CControlUI;
  CControlUI* b = new CControlUI;
  CControlUI* c = new CControlUI;
  container.Add(a);
  container.Add(c);
  // Inserting at index 1 places b between a and c. ItemAt and ChildAt give the same child.
  container.InsertChild(b, 1);
  EXPECT_EQ(container.ItemAt(1), b);
  // Moving a to index 2 gives the order b, c, a. An index past the end returns null.
  EXPECT_TRUE(container.MoveChildTo(a, 2));
  EXPECT_EQ(container.ChildAt(0), b);
  EXPECT_EQ(container.ChildAt(2), a);
  EXPECT_EQ(container.Count(), 3);
  EXPECT_EQ(container.ChildAt(3), nullptr);
  CControlUI stranger;
  // A control that is not a child cannot be moved.
  EXPECT_FALSE(container.MoveChildTo(&stranger, 0));
}

TEST(ContainerChildren, AHiddenContainerHidesItsSubtreeWithoutTouchingOwnFlags) {
  CContainerUI outer;
  auto* inner = new CContainerUI;
  auto* leaf = new CControlUI;
  inner->Add(leaf);
  outer.Add(inner);
  // Hiding the outer container makes the leaf report not visible, and showing it again restores
  // that. Disabling works through the subtree in the same way.
  outer.SetVisible(false);
  EXPECT_FALSE(leaf->IsVisible());
  outer.SetVisible(true);
  EXPECT_TRUE(leaf->IsVisible());
  outer.SetEnabled(false);
  EXPECT_FALSE(leaf->IsEnabled());
}

}  // namespace
}  // namespace Nimbo::testing
