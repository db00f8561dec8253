// The page's external object: method ids, argument rules, result texts and reference
// counting, on the headless backend (links opened are recorded there).
#include "app/haodan_client_call.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/app_messages.h"
#include "app/page_scripts.h"
#include "app/product_actions.h"
#include "ui/base/text_encoding.h"
#include "ui/platform/external_dispatch.h"
#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/window_api.h"

namespace lumo {
namespace {

using namespace Nimbo;

const wchar_t kProduct[] =
    LR"({"list":{"itemId":"5551234","activityId":"act9","planType":"","shopType":1}})";

// Each test gets a freshly installed headless backend, a hidden popup window whose procedure
// counts page messages, and one HaoDanClientCall holding only its creator's reference. TearDown
// expects releasing that reference to reach zero, so a test that takes more references must give
// them back first.
class HaoDanClientCallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = &HeadlessBackend::Install();
    WNDCLASSW windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = L"LumoExternalObjectTest";
    RegisterClassW(&windowClass);  // already there after the first test
    // pageMessages_ is static and outlives each test, so it is reset before the window exists. A
    // count left from an earlier test would end PumpPageMessages at once and break the zero
    // checks.
    pageMessages_ = 0;
    window_ = CreateWindowExW(0, L"LumoExternalObjectTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    object_ = new HaoDanClientCall(window_);
  }
  void TearDown() override {
    // Zero here shows that every reference taken during the test, through QueryInterface or
    // AddRef, was released.
    EXPECT_EQ(object_->Release(), 0u);
    if (IsWindow(window_)) DestroyWindow(window_);
  }

  // Counts ready, items and error messages alike. Ready and items messages may carry a posted text
  // in lParam, which is handed to TakePostedText. Error messages carry none, so their lParam is
  // left alone.
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == UM_PAGE_READY || message == UM_PAGE_ITEMS || message == UM_PAGE_ERROR) {
      if (message != UM_PAGE_ERROR && lParam != 0) TakePostedText(lParam);
      ++pageMessages_;
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // Runs the queue for up to `milliseconds`, or until a page message arrived.
  static void PumpPageMessages(int milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The loop ends as soon as one page message is counted, so a test expecting a message returns
    // early and a test expecting none waits the full time. The 5 ms sleep keeps an empty queue
    // from spinning.
    while (pageMessages_ == 0 && std::chrono::steady_clock::now() < deadline) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // Invokes `member` with one argument, the way the bridge does.
  HRESULT Call(DISPID member, VARIANT argument, VARIANT* result) {
    DISPPARAMS parameters;
    parameters.rgvarg = &argument;
    parameters.cArgs = 1;
    return object_->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &parameters, result, nullptr,
                           nullptr);
  }

  static VARIANT Text(const wchar_t* text) {
    VARIANT value;
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    return value;
  }
  static VARIANT Number(LONG number) {
    VARIANT value;
    value.vt = VT_I4;
    value.lVal = number;
    return value;
  }
  static std::wstring ResultText(const VARIANT& result) {
    return std::wstring(result.bstrVal, SysStringLen(result.bstrVal));
  }

  static inline int pageMessages_ = 0;
  HeadlessBackend* backend_ = nullptr;
  HWND window_ = nullptr;
  HaoDanClientCall* object_ = nullptr;
};

// Each name is looked up alongside a second, known name. Only an exact, case-sensitive match gives
// an id: the eight names map to 0, 1, 3, 4, 5, 7, 8 and 9, so 2 and 6 belong to no name. Anything
// else leaves the slot at its preset 42, yet the call still returns S_OK.
TEST_F(HaoDanClientCallTest, NamesGiveTheirIdsExactlyAndCaseSensitively) {
  const struct {
    const wchar_t* name;
    DISPID id;
  } cases[] = {
      {L"HaoDanPageCount", 0},   {L"HaoDanPageContent", 1}, {L"HaoDanGouMai", 3},
      {L"HaoDanLingQuan", 4},    {L"HaoDanFuZhi", 5},       {L"HaoDanMessage", 7},
      {L"HaoDanHaiBao", 8},      {L"HaoDanFuZhiYiXuan", 9}, {L"haodanpagecount", 42},
      {L"HaoDanPageCount ", 42}, {L"Unknown", 42},          {L"", 42},
  };
  for (const auto& c : cases) {
    std::wstring name = c.name;
    LPOLESTR names[] = {name.data(), const_cast<LPOLESTR>(L"HaoDanGouMai")};
    DISPID ids[2] = {42, 42};
    EXPECT_EQ(object_->GetIDsOfNames(IID_NULL, names, 2, 0, ids), S_OK);
    EXPECT_EQ(ids[0], c.id) << WideToUtf8(name);
    EXPECT_EQ(ids[1], 42) << "only the first name is looked up";
  }
}

TEST_F(HaoDanClientCallTest, InterfacesTypeInfoAndReferences) {
  // out is set to a non-null value before each call, so the failing lookup is seen to write null
  // rather than leave it.
  void* out = this;
  EXPECT_EQ(object_->QueryInterface(IID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, static_cast<IDispatch*>(object_));
  out = this;
  EXPECT_EQ(object_->QueryInterface(IID_IDispatch, &out), S_OK);
  EXPECT_EQ(out, static_cast<IDispatch*>(object_));
  out = this;
  const IID other{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  EXPECT_EQ(object_->QueryInterface(other, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // Two references from the lookups, plus the creator's.
  EXPECT_EQ(object_->AddRef(), 4u);
  // Three releases bring the count back to 1, the creator's reference, which TearDown takes to
  // zero.
  EXPECT_EQ(object_->Release(), 3u);
  EXPECT_EQ(object_->Release(), 2u);
  EXPECT_EQ(object_->Release(), 1u);

  UINT count = 7;
  EXPECT_EQ(object_->GetTypeInfoCount(&count), E_NOTIMPL);
  EXPECT_EQ(object_->GetTypeInfo(0, 0, &out), E_NOTIMPL);
}

// Members 3 and 4 given a good message answer their done texts and open one link each. A message
// that does not parse answers the parse error text and opens nothing. A number argument still
// returns S_OK with an empty text and opens no link.
TEST_F(HaoDanClientCallTest, ActionsAnswerTheirTextsAndOnlyATextArgumentCounts) {
  const std::wstring buyDone = Utf8ToWide(kBuyDoneText);
  const std::wstring couponDone = Utf8ToWide(kGetCouponDoneText);
  const std::wstring parseError = Utf8ToWide(kParseErrorText);
  const struct {
    const char* what;
    DISPID member;
    bool textArgument;
    const wchar_t* argument;
    std::wstring answer;
    size_t opened;
  } cases[] = {
      {"buy", 3, true, kProduct, buyDone, 1},
      {"get coupon", 4, true, kProduct, couponDone, 1},
      {"buy, bad message", 3, true, L"not json", parseError, 0},
      {"copy, bad message", 5, true, L"{}", parseError, 0},
      {"buy, a number", 3, false, nullptr, L"", 0},
      {"copy, a number", 5, false, nullptr, L"", 0},
  };
  for (const auto& c : cases) {
    const size_t openedBefore = backend_->OpenedUris().size();
    VARIANT argument = c.textArgument ? Text(c.argument) : Number(12);
    VARIANT result;
    EXPECT_EQ(Call(c.member, argument, &result), S_OK) << c.what;
    // Every case, even a number argument, leaves a text result, so the page always receives a
    // string.
    EXPECT_EQ(result.vt, VT_BSTR) << c.what;
    EXPECT_EQ(ResultText(result), c.answer) << c.what;
    EXPECT_EQ(backend_->OpenedUris().size() - openedBefore, c.opened) << c.what;
    VariantClear(&result);
    VariantClear(&argument);
  }
}

TEST_F(HaoDanClientCallTest, MissingPartsLeaveTheResultAlone) {
  VARIANT argument = Text(kProduct);
  // No result variant: nothing happens.
  EXPECT_EQ(Call(3, argument, nullptr), S_OK);
  // No parameter block: the result is not touched.
  VARIANT result;
  EXPECT_EQ(object_->Invoke(3, IID_NULL, 0, DISPATCH_METHOD, nullptr, &result, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(result.vt, VT_EMPTY);
  // No argument array: the result becomes a text and keeps what it held.
  DISPPARAMS empty;
  // The result is primed with a text, so the test can see that a call without an argument array
  // neither clears nor replaces it.
  result.vt = VT_BSTR;
  result.bstrVal = SysAllocString(L"held");
  EXPECT_EQ(object_->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &empty, &result, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(ResultText(result), L"held");
  VariantClear(&result);
  // The message method and unassigned ids do nothing at all.
  for (DISPID member : {7, 2, 6, 99, -1}) {
    VARIANT untouched;
    // The argument is a valid product message, so only the member id decides the outcome: 7 is the
    // message method, 2 and 6 have no name, and 99 and -1 lie outside.
    EXPECT_EQ(Call(member, argument, &untouched), S_OK) << member;
    EXPECT_EQ(untouched.vt, VT_EMPTY) << member;
  }
  EXPECT_TRUE(backend_->OpenedUris().empty());
  VariantClear(&argument);
}

// Members 0 and 1 given a number start no request, which half a second without any page message
// shows. A text query on member 0 returns at once, and its answer arrives later as one posted page
// message. Ready, items and error all count, so the check holds whatever the fetch returns.
TEST_F(HaoDanClientCallTest, PageRequestsStartOnlyForATextQuery) {
  VARIANT number = Number(1);
  EXPECT_EQ(Call(0, number, nullptr), S_OK);
  EXPECT_EQ(Call(1, number, nullptr), S_OK);
  PumpPageMessages(500);
  EXPECT_EQ(pageMessages_, 0);

  VARIANT query = Text(L"search?page=1");
  EXPECT_EQ(Call(0, query, nullptr), S_OK);
  PumpPageMessages(20000);
  EXPECT_EQ(pageMessages_, 1);
  VariantClear(&query);
}

// What the page sees: window.external through the stand-in browser and the bridge.
TEST_F(HaoDanClientCallTest, PageCallsReachTheObjectThroughTheBrowser) {
  // Answers the browser's callbacks with fixed values and hands each external call to
  // DispatchExternalCall on the object. It holds a plain reference without AddRef, so TearDown's
  // zero count still holds.
  struct Bridge : NativeBrowserClient {
    explicit Bridge(IDispatch& external) : external(external) {}
    bool OnBeforeNavigate(std::wstring_view, bool) override { return true; }
    void OnNavigateComplete(std::wstring_view) override {}
    void OnDocumentComplete(std::wstring_view) override {}
    bool OnNavigateError(std::wstring_view) override { return false; }
    void OnTitleChanged(std::wstring_view) override {}
    bool OnContextMenu(POINT) override { return true; }
    bool OnNewWindow(std::wstring_view, bool) override { return false; }
    bool OnDownload(std::wstring_view) override { return false; }
    std::wstring OnExternalCall(const ExternalCall& call) override {
      return DispatchExternalCall(external, call);
    }
    IDispatch& external;
  } bridge(*object_);
  HWND child = CreateWindowExW(0, L"LumoExternalObjectTest", L"", WS_CHILD, 0, 0, 5, 5, window_,
                               nullptr, nullptr, nullptr);
  auto browser = CreateNativeBrowser(child, bridge, {});
  ASSERT_NE(browser, nullptr);
  // Finds the page behind the child window, through which the test calls window.external as page
  // script would.
  ScriptedBrowser* page = ScriptedBrowser::In(child);

  // The third argument sends the value as text when true and as a number when false. The answers
  // match the direct Invoke tests.
  EXPECT_EQ(page->CallExternal(L"HaoDanGouMai", kProduct, true), Utf8ToWide(kBuyDoneText));
  EXPECT_EQ(page->CallExternal(L"HaoDanFuZhi", L"{}", true), Utf8ToWide(kParseErrorText));
  EXPECT_EQ(page->CallExternal(L"HaoDanHaiBao", L"{}", true), Utf8ToWide(kParseErrorText));
  EXPECT_EQ(page->CallExternal(L"HaoDanFuZhiYiXuan", L"{\"list\":{}}", true),
            Utf8ToWide(kParseErrorText));
  EXPECT_EQ(page->CallExternal(L"HaoDanGouMai", L"12", false), L"");
  EXPECT_EQ(page->CallExternal(L"haodangoumai", kProduct, true), L"");
  EXPECT_EQ(page->CallExternal(L"HaoDanPageCount", L"3", false), L"");
  PumpPageMessages(300);
  EXPECT_EQ(pageMessages_, 0);
  EXPECT_EQ(backend_->OpenedUris().size(), 1u);
}

}  // namespace
}  // namespace lumo
