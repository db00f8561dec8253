// A fixture for tests of the gtk backend on a real X desktop (Xvfb with openbox, see
// scripts/with-desktop.sh): windows of a recording class (recording_windows.h), a
// message pump that waits for conditions with a time limit, and desktop tools (xdotool,
// xclip, import) run while the pump keeps the windows alive.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/recording_windows.h"
#include "ui/platform/native_browser.h"
#include "ui/platform/window_api.h"

namespace Nimbo::testing {

// A program started by the fixture, its standard output on a pipe.
struct ChildProcess {
  int pid = -1;
  int output = -1;
};

struct CommandResult {
  bool finished = false;  // false: killed at the time limit
  int exitCode = -1;
  std::string output;  // standard output
};

class DesktopTest : public ::testing::Test {
 protected:
  using Handler = RecordingWindows::Handler;

  void SetUp() override;
  // What makes the backend's web views: none (the scripted stand-in) unless a fixture
  // shows pages.
  virtual NativeBrowserMaker Browsers() const { return nullptr; }
  void TearDown() override;

  // A top-level window of the recording class ("NimboDesktopTest", CS_DBLCLKS) painted
  // in `color` (0xRRGGBB), shown and mapped by the desktop; answers null (and fails the
  // test) when the desktop does not show it in time.
  HWND ShowWindowAt(const std::wstring& title, RECT bounds, uint32_t color = 0x336699);
  // A window of the recording class without waiting for the desktop.
  HWND Create(const std::wstring& title, RECT bounds, DWORD style, DWORD exStyle = 0,
              HWND parent = nullptr) {
    return windows_->Create(title, bounds, style, exStyle, parent);
  }
  void Handle(HWND window, Handler handler) { windows_->Handle(window, std::move(handler)); }
  void SetColor(HWND window, uint32_t color) { colors_[window] = color; }

  // Dispatches messages until `done` answers true; false after `timeoutMs`.
  bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
  // Dispatches messages for a while.
  void PumpFor(int milliseconds);
  // Runs a program (found on PATH) while dispatching messages.
  CommandResult Run(const std::vector<std::string>& arguments, int timeoutMs = 10000);
  // The xdotool command that drags with the left button from `from` to `to` (screen
  // pixels) in small, slow steps, as the toolkit's drag protocol needs motion on both sides.
  static std::vector<std::string> DragCommand(POINT from, POINT to);
  // Starts a program that runs beside the test, for calls that block (a message box);
  // Finish waits for it while dispatching messages, and kills it after `timeoutMs`.
  ChildProcess Start(const std::vector<std::string>& arguments);
  CommandResult Finish(ChildProcess process, int timeoutMs = 10000);
  // The X id of the visible top-level window titled exactly `title`, waiting for it;
  // empty when none shows up in time.
  std::string WaitForVisible(const std::wstring& title, int timeoutMs = 10000);
  // The X id of a shown window with exactly this title, or empty.
  std::string FindVisible(const std::wstring& title);
  bool IsVisibleOnDesktop(const std::wstring& title);
  // Gives the X window the keyboard focus, as a user's click on it would.
  void ActivateOnDesktop(const std::string& xWindow);
  // The colour (0xRRGGBB) of a screen pixel as a screenshot shows it.
  uint32_t ScreenPixel(int x, int y);
  bool WaitForScreenPixel(int x, int y, uint32_t color, int timeoutMs = 5000);

  // The logged messages of one kind (all windows), in order.
  std::vector<MSG> Logged(UINT message) const { return windows_->Logged(message); }
  void ClearLog() { windows_->ClearLog(); }

 private:
  // Paints windows no handler paints in their colour.
  std::optional<LRESULT> PaintInColor(HWND window, UINT message);

  std::optional<RecordingWindows> windows_;
  std::map<HWND, uint32_t> colors_;
};

}  // namespace Nimbo::testing
