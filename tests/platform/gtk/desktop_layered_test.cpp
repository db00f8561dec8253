// Layered windows of the gtk backend on a composited desktop (xcompmgr): per-pixel
// alpha, clicks passing through to the window below, a layer kept behind its owner, and
// a layered window that follows the compositor as it comes and goes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>

#include "tests/platform/gtk/desktop_fixture.h"

namespace Nimbo::testing {
namespace {

// Each test runs on a composited desktop. SetUp starts xcompmgr after the base setup and waits
// until the backend reports a compositor; TearDown stops it and waits until none is reported.
class DesktopLayeredTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // A skipped or failed base setup returns here, before any compositor is started.
    if (IsSkipped() || HasFatalFailure()) return;
    compositor_ = Start({"xcompmgr"});
    // A positive pid only shows that the process was launched. The wait on the next line shows
    // that the compositor is actually running.
    ASSERT_GT(compositor_.pid, 0) << "xcompmgr is missing";
    ASSERT_TRUE(PumpUntil([] { return IsCompositorAvailable(); }));
  }

  void TearDown() override {
    // The base teardown runs first; the compositor is stopped afterwards. The result of the final
    // wait is not checked.
    DesktopTest::TearDown();
    if (compositor_.pid <= 0) return;
    kill(compositor_.pid, SIGTERM);
    Finish(compositor_);
    // Later tests expect the desktop without a compositor again.
    PumpUntil([] { return !IsCompositorAvailable(); });
  }

  // A layered window at `bounds` showing `paint`'s pixels.
  HWND ShowLayer(const std::wstring& title, RECT bounds, HWND owner,
                 const std::function<void(cairo_t*)>& paint) {
    // The layer is created hidden, with WS_EX_TRANSPARENT so that clicks pass through it. It is
    // filled with pixels and only then shown without activation, so it never takes focus from the
    // window below.
    HWND layer = Create(title, bounds, WS_POPUP, WS_EX_LAYERED | WS_EX_TRANSPARENT, owner);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    // The canvas has the window's size; for bounds 150,150,350,250 it is 200×100.
    auto canvas = Canvas::CreateOffscreen(width, height);
    paint(canvas->Cairo());
    const POINT destination{bounds.left, bounds.top};
    const SIZE size{width, height};
    const POINT origin{};
    // Constant alpha is 255 and AC_SRC_ALPHA is set, so only each pixel's own alpha decides how
    // much of the window below shows through.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    EXPECT_TRUE(UpdateLayeredWindow(layer, &destination, &size, canvas.get(), &origin, 0, &blend,
                                    ULW_ALPHA));
    ShowWindow(layer, SW_SHOWNOACTIVATE);
    return layer;
  }

  ChildProcess compositor_;
};

// Fills a rectangle of pure red with the given alpha. Any later steps draw over what is already on
// the canvas.
void FillRect(cairo_t* cr, double x, double y, double width, double height, double alpha) {
  cairo_set_source_rgba(cr, 1, 0, 0, alpha);
  cairo_rectangle(cr, x, y, width, height);
  cairo_fill(cr);
}

// Each of the low three bytes must differ by at most 3; the top byte is ignored. For example,
// 0x81007E against 0x80007F differs by 1, 0 and 1, so it is near.
bool Near(uint32_t color, uint32_t expected) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int difference =
        static_cast<int>((color >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(difference) > 3) return false;
  }
  return true;
}

// A blue window lies under a 200×100 layer. The layer's left half is opaque red (screen x
// 150..250) and its right half is red at half alpha (x 250..350).
TEST_F(DesktopLayeredTest, ShowsPerPixelAlphaAndLetsClicksThrough) {
  HWND below = ShowWindowAt(L"below the layer", RECT{100, 100, 500, 300}, 0x0000FF);
  ASSERT_NE(below, nullptr);
  ShowLayer(L"layer", RECT{150, 150, 350, 250}, nullptr, [](cairo_t* cr) {
    FillRect(cr, 0, 0, 100, 100, 1.0);
    FillRect(cr, 100, 0, 100, 100, 0.5);
  });
  ASSERT_FALSE(WaitForVisible(L"layer").empty());

  // At x 200 the layer is opaque red. At x 300 half red blends over blue to about 0x80007F. At x
  // 400, outside the layer, plain blue shows.
  EXPECT_TRUE(WaitForScreenPixel(200, 200, 0xFF0000));
  EXPECT_TRUE(PumpUntil([&] { return Near(ScreenPixel(300, 200), 0x80007F); }))
      << std::hex << ScreenPixel(300, 200);
  EXPECT_EQ(ScreenPixel(400, 200), 0x0000FFu);

  ClearLog();
  // The click lands on the layer's opaque red part, yet the button-down must still go to the
  // window below.
  ASSERT_EQ(Run({"xdotool", "mousemove", "200", "200", "click", "1"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return !Logged(WM_LBUTTONUP).empty(); }));
  EXPECT_EQ(Logged(WM_LBUTTONDOWN).at(0).hwnd, below);
}

TEST_F(DesktopLayeredTest, LayerStaysBehindItsOwner) {
  HWND owner = ShowWindowAt(L"layer owner", RECT{200, 200, 400, 400}, 0x0000FF);
  ASSERT_NE(owner, nullptr);
  // The layer, 150..450, fully covers its blue owner at 200..400, and the layer is opaque red
  // throughout.
  HWND layer = ShowLayer(L"owned layer", RECT{150, 150, 450, 450}, owner,
                         [](cairo_t* cr) { FillRect(cr, 0, 0, 300, 300, 1.0); });
  ASSERT_FALSE(WaitForVisible(L"owned layer").empty());
  // Passing the owner as the insert-after window puts the layer directly below its owner in
  // z-order. No move, resize or activation happens.
  SetWindowPos(layer, owner, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  // Point 170,170 is covered by the layer alone, so it shows red. At 300,300 both windows overlap,
  // and the owner's blue must be on top.
  EXPECT_TRUE(WaitForScreenPixel(170, 170, 0xFF0000));
  EXPECT_TRUE(WaitForScreenPixel(300, 300, 0x0000FF));
}

// Starts on a desktop without a compositor; the test starts and stops xcompmgr itself.
class DesktopCompositorTest : public DesktopTest {
 protected:
  // SetUp requires that no compositor is running, because the test starts and stops one itself.
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_FALSE(IsCompositorAvailable()) << "this test expects a desktop without a compositor";
  }

  // The compositor is stopped before the base teardown. If the test already stopped it, this call
  // returns true and does nothing.
  void TearDown() override {
    StopCompositor();
    DesktopTest::TearDown();
  }

  bool StartCompositor() {
    compositor_ = Start({"xcompmgr"});
    // Returns false if the process did not launch, or if the backend never reports a compositor.
    return compositor_.pid > 0 && PumpUntil([] { return IsCompositorAvailable(); });
  }
  bool StopCompositor() {
    if (compositor_.pid <= 0) return true;
    kill(compositor_.pid, SIGTERM);
    Finish(compositor_);
    // The handle is reset, so a second stop sees no process and does nothing.
    compositor_ = ChildProcess{};
    return PumpUntil([] { return !IsCompositorAvailable(); });
  }

  ChildProcess compositor_;
};

// A layered window that is no mere decoration (the main window in layered mode) must
// never vanish: without a compositor it is opaque, with one it blends, and it follows the
// compositor as it comes and goes.
TEST_F(DesktopCompositorTest, LayeredWindowStaysVisibleAsTheCompositorComesAndGoes) {
  // A blue window underneath makes it visible whether the layered window's half-alpha half blends
  // or is drawn opaque.
  ASSERT_NE(ShowWindowAt(L"under the layered window", RECT{100, 100, 500, 300}, 0x0000FF), nullptr);
  const RECT bounds{150, 150, 350, 250};
  // Unlike the layers above, this one has no WS_EX_TRANSPARENT.
  HWND layered = Create(L"layered window", bounds, WS_POPUP, WS_EX_LAYERED);
  ASSERT_NE(layered, nullptr);
  auto update = [&] {
    auto canvas = Canvas::CreateOffscreen(200, 100);
    FillRect(canvas->Cairo(), 0, 0, 100, 100, 1.0);
    FillRect(canvas->Cairo(), 100, 0, 100, 100, 0.5);
    const POINT origin{};
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Destination and size are null, so the window keeps its bounds. The 200×100 canvas matches
    // 150..350 by 150..250.
    EXPECT_TRUE(UpdateLayeredWindow(layered, nullptr, nullptr, canvas.get(), &origin, 0, &blend,
                                    ULW_ALPHA));
  };
  auto showsPixel = [&](int x, int y, uint32_t color) {
    return PumpUntil([&] { return Near(ScreenPixel(x, y), color); });
  };
  update();
  ShowWindow(layered, SW_SHOWNOACTIVATE);
  ASSERT_FALSE(WaitForVisible(L"layered window").empty());
  EXPECT_TRUE(showsPixel(200, 200, 0xFF0000));
  // With no compositor, nothing blends the half-alpha half: it shows its red scaled by alpha,
  // about 0x800000, with no blue from below.
  EXPECT_TRUE(showsPixel(300, 200, 0x800000)) << std::hex << ScreenPixel(300, 200);  // opaque

  // The log is cleared so that the WM_DWMCOMPOSITIONCHANGED awaited below comes from this
  // compositor start.
  ClearLog();
  ASSERT_TRUE(StartCompositor()) << "xcompmgr is missing";
  EXPECT_TRUE(PumpUntil([&] { return !Logged(WM_DWMCOMPOSITIONCHANGED).empty(); }));
  // The same pixels are set again now that a compositor is present.
  update();
  EXPECT_TRUE(showsPixel(300, 200, 0x80007F)) << std::hex << ScreenPixel(300, 200);  // blended
  EXPECT_TRUE(IsVisibleOnDesktop(L"layered window"));

  // Once the compositor is gone, the window must stay on the desktop and return to the opaque look
  // it had at the start.
  ASSERT_TRUE(StopCompositor());
  EXPECT_FALSE(WaitForVisible(L"layered window").empty());
  EXPECT_TRUE(showsPixel(300, 200, 0x800000)) << std::hex << ScreenPixel(300, 200);
  EXPECT_TRUE(showsPixel(200, 200, 0xFF0000));
}

}  // namespace
}  // namespace Nimbo::testing
