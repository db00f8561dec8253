/*
 * Hosts the platform's browser as the control's object and turns its events into handler hooks.
 * CreateHostedObject builds the NativeBrowser in the child window with the stored start script and
 * policy, and passes *this as its client, so page events come back to the On* methods. Each On*
 * method packs its arguments into VARIANT or BSTR wrappers, calls handler_, and reads the cancel
 * flag or HRESULT back as the answer for the browser. A hook may destroy the control, so code that
 * keeps going after one checks a weak copy of lifetime_ first. Creation registers the control as
 * key translator with the paint manager, and release removes it.
 */
#include "ui/browser/web_browser.h"

#include <atomic>
#include <cwchar>
#include <utility>

#include "ui/base/win_constants.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/external_dispatch.h"
#include "ui/platform/window_api.h"

namespace Nimbo {

namespace {

// The browser as the hosted object: it only stands for the view in QueryHostedControl,
// the control holds the platform's browser itself.
class HostedBrowser final : public IUnknown {
 public:
  // Only IUnknown is answered, with this object and one more reference; *object is cleared first,
  // so a failed query leaves it null.
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown)) return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 private:
  ~HostedBrowser() = default;

  // Starts at 1 for the reference CreateHostedObject hands out; the Release that brings it to 0
  // deletes the object.
  std::atomic<ULONG> references_{1};
};

// A VARIANT holding a text for the length of a hook call.
class TextVariant {
 public:
  // Copies exactly text.size() characters, so the view needs no terminator; VariantClear in the
  // destructor frees the string.
  explicit TextVariant(std::wstring_view text) {
    value_.vt = VT_BSTR;
    value_.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  }
  ~TextVariant() { VariantClear(&value_); }
  TextVariant(const TextVariant&) = delete;
  TextVariant& operator=(const TextVariant&) = delete;

  VARIANT* get() { return &value_; }

 private:
  VARIANT value_;
};

// A BSTR for the length of a hook call.
class ScopedBstr {
 public:
  explicit ScopedBstr(std::wstring_view text)
      : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~ScopedBstr() { SysFreeString(text_); }
  ScopedBstr(const ScopedBstr&) = delete;
  ScopedBstr& operator=(const ScopedBstr&) = delete;

  BSTR get() const { return text_; }

 private:
  BSTR text_;
};

}  // namespace

CWebBrowserUI::CWebBrowserUI() {
  clsid_ = CLSID_WebBrowser;
}

// lifetime_ is dropped first, so any weak copy held by a hook still running sees the control gone.
// The qualified call runs this class's release: it unregisters the translator and drops the
// browser before the base destroys the window.
CWebBrowserUI::~CWebBrowserUI() {
  lifetime_.reset();
  CWebBrowserUI::ReleaseHostedControl();
}

const UIChar* CWebBrowserUI::ClassName() const {
  return L"WebBrowserUI";
}

void* CWebBrowserUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"WebBrowser")) return this;
  return CActiveXUI::QueryInterfaceByName(name);
}

void CWebBrowserUI::SetAttribute(const UIChar* name, const UIChar* value) {
  // "homepage" goes through NameIs, "autonavi" through wcscmp, so only "autonavi" must match case
  // exactly.
  if (NameIs(name, L"homepage")) {
    SetHomePage(value);
  } else if (std::wcscmp(name, L"autonavi") == 0) {
    SetAutoNavigate(ParseBoolValue(value));
  } else {
    CActiveXUI::SetAttribute(name, value);
  }
}

bool CWebBrowserUI::InstantiateControl() {
  // When the base fails, nothing is registered and the home page is not loaded.
  if (!CActiveXUI::InstantiateControl()) return false;
  // The manager registered with is remembered, so release removes the translator from that same
  // manager.
  translatorManager_ = manager_;
  translatorManager_->AddAcceleratorTranslator(this);
  // AskHostInfo calls the handler, which may destroy the control; if the weak copy has expired,
  // the answer is false and no member is touched again.
  std::weak_ptr<int> alive = lifetime_;
  AskHostInfo();
  if (alive.expired()) return false;
  // With autonavi "true" and homepage "about:blank", the page loads right after creation; an empty
  // home page loads nothing.
  if (autoNavigate_ && !homePage_.IsEmpty()) Navigate2(homePage_.Data());
  return true;
}

void CWebBrowserUI::ReleaseHostedControl() {
  created_ = false;
  if (translatorManager_ != nullptr) {
    translatorManager_->RemoveAcceleratorTranslator(this);
    translatorManager_ = nullptr;
  }
  // The browser goes before the base destroys the child window it was created in.
  browser_.reset();
  CActiveXUI::ReleaseHostedControl();
}

LRESULT CWebBrowserUI::TranslateKeys(MSG* message) {
  // Null or non-key messages (outside WM_KEYFIRST..WM_KEYLAST) are left untranslated.
  if (message == nullptr || message->message < WM_KEYFIRST || message->message > WM_KEYLAST) {
    return S_FALSE;
  }
  if (browser_ == nullptr) return E_NOTIMPL;
  return S_FALSE;
}

HRESULT CWebBrowserUI::Navigate2(const UIChar* url) {
  if (url == nullptr || browser_ == nullptr) return 0;
  browser_->Navigate(url);
  return S_OK;
}

void CWebBrowserUI::InstallEventHandler(CWebBrowserEventHandler* handler) {
  // Null is ignored, so this call cannot remove the handler; installing the same handler again
  // changes nothing.
  if (handler == nullptr || handler == handler_) return;
  handler_ = handler;
}

void CWebBrowserUI::RunScript(const UIChar* script) {
  if (script == nullptr || browser_ == nullptr) return;
  browser_->RunScript(script);
}

void CWebBrowserUI::SetDocumentStartScript(const UIChar* script) {
  // Stored even while no browser exists; CreateHostedObject passes the stored text to every new
  // browser, so it outlives re-creation.
  documentStartScript_ = script != nullptr ? script : L"";
  if (browser_ != nullptr) browser_->SetDocumentStartScript(documentStartScript_.Data());
}

void CWebBrowserUI::SetContentSecurityPolicy(const UIChar* policy) {
  contentSecurityPolicy_ = policy != nullptr ? policy : L"";
  if (browser_ != nullptr) browser_->SetContentSecurityPolicy(contentSecurityPolicy_.Data());
}

void CWebBrowserUI::SetHomePage(const UIChar* url) {
  homePage_ = url != nullptr ? url : L"";
}

void CWebBrowserUI::SetAutoNavigate(bool autoNavigate) {
  autoNavigate_ = autoNavigate;
}

HRESULT CWebBrowserUI::Download(IUnknown* moniker, IUnknown* bindContext, DWORD bindVerb,
                                LONG bindFlags, void* bindInfo, LPCOLESTR headers,
                                LPCOLESTR redirect, UINT codePage) {
  // Without a handler the answer is S_OK, which OnDownload counts as success.
  if (handler_ == nullptr) return S_OK;
  return handler_->Download(this, moniker, bindContext, bindVerb, bindFlags, bindInfo, headers,
                            redirect, codePage);
}

IUnknown* CWebBrowserUI::CreateHostedObject(HWND host) {
  // When clsid_ has been changed to another id, the base provider answers; by default it gives
  // null.
  if (clsid_ != CLSID_WebBrowser) return CActiveXUI::CreateHostedObject(host);
  NativeBrowserOptions options;
  options.documentStartScript = documentStartScript_.Data();
  options.contentSecurityPolicy = contentSecurityPolicy_.Data();
  browser_ = CreateNativeBrowser(host, *this, options);
  if (browser_ == nullptr) return nullptr;
  return new HostedBrowser;
}

void CWebBrowserUI::AskHostInfo() {
  if (handler_ == nullptr) return;
  DOCHOSTUIINFO info;
  info.dwFlags |= DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_NO3DOUTERBORDER;
  handler_->GetHostInfo(this, &info);
}

bool CWebBrowserUI::OnBeforeNavigate(std::wstring_view url, bool userGesture) {
  if (handler_ == nullptr) return true;
  TextVariant address(url);
  VARIANT flags;
  flags.vt = VT_I4;
  // A user gesture sets navHyperlink (0x40) in the VT_I4 flags, otherwise they are 0.
  flags.lVal = userGesture ? navHyperlink : 0;
  VARIANT targetFrame;
  VARIANT postData;
  VARIANT headers;
  // cancel starts false, so a handler that leaves it alone lets the navigation go; true returned
  // means proceed.
  VARIANT_BOOL cancel = VARIANT_FALSE;
  handler_->BeforeNavigate2(this, nullptr, address.get(), &flags, &targetFrame, &postData, &headers,
                            &cancel);
  return cancel == VARIANT_FALSE;
}

void CWebBrowserUI::OnNavigateComplete(std::wstring_view url) {
  // Host info is asked again for each new document; that hook may destroy the control, so the weak
  // copy is checked before NavigateComplete2.
  std::weak_ptr<int> alive = lifetime_;
  AskHostInfo();
  if (alive.expired() || handler_ == nullptr) return;
  TextVariant address(url);
  handler_->NavigateComplete2(this, nullptr, address.get());
}

void CWebBrowserUI::OnDocumentComplete(std::wstring_view url) {
  if (handler_ == nullptr) return;
  TextVariant address(url);
  handler_->DocumentComplete(this, nullptr, address.get());
}

bool CWebBrowserUI::OnNavigateError(std::wstring_view url) {
  if (handler_ == nullptr) return false;
  TextVariant address(url);
  VARIANT targetFrame;
  VARIANT statusCode;
  statusCode.vt = VT_I4;
  // The status code is always E_FAIL, whatever the failure.
  statusCode.lVal = E_FAIL;
  VARIANT_BOOL cancel = VARIANT_FALSE;
  handler_->NavigateError(this, nullptr, address.get(), &targetFrame, &statusCode, &cancel);
  // True when the handler cancelled, meaning no error page is shown.
  return cancel != VARIANT_FALSE;
}

void CWebBrowserUI::OnTitleChanged(std::wstring_view title) {
  if (handler_ == nullptr) return;
  ScopedBstr text(title);
  handler_->TitleChange(this, text.get());
}

bool CWebBrowserUI::OnContextMenu(POINT screen) {
  if (handler_ == nullptr) return false;
  // True only for S_OK, which suppresses the browser's own menu; the default handler answers S_OK.
  return handler_->ShowContextMenu(this, CONTEXT_MENU_DEFAULT, &screen, nullptr, nullptr) == S_OK;
}

bool CWebBrowserUI::OnNewWindow(std::wstring_view url, bool userGesture) {
  if (handler_ == nullptr) return false;
  IDispatch* newWindow = nullptr;
  VARIANT_BOOL cancel = VARIANT_FALSE;
  ScopedBstr context(L"");
  ScopedBstr address(url);
  // The user-initiated flag is passed only for a gesture; the context is an empty BSTR.
  handler_->NewWindow3(this, &newWindow, &cancel, userGesture ? NWMF_USERINITIATED : 0,
                       context.get(), address.get());
  // No browser here can take a window of the handler's making.
  if (newWindow != nullptr) newWindow->Release();
  return cancel != VARIANT_FALSE;
}

bool CWebBrowserUI::OnDownload(std::wstring_view url) {
  // Copied into a std::wstring for a terminated string, because Download takes an LPCOLESTR; the
  // address goes in the redirect slot.
  const std::wstring address(url);
  // SUCCEEDED counts S_FALSE as well as S_OK as the handler taking the download.
  return SUCCEEDED(Download(nullptr, nullptr, 0, 0, nullptr, nullptr, address.c_str(), 0));
}

std::wstring CWebBrowserUI::OnExternalCall(const ExternalCall& call) {
  if (handler_ == nullptr) return {};
  IDispatch* external = nullptr;
  // A dispatch stored with an answer other than S_OK is released unused; without S_OK the page
  // gets an empty answer.
  const HRESULT found = handler_->GetExternal(this, &external);
  if (external == nullptr) return {};
  std::wstring answer;
  if (found == S_OK) answer = DispatchExternalCall(*external, call);
  external->Release();
  return answer;
}

}  // namespace Nimbo
