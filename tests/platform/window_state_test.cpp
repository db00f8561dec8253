// Showing, placing and the maximised / minimised states, system commands, activation,
// stacking and layered windows.
#include "tests/platform/headless_fixture.h"

namespace Nimbo::testing {
namespace {

// Adds two helpers to HeadlessTest: one reads a window's outer rectangle and one lists the WM_SIZE
// kinds from the message log, so the tests can check geometry and state changes in one comparison.
class WindowStateTest : public HeadlessTest {
 protected:
  RECT WindowRect(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return rect;
  }
  // Collects the wParam of each logged WM_SIZE in log order, for example SIZE_MAXIMIZED then
  // SIZE_RESTORED. One entry per state change lets a test check the whole sequence of transitions.
  std::vector<WPARAM> SizeKinds() {
    std::vector<WPARAM> kinds;
    for (const MSG& m : Logged(WM_SIZE))
      kinds.push_back(m.wParam);
    return kinds;
  }
};

TEST_F(WindowStateTest, ShowingSendsShowAndPositionMessagesAndShowsTheNativeWindow) {
  // WS_POPUP without WS_VISIBLE, so the window starts hidden and the native window is not shown
  // yet.
  HWND window = Create({100, 100, 400, 300}, WS_POPUP);
  EXPECT_FALSE(backend_->Window(window)->visible);
  // Clears the log so that only the messages caused by ShowWindow are counted.
  ClearLog();
  // ShowWindow returns the previous visibility, so it gives false here for a hidden window and
  // true at the SW_HIDE call below.
  EXPECT_FALSE(ShowWindow(window, SW_SHOWNORMAL));
  const auto kinds = LoggedKinds(window);
  ASSERT_GE(kinds.size(), 2u);
  // WM_SHOWWINDOW must come before the position change, and its wParam of 1 means the window is
  // being shown.
  EXPECT_EQ(kinds[0], static_cast<UINT>(WM_SHOWWINDOW));
  EXPECT_EQ(Logged(WM_SHOWWINDOW)[0].wParam, 1u);
  EXPECT_EQ(Logged(WM_WINDOWPOSCHANGED).size(), 1u);
  EXPECT_TRUE(backend_->Window(window)->visible);
  // Showing a top-level window with SW_SHOWNORMAL also activates it and gives it the focus.
  EXPECT_EQ(GetActiveWindow(), window);
  EXPECT_EQ(GetFocus(), window);
  EXPECT_TRUE(ShowWindow(window, SW_HIDE));
  EXPECT_FALSE(backend_->Window(window)->visible);
  // Hiding the only active window leaves no window active.
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(WindowStateTest, MoveWindowReportsMoveAndSizeInClientTerms) {
  HWND window = Create({0, 0, 100, 100});
  ClearLog();
  // Client origin and size are both reported: WM_MOVE carries (30, 40) and WM_SIZE carries
  // 500×250. The client rectangle equals the whole window here, so bounds become 30+500 = 530 and
  // 40+250 = 290.
  MoveWindow(window, 30, 40, 500, 250, 1);
  ASSERT_EQ(Logged(WM_MOVE).size(), 1u);
  EXPECT_EQ(Logged(WM_MOVE)[0].lParam, MAKELPARAM(30, 40));
  ASSERT_EQ(Logged(WM_SIZE).size(), 1u);
  EXPECT_EQ(Logged(WM_SIZE)[0].lParam, MAKELPARAM(500, 250));
  EXPECT_EQ(backend_->Window(window)->bounds, (RECT{30, 40, 530, 290}));
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client, (RECT{0, 0, 500, 250}));
  POINT point{5, 6};
  ClientToScreen(window, &point);
  // Client point (5, 6) plus window origin (30, 40) gives (35, 46), and ScreenToClient reverses
  // it.
  EXPECT_EQ(point.x, 35);
  EXPECT_EQ(point.y, 46);
  ScreenToClient(window, &point);
  EXPECT_EQ(point.x, 5);
}

TEST_F(WindowStateTest, SystemCommandsMaximiseMinimiseAndRestore) {
  // 1010×740 at (100, 100) is the normal placement that the final restore must bring back.
  HWND window = Create({100, 100, 1110, 840}, WS_POPUP | WS_VISIBLE);
  ClearLog();
  // The system command changes the state synchronously, so IsZoomed and the style bit are already
  // set when SendMessageW returns.
  SendMessageW(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(window));  // at once, not after the window manager answers
  EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_MAXIMIZE);
  EXPECT_EQ(WindowRect(window), (RECT{0, 0, 1920, 1040}));  // the work area
  EXPECT_EQ(backend_->Window(window)->showState, WindowShowState::Maximized);

  SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(window));
  EXPECT_FALSE(IsZoomed(window));
  // The first SC_RESTORE from minimised returns to maximised. The second one returns to the normal
  // bounds.
  SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(IsZoomed(window));  // back to the state before minimising
  SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(window));
  EXPECT_EQ(WindowRect(window), (RECT{100, 100, 1110, 840}));
  // One WM_SIZE arrives per transition, in order: maximise, minimise, back to maximised, restored.
  EXPECT_EQ(SizeKinds(),
            (std::vector<WPARAM>{SIZE_MAXIMIZED, SIZE_MINIMIZED, SIZE_MAXIMIZED, SIZE_RESTORED}));
}

TEST_F(WindowStateTest, MaximisingHonoursTheMinMaxInfoAnswer) {
  HWND window = Create({0, 0, 300, 200});
  // The default ptMaxSize is the primary work area of 1920×1040. The handler overrides it with
  // position (10, 20) and size 800×600, so the maximised rectangle becomes 10,20,810,620.
  Handle(window, [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_GETMINMAXINFO) return std::nullopt;
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    EXPECT_EQ(info->ptMaxSize.x, 1920);
    EXPECT_EQ(info->ptMaxSize.y, 1040);
    info->ptMaxPosition = {10, 20};
    info->ptMaxSize = {800, 600};
    return 0;
  });
  ShowWindow(window, SW_MAXIMIZE);
  EXPECT_EQ(WindowRect(window), (RECT{10, 20, 810, 620}));
}

TEST_F(WindowStateTest, MaximisingFillsTheWorkAreaOfTheWindowsMonitor) {
  // Each entry holds a monitor rectangle, a work area and a primary flag. The primary monitor is
  // 1920×1080 with a 1040-high work area. The second monitor spans x 1920 to 3200, and its work
  // area starts at y 30.
  backend_->SetMonitors({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
                         {{1920, 0, 3200, 1024}, {1920, 30, 3200, 1024}, false}});
  // x 2000 to 2400 lies on the second monitor, so maximising fills that monitor's work area,
  // 1920,30,3200,1024.
  HWND window = Create({2000, 100, 2400, 400});
  ShowWindow(window, SW_MAXIMIZE);
  EXPECT_EQ(WindowRect(window), (RECT{1920, 30, 3200, 1024}));
  HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfoW(monitor, &info));
  // The flags are 0 because the window's monitor is not the primary one.
  EXPECT_EQ(info.dwFlags, 0u);
  // (5000, 5000) is outside both monitors. DEFAULTTONULL gives null. NEAREST picks the second
  // monitor, which is 1800 px away horizontally against 3080 for the first. DEFAULTTOPRIMARY picks
  // the first.
  EXPECT_EQ(MonitorFromPoint(POINT{5000, 5000}, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromPoint(POINT{5000, 5000}, MONITOR_DEFAULTTONEAREST), monitor);
  ASSERT_TRUE(
      GetMonitorInfoW(MonitorFromPoint(POINT{5000, 5000}, MONITOR_DEFAULTTOPRIMARY), &info));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
}

TEST_F(WindowStateTest, CloseCommandClosesAndClosingDestroys) {
  HWND window = Create({0, 0, 100, 100});
  // Default handling of SC_CLOSE sends WM_CLOSE, and default handling of WM_CLOSE destroys the
  // window. The log still holds the messages of the destroyed window.
  SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(window));
  const auto closes = Logged(WM_CLOSE);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].hwnd, window);
}

TEST_F(WindowStateTest, TheWindowManagersCloseArrivesAsTheCloseCommand) {
  HWND window = Create({0, 0, 100, 100});
  // Answering SC_CLOSE itself stops the default handling, so no WM_CLOSE follows and the window
  // stays open.
  Handle(window, [](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_SYSCOMMAND && wParam == SC_CLOSE) return 0;  // kept open, as Lumo does
    return std::nullopt;
  });
  backend_->RequestClose(window);
  // The close request is only queued by the backend, and Dispatch delivers it as WM_SYSCOMMAND
  // with SC_CLOSE.
  Dispatch();
  EXPECT_TRUE(IsWindow(window));
  ASSERT_EQ(Logged(WM_SYSCOMMAND).size(), 1u);
  EXPECT_EQ(Logged(WM_SYSCOMMAND)[0].wParam, SC_CLOSE);
}

TEST_F(WindowStateTest, WindowManagerMovesAndStateChangesReachTheWindow) {
  HWND window = Create({0, 0, 100, 100});
  ClearLog();
  // A move started by the backend updates the bounds synchronously, keeps the 100×100 size and
  // logs exactly one WM_MOVE.
  backend_->MoveWindowTo(window, POINT{50, 60});
  EXPECT_EQ(WindowRect(window), (RECT{50, 60, 150, 160}));
  EXPECT_EQ(Logged(WM_MOVE).size(), 1u);
  backend_->SetShowState(window, WindowShowState::Maximized);
  EXPECT_TRUE(IsZoomed(window));
  // Going back to Normal restores the bounds held before maximising, which is the moved position
  // 50,60.
  backend_->SetShowState(window, WindowShowState::Normal);
  EXPECT_EQ(WindowRect(window), (RECT{50, 60, 150, 160}));
}

TEST_F(WindowStateTest, ActivationMessagesFollowTheActiveWindow) {
  HWND first = Create({0, 0, 100, 100}, WS_POPUP);
  HWND second = Create({200, 0, 300, 100}, WS_POPUP);
  ClearLog();
  // The thread goes from no active window to an active one, so WM_ACTIVATEAPP goes to both
  // top-level windows, even the hidden one.
  ShowWindow(first, SW_SHOW);
  EXPECT_EQ(Logged(WM_ACTIVATEAPP).size(), 2u);  // to every top-level window of the thread
  EXPECT_EQ(Logged(WM_NCACTIVATE).back().wParam, 1u);
  EXPECT_EQ(Logged(WM_SETFOCUS).back().hwnd, first);
  ClearLog();
  ShowWindow(second, SW_SHOW);
  // first is deactivated (WM_NCACTIVATE with 0) before second is activated, and the focus moves
  // with the activation.
  ASSERT_EQ(Logged(WM_NCACTIVATE).size(), 2u);
  EXPECT_EQ(Logged(WM_NCACTIVATE)[0].hwnd, first);
  EXPECT_EQ(Logged(WM_NCACTIVATE)[0].wParam, 0u);
  EXPECT_EQ(Logged(WM_KILLFOCUS).back().hwnd, first);
  EXPECT_EQ(GetFocus(), second);
  ClearLog();
  // The backend takes activation away from the whole thread: active window and focus are cleared,
  // and each window gets WM_ACTIVATEAPP with wParam 0.
  backend_->Deactivate(second);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  ASSERT_EQ(Logged(WM_ACTIVATEAPP).size(), 2u);
  EXPECT_EQ(Logged(WM_ACTIVATEAPP)[0].wParam, 0u);
}

TEST_F(WindowStateTest, AWindowPlacedAfterItsOwnerStaysRightBehindIt) {
  HWND owner = Create({0, 0, 100, 100});
  HWND shadow =
      Create({0, 0, 110, 110}, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED | WS_EX_TRANSPARENT, owner);
  HWND other = Create({0, 0, 50, 50});
  // Giving owner as hwndInsertAfter places shadow directly below owner. The flags keep shadow's
  // bounds and stop it from being activated.
  SetWindowPos(shadow, owner, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const auto order = backend_->StackingOrder();
  // StackingOrder lists the topmost window first. other was created last, so it is on top, and
  // shadow sits right under owner.
  EXPECT_EQ(order, (std::vector<HWND>{other, owner, shadow}));
  EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), shadow);
}

// Per-pixel alpha and window alpha need a compositor. Without one a layered window is an
// opaque window that stays on screen, but for a click-through decoration, which has
// nothing to show; the windows follow the compositor as it comes and goes.
TEST_F(WindowStateTest, LayeredWindowsFollowTheCompositor) {
  // The compositor is turned off before the windows exist, so they are created in the uncomposited
  // state.
  backend_->SetCompositorAvailable(false);
  EXPECT_FALSE(IsCompositorAvailable());
  HWND layered = Create({0, 0, 50, 50}, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  HWND decoration =
      Create({0, 0, 50, 50}, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED | WS_EX_TRANSPARENT);
  HWND plain = Create({0, 0, 50, 50}, WS_POPUP | WS_VISIBLE);
  // The opacity of 128 is stored even without a compositor and takes effect only once one appears.
  ASSERT_TRUE(SetLayeredWindowAttributes(layered, 0, 128, LWA_ALPHA));
  // Pending work is flushed and the log cleared, so only compositor-change messages are counted
  // below.
  Dispatch();
  ClearLog();

  struct Expected {
    HWND window;
    bool visible;
    bool perPixelAlpha;
    BYTE opacity;
  };
  // Checks each window's native state against the expected values; `when` labels any failure with
  // the phase it came from.
  auto check = [&](const char* when, std::initializer_list<Expected> cases) {
    for (const Expected& c : cases) {
      const auto state = backend_->Window(c.window);
      ASSERT_TRUE(state) << when;
      EXPECT_TRUE(IsWindowVisible(c.window)) << when;  // to the program all are shown
      EXPECT_EQ(state->visible, c.visible) << when;
      EXPECT_EQ(state->perPixelAlpha, c.perPixelAlpha) << when;
      EXPECT_EQ(state->opacity, c.opacity) << when;
    }
  };
  // Without a compositor the layered window is shown opaque at 255. The click-through decoration
  // is natively hidden.
  check("without",
        {{layered, true, false, 255}, {decoration, false, false, 255}, {plain, true, false, 255}});

  backend_->SetCompositorAvailable(true);
  EXPECT_TRUE(IsCompositorAvailable());
  // With the compositor the layered window gets per-pixel alpha and its stored opacity of 128, and
  // the decoration is shown again.
  check("composited",
        {{layered, true, true, 128}, {decoration, true, true, 255}, {plain, true, false, 255}});
  Dispatch();
  // One WM_DWMCOMPOSITIONCHANGED per top-level window gives three.
  EXPECT_EQ(Logged(WM_DWMCOMPOSITIONCHANGED).size(), 3u);

  backend_->SetCompositorAvailable(false);
  check("gone again",
        {{layered, true, false, 255}, {decoration, false, false, 255}, {plain, true, false, 255}});
  backend_->SetCompositorAvailable(false);  // no change, no news
  Dispatch();
  // The log was not cleared after the earlier count: 3 messages from enabling plus 3 from
  // disabling, with none from the repeated false, gives 6.
  EXPECT_EQ(Logged(WM_DWMCOMPOSITIONCHANGED).size(), 6u);
}

// The native window gets its alpha when the style is set, before anything is painted.
TEST_F(WindowStateTest, SettingTheLayeredStyleSwitchesTheAlphaAtOnce) {
  HWND window = Create({0, 0, 50, 50});
  EXPECT_FALSE(backend_->Window(window)->perPixelAlpha);
  // Setting WS_EX_LAYERED through SetWindowLongW switches the native per-pixel alpha immediately,
  // and clearing the style switches it back.
  SetWindowLongW(window, GWL_EXSTYLE, static_cast<LONG>(WS_EX_LAYERED));
  EXPECT_TRUE(backend_->Window(window)->perPixelAlpha);
  SetWindowLongW(window, GWL_EXSTYLE, 0);
  EXPECT_FALSE(backend_->Window(window)->perPixelAlpha);
}

TEST_F(WindowStateTest, SetLayeredWindowAttributesSetsTheOpacity) {
  HWND plain = Create({0, 0, 50, 50});
  // The call fails on a window that lacks WS_EX_LAYERED, and succeeds once the style is added.
  EXPECT_FALSE(SetLayeredWindowAttributes(plain, 0, 128, LWA_ALPHA));
  SetWindowLongW(plain, GWL_EXSTYLE, static_cast<LONG>(WS_EX_LAYERED));
  EXPECT_TRUE(SetLayeredWindowAttributes(plain, 0, 128, LWA_ALPHA));
  EXPECT_EQ(backend_->Window(plain)->opacity, 128);
}

// Flags of behaviour the layer does not have fail loudly instead of being ignored.
TEST_F(WindowStateTest, ColourKeysAndNonClientTrackingAreRefused) {
  constexpr DWORD kColorKey = 0x1;    // LWA_COLORKEY, ULW_COLORKEY
  constexpr DWORD kNonClient = 0x10;  // TME_NONCLIENT
  HWND layered = Create({0, 0, 50, 50}, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  // The error code is reset so the check below can only see the code set by the refused call.
  SetLastError(0);
  EXPECT_FALSE(SetLayeredWindowAttributes(layered, 0x00FF00, 255, kColorKey));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A valid offscreen source is passed, so the colour-key flag is the only reason for the refusal.
  auto source = Canvas::CreateOffscreen(50, 50);
  const POINT origin{};
  EXPECT_FALSE(UpdateLayeredWindow(layered, nullptr, nullptr, source.get(), &origin, 0x00FF00,
                                   nullptr, kColorKey));
  // TME_LEAVE alone would be accepted; adding the non-client flag makes the whole request fail.
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE | kNonClient, layered, 0};
  EXPECT_FALSE(TrackMouseEvent(&track));
}

TEST_F(WindowStateTest, RoundCornerRegionsShapeTheWindowAndItsHitTesting) {
  HWND window = Create({100, 100, 200, 200});
  // The region is in window coordinates and has 20×20 rounded corners. The window sits at (100,
  // 100), so the cut corner is at screen (100, 100).
  ASSERT_TRUE(SetWindowRgn(window, CreateRoundRectRgn(0, 0, 101, 101, 20, 20), 1));
  const auto shape = backend_->Window(window)->shape;
  ASSERT_FALSE(shape.empty());
  // GetWindowRgn copies into an existing region, so an empty one is created as the target.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(window, copy), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(copy, 0, 0));   // the cut corner
  EXPECT_TRUE(PtInRegion(copy, 50, 0));   // the top edge between the corners
  EXPECT_TRUE(PtInRegion(copy, 10, 10));  // inside the corner's arc
  RECT box;
  GetRgnBox(copy, &box);
  EXPECT_EQ(box, (RECT{0, 0, 101, 101}));
  DeleteObject(copy);
  // Screen (100, 100) is window point (0, 0) inside the cut corner, so no window is found there.
  // (150, 100) lies on the top edge.
  EXPECT_EQ(WindowFromPoint(POINT{100, 100}), nullptr);
  EXPECT_EQ(WindowFromPoint(POINT{150, 100}), window);
  // A null region removes the shape, and the corner hits the window again.
  SetWindowRgn(window, nullptr, 0);
  EXPECT_TRUE(backend_->Window(window)->shape.empty());
  EXPECT_EQ(WindowFromPoint(POINT{100, 100}), window);
}

TEST_F(WindowStateTest, ClickThroughWindowsAreNotFoundAtAPoint) {
  HWND below = Create({0, 0, 100, 100});
  // shadow is created later, so it is on top, but WS_EX_TRANSPARENT makes point hit testing skip
  // it and find below.
  HWND shadow = Create({0, 0, 100, 100}, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED | WS_EX_TRANSPARENT);
  ASSERT_EQ(backend_->StackingOrder().front(), shadow);
  EXPECT_EQ(WindowFromPoint(POINT{50, 50}), below);
}

}  // namespace
}  // namespace Nimbo::testing
