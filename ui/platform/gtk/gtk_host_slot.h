// The native side of a host slot: an event box without a window of its own in the
// child area of the top-level window; the hosted widget (the web view) fills it.
#pragma once

#include <gtk/gtk.h>

#include "ui/platform/gtk/gtk_child_widget.h"

namespace Nimbo {

class GtkNativeHostSlot final : public GtkChildWidget<NativeHostSlot> {
 public:
  GtkNativeHostSlot(GtkPlatform& platform, HWND child, GtkWidget* childArea);

  // --- NativeChild ---
  // Moves the toolkit focus into the hosted widget.
  void Focus() override;

  // --- NativeHostSlot ---
  // The GtkBin to add the hosted widget to.
  void* Widget() const override { return ChildWidget(); }
};

}  // namespace Nimbo
