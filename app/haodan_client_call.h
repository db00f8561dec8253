// The page's window.external: eight methods the product page calls by name, each starting
// a catalogue request or running a product action on the window thread.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "ui/platform/automation.h"

namespace lumo {

class CHaoDanCatalog;

class HaoDanClientCall final : public Nimbo::IDispatch {
 public:
  static constexpr Nimbo::DISPID kPageCount = 0;
  static constexpr Nimbo::DISPID kPageContent = 1;
  static constexpr Nimbo::DISPID kBuy = 3;
  static constexpr Nimbo::DISPID kGetCoupon = 4;
  static constexpr Nimbo::DISPID kCopy = 5;
  static constexpr Nimbo::DISPID kMessage = 7;
  // Beyond the first six: the share poster and the copy of the selected products.
  static constexpr Nimbo::DISPID kPoster = 8;
  static constexpr Nimbo::DISPID kCopySelection = 9;

  // Created with one reference, its creator's. Results go to `window`.
  explicit HaoDanClientCall(Nimbo::HWND window) : window_(window) {}

  // --- IUnknown ---
  Nimbo::HRESULT QueryInterface(Nimbo::REFIID riid, void** object) override;
  Nimbo::ULONG AddRef() override;
  Nimbo::ULONG Release() override;

  // --- IDispatch ---
  Nimbo::HRESULT GetTypeInfoCount(Nimbo::UINT* count) override;
  Nimbo::HRESULT GetTypeInfo(Nimbo::UINT index, Nimbo::LCID locale, void** info) override;
  // Looks up the first name only, case-sensitively; an unknown name leaves its id slot
  // as it was and still succeeds.
  Nimbo::HRESULT GetIDsOfNames(Nimbo::REFIID riid, Nimbo::LPOLESTR* names, Nimbo::UINT count,
                               Nimbo::LCID locale, Nimbo::DISPID* ids) override;
  // Only a text first argument counts; every call succeeds.
  Nimbo::HRESULT Invoke(Nimbo::DISPID member, Nimbo::REFIID riid, Nimbo::LCID locale,
                        Nimbo::WORD flags, Nimbo::DISPPARAMS* parameters, Nimbo::VARIANT* result,
                        Nimbo::EXCEPINFO* exception, Nimbo::UINT* argumentError) override;

 private:
  ~HaoDanClientCall() = default;
  // The product action `member` names, with the page's message; its answer text.
  std::string RunAction(const CHaoDanCatalog& catalog, Nimbo::DISPID member,
                        std::string_view message) const;

  Nimbo::HWND window_;
  std::atomic<int32_t> refCount_{1};
};

}  // namespace lumo
