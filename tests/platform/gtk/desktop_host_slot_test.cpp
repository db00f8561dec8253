// The host slot of the gtk backend: a toolkit widget (the web view's place) hosted in a
// child window follows the window's rectangle and visibility. This test speaks GTK, as
// the browser host that uses the slot does.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "tests/platform/gtk/desktop_fixture.h"
#include "ui/platform/gtk/gtk_widget_host.h"

namespace Nimbo::testing {
namespace {

class DesktopHostSlotTest : public DesktopTest {};

gboolean PaintGreen(GtkWidget*, cairo_t* cr, gpointer) {
  cairo_set_source_rgb(cr, 0, 1, 0);
  cairo_paint(cr);
  return TRUE;
}

TEST_F(DesktopHostSlotTest, HostedWidgetFollowsItsChildWindow) {
  HWND window = ShowWindowAt(L"slot host", RECT{100, 100, 500, 400}, 0x000080);
  ASSERT_NE(window, nullptr);
  HWND child = Create(L"", RECT{50, 40, 150, 100}, WS_CHILD | WS_VISIBLE, 0, window);
  ASSERT_NE(child, nullptr);
  GtkWidget* area = gtk_drawing_area_new();
  g_signal_connect(area, "draw", G_CALLBACK(PaintGreen), nullptr);

  ASSERT_TRUE(HostGtkWidget(child, area));
  EXPECT_EQ(HostedGtkWidget(child), area);
  EXPECT_TRUE(WaitForScreenPixel(100 + 60, 100 + 50, 0x00FF00));
  EXPECT_TRUE(WaitForScreenPixel(100 + 145, 100 + 95, 0x00FF00));
  EXPECT_EQ(ScreenPixel(100 + 155, 100 + 50), 0x000080u);

  MoveWindow(child, 200, 150, 100, 60, 1);
  EXPECT_TRUE(WaitForScreenPixel(100 + 210, 100 + 160, 0x00FF00));
  EXPECT_TRUE(WaitForScreenPixel(100 + 60, 100 + 50, 0x000080));

  ShowWindow(child, SW_HIDE);
  EXPECT_TRUE(WaitForScreenPixel(100 + 210, 100 + 160, 0x000080));
  ShowWindow(child, SW_SHOWNA);
  EXPECT_TRUE(WaitForScreenPixel(100 + 210, 100 + 160, 0x00FF00));
}

TEST_F(DesktopHostSlotTest, OnlyChildWindowsHostWidgets) {
  HWND window = ShowWindowAt(L"slot top", RECT{100, 100, 300, 200});
  ASSERT_NE(window, nullptr);
  GtkWidget* area = g_object_ref_sink(gtk_drawing_area_new());

  EXPECT_FALSE(HostGtkWidget(window, area));
  EXPECT_EQ(HostedGtkWidget(window), nullptr);
  gtk_widget_destroy(area);
  g_object_unref(area);
}

}  // namespace
}  // namespace Nimbo::testing
