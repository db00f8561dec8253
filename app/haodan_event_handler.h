// The main window's handler of its page browser: it shows the page without borders and
// hands the page its window.external, a HaoDanClientCall for the main window.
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

 private:
  HaoDanClientCall* external_;
};

}  // namespace lumo
