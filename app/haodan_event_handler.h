// The main window's handler of its page browser: it shows the page without borders,
// hands the page its window.external, a HaoDanClientCall for the main window, and keeps
// the browser on the page: nothing else ever loads in it.
#pragma once

#include "app/haodan_client_call.h"
#include "ui/browser/web_browser_event_handler.h"

namespace lumo {

class CHaoDanEventHandler : public Nimbo::CWebBrowserEventHandler {
 public:
  // Creates the external object for `window`, keeping its first reference.
  explicit CHaoDanEventHandler(Nimbo::HWND window);
  // Gives up that reference; the browser may still hold its own.
  ~CHaoDanEventHandler() override;
  CHaoDanEventHandler(const CHaoDanEventHandler&) = delete;
  CHaoDanEventHandler& operator=(const CHaoDanEventHandler&) = delete;

  // ---- CWebBrowserEventHandler ---------------------------------------------------------

  // Adds DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_NO3DOUTERBORDER to a given record; S_OK.
  Nimbo::HRESULT GetHostInfo(Nimbo::CWebBrowserUI* browser, Nimbo::DOCHOSTUIINFO* info) override;
  // The external object with a reference added for the caller; S_OK.
  Nimbo::HRESULT GetExternal(Nimbo::CWebBrowserUI* browser, Nimbo::IDispatch** dispatch) override;
  // Cancels every navigation away from the page's own res: documents; a web address the
  // user clicked goes to the desktop's browser instead.
  void BeforeNavigate2(Nimbo::CWebBrowserUI* browser, Nimbo::IDispatch* frame, Nimbo::VARIANT* url,
                       Nimbo::VARIANT* flags, Nimbo::VARIANT* targetFrame, Nimbo::VARIANT* postData,
                       Nimbo::VARIANT* headers, Nimbo::VARIANT_BOOL* cancel) override;
  // Opens no window; a web address the user asked for goes to the desktop's browser.
  void NewWindow3(Nimbo::CWebBrowserUI* browser, Nimbo::IDispatch** newWindow,
                  Nimbo::VARIANT_BOOL* cancel, Nimbo::DWORD flags, Nimbo::BSTR urlContext,
                  Nimbo::BSTR url) override;

 private:
  HaoDanClientCall* external_;
};

}  // namespace lumo
