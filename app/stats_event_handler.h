// The hidden statistics browser's handler: its page may load and navigate within its own
// origin, and nothing else. No other address, frame or window of it ever loads, and
// nothing of it reaches the desktop's handlers. A loaded page is reported to the window
// named by ReportLoadsTo.
#pragma once

#include <string>

#include "ui/base/win_types.h"
#include "ui/browser/web_browser_event_handler.h"

namespace lumo {

class CStatsEventHandler : public Nimbo::CWebBrowserEventHandler {
 public:
  // `statsUrl`: the statistics page; an address without an http(s) origin allows nothing.
  explicit CStatsEventHandler(const std::string& statsUrl);

  // Each finished document of the statistics page's origin posts UM_STATS_LOADED to
  // `window` (null: to nobody).
  void ReportLoadsTo(Nimbo::HWND window) { window_ = window; }

  // ---- CWebBrowserEventHandler ---------------------------------------------------------

  // Cancels every navigation outside the statistics page's origin.
  void BeforeNavigate2(Nimbo::CWebBrowserUI* browser, Nimbo::IDispatch* frame, Nimbo::VARIANT* url,
                       Nimbo::VARIANT* flags, Nimbo::VARIANT* targetFrame, Nimbo::VARIANT* postData,
                       Nimbo::VARIANT* headers, Nimbo::VARIANT_BOOL* cancel) override;
  // Cancels every new window.
  void NewWindow3(Nimbo::CWebBrowserUI* browser, Nimbo::IDispatch** newWindow,
                  Nimbo::VARIANT_BOOL* cancel, Nimbo::DWORD flags, Nimbo::BSTR urlContext,
                  Nimbo::BSTR url) override;
  // Posts UM_STATS_LOADED for a document of the page's origin.
  void DocumentComplete(Nimbo::CWebBrowserUI* browser, Nimbo::IDispatch* frame,
                        Nimbo::VARIANT* url) override;

 private:
  std::string origin_;
  Nimbo::HWND window_ = nullptr;
};

}  // namespace lumo
