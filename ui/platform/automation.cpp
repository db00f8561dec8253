/*
 * Implements the few COM helpers the automation types need: class id parsing, BSTR texts held in
 * malloc blocks with a byte length before the characters, and VARIANT clearing that frees a held
 * text or reference.
 */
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

int HexDigit(OLECHAR c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// Reads `digits` hexadecimal digits at `text`; false when one is missing.
bool ReadHex(const OLECHAR*& text, int digits, uint64_t* value) {
  *value = 0;
  // Digits are checked before text moves, so a failed read leaves text in place; e.g. "1F" gives 1
  // * 16 + 15 = 31.
  for (int i = 0; i < digits; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return false;
    *value = *value * 16 + static_cast<uint64_t>(digit);
  }
  text += digits;
  return true;
}

bool Expect(const OLECHAR*& text, OLECHAR c) {
  if (*text != c) return false;
  ++text;
  return true;
}

}  // namespace

HRESULT CLSIDFromString(const OLECHAR* text, CLSID* clsid) {
  if (clsid == nullptr) return E_INVALIDARG;
  *clsid = CLSID{};
  if (text == nullptr) return CO_E_CLASSSTRING;
  CLSID parsed;
  uint64_t value = 0;
  // Each step runs only while ok holds; after a failure the later fields take stale values, but
  // parsed is then discarded.
  bool ok = Expect(text, L'{') && ReadHex(text, 8, &value);
  parsed.Data1 = static_cast<uint32_t>(value);
  ok = ok && Expect(text, L'-') && ReadHex(text, 4, &value);
  parsed.Data2 = static_cast<uint16_t>(value);
  ok = ok && Expect(text, L'-') && ReadHex(text, 4, &value);
  parsed.Data3 = static_cast<uint16_t>(value);
  for (int i = 0; ok && i < 8; ++i) {
    // Hyphens come before bytes 0 and 2, which gives the xxxx-xxxxxxxxxxxx tail.
    if (i == 0 || i == 2) ok = Expect(text, L'-');
    ok = ok && ReadHex(text, 2, &value);
    parsed.Data4[i] = static_cast<uint8_t>(value);
  }
  // The closing brace must end the text; anything after it fails.
  ok = ok && Expect(text, L'}') && *text == L'\0';
  if (!ok) return CO_E_CLASSSTRING;
  *clsid = parsed;
  return S_OK;
}

HRESULT CLSIDFromProgID(const OLECHAR* progId, CLSID* clsid) {
  if (clsid == nullptr) return E_INVALIDARG;
  *clsid = CLSID{};
  // A null ProgID answers E_INVALIDARG instead.
  return progId != nullptr ? CO_E_CLASSSTRING : E_INVALIDARG;
}

BSTR SysAllocString(const OLECHAR* text) {
  return text != nullptr ? SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text))) : nullptr;
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  // Room for the length, the characters and a terminator; with 2-byte characters, length 3 needs 4
  // + 4 * 2 = 12 bytes.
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
  // The caller gets a pointer past the length, and LengthOf steps back from it when freeing or
  // measuring.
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
