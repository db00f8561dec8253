// A skinned window on a real X desktop with a compositor (the gtk backend under
// with-desktop.sh, xcompmgr started here): it drags by its caption, resizes by its size
// box, maximises and restores on a double click of the caption, and its drop shadow
// stays behind it and follows it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cairo.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "tests/engine/paint_manager_test_support.h"
#include "tests/platform/gtk/desktop_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/base/scoped_ref.h"
#include "ui/window/window_impl_base.h"

namespace Nimbo::testing {
namespace {

// What the window manager and the compositor do comes when it comes; under the
// sanitizers and on a busy machine that can take seconds.
constexpr int kDesktopWaitMs = 15000;

class SkinnedWindow : public WindowImplBase {
 public:
  explicit SkinnedWindow(std::wstring skin) : skin_(std::move(skin)) {}
  const UIChar* WindowClassName() const override { return L"NimboSkinnedDesktop"; }
  CUIString SkinFile() override { return CUIString(skin_.c_str()); }

  // Interactive moves and resizes begun and ended so far.
  int MovesBegun() const { return movesBegun_; }
  int MovesEnded() const { return movesEnded_; }

  LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ENTERSIZEMOVE) ++movesBegun_;
    if (message == WM_EXITSIZEMOVE) ++movesEnded_;
    return WindowImplBase::ProcessMessage(message, wParam, lParam);
  }

 private:
  std::wstring skin_;
  int movesBegun_ = 0;
  int movesEnded_ = 0;
};

// A 24 × 24 shadow picture: opaque dark-grey borders of 8 around a clear middle.
std::string WriteShadowImage(const test_support::TempFolder& folder) {
  const std::string path = folder.NativePath("shadow.png");
  const CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 24, 24));
  const CairoContextPtr cr(cairo_create(surface.get()));
  cairo_set_source_rgba(cr.get(), 0.25, 0.25, 0.25, 1.0);
  cairo_paint(cr.get());
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr.get(), 8, 8, 8, 8);
  cairo_fill(cr.get());
  cairo_surface_write_to_png(surface.get(), path.c_str());
  return path;
}

class SkinnedDesktopTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped()) return;
    compositor_ = Start({"xcompmgr"});
    ASSERT_GT(compositor_.pid, 0);
    ASSERT_TRUE(PumpUntil([] { return IsCompositorAvailable(); }, kDesktopWaitMs))
        << "xcompmgr did not take the screen";
  }
  void TearDown() override {
    if (window_ && IsWindow(window_->Handle())) DestroyWindow(window_->Handle());
    window_.reset();
    if (compositor_.pid > 0) {
      kill(compositor_.pid, SIGTERM);
      waitpid(compositor_.pid, nullptr, 0);
    }
    DesktopTest::TearDown();
  }

  static RECT ShadowBounds(HWND shadow) {
    RECT rect;
    GetWindowRect(shadow, &rect);
    return rect;
  }
  RECT Bounds() const {
    RECT rect;
    GetWindowRect(window_->Handle(), &rect);
    return rect;
  }
  bool WaitFor(const std::function<bool()>& done) { return PumpUntil(done, kDesktopWaitMs); }
  void Xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    ASSERT_EQ(Run(arguments).exitCode, 0);
  }
  void MovePointer(POINT to) { Xdotool({"mousemove", std::to_string(to.x), std::to_string(to.y)}); }

  // Where the X server has the window now, also while the window manager moves it (the
  // window hears of an interactive move only when it ends).
  RECT DesktopBounds() {
    const std::string shell = Run({"xdotool", "getwindowgeometry", "--shell", xWindow_}).output;
    auto field = [&](const std::string& name) {
      const size_t at = shell.find(name + "=");
      return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + name.size() + 1);
    };
    const int x = field("X");
    const int y = field("Y");
    return RECT{x, y, x + field("WIDTH"), y + field("HEIGHT")};
  }

  // Drags with the left button from `from` to `to`, which takes the window to `wanted`.
  // Each step waits for what it leads to instead of for a fixed time. The press must have
  // begun the move or resize before the pointer moves on: a press the window takes only
  // once the button is up again begins nothing. The window manager follows the pointer
  // only after it took it, so motions made before are lost to it: the last one is made
  // again until the window got there. The release ends the move; the window learns its
  // place from the window manager after that.
  void Drag(POINT from, POINT to, const RECT& wanted) {
    MovePointer(from);
    const int begun = window_->MovesBegun();
    Xdotool({"mousedown", "1"});
    ASSERT_TRUE(WaitFor([&] { return window_->MovesBegun() > begun; }))
        << "the press began no move or resize";
    ASSERT_EQ(window_->MovesEnded(), begun) << "the move or resize ended at once";
    // Past the drag threshold, where a caption drag hands over to the window manager.
    MovePointer({(from.x + to.x) / 2, (from.y + to.y) / 2});
    RECT desktop{};
    for (int attempt = 0; attempt < 30 && desktop != wanted; ++attempt) {
      MovePointer({to.x - 1, to.y - 1});
      MovePointer(to);
      PumpUntil([&] { return (desktop = DesktopBounds()) == wanted; }, 500);
    }
    Xdotool({"mouseup", "1"});
    EXPECT_EQ(desktop, wanted) << "the window did not follow the pointer";
    ASSERT_TRUE(WaitFor([&] { return window_->MovesEnded() == window_->MovesBegun(); }))
        << "the move or resize did not end";
    EXPECT_TRUE(WaitFor([&] { return Bounds() == wanted; })) << ::testing::PrintToString(Bounds());
  }

  // Double-clicks at `at` until `done` holds. The platform times a double click by when
  // it takes the presses from the queue, so a stall of the test process between them can
  // split one into two single clicks; the next try waits until neither counts as a first.
  void DoubleClick(POINT at, const std::function<bool()>& done) {
    MovePointer(at);
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (attempt > 0) PumpFor(static_cast<int>(GetDoubleClickTime()) + 100);
      Xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
      if (WaitFor(done)) return;
    }
    ADD_FAILURE() << "the double click at (" << at.x << ", " << at.y << ") did nothing";
  }

  // True when the screen pixel is the shadow's grey. The platform keeps a click-through
  // layer below all normal windows, so the shadow shows over the bare desktop here.
  bool Shadowed(int x, int y) { return ScreenPixel(x, y) == 0x404040; }

  ChildProcess compositor_;
  std::string xWindow_;  // the window's X id
  test_support::TempFolder folder_;
  std::unique_ptr<SkinnedWindow> window_;
};

TEST_F(SkinnedDesktopTest, DragsResizesMaximisesAndKeepsItsShadowBehindIt) {
  const std::string image = WriteShadowImage(folder_);
  window_ = std::make_unique<SkinnedWindow>(
      L"<Window size=\"400,300\" caption=\"0,0,0,40\" sizebox=\"6,6,6,6\" mininfo=\"200,150\""
      L" showshadow=\"true\" shadowsize=\"6\" shadowcorner=\"8,8,8,8\" shadowimage=\"" +
      std::wstring(image.begin(), image.end()) +
      L"\"><VerticalLayout bkcolor=\"#FF3366CC\">"
      L"<HorizontalLayout height=\"40\" bkcolor=\"#FF203040\"/>"
      L"<Control bkcolor=\"#FFEEEEEE\"/></VerticalLayout></Window>");
  ASSERT_NE(
      window_->Create(nullptr, L"skinned window", WS_POPUP | WS_VISIBLE, 0, 200, 200, 400, 300),
      nullptr);
  xWindow_ = WaitForVisible(L"skinned window");
  ASSERT_FALSE(xWindow_.empty());
  const HWND shadow = window_->Manager().Shadow().ShadowWindow();
  ASSERT_NE(shadow, nullptr);
  ASSERT_TRUE(WaitForScreenPixel(400, 220, 0x203040, kDesktopWaitMs));

  // The shadow takes its size when the window first paints at its size.
  EXPECT_TRUE(WaitFor([&] {
    return ShadowBounds(shadow) == RECT{194, 194, 606, 506};
  })) << ::testing::PrintToString(ShadowBounds(shadow));
  EXPECT_TRUE(IsWindowVisible(shadow));

  // Dragged by the caption, the window and its shadow move.
  Drag({400, 220}, {500, 320}, RECT{300, 300, 700, 600});
  EXPECT_TRUE(WaitFor([&] {
    return ShadowBounds(shadow) == RECT{294, 294, 706, 606};
  })) << ::testing::PrintToString(ShadowBounds(shadow));
  // The shadow shows around the window and stays under it: its 8-pixel border reaches
  // 2 pixels into the window, where the window's own colours show.
  EXPECT_TRUE(WaitFor([&] {
    return Shadowed(296, 450) && Shadowed(500, 603) && !Shadowed(196, 350) &&
           ScreenPixel(301, 450) == 0xEEEEEEu && ScreenPixel(500, 301) == 0x203040u;
  }));
  const std::string shot = folder_.NativePath("skinned.png");
  Run({"import", "-window", "root", shot});
  if (const char* keep = std::getenv("LUMO_KEEP_SCREENSHOT")) Run({"cp", shot, keep});

  // Resized by the size box at the bottom-right corner.
  Drag({697, 597}, {797, 647}, RECT{300, 300, 800, 650});
  EXPECT_TRUE(WaitFor([&] {
    return ShadowBounds(shadow) == RECT{294, 294, 806, 656};
  })) << ::testing::PrintToString(ShadowBounds(shadow));
  EXPECT_TRUE(WaitFor([&] { return Shadowed(803, 500); }));

  // A double click on the caption maximises; the shadow hides. Another one restores.
  DoubleClick({450, 320}, [&] { return IsZoomed(window_->Handle()) != 0; });
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(shadow); }));
  EXPECT_TRUE(WaitFor([&] { return Bounds().right - Bounds().left == 1600; }))
      << ::testing::PrintToString(Bounds());
  DoubleClick({450, 20}, [&] { return IsZoomed(window_->Handle()) == 0; });
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(shadow) != 0; }));
  EXPECT_TRUE(WaitFor([&] {
    return Bounds() == RECT{300, 300, 800, 650};
  })) << ::testing::PrintToString(Bounds());
  EXPECT_TRUE(WaitFor([&] {
    return ShadowBounds(shadow) == RECT{294, 294, 806, 656};
  })) << ::testing::PrintToString(ShadowBounds(shadow));
  EXPECT_TRUE(WaitFor([&] { return Shadowed(296, 450); }));
}

}  // namespace
}  // namespace Nimbo::testing
