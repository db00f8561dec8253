#include "ui/platform/automation.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace Nimbo {

namespace {

// The length in bytes sits right before the characters, as the Win32 layout has it.
UINT* LengthOf(BSTR text) {
  return reinterpret_cast<UINT*>(text) - 1;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  return text != nullptr ? SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text))) : nullptr;
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  const size_t bytes = sizeof(UINT) + (static_cast<size_t>(length) + 1) * sizeof(OLECHAR);
  auto* block = static_cast<UINT*>(std::malloc(bytes));
  if (block == nullptr) return nullptr;
  *block = length * sizeof(OLECHAR);
  auto* characters = reinterpret_cast<OLECHAR*>(block + 1);
  if (text != nullptr) {
    std::memcpy(characters, text, length * sizeof(OLECHAR));
  } else {
    std::memset(characters, 0, length * sizeof(OLECHAR));
  }
  characters[length] = L'\0';
  return characters;
}

void SysFreeString(BSTR text) {
  if (text != nullptr) std::free(LengthOf(text));
}

UINT SysStringLen(BSTR text) {
  return text != nullptr ? *LengthOf(text) / sizeof(OLECHAR) : 0;
}

void VariantInit(VARIANT* value) {
  value->vt = VT_EMPTY;
  value->llVal = 0;
}

HRESULT VariantClear(VARIANT* value) {
  if (value == nullptr) return E_INVALIDARG;
  if (value->vt == VT_BSTR) SysFreeString(value->bstrVal);
  if (value->vt == VT_DISPATCH && value->pdispVal != nullptr) value->pdispVal->Release();
  VariantInit(value);
  return S_OK;
}

}  // namespace Nimbo
