// The paint manager's input side, driven by real messages through a headless window.
#include <gtest/gtest.h>

#include "tests/engine/paint_manager_test_support.h"

namespace Nimbo::testing {
namespace {

using Type = UIEventType;

// A root box over the whole window with two controls side by side:
// a at (10,10)-(60,40), b at (100,10)-(150,40).
class InputTest : public ManagerTest {
 protected:
  // Builds the two-control tree, attaches it and paints so every control has its laid-out
  // position, then clears the events and notifications that setup produced so each test counts
  // from zero.
  void SetUp() override {
    ManagerTest::SetUp();
    root_ = new TestBox(L"root");
    a_ = root_->Add(new EventProbe(L"a", kControlFlagTabStop), RECT{10, 10, 60, 40});
    b_ = root_->Add(new EventProbe(L"b", kControlFlagTabStop), RECT{100, 10, 150, 40});
    AttachAndPaint(root_);
    // The cast gives the braced list one element type; it compiles because TestBox converts to its
    // EventProbe base.
    for (EventProbe* probe : {static_cast<EventProbe*>(root_), a_, b_})
      probe->events.clear();
    notes_.notes.clear();
  }

  // Handles into the tree built in SetUp, compared against what the manager reports.
  TestBox* root_ = nullptr;
  EventProbe* a_ = nullptr;
  EventProbe* b_ = nullptr;
};

// Point lookup returns the innermost control under the point and falls back to the root where no
// child covers it, as at (80,100). Hiding b makes its area fall through to the root, so hidden
// controls take no hits.
TEST_F(InputTest, ControlLookupByPointAndName) {
  EXPECT_EQ(manager_->ControlAtPoint(POINT{20, 20}), a_);
  EXPECT_EQ(manager_->ControlAtPoint(POINT{120, 20}), b_);
  EXPECT_EQ(manager_->ControlAtPoint(POINT{80, 100}), root_);
  EXPECT_EQ(manager_->ControlByName(L"b"), b_);
  EXPECT_EQ(manager_->ControlByName(L"missing"), nullptr);
  b_->SetVisible(false);
  EXPECT_EQ(manager_->ControlAtPoint(POINT{120, 20}), root_);
}

// Entering a control delivers MouseEnter before the MouseMove. Crossing to b sends MouseLeave to
// a. Leaving the window clears the hover control and resets the last mouse position to (-1,-1).
TEST_F(InputTest, HoverMovesWithTheMouseAndLeavesWithTheWindow) {
  backend_->MouseMove(At(20, 20));
  Dispatch();
  EXPECT_EQ(a_->Types(), (std::vector<Type>{Type::MouseEnter, Type::MouseMove}));
  EXPECT_EQ(manager_->HoverControl(), a_);

  backend_->MouseMove(At(120, 20));
  Dispatch();
  EXPECT_EQ(a_->Types().back(), Type::MouseLeave);
  EXPECT_EQ(b_->Types(), (std::vector<Type>{Type::MouseEnter, Type::MouseMove}));

  backend_->MouseMove(At(400, 300));  // off the window
  Dispatch();
  EXPECT_EQ(b_->Types().back(), Type::MouseLeave);
  EXPECT_EQ(manager_->HoverControl(), nullptr);
  EXPECT_EQ(manager_->LastMousePos(), (POINT{-1, -1}));
}

// A left press captures the mouse for the whole window and remembers a as the pressed control.
// Later moves go to a even over b, and hover does not change. The release also goes to a, not to b
// under the cursor, and it ends both the capture and the pressed state.
TEST_F(InputTest, PressedControlTakesTheMovesWhileCaptured) {
  backend_->MousePress(At(20, 20));
  Dispatch();
  EXPECT_TRUE(manager_->HasMouseCapture());
  EXPECT_EQ(GetCapture(), window_);
  EXPECT_EQ(manager_->PressedControl(), a_);
  // Cleared so that Types() below shows only what the move produced.
  a_->events.clear();

  backend_->MouseMove(At(120, 20));
  Dispatch();
  EXPECT_EQ(a_->Types(), (std::vector<Type>{Type::MouseMove}));
  EXPECT_TRUE(b_->Of(Type::MouseEnter).empty()) << "hover stays while captured";

  backend_->MouseRelease(At(120, 20));
  Dispatch();
  EXPECT_EQ(a_->Types().back(), Type::ButtonUp);
  EXPECT_TRUE(b_->Of(Type::ButtonUp).empty());
  EXPECT_FALSE(manager_->HasMouseCapture());
  EXPECT_EQ(manager_->PressedControl(), nullptr);
}

// The ButtonDown event carries the client point, the left-button bit in keyState and a as sender,
// and the press also moves the control focus to a.
TEST_F(InputTest, ButtonDownCarriesThePointAndButtonBits) {
  backend_->MousePress(At(25, 30));
  Dispatch();
  const auto downs = a_->Of(Type::ButtonDown);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].mouse, (POINT{25, 30}));
  EXPECT_EQ(downs[0].keyState & kKeyStateLeftButton, kKeyStateLeftButton);
  EXPECT_EQ(downs[0].sender, a_);
  EXPECT_EQ(manager_->FocusControl(), a_);
}

// a is moved away after the press and before the release. The release over a's old spot must still
// reach a as the pressed control, and every ButtonUp the root sees must keep a as sender.
TEST_F(InputTest, ClickOnAControlThatMovedAwayGoesToThePressedControl) {
  backend_->MousePress(At(20, 20));
  Dispatch();
  root_->Replace(a_, RECT{200, 100, 250, 150});
  // Painting applies the new position before the release, as the GetPos check confirms.
  PaintNow();
  EXPECT_EQ(a_->GetPos(), (CUIRect{200, 100, 250, 150}));
  backend_->MouseRelease(At(20, 20));
  Dispatch();
  EXPECT_EQ(a_->Types().back(), Type::ButtonUp);
  for (const UIEvent& up : root_->Of(Type::ButtonUp))
    EXPECT_EQ(up.sender, a_) << "bubbled up";
}

TEST_F(InputTest, DoubleClickArrivesAsDoubleClick) {
  backend_->DoubleClick(At(20, 20));
  Dispatch();
  EXPECT_EQ(a_->Of(Type::DoubleClick).size(), 1u);
}

// Unlike the left button, the right press does not hold the release: it lands on b under the
// cursor and never on a. WM_CONTEXTMENU takes screen coordinates from At. The event holds b in
// lParam and the point converted back to client (120,20), and nothing is left pressed.
TEST_F(InputTest, RightPressOnOneReleaseOnAnotherThenContextMenu) {
  backend_->MousePress(At(20, 20), HeadlessBackend::Button::Right);
  Dispatch();
  EXPECT_EQ(a_->Of(Type::RightButtonDown).size(), 1u);
  backend_->MouseMove(At(120, 20));
  backend_->MouseRelease(At(120, 20), HeadlessBackend::Button::Right);
  Dispatch();
  EXPECT_EQ(b_->Of(Type::RightButtonUp).size(), 1u);
  EXPECT_TRUE(a_->Of(Type::RightButtonUp).empty());

  const POINT screen = At(120, 20);
  Send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window_), MAKELPARAM(screen.x, screen.y));
  const auto menus = b_->Of(Type::ContextMenu);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0].lParam, reinterpret_cast<LPARAM>(b_));
  EXPECT_EQ(menus[0].mouse, (POINT{120, 20}));
  EXPECT_EQ(manager_->PressedControl(), nullptr);
}

// Wheel delta maps to wParam: -120 gives 1 and +120 gives 0. After each scroll the hover control
// is recomputed under the cursor.
TEST_F(InputTest, WheelDirectionAndHoverRefresh) {
  struct Case {
    int delta;
    WPARAM expected;
  };
  for (const Case& c : {Case{-120, 1}, Case{120, 0}}) {
    b_->events.clear();
    backend_->Wheel(At(120, 20), c.delta);
    Dispatch();
    const auto wheels = b_->Of(Type::ScrollWheel);
    ASSERT_EQ(wheels.size(), 1u) << c.delta;
    EXPECT_EQ(wheels[0].wParam, c.expected) << c.delta;
    EXPECT_EQ(manager_->HoverControl(), b_) << "hover follows the scrolled content";
  }
}

// Each case leaves b focused and clears the Win32 focus, so only a middle-button press could give
// the window focus. With noActivate false it does; with noActivate true the window stays
// unfocused.
TEST_F(InputTest, FocusOnClickGivesTheWindowTheFocusUnlessNoActivate) {
  struct Case {
    bool noActivate;
    bool windowFocused;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    manager_->SetFocusControl(b_);
    manager_->SetNoActivate(c.noActivate);
    // Drops the Win32 focus so the final check sees only what the press did.
    SetFocus(nullptr);
    backend_->AdvanceClock(1000);  // no double click
    Dispatch();
    // b keeps the control focus, so only the press itself could focus the window.
    backend_->MousePress(At(120, 20), HeadlessBackend::Button::Middle);
    Dispatch();
    backend_->MouseRelease(At(120, 20), HeadlessBackend::Button::Middle);
    Dispatch();
    EXPECT_EQ(b_->Of(Type::MiddleButtonDown).size(), 1u);
    EXPECT_EQ(b_->Of(Type::MiddleButtonUp).size(), 1u);
    b_->events.clear();
    EXPECT_EQ(GetFocus() == window_, c.windowFocused) << c.noActivate;
  }
}

// Focus changes raise, in order, setfocus for a, then killfocus for a, then setfocus for b. a's
// FocusLost names the incoming control as sender.
TEST_F(InputTest, FocusChangesSendEventsAndNotificationsInOrder) {
  // Focus is cleared before the logs are cleared so that this step's own events are not counted.
  manager_->SetFocusControl(nullptr);
  a_->events.clear();
  notes_.notes.clear();
  manager_->SetFocusControl(a_);
  manager_->SetFocusControl(b_);
  EXPECT_EQ(a_->Types(), (std::vector<Type>{Type::FocusGained, Type::FocusLost}));
  EXPECT_EQ(a_->Of(Type::FocusLost)[0].sender, b_) << "the newcomer";
  EXPECT_EQ(notes_.Types(), (std::vector<std::wstring>{L"setfocus", L"killfocus", L"setfocus"}));
  EXPECT_EQ(notes_.notes[1].sender, a_);
  EXPECT_EQ(notes_.notes[2].sender, b_);

  // Disabling b does not take focus from it. Once focus is cleared, a disabled control is refused.
  b_->SetEnabled(false);
  manager_->SetFocusControl(b_);
  EXPECT_EQ(manager_->FocusControl(), b_) << "unchanged: already focused";
  manager_->SetFocusControl(nullptr);
  manager_->SetFocusControl(b_);
  EXPECT_EQ(manager_->FocusControl(), nullptr) << "a disabled control takes no focus";
}

// The key up goes to a, which saw the key down, even though focus has moved to b. Typed characters
// follow the current focus to b.
TEST_F(InputTest, KeysGoToTheFocusAndKeyUpToTheKeyControl) {
  manager_->SetFocusControl(a_);
  backend_->KeyDown('K');
  Dispatch();
  manager_->SetFocusControl(b_);
  backend_->KeyUp('K');
  Dispatch();
  ASSERT_EQ(a_->Of(Type::KeyDown).size(), 1u);
  EXPECT_EQ(a_->Of(Type::KeyDown)[0].key, 'K');
  EXPECT_EQ(a_->Of(Type::KeyUp).size(), 1u) << "the control that saw the key down";
  EXPECT_TRUE(b_->Of(Type::KeyUp).empty());
  backend_->TypeText(L"x");
  Dispatch();
  ASSERT_EQ(b_->Of(Type::Char).size(), 1u);
  EXPECT_EQ(b_->Of(Type::Char)[0].key, L'x');
}

// Shift and Control held through the backend before 'A' show up as both bits in the KeyDown
// keyState.
TEST_F(InputTest, ShiftAndControlReachTheKeyState) {
  manager_->SetFocusControl(a_);
  backend_->KeyDown(VK_SHIFT);
  backend_->KeyDown(VK_CONTROL);
  backend_->KeyDown('A');
  Dispatch();
  const auto keys = a_->Of(Type::KeyDown);
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.back().keyState, kKeyStateShift | kKeyStateControl);
  // The releases leave the backend with no keys held.
  backend_->KeyUp('A');
  backend_->KeyUp(VK_CONTROL);
  backend_->KeyUp(VK_SHIFT);
  Dispatch();
}

// c lacks the tab-stop flag and is skipped. Starting with no focus, Tab goes a, b, then wraps to
// a. Shift+Tab then goes b, a, and wraps to b. The Tab is routed as a queued message, and true
// means it was consumed. Shift is pressed and released around the routing so its key state is
// seen.
TEST_F(InputTest, TabMovesThroughTabStopsAndWrapsBothWays) {
  auto* c = root_->Add(new EventProbe(L"c"), RECT{160, 10, 190, 40});  // not a tab stop
  (void)c;
  PaintNow();
  manager_->SetFocusControl(nullptr);
  struct Step {
    bool shift;
    EventProbe* expected;
  };
  const Step steps[] = {{false, a_}, {false, b_}, {false, a_}, {true, b_}, {true, a_}, {true, b_}};
  for (const Step& step : steps) {
    if (step.shift) backend_->KeyDown(VK_SHIFT);
    MSG tab{window_, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(CPaintManagerUI::RouteQueuedMessage(&tab));
    if (step.shift) backend_->KeyUp(VK_SHIFT);
    Dispatch();
    EXPECT_EQ(manager_->FocusControl(), step.expected) << (step.shift ? "shift+tab" : "tab");
  }
}

// With a layout pending, the tab move is accepted and returns true, but focus stays on a. It moves
// to b only once the paint has run.
TEST_F(InputTest, TabWhileLayoutIsPendingWaitsForThePaint) {
  manager_->SetFocusControl(a_);
  root_->RequestLayout();
  EXPECT_TRUE(manager_->MoveFocusByTab(true));
  EXPECT_EQ(manager_->FocusControl(), a_);
  UpdateWindow(window_);
  Dispatch();
  EXPECT_EQ(manager_->FocusControl(), b_);
}

// The requested initial focus is held until the next paint, after which it lands on b.
TEST_F(InputTest, InitialFocusLandsOnTheControlAfterThePaint) {
  manager_->SetFocusControl(a_);
  manager_->RequestInitialFocus(b_);
  EXPECT_EQ(manager_->FocusControl(), a_) << "the tab stop before b, set without events";
  UpdateWindow(window_);
  Dispatch();
  EXPECT_EQ(manager_->FocusControl(), b_);
}

// Alt+letter goes through the pre-dispatch filter. An unmatched letter 'q' is not handled. 'N'
// matches the label's shortcut 'n' regardless of case, and it focuses the tab-stop control next to
// the label and activates it once.
TEST_F(InputTest, AltLetterOnALabelFocusesAndActivatesTheNextControl) {
  class Label : public EventProbe {
   public:
    using EventProbe::EventProbe;
    // This class name is what makes the probe count as a label.
    const UIChar* ClassName() const override { return L"LabelUI"; }
  };
  class Activated : public EventProbe {
   public:
    using EventProbe::EventProbe;
    // Counts activations and reports success.
    bool Activate() override {
      ++activations;
      return true;
    }
    int activations = 0;
  };
  // Searched top-most first: the label (added last) comes just before the target.
  auto* target = root_->Add(new Activated(L"target", kControlFlagTabStop), RECT{70, 50, 120, 70});
  auto* label = root_->Add(new Label(L"label"), RECT{10, 50, 60, 70});
  label->SetShortcut(L'n');
  PaintNow();
  LRESULT result = 0;
  EXPECT_FALSE(manager_->PreDispatchFilter(WM_SYSCHAR, L'q', 0, result));
  EXPECT_TRUE(manager_->PreDispatchFilter(WM_SYSCHAR, L'N', 0, result));
  EXPECT_EQ(manager_->FocusControl(), target);
  EXPECT_EQ(target->activations, 1);
}

// WM_SETCURSOR over the client area of a control with the set-cursor flag is handled and raises
// one CursorRequest event. A caption hit is left to the default. While captured it is still
// handled but no event is sent. Over a, which lacks the flag, it is not handled.
TEST_F(InputTest, SetCursorAsksTheControlUnlessCaptured) {
  auto* pointer =
      root_->Add(new EventProbe(L"pointer", kControlFlagSetCursor), RECT{10, 100, 60, 150});
  PaintNow();
  backend_->MouseMove(At(20, 120));
  Dispatch();
  pointer->events.clear();
  LRESULT result = 0;
  const WPARAM wParam = reinterpret_cast<WPARAM>(window_);
  EXPECT_TRUE(manager_->HandleWindowMessage(WM_SETCURSOR, wParam, MAKELPARAM(HTCLIENT, 0), result));
  EXPECT_EQ(pointer->Of(Type::CursorRequest).size(), 1u);
  EXPECT_FALSE(
      manager_->HandleWindowMessage(WM_SETCURSOR, wParam, MAKELPARAM(HTCAPTION, 0), result));

  manager_->CaptureMouse();
  EXPECT_TRUE(manager_->HandleWindowMessage(WM_SETCURSOR, wParam, MAKELPARAM(HTCLIENT, 0), result));
  EXPECT_EQ(pointer->Of(Type::CursorRequest).size(), 1u) << "no event while captured";
  manager_->ReleaseMouse();

  backend_->MouseMove(At(20, 20));
  Dispatch();
  EXPECT_FALSE(manager_->HandleWindowMessage(WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, 0), result))
      << "a control without the cursor flag leaves it to the default";
}

// A zero component of the min or max size leaves the incoming value, and a nonzero one replaces
// it. In the second case, min (100,0) turns minTrack (1,2) into (100,2), and max (0,300) turns
// maxTrack (3,4) into (3,300). ptMaxSize takes the same y of 300. The message is never reported
// handled, so default processing still runs.
TEST_F(InputTest, MinMaxInfoTakesOnlyTheLimitsThatAreSet) {
  struct Case {
    SIZE min, max;
    POINT minTrack, maxTrack, maxSize;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}, {1, 2}, {3, 4}, {5, 6}},
      {{100, 0}, {0, 300}, {100, 2}, {3, 300}, {5, 300}},
      {{100, 80}, {800, 600}, {100, 80}, {800, 600}, {800, 600}},
  };
  for (const Case& c : cases) {
    manager_->SetMinTrackSize(c.min.cx, c.min.cy);
    manager_->SetMaxTrackSize(c.max.cx, c.max.cy);
    // Preset to distinct values so untouched fields can be told apart from set ones.
    MINMAXINFO info;
    info.ptMinTrackSize = {1, 2};
    info.ptMaxTrackSize = {3, 4};
    info.ptMaxSize = {5, 6};
    LRESULT result = 0;
    EXPECT_FALSE(manager_->HandleWindowMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info),
                                               result));
    EXPECT_EQ(info.ptMinTrackSize, c.minTrack);
    EXPECT_EQ(info.ptMaxTrackSize, c.maxTrack);
    EXPECT_EQ(info.ptMaxSize, c.maxSize);
  }
}

// After hovering 399 ms there is no tooltip, and 2 ms later there is one, along with one
// MouseHover event. The <n> marker in the text becomes a CRLF, and the tip is limited to width
// 300. Moving to b hides it.
TEST_F(InputTest, TooltipShowsAfterTheHoverTime) {
  a_->SetToolTip(L"first<n>second");
  backend_->MouseMove(At(20, 20));
  Dispatch();
  backend_->AdvanceClock(399);
  Dispatch();
  EXPECT_EQ(manager_->TooltipWindow(), nullptr);
  backend_->AdvanceClock(2);
  Dispatch();
  ASSERT_NE(manager_->TooltipWindow(), nullptr);
  EXPECT_EQ(a_->Of(Type::MouseHover).size(), 1u);
  const auto tip = backend_->Tooltip(manager_->TooltipWindow());
  ASSERT_TRUE(tip.has_value());
  EXPECT_TRUE(tip->shown);
  EXPECT_EQ(tip->text, L"first\r\nsecond");
  EXPECT_EQ(tip->maxWidth, 300);

  backend_->MouseMove(At(120, 20));
  Dispatch();
  EXPECT_FALSE(backend_->Tooltip(manager_->TooltipWindow())->shown) << "hidden on leave";
}

// With the hover time lowered to 100, 101 ms of hovering is enough for a tooltip.
TEST_F(InputTest, HoverTimeIsSettable) {
  manager_->SetHoverTime(100);
  a_->SetToolTip(L"tip");
  backend_->MouseMove(At(20, 20));
  Dispatch();
  backend_->AdvanceClock(101);
  Dispatch();
  EXPECT_NE(manager_->TooltipWindow(), nullptr);
}

// WM_CLOSE ends the hover and the press on b by sending it MouseLeave and ButtonUp, and it clears
// the control focus.
TEST_F(InputTest, CloseEndsHoverAndPressAndDropsTheFocus) {
  backend_->MouseMove(At(120, 20));
  backend_->MousePress(At(120, 20));
  Dispatch();
  Send(WM_CLOSE);
  EXPECT_EQ(b_->Of(Type::MouseLeave).size(), 1u);
  EXPECT_EQ(b_->Of(Type::ButtonUp).size(), 1u);
  EXPECT_EQ(manager_->FocusControl(), nullptr);
}

// A child window that answers the reflected messages with their number.
LRESULT ReflectingChild(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Answers every reflected code with its own number, so the test can read which one arrived.
  if (message >= OCM__BASE) return message;
  return DefWindowProcW(window, message, wParam, lParam);
}

// WM_NOTIFY whose header names the child is reflected as OCM_NOTIFY. WM_NOTIFY with no header is
// handled but leaves the result alone. WM_COMMAND from the child is reflected, while one without a
// child is not handled. The colour messages are reflected to their OCM_ counterparts.
TEST_F(InputTest, NotifyCommandAndColourMessagesAreReflectedToTheChild) {
  WNDCLASSW childClass;
  childClass.lpfnWndProc = ReflectingChild;
  childClass.lpszClassName = L"NimboReflectingChild";
  RegisterClassW(&childClass);
  HWND child = CreateWindowExW(0, L"NimboReflectingChild", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                               window_, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  NMHDR header;
  header.hwndFrom = child;
  struct Case {
    UINT message;
    LPARAM lParam;
    bool handled;
    LRESULT result;
  };
  const LPARAM childParam = reinterpret_cast<LPARAM>(child);
  const Case cases[] = {
      {WM_NOTIFY, reinterpret_cast<LPARAM>(&header), true, OCM_NOTIFY},
      {WM_NOTIFY, 0, true, -1},
      {WM_COMMAND, childParam, true, OCM_COMMAND},
      {WM_COMMAND, 0, false, -1},
      {WM_CTLCOLOREDIT, childParam, true, OCM_CTLCOLOREDIT},
      {WM_CTLCOLORSTATIC, childParam, true, OCM_CTLCOLORSTATIC},
  };
  for (const Case& c : cases) {
    // -1 is preset so a result the manager left alone stays visible.
    LRESULT result = -1;
    EXPECT_EQ(manager_->HandleWindowMessage(c.message, 0, c.lParam, result), c.handled)
        << std::hex << c.message;
    EXPECT_EQ(result, c.result) << std::hex << c.message;
  }
  DestroyWindow(child);
}

// WM_ERASEBKGND is answered with 1. WM_SIZE is handled without writing the result, sends
// WindowSize to the focused control and marks a layout as pending.
TEST_F(InputTest, EraseBackgroundIsAnsweredAndSizeAsksForALayout) {
  LRESULT result = 0;
  EXPECT_TRUE(manager_->HandleWindowMessage(WM_ERASEBKGND, 0, 0, result));
  EXPECT_EQ(result, 1);
  manager_->SetFocusControl(b_);
  b_->events.clear();
  result = 5;
  EXPECT_TRUE(manager_->HandleWindowMessage(WM_SIZE, 0, MAKELPARAM(300, 200), result));
  EXPECT_EQ(result, 5) << "untouched";
  EXPECT_EQ(b_->Types(), (std::vector<Type>{Type::WindowSize}));
  EXPECT_TRUE(manager_->IsLayoutPending());
}

// A manager never bound to a window reports every message as unhandled.
TEST_F(InputTest, AWindowWithoutAManagerWindowHandlesNothing) {
  CPaintManagerUI unbound;
  LRESULT result = 0;
  for (UINT message : {WM_PAINT, WM_ERASEBKGND, WM_SIZE, WM_MOUSEMOVE}) {
    EXPECT_FALSE(unbound.HandleWindowMessage(message, 0, 0, result)) << message;
  }
}

// ---- Drag start -----------------------------------------------------------------------

TEST_F(InputTest, DragStartsOnlyWithTheLeftButtonAlone) {
  // A left press on a drag-enabled control sets a drag pending and captures a bitmap of it. That
  // bitmap is 50 wide, from 60 minus 10, and filled with the background colour set here.
  a_->SetDragEnabled(true);
  a_->SetBkColor(0xFF00FF00);
  backend_->MousePress(At(20, 20));
  Dispatch();
  EXPECT_TRUE(manager_->IsDragPending());
  ASSERT_NE(manager_->DragBitmap(), nullptr);
  EXPECT_EQ(manager_->DragBitmap()->Width(), 50);
  EXPECT_EQ(manager_->DragBitmap()->PixelAt(5, 5), 0xFF00FF00u);

  a_->events.clear();
  // With Shift also down the drag stays pending, and a receives the move as usual.
  Send(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(22, 20));
  EXPECT_TRUE(manager_->IsDragPending()) << "another key is down";
  EXPECT_EQ(a_->Of(Type::MouseMove).size(), 1u);

  // With only the left button down, the move starts the drag: it is no longer pending, and a gets
  // no new MouseMove.
  Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(25, 20));
  EXPECT_FALSE(manager_->IsDragPending());
  EXPECT_EQ(a_->Of(Type::MouseMove).size(), 1u) << "the drag took the move";
}

// ---- Timers ---------------------------------------------------------------------------

TEST_F(InputTest, TimersOfTwoControlsWithTheSameIdStayApart) {
  // Two controls can both use timer id 7 and still stay apart. a fires at 100 and b at 150, and
  // the event's wParam carries the control's own id 7.
  ASSERT_TRUE(manager_->StartTimer(a_, 7, 100));
  ASSERT_TRUE(manager_->StartTimer(b_, 7, 150));
  backend_->AdvanceClock(100);
  Dispatch();
  EXPECT_EQ(a_->Of(Type::Timer).size(), 1u);
  EXPECT_EQ(b_->Of(Type::Timer).size(), 0u);
  backend_->AdvanceClock(50);
  Dispatch();
  ASSERT_EQ(b_->Of(Type::Timer).size(), 1u);
  EXPECT_EQ(b_->Of(Type::Timer)[0].wParam, 7u);

  // Stopping succeeds once, and a second stop finds nothing. b keeps firing over the next 300 ms.
  EXPECT_TRUE(manager_->StopTimer(a_, 7));
  EXPECT_FALSE(manager_->StopTimer(a_, 7));
  backend_->AdvanceClock(300);
  Dispatch();
  EXPECT_EQ(a_->Of(Type::Timer).size(), 1u) << "stopped";
  EXPECT_GE(b_->Of(Type::Timer).size(), 2u) << "still running";
}

// A firing timer also raises a "timer" notification that carries its sender and control id.
TEST_F(InputTest, TimersBecomeTimerNotifications) {
  ASSERT_TRUE(manager_->StartTimer(a_, 3, 50));
  backend_->AdvanceClock(50);
  Dispatch();
  ASSERT_EQ(notes_.Types(), (std::vector<std::wstring>{L"timer"}));
  EXPECT_EQ(notes_.notes[0].sender, a_);
  EXPECT_EQ(notes_.notes[0].wParam, 3u);
}

// Starting a timer that is already running returns false and keeps the 100 interval, so nothing
// fires at 50. After a stop, the new 20 interval takes effect.
TEST_F(InputTest, RunningTimerKeepsItsIntervalAndAStoppedOneRestarts) {
  ASSERT_TRUE(manager_->StartTimer(a_, 1, 100));
  EXPECT_FALSE(manager_->StartTimer(a_, 1, 20));
  backend_->AdvanceClock(50);
  Dispatch();
  EXPECT_TRUE(a_->Of(Type::Timer).empty()) << "the old interval holds";
  manager_->StopTimer(a_, 1);
  EXPECT_TRUE(manager_->StartTimer(a_, 1, 20));
  backend_->AdvanceClock(20);
  Dispatch();
  EXPECT_EQ(a_->Of(Type::Timer).size(), 1u);
}

// Each started timer takes the next window timer id. The 1st gets 17, the 223rd gets 17+222=239,
// and the 224th wraps to 0. The 60000 interval keeps them from firing by themselves, so only the
// faked WM_TIMER for the expected id can reach the newest owner.
TEST_F(InputTest, WindowTimerIdsStartAt17AndWrapAfter239) {
  // Each new timer takes the next window timer id; see which one fires.
  struct Case {
    int ordinal;
    UINT windowId;
  };
  std::vector<std::unique_ptr<EventProbe>> owners;
  const Case cases[] = {{1, 17}, {223, 239}, {224, 0}};
  int started = 0;
  for (const Case& c : cases) {
    while (started < c.ordinal) {
      owners.push_back(std::make_unique<EventProbe>());
      // Standalone probes are bound to the manager so they can own timers.
      owners.back()->SetManager(manager_.get(), nullptr, false);
      ASSERT_TRUE(manager_->StartTimer(owners.back().get(), 1, 60000));
      ++started;
    }
    LRESULT result = 0;
    EventProbe* owner = owners.back().get();
    owner->events.clear();
    manager_->HandleWindowMessage(WM_TIMER, c.windowId, 0, result);
    EXPECT_EQ(owner->Of(Type::Timer).size(), 1u) << "timer " << c.ordinal;
  }
  // Timers are stopped and the probes unbound before the vector destroys them.
  manager_->StopAllTimers();
  for (auto& owner : owners)
    owner->SetManager(nullptr, nullptr, false);
}

// ---- Notifications --------------------------------------------------------------------

TEST_F(InputTest, SynchronousAndQueuedNotificationsKeepTheirOrder) {
  // A synchronous notification is delivered at once. Queued ones wait for dispatch and then arrive
  // in queue order. a's delegate sees only a's notifications, and its true return does not keep
  // them from the notifier.
  std::vector<std::wstring> delegateSaw;
  a_->onNotify.Add([&](UINotify& n) {
    delegateSaw.push_back(n.type.Data());
    return true;
  });
  manager_->SendNotification(a_, L"queued1", 0, 0, true);
  manager_->SendNotification(a_, L"now");
  manager_->SendNotification(b_, L"queued2", 5, 6, true);
  EXPECT_EQ(notes_.Types(), (std::vector<std::wstring>{L"now"}));
  Dispatch();
  EXPECT_EQ(notes_.Types(), (std::vector<std::wstring>{L"now", L"queued1", L"queued2"}));
  EXPECT_EQ(notes_.notes[2].wParam, 5u);
  EXPECT_EQ(delegateSaw, (std::vector<std::wstring>{L"now", L"queued1"}));
}

// Two queued notifications are delivered through a single WM_APP + 1 post.
TEST_F(InputTest, QueuedNotificationsShareOneWakeMessage) {
  seen_.clear();
  manager_->SendNotification(a_, L"one", 0, 0, true);
  manager_->SendNotification(a_, L"two", 0, 0, true);
  Dispatch();
  EXPECT_EQ(std::count(seen_.begin(), seen_.end(), WM_APP + 1), 1);
  EXPECT_EQ(notes_.Types(), (std::vector<std::wstring>{L"one", L"two"}));
}

// Forgetting the sender while its notification is queued still delivers it, but with a null
// sender, and the name no longer resolves.
TEST_F(InputTest, AQueuedNotificationOfADestroyedSenderArrivesWithoutSender) {
  auto* doomed = root_->Add(new EventProbe(L"doomed"), RECT{0, 0, 1, 1});
  manager_->SendNotification(doomed, L"late", 0, 0, true);
  manager_->ForgetControl(doomed);
  Dispatch();
  ASSERT_FALSE(notes_.notes.empty());
  EXPECT_EQ(notes_.notes[0].type, L"late");
  EXPECT_EQ(notes_.notes[0].sender, nullptr);
  EXPECT_EQ(manager_->ControlByName(L"doomed"), nullptr);
}

// Setting a virtual window name turns on virtual names, and each notification then carries the
// sender's name.
TEST_F(InputTest, VirtualWindowNamesTravelWithNotifications) {
  a_->SetVirtualWnd(L"page");
  EXPECT_TRUE(manager_->UsesVirtualWindowNames());
  manager_->SendNotification(a_, L"click");
  ASSERT_EQ(notes_.notes.size(), 1u);
  EXPECT_EQ(notes_.notes[0].virtualWnd, L"page");
}

// The control is not destroyed until the queue is dispatched, when its teardown delegate runs.
TEST_F(InputTest, DeferredDestructionRunsFromTheQueue) {
  bool destroyed = false;
  auto* orphan = new EventProbe(L"orphan");
  orphan->onTeardown.Add([&](CControlUI&) {
    destroyed = true;
    return true;
  });
  manager_->DeferDestroy(orphan);
  EXPECT_FALSE(destroyed);
  Dispatch();
  EXPECT_TRUE(destroyed);
}

// Attaching a new root re-registers names from the new tree and clears hover. After the old tree
// is destroyed from the queue, its b is gone and a still resolves to the new control.
TEST_F(InputTest, ANewRootTakesTheNamesOfTheOldOne) {
  auto* root = new TestBox(L"root");
  auto* newA = root->Add(new EventProbe(L"a"), RECT{0, 0, 10, 10});
  manager_->AttachRoot(root);
  EXPECT_EQ(manager_->ControlByName(L"a"), newA);
  EXPECT_EQ(manager_->HoverControl(), nullptr);
  Dispatch();  // the old tree is destroyed from the queue
  EXPECT_EQ(manager_->ControlByName(L"a"), newA);
  EXPECT_EQ(manager_->ControlByName(L"b"), nullptr);
}

// ForgetControl clears hover, pressed, focus, the name and the control's timers, so a later
// StopTimer finds none.
TEST_F(InputTest, ForgetControlClearsEveryReference) {
  backend_->MouseMove(At(20, 20));
  backend_->MousePress(At(20, 20));
  Dispatch();
  manager_->StartTimer(a_, 1, 10);
  manager_->ForgetControl(a_);
  EXPECT_EQ(manager_->HoverControl(), nullptr);
  EXPECT_EQ(manager_->PressedControl(), nullptr);
  EXPECT_EQ(manager_->FocusControl(), nullptr);
  EXPECT_EQ(manager_->ControlByName(L"a"), nullptr);
  EXPECT_FALSE(manager_->StopTimer(a_, 1));
}

// ---- Filters and translators ----------------------------------------------------------

class Filter : public IMessageFilterUI {
 public:
  // Records every message it sees, marks only take_ as handled and always returns answer_.
  Filter(UINT take, LRESULT answer) : take_(take), answer_(answer) {}
  LRESULT FilterMessage(UINT message, WPARAM, LPARAM, bool& handled) override {
    seen.push_back(message);
    handled = message == take_;
    return answer_;
  }
  std::vector<UINT> seen;

 private:
  UINT take_;
  LRESULT answer_;
};

class Translator : public ITranslateAccelerator {
 public:
  // Counts calls and returns answer_. In the tests below, a zero answer consumes the message and a
  // nonzero one lets it pass.
  explicit Translator(LRESULT answer) : answer_(answer) {}
  LRESULT TranslateKeys(MSG*) override {
    ++calls;
    return answer_;
  }
  int calls = 0;

 private:
  LRESULT answer_;
};

// Window filters run in the order they were added. The first declines, so the second takes the
// press and its answer 22 is returned. The third never sees it, and a gets nothing, but the last
// mouse position is already updated. A filter can be removed only once, after which the third
// answers 33.
TEST_F(InputTest, WindowMessageFiltersRunFirstAndTheFirstToTakeEndsIt) {
  Filter first(WM_USER + 5, 11);
  Filter second(WM_LBUTTONDOWN, 22);
  Filter third(WM_LBUTTONDOWN, 33);
  manager_->AddWindowMessageFilter(&first);
  manager_->AddWindowMessageFilter(&second);
  manager_->AddWindowMessageFilter(&third);
  EXPECT_EQ(Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20)), 22);
  EXPECT_TRUE(third.seen.empty());
  EXPECT_TRUE(a_->events.empty()) << "the filter took the press";
  EXPECT_EQ(manager_->LastMousePos(), (POINT{20, 20}));
  EXPECT_TRUE(manager_->RemoveWindowMessageFilter(&second));
  EXPECT_FALSE(manager_->RemoveWindowMessageFilter(&second));
  EXPECT_EQ(Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20)), 33);
  manager_->RemoveWindowMessageFilter(&first);
  manager_->RemoveWindowMessageFilter(&third);
}

// Translators run before the pre-dispatch filters: declines is called for the key up, which the
// filter then consumes, and for WM_CHAR, which nobody consumes. Once takes is added, declines runs
// first and takes consumes. That makes 3 calls for declines and 1 for takes.
TEST_F(InputTest, TranslatorsAndPreDispatchFiltersDecideWhatIsDispatched) {
  Translator declines(1);
  Translator takes(0);
  Filter filter(WM_KEYUP, 0);
  manager_->AddAcceleratorTranslator(&declines);
  manager_->AddPreDispatchFilter(&filter);
  MSG key{window_, WM_KEYUP, 'A', 0, 0, {}};
  EXPECT_TRUE(CPaintManagerUI::RouteQueuedMessage(&key)) << "the filter consumed it";
  MSG other{window_, WM_CHAR, 'a', 0, 0, {}};
  EXPECT_FALSE(CPaintManagerUI::RouteQueuedMessage(&other));
  manager_->AddAcceleratorTranslator(&takes);
  EXPECT_TRUE(CPaintManagerUI::RouteQueuedMessage(&other));
  EXPECT_EQ(declines.calls, 3);
  EXPECT_EQ(takes.calls, 1);
  manager_->RemoveAcceleratorTranslator(&declines);
  manager_->RemoveAcceleratorTranslator(&takes);
  manager_->RemovePreDispatchFilter(&filter);
}

// For a message addressed to a child window, the filter sees and takes WM_KEYDOWN, yet routing
// reports it unconsumed, so it still reaches the child.
TEST_F(InputTest, ChildWindowMessagesStillGoToTheChildAfterTheFilters) {
  HWND child = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, window_,
                               nullptr, nullptr, nullptr);
  Filter filter(WM_KEYDOWN, 0);
  manager_->AddPreDispatchFilter(&filter);
  MSG key{child, WM_KEYDOWN, 'A', 0, 0, {}};
  EXPECT_FALSE(CPaintManagerUI::RouteQueuedMessage(&key));
  EXPECT_EQ(filter.seen, (std::vector<UINT>{WM_KEYDOWN}));
  manager_->RemovePreDispatchFilter(&filter);
  DestroyWindow(child);
}

// The loop routes posted messages until WM_QUIT. The filtered WM_USER + 9 never reaches the window
// procedure, while WM_USER + 10 arrives once.
TEST_F(InputTest, RunMessageLoopRoutesUntilQuit) {
  Filter filter(WM_USER + 9, 0);
  manager_->AddPreDispatchFilter(&filter);
  PostMessageW(window_, WM_USER + 9, 0, 0);
  PostMessageW(window_, WM_USER + 10, 0, 0);
  PostQuitMessage(0);
  seen_.clear();
  CPaintManagerUI::RunMessageLoop();
  EXPECT_EQ(std::count(seen_.begin(), seen_.end(), WM_USER + 9), 0) << "consumed";
  EXPECT_EQ(std::count(seen_.begin(), seen_.end(), WM_USER + 10), 1);
  manager_->RemovePreDispatchFilter(&filter);
}

// A bound manager is listed in Managers(), and one never bound to a window is not.
TEST_F(InputTest, ManagersAreRegisteredWhileBound) {
  const auto& managers = CPaintManagerUI::Managers();
  EXPECT_NE(std::find(managers.begin(), managers.end(), manager_.get()), managers.end());
  {
    CPaintManagerUI unbound;
    EXPECT_EQ(std::find(managers.begin(), managers.end(), &unbound), managers.end());
  }
}

}  // namespace
}  // namespace Nimbo::testing
