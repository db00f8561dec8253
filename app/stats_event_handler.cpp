#include "app/stats_event_handler.h"

#include "app/browser_policy.h"
#include "ui/base/text_encoding.h"

namespace lumo {

CStatsEventHandler::CStatsEventHandler(const std::string& statsUrl)
    : origin_(WebOrigin(statsUrl)) {}

void CStatsEventHandler::BeforeNavigate2(Nimbo::CWebBrowserUI*, Nimbo::IDispatch*,
                                         Nimbo::VARIANT* url, Nimbo::VARIANT*, Nimbo::VARIANT*,
                                         Nimbo::VARIANT*, Nimbo::VARIANT*,
                                         Nimbo::VARIANT_BOOL* cancel) {
  if (cancel == nullptr) return;
  const std::string origin = WebOrigin(Nimbo::WideToUtf8(AddressIn(url)));
  const bool own = !origin_.empty() && origin == origin_;
  *cancel = own ? Nimbo::VARIANT_FALSE : Nimbo::VARIANT_TRUE;
}

void CStatsEventHandler::NewWindow3(Nimbo::CWebBrowserUI*, Nimbo::IDispatch**,
                                    Nimbo::VARIANT_BOOL* cancel, Nimbo::DWORD, Nimbo::BSTR,
                                    Nimbo::BSTR) {
  if (cancel != nullptr) *cancel = Nimbo::VARIANT_TRUE;
}

}  // namespace lumo
