// Desktop services of the gtk backend: links opened by the desktop's default handler
// through GIO, monitors, message boxes and tooltips.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/platform/gtk/desktop_fixture.h"
#include "tests/platform/gtk/link_handler_home.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"
#include "ui/base/win_constants.h"
#include "ui/platform/gtk/gtk_desktop.h"
#include "ui/platform/gtk/gtk_native_tooltip.h"
#include "ui/platform/shell.h"

namespace Nimbo::testing {
namespace {

namespace fs = std::filesystem;

const LinkHandlerHome kLinkHome;

class DesktopServicesTest : public DesktopTest {};

TEST_F(DesktopServicesTest, LinkGoesToTheDefaultHandlerUntouched) {
  kLinkHome.Forget();
  // Quotes, separators and a command substitution mean nothing to a handler that no
  // shell ever sees.
  const std::string link = "nimbo-test://coupon?id=1&q='a%20b';$(touch%20injected)";

  ASSERT_TRUE(ShellOpenLink(link));
  ASSERT_TRUE(PumpUntil([&] { return !kLinkHome.Opened().empty(); }, 10000));
  EXPECT_EQ(kLinkHome.Opened(), std::vector<std::string>{link});
  EXPECT_FALSE(fs::exists(kLinkHome.Path() / "injected"));
  EXPECT_FALSE(fs::exists("injected"));
}

TEST_F(DesktopServicesTest, LinkWithoutHandlerFails) {
  EXPECT_FALSE(ShellOpenLink("nimbo-unhandled://anything"));
}

TEST_F(DesktopServicesTest, PrimaryMonitorCoversTheScreen) {
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTOPRIMARY), &info));
  EXPECT_EQ(info.rcMonitor.right - info.rcMonitor.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(info.rcMonitor.bottom - info.rcMonitor.top, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_TRUE(info.dwFlags & MONITORINFOF_PRIMARY);
  RECT inside;
  EXPECT_TRUE(IntersectRect(&inside, &info.rcWork, &info.rcMonitor));
  EXPECT_TRUE(EqualRect(&inside, &info.rcWork));
}

TEST_F(DesktopServicesTest, MessageBoxAnswersTheButtonPressed) {
  HWND owner = ShowWindowAt(L"box owner", RECT{100, 100, 400, 300});
  ASSERT_NE(owner, nullptr);
  struct Case {
    UINT type;
    const char* key;
    int answer;
  };
  for (const Case& test : {Case{MB_OK | MB_ICONHAND, "Return", IDOK},
                           Case{MB_OKCANCEL | MB_ICONQUESTION, "Escape", IDCANCEL}}) {
    // The user presses the key until the box is gone; a box the key cannot close is
    // destroyed so that the test ends (exit code 3).
    const std::string find = "xdotool search --onlyvisible --name '^Lumo question$'";
    const ChildProcess user =
        Start({"sh", "-c",
               "for try in $(seq 20); do " + find +
                   " windowactivate --sync %1 2>/dev/null; "
                   "sleep 0.2; xdotool key " +
                   test.key + "; sleep 0.1; " + find + " >/dev/null || exit 0; done; " + find +
                   " windowclose; exit 3"});
    const int answer =
        MessageBoxW(owner, L"加载资源文件失败：XML_MAIN", L"Lumo question", test.type);
    EXPECT_EQ(Finish(user).exitCode, 0);
    EXPECT_EQ(answer, test.answer) << test.key;
  }
}

TEST_F(DesktopServicesTest, TooltipShowsAtItsPositionAndHides) {
  HWND owner = ShowWindowAt(L"tip owner", RECT{100, 100, 500, 300}, 0x202020);
  ASSERT_NE(owner, nullptr);
  ASSERT_TRUE(WaitForScreenPixel(202, 151, 0x202020));
  HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner,
                             nullptr, nullptr, nullptr);
  ASSERT_NE(tip, nullptr);
  TOOLINFOW tool;
  tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = owner;
  tool.uId = reinterpret_cast<UINT_PTR>(owner);
  tool.lpszText = L"搜索商品";
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(200, 150));

  SendMessageW(tip, TTM_TRACKACTIVATE, 1, reinterpret_cast<LPARAM>(&tool));
  EXPECT_TRUE(WaitForScreenPixel(202, 151, 0xFFFFFF));
  SendMessageW(tip, TTM_TRACKACTIVATE, 0, reinterpret_cast<LPARAM>(&tool));
  EXPECT_TRUE(WaitForScreenPixel(202, 151, 0x202020));
  DestroyWindow(tip);
}

// The size a widget asks for: its text, and a tooltip's frame, follow the screen's scale
// even though the toolkit draws at 1× (the backend turns its own scaling off).
GtkRequisition PreferredSize(GtkWidget* widget) {
  GtkRequisition size{};
  gtk_widget_get_preferred_size(widget, &size, nullptr);
  return size;
}

GtkWidget* ShownTooltipWindow() {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* at = windows; at != nullptr; at = at->next) {
    GtkWindow* window = GTK_WINDOW(at->data);
    if (gtk_widget_get_visible(GTK_WIDGET(window)) &&
        gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_TOOLTIP)
      found = GTK_WIDGET(window);
  }
  g_list_free(windows);
  return found;
}

TEST_F(DesktopServicesTest, TooltipsAndMessageBoxesFollowTheScreensScale) {
  const auto tooltipAt = [](int dpi) {
    GtkNativeTooltip tip(nullptr, dpi);
    tip.Show(L"搜索商品", POINT{200, 150}, 0);
    GtkWidget* window = ShownTooltipWindow();
    const GtkRequisition size = window != nullptr ? PreferredSize(window) : GtkRequisition{};
    tip.Hide();
    return size;
  };
  const auto messageAt = [](int dpi) {
    const TopLevelWidgetPtr dialog =
        NewMessageDialog(nullptr, L"加载资源文件失败：XML_MAIN", L"Lumo", MB_OK, dpi);
    GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog.get()));
    GList* labels = gtk_container_get_children(GTK_CONTAINER(area));
    const GtkRequisition size =
        labels != nullptr ? PreferredSize(GTK_WIDGET(labels->data)) : GtkRequisition{};
    g_list_free(labels);
    return size;
  };
  // The dialog's margins and spacings scale with its text; only the theme's paddings
  // stay as they are.
  const auto dialogAt = [](int dpi) {
    const TopLevelWidgetPtr dialog =
        NewMessageDialog(nullptr, L"加载资源文件失败：XML_MAIN", L"Lumo", MB_OK, dpi);
    return PreferredSize(dialog.get());
  };
  struct Case {
    const char* what;
    std::function<GtkRequisition(int)> sizeAt;
    int leastPercent;  // of the size at 96 DPI
  };
  for (const Case& c : {Case{"tooltip", tooltipAt, 180}, Case{"message", messageAt, 180},
                        Case{"dialog", dialogAt, 160}}) {
    SCOPED_TRACE(c.what);
    const GtkRequisition single = c.sizeAt(96);
    const GtkRequisition twice = c.sizeAt(192);
    ASSERT_GT(single.height, 0);
    EXPECT_GE(twice.width * 100, single.width * c.leastPercent);
    EXPECT_LE(twice.width, single.width * 11 / 5);
    EXPECT_GE(twice.height * 100, single.height * c.leastPercent);
    EXPECT_LE(twice.height, single.height * 11 / 5);
  }
}

// On X11 the toolkit's window scale is fixed once the program runs; what changes at run
// time is Xft.dpi in the screen's resources (`xrdb`, or a settings daemon). Every window
// hears of it, and the backend answers the new resolution.
TEST_F(DesktopServicesTest, AChangedXftDpiReachesEveryWindow) {
  const CommandResult before = Run({"xrdb", "-query"});
  ASSERT_TRUE(before.finished && before.exitCode == 0);
  test_support::TempFolder folder;
  folder.Write("before", before.output);
  folder.Write("doubled", "Xft.dpi: 192\n");
  HWND window = ShowWindowAt(L"scale target", RECT{100, 100, 300, 200});
  ASSERT_NE(window, nullptr);
  int announced = 0;
  Handle(window, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_DPICHANGED) announced = LOWORD(wParam);
    return std::nullopt;
  });
  const int start = static_cast<int>(GetDpiForSystem());
  ASSERT_NE(start, 192) << "the desktop starts at another scale";
  const CommandResult merged = Run({"xrdb", "-merge", folder.Path() + "doubled"});
  EXPECT_TRUE(merged.finished && merged.exitCode == 0);
  EXPECT_TRUE(PumpUntil([&] { return announced == 192; }, 20000)) << "no WM_DPICHANGED";
  EXPECT_EQ(GetDpiForSystem(), 192u);

  // The resources as they were: the scale goes back with them.
  Run({"xrdb", "-load", folder.Path() + "before"});
  EXPECT_TRUE(PumpUntil([&] { return announced == start; }, 20000));
  EXPECT_EQ(static_cast<int>(GetDpiForSystem()), start);
}

}  // namespace
}  // namespace Nimbo::testing
