// Real windows of the gtk backend on an X desktop: input from xdotool, the window
// manager's maximise, what a screenshot shows, and layered windows without a compositor.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "tests/platform/gtk/desktop_fixture.h"
#include "ui/base/gobject_ptr.h"
#include "ui/platform/accessibility.h"

namespace Nimbo::testing {
namespace {

class DesktopWindowTest : public DesktopTest {
 protected:
  // Answers HTCAPTION above the screen row `bottom`, as a skinned title bar does.
  static Handler CaptionAbove(int bottom) {
    // The handler returns HTCAPTION for hit tests above screen row `bottom` and passes everything
    // else on. For a window at top 100, CaptionAbove(130) makes its first 30 rows a caption.
    return [bottom](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
      if (message == WM_NCHITTEST && GET_Y_LPARAM(lParam) < bottom) return HTCAPTION;
      return std::nullopt;
    };
  }

  // Presses the left button at `from`, drags it through the middle to `to` and lets go,
  // slowly enough for the window manager to follow.
  void Drag(POINT from, POINT to) {
    const auto text = [](int value) { return std::to_string(value); };
    // Integer halfway point: dragging from 200,110 to 400,210 passes through 300,160.
    const POINT middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
    // The pauses between button-down, the two moves and button-up give the window manager time to
    // follow each step.
    const CommandResult drag = Run(
        {"xdotool",  "mousemove", text(from.x),   text(from.y),   "mousedown", "1",   "sleep",
         "0.3",      "mousemove", text(middle.x), text(middle.y), "sleep",     "0.2", "mousemove",
         text(to.x), text(to.y),  "sleep",        "0.3",          "mouseup",   "1"});
    ASSERT_EQ(drag.exitCode, 0);
  }
};

TEST_F(DesktopWindowTest, ClicksArriveAtTheirClientPoint) {
  HWND window = ShowWindowAt(L"click target", RECT{100, 100, 400, 300});
  ASSERT_NE(window, nullptr);
  ClearLog();

  // The window's top-left is at 100,100, so screen point 150,160 must arrive as client point
  // 50,60.
  ASSERT_EQ(Run({"xdotool", "mousemove", "150", "160", "click", "1"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return !Logged(WM_LBUTTONUP).empty(); }));

  const std::vector<MSG> downs = Logged(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].hwnd, window);
  EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 50);
  EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 60);
  // The button flag is set in the button-down and cleared in the button-up.
  EXPECT_EQ(downs[0].wParam & MK_LBUTTON, MK_LBUTTON);
  EXPECT_EQ(Logged(WM_LBUTTONUP)[0].wParam & MK_LBUTTON, 0u);
}

TEST_F(DesktopWindowTest, RightClicksAndTheWheelArrive) {
  HWND window = ShowWindowAt(L"wheel target", RECT{100, 100, 400, 300});
  ASSERT_NE(window, nullptr);
  ClearLog();

  // Buttons 4 and 5 are the wheel turned away from and towards the user.
  const CommandResult clicks =
      Run({"xdotool", "mousemove", "200", "200", "click", "3", "click", "4", "click", "5"});
  ASSERT_EQ(clicks.exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return Logged(WM_MOUSEWHEEL).size() == 2; }));

  EXPECT_EQ(Logged(WM_RBUTTONDOWN).size(), 1u);
  EXPECT_EQ(Logged(WM_RBUTTONUP).size(), 1u);
  const std::vector<MSG> wheels = Logged(WM_MOUSEWHEEL);
  // Turning away gives +WHEEL_DELTA and turning towards gives −WHEEL_DELTA, in that order.
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wParam), WHEEL_DELTA);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[1].wParam), -WHEEL_DELTA);
  // The wheel's point is in screen coordinates.
  EXPECT_EQ(GET_X_LPARAM(wheels[0].lParam), 200);
  EXPECT_EQ(GET_Y_LPARAM(wheels[0].lParam), 200);
}

TEST_F(DesktopWindowTest, TypedTextArrivesAsKeysAndCharacters) {
  HWND window = ShowWindowAt(L"typing target", RECT{100, 100, 400, 300});
  ASSERT_NE(window, nullptr);
  // The window is activated and must hold focus before typing, or the keys would go elsewhere.
  ActivateOnDesktop(WaitForVisible(L"typing target"));
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == window; }));
  ClearLog();

  ASSERT_EQ(Run({"xdotool", "type", "--delay", "20", "aZ7"}).exitCode, 0);
  ASSERT_EQ(Run({"xdotool", "key", "Return"}).exitCode, 0);
  // Three typed characters plus Return, which arrives as '\r', make four WM_CHAR messages.
  ASSERT_TRUE(PumpUntil([&] { return Logged(WM_CHAR).size() == 4; }));

  const std::vector<MSG> characters = Logged(WM_CHAR);
  EXPECT_EQ(characters[0].wParam, static_cast<WPARAM>(L'a'));
  EXPECT_EQ(characters[1].wParam, static_cast<WPARAM>(L'Z'));
  EXPECT_EQ(characters[2].wParam, static_cast<WPARAM>(L'7'));
  EXPECT_EQ(characters[3].wParam, static_cast<WPARAM>(L'\r'));
  std::vector<WPARAM> keys;
  // Typing 'Z' adds a shift key-down, so shift is dropped from the list. Letter keys report
  // upper-case virtual-key codes, so 'a' gives 'A'.
  for (const MSG& key : Logged(WM_KEYDOWN)) {
    if (key.wParam != static_cast<WPARAM>(VK_SHIFT)) keys.push_back(key.wParam);
  }
  EXPECT_EQ(keys, (std::vector<WPARAM>{'A', 'Z', '7', VK_RETURN}));
  EXPECT_EQ(characters[0].hwnd, window);
}

TEST_F(DesktopWindowTest, CaptionDoubleClickMaximisesAndRestores) {
  const RECT normal{100, 100, 500, 400};
  HWND window = ShowWindowAt(L"caption target", normal);
  ASSERT_NE(window, nullptr);
  // The caption is rows 100..130. The double click at y 110 falls inside it.
  Handle(window, CaptionAbove(130));

  ASSERT_EQ(
      Run({"xdotool", "mousemove", "300", "110", "click", "--repeat", "2", "--delay", "80", "1"})
          .exitCode,
      0);
  // Maximising is done by the window manager, so it arrives later and must be pumped for.
  ASSERT_TRUE(PumpUntil([&] { return IsZoomed(window) != 0; }));

  // Maximised, the window fills the work area, and the desktop shows it so.
  MONITORINFO monitor;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor));
  RECT bounds;
  ASSERT_TRUE(PumpUntil([&] {
    GetWindowRect(window, &bounds);
    return EqualRect(&bounds, &monitor.rcWork) != 0;
  })) << bounds.left
      << "," << bounds.top << "," << bounds.right << "," << bounds.bottom;
  // 0x336699 is the fill these windows show when no color is given, as the resize test also
  // expects. The work area's bottom-right corner must show it.
  EXPECT_TRUE(WaitForScreenPixel(monitor.rcWork.right - 5, monitor.rcWork.bottom - 5, 0x336699));

  ASSERT_EQ(
      Run({"xdotool", "mousemove", "300", "10", "click", "--repeat", "2", "--delay", "80", "1"})
          .exitCode,
      0);
  // Once maximised, the window starts at the top of the work area, so the caption becomes the rows
  // above 30, and y 10 falls inside it.
  Handle(window, CaptionAbove(30));
  ASSERT_TRUE(PumpUntil([&] { return IsZoomed(window) == 0; }));
  // Restoring must bring back exactly the rectangle the window had before maximising.
  ASSERT_TRUE(PumpUntil([&] {
    GetWindowRect(window, &bounds);
    return EqualRect(&bounds, &normal) != 0;
  }));
}

TEST_F(DesktopWindowTest, DraggingTheCaptionMovesTheWindow) {
  HWND window = ShowWindowAt(L"dragged", RECT{100, 100, 400, 300});
  ASSERT_NE(window, nullptr);
  Handle(window, CaptionAbove(130));
  ClearLog();

  // A drag of +200,+100 moves the window from 100,100 to 300,200. Its width stays at 300.
  Drag(POINT{200, 110}, POINT{400, 210});
  RECT bounds;
  ASSERT_TRUE(PumpUntil([&] {
    GetWindowRect(window, &bounds);
    return bounds.left == 300 && bounds.top == 200;
  })) << bounds.left
      << "," << bounds.top;
  EXPECT_EQ(bounds.right - bounds.left, 300);
  // The end of the window manager's move is reported.
  EXPECT_TRUE(PumpUntil([&] { return !Logged(WM_EXITSIZEMOVE).empty(); }));
}

TEST_F(DesktopWindowTest, DraggingTheCornerResizesWithinTheTrackingLimits) {
  HWND window = ShowWindowAt(L"resized", RECT{100, 100, 400, 300});
  ASSERT_NE(window, nullptr);
  // The handler caps tracking at 350×280. It reports the bottom-right corner for hit tests within
  // 10 px of the right and bottom edges, and passes every other hit test on.
  Handle(window, [](HWND hwnd, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_GETMINMAXINFO) {
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMaxTrackSize = POINT{350, 280};
      return 0;
    }
    if (message != WM_NCHITTEST) return std::nullopt;
    RECT bounds;
    GetWindowRect(hwnd, &bounds);
    const bool corner =
        GET_X_LPARAM(lParam) >= bounds.right - 10 && GET_Y_LPARAM(lParam) >= bounds.bottom - 10;
    return corner ? std::optional<LRESULT>(HTBOTTOMRIGHT) : std::nullopt;
  });

  // The drag starts 3 px inside the corner of the 300×200 window. Ending at 600,500 would make it
  // 500×400, so the cap must clamp it to 350×280.
  Drag(POINT{397, 297}, POINT{600, 500});
  RECT bounds;
  ASSERT_TRUE(PumpUntil([&] {
    GetWindowRect(window, &bounds);
    return bounds.right - bounds.left == 350 && bounds.bottom - bounds.top == 280;
  })) << bounds.right - bounds.left
      << "x" << bounds.bottom - bounds.top;
  EXPECT_EQ(bounds.left, 100);
  EXPECT_EQ(bounds.top, 100);
  // The new corner is at 450,380. Point 445,375 lies just inside and must be filled; 455,385 lies
  // just outside and must not be.
  EXPECT_TRUE(WaitForScreenPixel(100 + 345, 100 + 275, 0x336699));
  EXPECT_NE(ScreenPixel(100 + 355, 100 + 285), 0x336699u);
}

TEST_F(DesktopWindowTest, CaptureKeepsTheMouseOutsideTheWindow) {
  HWND window = ShowWindowAt(L"capturing", RECT{100, 100, 300, 200});
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(Run({"xdotool", "mousemove", "150", "150"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return !Logged(WM_MOUSEMOVE).empty(); }));

  SetCapture(window);
  ClearLog();
  // With capture set, moves outside the window still arrive. They are in client coordinates, so
  // 700,600 minus 100,100 gives 600,500.
  ASSERT_EQ(Run({"xdotool", "mousemove", "700", "600"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] {
    const std::vector<MSG> moves = Logged(WM_MOUSEMOVE);
    return !moves.empty() && GET_X_LPARAM(moves.back().lParam) == 600 &&
           GET_Y_LPARAM(moves.back().lParam) == 500;
  }));

  ReleaseCapture();
  ClearLog();
  // After release, a move outside the window must produce no message.
  ASSERT_EQ(Run({"xdotool", "mousemove", "750", "650"}).exitCode, 0);
  PumpFor(200);
  EXPECT_TRUE(Logged(WM_MOUSEMOVE).empty());
}

TEST_F(DesktopWindowTest, RegionCutsTheCorners) {
  HWND window = ShowWindowAt(L"rounded", RECT{100, 100, 300, 200}, 0xFF0000);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForScreenPixel(101, 101, 0xFF0000));

  // The window is 200×100. The region rounds each corner with a 60×60 ellipse. Client 1,1 (screen
  // 101,101) is cut away, while the centre and client 30,1, where the curve meets the top edge,
  // stay red.
  SetWindowRgn(window, CreateRoundRectRgn(0, 0, 201, 101, 60, 60), 1);
  ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(101, 101) != 0xFF0000; }));
  EXPECT_EQ(ScreenPixel(200, 150), 0xFF0000u);
  EXPECT_EQ(ScreenPixel(130, 101), 0xFF0000u);
}

TEST_F(DesktopWindowTest, MinimisedWindowLeavesTheDesktopUntilRestored) {
  HWND window = ShowWindowAt(L"minimised", RECT{100, 100, 300, 200});
  ASSERT_NE(window, nullptr);

  ShowWindow(window, SW_MINIMIZE);
  // IsIconic changes at once, but the desktop only follows after pumping.
  EXPECT_TRUE(IsIconic(window));
  ASSERT_TRUE(PumpUntil([&] { return !IsVisibleOnDesktop(L"minimised"); }));

  ShowWindow(window, SW_RESTORE);
  EXPECT_FALSE(IsIconic(window));
  EXPECT_FALSE(WaitForVisible(L"minimised").empty());
}

// The window is 200×100 at 200,150. Red fills client x 0..100 and blue fills 100..200, so screen
// points 250,200 and 350,200 show each half.
TEST_F(DesktopWindowTest, ScreenshotShowsWhatWasPainted) {
  HWND window = ShowWindowAt(L"painted", RECT{200, 150, 400, 250});
  ASSERT_NE(window, nullptr);
  Handle(window, [](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_PAINT) return std::nullopt;
    PAINTSTRUCT paint;
    Canvas* canvas = BeginPaint(hwnd, &paint);
    cairo_t* cr = canvas->Cairo();
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 100, 100);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 100, 0, 100, 100);
    cairo_fill(cr);
    EndPaint(hwnd, &paint);
    return 0;
  });
  InvalidateRect(window, nullptr, 1);

  EXPECT_TRUE(WaitForScreenPixel(250, 200, 0xFF0000));
  EXPECT_TRUE(WaitForScreenPixel(350, 200, 0x0000FF));
  // An invalidated part is painted again; the rest keeps its pixels.
  SetColor(window, 0x00FF00);
  Handle(window, nullptr);
  RECT right{100, 0, 200, 100};
  InvalidateRect(window, &right, 1);
  EXPECT_TRUE(WaitForScreenPixel(350, 200, 0x00FF00));
  EXPECT_EQ(ScreenPixel(250, 200), 0xFF0000u);
}

TEST_F(DesktopWindowTest, MovesAndSizesReachTheDesktop) {
  HWND window = ShowWindowAt(L"moving", RECT{100, 100, 300, 200}, 0x00FF00);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForScreenPixel(150, 150, 0x00FF00));

  // The new rectangle runs from 600,500 to 900,650, so 890,640 lies inside it and the old spot at
  // 150,150 no longer shows green.
  MoveWindow(window, 600, 500, 300, 150, 1);
  EXPECT_TRUE(WaitForScreenPixel(890, 640, 0x00FF00));
  EXPECT_NE(ScreenPixel(150, 150), 0x00FF00u);
  RECT bounds;
  GetWindowRect(window, &bounds);
  EXPECT_EQ(bounds.left, 600);
  EXPECT_EQ(bounds.bottom, 650);
}

// The layered window is created visible and owned by a plain window. Without a compositor it must
// stay off the desktop while its owner shows.
TEST_F(DesktopWindowTest, LayeredWindowStaysHiddenWithoutCompositor) {
  ASSERT_FALSE(IsCompositorAvailable()) << "this test expects a desktop without a compositor";
  HWND plain = ShowWindowAt(L"plain beside layered", RECT{100, 100, 200, 200});
  ASSERT_NE(plain, nullptr);
  HWND layered = Create(L"layered", RECT{300, 100, 400, 200}, WS_POPUP | WS_VISIBLE,
                        WS_EX_LAYERED | WS_EX_TRANSPARENT, plain);
  ASSERT_NE(layered, nullptr);
  PumpFor(300);

  EXPECT_FALSE(IsVisibleOnDesktop(L"layered"));
  EXPECT_TRUE(IsVisibleOnDesktop(L"plain beside layered"));
}

TEST_F(DesktopWindowTest, WindowManagerCloseBecomesScClose) {
  HWND window = ShowWindowAt(L"closing", RECT{100, 100, 300, 200});
  ASSERT_NE(window, nullptr);
  const std::string xWindow = WaitForVisible(L"closing");
  ClearLog();

  // The close key only works on the active window, so the window is activated first.
  ActivateOnDesktop(xWindow);
  // The window manager's close key.
  ASSERT_EQ(Run({"xdotool", "key", "alt+F4"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window); }));
  const std::vector<MSG> commands = Logged(WM_SYSCOMMAND);
  ASSERT_FALSE(commands.empty());
  // The low four bits of the WM_SYSCOMMAND wParam are masked off before comparing with SC_CLOSE.
  EXPECT_EQ(commands[0].wParam & 0xFFF0, SC_CLOSE);
}

// A push button as the toolkit's accessibility tree shows it: name and place in the window.
struct ShownButton {
  // UTF-8 name as reported by ATK; a missing name is stored as empty.
  std::string name;
  // Extents are relative to the window (ATK_XY_WINDOW), not to the screen.
  RECT bounds;
  bool operator==(const ShownButton&) const = default;
};

// A depth-first walk that appends each push button before visiting its children. The order is the
// accessibility tree's order, which the test's comparisons rely on.
void CollectPushButtons(AtkObject* object, std::vector<ShownButton>& buttons) {
  if (atk_object_get_role(object) == ATK_ROLE_PUSH_BUTTON) {
    gint x = 0, y = 0, width = 0, height = 0;
    atk_component_get_extents(ATK_COMPONENT(object), &x, &y, &width, &height, ATK_XY_WINDOW);
    const char* name = atk_object_get_name(object);
    buttons.push_back({name != nullptr ? name : "", RECT{x, y, x + width, y + height}});
  }
  for (gint i = 0; i < atk_object_get_n_accessible_children(object); ++i) {
    // The ref_ call returns a new reference, which GObjectPtr holds for the recursive call.
    const GObjectPtr<AtkObject> child(atk_object_ref_accessible_child(object, i));
    if (child) CollectPushButtons(child.get(), buttons);
  }
}

// The push buttons of the toolkit window titled `title`, as a screen reader finds them.
std::vector<ShownButton> PushButtonsOf(const char* title) {
  std::vector<ShownButton> buttons;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    const char* shown = gtk_window_get_title(window);
    if (shown != nullptr && std::string(shown) == title)
      CollectPushButtons(gtk_widget_get_accessible(GTK_WIDGET(window)), buttons);
  }
  g_list_free(windows);
  return buttons;
}

TEST_F(DesktopWindowTest, PaintedButtonsAreNamedInTheAccessibilityTree) {
  HWND window = ShowWindowAt(L"accessible", RECT{100, 100, 400, 300});
  ASSERT_NE(window, nullptr);
  // Element bounds are client rectangles, and they must appear unchanged as window-relative ATK
  // extents.
  SetAccessibleElements(window,
                        {{L"最小化", RECT{200, 0, 228, 20}}, {L"关闭", RECT{228, 0, 267, 20}}});
  const std::vector<ShownButton> expected{{"最小化", RECT{200, 0, 228, 20}},
                                          {"关闭", RECT{228, 0, 267, 20}}};
  ASSERT_TRUE(PumpUntil([&] { return PushButtonsOf("accessible") == expected; }))
      << PushButtonsOf("accessible").size() << " buttons";

  // Replaced, not added to; and clicks still reach the window beneath them.
  SetAccessibleElements(window, {{L"还原", RECT{200, 0, 228, 20}}});
  ASSERT_TRUE(PumpUntil([&] {
    return PushButtonsOf("accessible") == std::vector<ShownButton>{{"还原", RECT{200, 0, 228, 20}}};
  }));
  // Moved and renamed in place, and one more, as after a resize.
  SetAccessibleElements(window,
                        {{L"最大化", RECT{150, 0, 178, 20}}, {L"关闭", RECT{178, 0, 217, 20}}});
  const std::vector<ShownButton> moved{{"最大化", RECT{150, 0, 178, 20}},
                                       {"关闭", RECT{178, 0, 217, 20}}};
  ASSERT_TRUE(PumpUntil([&] { return PushButtonsOf("accessible") == moved; }));
  ClearLog();
  // Screen point 310,110 is client 210,10, inside the "关闭" element at 178..217. The click must
  // still reach the window itself.
  ASSERT_EQ(Run({"xdotool", "mousemove", "310", "110", "click", "1"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return !Logged(WM_LBUTTONUP).empty(); }));
  EXPECT_EQ(Logged(WM_LBUTTONDOWN).at(0).hwnd, window);
}

}  // namespace
}  // namespace Nimbo::testing
