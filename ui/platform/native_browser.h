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
  // A main-frame navigation to a web address is about to start; false cancels it.
  virtual bool OnBeforeNavigate(std::wstring_view url) = 0;
  // The main frame committed to `url`: its new document is arriving.
  virtual void OnNavigateComplete(std::wstring_view url) = 0;
  // The main frame's document and its resources finished loading.
  virtual void OnDocumentComplete(std::wstring_view url) = 0;
  // A main-frame load failed; true shows no error page.
  virtual bool OnNavigateError(std::wstring_view url) = 0;
  virtual void OnTitleChanged(std::wstring_view title) = 0;
  // The user asked for the context menu at `screen`; true shows none.
  virtual bool OnContextMenu(POINT screen) = 0;
  // The page asked for a new window; false hands the address to the link opener.
  virtual bool OnNewWindow(std::wstring_view url) = 0;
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
};

struct NativeBrowserOptions {
  // Runs in every page before the page's own scripts, after window.external exists.
  std::wstring documentStartScript;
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

// Whether the browser loads `url` itself (http, https, res, about, data); any other
// scheme goes to the link opener.
bool IsBrowserScheme(std::wstring_view url);

// Decides a main-frame navigation: addresses of other schemes are handed to the link
// opener and cancelled; the rest are the client's to allow.
bool AllowNavigation(NativeBrowserClient& client, std::wstring_view url);

// A new window the page asked for: the client's, else the link opener's.
void HandleNewWindow(NativeBrowserClient& client, std::wstring_view url);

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
