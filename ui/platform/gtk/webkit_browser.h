// The WebKitGTK browser behind NativeBrowser: a WebKitWebView in a child window's host
// slot, with the res: scheme and window.external. A target of its own beside the gtk
// backend, so only a program that shows web pages links WebKit: it hands this maker to
// CreateGtkBackend.
#pragma once

#include <memory>

#include "ui/platform/native_browser.h"

namespace Nimbo {

// A WebKit view in the host slot of `child` (a NativeBrowserMaker); null when the child
// has no slot in a gtk window. UI thread, gtk backend installed.
std::unique_ptr<NativeBrowser> CreateWebKitBrowser(HWND child, NativeBrowserClient& client,
                                                   const NativeBrowserOptions& options);

}  // namespace Nimbo
