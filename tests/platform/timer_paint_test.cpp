// Timers on the virtual clock, WM_PAINT generation and update areas, painting into the
// window surface, and layered windows.
#include <algorithm>
#include <atomic>
#include <thread>

#include "tests/platform/headless_fixture.h"

namespace Nimbo::testing {
namespace {

class TimerTest : public HeadlessTest {
 protected:
  // The log is not cleared between calls, so the ids accumulate across a test in the order they
  // were dispatched.
  std::vector<WPARAM> TimerIds() {
    std::vector<WPARAM> ids;
    for (const MSG& m : Logged(WM_TIMER))
      ids.push_back(m.wParam);
    return ids;
  }
};

TEST_F(TimerTest, TimersFireWhenTheClockReachesThem) {
  HWND window = Create({0, 0, 10, 10});
  Dispatch();
  // A window timer returns the id it was given.
  EXPECT_EQ(SetTimer(window, 17, 100, nullptr), 17u);
  EXPECT_EQ(SetTimer(window, 18, 250, nullptr), 18u);
  // 99 ms is one short of the 100 ms interval; the next 1 ms reaches it.
  backend_->AdvanceClock(99);
  Dispatch();
  EXPECT_TRUE(TimerIds().empty());
  backend_->AdvanceClock(1);
  Dispatch();
  EXPECT_EQ(TimerIds(), (std::vector<WPARAM>{17}));
  // At 250 ms timer 17 is next due at 200 and timer 18 at 250, so both fire, 17 first. The first
  // 17 is still in the log, which gives 17, 17, 18.
  backend_->AdvanceClock(150);
  Dispatch();
  EXPECT_EQ(TimerIds(), (std::vector<WPARAM>{17, 17, 18}));  // the one due first comes first
}

TEST_F(TimerTest, AnOverdueTimerFiresOnceAndKeepsItsInterval) {
  HWND window = Create({0, 0, 10, 10});
  Dispatch();
  SetTimer(window, 1, 100, nullptr);
  // Ten intervals have passed, but only one WM_TIMER comes; the next is due 100 ms later, at 1100.
  backend_->AdvanceClock(1000);
  Dispatch();
  EXPECT_EQ(TimerIds().size(), 1u);
  backend_->AdvanceClock(99);
  Dispatch();
  EXPECT_EQ(TimerIds().size(), 1u);
  backend_->AdvanceClock(1);
  Dispatch();
  EXPECT_EQ(TimerIds().size(), 2u);
}

TEST_F(TimerTest, SettingAgainReplacesAndKillingStops) {
  HWND window = Create({0, 0, 10, 10});
  Dispatch();
  SetTimer(window, 0, 100, nullptr);  // id 0 is a valid timer of a window
  backend_->AdvanceClock(50);
  // Setting an existing id again restarts its interval from now, so it is due at 150 ms instead of
  // 100. That is why nothing fires at 110 and it fires at 150.
  SetTimer(window, 0, 100, nullptr);  // starts over
  backend_->AdvanceClock(60);
  Dispatch();
  EXPECT_TRUE(TimerIds().empty());
  backend_->AdvanceClock(40);
  Dispatch();
  EXPECT_EQ(TimerIds(), (std::vector<WPARAM>{0}));
  EXPECT_TRUE(KillTimer(window, 0));
  // The second KillTimer fails because the timer is already gone, and the following 500 ms add
  // nothing to the one logged WM_TIMER.
  EXPECT_FALSE(KillTimer(window, 0));
  backend_->AdvanceClock(500);
  Dispatch();
  EXPECT_EQ(TimerIds().size(), 1u);
}

TEST_F(TimerTest, TimersLeaveWithTheirWindow) {
  HWND window = Create({0, 0, 10, 10});
  SetTimer(window, 3, 10, nullptr);
  // Destroying the window takes its timers with it, so no WM_TIMER is queued even after the due
  // time passes.
  DestroyWindow(window);
  backend_->AdvanceClock(100);
  MSG message;
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(TimerTest, ThreadTimersCallTheirProcedure) {
  // SetTimer takes a plain function pointer, so the lambda cannot capture and the count lives in a
  // static, reset at the start of each run.
  static int calls = 0;
  calls = 0;
  // With no window, SetTimer returns a nonzero id of its own, and KillTimer needs that id.
  const UINT_PTR id = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
  ASSERT_NE(id, 0u);
  backend_->AdvanceClock(20);
  Dispatch();
  EXPECT_EQ(calls, 1);
  KillTimer(nullptr, id);
}

TEST_F(TimerTest, PostedMessagesAndPaintsComeBeforeTimers) {
  HWND window = Create({0, 0, 10, 10});
  Dispatch();
  // A due timer, a pending paint and a posted message are all ready at once. Only these three
  // kinds are kept from the log, and they come as posted message, then paint, then timer.
  SetTimer(window, 5, 10, nullptr);
  backend_->AdvanceClock(10);
  InvalidateRect(window, nullptr, 0);
  PostMessageW(window, WM_USER, 0, 0);
  ClearLog();
  Dispatch();
  std::vector<UINT> kinds;
  for (UINT kind : LoggedKinds(window)) {
    if (kind == WM_USER || kind == WM_PAINT || kind == WM_TIMER) kinds.push_back(kind);
  }
  EXPECT_EQ(kinds, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
}

TEST_F(TimerTest, AdvancingTheClockWakesAWaitingLoop) {
  HWND window = Create({0, 0, 10, 10});
  Dispatch();
  SetTimer(window, 9, 5000, nullptr);
  // The sleep lets GetMessageW block first; advancing the clock from another thread must wake it
  // with the timer.
  std::thread clock([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    backend_->AdvanceClock(5000);
  });
  MSG message;
  // GetMessageW returns a positive value for any message other than WM_QUIT.
  ASSERT_GT(GetMessageW(&message, nullptr, 0, 0), 0);
  clock.join();
  EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(message.wParam, 9u);
}

class PaintTest : public HeadlessTest {
 protected:
  // Paints the update area in `color` when asked to.
  void PaintWith(HWND window, uint32_t color) {
    // The handler records each update rectangle from BeginPaint and fills the clipped area with
    // color. Calling PaintWith again makes the new colour the one painted.
    Handle(window,
           [this, color](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
             if (message != WM_PAINT) return std::nullopt;
             PAINTSTRUCT paint;
             Canvas* canvas = BeginPaint(hwnd, &paint);
             painted_.push_back(paint.rcPaint);
             // The 0xRRGGBB value is split into cairo's 0-to-1 channels: 0x2080C0 gives 0x20/255,
             // 0x80/255 and 0xC0/255.
             cairo_set_source_rgba(canvas->Cairo(), ((color >> 16) & 0xFF) / 255.0,
                                   ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0, 1.0);
             cairo_paint(canvas->Cairo());
             EndPaint(hwnd, &paint);
             return 0;
           });
  }
  std::vector<RECT> painted_;
};

TEST_F(PaintTest, InvalidatedAreasArePaintedOnceTheQueueIsEmpty) {
  HWND window = Create({0, 0, 200, 100});
  PaintWith(window, 0xFF0000);
  Dispatch();
  ASSERT_EQ(painted_.size(), 1u);
  EXPECT_EQ(painted_[0], (RECT{0, 0, 200, 100}));  // showing paints everything
  painted_.clear();
  const RECT first{10, 10, 20, 20};
  const RECT second{50, 5, 60, 15};
  // Two invalidated rectangles merge into their bounding box, from 10,5 to 60,20, and a single
  // WM_PAINT covers it.
  InvalidateRect(window, &first, 0);
  InvalidateRect(window, &second, 0);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(window, &update, 0));
  EXPECT_EQ(update, (RECT{10, 5, 60, 20}));
  Dispatch();
  ASSERT_EQ(painted_.size(), 1u);
  EXPECT_EQ(painted_[0], (RECT{10, 5, 60, 20}));
  // After the paint the update area is empty, and GetUpdateRect returns false.
  EXPECT_FALSE(GetUpdateRect(window, &update, 0));
}

TEST_F(PaintTest, ValidatedAreasAreNotPainted) {
  HWND window = Create({0, 0, 200, 100});
  PaintWith(window, 0xFF0000);
  Dispatch();
  painted_.clear();
  InvalidateRect(window, nullptr, 0);
  const RECT top{0, 0, 200, 40};
  // Validating the top 40 rows leaves rows 40 to 100. Validating everything then leaves no
  // WM_PAINT at all.
  ValidateRect(window, &top);
  RECT update;
  GetUpdateRect(window, &update, 0);
  EXPECT_EQ(update, (RECT{0, 40, 200, 100}));
  ValidateRect(window, nullptr);
  Dispatch();
  EXPECT_TRUE(painted_.empty());
}

TEST_F(PaintTest, HiddenWindowsAreNotPaintedUntilShown) {
  // WS_POPUP without WS_VISIBLE creates the window hidden, so its invalidation waits until it is
  // shown.
  HWND window = Create({0, 0, 50, 50}, WS_POPUP);
  PaintWith(window, 0xFF0000);
  InvalidateRect(window, nullptr, 0);
  Dispatch();
  EXPECT_TRUE(painted_.empty());
  ShowWindow(window, SW_SHOWNA);
  Dispatch();
  EXPECT_EQ(painted_.size(), 1u);
}

TEST_F(PaintTest, PaintedPixelsAreReadableFromTheWindowSurface) {
  HWND window = Create({0, 0, 40, 30});
  PaintWith(window, 0x2080C0);
  Dispatch();
  // Painted pixels read as 0xAARRGGBB with full alpha. Point 40,0 lies just past the 40x30 surface
  // and reads 0.
  EXPECT_EQ(backend_->PixelAt(window, 5, 5), 0xFF2080C0u);
  EXPECT_EQ(backend_->PixelAt(window, 39, 29), 0xFF2080C0u);
  EXPECT_EQ(backend_->PixelAt(window, 40, 0), 0u);
  ASSERT_NE(GetWindowSurface(window), nullptr);
  EXPECT_EQ(GetWindowSurface(window)->PixelAt(1, 1), 0xFF2080C0u);

  PaintWith(window, 0x00FF00);
  const RECT corner{0, 0, 10, 10};
  InvalidateRect(window, &corner, 0);
  Dispatch();
  EXPECT_EQ(backend_->PixelAt(window, 5, 5), 0xFF00FF00u);    // repainted
  EXPECT_EQ(backend_->PixelAt(window, 20, 20), 0xFF2080C0u);  // outside the clip: kept
}

TEST_F(PaintTest, ChildWindowsPaintAtTheirPlaceInTheTopLevelSurface) {
  HWND top = Create({0, 0, 100, 100});
  PaintWith(top, 0x000000);
  Dispatch();
  // The child's 20x20 client area is painted into the top-level surface at 20,30.
  HWND child = Create({20, 30, 40, 50}, WS_CHILD | WS_VISIBLE, 0, top);
  PaintWith(child, 0xFFFFFF);
  Dispatch();
  EXPECT_EQ(backend_->PixelAt(top, 25, 35), 0xFFFFFFFFu);
  EXPECT_EQ(backend_->PixelAt(top, 45, 35), 0xFF000000u);  // outside the child
  EXPECT_EQ(backend_->PixelAt(top, 19, 35), 0xFF000000u);
}

TEST_F(PaintTest, TheWindowsDeviceContextFollowsItsSurfaceAcrossResizes) {
  HWND window = Create({0, 0, 40, 30});
  Dispatch();
  Canvas* dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  // GetDC returns the same Canvas on each call for a window.
  EXPECT_EQ(GetDC(window), dc);  // one per window
  // The resize comes before the painting, and the fill at 60,50 lies outside the first 40x30. The
  // pixel shows, so the device context draws into the resized surface.
  MoveWindow(window, 0, 0, 80, 60, 1);
  Handle(window, [dc](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_PAINT) return std::nullopt;
    PAINTSTRUCT paint;
    BeginPaint(hwnd, &paint);
    // Drawn through the device context, as a double-buffered painter copies its frame.
    cairo_set_source_rgb(dc->Cairo(), 0, 0, 1);
    cairo_rectangle(dc->Cairo(), 60, 50, 10, 5);
    cairo_fill(dc->Cairo());
    EndPaint(hwnd, &paint);
    return 0;
  });
  Dispatch();
  EXPECT_EQ(backend_->PixelAt(window, 65, 52), 0xFF0000FFu);
  // The first ReleaseDC returns 1, and a second one has nothing to release and returns 0.
  EXPECT_EQ(ReleaseDC(window, dc), 1);
  EXPECT_EQ(ReleaseDC(window, dc), 0);
}

// While a window is resized its surface keeps what it showed and nothing of a larger
// size it had before: shrinking and growing again must not bring old pixels back.
TEST_F(PaintTest, AResizedWindowsSurfaceKeepsItsPixelsAndShowsNoStaleOnes) {
  HWND window = Create({0, 0, 100, 80});
  PaintWith(window, 0x2080C0);
  Dispatch();
  struct Size {
    int width;
    int height;
  };
  Size last{100, 80};
  // Smaller, larger within what the smaller size never showed, far larger, far smaller.
  for (const Size size :
       {Size{60, 50}, Size{110, 90}, Size{300, 250}, Size{20, 10}, Size{90, 70}}) {
    SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
    // The handler paints nothing, so each pixel after the resize shows only what the surface kept
    // or cleared.
    Handle(window, [](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message != WM_PAINT) return std::nullopt;
      PAINTSTRUCT paint;
      BeginPaint(hwnd, &paint);  // and paints nothing
      EndPaint(hwnd, &paint);
      return 0;
    });
    MoveWindow(window, 0, 0, size.width, size.height, 1);
    Dispatch();
    const Canvas* surface = GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Width(), size.width);
    EXPECT_EQ(surface->Height(), size.height);
    EXPECT_EQ(backend_->PixelAt(window, 5, 5), 0xFF2080C0u) << "kept";
    // Shown now and not by the last size: transparent, whatever larger sizes showed.
    const int newColumn = std::min(last.width, size.width - 1);
    const int newRow = std::min(last.height, size.height - 1);
    // The checked column and row are the first ones newly shown by this size, or a pixel inside
    // the old area when shrinking. Going from 60x50 to 110x90 checks column 60 and row 50: these
    // were painted at 100x80, but they must read 0.
    EXPECT_EQ(backend_->PixelAt(window, newColumn, 0), size.width > last.width ? 0u : 0xFF2080C0u);
    EXPECT_EQ(backend_->PixelAt(window, 0, newRow), size.height > last.height ? 0u : 0xFF2080C0u);
    // The full repaint makes the next size start from a surface filled everywhere it shows.
    PaintWith(window, 0x2080C0);
    InvalidateRect(window, nullptr, 0);
    Dispatch();
    last = size;
  }
}

// The toolkit draws a native child (an edit, a web view) over the window's surface: a
// WS_CLIPCHILDREN window does not paint beneath it, until the child goes.
TEST_F(PaintTest, AClipChildrenWindowLeavesOutTheChildrenTheToolkitDraws) {
  constexpr uint32_t kRed = 0xFFFF0000u;
  for (const bool clipChildren : {false, true}) {
    SCOPED_TRACE(clipChildren ? "WS_CLIPCHILDREN" : "without it");
    // A new window is built for each mode and destroyed at the end, so both runs start the same
    // way.
    HWND top =
        Create({0, 0, 100, 80}, WS_POPUP | WS_VISIBLE | (clipChildren ? WS_CLIPCHILDREN : 0));
    HWND edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 20, 30, 40, 20, top,
                                nullptr, nullptr, nullptr);
    Create({70, 10, 90, 30}, WS_CHILD | WS_VISIBLE, 0, top);  // drawn by its own WM_PAINT
    PaintWith(top, 0xFF0000);
    InvalidateRect(top, nullptr, 0);
    Dispatch();
    // With clipping, the parent's paint leaves out the edit's area from 20,30 to 60,50, so 30,35
    // stays 0. Points 19,35 and 60,49 lie just outside that area. The ordinary child's area is
    // still painted.
    EXPECT_EQ(backend_->PixelAt(top, 30, 35), clipChildren ? 0u : kRed) << "under the edit";
    EXPECT_EQ(backend_->PixelAt(top, 19, 35), kRed);
    EXPECT_EQ(backend_->PixelAt(top, 60, 49), kRed);
    EXPECT_EQ(backend_->PixelAt(top, 75, 15), kRed) << "under a child painted by the window's code";
    // Hiding the edit and dispatching repaints the parent where the edit was.
    ShowWindow(edit, SW_HIDE);
    Dispatch();
    EXPECT_EQ(backend_->PixelAt(top, 30, 35), kRed) << "once the edit is hidden";
    DestroyWindow(top);
  }
}

TEST_F(PaintTest, EraseIsAskedForWhenTheAreaWasInvalidatedWithIt) {
  HWND window = Create({0, 0, 50, 50});
  PaintWith(window, 0x000000);
  Dispatch();
  ClearLog();
  InvalidateRect(window, nullptr, 0);
  Dispatch();
  EXPECT_TRUE(Logged(WM_ERASEBKGND).empty());
  // Only an invalidation that asks for erasing produces WM_ERASEBKGND; the one before, without it,
  // sent none.
  InvalidateRect(window, nullptr, 1);
  Dispatch();
  EXPECT_EQ(Logged(WM_ERASEBKGND).size(), 1u);
}

TEST_F(PaintTest, LayeredWindowsShowWhatUpdateLayeredWindowGave) {
  // WS_EX_LAYERED makes UpdateLayeredWindow the source of what the window shows.
  HWND window = Create({0, 0, 10, 10}, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED | WS_EX_TRANSPARENT);
  PaintWith(window, 0xFF0000);
  auto source = Canvas::CreateOffscreen(30, 20);
  // Pixels are 0xAARRGGBB premultiplied; after writing them directly, MarkDirty is called before
  // the canvas is used.
  source->Pixels()[0] = 0x80400000;  // premultiplied half-transparent red
  source->Pixels()[1] = 0xFF00FF00;
  source->MarkDirty();
  const POINT destination{100, 200};
  const SIZE size{30, 20};
  const POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(UpdateLayeredWindow(window, &destination, &size, source.get(), &origin, 0, &blend,
                                  ULW_ALPHA));
  Dispatch();  // painting a layered window does not overwrite what it shows
  // The destination 100,200 and size 30x20 move the window to 100,200 to 130,220.
  EXPECT_EQ(backend_->Window(window)->bounds, (RECT{100, 200, 130, 220}));
  EXPECT_EQ(backend_->PixelAt(window, 0, 0), 0x80400000u);
  EXPECT_EQ(backend_->PixelAt(window, 1, 0), 0xFF00FF00u);
  // Pixels not set in the source read 0; the WM_PAINT handler's red does not replace them.
  EXPECT_EQ(backend_->PixelAt(window, 5, 5), 0u);

  // A constant alpha of 128 scales the opaque green's alpha from 0xFF to 0x80. Null position and
  // size leave the window where it is.
  blend.SourceConstantAlpha = 128;
  UpdateLayeredWindow(window, nullptr, nullptr, source.get(), &origin, 0, &blend, ULW_ALPHA);
  EXPECT_EQ(backend_->PixelAt(window, 1, 0) >> 24, 0x80u);

  HWND plain = Create({0, 0, 10, 10});
  // A window without WS_EX_LAYERED fails UpdateLayeredWindow.
  EXPECT_FALSE(
      UpdateLayeredWindow(plain, nullptr, nullptr, source.get(), &origin, 0, &blend, ULW_ALPHA));
}

TEST_F(PaintTest, WithoutACompositorLayeredContentsAreOpaque) {
  backend_->SetCompositorAvailable(false);
  HWND window = Create({0, 0, 2, 1}, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  auto source = Canvas::CreateOffscreen(2, 1);
  source->Pixels()[0] = 0x80400000;  // premultiplied half-transparent red
  source->Pixels()[1] = 0;
  source->MarkDirty();
  const POINT origin{0, 0};
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(
      UpdateLayeredWindow(window, nullptr, nullptr, source.get(), &origin, 0, &blend, ULW_ALPHA));
  // Without a compositor, alpha is forced to full: 0x80400000 shows as 0xFF400000, and the
  // transparent 0 shows as opaque black.
  EXPECT_EQ(backend_->PixelAt(window, 0, 0), 0xFF400000u);
  EXPECT_EQ(backend_->PixelAt(window, 1, 0), 0xFF000000u);

  // With the compositor the next update keeps its alpha; when it goes, the contents
  // shown become opaque at once.
  backend_->SetCompositorAvailable(true);
  UpdateLayeredWindow(window, nullptr, nullptr, source.get(), &origin, 0, &blend, ULW_ALPHA);
  EXPECT_EQ(backend_->PixelAt(window, 0, 0), 0x80400000u);
  backend_->SetCompositorAvailable(false);
  EXPECT_EQ(backend_->PixelAt(window, 0, 0), 0xFF400000u);
}

// WM_PRINT draws a window and, with PRF_CHILDREN, its visible children at their places,
// as a layered paint manager asks of its child windows.
TEST_F(PaintTest, PrintDrawsTheWindowAndItsVisibleChildrenAtTheirPlaces) {
  HWND parent = Create({0, 0, 40, 20});
  HWND child = Create({10, 5, 20, 15}, WS_CHILD | WS_VISIBLE, 0, parent);
  // Created without WS_VISIBLE, so WM_PRINT with PRF_CHILDREN leaves it out.
  HWND hidden = Create({25, 5, 35, 15}, WS_CHILD, 0, parent);
  auto fillOnPrint = [](uint32_t color) {
    // Each handler fills the top-left 10x10 of the Canvas passed in wParam, in its own
    // coordinates. The child's fill therefore lands at its place, 10,5 to 20,15.
    return [color](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (message != WM_PRINTCLIENT) return std::nullopt;
      cairo_t* cr = reinterpret_cast<Canvas*>(wParam)->Cairo();
      cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                           (color & 0xFF) / 255.0);
      cairo_rectangle(cr, 0, 0, 10, 10);
      cairo_fill(cr);
      return 0;
    };
  };
  Handle(parent, fillOnPrint(0xFF0000));
  Handle(child, fillOnPrint(0x00FF00));
  Handle(hidden, fillOnPrint(0x0000FF));
  auto canvas = Canvas::CreateOffscreen(40, 20);
  SendMessageW(parent, WM_PRINT, reinterpret_cast<WPARAM>(canvas.get()), PRF_CLIENT | PRF_CHILDREN);
  // The canvas is flushed before its pixels are read.
  canvas->Flush();
  EXPECT_EQ(canvas->PixelAt(2, 2), 0xFFFF0000u);   // the parent
  EXPECT_EQ(canvas->PixelAt(12, 7), 0xFF00FF00u);  // the child at its place
  EXPECT_EQ(canvas->PixelAt(30, 10), 0u);          // the hidden child is not drawn
  // Point 2,15 lies below the parent's 10x10 fill and is untouched.
  EXPECT_EQ(canvas->PixelAt(2, 15), 0u);

  auto clientOnly = Canvas::CreateOffscreen(40, 20);
  SendMessageW(parent, WM_PRINT, reinterpret_cast<WPARAM>(clientOnly.get()), PRF_CLIENT);
  clientOnly->Flush();
  // Without PRF_CHILDREN only the parent draws, and 12,7 lies outside its fill.
  EXPECT_EQ(clientOnly->PixelAt(12, 7), 0u);
}

// Taking the layered style away returns the window to ordinary painting.
TEST_F(PaintTest, ALayeredWindowLeftPaintsAgain) {
  HWND window = Create({0, 0, 10, 10}, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  auto source = Canvas::CreateOffscreen(10, 10);
  const POINT origin{0, 0};
  // A null blend and zero flags still succeed for a layered window.
  ASSERT_TRUE(UpdateLayeredWindow(window, nullptr, nullptr, source.get(), &origin, 0, nullptr, 0));
  Dispatch();
  ClearLog();
  // Clearing the extended style brings back ordinary painting: exactly one WM_PAINT follows, and
  // its colour shows in the surface.
  SetWindowLongW(window, GWL_EXSTYLE, 0);
  PaintWith(window, 0x2080C0);
  Dispatch();
  EXPECT_EQ(Logged(WM_PAINT).size(), 1u);
  EXPECT_EQ(backend_->PixelAt(window, 5, 5), 0xFF2080C0u);
}

}  // namespace
}  // namespace Nimbo::testing
