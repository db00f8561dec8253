// Windows of a recording class for platform tests, on any backend: every message a
// window of the class receives is logged, and a test may answer any of them per window
// (or for all windows) before DefWindowProc does. The headless and the desktop fixtures
// both stand on it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/platform/window_api.h"

namespace Nimbo::testing {

class RecordingWindows {
 public:
  // Answers a message, or nothing to let the next handler or DefWindowProc have it.
  using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

  // Registers the class (CS_DBLCLKS, arrow cursor) unless it exists and records what its
  // windows receive until destroyed; one recorder at a time.
  explicit RecordingWindows(std::wstring className);
  // Destroys the windows it made that still exist.
  ~RecordingWindows();
  RecordingWindows(const RecordingWindows&) = delete;
  RecordingWindows& operator=(const RecordingWindows&) = delete;

  // A window of the class; `parent` is the parent of a WS_CHILD window, else the owner.
  HWND Create(const std::wstring& title, RECT bounds, DWORD style, DWORD exStyle = 0,
              HWND parent = nullptr);
  void Handle(HWND window, Handler handler) { handlers_[window] = std::move(handler); }
  // Consulted for every window after its own handler.
  void HandleAll(Handler handler) { fallback_ = std::move(handler); }

  const std::vector<MSG>& Log() const { return log_; }
  // The logged messages of one kind (all windows), in order.
  std::vector<MSG> Logged(UINT message) const;
  // The kinds of message one window was given, in order.
  std::vector<UINT> LoggedKinds(HWND window) const;
  void ClearLog() { log_.clear(); }

 private:
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static RecordingWindows* current_;

  std::wstring className_;
  std::vector<MSG> log_;
  std::map<HWND, Handler> handlers_;
  Handler fallback_;
  std::vector<HWND> created_;
};

}  // namespace Nimbo::testing
