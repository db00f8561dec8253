// The WebKitGTK browser behind NativeBrowser: a WebKitWebView in a child window's host
// slot, with the res: scheme and window.external. A target of its own beside the gtk
// backend, so only a program that shows web pages links WebKit.
#pragma once

namespace Nimbo {

// Makes CreateNativeBrowser answer WebKit views. Call on the UI thread after the gtk
// backend is installed.
void InstallWebKitBrowser();

}  // namespace Nimbo
