// The ActiveX host and the web browser control on the headless backend, with the
// stand-in browser: attributes and creation timing, the hosted-object answers, the child
// window following the control, every browser event reaching the handler (and the
// answers without one), external calls through the handler's object, and a handler that
// destroys the window from inside an event.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/haodan_client_call.h"
#include "app/product_actions.h"
#include "tests/browser/browser_test_support.h"
#include "tests/engine/paint_manager_test_support.h"
#include "ui/browser/activex.h"
#include "ui/browser/web_browser.h"
#include "ui/builder/control_factory.h"
#include "ui/platform/native_browser.h"
#include "ui/window/window_impl_base.h"

namespace Nimbo::testing {
namespace {

// Braced text of the class id that the tests expect to parse to CLSID_WebBrowser; the attribute
// tests set a control's class id through this text.
constexpr const UIChar* kWebBrowserId = L"{8856F961-340A-11D0-A96B-00C04FD705A2}";
// Bounds every placed control gets; the host window's slot on the backend is checked against them.
constexpr RECT kPlace{20, 30, 220, 130};

// Fixture whose root box belongs to the test until AttachAndPaint hands it to the manager; the
// recording handler collects every hook a browser sends to it.
class BrowserHostTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    root_ = new TestBox(L"root");
  }
  void TearDown() override {
    // Only a root the manager does not hold is deleted here; a test that swaps the root clears
    // root_, and deleting null does nothing.
    if (manager_->Root() != root_) delete root_;  // never attached
    ManagerTest::TearDown();
  }
  // Puts the control at kPlace in the root and lays the window out.
  template <typename T>
  T* Place(T* control) {
    root_->Add(control, kPlace);
    // Attaching and painting lays the window out, which is when a delay-created control makes its
    // hosted object.
    AttachAndPaint(root_);
    return control;
  }
  // A browser laid out with the handler installed; its stand-in.
  ScriptedBrowser* Browser(CWebBrowserUI*& browser) {
    browser = Place(new CWebBrowserUI);
    // The handler is installed only after the first layout has made the browser.
    browser->InstallEventHandler(&handler_);
    return ScriptedBrowser::In(browser->HostWindow());
  }

  TestBox* root_ = nullptr;
  RecordingHandler handler_;
};

// CLSIDFromString accepts only the braced, fully hyphenated form, in either letter case; every
// rejected text returns CO_E_CLASSSTRING and zeroes the output.
TEST(ClassIds, ReadFromBracedTextOnly) {
  const struct {
    const OLECHAR* text;
    HRESULT result;
  } cases[] = {
      {L"{8856F961-340A-11D0-A96B-00C04FD705A2}", S_OK},
      {L"{8856f961-340a-11d0-a96b-00c04fd705a2}", S_OK},
      {L"8856F961-340A-11D0-A96B-00C04FD705A2", CO_E_CLASSSTRING},
      {L"{8856F961-340A-11D0-A96B-00C04FD705A}", CO_E_CLASSSTRING},
      {L"{8856F961-340A-11D0-A96B00C04FD705A2}", CO_E_CLASSSTRING},
      {L"{8856F961-340A-11D0-A96B-00C04FD705A2}x", CO_E_CLASSSTRING},
      {L"{8856F961-340A-11D0-A96B-00C04FD705G2}", CO_E_CLASSSTRING},
      {L"", CO_E_CLASSSTRING},
  };
  for (const auto& c : cases) {
    // Starts nonzero so that a failed parse is seen to clear it.
    CLSID clsid{1};
    EXPECT_EQ(CLSIDFromString(c.text, &clsid), c.result) << c.text;
    // Both accepted texts name the same class, so lowercase hex digits parse like uppercase ones.
    EXPECT_EQ(clsid, c.result == S_OK ? CLSID_WebBrowser : CLSID{}) << c.text;
  }
  CLSID clsid{1};
  // No ProgID registry exists on this backend, so this ProgID is refused and the output is zeroed
  // as well.
  EXPECT_EQ(CLSIDFromProgID(L"Shell.Explorer.2", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(clsid, CLSID{});
}

// The factory builds controls from their class names; QueryInterfaceByName refuses "activex" for
// the plain control, while the browser answers "webBROWSER" and also the ActiveX name, and has the
// web browser class id without any attribute.
TEST_F(BrowserHostTest, FactoryMakesBothControlsWithTheirNames) {
  std::unique_ptr<CControlUI> activeX(CControlFactory::Instance().Create(L"CActiveXUI"));
  std::unique_ptr<CControlUI> browser(CControlFactory::Instance().Create(L"CWebBrowserUI"));
  ASSERT_NE(activeX, nullptr);
  ASSERT_NE(browser, nullptr);
  EXPECT_STREQ(activeX->ClassName(), L"ActiveXUI");
  EXPECT_STREQ(browser->ClassName(), L"WebBrowserUI");
  EXPECT_EQ(activeX->QueryInterfaceByName(L"ActiveX"), activeX.get());
  EXPECT_EQ(activeX->QueryInterfaceByName(L"activex"), nullptr);
  EXPECT_EQ(browser->QueryInterfaceByName(L"webBROWSER"), browser.get());
  EXPECT_EQ(browser->QueryInterfaceByName(L"ActiveX"), browser.get());
  EXPECT_EQ(static_cast<CWebBrowserUI*>(browser.get())->ClassId(), CLSID_WebBrowser);
}

// A plain ActiveX control delays creation by default and reads its attributes by exact name, so
// "CLSID" is ignored while "clsid" sets the class id.
TEST_F(BrowserHostTest, ActiveXAttributesAndTheFailurePathWithoutAProvider) {
  auto* control = new CActiveXUI;
  EXPECT_TRUE(control->IsDelayCreate());
  control->SetAttribute(L"CLSID", kWebBrowserId);  // names are case-sensitive
  EXPECT_EQ(control->ClassId(), CLSID{});
  control->SetAttribute(L"modulename", L"flash.ocx");
  EXPECT_EQ(control->GetModuleName(), L"flash.ocx");
  // Neither a ProgID nor malformed text yields a class id here, so both attempts report failure.
  EXPECT_FALSE(control->CreateHostedControl(L"Shell.Explorer.2"));  // no ProgID registry
  EXPECT_FALSE(control->CreateHostedControl(L"{not a class id}"));
  control->SetAttribute(L"clsid", kWebBrowserId);
  EXPECT_EQ(control->ClassId(), CLSID_WebBrowser);
  EXPECT_FALSE(control->IsCreated());

  // The first layout creates it; no provider exists for a plain ActiveX, so it stays empty.
  Place(control);
  EXPECT_TRUE(control->IsCreated());
  EXPECT_EQ(control->HostWindow(), nullptr);
  void* object = nullptr;
  // With no hosted object, a query answers E_PENDING and leaves the out pointer null; a null out
  // pointer is E_POINTER instead.
  EXPECT_EQ(control->QueryHostedControl(IID_IUnknown, &object), E_PENDING);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(control->QueryHostedControl(IID_IUnknown, nullptr), E_POINTER);
  // Nothing was instantiated, so no showactivex notification went out.
  EXPECT_FALSE(control->InstantiateControl());
  const std::vector<std::wstring> types = notes_.Types();
  EXPECT_EQ(std::count(types.begin(), types.end(), L"showactivex"), 0);

  control->SetKeepObjectOpen(true);
  EXPECT_TRUE(control->KeepsObjectOpen());
  control->SetAttribute(L"delaycreate", L"TRUE");  // exactly "true" keeps the delay
  EXPECT_FALSE(control->IsDelayCreate());
}

// "TRUE" turns autonavi on, unlike delaycreate, where only exact "true" counts.
TEST_F(BrowserHostTest, BrowserIsCreatedOnTheFirstLayoutByDefault) {
  auto* browser = new CWebBrowserUI;
  browser->SetAttribute(L"HomePage", L"res://app/lumo.html");
  browser->SetAttribute(L"autonavi", L"TRUE");
  EXPECT_EQ(browser->GetHomePage(), L"res://app/lumo.html");
  EXPECT_TRUE(browser->IsAutoNavigate());
  // Before a browser exists, Navigate2 returns 0 and the address is not kept: after layout the
  // page has seen only the home page.
  EXPECT_EQ(browser->Navigate2(L"http://host/early"), 0);
  // Script run before creation is dropped, as the empty Scripts list after layout shows.
  browser->RunScript(L"early()");
  root_->Add(browser, kPlace);
  EXPECT_EQ(browser->Browser(), nullptr);
  EXPECT_EQ(browser->HostWindow(), nullptr);
  void* object = nullptr;
  EXPECT_EQ(browser->QueryHostedControl(IID_IUnknown, &object), E_PENDING);

  // The layout creates the browser, loads the home page because autonavi is on, and sends
  // showactivex first, with the control as sender.
  AttachAndPaint(root_);
  ASSERT_NE(browser->Browser(), nullptr);
  ScriptedBrowser* page = ScriptedBrowser::In(browser->HostWindow());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Navigations(), std::vector<std::wstring>{L"res://app/lumo.html"});
  EXPECT_TRUE(page->Scripts().empty());
  ASSERT_FALSE(notes_.notes.empty());
  EXPECT_EQ(notes_.notes[0].type, L"showactivex");
  EXPECT_EQ(notes_.notes[0].sender, browser);

  // The returned IUnknown carries a reference the caller must Release; the hosted object does not
  // offer IDispatch through this query.
  ASSERT_EQ(browser->QueryHostedControl(IID_IUnknown, &object), S_OK);
  ASSERT_NE(object, nullptr);
  static_cast<IUnknown*>(object)->Release();
  EXPECT_EQ(browser->QueryHostedControl(IID_IDispatch, &object), E_NOINTERFACE);

  EXPECT_EQ(browser->Navigate2(L"http://host/later"), S_OK);
  // A null address is refused with 0 and adds no navigation, so the last one stays "later".
  EXPECT_EQ(browser->Navigate2(nullptr), 0);
  browser->RunScript(L"later()");
  EXPECT_EQ(page->Navigations().back(), L"http://host/later");
  EXPECT_EQ(page->Scripts(), std::vector<std::wstring>{L"later()"});
}

// With a manager already set, turning delaycreate off creates the browser inside SetAttribute; the
// home page loads only when autonavi is "true" and the home page is not empty.
TEST_F(BrowserHostTest, DelayCreateOffCreatesAtOnceAndAutonaviNeedsAHomePage) {
  const struct {
    const UIChar* homePage;
    const UIChar* autonavi;
    std::vector<std::wstring> navigations;
  } cases[] = {
      {L"about:blank", L"true", {L"about:blank"}},
      {L"about:blank", L"false", {}},
      {L"", L"true", {}},
  };
  for (const auto& c : cases) {
    CWebBrowserUI browser;
    // The stack control gets the manager with a null parent and is never added to the root.
    browser.SetManager(manager_.get(), nullptr, false);
    browser.SetAttribute(L"homepage", c.homePage);
    browser.SetAttribute(L"autonavi", c.autonavi);
    browser.SetAttribute(L"delaycreate", L"false");
    EXPECT_TRUE(browser.IsCreated());
    ASSERT_NE(browser.Browser(), nullptr);
    EXPECT_EQ(ScriptedBrowser::In(browser.HostWindow())->Navigations(), c.navigations)
        << c.homePage << " " << c.autonavi;
  }
}

// Without a manager, turning delayed creation off cannot create anything yet, so creation waits
// for the first layout.
TEST_F(BrowserHostTest, WithoutAWindowCreationWaitsForTheLayout) {
  auto* browser = new CWebBrowserUI;
  browser->SetDelayCreate(false);
  EXPECT_FALSE(browser->IsCreated());
  Place(browser);
  EXPECT_TRUE(browser->IsCreated());
  EXPECT_NE(browser->Browser(), nullptr);
}

// A refused browser request is counted once; the control still reports itself created but stays
// empty, and later layouts make no second request.
TEST_F(BrowserHostTest, BrowserThatCannotBeMadeLeavesTheControlEmptyOnce) {
  backend_->SetBrowsersRefused(true);
  const int requestsBefore = backend_->BrowserRequests();
  auto* browser = Place(new CWebBrowserUI);
  // Refusal is lifted right after placing, so the null browser after the relayout below shows that
  // no retry happens.
  backend_->SetBrowsersRefused(false);
  EXPECT_EQ(backend_->BrowserRequests() - requestsBefore, 1);
  EXPECT_TRUE(browser->IsCreated());
  EXPECT_EQ(browser->Browser(), nullptr);
  EXPECT_EQ(browser->HostWindow(), nullptr);
  EXPECT_EQ(browser->Navigate2(L"http://host/a"), 0);
  void* object = nullptr;
  EXPECT_EQ(browser->QueryHostedControl(IID_IUnknown, &object), E_PENDING);
  // Moving the control forces another layout.
  root_->Replace(browser, RECT{0, 0, 100, 100});
  PaintNow();
  EXPECT_EQ(browser->Browser(), nullptr);  // no second try

  // Another class id in a browser control has no provider either.
  auto* other = root_->Add(new CWebBrowserUI, RECT{0, 100, 100, 200});
  // Set before the next paint, so that layout uses this class id; a browser control with a class
  // id other than the web browser's gets neither a browser nor a window.
  other->SetAttribute(L"clsid", L"{D27CDB6E-AE6D-11CF-96B8-444553540000}");
  PaintNow();
  EXPECT_TRUE(other->IsCreated());
  EXPECT_EQ(other->Browser(), nullptr);
  EXPECT_EQ(other->HostWindow(), nullptr);
}

// The host window is a visible child of the skinned window, and the backend slot keeps its last
// bounds and visibility.
TEST_F(BrowserHostTest, ChildWindowFollowsTheControl) {
  CWebBrowserUI* browser = nullptr;
  ASSERT_NE(Browser(browser), nullptr);
  const HWND host = browser->HostWindow();
  EXPECT_EQ(GetParent(host), window_);
  EXPECT_TRUE(IsWindowVisible(host));
  auto slot = backend_->HostSlot(host);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->bounds, kPlace);
  EXPECT_TRUE(slot->visible);

  // A move of the control reaches the host window's slot on the next paint.
  root_->Replace(browser, RECT{0, 0, 300, 150});
  PaintNow();
  EXPECT_EQ(backend_->HostSlot(host)->bounds, (RECT{0, 0, 300, 150}));

  // Hiding the control or its parent hides the host window, and showing each again brings it back.
  browser->SetVisible(false);
  EXPECT_FALSE(IsWindowVisible(host));
  EXPECT_FALSE(backend_->HostSlot(host)->visible);
  browser->SetVisible(true);
  EXPECT_TRUE(IsWindowVisible(host));
  browser->SetParentVisibility(false);
  EXPECT_FALSE(IsWindowVisible(host));
  browser->SetParentVisibility(true);
  EXPECT_TRUE(IsWindowVisible(host));

  // Releasing ends the browser and its window; the next layout creates them anew.
  browser->ReleaseHostedControl();
  EXPECT_FALSE(IsWindow(host));
  EXPECT_EQ(ScriptedBrowser::In(host), nullptr);
  EXPECT_EQ(browser->Browser(), nullptr);
  PaintNow();
  // Moving the control back to kPlace forces the layout that makes a new browser.
  root_->Replace(browser, kPlace);
  PaintNow();
  EXPECT_NE(browser->Browser(), nullptr);
}

// While it exists, the browser is registered as an accelerator translator, and a key message sent
// to the window is passed on with S_FALSE.
TEST_F(BrowserHostTest, DestroyingTheControlReleasesItsBrowserAndWindow) {
  CWebBrowserUI* browser = nullptr;
  ASSERT_NE(Browser(browser), nullptr);
  const HWND host = browser->HostWindow();
  MSG key{};
  key.hwnd = window_;
  key.message = WM_KEYDOWN;
  key.wParam = VK_RETURN;
  EXPECT_EQ(browser->TranslateKeys(&key), S_FALSE);
  EXPECT_TRUE(manager_->RemoveAcceleratorTranslator(browser));  // it was registered
  // Registered again, since the removal above served only as a check.
  manager_->AddAcceleratorTranslator(browser);
  manager_->AttachRoot(new TestBox(L"other"));
  // The manager now owns and frees the old tree, so TearDown must not delete it.
  root_ = nullptr;
  Dispatch();  // the old root goes from the message loop
  EXPECT_FALSE(IsWindow(host));
  EXPECT_EQ(ScriptedBrowser::In(host), nullptr);
  // Destruction removed the registration, so a second removal finds nothing.
  EXPECT_FALSE(manager_->RemoveAcceleratorTranslator(browser));
}

// A control that was never laid out has no browser: non-key messages answer S_FALSE and key
// messages E_NOTIMPL.
TEST_F(BrowserHostTest, KeysAreTranslatedOnlyForAnExistingBrowser) {
  CWebBrowserUI browser;
  MSG key{};
  key.message = WM_KEYDOWN;
  key.wParam = VK_TAB;
  MSG mouse{};
  mouse.message = WM_LBUTTONDOWN;
  EXPECT_EQ(browser.TranslateKeys(&mouse), S_FALSE);
  EXPECT_EQ(browser.TranslateKeys(&key), E_NOTIMPL);
}

// Installing null is ignored, and installing the same handler again keeps it.
TEST_F(BrowserHostTest, InstallingNoHandlerKeepsTheCurrentOne) {
  CWebBrowserUI browser;
  EXPECT_EQ(browser.EventHandler(), nullptr);
  browser.InstallEventHandler(&handler_);
  browser.InstallEventHandler(nullptr);
  EXPECT_EQ(browser.EventHandler(), &handler_);
  browser.InstallEventHandler(&handler_);
  EXPECT_EQ(browser.EventHandler(), &handler_);
}

TEST_F(BrowserHostTest, EveryBrowserEventReachesTheHandler) {
  CWebBrowserUI* browser = nullptr;
  ScriptedBrowser* page = Browser(browser);
  ASSERT_NE(page, nullptr);
  const struct {
    std::function<void()> action;
    std::vector<std::wstring> calls;
  } cases[] = {
      {[&] { browser->Navigate2(L"http://host/a"); }, {L"BeforeNavigate2 http://host/a"}},
      {[&] { page->FinishNavigation(); },
       {L"GetHostInfo 2097156", L"NavigateComplete2 http://host/a",
        L"DocumentComplete http://host/a"}},
      {[&] { page->FollowLink(L"http://host/blocked"); }, {L"BeforeNavigate2 http://host/blocked"}},
      {[&] { page->FinishNavigation(); }, {}},  // the cancelled navigation never completes
      {[&] { page->FollowLink(L"http://host/b"); }, {L"BeforeNavigate2 http://host/b"}},
      {[&] { EXPECT_FALSE(page->FailNavigation()); }, {L"NavigateError http://host/b"}},
      {[&] { page->SetTitle(L"\u5546\u54c1"); }, {L"TitleChange \u5546\u54c1"}},
      {[&] {
         // The handler answers S_OK by default, so it takes the menu and the request reports true.
         EXPECT_TRUE(page->RequestContextMenu({5, 6}));
       },
       {L"ShowContextMenu 5,6"}},
      {[&] { page->RequestNewWindow(L"http://host/mine", true); },
       {L"NewWindow3 http://host/mine"}},
      {[&] { page->RequestNewWindow(L"http://host/w", true); }, {L"NewWindow3 http://host/w"}},
      {[&] { EXPECT_TRUE(page->RequestDownload(L"http://host/f.zip")); },
       {L"Download http://host/f.zip"}},
      {[&] { EXPECT_EQ(page->CallExternal(L"Echo", L"abc", true), L""); }, {L"GetExternal"}},
  };
  for (const auto& c : cases) {
    handler_.calls.clear();
    handler_.browsers.clear();
    c.action();
    // A failure message reports the size of the first expected call.
    EXPECT_EQ(handler_.calls, c.calls) << (c.calls.empty() ? L"" : c.calls[0]).size();
    for (CWebBrowserUI* passed : handler_.browsers)
      EXPECT_EQ(passed, browser);
  }
  // FailNavigation hands E_FAIL to NavigateError as the status code.
  EXPECT_EQ(handler_.failedStatus, E_FAIL);
  // A window the handler did not cancel goes to the desktop's link opener.
  EXPECT_EQ(backend_->OpenedUris(), std::vector<std::string>{"http://host/w"});
}

// S_FALSE for the menu and E_NOTIMPL for the download leave both to the browser, so the requests
// report false; with cancelErrors on, FailNavigation reports true, showing no error page.
TEST_F(BrowserHostTest, HandlerAnswersDecideMenusErrorPagesAndDownloads) {
  CWebBrowserUI* browser = nullptr;
  ScriptedBrowser* page = Browser(browser);
  ASSERT_NE(page, nullptr);
  handler_.menuAnswer = S_FALSE;
  EXPECT_FALSE(page->RequestContextMenu({1, 1}));  // the browser's menu
  handler_.downloadAnswer = E_NOTIMPL;
  EXPECT_FALSE(page->RequestDownload(L"http://host/f.zip"));  // the browser's download
  handler_.cancelErrors = true;
  page->FollowLink(L"http://host/c");
  EXPECT_TRUE(page->FailNavigation());  // no error page

  // The plain handler keeps the defaults: no menu.
  CWebBrowserEventHandler plain;
  auto* other = root_->Add(new CWebBrowserUI, RECT{0, 0, 10, 10});
  other->InstallEventHandler(&plain);
  PaintNow();
  ScriptedBrowser* otherPage = ScriptedBrowser::In(other->HostWindow());
  ASSERT_NE(otherPage, nullptr);
  // The plain handler takes the menu and the download, and without an external object an external
  // call answers empty text.
  EXPECT_TRUE(otherPage->RequestContextMenu({1, 1}));
  EXPECT_TRUE(otherPage->RequestDownload(L"http://host/f.zip"));
  EXPECT_EQ(otherPage->CallExternal(L"Echo", L"abc", true), L"");
}

// With no handler, the browser shows its own menu and error page, still takes the download, and
// sends a new window to the desktop opener.
TEST_F(BrowserHostTest, WithoutAHandlerTheBrowserKeepsItsOwnBehaviour) {
  auto* browser = Place(new CWebBrowserUI);
  ScriptedBrowser* page = ScriptedBrowser::In(browser->HostWindow());
  ASSERT_NE(page, nullptr);
  browser->Navigate2(L"http://host/a");
  page->FinishNavigation();
  EXPECT_EQ(page->Navigations(), std::vector<std::wstring>{L"http://host/a"});
  EXPECT_FALSE(page->RequestContextMenu({1, 1}));  // the browser's menu
  page->FollowLink(L"http://host/b");
  EXPECT_FALSE(page->FailNavigation());  // the error page
  EXPECT_TRUE(page->RequestDownload(L"http://host/f.zip"));
  page->RequestNewWindow(L"http://host/w", true);
  EXPECT_EQ(backend_->OpenedUris(), std::vector<std::string>{"http://host/w"});
  EXPECT_EQ(page->CallExternal(L"Echo", L"abc", true), L"");
}

// navigateFlags holds navHyperlink only for followed links, 0 for the host's and the script's
// navigations; windowFlags holds NWMF_USERINITIATED only for the window the user asked for.
TEST_F(BrowserHostTest, HandlerHearsWhetherTheUserAskedAndDecidesWhatIsLaunched) {
  CWebBrowserUI* browser = nullptr;
  ScriptedBrowser* page = Browser(browser);
  ASSERT_NE(page, nullptr);
  browser->Navigate2(L"http://host/a");  // the host's own: no gesture
  page->NavigateByScript(L"nimbo-test:script");
  page->FollowLink(L"nimbo-test:clicked");
  page->FollowLink(L"nimbo-test:blocked");  // the handler cancels it: nothing launched
  page->RequestNewWindow(L"http://host/popup", false);
  page->RequestNewWindow(L"nimbo-test:window", true);
  EXPECT_EQ(handler_.calls,
            (std::vector<std::wstring>{
                L"BeforeNavigate2 http://host/a", L"BeforeNavigate2 nimbo-test:script",
                L"BeforeNavigate2 nimbo-test:clicked", L"BeforeNavigate2 nimbo-test:blocked",
                L"NewWindow3 http://host/popup", L"NewWindow3 nimbo-test:window"}));
  EXPECT_EQ(handler_.navigateFlags, (std::vector<LONG>{0, 0, navHyperlink, navHyperlink}));
  EXPECT_EQ(handler_.windowFlags, (std::vector<DWORD>{0, NWMF_USERINITIATED}));
  // The clicked link is launched but the script navigation to the same scheme is not; of the two
  // window requests, only the user-initiated one is launched.
  EXPECT_EQ(backend_->OpenedUris(),
            (std::vector<std::string>{"nimbo-test:clicked", "nimbo-test:window"}));
}

// The page's external calls look names up on the handler's object and invoke them by id; the
// object's reference count starts at one for the test.
TEST_F(BrowserHostTest, ExternalCallsReachTheHandlersObjectByNameAndId) {
  CWebBrowserUI* browser = nullptr;
  ScriptedBrowser* page = Browser(browser);
  ASSERT_NE(page, nullptr);
  EchoObject echo;
  handler_.external = &echo;
  // The text comes back reversed, so the quoted word moves to the front.
  EXPECT_EQ(page->CallExternal(L"Echo", L"\u8fde\u8863\u88d9 \"x\"", true),
            L"\"x\" \u88d9\u8863\u8fde");
  EXPECT_EQ(page->CallExternal(L"Echo", L"12", false), L"");     // not a text: no answer
  EXPECT_EQ(page->CallExternal(L"echo", L"abc", true), L"");     // names are exact
  EXPECT_EQ(page->CallExternal(L"Missing", L"abc", true), L"");  // never invoked
  // Only the two "Echo" calls reached Invoke; the differently cased and the unknown names did not.
  EXPECT_EQ(echo.invocations, 2);
  handler_.externalAnswer = S_FALSE;  // an object with S_FALSE is not used
  EXPECT_EQ(page->CallExternal(L"Echo", L"abc", true), L"");
  EXPECT_EQ(echo.invocations, 2);
  // Every reference the browser took was given back.
  EXPECT_EQ(echo.references, 1u);
}

// The program's own external object answers HaoDanGouMai with text that is not a product by giving
// the parse error text converted from UTF-8; HaoDanMessage answers empty and launches nothing.
TEST_F(BrowserHostTest, TheProgramsExternalObjectAnswersThroughTheBrowser) {
  CWebBrowserUI* browser = nullptr;
  ScriptedBrowser* page = Browser(browser);
  ASSERT_NE(page, nullptr);
  auto* external = new lumo::HaoDanClientCall(window_);
  handler_.external = external;
  EXPECT_EQ(page->CallExternal(L"HaoDanGouMai", L"not a product", true),
            Utf8ToWide(lumo::kParseErrorText));
  EXPECT_EQ(page->CallExternal(L"HaoDanMessage", L"hello", true), L"");
  EXPECT_TRUE(backend_->OpenedUris().empty());
  // Release returning 0 shows that the object started with one reference and the browser gave back
  // every one it took.
  EXPECT_EQ(external->Release(), 0u);
}

// A script set before layout reaches the page at creation, and a later one replaces it on the
// existing page.
TEST_F(BrowserHostTest, DocumentStartScriptAppliesToLaterDocuments) {
  auto* browser = new CWebBrowserUI;
  browser->SetDocumentStartScript(L"window.lumoAppKey = 'k1';");
  Place(browser);
  ScriptedBrowser* page = ScriptedBrowser::In(browser->HostWindow());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->DocumentStartScript(), L"window.lumoAppKey = 'k1';");
  browser->SetDocumentStartScript(L"window.lumoAppKey = 'k2';");
  EXPECT_EQ(page->DocumentStartScript(), L"window.lumoAppKey = 'k2';");
}

// A skinned window that deletes itself with its last message, as a program's main
// window does; its browser's handler may destroy it from inside an event.
class BrowserWindow : public WindowImplBase {
 public:
  explicit BrowserWindow(bool* gone) : gone_(gone) {}
  const UIChar* WindowClassName() const override { return L"NimboBrowserTestWindow"; }
  // With delaycreate off and autonavi on, the browser loads about:blank while the window is being
  // created.
  CUIString SkinFile() override {
    return CUIString(
        L"<Window size=\"400,300\"><VerticalLayout>"
        L"<WebBrowser name=\"page\" homepage=\"about:blank\" autonavi=\"true\""
        L" delaycreate=\"false\"/>"
        L"</VerticalLayout></Window>");
  }
  // The flag is set before the delete, so the test reads gone through its own pointer and never
  // touches the freed window.
  void AfterLastMessage(HWND window) override {
    WindowImplBase::AfterLastMessage(window);
    *gone_ = true;
    delete this;
  }

 private:
  // Points at the test's flag, which outlives this window.
  bool* gone_;
};

// For each hook, the handler destroys the window from inside it. For NavigateComplete2, the
// DocumentComplete that FinishNavigation otherwise sends must not follow, so the destroying hook
// has to be the last call recorded.
TEST_F(BrowserHostTest, HandlerMayDestroyTheWindowFromAnEvent) {
  for (const wchar_t* event : {L"NavigateComplete2", L"TitleChange"}) {
    bool gone = false;
    auto* window = new BrowserWindow(&gone);
    ASSERT_NE(window->Create(nullptr, L"browser", WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 400, 300}),
              nullptr);
    // Lets creation finish so the browser exists before it is looked up.
    Dispatch();
    auto* browser = static_cast<CWebBrowserUI*>(window->Manager().ControlByName(L"page"));
    ASSERT_NE(browser, nullptr);
    ScriptedBrowser* page = ScriptedBrowser::In(browser->HostWindow());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Navigations(), std::vector<std::wstring>{L"about:blank"});
    RecordingHandler handler;
    handler.destroyOn = event;
    // The handle is taken now; the window object is deleted once its last message has been
    // handled.
    handler.windowToDestroy = window->Handle();
    browser->InstallEventHandler(&handler);
    if (std::wstring(event) == L"TitleChange") {
      page->SetTitle(L"bye");
    } else {
      page->FinishNavigation();
    }
    EXPECT_TRUE(gone) << event;
    // Nothing ran after the hook that destroyed everything.
    EXPECT_EQ(handler.calls.back().rfind(event, 0), 0u) << event;
    // Clears messages left over from the destruction before the next round.
    Dispatch();
  }
}

}  // namespace
}  // namespace Nimbo::testing
