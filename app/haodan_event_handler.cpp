/*
 * Hosts the main window's page browser. It owns one HaoDanClientCall created with a single
 * reference, hands out extra references through GetExternal, and releases its own when destroyed.
 * Navigation events cancel anything that is not the page's own document and pass user-initiated
 * web addresses to the shell.
 */
#include "app/haodan_event_handler.h"

#include "app/browser_policy.h"
#include "ui/base/text_encoding.h"
#include "ui/platform/shell.h"

namespace lumo {

CHaoDanEventHandler::CHaoDanEventHandler(Nimbo::HWND window)
    : external_(new HaoDanClientCall(window)) {}

CHaoDanEventHandler::~CHaoDanEventHandler() {
  // Releases only the constructor's reference; the object survives while the browser still holds
  // references from GetExternal.
  external_->Release();
}

Nimbo::HRESULT CHaoDanEventHandler::GetHostInfo(Nimbo::CWebBrowserUI*, Nimbo::DOCHOSTUIINFO* info) {
  if (info != nullptr) {
    info->dwFlags |= Nimbo::DOCHOSTUIFLAG_NO3DBORDER | Nimbo::DOCHOSTUIFLAG_NO3DOUTERBORDER;
  }
  return Nimbo::S_OK;
}

Nimbo::HRESULT CHaoDanEventHandler::GetExternal(Nimbo::CWebBrowserUI*,
                                                Nimbo::IDispatch** dispatch) {
  // A caller without a slot gets nothing; the reference would be lost.
  if (dispatch == nullptr) return Nimbo::E_POINTER;
  // The browser owns the reference added here and must release it.
  external_->AddRef();
  *dispatch = external_;
  return Nimbo::S_OK;
}

void CHaoDanEventHandler::BeforeNavigate2(Nimbo::CWebBrowserUI*, Nimbo::IDispatch*,
                                          Nimbo::VARIANT* url, Nimbo::VARIANT* flags,
                                          Nimbo::VARIANT*, Nimbo::VARIANT*, Nimbo::VARIANT*,
                                          Nimbo::VARIANT_BOOL* cancel) {
  if (cancel == nullptr) return;
  const std::wstring address = AddressIn(url);
  // The page's own documents load normally; every other address is cancelled, whether or not it is
  // then opened outside.
  if (IsPageDocument(address)) return;
  *cancel = Nimbo::VARIANT_TRUE;
  const bool clicked =
      flags != nullptr && flags->vt == Nimbo::VT_I4 && (flags->lVal & Nimbo::navHyperlink) != 0;
  if (clicked && IsWebAddress(address)) Nimbo::ShellOpenLink(Nimbo::WideToUtf8(address));
}

void CHaoDanEventHandler::NewWindow3(Nimbo::CWebBrowserUI*, Nimbo::IDispatch**,
                                     Nimbo::VARIANT_BOOL* cancel, Nimbo::DWORD flags, Nimbo::BSTR,
                                     Nimbo::BSTR url) {
  if (cancel == nullptr) return;
  *cancel = Nimbo::VARIANT_TRUE;
  const std::wstring address =
      url != nullptr ? std::wstring(url, Nimbo::SysStringLen(url)) : std::wstring();
  // Only a window marked NWMF_USERINITIATED is opened outside; any other request is just
  // cancelled.
  if ((flags & Nimbo::NWMF_USERINITIATED) != 0 && IsWebAddress(address)) {
    Nimbo::ShellOpenLink(Nimbo::WideToUtf8(address));
  }
}

}  // namespace lumo
