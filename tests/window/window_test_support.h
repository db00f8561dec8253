// Shared helpers of the paint manager tests: a headless window whose procedure hands
// every message to a paint manager, a small box that holds controls at given places,
// and recorders of events and notifications.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ui/engine/control.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/window_api.h"

namespace Nimbo {

inline void PrintTo(const RECT& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
inline void PrintTo(const POINT& p, std::ostream* out) {
  *out << "(" << p.x << ", " << p.y << ")";
}

}  // namespace Nimbo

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

// A 300 × 200 headless window at the screen origin (client and screen coordinates are
// the same) with a paint manager attached; the manager has no root until given one.
class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Attaches the root and paints once: the layout pass runs, "windowinit" is sent.
  void AttachAndPaint(CControlUI* root);
  // Paints what awaits painting and runs the queue.
  void PaintNow();
  int Dispatch() { return backend_->DispatchPending(); }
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
  NotifyRecorder notes_;

 private:
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static ManagerTest* current_;
};

}  // namespace Nimbo::testing
