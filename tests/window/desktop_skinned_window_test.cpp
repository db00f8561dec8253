// A skinned window on a real X desktop with a compositor (the gtk backend under
// with-desktop.sh, xcompmgr started here): it drags by its caption, resizes by its size
// box, maximises and restores on a double click of the caption, and its drop shadow
// stays behind it and follows it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cairo.h>

#include <cstdlib>
#include <string>

#include "tests/platform/gtk/desktop_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/window/window_impl_base.h"

namespace Nimbo::testing {
namespace {

class SkinnedWindow : public WindowImplBase {
 public:
  explicit SkinnedWindow(std::wstring skin) : skin_(std::move(skin)) {}
  const UIChar* WindowClassName() const override { return L"NimboSkinnedDesktop"; }
  CUIString SkinFile() override { return CUIString(skin_.c_str()); }

 private:
  std::wstring skin_;
};

// A 24 × 24 shadow picture: opaque dark-grey borders of 8 around a clear middle.
std::string WriteShadowImage(const test_support::TempFolder& folder) {
  const std::string path = folder.NativePath("shadow.png");
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 24, 24);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, 0.25, 0.25, 0.25, 1.0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, 8, 8, 8, 8);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  return path;
}

class SkinnedDesktopTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped()) return;
    compositor_ = Start({"xcompmgr"});
    ASSERT_GT(compositor_.pid, 0);
    ASSERT_TRUE(PumpUntil([] { return IsCompositorAvailable(); }, 10000))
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

  RECT Bounds() const {
    RECT rect;
    GetWindowRect(window_->Handle(), &rect);
    return rect;
  }
  void Xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    ASSERT_EQ(Run(arguments).exitCode, 0);
    PumpFor(150);
  }
  void Drag(int fromX, int fromY, int toX, int toY) {
    Xdotool({"mousemove", std::to_string(fromX), std::to_string(fromY)});
    Xdotool({"mousedown", "1"});
    Xdotool({"mousemove", std::to_string((fromX + toX) / 2), std::to_string((fromY + toY) / 2)});
    Xdotool({"mousemove", std::to_string(toX), std::to_string(toY)});
    Xdotool({"mouseup", "1"});
  }
  // True when the screen pixel is the shadow's grey. The platform keeps a click-through
  // layer below all normal windows, so the shadow shows over the bare desktop here.
  bool Shadowed(int x, int y) { return ScreenPixel(x, y) == 0x404040; }

  ChildProcess compositor_;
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
  ASSERT_FALSE(WaitForVisible(L"skinned window").empty());
  const HWND shadow = window_->Manager().Shadow().ShadowWindow();
  ASSERT_NE(shadow, nullptr);
  ASSERT_TRUE(WaitForScreenPixel(400, 220, 0x203040));

  // The shadow shows around the window and stays under it: its 8-pixel border reaches
  // 2 pixels into the window, where the window's own colours show.
  // Screenshots hold up the pump: let the desktop map the shadow first.
  PumpFor(500);
  EXPECT_TRUE(PumpUntil([&] { return Shadowed(196, 350); }));
  EXPECT_TRUE(Shadowed(400, 503));
  EXPECT_EQ(ScreenPixel(201, 350), 0xEEEEEEu);
  EXPECT_EQ(ScreenPixel(400, 201), 0x203040u);
  const std::string shot = folder_.NativePath("skinned.png");
  Run({"import", "-window", "root", shot});
  if (const char* keep = std::getenv("LUMO_KEEP_SCREENSHOT")) Run({"cp", shot, keep});

  // Dragged by the caption, the window and its shadow move.
  Drag(400, 220, 500, 320);
  EXPECT_TRUE(PumpUntil([&] { return Bounds().left == 300 && Bounds().top == 300; }))
      << Bounds().left << ", " << Bounds().top;
  EXPECT_TRUE(PumpUntil([&] { return Shadowed(296, 450) && !Shadowed(196, 350); }));
  EXPECT_EQ(ScreenPixel(301, 450), 0xEEEEEEu);

  // Resized by the size box at the bottom-right corner.
  Drag(697, 597, 797, 647);
  EXPECT_TRUE(PumpUntil([&] {
    const RECT r = Bounds();
    return r.right - r.left == 500 && r.bottom - r.top == 350;
  })) << Bounds().right - Bounds().left
      << " × " << Bounds().bottom - Bounds().top;
  EXPECT_TRUE(PumpUntil([&] { return Shadowed(803, 500); }));

  // A double click on the caption maximises; the shadow hides. Another one restores.
  Xdotool({"mousemove", "450", "320"});
  Xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
  EXPECT_TRUE(PumpUntil([&] { return IsZoomed(window_->Handle()) != 0; }));
  EXPECT_FALSE(IsWindowVisible(shadow));
  const RECT maximised = Bounds();
  EXPECT_EQ(maximised.right - maximised.left, 1600);
  Xdotool({"mousemove", "450", "20"});
  Xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
  EXPECT_TRUE(PumpUntil([&] { return IsZoomed(window_->Handle()) == 0; }));
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(shadow) != 0; }));
  EXPECT_TRUE(PumpUntil([&] { return Bounds().left == 300 && Bounds().top == 300; }));
  PumpFor(500);
  EXPECT_TRUE(PumpUntil([&] { return Shadowed(296, 450); }));
}

}  // namespace
}  // namespace Nimbo::testing
