// Shared helpers of the paint manager tests: an active managed window that records its
// notifications, a small box that holds controls at given places, and recorders of
// events and notifications.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/managed_window.h"
#include "ui/engine/control.h"
#include "ui/engine/paint_manager.h"

namespace Nimbo::testing {

// A control that records the events it is given and can be a tab stop, want cursor
// requests and carry a tooltip.
class EventProbe : public CControlUI {
 public:
  explicit EventProbe(const UIChar* name = L"", UINT flags = 0) : flags_(flags) { SetName(name); }

  UINT ControlFlags() const override { return flags_; }
  void HandleEvent(UIEvent& event) override {
    events.push_back(event);
    CControlUI::HandleEvent(event);
  }
  std::vector<UIEventType> Types() const;
  // The events of one type.
  std::vector<UIEvent> Of(UIEventType type) const;

  std::vector<UIEvent> events;

 private:
  UINT flags_;
};

// Holds its children (and deletes them); places each at the rectangle it was added with.
class TestBox : public EventProbe {
 public:
  using EventProbe::EventProbe;
  ~TestBox() override;

  const UIChar* ClassName() const override { return L"TestBoxUI"; }
  // Answers the child.
  template <typename T>
  T* Add(T* child, RECT place) {
    children_.push_back({child, place});
    if (manager_) manager_->RegisterControlTree(child, this);
    RequestLayout();
    return child;
  }
  void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
  void SetPos(const RECT& rect, bool invalidate = true) override;
  CControlUI* FindControl(FindControlProc proc, void* data, UINT flags) override;
  bool PaintLayers(Canvas& dc, const RECT& area, CControlUI* stop) override;
  // Moves a child's place; the next layout puts it there.
  void Replace(CControlUI* child, RECT place);

 private:
  std::vector<std::pair<CControlUI*, RECT>> children_;
};

struct Notification {
  std::wstring type;
  CControlUI* sender = nullptr;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::wstring virtualWnd;
};

class NotifyRecorder : public INotifyUI {
 public:
  void ReceiveNotification(UINotify& notify) override;
  std::vector<std::wstring> Types() const;
  std::vector<Notification> notes;
};

// A 300 × 200 active window whose manager reports its notifications to notes_.
class ManagerTest : public ManagedWindowTest {
 protected:
  ManagerTest() : ManagedWindowTest(SIZE{300, 200}) {}
  void SetUp() override;

  NotifyRecorder notes_;
};

}  // namespace Nimbo::testing
