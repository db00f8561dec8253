// A fixture for platform tests on a fresh headless backend: windows of a recording
// class (recording_windows.h) whose messages are logged and may be answered per test.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "tests/support/recording_windows.h"
#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/window_api.h"

namespace Nimbo {

// Readable failure messages for geometry.
inline void PrintTo(const RECT& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
inline void PrintTo(const POINT& p, std::ostream* out) {
  *out << "(" << p.x << ", " << p.y << ")";
}

}  // namespace Nimbo

namespace Nimbo::testing {

class HeadlessTest : public ::testing::Test {
 protected:
  using Handler = RecordingWindows::Handler;

  void SetUp() override;
  void TearDown() override;

  // A window of the recording class ("NimboTestWindow", CS_DBLCLKS).
  HWND Create(RECT bounds, DWORD style = WS_POPUP | WS_VISIBLE, DWORD exStyle = 0,
              HWND parent = nullptr) {
    return windows_->Create(L"test", bounds, style, exStyle, parent);
  }
  void Handle(HWND window, Handler handler) { windows_->Handle(window, std::move(handler)); }

  const std::vector<MSG>& Log() const { return windows_->Log(); }
  // The logged messages of one kind (all windows), in order.
  std::vector<MSG> Logged(UINT message) const { return windows_->Logged(message); }
  std::vector<UINT> LoggedKinds(HWND window) const { return windows_->LoggedKinds(window); }
  void ClearLog() { windows_->ClearLog(); }
  int Dispatch() { return backend_->DispatchPending(); }
  POINT At(HWND window, int x, int y) const { return HeadlessBackend::ScreenPoint(window, x, y); }

  HeadlessBackend* backend_ = nullptr;

 private:
  std::optional<RecordingWindows> windows_;
};

}  // namespace Nimbo::testing
