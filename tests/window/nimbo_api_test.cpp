// An outside user of the framework: only the umbrella header, a headless window, a
// paint manager and a plain control as root, through the public shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/nimbo.h"

namespace {

using namespace Nimbo;

// Lets the free window procedure reach the test's manager. It is null outside the test, and
// messages then go straight to DefWindowProcW.
CPaintManagerUI* g_manager = nullptr;

LRESULT WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // A true answer means the manager took the message and filled result.
  if (g_manager && g_manager->HandleWindowMessage(message, wParam, lParam, result)) return result;
  return DefWindowProcW(window, message, wParam, lParam);
}

class Receiver : public INotifyUI {
 public:
  // Three parallel vectors, one entry per notification, so the checks compare type, sender and
  // wParam by index.
  void ReceiveNotification(UINotify& notify) override {
    seen.push_back(std::wstring(notify.type.Data()));
    senders.push_back(notify.sender);
    wParams.push_back(notify.wParam);
  }
  std::vector<std::wstring> seen;
  std::vector<CControlUI*> senders;
  std::vector<WPARAM> wParams;
};

TEST(NimboApi, AManagedWindowLaysOutPaintsNamesAndTimesItsRoot) {
  HeadlessBackend& backend = HeadlessBackend::Install();
  WNDCLASSW windowClass;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.lpszClassName = L"NimboApiWindow";
  ASSERT_NE(RegisterClassW(&windowClass), 0);
  CPaintManagerUI manager;
  g_manager = &manager;
  HWND window = CreateWindowExW(0, L"NimboApiWindow", L"api", WS_POPUP | WS_VISIBLE, 40, 30, 320,
                                240, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(manager.AttachWindow(window));
  Receiver receiver;
  ASSERT_TRUE(manager.AddNotificationReceiver(&receiver));

  auto* root = new CControlUI;
  root->SetAttribute(L"name", L"root");
  root->SetAttribute(L"bkcolor", L"#FF3366CC");
  ASSERT_TRUE(manager.AttachRoot(root));
  // UpdateWindow and the backend's queue together lay out and paint the root and deliver
  // "windowinit", which every check below relies on.
  UpdateWindow(window);
  backend.DispatchPending();

  const RECT pos = root->GetPos();
  RECT client;
  GetClientRect(window, &client);
  // A root without a size of its own is expected to fill the client area.
  EXPECT_EQ(pos, client);
  // The centre pixel must hold the same 32-bit value as the bkcolor attribute.
  EXPECT_EQ(backend.PixelAt(window, 160, 120), 0xFF3366CCu);
  ASSERT_FALSE(receiver.seen.empty());
  EXPECT_EQ(receiver.seen.front(), L"windowinit");
  EXPECT_EQ(manager.ControlByName(L"root"), root);
  EXPECT_EQ(manager.Root(), root);
  EXPECT_EQ(manager.ControlAtPoint(POINT{5, 5}), root);

  receiver.seen.clear();
  receiver.senders.clear();
  receiver.wParams.clear();
  ASSERT_TRUE(manager.StartTimer(root, 9, 30));
  // Advancing the headless clock by exactly the 30 ms interval makes the timer due. The dispatch
  // then gives one "timer" notification whose wParam is the id 9.
  backend.AdvanceClock(30);
  backend.DispatchPending();
  ASSERT_EQ(receiver.seen, (std::vector<std::wstring>{L"timer"}));
  EXPECT_EQ(receiver.senders.front(), root);
  EXPECT_EQ(receiver.wParams.front(), 9u);

  DestroyWindow(window);
  // The manager is a local of this test, so the global must not keep pointing at it afterwards.
  g_manager = nullptr;
}

}  // namespace
