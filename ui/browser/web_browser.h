// CWebBrowserUI: the web page control. Its hosted object is the platform's browser
// (NativeBrowser) in the control's child window; it loads the home page when asked to,
// runs scripts for the application and reports navigation, title, context menu, new
// window, download and window.external calls to a CWebBrowserEventHandler.
//
// Events arrive while the toolkit polls, inside GetMessage/PeekMessage. A handler may
// destroy the control (or its window) from any hook; the control then does nothing more.
#pragma once

#include <memory>
#include <string>

#include "ui/browser/activex.h"
#include "ui/browser/web_browser_event_handler.h"
#include "ui/engine/ui_event.h"
#include "ui/platform/native_browser.h"

namespace Nimbo {

// {8856F961-340A-11D0-A96B-00C04FD705A2}, the class id of the web browser.
inline constexpr CLSID CLSID_WebBrowser{
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

class CWebBrowserUI : public CActiveXUI, public ITranslateAccelerator, private NativeBrowserClient {
 public:
  // The class id is CLSID_WebBrowser from the start.
  CWebBrowserUI();
  ~CWebBrowserUI() override;

  // ---- CControlUI -----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  // The control for "WebBrowser" (any case), else as CActiveXUI.
  void* QueryInterfaceByName(const UIChar* name) override;
  // "homepage" (any case), "autonavi" ("true" in any case); others as CActiveXUI.
  void SetAttribute(const UIChar* name, const UIChar* value) override;

  // ---- CActiveXUI -----------------------------------------------------------------------

  // Creates the browser, registers the key translator and, with autonavi and a home
  // page, loads it.
  bool InstantiateControl() override;
  void ReleaseHostedControl() override;

  // ---- ITranslateAccelerator ------------------------------------------------------------

  // S_FALSE for other than key messages, E_NOTIMPL before creation. Keys for the page go
  // to it natively while it has the focus; nothing is translated here (S_FALSE).
  LRESULT TranslateKeys(MSG* message) override;

  // ---- Web browser ----------------------------------------------------------------------

  // Loads `url`; 0 (and nothing happens) for a null url or before the browser exists.
  HRESULT Navigate2(const UIChar* url);
  // Null or the current handler is ignored. The handler is not owned.
  void InstallEventHandler(CWebBrowserEventHandler* handler);
  CWebBrowserEventHandler* EventHandler() const { return handler_; }
  // Runs `script` in the page; nothing before the browser exists.
  void RunScript(const UIChar* script);
  // The script every later document runs first, before its own (window.external exists
  // by then). Applies to navigations after the call; kept across re-creation.
  void SetDocumentStartScript(const UIChar* script);
  // The content-security policy of the host's own (res:) documents; empty for none.
  // Applies to navigations after the call; kept across re-creation.
  void SetContentSecurityPolicy(const UIChar* policy);
  const CUIString& GetHomePage() const { return homePage_; }
  void SetHomePage(const UIChar* url);
  bool IsAutoNavigate() const { return autoNavigate_; }
  void SetAutoNavigate(bool autoNavigate);
  // The platform's browser while created, else null.
  NativeBrowser* Browser() const { return browser_.get(); }

  // Forwards a download the page started to the handler (S_OK without one).
  virtual HRESULT Download(IUnknown* moniker, IUnknown* bindContext, DWORD bindVerb, LONG bindFlags,
                           void* bindInfo, LPCOLESTR headers, LPCOLESTR redirect, UINT codePage);

 protected:
  // ---- CActiveXUI -----------------------------------------------------------------------

  // The platform's browser for CLSID_WebBrowser; other ids as CActiveXUI.
  IUnknown* CreateHostedObject(HWND host) override;

 private:
  // ---- NativeBrowserClient --------------------------------------------------------------

  bool OnBeforeNavigate(std::wstring_view url, bool userGesture) override;
  void OnNavigateComplete(std::wstring_view url) override;
  void OnDocumentComplete(std::wstring_view url) override;
  bool OnNavigateError(std::wstring_view url) override;
  void OnTitleChanged(std::wstring_view title) override;
  bool OnContextMenu(POINT screen) override;
  bool OnNewWindow(std::wstring_view url, bool userGesture) override;
  bool OnDownload(std::wstring_view url) override;
  std::wstring OnExternalCall(const ExternalCall& call) override;

  // Asks the handler how the page is to be shown.
  void AskHostInfo();

  std::unique_ptr<NativeBrowser> browser_;
  CUIString homePage_;
  bool autoNavigate_ = false;
  CUIString documentStartScript_;
  CUIString contentSecurityPolicy_;
  CWebBrowserEventHandler* handler_ = nullptr;
  CPaintManagerUI* translatorManager_ = nullptr;
  // Expires with the control: hooks check it before touching the control again.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace Nimbo
