/*
 * Implements the page's window.external as a hand-written IDispatch. GetIDsOfNames maps a name
 * from kMethods to a DISPID, and Invoke switches on that DISPID. Page requests go to the
 * catalogue's RequestPage, product actions go through RunAction and return their answer as a BSTR,
 * and messages are only logged. Text arrives as UTF-16 BSTRs and is converted to UTF-8 for the
 * catalogue, then back for the result. The object's lifetime follows reference counting with an
 * atomic counter.
 */
#include "app/haodan_client_call.h"

#include <cwchar>
#include <string>

#include "app/catalog.h"
#include "app/log.h"
#include "ui/base/text_encoding.h"

namespace lumo {

namespace {

using namespace Nimbo;

// One row of the name table: the name the page's script calls and the DISPID Invoke switches on.
struct Method {
  const wchar_t* name;
  DISPID id;
};

// Searched in order by exact, case-sensitive comparison, so a name must match the page's spelling
// character for character.
constexpr Method kMethods[] = {
    {L"HaoDanPageCount", HaoDanClientCall::kPageCount},
    {L"HaoDanPageContent", HaoDanClientCall::kPageContent},
    {L"HaoDanGouMai", HaoDanClientCall::kBuy},
    {L"HaoDanLingQuan", HaoDanClientCall::kGetCoupon},
    {L"HaoDanFuZhi", HaoDanClientCall::kCopy},
    {L"HaoDanMessage", HaoDanClientCall::kMessage},
    {L"HaoDanHaiBao", HaoDanClientCall::kPoster},
    {L"HaoDanFuZhiYiXuan", HaoDanClientCall::kCopySelection},
};

// The first argument's text when it is one; the argument count is not consulted.
const VARIANT* TextArgument(const DISPPARAMS* parameters) {
  if (parameters == nullptr || parameters->rgvarg == nullptr) return nullptr;
  return parameters->rgvarg[0].vt == VT_BSTR ? &parameters->rgvarg[0] : nullptr;
}

std::wstring TextOf(const VARIANT& argument) {
  // The length comes from SysStringLen instead of a terminating null.
  return std::wstring(argument.bstrVal, SysStringLen(argument.bstrVal));
}

// The page's messages (an action's answer, the number of cards shown) go to the info log
// on one line of bounded length; nothing else is done with them.
void LogPageMessage(const std::wstring& message) {
  // The cut is 200 wide characters before encoding, so the UTF-8 text may exceed 200 bytes.
  // Control bytes, newlines included, then become spaces so a message stays on one log line.
  constexpr size_t kMostLogged = 200;
  // Checking the level first skips the conversion when info logging is off.
  if (!LogEnabled(LogLevel::kInfo)) return;
  std::string text = WideToUtf8(message.substr(0, kMostLogged));
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  Log(LogLevel::kInfo, "page message: " + text);
}

}  // namespace

std::string HaoDanClientCall::RunAction(const CHaoDanCatalog& catalog, DISPID member,
                                        std::string_view message) const {
  // kCopySelection reaches the default branch; Invoke calls this only for the five action ids, so
  // no other id arrives here.
  switch (member) {
    case kBuy:
      return catalog.Buy(message);
    case kGetCoupon:
      return catalog.GetCoupon(message);
    case kCopy:
      return catalog.CopyProduct(window_, message);
    case kPoster:
      return catalog.MakeSharePoster(window_, message);
    default:
      return catalog.CopySelection(window_, message);
  }
}

HRESULT HaoDanClientCall::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // Both interfaces are answered with the same IDispatch pointer, and the slot was cleared first
  // so a refused query leaves null.
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDispatch)) return E_NOINTERFACE;
  *object = static_cast<IDispatch*>(this);
  // The caller owns the reference added here.
  AddRef();
  return S_OK;
}

ULONG HaoDanClientCall::AddRef() {
  return static_cast<ULONG>(++refCount_);
}

ULONG HaoDanClientCall::Release() {
  // The decremented value is kept in a local so nothing is read from the object after delete; the
  // last Release destroys it through the private destructor.
  const int32_t count = --refCount_;
  if (count == 0) delete this;
  return static_cast<ULONG>(count);
}

// No type information is offered; callers bind by name through GetIDsOfNames.
HRESULT HaoDanClientCall::GetTypeInfoCount(UINT*) {
  return E_NOTIMPL;
}

HRESULT HaoDanClientCall::GetTypeInfo(UINT, LCID, void**) {
  return E_NOTIMPL;
}

HRESULT HaoDanClientCall::GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) {
  if (names == nullptr || names[0] == nullptr || ids == nullptr) return S_OK;
  for (const Method& method : kMethods) {
    if (std::wcscmp(names[0], method.name) == 0) {
      ids[0] = method.id;
      break;
    }
  }
  return S_OK;
}

HRESULT HaoDanClientCall::Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters,
                                 VARIANT* result, EXCEPINFO*, UINT*) {
  const VARIANT* argument = TextArgument(parameters);
  const CHaoDanCatalog& catalog = CHaoDanCatalog::Instance();
  switch (member) {
    case kPageCount:
    case kPageContent:
      // kPageCount passes 1 and kPageContent 2 to RequestPage; no result is written for either.
      if (argument != nullptr) {
        catalog.RequestPage(window_, TextOf(*argument), member == kPageCount ? 1 : 2);
      }
      break;
    case kBuy:
    case kGetCoupon:
    case kCopy:
    case kPoster:
    case kCopySelection: {
      if (parameters == nullptr || result == nullptr) break;
      result->vt = VT_BSTR;
      if (argument == nullptr) break;
      // The page's text reaches the catalogue as UTF-8, and its answer is converted back to UTF-16
      // for the BSTR handed to the caller.
      const std::string answer = RunAction(catalog, member, WideToUtf8(TextOf(*argument)));
      const std::wstring text = Utf8ToWide(answer);
      result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
      // An allocation failure is the only error Invoke returns; every other path ends in S_OK.
      if (result->bstrVal == nullptr) return E_OUTOFMEMORY;
      break;
    }
    case kMessage:
      if (argument != nullptr) LogPageMessage(TextOf(*argument));
      break;
    // Ids outside the table are ignored and still succeed.
    default:
      break;
  }
  return S_OK;
}

}  // namespace lumo
