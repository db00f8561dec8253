/*
 * Calls a method of an IDispatch object by name with at most one argument and returns the text it
 * answers. GetIDsOfNames turns the name into a DISPID. The argument becomes a BSTR or a double,
 * Invoke runs the call as DISPATCH_METHOD, and both VARIANTs are cleared once the result text is
 * copied out.
 */
#include "ui/platform/external_dispatch.h"

#include <cwchar>

namespace Nimbo {

std::wstring DispatchExternalCall(IDispatch& object, const ExternalCall& call) {
  // Copied because GetIDsOfNames takes non-const LPOLESTR names.
  std::wstring name = call.method;
  LPOLESTR names[] = {name.data()};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(object.GetIDsOfNames(IID_NULL, names, 1, 0, &id)) || id == DISPID_UNKNOWN) return {};

  VARIANT argument;
  if (call.isString) {
    argument.vt = VT_BSTR;
    argument.bstrVal =
        SysAllocStringLen(call.argument.data(), static_cast<UINT>(call.argument.size()));
    if (argument.bstrVal == nullptr) return {};
  } else if (!call.argument.empty()) {
    wchar_t* end = nullptr;
    // The whole string must parse: "12.5" is sent as 12.5, while "12px" stops at 'p' and no number
    // is set.
    const double number = std::wcstod(call.argument.c_str(), &end);
    if (end != nullptr && *end == L'\0') {
      argument.vt = VT_R8;
      argument.dblVal = number;
    }
  }
  DISPPARAMS parameters;
  parameters.rgvarg = &argument;
  parameters.cArgs = argument.vt == VT_EMPTY ? 0 : 1;
  VARIANT result;
  const HRESULT status =
      object.Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &parameters, &result, nullptr, nullptr);
  std::wstring text;
  if (SUCCEEDED(status) && result.vt == VT_BSTR) {
    // SysStringLen keeps any embedded zeros in the copy.
    text.assign(result.bstrVal, SysStringLen(result.bstrVal));
  }
  VariantClear(&result);
  VariantClear(&argument);
  return text;
}

}  // namespace Nimbo
