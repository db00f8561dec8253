// The drop shadow on the headless backend: its settings' ranges, the layered shadow
// window's place against its owner in the image and the computed form, following the
// owner's moves, sizes, show state and activation, and a desktop without a compositor.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/paint_manager_test_support.h"
#include "tests/support/temp_folder.h"
#include "ui/engine/drop_shadow.h"
#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/window_api.h"
#include "ui/window/window_impl_base.h"

namespace Nimbo {
namespace {

TEST(ShadowSettingsTest, OutOfRangeValuesAreRefusedAndKeepThePreviousOne) {
  CShadowUI shadow;
  struct Case {
    // Setters and getters are stored as function pointers; the lambdas below capture nothing, so
    // they convert to them.
    bool (*set)(CShadowUI&, int);
    int value;
    bool accepted;
    int (*get)(const CShadowUI&);
    int expected;
  };
  auto spread = [](CShadowUI& s, int v) { return s.SetSpread(v); };
  auto getSpread = [](const CShadowUI& s) { return s.Spread(); };
  auto softness = [](CShadowUI& s, int v) { return s.SetSoftness(v); };
  auto getSoftness = [](const CShadowUI& s) { return s.Softness(); };
  auto strength = [](CShadowUI& s, int v) { return s.SetStrength(v); };
  auto getStrength = [](const CShadowUI& s) { return s.Strength(); };
  // Accepted values replace the setting and refused ones leave it, which is why each refused case
  // expects the value of the case before it: −35 and 6 are taken for spread, 36 and −36 refused.
  const Case cases[] = {
      {spread, -35, true, getSpread, -35},     {spread, 36, false, getSpread, -35},
      {spread, 6, true, getSpread, 6},         {spread, -36, false, getSpread, 6},
      {softness, 35, true, getSoftness, 35},   {softness, -1, false, getSoftness, 35},
      {strength, 255, true, getStrength, 255}, {strength, 256, false, getStrength, 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.set(shadow, c.value), c.accepted) << c.value;
    EXPECT_EQ(c.get(shadow), c.expected) << c.value;
  }
  // Offset, image corners and image follow the same rule: a refused value changes nothing, so the
  // offset stays (0, 0) and, with no image accepted, the shadow is not in image mode.
  EXPECT_FALSE(shadow.SetOffset(3, 36));
  EXPECT_EQ(shadow.Offset(), (POINT{0, 0}));
  EXPECT_FALSE(shadow.SetImageCorners(8, 8, -1, 8));
  EXPECT_FALSE(shadow.SetShadowImage(nullptr));
  EXPECT_FALSE(shadow.IsImageMode());
}

// A 24 × 24 shadow picture: half-dark borders of 8 around a clear middle.
std::string WriteShadowImage(const test_support::TempFolder& folder) {
  const std::string path = folder.NativePath("shadow.png");
  // The picture is 50 % black over all 24 × 24 pixels, then the CLEAR operator empties the 8 × 8
  // middle at (8, 8), leaving 8-pixel borders.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 24, 24);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, 8, 8, 8, 8);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  return path;
}

class ShadowedWindow : public WindowImplBase {
 public:
  // A window whose skin is the given text, so each test can describe its shadow inline.
  explicit ShadowedWindow(std::wstring skin) : skin_(std::move(skin)) {}
  const UIChar* WindowClassName() const override { return L"NimboShadowTestWindow"; }
  CUIString SkinFile() override { return CUIString(skin_.c_str()); }

 private:
  std::wstring skin_;
};

class DropShadowTest : public ::testing::Test {
 protected:
  // Every test installs the headless backend, which gives it pixel reads, a stacking order and
  // screen DPI control.
  void SetUp() override { backend_ = &HeadlessBackend::Install(); }
  // Tests may destroy windows themselves, hence the IsWindow check; dispatching afterwards lets
  // the destruction messages run before the next test.
  void TearDown() override {
    for (auto& window : windows_) {
      if (IsWindow(window->Handle())) DestroyWindow(window->Handle());
    }
    backend_->DispatchPending();
  }

  // The image skin asks for a 6-pixel reach, 8-pixel picture corners and a position of (5, 5),
  // which the first test shows image mode ignores.
  std::wstring ImageSkin() {
    const std::string path = WriteShadowImage(folder_);
    return L"<Window size=\"400,300\" showshadow=\"true\" shadowimage=\"" +
           std::wstring(path.begin(), path.end()) +
           L"\" shadowsize=\"6\" shadowcorner=\"8,8,8,8\" shadowposition=\"5,5\">"
           L"<VerticalLayout bkcolor=\"#FFFFFFFF\"/></Window>";
  }
  // The computed skin has a 6-pixel reach, sharpness 5, darkness 150, an offset of (3, 3) and
  // black as colour.
  static std::wstring ComputedSkin() {
    return L"<Window size=\"400,300\" roundcorner=\"8,8\" showshadow=\"true\" shadowsize=\"6\""
           L" shadowsharpness=\"5\" shadowdarkness=\"150\" shadowposition=\"3,3\""
           L" shadowcolor=\"#FF000000\"><VerticalLayout bkcolor=\"#FFFFFFFF\"/></Window>";
  }
  // Every owner is created at (100, 100) with size 400 × 300; dispatching lets the shadow window
  // appear before the test looks.
  ShadowedWindow& Open(const std::wstring& skin, DWORD style = WS_POPUP | WS_VISIBLE) {
    windows_.push_back(std::make_unique<ShadowedWindow>(skin));
    ShadowedWindow& window = *windows_.back();
    EXPECT_NE(window.Create(nullptr, L"owner", style, 0, 100, 100, 400, 300), nullptr);
    backend_->DispatchPending();
    return window;
  }
  static HWND ShadowOf(ShadowedWindow& window) { return window.Manager().Shadow().ShadowWindow(); }
  static RECT WindowRect(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return rect;
  }
  // Shifts a rectangle by (dx, dy), then widens every side by `by`: the owner {100, 100, 500, 400}
  // with (3, 3, 6) gives {97, 97, 509, 409}.
  static RECT Grown(RECT rect, int dx, int dy, int by) {
    return RECT{rect.left + dx - by, rect.top + dy - by, rect.right + dx + by,
                rect.bottom + dy + by};
  }
  // True when the shadow comes right after its owner in the stacking order.
  bool RightBehind(HWND owner, HWND shadow) const {
    // The owner must be found and must have a successor before that successor is read.
    const std::vector<HWND> order = backend_->StackingOrder();
    auto at = std::find(order.begin(), order.end(), owner);
    return at != order.end() && at + 1 != order.end() && *(at + 1) == shadow;
  }

  HeadlessBackend* backend_ = nullptr;
  test_support::TempFolder folder_;
  std::vector<std::unique_ptr<ShadowedWindow>> windows_;
};

// The image shadow is a layered, click-through window owned by the window, shown right behind it
// and grown by the 6-pixel reach with no offset; the owner stays active.
TEST_F(DropShadowTest, TheImageShadowSurroundsItsOwnerAndIgnoresTheOffset) {
  ShadowedWindow& window = Open(ImageSkin());
  const HWND shadow = ShadowOf(window);
  ASSERT_NE(shadow, nullptr);
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(shadow, GWL_EXSTYLE));
  EXPECT_EQ(exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT), WS_EX_LAYERED | WS_EX_TRANSPARENT);
  EXPECT_EQ(GetWindow(shadow, GW_OWNER), window.Handle());
  EXPECT_TRUE(IsWindowVisible(shadow));
  EXPECT_EQ(WindowRect(shadow), Grown(WindowRect(window.Handle()), 0, 0, 6));
  EXPECT_TRUE(RightBehind(window.Handle(), shadow));
  EXPECT_EQ(GetActiveWindow(), window.Handle());

  // The border of the picture is drawn, its middle is left out.
  EXPECT_EQ(backend_->PixelAt(shadow, 2, 200) >> 24, 0x80u);
  EXPECT_EQ(backend_->PixelAt(shadow, 200, 150), 0u);
  // Clicks pass through the shadow to what lies below.
  EXPECT_NE(WindowFromPoint(POINT{97, 300}), shadow);
}

TEST_F(DropShadowTest, TheShadowFollowsMovesSizesAndActivation) {
  ShadowedWindow& window = Open(ImageSkin());
  const HWND owner = window.Handle();
  const HWND shadow = ShadowOf(window);
  ASSERT_NE(shadow, nullptr);

  // Each move or size is followed by a check that the shadow still frames the owner by 6 on every
  // side.
  backend_->MoveWindowTo(owner, POINT{300, 250});
  backend_->DispatchPending();
  EXPECT_EQ(WindowRect(shadow), Grown(WindowRect(owner), 0, 0, 6));

  // Growing waits for the next paint; shrinking redraws at once.
  backend_->ResizeWindowTo(owner, SIZE{500, 350});
  backend_->DispatchPending();
  EXPECT_EQ(WindowRect(shadow), Grown(WindowRect(owner), 0, 0, 6));
  // No dispatch here: after shrinking, the shadow must already match.
  backend_->ResizeWindowTo(owner, SIZE{300, 200});
  EXPECT_EQ(WindowRect(shadow), Grown(WindowRect(owner), 0, 0, 6));

  // A newly opened window takes the front with its shadow; activating the first owner again must
  // bring its shadow back right behind it.
  ShadowedWindow& other = Open(ImageSkin());
  EXPECT_TRUE(RightBehind(other.Handle(), ShadowOf(other)));
  backend_->Activate(owner);
  backend_->DispatchPending();
  EXPECT_TRUE(RightBehind(owner, shadow));
}

TEST_F(DropShadowTest, TheShadowIsHiddenWhileMaximisedMinimisedOrHidden) {
  ShadowedWindow& window = Open(ImageSkin());
  const HWND owner = window.Handle();
  const HWND shadow = ShadowOf(window);
  ASSERT_NE(shadow, nullptr);
  struct Step {
    int command;
    bool visible;
  };
  // Maximised, minimised and hidden each hide the shadow, and the matching restore or show brings
  // it back.
  const Step steps[] = {{SW_MAXIMIZE, false}, {SW_RESTORE, true}, {SW_MINIMIZE, false},
                        {SW_RESTORE, true},   {SW_HIDE, false},   {SW_SHOW, true}};
  for (const Step& step : steps) {
    ShowWindow(owner, step.command);
    backend_->DispatchPending();
    EXPECT_EQ(IsWindowVisible(shadow) != 0, step.visible) << step.command;
    // Only a visible shadow is checked for its place.
    if (step.visible) {
      EXPECT_EQ(WindowRect(shadow), Grown(WindowRect(owner), 0, 0, 6)) << step.command;
    }
  }
}

// Settings changed while the shadow is hidden show when the window is restored.
TEST_F(DropShadowTest, RestoringRedrawsTheShadowForWhatChangedMeanwhile) {
  ShadowedWindow& window = Open(ImageSkin());
  const HWND owner = window.Handle();
  const HWND shadow = ShadowOf(window);
  ASSERT_NE(shadow, nullptr);
  ShowWindow(owner, SW_MAXIMIZE);
  backend_->DispatchPending();
  // The spread changes while the shadow is hidden; the restore must redraw it, so the shadow
  // frames the owner by 10 instead of 6.
  ASSERT_TRUE(window.Manager().Shadow().SetSpread(10));
  ShowWindow(owner, SW_RESTORE);
  backend_->DispatchPending();
  EXPECT_TRUE(IsWindowVisible(shadow));
  EXPECT_EQ(WindowRect(shadow), Grown(WindowRect(owner), 0, 0, 10));
}

TEST_F(DropShadowTest, TheComputedShadowIsOffsetSoftAndNeverUnderTheWindow) {
  ShadowedWindow& window = Open(ComputedSkin());
  const HWND shadow = ShadowOf(window);
  ASSERT_NE(shadow, nullptr);
  // The computed shadow is shifted by the (3, 3) offset and grown by 6, so the owner's left edge
  // lies 3 pixels in.
  EXPECT_EQ(WindowRect(shadow), Grown(WindowRect(window.Handle()), 3, 3, 6));
  // Shadow coordinates: the window lies at (3, 3)..(403, 303).
  EXPECT_EQ(backend_->PixelAt(shadow, 200, 150), 0u);
  // (10, 10) lies under the window, so it stays empty: the shadow is never drawn beneath its
  // owner.
  EXPECT_EQ(backend_->PixelAt(shadow, 10, 10), 0u);
  // Beyond the right edge, at mid height: solid next to the window, fading outwards.
  const uint32_t inner = backend_->PixelAt(shadow, 404, 150) >> 24;
  const uint32_t outer = backend_->PixelAt(shadow, 410, 150) >> 24;
  EXPECT_EQ(inner, 150u);
  EXPECT_GT(outer, 0u);
  EXPECT_LT(outer, inner);
  EXPECT_EQ(backend_->PixelAt(shadow, 404, 150) & 0x00FFFFFF, 0u);  // black
}

// At 200 % the reach, the offset, the softness and the picture's borders are twice as
// wide as the skin says, like every other length of the window.
TEST_F(DropShadowTest, TheShadowScalesWithTheScreen) {
  struct ScreenDpi {
    // The helper's destructor sets 96 DPI back even when an ASSERT below ends the test early.
    explicit ScreenDpi(HeadlessBackend& backend) : backend(backend) { backend.SetScreenDpi(192); }
    ~ScreenDpi() { backend.SetScreenDpi(96); }
    HeadlessBackend& backend;
  } twice(*backend_);

  ShadowedWindow& computed = Open(ComputedSkin());
  ASSERT_EQ(computed.Manager().DpiScaleHelper()->Percent(), 200);
  HWND shadow = ShadowOf(computed);
  ASSERT_NE(shadow, nullptr);
  const RECT owner = WindowRect(computed.Handle());
  // At 200 % the (3, 3) offset becomes 6 and the reach of 6 becomes 12.
  EXPECT_EQ(WindowRect(shadow), Grown(owner, 6, 6, 12));
  // The window lies at (6, 6) in the shadow; solid next to its right edge, fading out
  // over the doubled softness.
  const int right = 6 + (owner.right - owner.left);
  const int middle = (owner.bottom - owner.top) / 2;
  EXPECT_EQ(backend_->PixelAt(shadow, right + 2, middle) >> 24, 150u);
  // right + 14 is past twice the undoubled softness and is still tinted, so the fade has been
  // widened.
  EXPECT_GT(backend_->PixelAt(shadow, right + 14, middle) >> 24, 0u);

  ShadowedWindow& pictured = Open(ImageSkin());
  shadow = ShadowOf(pictured);
  ASSERT_NE(shadow, nullptr);
  // The image shadow grows by 12; its 8-pixel picture border becomes 16 wide, so x = 12 is in the
  // border (alpha 0x80) and x = 20 in the empty middle.
  EXPECT_EQ(WindowRect(shadow), Grown(WindowRect(pictured.Handle()), 0, 0, 12));
  // The picture's 8-pixel border is 16 pixels wide, its middle left out.
  EXPECT_EQ(backend_->PixelAt(shadow, 12, 200) >> 24, 0x80u);
  EXPECT_EQ(backend_->PixelAt(shadow, 20, 200), 0u);
}

TEST_F(DropShadowTest, WithoutACompositorThereIsNoShadowAndTheWindowIsUnchanged) {
  // Without a compositor, no shadow window is made, the window procedure is the same as a plain
  // window's, and the stacking order holds just the two owners.
  backend_->SetCompositorAvailable(false);
  ShadowedWindow& shadowed = Open(ImageSkin());
  ShadowedWindow& plain = Open(L"<Window size=\"400,300\"><VerticalLayout/></Window>");
  EXPECT_EQ(ShadowOf(shadowed), nullptr);
  EXPECT_EQ(GetWindowLongPtrW(shadowed.Handle(), GWL_WNDPROC),
            GetWindowLongPtrW(plain.Handle(), GWL_WNDPROC));
  EXPECT_EQ(backend_->StackingOrder().size(), 2u);
}

TEST_F(DropShadowTest, ADisabledShadowMakesNoWindowAndNoHook) {
  std::wstring skin = ImageSkin();
  // The 17 characters of showshadow="true" are replaced by a string of the same length, padded
  // with spaces, so the rest of the skin is unchanged.
  skin.replace(skin.find(L"showshadow=\"true\""), 17, L"showshadow=\"no\"  ");
  ShadowedWindow& window = Open(skin);
  ShadowedWindow& plain = Open(L"<Window size=\"400,300\"><VerticalLayout/></Window>");
  EXPECT_EQ(ShadowOf(window), nullptr);
  EXPECT_EQ(GetWindowLongPtrW(window.Handle(), GWL_WNDPROC),
            GetWindowLongPtrW(plain.Handle(), GWL_WNDPROC));
}

TEST_F(DropShadowTest, AnOwnerCreatedHiddenGetsItsShadowWhenShown) {
  // Created without WS_VISIBLE, the owner gets a hidden shadow at once, which appears in place
  // when the owner is shown and goes away when the owner is destroyed.
  ShadowedWindow& window = Open(ImageSkin(), WS_POPUP);
  const HWND shadow = ShadowOf(window);
  ASSERT_NE(shadow, nullptr);
  EXPECT_FALSE(IsWindowVisible(shadow));
  ShowWindow(window.Handle(), SW_SHOWNORMAL);
  backend_->DispatchPending();
  EXPECT_TRUE(IsWindowVisible(shadow));
  EXPECT_EQ(WindowRect(shadow), Grown(WindowRect(window.Handle()), 0, 0, 6));
  // Destroying the owner takes the shadow with it.
  DestroyWindow(window.Handle());
  EXPECT_FALSE(IsWindow(shadow));
}

// The shadow of a manager that ends before its window stops following it; the window
// goes on with its own procedure.
TEST_F(DropShadowTest, AWindowOutlivingItsShadowKeepsWorking) {
  WNDCLASSW plainClass;
  // The class's own procedure answers WM_APP + 7 with 42, so the test can tell it still handles
  // messages after the shadow is gone.
  plainClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    return message == WM_APP + 7 ? 42 : DefWindowProcW(window, message, wParam, lParam);
  };
  plainClass.lpszClassName = L"NimboShadowPlainOwner";
  RegisterClassW(&plainClass);
  const HWND owner = CreateWindowExW(0, L"NimboShadowPlainOwner", L"", WS_POPUP | WS_VISIBLE, 10,
                                     10, 200, 100, nullptr, nullptr, nullptr, nullptr);
  auto manager = std::make_unique<CPaintManagerUI>();
  manager->AttachWindow(owner);
  manager->Shadow().EnableShadow(true);
  manager->Shadow().SetSpread(4);
  // The shadow is enabled and given a spread before AttachTo, which then creates its window.
  manager->Shadow().AttachTo(manager.get());
  const HWND shadow = manager->Shadow().ShadowWindow();
  ASSERT_NE(shadow, nullptr);
  // Ending the manager destroys the shadow window; the owner must still answer through its own
  // procedure, and moving it afterwards must not reach the ended shadow.
  manager.reset();
  EXPECT_FALSE(IsWindow(shadow));
  EXPECT_EQ(SendMessageW(owner, WM_APP + 7, 0, 0), 42);
  MoveWindow(owner, 50, 50, 300, 200, TRUE);
  DestroyWindow(owner);
}

}  // namespace
}  // namespace Nimbo
