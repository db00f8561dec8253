// The window base on the headless backend: skin loading and its hooks, the borderless
// frame's hit testing, the maximised size from the monitor, the window buttons, the
// routing of notifications by name, the modal loop and the binding of objects to
// native windows.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/paint_manager_test_support.h"
#include "ui/engine/control.h"
#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/window_api.h"
#include "ui/window/window_impl_base.h"

namespace Nimbo {
namespace {

// A control that is no label or layout: the caption does not drag the window over it.
class Knob : public CControlUI {
 public:
  const UIChar* ClassName() const override { return L"KnobUI"; }
};

// A 400 × 300 client area: a title row of 30 pixels (text 0..340, "maxbtn" 340..370,
// hidden "restorebtn", "closebtn" 370..400) over a body.
constexpr const UIChar* kSkin =
    L"<Window size=\"400,300\" caption=\"0,0,0,30\" sizebox=\"4,4,4,4\" roundcorner=\"8,8\""
    L" mininfo=\"200,150\" maxinfo=\"0,900\">"
    L"  <VerticalLayout name=\"root\">"
    L"    <HorizontalLayout name=\"title\" height=\"30\">"
    L"      <Control name=\"titletext\"/>"
    L"      <Knob name=\"maxbtn\" width=\"30\"/>"
    L"      <Knob name=\"restorebtn\" width=\"30\" visible=\"false\"/>"
    L"      <Knob name=\"closebtn\" width=\"30\"/>"
    L"    </HorizontalLayout>"
    L"    <Control name=\"body\"/>"
    L"  </VerticalLayout>"
    L"</Window>";

// A message id above WM_APP, used by these tests to probe procedures and the modal loop.
constexpr UINT kProbeMessage = WM_APP + 40;

class SkinWindow : public WindowImplBase {
 public:
  // The text SkinFile returns: by default the markup above, while the death test passes a file
  // name that does not exist.
  explicit SkinWindow(std::wstring skin = kSkin) : skin_(std::move(skin)) {}

  const UIChar* WindowClassName() const override { return L"NimboSkinTestWindow"; }
  CUIString SkinFile() override { return CUIString(skin_.c_str()); }
  void AfterSkinLoaded() override { ++skinLoads; }
  // Answers a Knob for the tag "Knob" and null for every other name.
  CControlUI* CreateCustomControl(const UIChar* name) override {
    return std::wcscmp(name, L"Knob") == 0 ? new Knob : nullptr;
  }
  void AfterLastMessage(HWND window) override {
    // Runs the base hook first and then counts, so lastMessages tells how often the final message
    // arrived.
    WindowImplBase::AfterLastMessage(window);
    ++lastMessages;
  }
  // Records whether the owner is enabled while the probe message is handled.
  LRESULT HandleOtherMessage(UINT message, WPARAM, LPARAM, bool& handled) override {
    // Only the probe is marked handled; every other message is left for the base class.
    handled = message == kProbeMessage;
    // GW_OWNER yields the owner; the recorded flag tells whether it was enabled when the probe
    // arrived.
    if (handled) ownerEnabled.push_back(IsWindowEnabled(GetWindow(window_, GW_OWNER)) != 0);
    return 0;
  }

  int skinLoads = 0;
  int lastMessages = 0;
  std::vector<bool> ownerEnabled;

 private:
  std::wstring skin_;
};

class WindowBaseTest : public ::testing::Test {
 protected:
  void SetUp() override { backend_ = &HeadlessBackend::Install(); }
  void TearDown() override {
    // Only windows still alive are destroyed; windows a test already closed have no valid handle.
    for (auto& window : windows_) {
      if (IsWindow(window->Handle())) DestroyWindow(window->Handle());
    }
    // Runs the messages that the destruction queued, before the next test starts.
    backend_->DispatchPending();
  }

  // A visible window at (100, 100), laid out.
  SkinWindow& Open(std::wstring skin = kSkin, HWND owner = nullptr,
                   RECT place = {100, 100, 500, 400}) {
    // The fixture owns every window it opens, so references returned by Open stay valid until
    // TearDown.
    windows_.push_back(std::make_unique<SkinWindow>(std::move(skin)));
    SkinWindow& window = *windows_.back();
    // WS_CAPTION is passed on purpose: the first test checks that creation removes it.
    EXPECT_NE(window.Create(owner, L"skin", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, place), nullptr);
    backend_->DispatchPending();
    return window;
  }
  LRESULT HitTest(SkinWindow& window, int x, int y) {
    // WM_NCHITTEST carries a screen point packed into lParam, so the client coordinates are
    // converted first.
    const POINT screen = HeadlessBackend::ScreenPoint(window.Handle(), x, y);
    return SendMessageW(window.Handle(), WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  }

  HeadlessBackend* backend_ = nullptr;
  std::vector<std::unique_ptr<SkinWindow>> windows_;
};

TEST_F(WindowBaseTest, CreationBuildsTheSkinAndDropsTheCaptionStyle) {
  SkinWindow& window = Open();
  EXPECT_EQ(window.skinLoads, 1);
  ASSERT_NE(window.Manager().Root(), nullptr);
  EXPECT_NE(window.Manager().ControlByName(L"closebtn"), nullptr);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window.Handle(), GWL_STYLE));
  // Whatever style was passed to Create, the style read back must have lost WS_CAPTION and gained
  // both clip flags.
  EXPECT_EQ(style & WS_CAPTION, 0u);
  EXPECT_EQ(style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN), WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  EXPECT_EQ(window.Manager().PaintWindow(), window.Handle());

  // The class is registered once; a second window of it is created all the same.
  SkinWindow& second = Open();
  EXPECT_NE(second.Handle(), nullptr);
  EXPECT_NE(second.Handle(), window.Handle());
}

TEST_F(WindowBaseTest, HitTestingFollowsTheSizeBoxAndTheCaption) {
  SkinWindow& window = Open();
  struct Case {
    int x, y;
    LRESULT expected;
  };
  // With sizebox 4, a point is an edge when it is fewer than 4 pixels from a side. So x = 2 and x
  // = 397 (400 − 397 = 3) are edges, while x = 4 and x = 396 are client. The caption covers y = 0
  // to 29, so y = 30 is already client.
  const Case cases[] = {
      {2, 2, HTTOPLEFT},   {200, 3, HTTOP},        {398, 2, HTTOPRIGHT}, {2, 150, HTLEFT},
      {397, 150, HTRIGHT}, {2, 298, HTBOTTOMLEFT}, {200, 297, HTBOTTOM}, {398, 298, HTBOTTOMRIGHT},
      {50, 4, HTCAPTION},   // just below the size box, over the title text
      {50, 29, HTCAPTION},  // the last row of the caption
      {50, 30, HTCLIENT},   // below the caption
      {355, 15, HTCLIENT},  // over a button-like control
      {385, 15, HTCLIENT}, {4, 150, HTCLIENT},     {396, 150, HTCLIENT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitTest(window, c.x, c.y), c.expected) << "at " << c.x << ", " << c.y;
  }
}

TEST_F(WindowBaseTest, MaximisingIgnoresTheSizeBoxAndSwapsTheWindowButtons) {
  SkinWindow& window = Open();
  CPaintManagerUI& manager = window.Manager();
  SendMessageW(window.Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  // Running the queue lets any posted follow-up of the size change land before the button and
  // hit-test checks.
  backend_->DispatchPending();
  ASSERT_TRUE(IsZoomed(window.Handle()));
  EXPECT_FALSE(manager.ControlByName(L"maxbtn")->IsVisible());
  EXPECT_TRUE(manager.ControlByName(L"restorebtn")->IsVisible());
  // Once maximised, the size box no longer applies: corner (2, 2) falls on the caption and the
  // left edge on the client.
  EXPECT_EQ(HitTest(window, 2, 2), HTCAPTION);
  EXPECT_EQ(HitTest(window, 2, 150), HTCLIENT);

  SendMessageW(window.Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  backend_->DispatchPending();
  EXPECT_FALSE(IsZoomed(window.Handle()));
  EXPECT_TRUE(manager.ControlByName(L"maxbtn")->IsVisible());
  EXPECT_FALSE(manager.ControlByName(L"restorebtn")->IsVisible());
  EXPECT_EQ(HitTest(window, 2, 2), HTTOPLEFT);
}

TEST_F(WindowBaseTest, ACaptionBottomOfMinusOneReachesTheBottomOfTheClientArea) {
  std::wstring skin = kSkin;
  // "0,0,0,30" is eight characters, so only the caption attribute is rewritten, now with a bottom
  // of −1.
  skin.replace(skin.find(L"0,0,0,30"), 8, L"0,0,0,-1");
  SkinWindow& window = Open(skin);
  // With that bottom, points far below the title row, down to y = 295 of 300, still count as
  // caption.
  EXPECT_EQ(HitTest(window, 50, 200), HTCAPTION);
  EXPECT_EQ(HitTest(window, 50, 295), HTCAPTION);
}

TEST_F(WindowBaseTest, MinMaxInfoComesFromTheMonitorWorkArea) {
  // The second monitor's work area is 1280 × 994, that is 3200 − 1920 wide and 1024 − 30 high.
  backend_->SetMonitors({{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}, true},
                         {RECT{1920, 0, 3200, 1024}, RECT{1920, 30, 3200, 1024}, false}});
  SkinWindow& window = Open();
  MINMAXINFO info;
  SendMessageW(window.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMaxPosition, (POINT{0, 0}));
  EXPECT_EQ(info.ptMaxSize, (POINT{1920, 1040}));
  // 1920 comes from the work area because maxinfo gives a width of 0; 900 is maxinfo's height as
  // given.
  EXPECT_EQ(info.ptMaxTrackSize, (POINT{1920, 900}));  // "maxinfo" 0 wide: the work area's
  EXPECT_EQ(info.ptMinTrackSize, (POINT{200, 150}));

  // On the second monitor the work area counts from that monitor's corner.
  MoveWindow(window.Handle(), 2000, 100, 400, 300, TRUE);
  SendMessageW(window.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMaxPosition, (POINT{0, 0}));
  EXPECT_EQ(info.ptMaxSize, (POINT{1280, 994}));

  // Maximised there, the window fills that work area.
  SendMessageW(window.Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  RECT maximised;
  GetWindowRect(window.Handle(), &maximised);
  EXPECT_EQ(maximised.right - maximised.left, 1280);
  EXPECT_EQ(maximised.bottom - maximised.top, 994);
}

TEST_F(WindowBaseTest, SizingGivesTheWindowARoundCornerRegion) {
  SkinWindow& window = Open();
  // The region has to exist beforehand, because GetWindowRgn copies into the handle it is given.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(window.Handle(), region), ERROR);
  RECT box;
  GetRgnBox(region, &box);
  // The box is one pixel wider and taller than 400 × 300. Corner (0, 0) lies outside the rounding,
  // while (4, 4) and the middle of the top edge lie inside.
  EXPECT_EQ(box, (RECT{0, 0, 401, 301}));
  EXPECT_FALSE(PtInRegion(region, 0, 0));
  EXPECT_TRUE(PtInRegion(region, 4, 4));
  EXPECT_TRUE(PtInRegion(region, 200, 0));
  DeleteObject(region);
}

TEST_F(WindowBaseTest, TheCloseButtonClosesAndTheWindowLetsGoOfItsManager) {
  SkinWindow& window = Open();
  const HWND handle = window.Handle();
  window.Manager().SendNotification(window.Manager().ControlByName(L"closebtn"), L"click");
  EXPECT_TRUE(IsWindow(handle));  // Close posts WM_CLOSE
  // WM_CLOSE is handled only when the queue runs. The object then clears its handle, and its
  // last-message hook has run once.
  backend_->DispatchPending();
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(window.Handle(), nullptr);
  EXPECT_EQ(window.lastMessages, 1);
}

TEST_F(WindowBaseTest, SystemCloseSendsCloseAndMinimiseButtonMinimises) {
  SkinWindow& window = Open();
  // A click on maxbtn maximises at once, without running the queue.
  window.Manager().SendNotification(window.Manager().ControlByName(L"maxbtn"), L"click");
  EXPECT_TRUE(IsZoomed(window.Handle()));
  SendMessageW(window.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(window.Handle()));
  const HWND handle = window.Handle();
  // SC_CLOSE answers 0 and destroys the window within this same SendMessageW.
  EXPECT_EQ(SendMessageW(handle, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
  EXPECT_FALSE(IsWindow(handle));
}

TEST_F(WindowBaseTest, ReturnAndEscapeGetTheDefaultKeyResultButAreStillDispatched) {
  SkinWindow& window = Open();
  struct Case {
    UINT message;
    WPARAM key;
    LRESULT expected;
  };
  // Only a key-down of Escape answers 1; Return, other keys and key-ups answer 0.
  const Case cases[] = {{WM_KEYDOWN, VK_ESCAPE, 1},
                        {WM_KEYDOWN, VK_RETURN, 0},
                        {WM_KEYDOWN, 'A', 0},
                        {WM_KEYUP, VK_ESCAPE, 0}};
  for (const Case& c : cases) {
    bool handled = false;
    EXPECT_EQ(window.FilterMessage(c.message, c.key, 0, handled), c.expected) << c.key;
    // handled stays false in every case, so the key still reaches the rest of message processing.
    EXPECT_FALSE(handled);
  }
}

// ---- Notification routing -------------------------------------------------------------

class SubPump : public CNotifyPump {
 public:
  const NotifyMessageTable* MessageTable() const override {
    static const NotifyMapEntry entries[] = {NotifyEntry<&SubPump::OnClick>(L"click", L""),
                                             NotifyTableEnd()};
    // Chains to the base pump's table. The static locals give the table one address for the whole
    // program.
    static const NotifyMessageTable table{CNotifyPump::MessageTable(), entries};
    return &table;
  }
  void OnClick(UINotify& notify) { heard.push_back(notify.sender->GetName().Data()); }
  std::vector<std::wstring> heard;
};

class RoutedWindow : public SkinWindow {
 public:
  const NotifyMessageTable* MessageTable() const override {
    static const NotifyMapEntry entries[] = {NotifyEntry<&RoutedWindow::OnAnyClick>(L"click", L""),
                                             NotifyEntry<&RoutedWindow::OnOk>(L"click", L"okbtn"),
                                             NotifyEntry<&RoutedWindow::OnItem>(L"itemselect", L""),
                                             NotifyTableEnd()};
    // Entries not found here are looked up next in WindowImplBase's table.
    static const NotifyMessageTable table{WindowImplBase::MessageTable(), entries};
    return &table;
  }
  void OnOk(UINotify&) { calls.push_back(L"ok"); }
  void OnAnyClick(UINotify& notify) {
    calls.push_back(L"any:" + std::wstring(notify.sender->GetName().Data()));
  }
  // The test expects this form of handler to get the notify's wParam and lParam, here 4 and 9.
  void OnItem(WPARAM wParam, LPARAM lParam) {
    calls.push_back(L"item:" + std::to_wstring(wParam) + L"," + std::to_wstring(lParam));
  }
  std::vector<std::wstring> calls;
};

TEST(NotifyPumpTest, EntriesForTheSenderWinOverEntriesForAnyControl) {
  CControlUI ok, other, close;
  ok.SetName(L"okbtn");
  other.SetName(L"other");
  close.SetName(L"closebtn");
  RoutedWindow window;
  struct Case {
    const UIChar* type;
    CControlUI* sender;
    bool taken;
    const UIChar* call;
  };
  // The "okbtn" entry wins over the catch-all even though it is listed later. A click from
  // closebtn meets this class's catch-all before any entry of the base table.
  const Case cases[] = {
      {L"click", &ok, true, L"ok"},
      {L"click", &other, true, L"any:other"},
      {L"click", &close, true, L"any:closebtn"},  // the class's own table comes first
      {L"itemselect", &other, true, L"item:4,9"},
      {L"Click", &ok, false, nullptr},  // names compare exactly
      {L"selectchanged", &ok, false, nullptr},
  };
  for (const Case& c : cases) {
    window.calls.clear();
    UINotify notify;
    notify.type = c.type;
    notify.sender = c.sender;
    notify.wParam = 4;
    notify.lParam = 9;
    // The return tells whether any entry took the notification.
    EXPECT_EQ(window.DispatchToTables(notify), c.taken) << c.type;
    if (c.call) {
      EXPECT_EQ(window.calls, std::vector<std::wstring>{c.call}) << c.type;
    } else {
      EXPECT_TRUE(window.calls.empty()) << c.type;
    }
  }
}

TEST(NotifyPumpTest, AVirtualWindowNameGoesToItsSubPumpOnly) {
  CControlUI button;
  button.SetName(L"paneitem");
  RoutedWindow window;
  SubPump pane;
  ASSERT_TRUE(window.AddVirtualWnd(L"Pane", &pane));
  // Adding the same name a second time is refused.
  EXPECT_FALSE(window.AddVirtualWnd(L"Pane", &pane));

  UINotify notify;
  notify.type = L"click";
  notify.sender = &button;
  // The name was registered as "Pane" and is addressed as "pane": the lookup ignores case.
  notify.virtualWnd = L"pane";
  window.ReceiveNotification(notify);
  EXPECT_EQ(pane.heard, std::vector<std::wstring>{L"paneitem"});
  EXPECT_TRUE(window.calls.empty());

  notify.virtualWnd = L"";
  // With no virtual window name, the window's own tables take the click.
  window.ReceiveNotification(notify);
  EXPECT_EQ(window.calls, std::vector<std::wstring>{L"any:paneitem"});
  EXPECT_TRUE(window.RemoveVirtualWnd(L"Pane"));
}

// ---- Modal loop and centring ----------------------------------------------------------

TEST_F(WindowBaseTest, TheModalLoopEndsWithTheCloseResultAndEnablesTheOwnerAgain) {
  SkinWindow& owner = Open();
  SkinWindow& dialog = Open(kSkin, owner.Handle(), RECT{150, 150, 550, 450});
  PostMessageW(dialog.Handle(), kProbeMessage, 0, 0);
  // Posted after the probe, WM_CLOSE ends the loop only once the probe was handled with the owner
  // disabled. Its wParam 7 becomes the result.
  PostMessageW(dialog.Handle(), WM_CLOSE, 7, 0);
  EXPECT_EQ(dialog.ShowModal(), 7u);
  EXPECT_EQ(dialog.ownerEnabled, std::vector<bool>{false});
  // When the loop ends the dialog is destroyed, and the owner is enabled again and holds the
  // focus.
  EXPECT_EQ(dialog.Handle(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
  EXPECT_EQ(GetFocus(), owner.Handle());
}

TEST_F(WindowBaseTest, AQuitInsideTheModalLoopEndsItAndIsPostedAgain) {
  SkinWindow& owner = Open();
  SkinWindow& dialog = Open(kSkin, owner.Handle(), RECT{150, 150, 550, 450});
  // The quit is already queued when the loop starts, so the loop ends at once with 0 and leaves
  // the dialog alive.
  PostQuitMessage(3);
  EXPECT_EQ(dialog.ShowModal(), 0u);
  EXPECT_TRUE(IsWindow(dialog.Handle()));
  EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
  // The outer loop sees the quit too.
  MSG message;
  bool quit = false;
  // Draining the queue must find WM_QUIT again, with its code 3.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quit = true;
      EXPECT_EQ(message.wParam, 3u);
    }
  }
  EXPECT_TRUE(quit);
}

TEST_F(WindowBaseTest, CentringKeepsTheWindowInsideTheWorkArea) {
  struct Case {
    RECT owner;  // empty: no owner
    RECT window;
    POINT expected;
  };
  // The corners fit a 1920 × 1040 work area. (1920 − 400) / 2 = 760 and (1040 − 300) / 2 = 370. A
  // 200 × 100 window on the owner's centre (300, 250) starts at (200, 200). A start of (−150,
  // −100) is pushed to (0, 0). A start of (1650, 800) is pushed back to (1520, 740).
  const Case cases[] = {
      {RECT{}, RECT{0, 0, 400, 300}, POINT{760, 370}},
      {RECT{100, 100, 500, 400}, RECT{0, 0, 200, 100}, POINT{200, 200}},
      {RECT{0, 0, 100, 100}, RECT{0, 0, 400, 300}, POINT{0, 0}},
      {RECT{1800, 900, 1900, 1000}, RECT{0, 0, 400, 300}, POINT{1520, 740}},
      {RECT{}, RECT{0, 0, 2500, 1200}, POINT{0, 0}},  // larger than the work area
  };
  // Without a size in the skin the windows keep the sizes they are created with.
  std::wstring skin = kSkin;
  // size="400,300" with its trailing space is 15 characters long.
  skin.erase(skin.find(L"size=\"400,300\" "), 15);
  for (const Case& c : cases) {
    HWND owner = nullptr;
    // An empty RECT means no owner, so the window is centred on the work area alone.
    if (!IsRectEmpty(&c.owner)) owner = Open(skin, nullptr, c.owner).Handle();
    SkinWindow& window = Open(skin, owner, c.window);
    window.CenterWindow();
    RECT placed;
    GetWindowRect(window.Handle(), &placed);
    EXPECT_EQ((POINT{placed.left, placed.top}), c.expected);
    EXPECT_EQ(placed.right - placed.left, c.window.right - c.window.left);
  }
}

TEST_F(WindowBaseTest, ShowWindowHidesShowsAndShowsWithoutActivation) {
  SkinWindow& other = Open();
  SkinWindow& window = Open();
  window.ShowWindow(false);
  EXPECT_FALSE(IsWindowVisible(window.Handle()));
  // Making the other window active lets the next call show that showing without activation leaves
  // that window active.
  SetActiveWindow(other.Handle());
  window.ShowWindow(true, false);
  EXPECT_TRUE(IsWindowVisible(window.Handle()));
  EXPECT_EQ(GetActiveWindow(), other.Handle());
  window.ShowWindow(true, true);
  EXPECT_EQ(GetActiveWindow(), window.Handle());
}

// ---- Binding objects to native windows ------------------------------------------------

class EditSuperclass : public CWindowWnd {
 public:
  const UIChar* WindowClassName() const override { return L"NimboTestEditSuperclass"; }
  const UIChar* SuperclassName() const override { return L"Edit"; }
  LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SETTEXT) ++textsSet;
    // Passing the message on lets the Edit procedure store the text; the override only counts it.
    return CWindowWnd::ProcessMessage(message, wParam, lParam);
  }
  int textsSet = 0;
};

TEST_F(WindowBaseTest, ASuperclassRunsTheBaseClassProcedureBehindItsOwn) {
  SkinWindow& host = Open();
  EditSuperclass edit;
  ASSERT_NE(edit.Create(host.Handle(), L"", WS_CHILD | WS_VISIBLE, 0, 10, 40, 200, 24), nullptr);
  // The "WndX" property of the native window holds the object's address.
  EXPECT_EQ(GetPropW(edit.Handle(), L"WndX"), &edit);
  SetWindowTextW(edit.Handle(), L"连衣裙");
  wchar_t text[16] = {};
  GetWindowTextW(edit.Handle(), text, 16);
  EXPECT_STREQ(text, L"连衣裙");
  EXPECT_EQ(edit.textsSet, 1);
  const HWND handle = edit.Handle();
  DestroyWindow(handle);
  // Destroying the native window clears the object's handle.
  EXPECT_EQ(edit.Handle(), nullptr);
}

class MessageCounter : public CWindowWnd {
 public:
  const UIChar* WindowClassName() const override { return L"NimboTestCounter"; }
  LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kProbeMessage) ++probes;
    return CWindowWnd::ProcessMessage(message, wParam, lParam);
  }
  int probes = 0;
};

LRESULT PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return message == kProbeMessage ? 5 : DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(WindowBaseTest, SubclassingHooksAWindowUntilUnsubclassed) {
  WNDCLASSW plain;
  plain.lpfnWndProc = PlainProcedure;
  plain.lpszClassName = L"NimboTestPlain";
  RegisterClassW(&plain);
  const HWND window = CreateWindowExW(0, L"NimboTestPlain", L"", WS_POPUP, 0, 0, 50, 50, nullptr,
                                      nullptr, nullptr, nullptr);
  MessageCounter counter;
  ASSERT_EQ(counter.Subclass(window), window);
  // The answer 5 comes from the replaced procedure, reached through CWindowWnd::ProcessMessage,
  // while the override counts the probe.
  EXPECT_EQ(SendMessageW(window, kProbeMessage, 0, 0), 5);  // the replaced procedure answers
  EXPECT_EQ(counter.probes, 1);
  counter.Unsubclass();
  // After Unsubclass the original procedure is back, so the next probe bypasses the counter.
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWL_WNDPROC)), &PlainProcedure);
  EXPECT_EQ(SendMessageW(window, kProbeMessage, 0, 0), 5);
  EXPECT_EQ(counter.probes, 1);
  DestroyWindow(window);
}

// ---- A skin that cannot be built -------------------------------------------------------

TEST(WindowBaseDeathTest, ASkinThatCannotBeBuiltEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The empty pattern accepts any output; only exit code 1 matters.
  EXPECT_EXIT(
      {
        HeadlessBackend::Install();
        SkinWindow window(L"no-such-skin.xml");
        window.Create(nullptr, L"skin", WS_POPUP, 0, 0, 0, 100, 100);
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace Nimbo
