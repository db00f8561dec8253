/*
 * Gives every hook a default that changes nothing, so a handler overrides only what it needs. The
 * void hooks do nothing, which leaves each cancel flag false and lets the navigation, error page
 * or new window go ahead. The HRESULT defaults are what CWebBrowserUI reads: S_OK from
 * ShowContextMenu suppresses the browser's menu, S_FALSE from GetExternal gives the page no
 * external object, and S_OK from Download counts as the handler taking it.
 */
#include "ui/browser/web_browser_event_handler.h"

namespace Nimbo {

void CWebBrowserEventHandler::BeforeNavigate2(CWebBrowserUI*, IDispatch*, VARIANT*, VARIANT*,
                                              VARIANT*, VARIANT*, VARIANT*, VARIANT_BOOL*) {}

void CWebBrowserEventHandler::NavigateError(CWebBrowserUI*, IDispatch*, VARIANT*, VARIANT*,
                                            VARIANT*, VARIANT_BOOL*) {}

void CWebBrowserEventHandler::NavigateComplete2(CWebBrowserUI*, IDispatch*, VARIANT*) {}

void CWebBrowserEventHandler::ProgressChange(CWebBrowserUI*, LONG, LONG) {}

void CWebBrowserEventHandler::NewWindow3(CWebBrowserUI*, IDispatch**, VARIANT_BOOL*, DWORD, BSTR,
                                         BSTR) {}

void CWebBrowserEventHandler::CommandStateChange(CWebBrowserUI*, LONG, VARIANT_BOOL) {}

void CWebBrowserEventHandler::TitleChange(CWebBrowserUI*, BSTR) {}

void CWebBrowserEventHandler::DocumentComplete(CWebBrowserUI*, IDispatch*, VARIANT*) {}

HRESULT CWebBrowserEventHandler::ShowContextMenu(CWebBrowserUI*, DWORD, POINT*, IUnknown*,
                                                 IDispatch*) {
  // S_OK means no menu: OnContextMenu reports true and the browser shows nothing.
  return S_OK;
}

HRESULT CWebBrowserEventHandler::GetHostInfo(CWebBrowserUI*, DOCHOSTUIINFO*) {
  // The info keeps the border flags AskHostInfo set before the call.
  return E_NOTIMPL;
}

HRESULT CWebBrowserEventHandler::ShowUI(CWebBrowserUI*, DWORD, IUnknown*, IUnknown*, IUnknown*,
                                        IUnknown*) {
  return S_FALSE;
}

HRESULT CWebBrowserEventHandler::HideUI(CWebBrowserUI*) {
  return S_OK;
}

HRESULT CWebBrowserEventHandler::UpdateUI(CWebBrowserUI*) {
  return S_OK;
}

HRESULT CWebBrowserEventHandler::EnableModeless(CWebBrowserUI*, BOOL) {
  return S_OK;
}

HRESULT CWebBrowserEventHandler::OnDocWindowActivate(CWebBrowserUI*, BOOL) {
  return S_OK;
}

HRESULT CWebBrowserEventHandler::OnFrameWindowActivate(CWebBrowserUI*, BOOL) {
  return S_OK;
}

HRESULT CWebBrowserEventHandler::ResizeBorder(CWebBrowserUI*, const RECT*, IUnknown*, BOOL) {
  return S_OK;
}

HRESULT CWebBrowserEventHandler::TranslateAccelerator(CWebBrowserUI*, MSG*, const GUID*, DWORD) {
  return S_FALSE;
}

HRESULT CWebBrowserEventHandler::GetOptionKeyPath(CWebBrowserUI*, LPOLESTR*, DWORD) {
  return S_OK;
}

HRESULT CWebBrowserEventHandler::GetDropTarget(CWebBrowserUI*, IUnknown*, IUnknown**) {
  return E_NOTIMPL;
}

HRESULT CWebBrowserEventHandler::GetExternal(CWebBrowserUI*, IDispatch**) {
  // With S_FALSE and no dispatch, OnExternalCall answers every page call with an empty string.
  return S_FALSE;
}

HRESULT CWebBrowserEventHandler::TranslateUrl(CWebBrowserUI*, DWORD, LPOLESTR, LPOLESTR*) {
  return S_OK;
}

HRESULT CWebBrowserEventHandler::FilterDataObject(CWebBrowserUI*, IUnknown*, IUnknown**) {
  return S_OK;
}

HRESULT CWebBrowserEventHandler::Download(CWebBrowserUI*, IUnknown*, IUnknown*, DWORD, LONG, void*,
                                          LPCOLESTR, LPCOLESTR, UINT) {
  // S_OK passes SUCCEEDED in OnDownload, so by default the browser drops its own download.
  return S_OK;
}

}  // namespace Nimbo
