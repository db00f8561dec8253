// The stand-in for a web view: it takes the host slot of its child window as a view
// would, records what it is asked to do, and lets a test play the page's part. The
// headless backend makes one for every browser child; so does the gtk backend when it
// was installed without a web view maker.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/native_browser.h"

namespace Nimbo {

class ScriptedBrowser {
 public:
  // The stand-in hosted in `child`, or null.
  static ScriptedBrowser* In(HWND child);

  const std::vector<std::wstring>& Navigations() const { return navigations_; }
  const std::vector<std::wstring>& Scripts() const { return scripts_; }
  const std::wstring& DocumentStartScript() const { return documentStartScript_; }
  const std::wstring& ContentSecurityPolicy() const { return contentSecurityPolicy_; }
  bool Focused() const { return focused_; }

  // What the page would do. Each may end with the browser destroyed.
  // Completes the last allowed navigation: committed, then the document complete. False
  // when none was pending.
  bool FinishNavigation();
  // Fails it; answers whether the client wants no error page.
  bool FailNavigation();
  void SetTitle(std::wstring_view title);
  bool RequestContextMenu(POINT screen);
  // window.open, after the user's click (`userGesture`) or on the page's own.
  void RequestNewWindow(std::wstring_view url, bool userGesture);
  // Answers whether the client took the download.
  bool RequestDownload(std::wstring_view url);
  // window.external.<method>(argument); the answer the page would get.
  std::wstring CallExternal(std::wstring_view method, std::wstring_view argument, bool isString);
  // The user's click on a link (or a frame's navigation after it).
  void FollowLink(std::wstring_view url);
  // A navigation the page starts on its own: a script's location change, a frame loading.
  void NavigateByScript(std::wstring_view url);

 protected:
  ScriptedBrowser(HWND child, NativeBrowserClient& client, const NativeBrowserOptions& options);
  ~ScriptedBrowser();

  void BeginNavigation(std::wstring_view url, bool userGesture);

  HWND child_;
  NativeBrowserClient& client_;
  std::wstring documentStartScript_;
  std::wstring contentSecurityPolicy_;
  std::vector<std::wstring> navigations_;
  std::vector<std::wstring> scripts_;
  std::wstring pending_;
  bool focused_ = false;
};

// A stand-in in the host slot of the child window `child`; null when the slot cannot
// be had.
std::unique_ptr<NativeBrowser> CreateScriptedBrowser(HWND child, NativeBrowserClient& client,
                                                     const NativeBrowserOptions& options);

}  // namespace Nimbo
