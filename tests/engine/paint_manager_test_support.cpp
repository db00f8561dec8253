/*
 * Implements the helpers the manager tests share. EventProbe filters the events it recorded, and
 * NotifyRecorder copies each notification it receives. TestBox is a container that owns its
 * children, places each at a fixed window rectangle and passes manager, position, searches and
 * painting on to them. ManagerTest::SetUp registers the recorder, activates the window and
 * dispatches pending messages before each test begins.
 */
#include "tests/engine/paint_manager_test_support.h"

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

// The box owns its children and deletes them with itself.
TestBox::~TestBox() {
  for (auto& [child, place] : children_)
    delete child;
}

// Children get the manager first, with this box as their parent, and then the box itself.
void TestBox::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  for (auto& [child, place] : children_)
    child->SetManager(manager, this, init);
  CControlUI::SetManager(manager, parent, init);
}

// Children are placed at their stored window rectangles, not relative to the box, and without
// invalidating them.
void TestBox::SetPos(const RECT& rect, bool invalidate) {
  CControlUI::SetPos(rect, invalidate);
  for (auto& [child, place] : children_)
    child->SetPos(place, false);
}

// Only updates the stored rect; the child moves at the next layout, which RequestLayout asks for.
void TestBox::Replace(CControlUI* child, RECT place) {
  for (auto& entry : children_) {
    if (entry.first == child) entry.second = place;
  }
  RequestLayout();
}

// Hidden, disabled or missed boxes end the search, and a non-null update test skips the subtree;
// children are tried last-first under kFindTopFirst, and the box itself is asked before or after
// them per kFindContainerFirst, but under hit testing only when mouse-enabled.
CControlUI* TestBox::FindControl(FindControlProc proc, void* data, UINT flags) {
  if ((flags & kFindVisible) && !IsVisible()) return nullptr;
  if ((flags & kFindEnabled) && !IsEnabled()) return nullptr;
  // Under kFindHitTest, data must point to a POINT.
  if ((flags & kFindHitTest) && !PtInRect(&GetPos(), *static_cast<POINT*>(data))) return nullptr;
  if ((flags & kFindUpdateTest) && proc(this, data)) return nullptr;
  const bool askSelf = !(flags & kFindHitTest) || IsMouseEnabled();
  if ((flags & kFindContainerFirst) && askSelf) {
    if (CControlUI* found = proc(this, data)) return found;
  }
  const int count = static_cast<int>(children_.size());
  for (int i = 0; i < count; ++i) {
    const int index = (flags & kFindTopFirst) ? count - 1 - i : i;
    if (CControlUI* found = children_[index].first->FindControl(proc, data, flags)) return found;
  }
  if (!(flags & kFindContainerFirst) && askSelf) return proc(this, data);
  return nullptr;
}

// Paints the box's own layers, then each visible child in order, returning false as soon as a
// child's Paint does.
bool TestBox::PaintLayers(Canvas& dc, const RECT& area, CControlUI* stop) {
  CControlUI::PaintLayers(dc, area, stop);
  for (auto& [child, place] : children_) {
    if (!child->IsVisible()) continue;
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

// notes_ listens before the window is activated and its pending messages are dispatched, so each
// test starts from a settled window.
void ManagerTest::SetUp() {
  ManagedWindowTest::SetUp();
  manager_->AddNotificationReceiver(&notes_);
  backend_->Activate(window_);
  Dispatch();
}

}  // namespace Nimbo::testing
