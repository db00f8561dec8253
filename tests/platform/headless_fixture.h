// A fixture for platform tests on a fresh headless backend: windows of a recording
// class whose messages are logged and may be answered per test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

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
  // Answers a message, or nothing to let DefWindowProc have it.
  using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

  void SetUp() override;
  void TearDown() override;

  // A window of the recording class ("NimboTestWindow", CS_DBLCLKS).
  HWND Create(RECT bounds, DWORD style = WS_POPUP | WS_VISIBLE, DWORD exStyle = 0,
              HWND parent = nullptr);
  void Handle(HWND window, Handler handler) { handlers_[window] = std::move(handler); }

  // The logged messages of one kind (all windows), in order.
  std::vector<MSG> Logged(UINT message) const;
  std::vector<UINT> LoggedKinds(HWND window) const;
  void ClearLog() { log_.clear(); }
  int Dispatch() { return backend_->DispatchPending(); }
  POINT At(HWND window, int x, int y) const { return HeadlessBackend::ScreenPoint(window, x, y); }

  HeadlessBackend* backend_ = nullptr;
  std::vector<MSG> log_;

 private:
  static LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static HeadlessTest* current_;
  std::map<HWND, Handler> handlers_;
  std::vector<HWND> created_;
};

}  // namespace Nimbo::testing
