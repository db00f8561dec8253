/*
 * The constructor makes this object the one the static procedure writes to and registers the
 * class. Each message to a window of the class is appended to log_, offered to that window's
 * handler, then to the fallback, and goes to DefWindowProc when neither answers. Create keeps each
 * window it made so the destructor can destroy those still alive.
 */
#include "tests/support/recording_windows.h"

#include "ui/base/rect.h"

namespace Nimbo::testing {

// Any recorder's destructor sets this to null, so recorders must not overlap.
RecordingWindows* RecordingWindows::current_ = nullptr;

RecordingWindows::RecordingWindows(std::wstring className) : className_(std::move(className)) {
  current_ = this;
  WNDCLASSW windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = className_.c_str();
  RegisterClassW(&windowClass);  // already there after the first recorder
}

RecordingWindows::~RecordingWindows() {
  for (HWND window : created_) {
    // The test, or the destruction of a parent, may already have destroyed the window.
    if (IsWindow(window)) DestroyWindow(window);
  }
  // From here on, messages to windows of the class go straight to DefWindowProc.
  current_ = nullptr;
}

HWND RecordingWindows::Create(const std::wstring& title, RECT bounds, DWORD style, DWORD exStyle,
                              HWND parent) {
  HWND window =
      CreateWindowExW(exStyle, className_.c_str(), title.c_str(), style, bounds.left, bounds.top,
                      WidthOf(bounds), HeightOf(bounds), parent, nullptr, nullptr, nullptr);
  // A failed creation is not kept, so the destructor never sees null.
  if (window != nullptr) created_.push_back(window);
  return window;
}

std::vector<MSG> RecordingWindows::Logged(UINT message) const {
  std::vector<MSG> found;
  for (const MSG& m : log_) {
    if (m.message == message) found.push_back(m);
  }
  return found;
}

std::vector<UINT> RecordingWindows::LoggedKinds(HWND window) const {
  std::vector<UINT> kinds;
  for (const MSG& m : log_) {
    if (m.hwnd == window) kinds.push_back(m.message);
  }
  return kinds;
}

LRESULT RecordingWindows::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (RecordingWindows* self = current_) {
    // Time and point are left zero.
    self->log_.push_back(MSG{window, message, wParam, lParam, 0, {}});
    // An empty Handler stored for a window is skipped as if none were set.
    if (auto it = self->handlers_.find(window); it != self->handlers_.end() && it->second) {
      if (auto answer = it->second(window, message, wParam, lParam)) return *answer;
    }
    if (self->fallback_) {
      if (auto answer = self->fallback_(window, message, wParam, lParam)) return *answer;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace Nimbo::testing
