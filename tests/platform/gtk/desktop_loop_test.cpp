// The message loop on the gtk backend: GetMessage waits in GLib's main loop and wakes
// for native input, for messages posted by other threads and for timers.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/platform/gtk/desktop_fixture.h"

namespace Nimbo::testing {
namespace {

// A timer that ends a wait which nothing else ended, so a lost wake fails the test
// instead of hanging it.
constexpr UINT_PTR kGiveUpTimer = 99;
constexpr UINT kGiveUpAfterMs = 5000;

class DesktopLoopTest : public DesktopTest {
 protected:
  // Takes messages with GetMessage, dispatching them, until one of `kind` arrives;
  // answers it, or the give-up timer's WM_TIMER.
  MSG WaitWithGetMessage(HWND window, UINT kind) {
    SetTimer(window, kGiveUpTimer, kGiveUpAfterMs, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
      if (message.message == kind) break;
      if (message.message == WM_TIMER && message.wParam == kGiveUpTimer) break;
    }
    KillTimer(window, kGiveUpTimer);
    return message;
  }
};

TEST_F(DesktopLoopTest, PostFromAnotherThreadWakesAWaitingGetMessage) {
  HWND window = Create(L"loop target", RECT{100, 100, 200, 200}, WS_POPUP);
  ASSERT_NE(window, nullptr);
  std::thread poster([window] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PostMessageW(window, WM_APP + 7, 1, 2);
  });
  const MSG message = WaitWithGetMessage(window, WM_APP + 7);
  poster.join();
  EXPECT_EQ(message.message, WM_APP + 7);
  EXPECT_EQ(message.lParam, 2);
}

TEST_F(DesktopLoopTest, NativeInputWakesAWaitingGetMessage) {
  HWND window = ShowWindowAt(L"loop input", RECT{100, 100, 300, 200});
  ASSERT_NE(window, nullptr);
  const ChildProcess user = Start({"xdotool", "mousemove", "150", "150", "click", "1"});
  const MSG message = WaitWithGetMessage(window, WM_LBUTTONDOWN);
  Finish(user);
  EXPECT_EQ(message.message, WM_LBUTTONDOWN);
}

TEST_F(DesktopLoopTest, TimersFireOnTheRealClock) {
  HWND window = Create(L"loop timer", RECT{100, 100, 200, 200}, WS_POPUP);
  ASSERT_NE(window, nullptr);
  const auto start = std::chrono::steady_clock::now();
  SetTimer(window, 1, 30, nullptr);
  int ticks = 0;
  while (ticks < 3) {
    const MSG message = WaitWithGetMessage(window, WM_TIMER);
    ASSERT_EQ(message.wParam, 1u) << "the timer did not fire";
    ++ticks;
  }
  KillTimer(window, 1);
  // Never early: the third tick comes three periods after the start, give or take the
  // clock's whole milliseconds.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90 - 3));
}

TEST_F(DesktopLoopTest, QuitEndsGetMessage) {
  PostQuitMessage(3);
  MSG message;
  EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), 0);
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 3u);
}

}  // namespace
}  // namespace Nimbo::testing
