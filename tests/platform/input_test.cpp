// Mouse and keyboard input: message packing, capture, focus, hit-test driven moves and
// sizing, caption double clicks, cursors and hover/leave tracking.
#include "tests/platform/headless_fixture.h"

namespace Nimbo::testing {
namespace {

// Adds a hit-testing skinned window and a window-rectangle getter to the headless fixture.
class InputTest : public HeadlessTest {
 protected:
  // A 400 × 300 window at (100, 100) whose top 30 rows are caption and whose outer 4
  // pixels are sizing borders, as the skinned window answers WM_NCHITTEST.
  HWND CreateSkinnedWindow() {
    // The RECT is left, top, right, bottom, so the window covers screen x 100 to 500 and y 100 to
    // 400.
    HWND window = Create({100, 100, 500, 400});
    Handle(window, [](HWND hwnd, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
      if (message != WM_NCHITTEST) return std::nullopt;
      // WM_NCHITTEST carries a screen point; making it client-relative lets the 4-pixel borders
      // and 30-row caption be tested directly. For example, screen (101, 200) becomes client (1,
      // 100), which is HTLEFT.
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(hwnd, &p);
      RECT client;
      GetClientRect(hwnd, &client);
      // A maximised window offers no sizing borders, only caption and client.
      if (!IsZoomed(hwnd)) {
        // The corner is tested before the single edges, so the bottom-right 4 × 4 square gives
        // HTBOTTOMRIGHT rather than HTRIGHT.
        if (p.x >= client.right - 4 && p.y >= client.bottom - 4) return HTBOTTOMRIGHT;
        if (p.x < 4) return HTLEFT;
        if (p.x >= client.right - 4) return HTRIGHT;
      }
      return p.y < 30 ? HTCAPTION : HTCLIENT;
    });
    // Creation messages are dispatched and then cleared, so each test sees only what its own input
    // causes.
    Dispatch();
    ClearLog();
    return window;
  }
  // Screen coordinates of the whole window, used to check moves and resizes.
  RECT WindowRect(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return rect;
  }
};

TEST_F(InputTest, MouseMessagesCarryClientPointsAndButtonState) {
  Create({100, 100, 300, 300});
  Dispatch();
  ClearLog();
  backend_->KeyDown(VK_CONTROL);
  // The mouse is pressed while Control is held, so the packed key state carries both flags.
  backend_->MousePress(POINT{150, 170});
  backend_->MouseMove(POINT{160, 180});
  backend_->MouseRelease(POINT{160, 180});
  backend_->KeyUp(VK_CONTROL);
  Dispatch();
  const auto down = Logged(WM_LBUTTONDOWN);
  ASSERT_EQ(down.size(), 1u);
  // Screen (150, 170) minus the window origin (100, 100) gives the client point (50, 70).
  EXPECT_EQ(down[0].lParam, MAKELPARAM(50, 70));
  EXPECT_EQ(down[0].wParam, MK_LBUTTON | MK_CONTROL);
  const auto moves = Logged(WM_MOUSEMOVE);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().lParam, MAKELPARAM(60, 80));
  EXPECT_EQ(moves.back().wParam, MK_LBUTTON | MK_CONTROL);
  const auto up = Logged(WM_LBUTTONUP);
  ASSERT_EQ(up.size(), 1u);
  // The button is already up when WM_LBUTTONUP is built, so only the Control flag remains.
  EXPECT_EQ(up[0].wParam, MK_CONTROL);
  EXPECT_FALSE(Logged(WM_SETCURSOR).empty());
  // WM_SETCURSOR packs the hit code in the low word and the mouse message that caused it in the
  // high word.
  EXPECT_EQ(HIWORD(Logged(WM_SETCURSOR).front().lParam), WM_MOUSEMOVE);
  EXPECT_EQ(LOWORD(Logged(WM_SETCURSOR).front().lParam), HTCLIENT);
}

TEST_F(InputTest, TheWheelSendsSignedDeltasAndScreenPoints) {
  HWND window = Create({100, 100, 300, 300});
  Dispatch();
  ClearLog();
  backend_->Wheel(POINT{150, 150}, -WHEEL_DELTA);
  backend_->Wheel(POINT{150, 150}, WHEEL_DELTA);
  Dispatch();
  const auto wheels = Logged(WM_MOUSEWHEEL);
  ASSERT_EQ(wheels.size(), 2u);
  EXPECT_EQ(wheels[0].hwnd, window);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wParam), -120);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[1].wParam), 120);
  // Unlike button messages, the wheel point stays in screen coordinates: (150, 150) is not shifted
  // to the client point (50, 50).
  EXPECT_EQ(wheels[0].lParam, MAKELPARAM(150, 150));
}

TEST_F(InputTest, RightButtonReleaseBringsAContextMenuRequest) {
  HWND window = Create({100, 100, 300, 300});
  Dispatch();
  ClearLog();
  backend_->Click(POINT{120, 130}, HeadlessBackend::Button::Right);
  Dispatch();
  ASSERT_EQ(Logged(WM_CONTEXTMENU).size(), 1u);
  EXPECT_EQ(Logged(WM_CONTEXTMENU)[0].wParam, reinterpret_cast<WPARAM>(window));
  // WM_CONTEXTMENU names the clicked window in wParam and, like the wheel, gives the screen point,
  // not the client one.
  EXPECT_EQ(Logged(WM_CONTEXTMENU)[0].lParam, MAKELPARAM(120, 130));
}

TEST_F(InputTest, DoubleClicksComeWithinTheTimeAndPlace) {
  Create({0, 0, 200, 200});
  Dispatch();
  // Each case gives the pause in milliseconds before the second click, that click's horizontal
  // offset, and whether a double click results. 499 ms and 2 pixels still pair; 501 ms or 3 pixels
  // do not.
  const struct {
    uint32_t pause;
    int shift;
    bool isDouble;
  } cases[] = {{100, 0, true}, {499, 2, true}, {501, 0, false}, {100, 3, false}};
  for (const auto& c : cases) {
    ClearLog();
    // A full second first keeps this case's first click from pairing with the previous case's last
    // click.
    backend_->AdvanceClock(1000);
    backend_->Click(POINT{50, 50});
    backend_->AdvanceClock(c.pause);
    backend_->Click(POINT{50 + c.shift, 50});
    Dispatch();
    EXPECT_EQ(Logged(WM_LBUTTONDBLCLK).size(), c.isDouble ? 1u : 0u) << c.pause << " " << c.shift;
    // A recognised double click replaces the second WM_LBUTTONDOWN, so the count is 1 instead of
    // 2.
    EXPECT_EQ(Logged(WM_LBUTTONDOWN).size(), c.isDouble ? 1u : 2u);
  }
  // A third click starts a new sequence.
  ClearLog();
  backend_->AdvanceClock(1000);
  backend_->DoubleClick(POINT{50, 50});
  // This click follows a completed double click, so it is a plain press. That gives 2 downs: the
  // one from DoubleClick and this one.
  backend_->Click(POINT{50, 50});
  Dispatch();
  EXPECT_EQ(Logged(WM_LBUTTONDOWN).size(), 2u);
}

TEST_F(InputTest, CaptureSendsTheMouseToTheCapturingWindowEvenOutside) {
  HWND first = Create({0, 0, 100, 100});
  HWND second = Create({200, 0, 300, 100});
  Dispatch();
  ClearLog();
  // Capture set through the platform API is what the backend reports.
  SetCapture(first);
  EXPECT_EQ(GetCapture(), first);
  EXPECT_EQ(backend_->CaptureWindow(), first);
  backend_->MouseMove(POINT{250, 50});
  Dispatch();
  ASSERT_EQ(Logged(WM_MOUSEMOVE).size(), 1u);
  EXPECT_EQ(Logged(WM_MOUSEMOVE)[0].hwnd, first);
  // first's origin is (0, 0), so the client point equals the screen point, even though it lies
  // over second.
  EXPECT_EQ(Logged(WM_MOUSEMOVE)[0].lParam, MAKELPARAM(250, 50));
  // While capture is held, no cursor query is sent.
  EXPECT_TRUE(Logged(WM_SETCURSOR).empty());
  ReleaseCapture();
  EXPECT_EQ(Logged(WM_CAPTURECHANGED).size(), 1u);
  EXPECT_EQ(backend_->CaptureWindow(), nullptr);
  backend_->MouseMove(POINT{260, 50});
  Dispatch();
  // Without capture, the move goes to the window under the pointer again.
  EXPECT_EQ(Logged(WM_MOUSEMOVE).back().hwnd, second);
}

TEST_F(InputTest, FocusChangesSendKillFocusThenSetFocus) {
  HWND top = Create({0, 0, 200, 200});
  HWND child = Create({0, 0, 50, 50}, WS_CHILD | WS_VISIBLE, 0, top);
  Dispatch();
  // The child is created after the top window, yet focus stays on the top window until it is moved
  // explicitly.
  ASSERT_EQ(GetFocus(), top);
  ClearLog();
  EXPECT_EQ(SetFocus(child), top);
  EXPECT_EQ(GetFocus(), child);
  // The switch produces exactly two messages, kill before set, and each wParam names the other
  // window.
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[0].hwnd, top);
  EXPECT_EQ(Log()[0].message, static_cast<UINT>(WM_KILLFOCUS));
  EXPECT_EQ(Log()[0].wParam, reinterpret_cast<WPARAM>(child));
  EXPECT_EQ(Log()[1].hwnd, child);
  EXPECT_EQ(Log()[1].message, static_cast<UINT>(WM_SETFOCUS));
  EXPECT_EQ(Log()[1].wParam, reinterpret_cast<WPARAM>(top));
  ClearLog();
  // Keys go to the focus window, now the child.
  backend_->KeyPress(VK_SPACE);
  Dispatch();
  EXPECT_EQ(Logged(WM_KEYDOWN).front().hwnd, child);
  // Destroying the focused child leaves nothing focused instead of returning focus to the parent.
  DestroyWindow(child);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(InputTest, AsyncKeyStateFollowsKeysAndButtons) {
  Create({0, 0, 100, 100});
  Dispatch();
  // Pressing the left shift key also makes the generic VK_SHIFT read as down; down means a
  // negative value, with the high bit set.
  backend_->KeyDown(VK_LSHIFT);
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  backend_->MousePress(POINT{10, 10});
  EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
  backend_->MouseRelease(POINT{10, 10});
  backend_->KeyUp(VK_LSHIFT);
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
  POINT cursor;
  // The cursor position is that of the last mouse event.
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor, (POINT{10, 10}));
}

// GetKeyState answers as of the message being handled, while GetAsyncKeyState reflects all input
// fed so far.
TEST_F(InputTest, KeyStateIsThatOfTheMessageBeingProcessed) {
  HWND window = Create({0, 0, 100, 100});
  SetFocus(window);
  Dispatch();
  struct Seen {
    UINT message;
    bool shift;
    bool button;
  };
  std::vector<Seen> seen;
  Handle(window, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_KEYDOWN || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
      seen.push_back({message, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_LBUTTON) < 0});
    return std::nullopt;
  });
  // All of it is queued before the first message is processed.
  backend_->KeyDown(VK_SHIFT);
  backend_->KeyPress('A');
  backend_->KeyUp(VK_SHIFT);
  backend_->MousePress(POINT{10, 10});
  backend_->MouseRelease(POINT{10, 10});
  // The async state has already seen the shift release, although no message has been processed
  // yet.
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
  Dispatch();
  // Both key downs, Shift and A, see shift held. The press comes after the shift release, so it
  // sees shift up. The button reads down during WM_LBUTTONDOWN and up during WM_LBUTTONUP.
  const std::vector<Seen> expected = {{WM_KEYDOWN, true, false},
                                      {WM_KEYDOWN, true, false},
                                      {WM_LBUTTONDOWN, false, true},
                                      {WM_LBUTTONUP, false, false}};
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].message, expected[i].message) << i;
    EXPECT_EQ(seen[i].shift, expected[i].shift) << i;
    EXPECT_EQ(seen[i].button, expected[i].button) << i;
  }
  // Once everything is dispatched, the synchronous state catches up with the final input.
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
}

TEST_F(InputTest, APostedMessageKeepsTheKeyStateOfTheLastInput) {
  HWND window = Create({0, 0, 100, 100});
  SetFocus(window);
  Dispatch();
  std::optional<bool> shiftAtPost;
  Handle(window, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_APP) shiftAtPost = GetKeyState(VK_SHIFT) < 0;
    return std::nullopt;
  });
  backend_->KeyDown(VK_SHIFT);
  // Posted between the shift press and its release, so the handler sees shift held even though the
  // release was queued before dispatch.
  PostMessageW(window, WM_APP, 0, 0);
  backend_->KeyUp(VK_SHIFT);
  Dispatch();
  ASSERT_TRUE(shiftAtPost.has_value());
  EXPECT_TRUE(*shiftAtPost);
}

TEST_F(InputTest, ADisabledWindowTakesNoInput) {
  HWND window = Create({0, 0, 100, 100});
  HWND child = Create({10, 10, 50, 50}, WS_CHILD | WS_VISIBLE, 0, window);
  SetFocus(window);
  Dispatch();
  // Disabling the top window also cuts off its enabled child, as the later checks show.
  EnableWindow(window, 0);
  EXPECT_TRUE(backend_->Window(window)->style & WS_DISABLED);
  ClearLog();
  backend_->Click(POINT{80, 80});
  backend_->Click(POINT{20, 20});  // over the enabled child of the disabled window
  backend_->KeyPress('A');
  backend_->TypeText(L"a");
  Dispatch();
  for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_KEYUP, WM_CHAR})
    EXPECT_TRUE(Logged(message).empty()) << message;
  // The child logs nothing at all, not just no input messages.
  EXPECT_TRUE(LoggedKinds(child).empty());

  // Re-enabling restores input at once.
  EnableWindow(window, 1);
  EXPECT_FALSE(backend_->Window(window)->style & WS_DISABLED);
  backend_->Click(POINT{80, 80});
  Dispatch();
  EXPECT_EQ(Logged(WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(InputTest, ACaptionPressMovesTheWindowWithTheMouse) {
  HWND window = CreateSkinnedWindow();
  // (200, 110) is client (100, 10), inside the 30-row caption. The press becomes WM_NCLBUTTONDOWN
  // with HTCAPTION and starts a move loop.
  backend_->MousePress(POINT{200, 110});
  Dispatch();
  ASSERT_EQ(Logged(WM_NCLBUTTONDOWN).size(), 1u);
  EXPECT_EQ(Logged(WM_NCLBUTTONDOWN)[0].wParam, static_cast<WPARAM>(HTCAPTION));
  EXPECT_EQ(Logged(WM_ENTERSIZEMOVE).size(), 1u);
  backend_->MouseMove(POINT{230, 150});
  backend_->MouseMove(POINT{260, 170});
  backend_->MouseRelease(POINT{260, 170});
  Dispatch();
  // The window moves by the pointer's offset from the press, (260 − 200, 170 − 110) = (60, 60), so
  // (100, 100, 500, 400) becomes (160, 160, 560, 460).
  EXPECT_EQ(WindowRect(window), (RECT{160, 160, 560, 460}));
  EXPECT_EQ(Logged(WM_EXITSIZEMOVE).size(), 1u);
  EXPECT_TRUE(Logged(WM_LBUTTONUP).empty());  // the move consumed the release
  // The button reads as up even though no WM_LBUTTONUP reached the window.
  EXPECT_EQ(GetKeyState(VK_LBUTTON), 0);
}

TEST_F(InputTest, BorderPressesResizeWithinTheTrackingLimits) {
  HWND window = CreateSkinnedWindow();
  // The hit test here uses fixed thresholds, so every point right of x 396 and below y 296 counts
  // as the corner, whatever the current size. Tracking is limited to between 300 × 250 and 600 ×
  // 500.
  Handle(window, [](HWND hwnd, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_GETMINMAXINFO) {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize = {300, 250};
      info->ptMaxTrackSize = {600, 500};
      return 0;
    }
    if (message == WM_NCHITTEST) {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(hwnd, &p);
      if (p.x < 4) return HTLEFT;
      if (p.x >= 396 && p.y >= 296) return HTBOTTOMRIGHT;
      return HTCLIENT;
    }
    return std::nullopt;
  });
  // Each case drags from press to release and expects the window rectangle. Cases run in order,
  // each starting from the previous result.
  const struct {
    POINT press, release;
    RECT expected;
  } cases[] = {
      {{499, 399}, {549, 419}, {100, 100, 550, 420}},  // within the limits
      {{549, 419}, {899, 899}, {100, 100, 700, 600}},  // clamped to the maximum
      {{699, 599}, {200, 200}, {100, 100, 400, 350}},  // clamped to the minimum
      {{101, 200}, {51, 200}, {50, 100, 400, 350}},    // the left edge moves, the right stays
      {{51, 200}, {300, 200}, {100, 100, 400, 350}},   // the minimum keeps the right edge
  };
  // For example, the first case drags the corner by (50, 20), giving (100, 100, 550, 420). The
  // second drags it to a width and height of 800, clamped to 600 × 500. In the last, dragging the
  // left edge from 51 to 300 would leave a width of 100. The minimum of 300 wins and the right
  // edge stays at 400, so the left lands at 100.
  for (const auto& c : cases) {
    backend_->MousePress(c.press);
    Dispatch();
    backend_->MouseMove(c.release);
    backend_->MouseRelease(c.release);
    Dispatch();
    EXPECT_EQ(WindowRect(window), c.expected);
  }
}

TEST_F(InputTest, ACaptionDoubleClickMaximisesAndRestores) {
  HWND window = CreateSkinnedWindow();
  // Handled step by step, each press starts a move that its release ends.
  for (int i = 0; i < 2; ++i) {
    backend_->MousePress(POINT{200, 110});
    Dispatch();
    backend_->MouseRelease(POINT{200, 110});
    Dispatch();
  }
  EXPECT_TRUE(IsZoomed(window));
  // Only the first press began a move loop; the second press arrived as a double click.
  EXPECT_EQ(Logged(WM_ENTERSIZEMOVE).size(), 1u);
  ASSERT_FALSE(Logged(WM_SYSCOMMAND).empty());
  // Maximising goes through WM_SYSCOMMAND with SC_MAXIMIZE.
  EXPECT_EQ(Logged(WM_SYSCOMMAND).back().wParam, SC_MAXIMIZE);
  // The pause keeps this double click from pairing with the earlier clicks. The maximised window
  // starts at the screen origin, so (200, 10) is client (200, 10), inside the caption.
  backend_->AdvanceClock(1000);
  backend_->DoubleClick(POINT{200, 10});
  Dispatch();
  EXPECT_FALSE(IsZoomed(window));
  // Restoring brings back the rectangle from before maximising.
  EXPECT_EQ(WindowRect(window), (RECT{100, 100, 500, 400}));
}

TEST_F(InputTest, MaximisedWindowsDoNotMove) {
  HWND window = CreateSkinnedWindow();
  // When maximised, the hit test offers only caption and client, and a caption press still starts
  // no move.
  ShowWindow(window, SW_MAXIMIZE);
  Dispatch();
  ClearLog();
  backend_->MousePress(POINT{200, 10});
  backend_->MouseMove(POINT{300, 300});
  backend_->MouseRelease(POINT{300, 300});
  Dispatch();
  EXPECT_TRUE(Logged(WM_ENTERSIZEMOVE).empty());
  // The rectangle stays the maximised one despite the 100-pixel drag.
  EXPECT_EQ(WindowRect(window), (RECT{0, 0, 1920, 1040}));
}

TEST_F(InputTest, DefaultCursorsFollowTheHitCode) {
  HWND window = CreateSkinnedWindow();
  const struct {
    POINT at;
    int cursor;
  } cases[] = {{{101, 200}, IDC_SIZEWE}, {{499, 399}, IDC_SIZENWSE}, {{200, 110}, IDC_ARROW}};
  for (const auto& c : cases) {
    // No Dispatch is needed: the window's cursor is checked right after the move.
    backend_->MouseMove(c.at);
    EXPECT_EQ(backend_->Window(window)->cursor, c.cursor);
  }
  // An explicit SetCursor overrides the cursor chosen from the hit code.
  SetCursor(LoadCursorW(nullptr, IDC_HAND));
  EXPECT_EQ(backend_->Window(window)->cursor, IDC_HAND);
  EXPECT_EQ(CursorIdOf(GetCursor()), IDC_HAND);
  // Other stock ids survive the round trip through LoadCursorW and CursorIdOf.
  for (int id : {IDC_SIZE, IDC_ICON}) {
    HCURSOR cursor = LoadCursorW(nullptr, id);
    ASSERT_NE(cursor, nullptr) << id;
    EXPECT_EQ(CursorIdOf(cursor), id);
    SetCursor(cursor);
    EXPECT_EQ(backend_->Window(window)->cursor, id);
  }
  // An id that is not a known stock cursor gives a null cursor.
  EXPECT_EQ(LoadCursorW(nullptr, 12345), nullptr);
}

// With HOVER_DEFAULT the hover comes at 400 ms: not after 399, but after one more millisecond.
TEST_F(InputTest, HoverComesAfterTheHoverTimeAtRest) {
  HWND window = Create({0, 0, 200, 200});
  Dispatch();
  backend_->MouseMove(POINT{50, 50});
  TRACKMOUSEEVENT track;
  track.dwFlags = TME_HOVER | TME_LEAVE;
  track.hwndTrack = window;
  track.dwHoverTime = HOVER_DEFAULT;
  ASSERT_TRUE(TrackMouseEvent(&track));
  ClearLog();
  backend_->AdvanceClock(399);
  Dispatch();
  EXPECT_TRUE(Logged(WM_MOUSEHOVER).empty());
  // A move of (2, 1) stays inside the hover rectangle, so the count started at (50, 50) continues.
  backend_->MouseMove(POINT{52, 51});  // within the hover rectangle: still at rest
  backend_->AdvanceClock(1);
  Dispatch();
  ASSERT_EQ(Logged(WM_MOUSEHOVER).size(), 1u);
  // lParam is the client point of the latest position; the window is at the origin, so it equals
  // the screen point.
  EXPECT_EQ(Logged(WM_MOUSEHOVER)[0].lParam, MAKELPARAM(52, 51));
  backend_->AdvanceClock(1000);
  Dispatch();
  EXPECT_EQ(Logged(WM_MOUSEHOVER).size(), 1u);  // answered once
}

TEST_F(InputTest, MovingAwayRestartsTheHoverTime) {
  HWND window = Create({0, 0, 200, 200});
  Dispatch();
  backend_->MouseMove(POINT{50, 50});
  TRACKMOUSEEVENT track;
  track.dwFlags = TME_HOVER;
  track.hwndTrack = window;
  track.dwHoverTime = 100;
  TrackMouseEvent(&track);
  backend_->AdvanceClock(80);
  // A 10-pixel move leaves the hover rectangle and restarts the 100 ms count at 80. At 160 only 80
  // have passed since the restart; at 180 the full 100 have.
  backend_->MouseMove(POINT{60, 50});
  backend_->AdvanceClock(80);
  Dispatch();
  EXPECT_TRUE(Logged(WM_MOUSEHOVER).empty());
  backend_->AdvanceClock(20);
  Dispatch();
  EXPECT_EQ(Logged(WM_MOUSEHOVER).size(), 1u);
}

TEST_F(InputTest, LeaveComesWhenThePointerLeavesTheWindow) {
  HWND window = Create({0, 0, 200, 200});
  Create({300, 0, 400, 100});
  Dispatch();
  TRACKMOUSEEVENT track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = window;
  // The pointer leaves in three ways: over the second window, off every window, and out of the
  // backend entirely through MouseLeave.
  const struct {
    void (*leave)(HeadlessBackend&);
  } cases[] = {{[](HeadlessBackend& b) {
                 b.MouseMove(POINT{350, 50});
               }},
               {[](HeadlessBackend& b) {
                 b.MouseMove(POINT{900, 900});
               }},
               {[](HeadlessBackend& b) { b.MouseLeave(); }}};
  for (const auto& c : cases) {
    // Each round moves back inside and asks again before leaving.
    backend_->MouseMove(POINT{50, 50});
    TrackMouseEvent(&track);
    ClearLog();
    c.leave(*backend_);
    Dispatch();
    ASSERT_EQ(Logged(WM_MOUSELEAVE).size(), 1u);
    EXPECT_EQ(Logged(WM_MOUSELEAVE)[0].hwnd, window);
  }
  // Asked for while the pointer is elsewhere, the leave comes at once.
  ClearLog();
  TrackMouseEvent(&track);
  Dispatch();
  EXPECT_EQ(Logged(WM_MOUSELEAVE).size(), 1u);
}

TEST_F(InputTest, AClickActivatesAnInactiveWindow) {
  HWND first = Create({0, 0, 100, 100});
  HWND second = Create({200, 0, 300, 100});
  Dispatch();
  // The window created last is active.
  ASSERT_EQ(GetActiveWindow(), second);
  ClearLog();
  backend_->Click(POINT{50, 50});
  Dispatch();
  EXPECT_EQ(GetActiveWindow(), first);
  // The click sends WM_MOUSEACTIVATE, activates first and raises it to the front of the stacking
  // order.
  EXPECT_EQ(Logged(WM_MOUSEACTIVATE).size(), 1u);
  EXPECT_EQ(backend_->StackingOrder().front(), first);
}

}  // namespace
}  // namespace Nimbo::testing
