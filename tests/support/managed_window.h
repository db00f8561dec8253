// A headless window whose procedure hands every message to a paint manager: the one
// fixture of the tests that drive controls through a window.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "tests/support/geometry_printers.h"
#include "ui/engine/control.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/window_api.h"

namespace Nimbo::testing {

// A visible headless window at the screen origin (client and screen coordinates are the
// same), 200 × 150 unless a test group asks for another size, with a paint manager
// attached; the manager has no root until a test gives it one.
class ManagedWindowTest : public ::testing::Test {
 protected:
  explicit ManagedWindowTest(SIZE size = SIZE{200, 150}) : size_(size) {}
  void SetUp() override;
  void TearDown() override;

  // Attaches the root and paints once (the layout pass runs, "windowinit" is sent), then
  // forgets the update area the paint left.
  void AttachAndPaint(CControlUI* root);
  // Paints what awaits painting and runs the queue.
  void PaintNow();
  int Dispatch() { return backend_->DispatchPending(); }
  // The window's update rectangle; empty when nothing awaits painting.
  RECT UpdateRect() const;
  void ValidateAll() const { ValidateRect(window_, nullptr); }
  POINT At(int x, int y) const { return HeadlessBackend::ScreenPoint(window_, x, y); }
  // Messages sent straight to the window procedure.
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(window_, message, wParam, lParam);
  }
  uint32_t Pixel(int x, int y) const { return backend_->PixelAt(window_, x, y); }

  // The messages the window procedure saw, in order.
  std::vector<UINT> seen_;
  // Sees every message before the manager does.
  std::function<void(UINT, WPARAM, LPARAM)> hook_;

  HeadlessBackend* backend_ = nullptr;
  HWND window_ = nullptr;
  std::unique_ptr<CPaintManagerUI> manager_;

 private:
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static ManagedWindowTest* current_;

  SIZE size_;
};

}  // namespace Nimbo::testing
