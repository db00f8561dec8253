// Popups on a real X desktop (the gtk backend under openbox): a combo box opened with a
// click whose item is picked with another, and a menu opened from a button whose element
// is picked the same way. Screenshots land in <build>/tests/window/screens/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/managed_desktop_window.h"
#include "ui/builder/skin_builder.h"
#include "ui/controls/combo.h"
#include "ui/engine/paint_manager.h"
#include "ui/window/menu_wnd.h"

namespace Nimbo::testing {
namespace {

// Three named elements with an unnamed line between the second and the third.
constexpr const UIChar* kMenu =
    L"<Window><Menu><MenuElement name=\"first\" text=\"First\"/>"
    L"<MenuElement name=\"second\" text=\"Second\"/><MenuElement linetype=\"true\"/>"
    L"<MenuElement name=\"third\" text=\"Third\"/></Menu></Window>";

// Opens the menu where the button was clicked and records what the window hears.
class Receiver : public INotifyUI {
 public:
  void ReceiveNotification(UINotify& notify) override {
    // A click on the menu button opens the menu there; notify.mouse is in the window's client
    // coordinates, so it is turned into a screen point before it is recorded and passed to Open.
    if (notify.type == L"click" && notify.sender->GetName() == L"menubtn") {
      POINT point = notify.mouse;
      ClientToScreen(manager->PaintWindow(), &point);
      menuAt = point;
      // Stays null until the button is clicked, which is why the menu test polls it.
      menu = CMenuWnd::Open(kMenu, point, *manager);
    } else if (notify.type == L"itemactivate" || notify.type == L"itemselect") {
      // Entries look like "itemselect:combo" or "itemactivate:second".
      seen.push_back(std::wstring(notify.type.Data()) + L":" + notify.sender->GetName().Data());
    }
  }
  CPaintManagerUI* manager = nullptr;
  CMenuWnd* menu = nullptr;
  POINT menuAt{0, 0};
  std::vector<std::wstring> seen;
};

// A 320 × 240 window at (100, 100): a combo at (120, 120)–(280, 148) with four items of
// 24 pixels, and below it a button at (120, 158)–(220, 186).
class DesktopPopupsTest : public ManagedDesktopTest {
 protected:
  void SetUp() override {
    ManagedDesktopTest::SetUp();
    // A skipped desktop or a failed base SetUp leaves nothing to build on.
    if (HasFatalFailure() || IsSkipped()) return;
    CreateManagedWindow(L"popups window", RECT{100, 100, 420, 340});
    if (HasFatalFailure()) return;
    CSkinBuilder builder;
    // With the 20-pixel inset the combo's client rectangle (20, 20)–(180, 48) lands at screen
    // (120, 120)–(280, 148); 10 pixels of child padding put the button at (120, 158)–(220, 186),
    // and the last control takes the space left over.
    CControlUI* root = builder.Build(
        L"<Window size=\"320,240\"><VerticalLayout bkcolor=\"#FFE8ECF0\" inset=\"20,20,20,20\" "
        L"childpadding=\"10\">"
        L"<Combo name=\"combo\" width=\"160\" height=\"28\" bkcolor=\"#FFFFFFFF\" "
        L"bordercolor=\"#FF8C96A0\" bordersize=\"1\" itemselectedbkcolor=\"#FF3875D7\" "
        L"itemselectedtextcolor=\"#FFFFFFFF\">"
        L"<ListLabelElement name=\"red\" height=\"24\" text=\"Red\"/>"
        L"<ListLabelElement name=\"green\" height=\"24\" text=\"Green\"/>"
        L"<ListLabelElement name=\"blue\" height=\"24\" text=\"Blue\"/>"
        L"<ListLabelElement name=\"grey\" height=\"24\" text=\"Grey\"/></Combo>"
        L"<Button name=\"menubtn\" width=\"100\" height=\"28\" text=\"Menu\" "
        L"bkcolor=\"#FFFFFFFF\" bordercolor=\"#FF8C96A0\" bordersize=\"1\"/>"
        L"<Control/></VerticalLayout></Window>",
        nullptr, nullptr, manager_.get());
    ASSERT_NE(root, nullptr);
    manager_->AttachRoot(root);
    receiver_.manager = manager_.get();
    // The receiver gets the manager first, because it reads manager as soon as a click on the
    // button comes in; it is also added before the window shows, so the first click is heard.
    manager_->AddNotificationReceiver(&receiver_);
    ShowWindow(window_, SW_SHOW);
    ActivateOnDesktop(WaitForVisible(L"popups window"));
    combo_ = static_cast<CComboUI*>(manager_->ControlByName(L"combo"));
    ASSERT_NE(combo_, nullptr);
  }
  void Screenshot(const std::string& name) {
    // Relative to the working directory, which the header gives as the build's tests/window
    // folder.
    const std::filesystem::path folder = std::filesystem::current_path() / "screens";
    std::filesystem::create_directories(folder);
    // The exit code of import is not checked, so a missing screenshot does not fail a test.
    Run({"import", "-window", "root", (folder / (name + ".png")).string()});
  }
  void Click(int x, int y) {
    ASSERT_EQ(
        Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}).exitCode,
        0);
  }

  Receiver receiver_;
  CComboUI* combo_ = nullptr;
};

TEST_F(DesktopPopupsTest, ComboOpensAndAClickPicksAnItem) {
  // The middle of the combo: x = (120 + 280) / 2 = 200, y = (120 + 148) / 2 = 134.
  Click(200, 134);
  ASSERT_TRUE(PumpUntil([&] { return combo_->IsDropped(); }));
  HWND popup = combo_->DropWindow()->Handle();
  RECT bounds;
  GetWindowRect(popup, &bounds);
  // The popup sits right under the combo, at its left edge and at its bottom, 148.
  EXPECT_EQ(bounds.left, 120);
  EXPECT_EQ(bounds.top, 148);
  // Gives the popup time to paint before the screenshot.
  PumpFor(500);
  Screenshot("combo_open");
  // "Blue", the third item, below the popup's 1-pixel border.
  Click(200, 148 + 1 + 48 + 12);
  ASSERT_TRUE(PumpUntil([&] { return !combo_->IsDropped(); }));
  // Index 2 is "Blue", counting from 0; only an itemselect from the combo is heard, and nothing is
  // activated.
  EXPECT_EQ(combo_->GetCurSel(), 2);
  EXPECT_EQ(combo_->SelectedText(), L"Blue");
  EXPECT_EQ(receiver_.seen, std::vector<std::wstring>{L"itemselect:combo"});
  PumpFor(300);
  Screenshot("combo_chosen");
}

TEST_F(DesktopPopupsTest, ComboClosesOnEscape) {
  Click(200, 134);
  ASSERT_TRUE(PumpUntil([&] { return combo_->IsDropped(); }));
  PumpFor(300);
  ASSERT_EQ(Run({"xdotool", "key", "Escape"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return !combo_->IsDropped(); }));
  // Escape keeps the selection the combo had before it opened, which is none (-1).
  EXPECT_EQ(combo_->GetCurSel(), -1);
}

TEST_F(DesktopPopupsTest, MenuOpensFromAButtonAndAClickPicksAnElement) {
  // The middle of the button: x = (120 + 220) / 2 = 170, y = (158 + 186) / 2 = 172.
  Click(170, 172);
  ASSERT_TRUE(PumpUntil([&] { return receiver_.menu != nullptr; }));
  const POINT at = receiver_.menuAt;
  // The recorded screen point equals the click, because the window's client area starts at the
  // screen point (100, 100) that it was created at.
  EXPECT_EQ(at.x, 170);
  EXPECT_EQ(at.y, 172);
  // The handle is kept so the wait below can check that the window is gone without going through
  // receiver_.menu.
  HWND menu = receiver_.menu->Handle();
  RECT bounds;
  GetWindowRect(menu, &bounds);
  EXPECT_EQ(bounds.left, at.x);
  EXPECT_EQ(bounds.top, at.y);
  PumpFor(500);
  Screenshot("menu_open");
  // "Second": below the border and the 2-pixel inset, elements are 26 high.
  Click(at.x + 30, at.y + 2 + 26 + 13);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(menu); }));
  // The sender is the chosen element, so its name is recorded and not the menu's.
  EXPECT_EQ(receiver_.seen, std::vector<std::wstring>{L"itemactivate:second"});
}

}  // namespace
}  // namespace Nimbo::testing
