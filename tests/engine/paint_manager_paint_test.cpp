// The paint manager's layout pass and painting: what a headless window presents.
#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/engine/paint_manager_test_support.h"
#include "tests/support/temp_folder.h"
#include "ui/core/ui_string.h"
#include "ui/render/renderer.h"

namespace Nimbo::testing {
namespace {

// Each test drives a headless window through ManagerTest: it builds a control tree from EventProbe
// and TestBox, attaches it with AttachRoot or AttachAndPaint, forces a paint with PaintNow or
// UpdateWindow, and reads the presented pixels back through Pixel or the backend's PixelAt.
// Notifications land in notes_, which tests clear just before the step they check, so both the
// order and the absence of windowinit and windowsize can be asserted. The colour constants are
// opaque ARGB. Later tests switch on layered mode to check how alpha is treated. The last tests
// read the accessible elements the backend keeps after layout, to see which buttons are named and
// when the tree is searched again.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// Adds nothing to ManagerTest; it only groups these tests under their own fixture name.
class PaintTest : public ManagerTest {};

// With no root attached there is nothing to paint, so both the first pixel checked and the far
// corner of the 300x200 client read opaque black.
TEST_F(PaintTest, AWindowWithoutARootPaintsBlack) {
  PaintNow();
  EXPECT_EQ(Pixel(5, 5), 0xFF000000u);
  EXPECT_EQ(Pixel(299, 199), 0xFF000000u);
}

TEST_F(PaintTest, FirstPaintLaysTheRootOutAndSendsWindowInitOnceBeforeItsPixels) {
  auto* root = new EventProbe(L"root");
  root->SetBkColor(kRed);
  // Samples the presented pixel at (10,10) at the moment windowinit arrives; it starts at 1, a
  // value that differs from kRed, so the check below stays meaningful even if the notification
  // never came.
  struct Watcher : INotifyUI {
    PaintTest* test;
    HeadlessBackend* backend;
    HWND window;
    uint32_t pixelAtInit = 1;
    void ReceiveNotification(UINotify& notify) override {
      if (notify.type == L"windowinit") pixelAtInit = backend->PixelAt(window, 10, 10);
    }
  } watcher;
  watcher.backend = backend_;
  watcher.window = window_;
  // Registered before AttachRoot so the windowinit sent by the first paint reaches it.
  manager_->AddNotificationReceiver(&watcher);
  manager_->AttachRoot(root);
  EXPECT_EQ(manager_->Root(), root);
  PaintNow();
  EXPECT_EQ(root->GetPos(), (CUIRect{0, 0, 300, 200}));
  EXPECT_NE(watcher.pixelAtInit, kRed) << "windowinit comes before the first pixels";
  EXPECT_EQ(Pixel(10, 10), kRed);
  EXPECT_EQ(Pixel(299, 199), kRed);
  // notes_ was registered in SetUp, so it sees both notifications, windowinit first and windowsize
  // after it.
  EXPECT_EQ(notes_.Types(), (std::vector<std::wstring>{L"windowinit", L"windowsize"}))
      << "windowsize follows through the queue";

  // Cleared so the second paint, which has no layout pending, can be shown to send neither
  // notification.
  notes_.notes.clear();
  PaintNow();
  EXPECT_TRUE(notes_.notes.empty()) << "no layout was pending";
  // watcher is a local, so it is removed before it goes out of scope while the manager still holds
  // its pointer.
  manager_->RemoveNotificationReceiver(&watcher);
}

TEST_F(PaintTest, ASizeChangeLaysOutAgainAndSendsWindowSize) {
  auto* root = new EventProbe(L"root");
  AttachAndPaint(root);
  notes_.notes.clear();
  // The resize only takes effect once Dispatch runs the queued messages; the root then takes the
  // new 250x120 client and only windowsize is sent, not windowinit again.
  backend_->ResizeWindowTo(window_, SIZE{250, 120});
  Dispatch();
  EXPECT_EQ(root->GetPos(), (CUIRect{0, 0, 250, 120}));
  EXPECT_EQ(notes_.Types(), (std::vector<std::wstring>{L"windowsize"}));
}

TEST_F(PaintTest, OnlyControlsThatAskedAreLaidOutAgain) {
  auto* root = new TestBox(L"root");
  auto* a = root->Add(new EventProbe(L"a"), RECT{10, 10, 50, 50});
  auto* b = root->Add(new TestBox(L"b"), RECT{60, 10, 100, 50});
  auto* inner = b->Add(new EventProbe(L"inner"), RECT{70, 20, 80, 30});
  AttachAndPaint(root);
  int aSizes = 0;
  int innerSizes = 0;
  // The counters start after AttachAndPaint, so they see only the relayout that Replace causes;
  // each handler returns true.
  a->onSize.Add([&](CControlUI&) { return ++aSizes > 0; });
  inner->onSize.Add([&](CControlUI&) { return ++innerSizes > 0; });
  // Replace stores inner's new place in b and requests a layout of b; TestBox::SetPos then
  // repositions b's children, so a, a sibling of b, gets no size event while inner gets exactly
  // one.
  b->Replace(inner, RECT{75, 25, 85, 35});
  PaintNow();
  EXPECT_EQ(inner->GetPos(), (CUIRect{75, 25, 85, 35}));
  EXPECT_EQ(aSizes, 0);
  EXPECT_EQ(innerSizes, 1);
}

TEST_F(PaintTest, ControlsPaintBackgroundsBordersAndImages) {
  auto* root = new TestBox(L"root");
  root->SetBkColor(0xFFFFFFFF);
  auto* box = root->Add(new EventProbe(L"box"), RECT{10, 10, 60, 40});
  box->SetBkColor(kBlue);
  box->SetBorderColor(kRed);
  box->SetBorderSize(2);
  auto* picture = root->Add(new EventProbe(L"picture"), RECT{100, 100, 120, 120});
  // LUMO_SOURCE_DIR is a narrow literal; joining it after L"" makes the whole concatenated literal
  // wide.
  const std::wstring png = L"" LUMO_SOURCE_DIR "/tests/fixtures/render/decode_2x2.png";
  // source='0,0,1,1' picks only the image's top-left pixel, which the 20x20 control then stretches
  // over its whole area.
  picture->SetBkImage((L"file='" + png + L"' source='0,0,1,1'").c_str());
  AttachAndPaint(root);

  EXPECT_EQ(Pixel(5, 5), 0xFFFFFFFFu);
  // With a 2-pixel border on {10,10,60,40}, (10,10) and (11,38) fall in the red band, (12,12) is
  // the first pixel inside it, and (60,40) lies just past the exclusive edges on the white root.
  EXPECT_EQ(Pixel(10, 10), kRed) << "border";
  EXPECT_EQ(Pixel(11, 38), kRed);
  EXPECT_EQ(Pixel(12, 12), kBlue) << "inside the border";
  EXPECT_EQ(Pixel(60, 40), 0xFFFFFFFFu) << "right and bottom are exclusive";

  const ImageInfo* image = manager_->ImageByName(png.c_str());
  ASSERT_NE(image, nullptr) << "the image was cached in the window's table";
  // Flushed before its raw memory is read so pending cairo drawing is in the data.
  cairo_surface_flush(image->bitmap.get());
  const uint32_t topLeft =
      *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image->bitmap.get()));
  // The expected colour is the image's first stored word; when the image has no alpha, its top
  // byte is forced to 0xFF to match the opaque pixel the window shows.
  EXPECT_EQ(Pixel(100, 100), topLeft | (image->hasAlpha ? 0 : 0xFF000000u));
  EXPECT_EQ(Pixel(119, 119), Pixel(100, 100)) << "one source pixel stretched";
}

TEST_F(PaintTest, ATopLevelWindowPaintsStraightIntoItsSurfaceWhichKeepsWhatAnUpdateMisses) {
  auto* root = new TestBox(L"root");
  root->SetBkColor(0xFFFFFFFF);
  auto* box = root->Add(new EventProbe(L"box"), RECT{10, 10, 60, 40});
  box->SetBkColor(kBlue);
  AttachAndPaint(root);
  // A top-level window's offscreen canvas is the window surface itself, so pixels that are not
  // repainted keep what was last drawn.
  EXPECT_EQ(manager_->OffscreenCanvas(), GetWindowSurface(window_)) << "no second buffer";

  box->SetBkColor(kRed);
  // Clears any pending update, so only the area marked next, the left 20 columns of the box,
  // repaints; (50,20) lies outside it and keeps the blue from before SetBkColor(kRed).
  ValidateRect(window_, nullptr);
  manager_->InvalidateArea(RECT{10, 10, 30, 40});
  UpdateWindow(window_);
  EXPECT_EQ(Pixel(15, 15), kRed) << "updated";
  EXPECT_EQ(Pixel(50, 20), kBlue) << "outside the update, as last painted";
  EXPECT_EQ(Pixel(5, 5), 0xFFFFFFFFu);
}

TEST_F(PaintTest, InvalidatingAHiddenControlPaintsNothing) {
  auto* root = new TestBox(L"root");
  auto* hidden = root->Add(new EventProbe(L"hidden"), RECT{10, 10, 50, 50});
  auto* shown = root->Add(new EventProbe(L"shown"), RECT{60, 10, 100, 50});
  AttachAndPaint(root);
  hidden->SetVisible(false);
  PaintNow();
  // After the hidden control's old pixels were repainted, the update region is cleared;
  // invalidating the hidden control must then add nothing, while the shown one adds exactly its
  // own rect.
  ValidateRect(window_, nullptr);
  hidden->Invalidate();
  RECT update;
  EXPECT_FALSE(GetUpdateRect(window_, &update, 0));
  shown->Invalidate();
  ASSERT_TRUE(GetUpdateRect(window_, &update, 0));
  EXPECT_EQ(update, (RECT{60, 10, 100, 50}));
}

TEST_F(PaintTest, InvalidateAreaClampsToTheClientOrigin) {
  AttachAndPaint(new EventProbe(L"root"));
  ValidateRect(window_, nullptr);
  // The area reaches above and left of the client; the update region starts at 0,0 and keeps the
  // right and bottom of 30,40.
  manager_->InvalidateArea(RECT{-20, -5, 30, 40});
  RECT update;
  ASSERT_TRUE(GetUpdateRect(window_, &update, 0));
  EXPECT_EQ(update, (RECT{0, 0, 30, 40}));
}

TEST_F(PaintTest, OverlayPaintersPaintAfterTheTree) {
  class Overlay : public EventProbe {
   public:
    using EventProbe::EventProbe;
    // Draws a green 5x5 square at the window origin regardless of the overlay's own 1x1 place, so
    // (2,2) turns green only if this runs after the tree painted the blue root.
    void PaintOverlay(Canvas& dc, const RECT&) override {
      CRenderer::FillColor(dc, RECT{0, 0, 5, 5}, 0xFF00FF00);
    }
  };
  auto* root = new TestBox(L"root");
  root->SetBkColor(kBlue);
  auto* overlay = root->Add(new Overlay(L"overlay"), RECT{0, 0, 1, 1});
  manager_->AttachRoot(root);
  manager_->AddOverlayPainter(overlay);
  PaintNow();
  EXPECT_EQ(Pixel(2, 2), 0xFF00FF00u);
  // Once removed, the next paint leaves the root's blue at (2,2).
  manager_->RemoveOverlayPainter(overlay);
  PaintNow();
  EXPECT_EQ(Pixel(2, 2), kBlue);
}

TEST_F(PaintTest, ShowUpdateRectOutlinesThePaintedArea) {
  auto* root = new EventProbe(L"root");
  root->SetBkColor(0xFFFFFFFF);
  AttachAndPaint(root);
  manager_->SetShowUpdateRect(true);
  manager_->InvalidateArea(RECT{20, 20, 60, 50});
  UpdateWindow(window_);
  // The corners (20,20) and (59,49) of the invalidated area carry the outline colour, while the
  // interior (30,30) keeps the white background.
  EXPECT_EQ(Pixel(20, 20), 0xFFDC0000u);
  EXPECT_EQ(Pixel(59, 49), 0xFFDC0000u);
  EXPECT_EQ(Pixel(30, 30), 0xFFFFFFFFu);
}

TEST_F(PaintTest, RenderToBitmapPaintsTheTreeIntoAPicture) {
  auto* root = new TestBox(L"root");
  root->SetBkColor(kBlue);
  auto* stop = root->Add(new EventProbe(L"stop"), RECT{0, 0, 10, 10});
  stop->SetBkColor(kRed);
  AttachAndPaint(root);
  // The picture covers window rect {5,5,25,15}, so its x 0 maps to window x 5 inside the red 10x10
  // stop control and its x 10 maps to window x 15 on the blue root.
  auto picture = manager_->RenderToBitmap(RECT{5, 5, 25, 15}, nullptr, 0);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 20);
  EXPECT_EQ(picture->PixelAt(0, 0), kRed);
  EXPECT_EQ(picture->PixelAt(10, 0), kBlue);
  // With stop given, painting ends at that control, so it is not drawn and window (0,0) shows the
  // root's blue.
  auto stopped = manager_->RenderToBitmap(RECT{0, 0, 20, 20}, stop, 0);
  EXPECT_EQ(stopped->PixelAt(0, 0), kBlue) << "painting stopped at the control";
  // The half-opaque black 0x80000000 is laid over the result: at (15,15) the blue root becomes
  // alpha 0xFF, red and green 0, and blue 0xFF halved to about 0x80, hence the tolerance of 1.
  auto filtered = manager_->RenderToBitmap(RECT{0, 0, 20, 20}, stop, 0x80000000);
  const uint32_t covered = filtered->PixelAt(15, 15);
  EXPECT_EQ(covered & 0xFFFFFF00u, 0xFF000000u) << "covered with half black";
  EXPECT_NEAR(static_cast<int>(covered & 0xFF), 0x80, 1);
}

TEST_F(PaintTest, InitialSizeResizesOnlyBeforeTheRoot) {
  // Before a root exists SetInitialSize resizes the client to 220x140; after AttachAndPaint it
  // only records the value, so the client stays 220x140 while InitialSize reports 100.
  manager_->SetInitialSize(220, 140);
  RECT client;
  GetClientRect(window_, &client);
  EXPECT_EQ(client, (RECT{0, 0, 220, 140}));
  AttachAndPaint(new EventProbe(L"root"));
  manager_->SetInitialSize(100, 100);
  GetClientRect(window_, &client);
  EXPECT_EQ(client, (RECT{0, 0, 220, 140}));
  EXPECT_EQ(manager_->InitialSize().cx, 100);
}

TEST_F(PaintTest, PrintClientPaintsTheTreeOnTheGivenCanvas) {
  auto* root = new EventProbe(L"root");
  root->SetBkColor(kBlue);
  AttachAndPaint(root);
  auto canvas = Canvas::CreateOffscreen(300, 200);
  LRESULT result = 0;
  // The canvas pointer travels in wParam; the call returns false yet paints the blue root onto the
  // canvas, which Flush makes readable.
  EXPECT_FALSE(manager_->HandleWindowMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.get()),
                                             PRF_CLIENT, result));
  canvas->Flush();
  EXPECT_EQ(canvas->PixelAt(150, 100), kBlue);
}

// ---- Layered windows ------------------------------------------------------------------

// Writes a raw (possibly colour-without-alpha) pixel over the tree, as GDI text would.
class RawPixels : public EventProbe {
 public:
  using EventProbe::EventProbe;
  // Flushes first so earlier cairo drawing lands before the raw writes, then writes two alpha-0
  // pixels directly into memory and marks the canvas dirty so the change is taken up.
  void PaintOverlay(Canvas& dc, const RECT&) override {
    dc.Flush();
    dc.Pixels()[0] = 0x00123456;  // a colour with alpha 0
    dc.Pixels()[1] = 0x00000000;  // black with alpha 0
    dc.MarkDirty();
  }
};

TEST_F(PaintTest, LayeredPaintingWithoutAnImageMakesColouredPixelsOpaque) {
  auto* root = new TestBox(L"root");
  auto* raw = root->Add(new RawPixels(L"raw"), RECT{0, 0, 1, 1});
  auto* half = root->Add(new EventProbe(L"half"), RECT{10, 10, 20, 20});
  // Half-alpha red; premultiplied it reads 0x80800000, as checked below.
  half->SetBkColor(0x80FF0000);
  // Set before the root attaches; the window's extended style gets WS_EX_LAYERED at once.
  manager_->SetLayeredMode(true);
  ASSERT_TRUE(manager_->IsLayered());
  EXPECT_NE(GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_LAYERED, 0)
      << "the style is switched when the mode is set";
  manager_->AttachRoot(root);
  manager_->AddOverlayPainter(raw);
  PaintNow();
  // Without a layered image a pixel with colour but alpha 0 becomes opaque, while one with every
  // byte 0 stays fully transparent.
  EXPECT_EQ(Pixel(0, 0), 0xFF123456u);
  EXPECT_EQ(Pixel(1, 0), 0u) << "black with alpha 0 stays transparent";
  EXPECT_EQ(Pixel(15, 15), 0x80800000u) << "translucent fill keeps its alpha";
  EXPECT_EQ(Pixel(100, 100), 0u) << "nothing painted there";
}

TEST_F(PaintTest, LayeredImageGivesEveryPixelItsAlpha) {
  test_support::TempFolder folder;
  const std::string path = folder.NativePath("alpha.png");
  {
    // Builds a 300x200 alpha mask: the left half fully opaque, the right half at alpha 0x40.
    cairo_surface_t* alpha = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 200);
    cairo_t* cr = cairo_create(alpha);
    cairo_set_source_rgba(cr, 0, 0, 0, 1.0);
    cairo_rectangle(cr, 0, 0, 150, 200);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0x40 / 255.0);
    cairo_rectangle(cr, 150, 0, 150, 200);
    cairo_fill(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(alpha, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(alpha);
  }
  auto* root = new EventProbe(L"root");
  root->SetBkColor(0xFFFF8000);
  manager_->SetLayeredMode(true);
  // The narrow path is widened char by char into a file='...' description.
  const std::wstring description = L"file='" + std::wstring(path.begin(), path.end()) + L"'";
  manager_->SetLayeredImage(description.c_str());
  EXPECT_NE(manager_->ImageByName(std::wstring(path.begin(), path.end()).c_str()), nullptr)
      << "loaded at once, without a canvas";
  AttachAndPaint(root);
  PaintNow();
  EXPECT_EQ(Pixel(10, 10), 0xFFFF8000u);
  // At (200,10) orange 0xFFFF8000 is scaled by alpha 0x40: red 0xFF to 0x40, green 0x80*0x40/0xFF
  // to about 0x20, blue 0, giving 0x40402000.
  EXPECT_EQ(Pixel(200, 10), 0x40402000u) << "premultiplied by the image's alpha";
}

TEST_F(PaintTest, WithoutACompositorLayeredModeStaysOff) {
  // With no compositor the layered request is ignored and SetWindowAlpha also leaves WS_EX_LAYERED
  // off; the window still shows and paints normally.
  backend_->SetCompositorAvailable(false);
  manager_->SetLayeredMode(true);
  EXPECT_FALSE(manager_->IsLayered());
  manager_->SetWindowAlpha(128);
  EXPECT_EQ(GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  auto* root = new EventProbe(L"root");
  root->SetBkColor(kBlue);
  AttachAndPaint(root);
  EXPECT_TRUE(IsWindowVisible(window_));
  EXPECT_EQ(Pixel(5, 5), kBlue);
}

TEST_F(PaintTest, LayeredWindowsAnswerTheNonClientMessages) {
  manager_->SetLayeredMode(true);
  // Starts at 7 so a value left unset would show; WM_NCCALCSIZE answers 0, and WM_NCACTIVATE
  // answers 1 for wParam 0 and 0 for wParam 1.
  LRESULT result = 7;
  EXPECT_TRUE(manager_->HandleWindowMessage(WM_NCCALCSIZE, 0, 0, result));
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(manager_->HandleWindowMessage(WM_NCACTIVATE, 0, 0, result));
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(manager_->HandleWindowMessage(WM_NCACTIVATE, 1, 0, result));
  EXPECT_EQ(result, 0);
}

// Answers the "Button" interface, as the framework's buttons do.
class ButtonProbe : public EventProbe {
 public:
  using EventProbe::EventProbe;
  // Returns itself only for the exact name Button and counts each such query; any other name goes
  // to EventProbe.
  void* QueryInterfaceByName(const UIChar* name) override {
    if (std::wstring_view(name) != L"Button") return EventProbe::QueryInterfaceByName(name);
    ++buttonQueries;
    return this;
  }
  // Counts only queries for Button, so a non-zero value shows the tree was searched for buttons.
  int buttonQueries = 0;  // how often the tree was searched for buttons
};

TEST_F(PaintTest, LayoutNamesTheVisibleButtonsForScreenReadersByTooltipOrText) {
  auto* root = new TestBox(L"root");
  auto* close = root->Add(new ButtonProbe(L"close"), RECT{250, 0, 290, 20});
  close->SetToolTip(L"关闭");
  close->SetText(L"x");
  root->Add(new ButtonProbe(L"support"), RECT{10, 170, 90, 190})->SetText(L"客服");
  root->Add(new ButtonProbe(L"unnamed"), RECT{100, 170, 120, 190});
  auto* hidden = root->Add(new ButtonProbe(L"restore"), RECT{210, 0, 240, 20});
  hidden->SetToolTip(L"还原");
  hidden->SetVisible(false);
  root->Add(new EventProbe(L"label"), RECT{10, 10, 90, 30})->SetToolTip(L"not a button");
  AttachAndPaint(root);

  using Elements = std::vector<AccessibleElement>;
  // Only visible, named buttons are listed, in tree order, with the tooltip preferred over text:
  // close is named by its tooltip despite its text, support by its text; the unnamed and hidden
  // buttons and the non-button label are left out.
  EXPECT_EQ(backend_->Window(window_)->accessibleElements,
            (Elements{{L"关闭", RECT{250, 0, 290, 20}}, {L"客服", RECT{10, 170, 90, 190}}}));

  // A button shown later is named after the next layout.
  hidden->SetVisible(true);
  // Showing the hidden button takes effect at the next layout, which lists three elements.
  PaintNow();
  EXPECT_EQ(backend_->Window(window_)->accessibleElements.size(), 3u);
}

// The buttons are looked for again only after a layout that followed a change which can
// rename, move, show, hide or add one; a layout that changed none of that walks nothing.
TEST_F(PaintTest, ButtonsAreNamedAgainOnlyAfterAChangeThatCanRenameOrMoveThem) {
  auto* root = new TestBox(L"root");
  auto* close = root->Add(new ButtonProbe(L"close"), RECT{250, 0, 290, 20});
  close->SetToolTip(L"关闭");
  // Never changed: it tells whether the tree was searched.
  auto* support = root->Add(new ButtonProbe(L"support"), RECT{10, 170, 90, 190});
  AttachAndPaint(root);
  using Elements = std::vector<AccessibleElement>;
  // Reads the backend's current list on each call rather than once here.
  const auto named = [&] { return backend_->Window(window_)->accessibleElements; };
  ASSERT_EQ(named(), (Elements{{L"关闭", RECT{250, 0, 290, 20}}}));

  // support never changes, so any query it receives means the tree was walked; a layout with
  // nothing changed must walk none.
  support->buttonQueries = 0;
  root->RequestLayout();
  PaintNow();
  EXPECT_EQ(support->buttonQueries, 0) << "nothing changed";

  struct Case {
    const char* change;
    std::function<void()> make;
    Elements named;
  };
  // The cases run in order and build on each other: the new tooltip carries into later cases, and
  // shown undoes hidden; the last one changes only the text, which still causes a search while the
  // tooltip keeps the name.
  const Case cases[] = {
      {"tooltip", [&] { close->SetToolTip(L"关闭窗口"); }, {{L"关闭窗口", RECT{250, 0, 290, 20}}}},
      {"place",
       [&] {
         // Replace also requests a layout itself, besides the one the loop requests.
         root->Replace(close, RECT{200, 0, 240, 20});
       },
       {{L"关闭窗口", RECT{200, 0, 240, 20}}}},
      {"hidden", [&] { close->SetVisible(false); }, {}},
      {"shown", [&] { close->SetVisible(true); }, {{L"关闭窗口", RECT{200, 0, 240, 20}}}},
      {"text alone, the tooltip naming it",
       [&] { close->SetText(L"x"); },
       {{L"关闭窗口", RECT{200, 0, 240, 20}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    support->buttonQueries = 0;
    c.make();
    root->RequestLayout();
    PaintNow();
    EXPECT_GT(support->buttonQueries, 0);
    EXPECT_EQ(named(), c.named);
  }
}

}  // namespace
}  // namespace Nimbo::testing
