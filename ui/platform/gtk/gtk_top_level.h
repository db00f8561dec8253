// One native top-level window of the gtk backend: an undecorated GtkWindow that shows
// the window's ARGB32 backing surface, translates the input it receives into the
// shared code's events, and holds an overlay in which native children sit at client
// coordinates.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ui/base/gobject_ptr.h"
#include "ui/platform/gtk/gtk_drop_target.h"
#include "ui/platform/gtk/gtk_holders.h"
#include "ui/platform/platform_backend.h"

namespace Nimbo {

class GtkEditorKeys;

class GtkPlatform;

class GtkTopLevel {
 public:
  GtkTopLevel(GtkPlatform& platform, const NativeWindowParams& params, GtkWindow* ownerWindow);
  ~GtkTopLevel();
  GtkTopLevel(const GtkTopLevel&) = delete;
  GtkTopLevel& operator=(const GtkTopLevel&) = delete;

  HWND Handle() const { return window_; }
  GtkWindow* Window() const { return GTK_WINDOW(widget_.get()); }
  // The container native children are placed in (GtkOverlay).
  GtkWidget* ChildArea() const { return overlay_; }
  // Null until the window is realized.
  GdkWindow* NativeWindow() const { return gtk_widget_get_window(widget_.get()); }

  void SetBounds(const RECT& screenBounds);
  void SetVisible(bool visible, bool activate);
  void SetShowState(WindowShowState state);
  void SetTitle(std::wstring_view title);
  void SetStyles(DWORD style, DWORD exStyle);
  // Stacks right below `other` (on top when null).
  void StackBelow(GtkTopLevel* other);
  void Raise();
  void Lower();
  void SetKeepAbove(bool above);
  void SetShape(const std::vector<RECT>& rectangles);
  void SetOpacity(BYTE alpha);
  void Activate(guint32 time);
  // Takes the toolkit focus off native children.
  void FocusSelf();
  void Present(cairo_surface_t* surface, const RECT& area);
  void SetCursor(GdkCursor* cursor);
  // Min/max sizes for the window manager's interactive resizing.
  void SetTrackingLimits(const MINMAXINFO& limits);
  // The RGBA visual, so that the compositor blends the surface's alpha; otherwise the
  // system visual and an opaque window.
  void SetPerPixelAlpha(bool perPixelAlpha);
  // Takes drops of pictures and files, or stops taking them.
  void SetDropTarget(bool enabled);
  // Empty widgets over the painted buttons that carry their names and places for the
  // desktop's accessibility tools; they draw nothing and let the input through.
  void SetAccessibleElements(const std::vector<AccessibleElement>& elements);

 private:
  bool IsLayered() const;
  bool IsClickThrough() const;
  void ApplyVisual();
  // Asks the window manager for bounds_.
  void RequestBounds();
  void ApplyInputShape();
  void ApplyVisibility(bool activate);
  // The native child window whose widget contains `widget`, or null.
  HWND ChildWindowOf(GtkWidget* widget) const;
  // Whether a crossing between the window and a child leaves for or comes back from a
  // hosted widget other than an edit.
  bool CrossesHostedWidget(const GdkEventCrossing* event) const;
  // Tells the shared code where the window manager put the window.
  void ReportBounds(int width, int height);
  // Whether this record still exists after a call into the shared code.
  bool StillAlive() const;

  void HandleKey(GdkEventKey* event);
  // `focus` is the toolkit's focus widget, held alive by the caller.
  void ReportKey(GdkEventKey* event, GtkWidget* focus);
  // Tells the input method where the caret of the focused editor is, and keeps the
  // composition shown there.
  void PlaceInputCaret(GtkWidget* focus, const GtkEditorKeys& edit);
  // The input method is focused while the window is active and its keys are ours (not a
  // hosted widget's, which has an input method of its own).
  void UpdateInputFocus();
  void ReportMouse(MouseInput::Action action, guint button, double rootX, double rootY, guint state,
                   int wheelDelta);

  // Leaves out of `cr`'s clip the places of the hosted widgets drawn over the window.
  void ClipOutHostedChildren(cairo_t* cr) const;

  static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
  static gboolean OnButton(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean OnMotion(GtkWidget* widget, GdkEventMotion* event, gpointer self);
  static gboolean OnScroll(GtkWidget* widget, GdkEventScroll* event, gpointer self);
  static gboolean OnCrossing(GtkWidget* widget, GdkEventCrossing* event, gpointer self);
  static gboolean OnKey(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static gboolean OnFocusChange(GtkWidget* widget, GdkEventFocus* event, gpointer self);
  static gboolean OnFocusMove(GtkWidget* widget, GtkDirectionType direction, gpointer self);
  static gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer self);
  static gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* event, gpointer self);
  static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean OnMap(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean OnGrabBroken(GtkWidget* widget, GdkEvent* event, gpointer self);
  static void OnRealize(GtkWidget* widget, gpointer self);
  static void OnSetFocus(GtkWindow* window, GtkWidget* focus, gpointer self);
  static void OnCommit(GtkIMContext* context, const gchar* text, gpointer self);
  static void OnPreeditChanged(GtkIMContext* context, gpointer self);
  static gboolean OnChildPosition(GtkOverlay* overlay, GtkWidget* child, GdkRectangle* allocation,
                                  gpointer self);

  GtkPlatform& platform_;
  HWND window_;
  TopLevelWidgetPtr widget_;
  GtkWidget* overlay_;
  GObjectPtr<GtkIMContext> inputMethod_;
  GtkWidget* preedit_;  // the composition, shown at the caret
  bool active_ = false;
  bool inputFocused_ = false;
  bool composing_ = false;      // the input method shows a composition
  bool filtering_ = false;      // a key is in the input method's hands
  std::string filteredCommit_;  // text committed by that key, delivered after it
  bool owned_;
  DWORD style_ = 0;
  DWORD exStyle_ = 0;
  bool wantVisible_ = false;
  bool wantAlpha_ = false;  // the shared code asks for per-pixel alpha
  bool hasVisual_ = false;  // the RGBA visual is in use
  RECT bounds_;             // where the window is, as asked for or reported
  RECT reported_;           // the last bounds reported to the shared code
  bool reporting_ = false;  // the shared code is taking in reported_
  WindowShowState showState_ = WindowShowState::Normal;
  CairoSurfacePtr surface_;
  double wheelRemainder_ = 0;
  std::set<guint16> keysDown_;
  // The time of the last key press a hosted widget was given, and of the one with which
  // it handed the keyboard on (it passes that press on as unhandled afterwards).
  guint32 hostedKeyTime_ = 0;
  std::optional<guint32> handedOnKeyTime_;
  std::unique_ptr<GtkDropTarget> dropTarget_;
  std::vector<GtkWidget*> accessibleStandIns_;         // owned by the overlay
  std::vector<AccessibleElement> accessibleElements_;  // what the stand-ins stand for
};

}  // namespace Nimbo
