/*
 * Implements the helpers of the paint manager tests. EventProbe filters its recorded events by
 * type. TestBox owns its children, passes its manager on to them, places each at its stored
 * rectangle, and searches and paints them. NotifyRecorder copies each notification into plain
 * fields. ManagerTest registers a window class whose static procedure reaches the running fixture
 * through current_; for each message it records it, runs the hook, then offers it to the manager.
 * TearDown clears current_ last.
 */
#include "tests/window/window_test_support.h"

namespace Nimbo::testing {

std::vector<UIEventType> EventProbe::Types() const {
  std::vector<UIEventType> types;
  for (const UIEvent& event : events)
    types.push_back(event.type);
  return types;
}

std::vector<UIEvent> EventProbe::Of(UIEventType type) const {
  std::vector<UIEvent> found;
  for (const UIEvent& event : events) {
    if (event.type == type) found.push_back(event);
  }
  return found;
}

// TestBox owns its children: each pointer given to Add is deleted here.
TestBox::~TestBox() {
  for (auto& [child, place] : children_)
    delete child;
}

void TestBox::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  for (auto& [child, place] : children_)
    child->SetManager(manager, this, init);
  CControlUI::SetManager(manager, parent, init);
}

void TestBox::SetPos(const RECT& rect, bool invalidate) {
  CControlUI::SetPos(rect, invalidate);
  for (auto& [child, place] : children_)
    child->SetPos(place, false);
}

void TestBox::Replace(CControlUI* child, RECT place) {
  for (auto& entry : children_) {
    // Every entry for the child is updated. A child not in the box changes nothing, yet a layout
    // is still requested.
    if (entry.first == child) entry.second = place;
  }
  RequestLayout();
}

CControlUI* TestBox::FindControl(FindControlProc proc, void* data, UINT flags) {
  if ((flags & kFindVisible) && !IsVisible()) return nullptr;
  if ((flags & kFindEnabled) && !IsEnabled()) return nullptr;
  // For hit tests, data must point at a POINT. A point outside the box ends the search for its
  // whole subtree.
  if ((flags & kFindHitTest) && !PtInRect(&GetPos(), *static_cast<POINT*>(data))) return nullptr;
  // Under an update test, a box that proc accepts is skipped together with its children.
  if ((flags & kFindUpdateTest) && proc(this, data)) return nullptr;
  // In a hit test, a box that is not mouse-enabled never answers for itself, though its children
  // are still searched.
  const bool askSelf = !(flags & kFindHitTest) || IsMouseEnabled();
  if ((flags & kFindContainerFirst) && askSelf) {
    if (CControlUI* found = proc(this, data)) return found;
  }
  const int count = static_cast<int>(children_.size());
  for (int i = 0; i < count; ++i) {
    // With kFindTopFirst the last child added is tried first; with three children the order is 2,
    // 1, 0.
    const int index = (flags & kFindTopFirst) ? count - 1 - i : i;
    if (CControlUI* found = children_[index].first->FindControl(proc, data, flags)) return found;
  }
  if (!(flags & kFindContainerFirst) && askSelf) return proc(this, data);
  return nullptr;
}

bool TestBox::PaintLayers(Canvas& dc, const RECT& area, CControlUI* stop) {
  CControlUI::PaintLayers(dc, area, stop);
  for (auto& [child, place] : children_) {
    if (!child->IsVisible()) continue;
    // A child answering false stops painting, and false goes up so the caller stops too.
    if (!child->Paint(dc, area, stop)) return false;
  }
  return true;
}

void NotifyRecorder::ReceiveNotification(UINotify& notify) {
  notes.push_back(
      {notify.type.Data(), notify.sender, notify.wParam, notify.lParam, notify.virtualWnd.Data()});
}

std::vector<std::wstring> NotifyRecorder::Types() const {
  std::vector<std::wstring> types;
  for (const Notification& note : notes)
    types.push_back(note.type);
  return types;
}

ManagerTest* ManagerTest::current_ = nullptr;

void ManagerTest::SetUp() {
  backend_ = &HeadlessBackend::Install();
  current_ = this;
  WNDCLASSW windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = Procedure;
  windowClass.lpszClassName = L"NimboManagerTestWindow";
  RegisterClassW(&windowClass);  // already there after the first test
  manager_ = std::make_unique<CPaintManagerUI>();
  // window_ is assigned only after CreateWindowExW returns, so messages sent during creation do
  // not match in Procedure and fall through to DefWindowProcW.
  window_ = CreateWindowExW(0, L"NimboManagerTestWindow", L"manager", WS_POPUP | WS_VISIBLE, 0, 0,
                            300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window_, nullptr);
  manager_->AttachWindow(window_);
  manager_->AddNotificationReceiver(&notes_);
  backend_->Activate(window_);
  Dispatch();
}

void ManagerTest::TearDown() {
  // Input state outlives a backend: leave the pointer away from where tests start and no
  // button down for the next test.
  backend_->MouseMove(POINT{1500, 900});
  for (auto button : {HeadlessBackend::Button::Left, HeadlessBackend::Button::Right,
                      HeadlessBackend::Button::Middle}) {
    // A negative GetKeyState means the button is down; only buttons still held are released.
    if (GetKeyState(button == HeadlessBackend::Button::Left    ? VK_LBUTTON
                    : button == HeadlessBackend::Button::Right ? VK_RBUTTON
                                                               : VK_MBUTTON) < 0) {
      backend_->MouseRelease(POINT{1500, 900}, button);
    }
  }
  Dispatch();
  if (IsWindow(window_)) DestroyWindow(window_);
  manager_.reset();
  MSG message;
  // Drops every message still queued so that none reaches the next test.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
  ReleaseCapture();
  current_ = nullptr;
}

void ManagerTest::AttachAndPaint(CControlUI* root) {
  manager_->AttachRoot(root);
  PaintNow();
}

void ManagerTest::PaintNow() {
  InvalidateRect(window_, nullptr, 0);
  UpdateWindow(window_);
  Dispatch();
}

LRESULT ManagerTest::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Only messages for this fixture's window are recorded and offered to the manager; all others go
  // to DefWindowProcW.
  if (current_ && current_->window_ == window) {
    current_->seen_.push_back(message);
    // The hook sees the message before the manager and cannot stop it from going on.
    if (current_->hook_) current_->hook_(message, wParam, lParam);
    if (current_->manager_ &&
        current_->manager_->HandleWindowMessage(message, wParam, lParam, result)) {
      return result;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace Nimbo::testing
