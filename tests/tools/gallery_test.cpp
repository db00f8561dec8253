// The gallery's window on the headless backend, with its skin from the source tree:
// every page builds, the class count is the factory's, and the notifications of the
// controls reach the status line.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "tools/gallery/gallery_window.h"
#include "ui/controls/animation_tab_layout.h"
#include "ui/controls/color_palette.h"
#include "ui/controls/slider.h"
#include "ui/controls/tab_layout.h"
#include "ui/core/resource_settings.h"
#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/window_api.h"

namespace Nimbo::testing {
namespace {

// Each test gets a new 780 × 540 gallery window on the headless backend, with its skin read from
// the gallery folder of the source tree; TearDown sets the shared skin folder back to empty, since
// SetUp changed it on the single ResourceSettings instance.
class Gallery : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = &HeadlessBackend::Install();
    // Set before Create so that the window finds its skin when it is made.
    ResourceSettings::Instance().SetSkinFolder(
        (std::wstring(LUMO_SOURCE_DIR_W) + L"/tools/gallery/skin/").c_str());
    window_ = new nimbo_gallery::CGalleryWnd;
    handle_ = window_->Create(nullptr, L"Nimbo gallery", WS_POPUP | WS_VISIBLE, 0, 0, 0, 780, 540);
    ASSERT_NE(handle_, nullptr);
    // Runs the messages that creation queued, so the pages are built and placed before a test
    // reads names or positions.
    backend_->DispatchPending();
  }
  void TearDown() override {
    // A test may already have ended the window, so only a live handle is destroyed.
    if (IsWindow(handle_)) DestroyWindow(handle_);
    backend_->DispatchPending();
    ResourceSettings::Instance().SetSkinFolder(L"");
  }
  CControlUI* Named(const UIChar* name) { return window_->Manager().ControlByName(name); }
  std::wstring Status() { return Named(L"status")->GetText().Data(); }
  void Click(POINT point) {
    // Input on the backend takes screen points, so the client point is converted first; the move
    // comes before the click so the control under it is hovered, as on a desktop.
    const POINT screen = HeadlessBackend::ScreenPoint(handle_, point.x, point.y);
    backend_->MouseMove(screen);
    backend_->Click(screen);
    backend_->DispatchPending();
  }
  // Selects a page and lets its slide finish.
  void OpenPage(const UIChar* tab) {
    Click(Middle(Named(tab)->GetPos()));
    // Advances the virtual clock one slide step at a time, dispatching after each step so every
    // animation tick runs; the slide has then run for kSlideFrames × kSlideElapse.
    for (int frame = 0; frame < CAnimationTabLayoutUI::kSlideFrames; ++frame) {
      backend_->AdvanceClock(CAnimationTabLayoutUI::kSlideElapse);
      backend_->DispatchPending();
    }
  }
  POINT Middle(const RECT& rect) {
    // Integer midpoint, e.g. {10, 20, 31, 41} gives (20, 30).
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }

  HeadlessBackend* backend_ = nullptr;
  nimbo_gallery::CGalleryWnd* window_ = nullptr;
  HWND handle_ = nullptr;
};

TEST_F(Gallery, EveryPageBuildsAndTheClassCountIsTheFactorys) {
  for (const UIChar* name : {L"text", L"button", L"check", L"progress", L"slider", L"list",
                             L"combo", L"combobox", L"edit", L"ip", L"ipex", L"date", L"hotkey",
                             L"palette", L"ring", L"gif", L"fade", L"roll", L"flash"}) {
    // All 19 names are looked up without opening their tabs, so the controls of pages not shown
    // must exist too.
    EXPECT_NE(Named(name), nullptr) << std::wstring(name);
  }
  int known = 0;
  int total = 0;
  // The text has the form "known of total"; swscanf returns 2 only when it reads both numbers.
  ASSERT_EQ(std::swscanf(Named(L"classcount")->GetText().Data(), L"%d of %d", &known, &total), 2);
  EXPECT_EQ(total, 46);
  EXPECT_EQ(known, total) << "the factory knows every class";
}

TEST_F(Gallery, NotificationsReachTheStatusLine) {
  OpenPage(L"tab_inputs");
  auto* pages = static_cast<CTabLayoutUI*>(Named(L"pages"));
  EXPECT_EQ(pages->GetCurSel(), 2);
  auto* palette = static_cast<CColorPaletteUI*>(Named(L"palette"));
  const CUIRect hue = palette->BarRect();
  // A third of the way along the hue bar, at its middle height.
  Click(POINT{hue.left + hue.Width() / 3, (hue.top + hue.bottom) / 2});
  CUIString expected;
  // The mask drops the top byte, so 0xFF12AB34 is shown as "#12AB34".
  expected.Format(L"colorchanged from palette: #%06X", palette->GetSelectColor() & 0xFFFFFF);
  EXPECT_EQ(Status(), std::wstring(expected.Data()));
  UpdateWindow(handle_);
  backend_->DispatchPending();
  const POINT swatch = Middle(Named(L"swatch")->GetPos());
  // The swatch is painted first so that its pixel shows the new colour; the pixel is compared with
  // the whole colour, top byte included.
  EXPECT_EQ(backend_->PixelAt(handle_, swatch.x, swatch.y), palette->GetSelectColor());

  OpenPage(L"tab_basic");
  auto* slider = static_cast<CSliderUI*>(Named(L"slider"));
  const CUIRect track = slider->GetPos();
  // Two pixels inside the right end of the track, which puts the slider at 100.
  Click(POINT{track.right - 2, (track.top + track.bottom) / 2});
  EXPECT_EQ(slider->GetValue(), 100);
  EXPECT_EQ(Status(), L"valuechanged from slider: 100");
}

// DescribeNotification is static, so this test needs no window; an empty result means the
// notification is not written to the status line.
TEST(GalleryStatus, QuietNotificationsAreNotShown) {
  UINotify notify;
  for (const UIChar* quiet : {L"windowinit", L"timer", L"setfocus", L"killfocus"}) {
    notify.type = quiet;
    EXPECT_TRUE(nimbo_gallery::CGalleryWnd::DescribeNotification(notify).IsEmpty());
  }
  notify.type = L"click";
  notify.wParam = 3;
  // The test sets no sender, and the description shows "?" in its place.
  EXPECT_EQ(nimbo_gallery::CGalleryWnd::DescribeNotification(notify), L"click from ? (wParam 3)");
}

}  // namespace
}  // namespace Nimbo::testing
