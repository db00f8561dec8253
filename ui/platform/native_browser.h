// A web view in the host slot of a child window, behind the browser control, made by the
// platform backend (PlatformBackend::CreateNativeBrowser): WebKit on gtk (its own target,
// webkit_browser.h), a scriptable stand-in headless (headless/scripted_browser.h).
//
// Callbacks arrive on the UI thread, often from inside GetMessage/PeekMessage while the
// toolkit polls. A client may destroy the browser (or its window) from any callback;
// the browser then makes no further call.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ui/base/win_types.h"

namespace Nimbo {

// window.external.<method>(argument) from the page.
struct ExternalCall {
  std::wstring method;
  std::wstring argument;  // the argument's text; empty when there was none
  bool isString = false;  // whether the page passed a string
};

class NativeBrowserClient {
 public:
  virtual ~NativeBrowserClient() = default;
  // A navigation is about to start, to any address; false cancels it. `userGesture` when
  // it follows the user's click or key press. The view may not say which frame navigates
  // (WebKit does not): frames of the page ask here too.
  virtual bool OnBeforeNavigate(std::wstring_view url, bool userGesture) = 0;
  // The main frame committed to `url`: its new document is arriving.
  virtual void OnNavigateComplete(std::wstring_view url) = 0;
  // The main frame's document and its resources finished loading.
  virtual void OnDocumentComplete(std::wstring_view url) = 0;
  // A main-frame load failed; true shows no error page.
  virtual bool OnNavigateError(std::wstring_view url) = 0;
  virtual void OnTitleChanged(std::wstring_view title) = 0;
  // The user asked for the context menu at `screen`; true shows none.
  virtual bool OnContextMenu(POINT screen) = 0;
  // The page asked for a new window; true when the client took it. Otherwise the link
  // opener gets the address, and only when the user asked for the window.
  virtual bool OnNewWindow(std::wstring_view url, bool userGesture) = 0;
  // The page started a download of `url`; true when the client took it, and the browser
  // drops its own.
  virtual bool OnDownload(std::wstring_view url) = 0;
  // Answered at once; the page's script waits for the text.
  virtual std::wstring OnExternalCall(const ExternalCall& call) = 0;
};

class NativeBrowser {
 public:
  virtual ~NativeBrowser() = default;
  virtual void Navigate(std::wstring_view url) = 0;
  // Runs script in the main frame; its result and errors are dropped.
  virtual void RunScript(std::wstring_view script) = 0;
  virtual void Focus() = 0;
  // Replaces the document-start script for the documents of later navigations.
  virtual void SetDocumentStartScript(std::wstring_view script) = 0;
  // Replaces the content-security policy of later res: documents (empty: none).
  virtual void SetContentSecurityPolicy(std::wstring_view policy) = 0;
};

struct NativeBrowserOptions {
  // Runs in every res: page before the page's own scripts, after window.external exists;
  // other pages get neither.
  std::wstring documentStartScript;
  // The Content-Security-Policy header of res: documents; empty for none.
  std::wstring contentSecurityPolicy;
};

// Makes a toolkit's web view in the host slot of a child window; null when it cannot.
using NativeBrowserMaker = std::unique_ptr<NativeBrowser> (*)(HWND child,
                                                              NativeBrowserClient& client,
                                                              const NativeBrowserOptions& options);

// A browser in the host slot of the child window `child`, made by the platform backend;
// null when `child` is not a child window of the calling thread or the backend has none.
std::unique_ptr<NativeBrowser> CreateNativeBrowser(HWND child, NativeBrowserClient& client,
                                                   const NativeBrowserOptions& options);

// --- Rules both browsers share ---

// Whether the browser loads `url` itself (http, https, res, about, data).
bool IsBrowserScheme(std::wstring_view url);

// Whether a page may hand `url` to the desktop's link opener: an absolute address of a
// scheme the browser does not load, and none that names local files or runs script.
bool IsLaunchableScheme(std::wstring_view url);

// Decides a navigation: the client allows or cancels it first. Addresses the browser does
// not load are always cancelled; the link opener gets one only when the user's gesture
// led to it and its scheme is launchable. A page's frames and scripts on their own never
// reach the desktop's handlers.
bool AllowNavigation(NativeBrowserClient& client, std::wstring_view url, bool userGesture);

// A new window the page asked for: the client's; else, when the user asked for it, the
// link opener's (web and launchable addresses only). The browser never opens one itself.
void HandleNewWindow(NativeBrowserClient& client, std::wstring_view url, bool userGesture);

// The module resource of type 23 that a res: address names ("res://<module path>/<name>",
// any letter case), or empty.
struct BrowserResource {
  std::string_view bytes;
  const char* mimeType = "application/octet-stream";
  explicit operator bool() const { return bytes.data() != nullptr; }
};
BrowserResource FindBrowserResource(std::wstring_view url);

// The external call a res: address carries ("res://…/__external?m=<method>&a=<arg>&s=<0|1>",
// each percent-encoded UTF-8), or false when the address is no such call.
bool ParseExternalCall(std::string_view url, ExternalCall* call);

// The script that defines window.external over synchronous res: requests.
std::wstring ExternalObjectScript();

}  // namespace Nimbo
