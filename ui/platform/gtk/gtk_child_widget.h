// Native children of the gtk backend: a widget placed in its top-level window's child
// area (a GtkOverlay) at a rectangle of client coordinates. The placement is stored on
// the widget itself, where the overlay's "get-child-position" handler reads it.
#pragma once

#include <gtk/gtk.h>

#include "ui/base/gobject_ptr.h"
#include "ui/platform/gtk/gtk_platform.h"
#include "ui/platform/platform_backend.h"

namespace Nimbo {

// The rectangle a child widget asked for; null for widgets that are not native children.
const RECT* ChildBoundsOf(GtkWidget* widget);
// The child window a widget of the child area stands for, or null.
HWND ChildHandleOf(GtkWidget* widget);

// Marks `widget` as the native side of `child` and puts it into `childArea`.
void PlaceChildWidget(GtkWidget* widget, HWND child, GtkWidget* childArea);
// Takes the widget out of its container (if it is still in one) and drops the tag.
void RemoveChildWidget(GtkWidget* widget);
void SetChildBounds(GtkWidget* widget, const RECT& bounds);

// The shared half of the NativeChild interface for a widget of type `Base`'s child.
template <typename Base>
class GtkChildWidget : public Base {
 public:
  // Holds its own reference to `widget` and puts it into `childArea`, hidden.
  GtkChildWidget(GtkPlatform& platform, HWND child, GtkWidget* childArea, GtkWidget* widget)
      : platform_(platform), child_(child), widget_(GTK_WIDGET(g_object_ref_sink(widget))) {
    PlaceChildWidget(ChildWidget(), child_, childArea);
  }
  ~GtkChildWidget() override {
    RemoveChildWidget(ChildWidget());
    gtk_widget_destroy(ChildWidget());
  }
  GtkChildWidget(const GtkChildWidget&) = delete;
  GtkChildWidget& operator=(const GtkChildWidget&) = delete;

  void SetBounds(const RECT& bounds) override {
    SetChildBounds(ChildWidget(), bounds);
    UpdateShown();
  }
  void SetVisible(bool visible) override {
    visible_ = visible;
    UpdateShown();
  }
  void SetEnabled(bool enabled) override { gtk_widget_set_sensitive(ChildWidget(), enabled); }

 protected:
  GtkWidget* ChildWidget() const { return widget_.get(); }

  GtkPlatform& platform_;
  HWND child_;

 private:
  // An empty rectangle keeps the widget out of sight even while its window is visible.
  void UpdateShown() {
    const RECT* bounds = ChildBoundsOf(ChildWidget());
    const bool show = visible_ && bounds != nullptr && bounds->right > bounds->left &&
                      bounds->bottom > bounds->top;
    gtk_widget_set_visible(ChildWidget(), show);
  }

  GObjectPtr<GtkWidget> widget_;
  bool visible_ = false;
};

}  // namespace Nimbo
