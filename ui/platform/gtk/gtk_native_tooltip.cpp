/*
 * Builds a popup window with one left-aligned label, styled by a CSS provider scaled to the DPI
 * given at construction, and shows it at a screen point. The window is realised at construction
 * and given an empty input shape. Show relabels, resizes and clamps the popup to the monitor's
 * work area on every call. Hide only unmaps it, keeping the widgets for the next Show.
 */
#include "ui/platform/gtk/gtk_native_tooltip.h"

#include <algorithm>
#include <string>

#include "ui/base/text_encoding.h"
#include "ui/platform/gtk/gtk_css.h"

namespace Nimbo {

namespace {

// Every length goes through CssPixels with the dpi, so the 1-pixel border and the 2-by-5 padding
// scale with the screen, while the colours stay fixed.
std::string TooltipCss(int dpi) {
  return "window { background-color: #ffffff; border: " + CssPixels(1, dpi) + " solid #767676; " +
         CssResolution(dpi) + " } label { color: #575757; padding: " + CssPixels(2, dpi) + " " +
         CssPixels(5, dpi) + "; }";
}

void AddStyle(GtkWidget* widget, GtkCssProvider* style) {
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(style),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace

GtkNativeTooltip::GtkNativeTooltip(GtkWindow* owner, int dpi)
    : window_(gtk_window_new(GTK_WINDOW_POPUP)),
      label_(gtk_label_new(nullptr)),
      style_(gtk_css_provider_new()) {
  // The tooltip hint, together with refusing focus, keeps the popup from ever becoming the active
  // window.
  gtk_window_set_type_hint(GTK_WINDOW(window_.get()), GDK_WINDOW_TYPE_HINT_TOOLTIP);
  gtk_window_set_accept_focus(GTK_WINDOW(window_.get()), FALSE);
  if (owner != nullptr) gtk_window_set_transient_for(GTK_WINDOW(window_.get()), owner);
  gtk_css_provider_load_from_data(style_.get(), TooltipCss(dpi).c_str(), -1, nullptr);
  AddStyle(window_.get(), style_.get());
  AddStyle(label_, style_.get());
  gtk_label_set_line_wrap_mode(GTK_LABEL(label_), PANGO_WRAP_WORD_CHAR);
  gtk_label_set_xalign(GTK_LABEL(label_), 0.0f);
  gtk_container_add(GTK_CONTAINER(window_.get()), label_);
  gtk_widget_show(label_);
  // The pointer passes through the tip to the window below.
  gtk_widget_realize(window_.get());
  const CairoRegionPtr nothing(cairo_region_create());
  gtk_widget_input_shape_combine_region(window_.get(), nothing.get());
}

void GtkNativeTooltip::Show(std::wstring_view text, POINT anchor, int maxWidth) {
  gtk_label_set_text(GTK_LABEL(label_), WideToUtf8(text).c_str());
  // Wrap only what is wider than the limit; the label then takes exactly that width,
  // and the popup its smallest size.
  gtk_label_set_line_wrap(GTK_LABEL(label_), FALSE);
  // -1, -1 clears a width request left by an earlier Show, so each text is measured afresh.
  gtk_widget_set_size_request(label_, -1, -1);
  if (maxWidth > 0) {
    gint natural = 0;
    gtk_widget_get_preferred_width(label_, nullptr, &natural);
    // Example: a natural width of 420 with maxWidth 300 wraps at 300, while a natural width of 200
    // stays on one line at 200.
    if (natural > maxWidth) {
      gtk_label_set_line_wrap(GTK_LABEL(label_), TRUE);
      gtk_widget_set_size_request(label_, maxWidth, -1);
    }
  }
  // Resizing to 1x1 lets the popup shrink after a longer earlier text; the preferred size read
  // next is what the placement uses.
  gtk_window_resize(GTK_WINDOW(window_.get()), 1, 1);
  GtkRequisition size{};
  gtk_widget_get_preferred_size(window_.get(), &size, nullptr);

  int x = anchor.x;
  int y = anchor.y;
  GdkDisplay* display = gtk_widget_get_display(window_.get());
  if (GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y)) {
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    // The far edge is clamped first and the near edge wins: with a work area of 0 to 1920, a width
    // of 200 and an anchor x of 1800, x becomes 1720.
    x = std::max(area.x, std::min(x, area.x + area.width - size.width));
    y = std::max(area.y, std::min(y, area.y + area.height - size.height));
  }
  gtk_window_move(GTK_WINDOW(window_.get()), x, y);
  gtk_widget_show(window_.get());
}

void GtkNativeTooltip::Hide() {
  gtk_widget_hide(window_.get());
}

}  // namespace Nimbo
