// Drag and drop on a real desktop: a picture dragged from one window of ours onto
// another arrives decoded, and files dragged from another toolkit window arrive as
// paths; the pointer is driven by xdotool.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/platform/gtk/desktop_fixture.h"
#include "ui/platform/drag_drop.h"

namespace Nimbo::testing {
namespace {

// Takes every drag, records the drop.
class AcceptingDropHandler : public IDropTargetHandler {
 public:
  // Keeps the offer from the latest entry, since each enter overwrites it, and counts entries; it
  // accepts a copy whatever keys or effects the source asks for.
  DWORD DragEnter(HWND, const DropOffer& offer, DWORD, POINT, DWORD) override {
    offer_ = offer;
    ++enters_;
    return DROPEFFECT_COPY;
  }
  // Answering copy on every motion keeps the target accepting for the whole drag, so the drop
  // itself is delivered here.
  DWORD DragOver(HWND, DWORD, POINT, DWORD) override { return DROPEFFECT_COPY; }
  void DragLeave(HWND) override { ++leaves_; }
  // Drops are kept in arrival order, so the tests can check that exactly one arrived.
  DWORD Drop(HWND, const DropData& data, DWORD, POINT screen, DWORD) override {
    drops_.push_back(data);
    dropPoint_ = screen;
    return DROPEFFECT_COPY;
  }

  DropOffer offer_;
  int enters_ = 0;
  int leaves_ = 0;
  std::vector<DropData> drops_;
  // Set only by Drop, so it is read only after a drop has been asserted.
  POINT dropPoint_;
};

class DesktopDragDropTest : public DesktopTest {};

TEST_F(DesktopDragDropTest, APictureDraggedToAnotherWindowArrivesDecoded) {
  HWND target = ShowWindowAt(L"drop target", RECT{500, 100, 800, 400}, 0x993333);
  HWND source = ShowWindowAt(L"drag source", RECT{100, 100, 400, 400});
  ASSERT_NE(target, nullptr);
  ASSERT_NE(source, nullptr);
  AcceptingDropHandler handler;
  ASSERT_TRUE(EnableDropTarget(target, &handler));

  // 24 × 16 = 384 pixels of one opaque colour, with pixel 5 changed so that comparing the dropped
  // pixels checks their order and not just a uniform fill.
  DragDropBitmap picture{24, 16, std::vector<uint32_t>(24 * 16, 0xFF336699u)};
  picture.pixels[5] = 0xFFFF0000u;
  std::optional<DWORD> result;
  // The drag starts on the first motion with the left button held; once DoDragDrop has returned
  // and set result, later motion cannot start a second drag.
  Handle(source, [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_MOUSEMOVE && (wParam & MK_LBUTTON) && !result)
      result = DoDragDrop(window, picture, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    return std::nullopt;
  });

  // The pointer goes from inside the source to (650, 250), inside the target's 500–800 by 100–400
  // screen rectangle; the slow steps get 20 s.
  ASSERT_EQ(Run(DragCommand(POINT{200, 200}, POINT{650, 250}), 20000).exitCode, 0);
  // result is set only when DoDragDrop returns, after the drop has been handled.
  ASSERT_TRUE(PumpUntil([&] { return result.has_value(); }));
  EXPECT_EQ(*result, DROPEFFECT_COPY);
  EXPECT_GE(handler.enters_, 1);
  EXPECT_TRUE(handler.offer_.bitmap);
  ASSERT_EQ(handler.drops_.size(), 1u);
  const DragDropBitmap& dropped = handler.drops_[0].bitmap;
  EXPECT_EQ(dropped.width, 24);
  EXPECT_EQ(dropped.height, 16);
  EXPECT_EQ(dropped.pixels, picture.pixels);
  // The drop point is in screen coordinates, so it lies within the target's horizontal span of
  // 500–800.
  EXPECT_GE(handler.dropPoint_.x, 500);
  EXPECT_LT(handler.dropPoint_.x, 800);
}

// The drag-data-get handler of a toolkit window that offers one file.
void OfferFile(GtkWidget*, GdkDragContext*, GtkSelectionData* selection, guint, guint, gpointer) {
  // The URI is percent-encoded; the test expects the path it yields with %20 turned into a space.
  gchar* uris[] = {const_cast<gchar*>("file:///tmp/nimbo%20drop/picture.png"), nullptr};
  gtk_selection_data_set_uris(selection, uris);
}

TEST_F(DesktopDragDropTest, FilesDraggedFromAnotherProgramArriveAsPaths) {
  HWND target = ShowWindowAt(L"file target", RECT{500, 100, 800, 400}, 0x339933);
  ASSERT_NE(target, nullptr);
  AcceptingDropHandler handler;
  ASSERT_TRUE(EnableDropTarget(target, &handler));

  GtkWidget* other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(other), "file source");
  gtk_window_move(GTK_WINDOW(other), 100, 100);
  gtk_window_set_default_size(GTK_WINDOW(other), 250, 250);
  // Button 1 starts a drag with no targets until the URI targets are added next; OfferFile fills
  // the data when the drop asks for it.
  gtk_drag_source_set(other, GDK_BUTTON1_MASK, nullptr, 0, GDK_ACTION_COPY);
  gtk_drag_source_add_uri_targets(other);
  g_signal_connect(other, "drag-data-get", G_CALLBACK(OfferFile), nullptr);
  gtk_widget_show(other);
  ASSERT_FALSE(WaitForVisible(L"file source").empty());
  PumpFor(300);

  ASSERT_EQ(Run(DragCommand(POINT{200, 200}, POINT{650, 250}), 20000).exitCode, 0);
  // The result is taken before the other window is destroyed, so cleanup happens even when no drop
  // arrives and the assertion would return early.
  const bool dropped = PumpUntil([&] { return !handler.drops_.empty(); });
  gtk_widget_destroy(other);
  ASSERT_TRUE(dropped);
  EXPECT_TRUE(handler.offer_.files);
  EXPECT_FALSE(handler.offer_.bitmap);
  EXPECT_EQ(handler.drops_[0].files, std::vector<std::wstring>{L"/tmp/nimbo drop/picture.png"});
  EXPECT_TRUE(handler.drops_[0].bitmap.IsEmpty());
}

}  // namespace
}  // namespace Nimbo::testing
