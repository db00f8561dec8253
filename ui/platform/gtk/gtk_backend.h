// The gtk backend of the platform layer: real X11 windows through GTK 3.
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
