// Helpers of the browser host tests: a handler that records its hooks and an object
// for the page's window.external.
#pragma once

#include <string>
#include <vector>

#include "ui/browser/web_browser.h"
#include "ui/browser/web_browser_event_handler.h"
#include "ui/platform/window_api.h"

namespace Nimbo::testing {

// Records every hook as "Name argument"; can cancel, refuse menus, hand out an object
// and destroy a window from inside a hook.
class RecordingHandler : public CWebBrowserEventHandler {
 public:
  // Reads a BSTR with its stored length, so embedded nulls are kept; a null or non-text value
  // records as "?".
  static std::wstring Text(const VARIANT* value) {
    return value != nullptr && value->vt == VT_BSTR
               ? std::wstring(value->bstrVal, SysStringLen(value->bstrVal))
               : std::wstring(L"?");
  }

  // flags must be given, since its lVal is read unchecked; any address containing "blocked" is
  // cancelled.
  void BeforeNavigate2(CWebBrowserUI* browser, IDispatch*, VARIANT* url, VARIANT* flags, VARIANT*,
                       VARIANT*, VARIANT*, VARIANT_BOOL* cancel) override {
    Record(browser, L"BeforeNavigate2 " + Text(url));
    navigateFlags.push_back(flags->lVal);
    if (Text(url).find(L"blocked") != std::wstring::npos) *cancel = VARIANT_TRUE;
  }
  // The status code is kept for checks, and cancelErrors decides whether the browser's error page
  // is suppressed.
  void NavigateError(CWebBrowserUI* browser, IDispatch*, VARIANT* url, VARIANT*,
                     VARIANT* statusCode, VARIANT_BOOL* cancel) override {
    Record(browser, L"NavigateError " + Text(url));
    failedStatus = statusCode->lVal;
    *cancel = cancelErrors ? VARIANT_TRUE : VARIANT_FALSE;
  }
  void NavigateComplete2(CWebBrowserUI* browser, IDispatch*, VARIANT* url) override {
    Record(browser, L"NavigateComplete2 " + Text(url));
    // The record is made before the window goes, so a destroying hook is the last entry in calls.
    if (destroyOn == L"NavigateComplete2") DestroyWindow(windowToDestroy);
  }
  // A window whose address contains "mine" is cancelled; any other goes on.
  void NewWindow3(CWebBrowserUI* browser, IDispatch**, VARIANT_BOOL* cancel, DWORD flags, BSTR,
                  BSTR url) override {
    Record(browser, L"NewWindow3 " + std::wstring(url));
    windowFlags.push_back(flags);
    *cancel = std::wstring(url).find(L"mine") != std::wstring::npos ? VARIANT_TRUE : VARIANT_FALSE;
  }
  void TitleChange(CWebBrowserUI* browser, BSTR title) override {
    Record(browser, L"TitleChange " + std::wstring(title));
    if (destroyOn == L"TitleChange") DestroyWindow(windowToDestroy);
  }
  void DocumentComplete(CWebBrowserUI* browser, IDispatch*, VARIANT* url) override {
    Record(browser, L"DocumentComplete " + Text(url));
  }
  HRESULT ShowContextMenu(CWebBrowserUI* browser, DWORD, POINT* point, IUnknown*,
                          IDispatch*) override {
    Record(browser,
           L"ShowContextMenu " + std::to_wstring(point->x) + L"," + std::to_wstring(point->y));
    return menuAnswer;
  }
  HRESULT GetHostInfo(CWebBrowserUI* browser, DOCHOSTUIINFO* info) override {
    Record(browser, L"GetHostInfo " + std::to_wstring(info->dwFlags));
    return S_OK;
  }
  // With an object set, it is handed out with one added reference for the browser to release, and
  // externalAnswer lets a test make the browser ignore it; without one, the base class answers.
  HRESULT GetExternal(CWebBrowserUI* browser, IDispatch** dispatch) override {
    Record(browser, L"GetExternal");
    if (external == nullptr) return CWebBrowserEventHandler::GetExternal(browser, dispatch);
    external->AddRef();
    *dispatch = external;
    return externalAnswer;
  }
  HRESULT Download(CWebBrowserUI* browser, IUnknown*, IUnknown*, DWORD, LONG, void*, LPCOLESTR,
                   LPCOLESTR redirect, UINT) override {
    // The address passed as redirect is recorded, and downloadAnswer decides whether the handler
    // or the browser takes the download.
    Record(browser, L"Download " + std::wstring(redirect));
    return downloadAnswer;
  }

  std::vector<std::wstring> calls;
  std::vector<CWebBrowserUI*> browsers;
  HRESULT menuAnswer = S_OK;
  HRESULT downloadAnswer = S_OK;
  bool cancelErrors = false;
  LONG failedStatus = 0;
  std::vector<LONG> navigateFlags;  // BeforeNavigate2's, in order
  std::vector<DWORD> windowFlags;   // NewWindow3's, in order
  IDispatch* external = nullptr;
  HRESULT externalAnswer = S_OK;
  std::wstring destroyOn;
  HWND windowToDestroy = nullptr;

 private:
  // Keeps calls and browsers in step, one entry each per hook.
  void Record(CWebBrowserUI* browser, std::wstring call) {
    calls.push_back(std::move(call));
    browsers.push_back(browser);
  }
};

// window.external for the tests: "Echo" (id 4) answers its text argument reversed.
class EchoObject final : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    *object = nullptr;
    // The out pointer is cleared first, so a refused interface leaves it null.
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDispatch)) return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }
  // The count only tracks references and never frees the object, so tests compare it against its
  // starting value.
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }  // lives on the test's stack
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, void**) override { return E_NOTIMPL; }
  // Only the first name is looked up; any other leaves its id untouched and still returns S_OK.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
    if (std::wstring(names[0]) == L"Echo") ids[0] = 4;
    return S_OK;
  }
  HRESULT Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result,
                 EXCEPINFO*, UINT*) override {
    ++invocations;
    // Every call counts as an invocation, but anything other than one text argument to id 4 sets
    // no result.
    if (member != 4 || parameters->cArgs != 1 || parameters->rgvarg[0].vt != VT_BSTR) return S_OK;
    std::wstring text(parameters->rgvarg[0].bstrVal, SysStringLen(parameters->rgvarg[0].bstrVal));
    // Reverses in place, e.g. "abc" becomes "cba".
    text.assign(text.rbegin(), text.rend());
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocString(text.c_str());
    return S_OK;
  }

  // Starts at one for the reference its owner holds.
  ULONG references = 1;
  int invocations = 0;
};

}  // namespace Nimbo::testing
