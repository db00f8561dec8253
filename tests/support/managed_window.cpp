/*
 * SetUp installs the headless backend, points the static current_ at this fixture, and registers a
 * class whose procedure logs each message into seen_, passes it to hook_ and then to the paint
 * manager. It then opens a visible popup of the fixture's size with the manager attached. TearDown
 * clears input state, destroys window and manager, drains the queue and clears current_.
 */
#include "tests/support/managed_window.h"

#include <utility>

namespace Nimbo::testing {

ManagedWindowTest* ManagedWindowTest::current_ = nullptr;

void ManagedWindowTest::SetUp() {
  backend_ = &HeadlessBackend::Install();
  // Set before the window exists so the messages of creation are logged and reach the manager made
  // below.
  current_ = this;
  WNDCLASSW windowClass{};
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = Procedure;
  windowClass.lpszClassName = L"NimboManagedTestWindow";
  RegisterClassW(&windowClass);  // already there after the first test
  manager_ = std::make_unique<CPaintManagerUI>();
  window_ = CreateWindowExW(0, L"NimboManagedTestWindow", L"managed", WS_POPUP | WS_VISIBLE, 0, 0,
                            size_.cx, size_.cy, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window_, nullptr);
  manager_->AttachWindow(window_);
}

void ManagedWindowTest::TearDown() {
  // Input state outlives a backend: leave the pointer away from where tests start and no
  // button down for the next test.
  const POINT away{1500, 900};
  backend_->MouseMove(away);
  for (auto [button, key] : {std::pair{HeadlessBackend::Button::Left, VK_LBUTTON},
                             std::pair{HeadlessBackend::Button::Right, VK_RBUTTON},
                             std::pair{HeadlessBackend::Button::Middle, VK_MBUTTON}}) {
    // A negative key state means the button is down, so only held buttons are released.
    if (GetKeyState(key) < 0) backend_->MouseRelease(away, button);
  }
  // Lets the move and releases be handled while the window and manager still exist.
  Dispatch();
  if (IsWindow(window_)) DestroyWindow(window_);
  // Reset after DestroyWindow so destruction messages still reach the manager.
  manager_.reset();
  MSG message;
  // Drops anything still queued so it cannot reach the next test's window.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
  ReleaseCapture();
  current_ = nullptr;
}

void ManagedWindowTest::AttachAndPaint(CControlUI* root) {
  manager_->AttachRoot(root);
  PaintNow();
  // Clears the update area the first paint left, so UpdateRect starts empty.
  ValidateAll();
}

void ManagedWindowTest::PaintNow() {
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
  Dispatch();
}

RECT ManagedWindowTest::UpdateRect() const {
  RECT rect{0, 0, 0, 0};
  // GetUpdateRect returns zero when nothing awaits painting.
  if (!GetUpdateRect(window_, &rect, FALSE)) return RECT{0, 0, 0, 0};
  return rect;
}

LRESULT ManagedWindowTest::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (current_ && current_->window_ == window) {
    current_->seen_.push_back(message);
    if (current_->hook_) current_->hook_(message, wParam, lParam);
    if (current_->manager_ &&
        current_->manager_->HandleWindowMessage(message, wParam, lParam, result)) {
      return result;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace Nimbo::testing
