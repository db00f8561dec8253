/*
 * Gives each test a 200 × 150 headless window whose procedure hands messages to that test's paint
 * manager. SetUp installs the backend, creates the window and manager, publishes the manager in
 * the static current_ and attaches it. The static procedure then reaches the manager through
 * current_. TearDown undoes this in reverse and empties the message queue. AttachAndPaint leaves
 * no pending update area, so UpdateRect shows only what the test itself invalidates.
 */
#include "tests/controls/control_test_support.h"

#include "ui/platform/window_api.h"

namespace Nimbo::testing {

CPaintManagerUI* ManagedWindowTest::current_ = nullptr;

void ManagedWindowTest::SetUp() {
  backend_ = &HeadlessBackend::Install();
  WNDCLASSW windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = Procedure;
  windowClass.lpszClassName = L"NimboControlTestWindow";
  RegisterClassW(&windowClass);  // already there after the first test
  window_ = CreateWindowExW(0, L"NimboControlTestWindow", L"controls", WS_POPUP | WS_VISIBLE, 0, 0,
                            200, 150, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window_, nullptr);
  manager_ = std::make_unique<CPaintManagerUI>();
  // current_ is set before attaching, but Procedure forwards only once PaintWindow() names this
  // window; until then messages go to DefWindowProcW.
  current_ = manager_.get();
  manager_->AttachWindow(window_);
}

void ManagedWindowTest::TearDown() {
  if (IsWindow(window_)) DestroyWindow(window_);
  // The manager outlives DestroyWindow, so the destruction messages still reach it through
  // current_.
  manager_.reset();
  current_ = nullptr;
  MSG message;
  // Drains leftover messages so none are delivered during the next test, when current_ points at
  // another manager.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

RECT ManagedWindowTest::UpdateRect() const {
  RECT rect{0, 0, 0, 0};
  // GetUpdateRect returns zero when no region awaits painting; the rect is reset to all zeros
  // then.
  if (!GetUpdateRect(window_, &rect, FALSE)) return RECT{0, 0, 0, 0};
  return rect;
}

void ManagedWindowTest::ValidateAll() const {
  ValidateRect(window_, nullptr);
}

void ManagedWindowTest::AttachAndPaint(CControlUI* root) {
  manager_->AttachRoot(root);
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
  backend_->DispatchPending();
  ValidateAll();
}

LRESULT ManagedWindowTest::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (current_ != nullptr && current_->PaintWindow() == window &&
      current_->HandleWindowMessage(message, wParam, lParam, result)) {
    return result;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace Nimbo::testing
