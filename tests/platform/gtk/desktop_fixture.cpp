/*
 * Sets up and drives gtk desktop tests. SetUp installs a GTK backend and a recording window set
 * whose shared handler paints each window in its registered colour, and TearDown removes that
 * handler and drains the remaining messages. Every wait goes through PumpUntil, which dispatches
 * pending messages between 2 ms sleeps, so windows keep answering while conditions are polled.
 * External tools run with their standard output on a pipe, which Finish collects inside that same
 * pump. Window lookups repeat xdotool searches until a title shows up.
 */
#include "tests/platform/gtk/desktop_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ui/base/text_encoding.h"
#include "ui/platform/gtk/gtk_backend.h"

// Handed to posix_spawnp so children inherit the test's environment, including the DISPLAY that
// SetUp requires.
extern char** environ;

namespace Nimbo::testing {

namespace {

constexpr wchar_t kClassName[] = L"NimboDesktopTest";

using Clock = std::chrono::steady_clock;

// Empties the queue without blocking; TranslateMessage lets key presses also produce character
// messages.
void DispatchPending() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Splits 0xRRGGBB into channels: 0x336699 gives 0x33/255 = 0.2, 0x66/255 = 0.4 and 0x99/255 = 0.6,
// painted over the whole window. EndPaint runs even when there is no canvas.
void Paint(HWND window, uint32_t color) {
  PAINTSTRUCT paint;
  Canvas* canvas = BeginPaint(window, &paint);
  if (canvas != nullptr) {
    cairo_t* cr = canvas->Cairo();
    cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                         (color & 0xFF) / 255.0);
    cairo_paint(cr);
  }
  EndPaint(window, &paint);
}

}  // namespace

void DesktopTest::SetUp() {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (run under with-desktop.sh)";
  auto backend = CreateGtkBackend(Browsers());
  ASSERT_NE(backend, nullptr) << "GTK cannot open the display";
  InstallPlatformBackend(std::move(backend));
  windows_.emplace(kClassName);
  // Every window of the class gets the painter; its nullopt answer for other messages passes them
  // on.
  windows_->HandleAll(
      [this](HWND window, UINT message, WPARAM, LPARAM) { return PaintInColor(window, message); });
}

void DesktopTest::TearDown() {
  if (!windows_) return;
  windows_->HandleAll(nullptr);
  windows_.reset();
  DispatchPending();
}

HWND DesktopTest::ShowWindowAt(const std::wstring& title, RECT bounds, uint32_t color) {
  HWND window = Create(title, bounds, WS_POPUP | WS_VISIBLE);
  SetColor(window, color);
  // Invalidating the whole window makes the first paint use the colour just set.
  InvalidateRect(window, nullptr, 1);
  const std::string xWindow = window != nullptr ? WaitForVisible(title) : std::string();
  if (xWindow.empty()) {
    ADD_FAILURE() << "the desktop does not show the window";
    return nullptr;
  }
  // Shown is not yet placed: wait until the window manager has put it where asked.
  const std::string wanted =
      "X=" + std::to_string(bounds.left) + "\nY=" + std::to_string(bounds.top) + "\n";
  std::string geometry;
  const bool placed = PumpUntil([&] {
    geometry = Run({"xdotool", "getwindowgeometry", "--shell", xWindow}).output;
    return geometry.find(wanted) != std::string::npos;
  });
  if (!placed) {
    ADD_FAILURE() << "the window is not where it was asked to be:\n" << geometry;
    return nullptr;
  }
  return window;
}

// done is checked after each dispatch and before the deadline test, so it runs at least once even
// with a zero timeout.
bool DesktopTest::PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    DispatchPending();
    if (done()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void DesktopTest::PumpFor(int milliseconds) {
  // The condition is never true, so this pumps for the full time.
  PumpUntil([] { return false; }, milliseconds);
}

// Six equal steps with truncating division: from (200,200) to (650,250) they land on (275,208),
// (350,216), (425,225), (500,233), (575,241) and (650,250).
std::vector<std::string> DesktopTest::DragCommand(POINT from, POINT to) {
  const auto text = [](int value) { return std::to_string(value); };
  std::vector<std::string> command = {"xdotool",   "mousemove", text(from.x), text(from.y),
                                      "mousedown", "1",         "sleep",      "0.3"};
  constexpr int kSteps = 6;
  for (int step = 1; step <= kSteps; ++step) {
    const int x = from.x + (to.x - from.x) * step / kSteps;
    const int y = from.y + (to.y - from.y) * step / kSteps;
    command.insert(command.end(), {"mousemove", text(x), text(y), "sleep", "0.15"});
  }
  // One more small move over the target, then the release.
  command.insert(command.end(),
                 {"mousemove", text(to.x + 2), text(to.y + 2), "sleep", "0.4", "mouseup", "1"});
  return command;
}

CommandResult DesktopTest::Run(const std::vector<std::string>& arguments, int timeoutMs) {
  return Finish(Start(arguments), timeoutMs);
}

// The pipe is close-on-exec so the read end does not leak into the child, while the dup2 onto
// stdout gives the child a descriptor without that flag. On any failure the pid stays -1, which
// Finish turns into an unfinished result with exit code -1.
ChildProcess DesktopTest::Start(const std::vector<std::string>& arguments) {
  ChildProcess process;
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) return process;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  std::vector<char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end, so the read end reaches end-of-file once the child's stdout
  // closes. Only stdout is captured.
  close(output[1]);
  if (spawned != 0) {
    close(output[0]);
    return process;
  }
  process.pid = pid;
  process.output = output[0];
  return process;
}

CommandResult DesktopTest::Finish(ChildProcess process, int timeoutMs) {
  CommandResult result;
  if (process.pid < 0) return result;
  bool open = true;
  int status = 0;
  bool exited = false;
  // Reading the output inside the pump keeps a child that fills the pipe from stalling. Done
  // requires both the exit and end-of-file.
  const bool inTime = PumpUntil(
      [&] {
        pollfd readable{process.output, POLLIN, 0};
        while (open && poll(&readable, 1, 0) > 0) {
          char buffer[4096];
          const ssize_t count = read(process.output, buffer, sizeof buffer);
          // Zero bytes means end-of-file; a read error also stops reading.
          if (count <= 0) {
            open = false;
            break;
          }
          result.output.append(buffer, static_cast<size_t>(count));
        }
        if (!exited) exited = waitpid(process.pid, &status, WNOHANG) == process.pid;
        return exited && !open;
      },
      timeoutMs);
  close(process.output);
  // A child that has exited still counts as finished, with its exit code, even if its pipe never
  // reached end-of-file before the time limit.
  if (!inTime && !exited) {
    // A killed child is reaped so it does not linger, and the result stays unfinished.
    kill(process.pid, SIGKILL);
    waitpid(process.pid, &status, 0);
    return result;
  }
  result.finished = true;
  // A child ended by a signal reports -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string DesktopTest::FindVisible(const std::wstring& title) {
  // xdotool gives up on an X error when a window vanishes while it walks the window tree
  // (an earlier test's windows going away), so a failed search is asked again before it
  // counts as "not there".
  for (int attempt = 0; attempt < 3; ++attempt) {
    const CommandResult found =
        Run({"xdotool", "search", "--onlyvisible", "--name", "^" + WideToUtf8(title) + "$"});
    if (found.finished && found.exitCode == 0 && !found.output.empty()) {
      // When several windows match, only the first id is returned.
      return found.output.substr(0, found.output.find('\n'));
    }
  }
  return {};
}

std::string DesktopTest::WaitForVisible(const std::wstring& title, int timeoutMs) {
  std::string xWindow;
  // The pump's own answer is not needed: an empty id already means the title never showed up.
  PumpUntil(
      [&] {
        xWindow = FindVisible(title);
        return !xWindow.empty();
      },
      timeoutMs);
  return xWindow;
}

bool DesktopTest::IsVisibleOnDesktop(const std::wstring& title) {
  return !FindVisible(title).empty();
}

void DesktopTest::ActivateOnDesktop(const std::string& xWindow) {
  const CommandResult activated = Run({"xdotool", "windowactivate", "--sync", xWindow});
  EXPECT_EQ(activated.exitCode, 0) << "xdotool cannot activate the window";
}

uint32_t DesktopTest::ScreenPixel(int x, int y) {
  const CommandResult shot =
      Run({"import", "-window", "root", "-crop",
           "1x1+" + std::to_string(x) + "+" + std::to_string(y), "-depth", "8", "rgb:-"});
  // A 1×1 crop at depth 8 in raw rgb is exactly 3 bytes. 0xFFFFFFFF lies outside the 24-bit range,
  // so it never equals a real colour.
  if (shot.output.size() != 3) return 0xFFFFFFFF;
  const auto byte = [&](int index) { return static_cast<uint8_t>(shot.output[index]); };
  // For example, the bytes 00 FF 00 give 0x00FF00.
  return (static_cast<uint32_t>(byte(0)) << 16) | (byte(1) << 8) | byte(2);
}

bool DesktopTest::WaitForScreenPixel(int x, int y, uint32_t color, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Each check spawns a new screenshot, with 20 ms of pumping between tries.
  while (ScreenPixel(x, y) != color) {
    if (Clock::now() >= deadline) return false;
    PumpFor(20);
  }
  return true;
}

std::optional<LRESULT> DesktopTest::PaintInColor(HWND window, UINT message) {
  if (message == WM_PAINT) {
    const auto color = colors_.find(window);
    // A window with no colour set is painted 0x336699.
    Paint(window, color != colors_.end() ? color->second : 0x336699);
    return 0;
  }
  // Answering 1 reports the background as erased, so nothing clears it before WM_PAINT fills it.
  if (message == WM_ERASEBKGND) return 1;
  return std::nullopt;
}

}  // namespace Nimbo::testing
