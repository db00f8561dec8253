/*
 * Confines the hidden statistics browser to the origin taken once from statsUrl. Each navigation's
 * address is reduced to its origin and compared with it, new windows are always refused, and a
 * finished document of that origin posts UM_STATS_LOADED to the window set by ReportLoadsTo.
 */
#include "app/stats_event_handler.h"

#include "app/app_messages.h"
#include "app/browser_policy.h"
#include "ui/base/text_encoding.h"
#include "ui/platform/window_api.h"

namespace lumo {

CStatsEventHandler::CStatsEventHandler(const std::string& statsUrl)
    : origin_(WebOrigin(statsUrl)) {}

void CStatsEventHandler::BeforeNavigate2(Nimbo::CWebBrowserUI*, Nimbo::IDispatch*,
                                         Nimbo::VARIANT* url, Nimbo::VARIANT*, Nimbo::VARIANT*,
                                         Nimbo::VARIANT*, Nimbo::VARIANT*,
                                         Nimbo::VARIANT_BOOL* cancel) {
  if (cancel == nullptr) return;
  const std::string origin = WebOrigin(Nimbo::WideToUtf8(AddressIn(url)));
  // An empty origin_ matches nothing, so every navigation is cancelled; a null cancel pointer is
  // left unset.
  const bool own = !origin_.empty() && origin == origin_;
  *cancel = own ? Nimbo::VARIANT_FALSE : Nimbo::VARIANT_TRUE;
}

void CStatsEventHandler::NewWindow3(Nimbo::CWebBrowserUI*, Nimbo::IDispatch**,
                                    Nimbo::VARIANT_BOOL* cancel, Nimbo::DWORD, Nimbo::BSTR,
                                    Nimbo::BSTR) {
  if (cancel != nullptr) *cancel = Nimbo::VARIANT_TRUE;
}

void CStatsEventHandler::DocumentComplete(Nimbo::CWebBrowserUI*, Nimbo::IDispatch*,
                                          Nimbo::VARIANT* url) {
  // A blank page the browser shows before the statistics page is not it.
  if (window_ == nullptr || origin_.empty()) return;
  if (WebOrigin(Nimbo::WideToUtf8(AddressIn(url))) != origin_) return;
  // Posted rather than sent, with both parameters zero.
  Nimbo::PostMessageW(window_, UM_STATS_LOADED, 0, 0);
}

}  // namespace lumo
