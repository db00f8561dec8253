// The gtk backend of the platform layer: real X11 windows through GTK 3.
//
// Implemented: the event loop on GLib's default context (polled and waited on the UI
// thread), top-level windows with shape, opacity, per-pixel alpha, stacking, cursors,
// pointer capture and window-manager moves and sizes, the input method, drag and drop
// of pictures and files, native edits, tooltips and host slots, web views through the
// maker given to CreateGtkBackend, monitors, the clipboard, the default URI handler and
// modal message boxes.
// Missing (no-ops):
// - PollNativeEvents on another thread does nothing; WaitForNativeEvents there answers
//   false, so the shared code waits by itself.
// - ShowMessageBox on another thread shows nothing and answers IDCANCEL.
// - SetNativeZOrder below a window that is not one of ours does nothing.
// - BeginMoveSize answers false for other hit codes than the caption and the edges, and
//   when no button is down any more.
// - Without a web view maker, browser children get the scripted stand-in
//   (headless/scripted_browser.h), which shows nothing.
#pragma once

#include <memory>

#include "ui/platform/platform_backend.h"

namespace Nimbo {

// Initialises GTK on the calling thread, which becomes the UI thread, and answers the
// backend; null when no display can be opened. `browsers` makes the web views of browser
// children (CreateWebKitBrowser, webkit_browser.h, in a library of its own so that
// programs without pages need not link WebKit); without it they get the scripted
// stand-in.
std::unique_ptr<PlatformBackend> CreateGtkBackend(NativeBrowserMaker browsers = nullptr);

}  // namespace Nimbo
