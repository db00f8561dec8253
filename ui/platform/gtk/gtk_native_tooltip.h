// The native side of a "tooltips_class32" window: a small popup with a label, styled
// like a tooltip, that never takes the focus or the pointer.
#pragma once

#include <gtk/gtk.h>

#include "ui/platform/gtk/gtk_holders.h"
#include "ui/platform/platform_backend.h"

namespace Nimbo {

class GtkNativeTooltip final : public NativeTooltip {
 public:
  // `owner` may be null; the tip is drawn for a screen of `dpi` (96 at 100 %).
  GtkNativeTooltip(GtkWindow* owner, int dpi);
  GtkNativeTooltip(const GtkNativeTooltip&) = delete;
  GtkNativeTooltip& operator=(const GtkNativeTooltip&) = delete;

  // Places the tip's top-left corner at `anchor`, moved as needed to stay on the
  // anchor's monitor.
  void Show(std::wstring_view text, POINT anchor, int maxWidth) override;
  void Hide() override;

 private:
  TopLevelWidgetPtr window_;
  GtkWidget* label_;
  GObjectPtr<GtkCssProvider> style_;
};

}  // namespace Nimbo
