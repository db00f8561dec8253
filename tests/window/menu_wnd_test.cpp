// Popup menus over a managed headless window: opening at a point inside the work area,
// choosing by click and by keys, submenus on hover, the ways menus close, and a golden
// picture of a menu with its submenu open.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "tests/render/golden_picture.h"
#include "tests/support/managed_window.h"
#include "tests/support/notice_recorder.h"
#include "ui/base/canvas.h"
#include "ui/base/win_constants.h"
#include "ui/controls/menu.h"
#include "ui/platform/window_api.h"
#include "ui/window/menu_wnd.h"

namespace Nimbo::testing {
namespace {

// Five top-level elements, the unnamed-text line among them; "recent" holds a two-element submenu
// and "wrap" is a check item that starts checked.
constexpr const UIChar* kMenu =
    L"<Window><Menu name=\"menu\">"
    L"<MenuElement name=\"open\" text=\"Open\"/>"
    L"<MenuElement name=\"recent\" text=\"Recent files\">"
    L"<MenuElement name=\"a\" text=\"a.txt\"/><MenuElement name=\"b\" text=\"b.txt\"/>"
    L"</MenuElement>"
    L"<MenuElement name=\"line\" linetype=\"true\"/>"
    L"<MenuElement name=\"wrap\" text=\"Word wrap\" checkitem=\"true\" ischeck=\"true\"/>"
    L"<MenuElement name=\"quit\" text=\"Quit\"/>"
    L"</Menu></Window>";

// Checked state carried by "itemactivate" (lParam), as the owner hears it.
class ActivationRecorder : public INotifyUI {
 public:
  void ReceiveNotification(UINotify& notify) override {
    // Only the lParam of each itemactivate is kept, in order.
    if (notify.type == L"itemactivate") checkStates.push_back(notify.lParam);
  }
  std::vector<LPARAM> checkStates;
};

// The menu opens at (50, 50) of a 300 × 200 window at the screen origin: inside its
// 1-pixel border and 2-pixel top inset, elements are 26 high (the line 7), so "Open"
// spans y 52–78, "Recent files" 78–104, the line 104–111, "Word wrap" 111–137 and "Quit"
// 137–163.
class MenuWindow : public ManagedWindowTest {
 protected:
  MenuWindow() : ManagedWindowTest(SIZE{300, 200}) {}

  void SetUp() override {
    ManagedWindowTest::SetUp();
    auto* root = new CControlUI;
    root->SetBkColor(0xFFF0F0F0);
    // Both receivers are added before the first paint, and the notices it causes are then cleared,
    // so a test sees only what comes from the menu.
    manager_->AddNotificationReceiver(&recorder_);
    manager_->AddNotificationReceiver(&activations_);
    AttachAndPaint(root);
    recorder_.notices.clear();
  }
  void OpenAt(POINT point) {
    // Open returns null for markup with no menu, so the assertion stops a test before the handle
    // is read.
    menu_ = CMenuWnd::Open(kMenu, point, *manager_);
    ASSERT_NE(menu_, nullptr);
    // Kept apart from menu_ so that Open() can still ask IsWindow once the menu window has been
    // destroyed.
    handle_ = menu_->Handle();
    Dispatch();
  }
  // Screen bounds as the backend records them; the optional from Window is read without a check,
  // so the window must exist.
  RECT Bounds(HWND window) const { return backend_->Window(window)->bounds; }
  bool Open() const { return IsWindow(handle_); }
  void Key(int key) {
    backend_->KeyPress(key);
    Dispatch();
  }

  NoticeRecorder recorder_;
  ActivationRecorder activations_;
  CMenuWnd* menu_ = nullptr;
  HWND handle_ = nullptr;
};

TEST_F(MenuWindow, OpensAtThePointAsATopLevelOfItsClass) {
  OpenAt(POINT{50, 50});
  wchar_t className[64] = {};
  GetClassNameW(handle_, className, 64);
  EXPECT_STREQ(className, L"NimboMenuWnd");
  const auto state = backend_->Window(handle_);
  ASSERT_TRUE(state.has_value());
  EXPECT_TRUE(state->visible);
  EXPECT_EQ(state->owner, window_);
  EXPECT_EQ(state->bounds.left, 50);
  EXPECT_EQ(state->bounds.top, 50);
  // 50 + 115 = 165: the last element ends at 163, and the frame below it makes up the rest.
  EXPECT_EQ(state->bounds.bottom - state->bounds.top, 115);
  // Only a lower bound, since the width follows the measured text.
  EXPECT_GT(state->bounds.right - state->bounds.left, 100);
  // Five: the line counts, and the submenu's two elements do not.
  EXPECT_EQ(menu_->Menu()->GetCount(), 5);
}

TEST_F(MenuWindow, StaysInsideTheWorkAreaNearEachEdge) {
  const RECT work{0, 0, 1920, 1040};
  // The corners, points close to the edges, a point near the bottom middle, and one off the
  // screen; at (1919, 1039) the menu has to move left and up to fit.
  const POINT points[] = {{0, 0}, {1910, 10}, {10, 1035}, {1919, 1039}, {960, 1000}, {-50, -50}};
  for (const POINT& point : points) {
    SCOPED_TRACE(::testing::Message() << point.x << "," << point.y);
    OpenAt(point);
    const RECT bounds = Bounds(handle_);
    EXPECT_GE(bounds.left, work.left);
    EXPECT_GE(bounds.top, work.top);
    EXPECT_LE(bounds.right, work.right);
    EXPECT_LE(bounds.bottom, work.bottom);
    // Each point closes its menu before the next OpenAt, which overwrites menu_ and handle_.
    menu_->CloseAll();
    Dispatch();
    EXPECT_FALSE(Open());
  }
}

TEST_F(MenuWindow, ClickChoosesNotifiesTheOwnerAndCloses) {
  OpenAt(POINT{50, 50});
  // Inside "Open" (y 52–78); the third value in a notice follows the element's place in its menu,
  // the line counted: open 0, wrap 3, b 1.
  backend_->Click(POINT{80, 65});
  Dispatch();
  EXPECT_EQ(recorder_.OfType(L"itemactivate"),
            (std::vector<Notice>{{L"itemactivate", L"open", 0}}));
  EXPECT_FALSE(Open());
}

TEST_F(MenuWindow, CheckItemsToggleWhenChosen) {
  OpenAt(POINT{50, 50});
  // Inside "Word wrap" (y 111–137).
  backend_->Click(POINT{80, 124});
  Dispatch();
  EXPECT_EQ(recorder_.OfType(L"itemactivate"),
            (std::vector<Notice>{{L"itemactivate", L"wrap", 3}}));
  // "wrap" started checked, choosing it unchecks it, and the owner gets the new state, 0, in
  // lParam.
  EXPECT_EQ(activations_.checkStates, (std::vector<LPARAM>{0}));
}

TEST_F(MenuWindow, ClicksOnTheLineAndOnSubmenuParentsChooseNothing) {
  OpenAt(POINT{50, 50});
  // y 107 is on the line (104–111) and y 90 on "Recent files" (78–104): neither is chosen, the
  // menu stays open, and the parent's submenu opens.
  backend_->Click(POINT{80, 107});
  Dispatch();
  backend_->Click(POINT{80, 90});
  Dispatch();
  EXPECT_TRUE(recorder_.OfType(L"itemactivate").empty());
  EXPECT_TRUE(Open());
  EXPECT_NE(menu_->Submenu(), nullptr);
}

TEST_F(MenuWindow, SubmenuOpensOnHoverBesideItsElementAndClosesOnAnother) {
  OpenAt(POINT{50, 50});
  backend_->MouseMove(POINT{80, 90});
  Dispatch();
  CMenuWnd* submenu = menu_->Submenu();
  ASSERT_NE(submenu, nullptr);
  HWND subHandle = submenu->Handle();
  const RECT menuBounds = Bounds(handle_);
  const RECT subBounds = Bounds(subHandle);
  // The submenu overlaps the parent's right edge by one pixel and its top lines up with "Recent
  // files", which starts at y 78.
  EXPECT_EQ(subBounds.left, menuBounds.right - 1);
  EXPECT_EQ(subBounds.top, 78);
  EXPECT_EQ(submenu->Menu()->GetCount(), 2);
  // The submenu's owner is the parent menu and not the window, which links the levels into a
  // chain.
  EXPECT_EQ(backend_->Window(subHandle)->owner, handle_);

  // Hovering "Open", another element, closes the submenu.
  backend_->MouseMove(POINT{80, 65});
  Dispatch();
  EXPECT_FALSE(IsWindow(subHandle));
  EXPECT_EQ(menu_->Submenu(), nullptr);

  // Open again and choose in the submenu: "b.txt" is its second element.
  backend_->MouseMove(POINT{80, 90});
  Dispatch();
  ASSERT_NE(menu_->Submenu(), nullptr);
  const RECT again = Bounds(menu_->Submenu()->Handle());
  // The pointer first goes into the submenu, over its first element, before the click.
  backend_->MouseMove(POINT{again.left + 20, 93});
  // Skips the submenu's top offset of 2 and its first 26-pixel element, then 13 more to reach the
  // middle of "b.txt".
  backend_->Click(POINT{again.left + 20, again.top + 2 + 26 + 13});
  Dispatch();
  EXPECT_EQ(recorder_.OfType(L"itemactivate"), (std::vector<Notice>{{L"itemactivate", L"b", 1}}));
  // Choosing in the submenu also closes the top menu.
  EXPECT_FALSE(Open());
}

TEST_F(MenuWindow, KeysNavigateOpenSubmenusAndChoose) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::vector<Notice> activated;
    bool stillOpen;
    bool submenuOpen;
  };
  // Down from no selection goes to "Open", and three Downs reach "wrap" past the line; End goes to
  // "Quit" and Up then to "wrap"; on "Recent files", Right opens the submenu, and the Down after
  // it in the longer case ends on "b".
  const Case cases[] = {
      {"down then enter", {VK_DOWN, VK_RETURN}, {{L"itemactivate", L"open", 0}}, false, false},
      {"down passes over the line",
       {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
       {{L"itemactivate", L"wrap", 3}},
       false,
       false},
      {"end and up", {VK_END, VK_UP, VK_RETURN}, {{L"itemactivate", L"wrap", 3}}, false, false},
      {"right opens the submenu", {VK_DOWN, VK_DOWN, VK_RIGHT}, {}, true, true},
      {"right, down, enter chooses in the submenu",
       {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN},
       {{L"itemactivate", L"b", 1}},
       false,
       false},
      {"left closes only the submenu", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT}, {}, true, false},
      {"escape closes one level", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE}, {}, true, false},
      {"escape twice closes all",
       {VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE},
       {},
       false,
       false},
  };
  // Each case starts with an empty recorder and a new menu, and a menu still open at its end is
  // closed so the next case does not open one over it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_.notices.clear();
    OpenAt(POINT{50, 50});
    for (int key : c.keys)
      Key(key);
    EXPECT_EQ(recorder_.OfType(L"itemactivate"), c.activated);
    EXPECT_EQ(Open(), c.stillOpen);
    if (Open()) {
      EXPECT_EQ(menu_->Submenu() != nullptr, c.submenuOpen);
      menu_->CloseAll();
      Dispatch();
    }
  }
}

TEST_F(MenuWindow, ClickOutsideOrLosingActivationClosesEveryLevel) {
  enum class Way { ClickOnOwner, Deactivated };
  // In both cases all levels close and nothing is activated.
  for (Way way : {Way::ClickOnOwner, Way::Deactivated}) {
    OpenAt(POINT{50, 50});
    backend_->MouseMove(POINT{80, 90});
    Dispatch();
    ASSERT_NE(menu_->Submenu(), nullptr);
    HWND subHandle = menu_->Submenu()->Handle();
    if (way == Way::ClickOnOwner) backend_->Click(At(280, 190));
    // Only the top menu is deactivated, yet its submenu also goes.
    if (way == Way::Deactivated) backend_->Deactivate(handle_);
    Dispatch();
    EXPECT_FALSE(Open());
    EXPECT_FALSE(IsWindow(subHandle));
    EXPECT_TRUE(recorder_.OfType(L"itemactivate").empty());
  }
}

TEST_F(MenuWindow, MenusGoWithTheirOwnerWindow) {
  OpenAt(POINT{50, 50});
  backend_->MouseMove(POINT{80, 90});
  Dispatch();
  ASSERT_NE(menu_->Submenu(), nullptr);
  HWND subHandle = menu_->Submenu()->Handle();
  // The menus are owned by the window and end with it.
  DestroyWindow(window_);
  Dispatch();
  EXPECT_FALSE(Open());
  EXPECT_FALSE(IsWindow(subHandle));
}

TEST_F(MenuWindow, MarkupWithoutAMenuOpensNothing) {
  // Markup with no Menu element, and markup that stops partway through, both open nothing.
  EXPECT_EQ(CMenuWnd::Open(L"<Window><Label text=\"x\"/></Window>", POINT{10, 10}, *manager_),
            nullptr);
  EXPECT_EQ(CMenuWnd::Open(L"<Window><Menu", POINT{10, 10}, *manager_), nullptr);
}

TEST_F(MenuWindow, GoldenMenuWithSubmenu) {
  OpenAt(POINT{20, 20});
  // On "Recent files": the menu opens at y 20, 30 higher than in the layout above, so the element
  // spans y 48–74.
  backend_->MouseMove(POINT{50, 60});
  Dispatch();
  ASSERT_NE(menu_->Submenu(), nullptr);
  CMenuWnd* submenu = menu_->Submenu();
  // Hovers the submenu's first element so that its highlight is in the picture.
  backend_->MouseMove(
      POINT{Bounds(submenu->Handle()).left + 20, Bounds(submenu->Handle()).top + 15});
  Dispatch();
  // Repaints all three windows so that each offscreen canvas is up to date before the layers are
  // combined.
  for (HWND window : {window_, handle_, submenu->Handle()}) {
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
  }
  Dispatch();
  auto screen = Canvas::CreateOffscreen(300, 200);
  // Laid down in order (owner, menu, submenu) so each later window covers the earlier ones; each
  // canvas goes at its screen bounds, and the 300 × 200 picture matches the owner, which sits at
  // the origin.
  const std::pair<const Canvas*, RECT> layers[] = {
      {manager_->OffscreenCanvas(), Bounds(window_)},
      {menu_->Manager().OffscreenCanvas(), Bounds(handle_)},
      {submenu->Manager().OffscreenCanvas(), Bounds(submenu->Handle())},
  };
  for (const auto& [canvas, bounds] : layers) {
    ASSERT_NE(canvas, nullptr);
    cairo_set_source_surface(screen->Cairo(), canvas->Surface(), bounds.left, bounds.top);
    cairo_paint(screen->Cairo());
  }
  EXPECT_TRUE(MatchesGolden(*screen, "menu_with_submenu"));
  // Closes both menus so that no windows are left open after the test.
  menu_->CloseAll();
  Dispatch();
}

}  // namespace
}  // namespace Nimbo::testing
