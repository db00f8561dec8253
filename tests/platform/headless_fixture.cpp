#include "tests/platform/headless_fixture.h"

namespace Nimbo::testing {

HeadlessTest* HeadlessTest::current_ = nullptr;

void HeadlessTest::SetUp() {
  backend_ = &HeadlessBackend::Install();
  current_ = this;
  WNDCLASSW windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = RecordingProcedure;
  windowClass.lpszClassName = L"NimboTestWindow";
  RegisterClassW(&windowClass);  // already there after the first test
}

void HeadlessTest::TearDown() {
  for (HWND window : created_) {
    if (IsWindow(window)) DestroyWindow(window);
  }
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
  ReleaseCapture();
  current_ = nullptr;
}

HWND HeadlessTest::Create(RECT bounds, DWORD style, DWORD exStyle, HWND parent) {
  HWND window = CreateWindowExW(exStyle, L"NimboTestWindow", L"test", style, bounds.left,
                                bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                                parent, nullptr, nullptr, nullptr);
  created_.push_back(window);
  return window;
}

std::vector<MSG> HeadlessTest::Logged(UINT message) const {
  std::vector<MSG> found;
  for (const MSG& m : log_) {
    if (m.message == message) found.push_back(m);
  }
  return found;
}

std::vector<UINT> HeadlessTest::LoggedKinds(HWND window) const {
  std::vector<UINT> kinds;
  for (const MSG& m : log_) {
    if (m.hwnd == window) kinds.push_back(m.message);
  }
  return kinds;
}

LRESULT HeadlessTest::RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (current_) {
    current_->log_.push_back(MSG{window, message, wParam, lParam, 0, {}});
    auto it = current_->handlers_.find(window);
    if (it != current_->handlers_.end()) {
      if (auto answer = it->second(window, message, wParam, lParam)) return *answer;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace Nimbo::testing
