// The main window on the headless backend, built from the shipped skin: what it loads,
// how it routes the title bar, the search box and the support button, how the workers'
// results become page scripts, and the page's calls reaching its external object.
#include "app/main_wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_messages.h"
#include "app/browser_policy.h"
#include "app/haodan_event_handler.h"
#include "app/page_scripts.h"
#include "app/product_actions.h"
#include "app/skin_resources.h"
#include "ui/base/text_encoding.h"
#include "ui/core/resource_index.h"
#include "ui/core/resource_settings.h"
#include "ui/core/skin_files.h"
#include "ui/engine/control.h"
#include "ui/platform/automation.h"
#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/module_file.h"
#include "ui/platform/native_browser.h"
#include "ui/platform/window_api.h"

namespace lumo {
namespace {

using Nimbo::HeadlessBackend;

// The app key holds a single quote, a double quote, a backslash and a closing script tag, so tests
// can check its escaping wherever it enters the page. The support number is plain digits, so a
// chat link can be built from it.
Settings TestSettings() {
  Settings settings = Settings::Defaults();
  settings.catalogueAppKey = "key'\"\\</script>";
  settings.statsUrl = "http://127.0.0.1:1/stats";
  settings.supportQq = "12345678";
  return settings;
}

// Each test installs the headless backend, points resource loading at this module and registers
// the skin before any window is created. Open, or the test itself, fills in window_ and handle_.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = &HeadlessBackend::Install();
    Nimbo::ResourceSettings::Instance().SetModuleInstance(Nimbo::GetModuleHandle());
    SetUpSkinResources();
  }
  void TearDown() override {
    // Only a window the test left open is destroyed. Dispatching then lets the object delete
    // itself, and the quit message its destruction posts is removed so it cannot reach the next
    // test.
    if (Nimbo::IsWindow(handle_)) Nimbo::DestroyWindow(handle_);
    backend_->DispatchPending();
    DropQuit();
  }

  // Opens the main window as the program does; the object deletes itself with it.
  CMainWnd& Open(const Settings& settings = TestSettings()) {
    window_ = new CMainWnd(settings);
    // The 990 by 690 size asked for here is replaced by the skin's own size, as
    // TheSkinBuildsEveryNamedControl checks.
    handle_ = window_->Create(nullptr, L"Lumo v1.0", Nimbo::WS_OVERLAPPEDWINDOW | Nimbo::WS_VISIBLE,
                              0, 0, 0, 990, 690);
    EXPECT_NE(handle_, nullptr);
    // Dispatching lets the skin load and the browsers navigate before the test looks at any
    // control.
    backend_->DispatchPending();
    return *window_;
  }

  // Looks a control up by its skin name through the window's paint manager; null when the skin has
  // no such name.
  Nimbo::CControlUI* Control(const wchar_t* name) { return window_->Manager().ControlByName(name); }
  Nimbo::CWebBrowserUI* BrowserControl(const wchar_t* name) {
    Nimbo::CControlUI* control = Control(name);
    return control != nullptr
               ? static_cast<Nimbo::CWebBrowserUI*>(control->QueryInterfaceByName(L"WebBrowser"))
               : nullptr;
  }
  // The headless stand-in inside a browser control.
  Nimbo::ScriptedBrowser* StandIn(const wchar_t* name) {
    Nimbo::CWebBrowserUI* browser = BrowserControl(name);
    // Null once the web view of the control has been released, which the statistics release test
    // relies on.
    return browser != nullptr ? Nimbo::ScriptedBrowser::In(browser->HostWindow()) : nullptr;
  }
  std::wstring LastScript() {
    Nimbo::ScriptedBrowser* page = StandIn(L"lumo_browser");
    // Gives an empty string when no script has run yet, so a comparison with an expected script
    // fails readably instead of crashing.
    if (page == nullptr || page->Scripts().empty()) return std::wstring();
    return page->Scripts().back();
  }

  void Click(const wchar_t* name) {
    Nimbo::CControlUI* control = Control(name);
    ASSERT_NE(control, nullptr) << Nimbo::WideToUtf8(name);
    // Clicks the centre of the control's laid-out rectangle, converted from client to screen
    // coordinates.
    const Nimbo::RECT pos = control->GetPos();
    backend_->Click(HeadlessBackend::ScreenPoint(handle_, (pos.left + pos.right) / 2,
                                                 (pos.top + pos.bottom) / 2));
    backend_->DispatchPending();
  }
  // Types `text` into the search box and presses Enter there.
  void TypeSearch(const std::wstring& text) {
    // The click first gives the edit box focus, so the typed text and the Enter key reach it.
    Click(L"edit.search");
    backend_->TypeText(text);
    backend_->KeyPress(Nimbo::VK_RETURN);
    backend_->DispatchPending();
  }
  // Whether a quit message waits in the queue (taken out).
  bool DropQuit() {
    Nimbo::MSG message;
    // Filtering on WM_QUIT alone leaves every other queued message in place.
    return Nimbo::PeekMessageW(&message, nullptr, Nimbo::WM_QUIT, Nimbo::WM_QUIT,
                               Nimbo::PM_REMOVE) != 0;
  }

  HeadlessBackend* backend_ = nullptr;
  // Must not be used after the window is destroyed, since the object deletes itself then.
  CMainWnd* window_ = nullptr;
  Nimbo::HWND handle_ = nullptr;
};

// --- The skin ---

TEST_F(MainWindowTest, TheSkinBuildsEveryNamedControl) {
  Open();
  struct Named {
    const wchar_t* name;
    const wchar_t* className;
    bool visible;
  };
  // The restore button starts hidden because the window opens unmaximised, and the statistics
  // browser is hidden.
  const Named controls[] = {
      {L"root", L"VerticalLayoutUI", true},     {L"titlebar", L"HorizontalLayoutUI", true},
      {L"edit.search", L"EditUI", true},        {L"btn.search", L"ButtonUI", true},
      {L"minbtn", L"ButtonUI", true},           {L"maxbtn", L"ButtonUI", true},
      {L"restorebtn", L"ButtonUI", false},      {L"closebtn", L"ButtonUI", true},
      {L"lumo_browser", L"WebBrowserUI", true}, {L"umeng_browser", L"WebBrowserUI", false},
      {L"foot", L"HorizontalLayoutUI", true},   {L"qq_btn", L"ButtonUI", true},
  };
  for (const Named& named : controls) {
    Nimbo::CControlUI* control = Control(named.name);
    ASSERT_NE(control, nullptr) << Nimbo::WideToUtf8(named.name);
    EXPECT_STREQ(control->ClassName(), named.className) << Nimbo::WideToUtf8(named.name);
    EXPECT_EQ(control->IsVisible(), named.visible) << Nimbo::WideToUtf8(named.name);
  }
  // The skin has no menu button, even though its pictures are listed in the resource index (see
  // the next test).
  EXPECT_EQ(Control(L"menubtn"), nullptr);

  // The skin's size wins over the size the window was created with.
  Nimbo::RECT bounds;
  Nimbo::GetWindowRect(handle_, &bounds);
  // 1010 is the 96 DPI window width in TheSkinFollowsTheScreensScale.
  EXPECT_EQ(bounds.right - bounds.left, 1010);
  EXPECT_EQ(bounds.bottom - bounds.top, 740);
  EXPECT_STREQ(window_->WindowClassName(), L"MainWnd");

  // The support button names the contact from the settings.
  EXPECT_NE(std::wstring(Control(L"qq_btn")->GetText().Data()).find(L"12345678"),
            std::wstring::npos);
  EXPECT_NE(std::wstring(Control(L"qq_btn")->GetToolTip().Data()).find(L"12345678"),
            std::wstring::npos);
}

TEST_F(MainWindowTest, EveryPictureTheSkinNamesIsInTheZip) {
  Nimbo::ResourceIndex& index = Nimbo::ResourceIndex::Instance();
  // Gathers the fixed picture paths plus three state pictures for each of six system buttons: 18
  // ids looked up through the resource index. An id with no path fails before any file is read.
  std::vector<std::wstring> paths = {L"common/button_normal.png", L"common/button_hover.png",
                                     L"common/button_pushed.png", L"main/shadow.png",
                                     L"search/search_bg.png",     L"search/btn_search.png"};
  for (const wchar_t* button : {L"menu", L"skin", L"mini", L"max", L"restore", L"close"}) {
    for (const wchar_t* state : {L"normal", L"hot", L"pushed"}) {
      const std::wstring id = std::wstring(L"sysbtn_") + button + L"_" + state;
      const Nimbo::UIChar* path = index.ImagePathFor(id.c_str());
      ASSERT_NE(path, nullptr) << Nimbo::WideToUtf8(id);
      paths.emplace_back(path);
    }
  }
  for (const std::wstring& path : paths) {
    // Each path, including those from the index, must be readable from the skin zip.
    EXPECT_TRUE(Nimbo::ReadSkinFileBytes(path.c_str(), Nimbo::SkinFileReader::MarkupFile))
        << Nimbo::WideToUtf8(path);
  }
}

// --- Loading the page ---

TEST_F(MainWindowTest, TheSkinLoadedNavigatesThePageWithItsHandlerInstalled) {
  Open();
  Nimbo::CWebBrowserUI* browser = BrowserControl(L"lumo_browser");
  ASSERT_NE(browser, nullptr);
  // Browser() hands out the same control the skin created, and that control's event handler is the
  // one that serves the page's external object.
  EXPECT_EQ(window_->Browser(), browser);
  EXPECT_NE(dynamic_cast<CHaoDanEventHandler*>(browser->EventHandler()), nullptr);

  wchar_t path[4096];
  // The expected address is built from the running executable's path, so it holds wherever the
  // test program lives.
  const Nimbo::DWORD length = Nimbo::GetModuleFileNameW(nullptr, path, 4096);
  ASSERT_GT(length, 0u);
  const std::wstring address = L"res://" + std::wstring(path, length) + L"/lumo.html";
  EXPECT_EQ(CMainWnd::PageAddress(), address);
  Nimbo::ScriptedBrowser* page = StandIn(L"lumo_browser");
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(page->Navigations().empty());
  EXPECT_EQ(page->Navigations().back(), address);
  // The page gets its app key before its own scripts run, escaped as a string.
  EXPECT_NE(page->DocumentStartScript().find(AppKeyScript(TestSettings().catalogueAppKey)),
            std::wstring::npos);
}

// The hidden statistics browser loads the page of the settings two seconds after the page
// has its first answer of any kind, and only once.
TEST_F(MainWindowTest, StatisticsPageLoadsAfterThePagesFirstAnswer) {
  const struct {
    Nimbo::UINT message;
    Nimbo::WPARAM wParam;
    const char* text;
  } answers[] = {{UM_PAGE_READY, 3, "[]"}, {UM_PAGE_ITEMS, 0, "[]"}, {UM_PAGE_ERROR, 2, nullptr}};
  for (const auto& answer : answers) {
    // Each answer kind gets a new window, and that window is destroyed at the end of the loop
    // body.
    Open();
    Nimbo::ScriptedBrowser* stats = StandIn(L"umeng_browser");
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(stats->Navigations().empty()) << answer.message;
    // Each answer is posted twice, 900 ms apart, so 1800 ms have passed since the first one. The
    // load still comes at 2000 ms, which shows that a repeated answer does not restart the
    // two-second wait.
    for (int i = 0; i < 2; ++i) {
      const Nimbo::LPARAM text =
          answer.text != nullptr ? ReleaseTextForPosting(std::make_unique<std::string>(answer.text))
                                 : 0;
      ASSERT_TRUE(Nimbo::PostMessageW(handle_, answer.message, answer.wParam, text));
      backend_->DispatchPending();
      backend_->AdvanceClock(900);
      backend_->DispatchPending();
    }
    EXPECT_TRUE(stats->Navigations().empty()) << "loaded while the first products showed";
    backend_->AdvanceClock(200);
    backend_->DispatchPending();
    // 1800 + 200 = 2000 ms after the first answer, the statistics address has been loaded exactly
    // once.
    EXPECT_EQ(stats->Navigations(), std::vector<std::wstring>{L"http://127.0.0.1:1/stats"})
        << answer.message;
    backend_->AdvanceClock(10000);
    backend_->DispatchPending();
    EXPECT_EQ(stats->Navigations().size(), 1u) << answer.message;
    Nimbo::DestroyWindow(handle_);
    // Destroying the window posts a quit, which is taken out before the next window opens.
    EXPECT_TRUE(DropQuit());
  }
}

// Its page loaded, nothing of the statistics browser is needed: three seconds later its
// web view goes (and with it a web process). Documents of other origins do not count.
TEST_F(MainWindowTest, StatisticsBrowserIsReleasedAfterItsPageLoaded) {
  Open();
  // An error answer with no text starts the two-second wait; after 2000 ms the statistics page has
  // been navigated once.
  Nimbo::PostMessageW(handle_, UM_PAGE_ERROR, 0, 0);
  backend_->DispatchPending();
  backend_->AdvanceClock(2000);
  backend_->DispatchPending();
  Nimbo::ScriptedBrowser* stats = StandIn(L"umeng_browser");
  ASSERT_NE(stats, nullptr);
  ASSERT_EQ(stats->Navigations().size(), 1u);

  // As the browser reports a document, here one of another origin.
  Nimbo::CWebBrowserUI* control = BrowserControl(L"umeng_browser");
  // The string is owned by the unique_ptr with SysFreeString as its deleter. It is declared before
  // the VARIANT that borrows it, so it is freed after that VARIANT.
  const std::unique_ptr<Nimbo::OLECHAR, decltype(&Nimbo::SysFreeString)> blank(
      Nimbo::SysAllocString(L"about:blank"), &Nimbo::SysFreeString);
  Nimbo::VARIANT other{};
  other.vt = Nimbo::VT_BSTR;
  other.bstrVal = blank.get();
  // Calls the handler directly, as the browser would, passing the document's address as a BSTR in
  // the third argument.
  control->EventHandler()->DocumentComplete(control, nullptr, &other);
  backend_->DispatchPending();
  backend_->AdvanceClock(10000);
  backend_->DispatchPending();
  EXPECT_NE(StandIn(L"umeng_browser"), nullptr) << "released after another origin's document";

  // Finishing the statistics navigation completes a document of its own origin, which starts the
  // three-second release: the web view is still there at 2900 ms and gone at 3000 ms.
  EXPECT_TRUE(stats->FinishNavigation());
  backend_->DispatchPending();
  backend_->AdvanceClock(2900);
  backend_->DispatchPending();
  EXPECT_NE(StandIn(L"umeng_browser"), nullptr) << "released before its page could send";
  backend_->AdvanceClock(100);
  backend_->DispatchPending();
  EXPECT_EQ(StandIn(L"umeng_browser"), nullptr);
  // Releasing the statistics browser leaves the product browser in place.
  EXPECT_NE(StandIn(L"lumo_browser"), nullptr);
}

TEST(PageAddress, NamesThePageBesideTheExecutable) {
  struct Case {
    std::wstring modulePath;
    std::wstring address;
  };
  // #, % and ? become %23, %25 and %3F, while spaces and non-ASCII letters are kept as they are.
  const Case cases[] = {
      {L"/opt/lumo/lumo", L"res:///opt/lumo/lumo/lumo.html"},
      {L"/home/李 明/bin/lumo", L"res:///home/李 明/bin/lumo/lumo.html"},
      {L"/src/C#/100%/why?/lumo", L"res:///src/C%23/100%25/why%3F/lumo/lumo.html"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CMainWnd::PageAddressFor(c.modulePath), c.address) << Nimbo::WideToUtf8(c.modulePath);
  }
  // The res: scheme serves the page at the address the window navigates to.
  EXPECT_TRUE(Nimbo::FindBrowserResource(CMainWnd::PageAddress()));
}

TEST_F(MainWindowTest, ThePageReachesItsExternalObject) {
  Open();
  Nimbo::ScriptedBrowser* page = StandIn(L"lumo_browser");
  ASSERT_NE(page, nullptr);
  // A product whose item id must appear in the single address the buy call opens through the
  // desktop's handler.
  const std::wstring product =
      LR"({"list":{"itemId":"586512345678","activityId":"abc","title":"t","shortTitle":"t"}})";
  EXPECT_EQ(page->CallExternal(L"HaoDanGouMai", product, true), Nimbo::Utf8ToWide(kBuyDoneText));
  const std::vector<std::string> opened = backend_->OpenedUris();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("586512345678"), std::string::npos);
  // Malformed JSON is answered with the parse error text rather than failing the call.
  EXPECT_EQ(page->CallExternal(L"HaoDanLingQuan", L"not json", true),
            Nimbo::Utf8ToWide(kParseErrorText));
  // A name the object does not know answers nothing.
  EXPECT_EQ(page->CallExternal(L"haodangoumai", product, true), L"");
}

TEST_F(MainWindowTest, HandlerGivesTheExternalObjectWithAReference) {
  CHaoDanEventHandler handler(nullptr);
  Nimbo::DOCHOSTUIINFO info;
  // Bits set before the call stay set: 0x10 is still part of the 0x200014 that comes back.
  info.dwFlags = 0x10;
  EXPECT_EQ(handler.GetHostInfo(nullptr, &info), Nimbo::S_OK);
  EXPECT_EQ(info.dwFlags, 0x200014u);
  // A null info pointer is accepted and still reports S_OK.
  EXPECT_EQ(handler.GetHostInfo(nullptr, nullptr), Nimbo::S_OK);

  Nimbo::IDispatch* external = nullptr;
  // Both calls hand out the same object, each with a reference added for its caller.
  ASSERT_EQ(handler.GetExternal(nullptr, &external), Nimbo::S_OK);
  ASSERT_NE(external, nullptr);
  Nimbo::IDispatch* again = nullptr;
  ASSERT_EQ(handler.GetExternal(nullptr, &again), Nimbo::S_OK);
  EXPECT_EQ(again, external);
  // Two references handed out plus the handler's own.
  EXPECT_EQ(external->Release(), 2u);
  EXPECT_EQ(again->Release(), 1u);
  // A null out pointer is refused with E_POINTER.
  EXPECT_EQ(handler.GetExternal(nullptr, nullptr), Nimbo::E_POINTER);
}

// --- Search ---

TEST_F(MainWindowTest, TheWindowButtonsAreNamedForScreenReadersByTheirTooltips) {
  Open();
  // The first four elements: the search button and the window buttons.
  const auto firstFour = [&] {
    const std::vector<Nimbo::AccessibleElement> shown =
        backend_->Window(handle_).value().accessibleElements;
    std::vector<std::wstring> names;
    for (size_t i = 0; i < shown.size() && i < 4; ++i)
      names.push_back(shown[i].name);
    // Returns the fourth element's bounds, or an empty rectangle when fewer than four are exposed,
    // so a short list also fails the bounds check.
    return std::pair(names, shown.size() >= 4 ? shown[3].bounds : Nimbo::RECT{});
  };
  using Names = std::vector<std::wstring>;
  // The names come from the buttons' tooltips, in layout order, and the hidden restore button does
  // not appear among them.
  EXPECT_EQ(firstFour().first, (Names{L"搜索商品", L"最小化", L"最大化", L"关闭"}));
  EXPECT_EQ(firstFour().second, Control(L"closebtn")->GetPos());

  // Maximised, the restore button stands where the maximise button was, under its name.
  Click(L"maxbtn");
  EXPECT_EQ(firstFour().first, (Names{L"搜索商品", L"最小化", L"还原", L"关闭"}));
}

TEST_F(MainWindowTest, TheSkinFollowsTheScreensScale) {
  struct Case {
    int dpi;
    int titleBarHeight;
    int searchBoxWidth;
    int windowWidth;
  };
  // 100 %, 150 % and 200 %: the title bar (50), the search box (256) and the window
  // (1010) grow with the screen.
  for (const Case& c :
       {Case{96, 50, 256, 1010}, Case{144, 75, 384, 1515}, Case{192, 100, 512, 2020}}) {
    SCOPED_TRACE(c.dpi);
    // The DPI is set before Open so that the skin is laid out at that scale. Each value is the 96
    // DPI value times dpi/96; for example, 50 × 144 / 96 = 75 for the title bar.
    backend_->SetScreenDpi(c.dpi);
    Open();
    ASSERT_EQ(window_->Manager().DpiScaleHelper()->Dpi(), c.dpi);
    EXPECT_EQ(Control(L"titlebar")->GetPos().Height(), c.titleBarHeight);
    // The search box width is measured on the edit's parent container, not on the edit itself.
    EXPECT_EQ(Control(L"edit.search")->GetParent()->GetPos().Width(), c.searchBoxWidth);
    EXPECT_EQ(window_->Manager().InitialSize().cx, c.windowWidth);
    // Each window is destroyed and its quit message dropped before the next DPI is tried.
    Nimbo::DestroyWindow(handle_);
    backend_->DispatchPending();
    DropQuit();
  }
}

TEST_F(MainWindowTest, EnterInTheSearchBoxSearchesForTheTextAsTyped) {
  Open();
  // Non-ASCII text, quotes, backslashes and a closing script tag check that SearchScript escapes
  // what goes into the page.
  const std::wstring texts[] = {L"连衣裙", L"it's \"x\" \\ </script>", L"a\\'b"};
  for (const std::wstring& text : texts) {
    // The box is cleared first, so each search sees only the newly typed text.
    Control(L"edit.search")->SetText(L"");
    TypeSearch(text);
    EXPECT_EQ(Control(L"edit.search")->GetText(), text.c_str());
    EXPECT_EQ(LastScript(), SearchScript(text)) << Nimbo::WideToUtf8(text);
  }
  EXPECT_EQ(LastScript(), L"var searchName='a\\\\\\'b';Search(encodeURIComponent(searchName));");
}

TEST_F(MainWindowTest, TheSearchButtonSearchesAndAnEmptyTextClearsTheSearch) {
  Open();
  Control(L"edit.search")->SetText(L"裙");
  Click(L"btn.search");
  EXPECT_EQ(LastScript(), SearchScript(L"裙"));
  Control(L"edit.search")->SetText(L"");
  Click(L"btn.search");
  // An empty box still runs the search, with an empty name, rather than skipping the script.
  EXPECT_EQ(LastScript(), L"var searchName='';Search(encodeURIComponent(searchName));");
}

// --- Worker results ---

TEST_F(MainWindowTest, WorkerResultsBecomePageScripts) {
  Open();
  struct Case {
    Nimbo::UINT message;
    Nimbo::WPARAM wParam;
    const char* text;  // posted page JSON, or none
    std::wstring script;
  };
  // READY with pages shows the count and the items. READY with zero pages shows the empty list and
  // the no-product state. ITEMS with text replaces the products, while ITEMS without text is shown
  // like an empty result. ERROR passes its page number to LoadingError. In the first case the
  // JSON's double quotes become \" and its apostrophe becomes \', so the text fits in a
  // single-quoted script string.
  const Case cases[] = {
      {UM_PAGE_READY, 3, "[{\"a\":\"it's\"}]",
       L"var pageNum=3;ShowPages(pageNum, 1);var pageItems='[{\\\"a\\\":\\\"it\\'s\\\"}]';"
       L"ShowProduct(pageItems);"},
      {UM_PAGE_READY, 0, "[]", L"ShowPages(0, 0);ShowProduct('[]');LoadingNoProduct();"},
      {UM_PAGE_ITEMS, 0, "[]", L"var pageItems='[]';ShowProduct(pageItems);"},
      {UM_PAGE_ITEMS, 0, nullptr, L"ShowProduct('[]');LoadingNoProduct();"},
      {UM_PAGE_ERROR, 2, nullptr, L"var pageNum=2;LoadingError(pageNum);"},
  };
  for (const Case& c : cases) {
    const Nimbo::LPARAM text =
        c.text != nullptr ? ReleaseTextForPosting(std::make_unique<std::string>(c.text)) : 0;
    ASSERT_TRUE(Nimbo::PostMessageW(handle_, c.message, c.wParam, text));
    backend_->DispatchPending();
    EXPECT_EQ(LastScript(), c.script);
  }
  // A finished copy changes nothing in the page.
  const size_t scripts = StandIn(L"lumo_browser")->Scripts().size();
  Nimbo::PostMessageW(handle_, UM_COPY_DONE, 0, 0);
  backend_->DispatchPending();
  EXPECT_EQ(StandIn(L"lumo_browser")->Scripts().size(), scripts);
}

// A skin without the page or the hidden browser: the window still runs.
class PagelessMainWnd : public CMainWnd {
 public:
  using CMainWnd::CMainWnd;
  // Inline markup with only the support and close buttons, so no browser control exists in the
  // window.
  Nimbo::CUIString SkinFile() override {
    return Nimbo::CUIString(
        L"<Window size=\"400,300\"><VerticalLayout><HorizontalLayout height=\"40\">"
        L"<Button name=\"qq_btn\" width=\"100\"/><Button name=\"closebtn\" width=\"40\"/>"
        L"</HorizontalLayout><Control/></VerticalLayout></Window>");
  }
};

TEST_F(MainWindowTest, WithoutThePageTheWindowStillRunsAndReleasesPostedTexts) {
  window_ = new PagelessMainWnd(TestSettings());
  handle_ = window_->Create(nullptr, L"Lumo v1.0", Nimbo::WS_OVERLAPPEDWINDOW | Nimbo::WS_VISIBLE,
                            0, 0, 0, 990, 690);
  ASSERT_NE(handle_, nullptr);
  backend_->DispatchPending();
  // With no browser control, Browser() is null, and the page answers posted below have no page to
  // reach; their texts must still be freed.
  EXPECT_EQ(window_->Browser(), nullptr);

  // The leak checker of the sanitizer build sees a text that is not released.
  Nimbo::PostMessageW(handle_, UM_PAGE_READY, 5,
                      ReleaseTextForPosting(std::make_unique<std::string>("[]")));
  Nimbo::PostMessageW(handle_, UM_PAGE_ITEMS, 0,
                      ReleaseTextForPosting(std::make_unique<std::string>("[]")));
  Nimbo::PostMessageW(handle_, UM_PAGE_ERROR, 2, 0);
  backend_->DispatchPending();

  // The support button needs no hidden browser.
  Click(L"qq_btn");
  EXPECT_EQ(backend_->OpenedUris(),
            std::vector<std::string>{"tencent://Message/?Uin=12345678&Menu=yes"});
  // Closing still posts the quit message that ends the loop.
  Click(L"closebtn");
  EXPECT_TRUE(DropQuit());
}

// --- Window buttons ---

TEST_F(MainWindowTest, MaximiseAndRestoreSwapTheirButtons) {
  Open();
  Click(L"maxbtn");
  EXPECT_TRUE(Nimbo::IsZoomed(handle_));
  EXPECT_FALSE(Control(L"maxbtn")->IsVisible());
  EXPECT_TRUE(Control(L"restorebtn")->IsVisible());
  Click(L"restorebtn");
  EXPECT_FALSE(Nimbo::IsZoomed(handle_));
  EXPECT_TRUE(Control(L"maxbtn")->IsVisible());
  EXPECT_FALSE(Control(L"restorebtn")->IsVisible());

  // A double click on the caption, over the title text, does the same.
  const Nimbo::RECT title = Control(L"titlebar")->GetPos();
  // y = 25 lies inside the 50-pixel title bar at 96 DPI, and x is 30 pixels in from the title
  // bar's left edge.
  const Nimbo::POINT caption = HeadlessBackend::ScreenPoint(handle_, title.left + 30, 25);
  backend_->DoubleClick(caption);
  backend_->DispatchPending();
  EXPECT_TRUE(Nimbo::IsZoomed(handle_));
  EXPECT_TRUE(Control(L"restorebtn")->IsVisible());
  // The point is computed again after maximising, since the window's screen position may have
  // changed.
  backend_->DoubleClick(HeadlessBackend::ScreenPoint(handle_, title.left + 30, 25));
  backend_->DispatchPending();
  EXPECT_FALSE(Nimbo::IsZoomed(handle_));
  EXPECT_TRUE(Control(L"maxbtn")->IsVisible());
}

TEST_F(MainWindowTest, MinimiseButtonMinimises) {
  Open();
  Click(L"minbtn");
  EXPECT_TRUE(Nimbo::IsIconic(handle_));
}

TEST_F(MainWindowTest, CloseEndsTheMessageLoopAndKeepsTheWindow) {
  Open();
  Click(L"closebtn");
  EXPECT_TRUE(DropQuit());
  EXPECT_TRUE(Nimbo::IsWindow(handle_));

  // Alt+F4 and the system menu arrive as the same command.
  Nimbo::SendMessageW(handle_, Nimbo::WM_SYSCOMMAND, Nimbo::SC_CLOSE, 0);
  EXPECT_TRUE(DropQuit());
  EXPECT_TRUE(Nimbo::IsWindow(handle_));

  // A window destroyed otherwise ends the loop too; the object goes with it.
  Nimbo::DestroyWindow(handle_);
  EXPECT_TRUE(DropQuit());
}

// --- The page's doors ---

TEST_F(MainWindowTest, StatisticsBrowserStaysOnItsOwnOriginAndOpensNothing) {
  Open();
  // The error answer plus 2000 ms loads the statistics page, and finishing that load puts the
  // browser on its own origin.
  Nimbo::PostMessageW(handle_, UM_PAGE_ERROR, 1, 0);
  backend_->DispatchPending();
  backend_->AdvanceClock(2000);
  backend_->DispatchPending();
  Nimbo::ScriptedBrowser* stats = StandIn(L"umeng_browser");
  ASSERT_NE(stats, nullptr);
  EXPECT_TRUE(stats->FinishNavigation());
  // Whatever the statistics page asks for, clicked or not, nothing reaches the desktop's
  // handlers and nothing else loads.
  for (const wchar_t* url :
       {L"smb://host/share", L"tencent://Message/?Uin=1", L"file:///etc/passwd",
        L"http://127.0.0.1:2/stats", L"https://127.0.0.1:1/stats", L"http://evil.example/",
        L"data:text/html,x", L"res://x/lumo.html"}) {
    stats->NavigateByScript(url);
    EXPECT_FALSE(stats->FinishNavigation()) << Nimbo::WideToUtf8(url);
    stats->FollowLink(url);
    EXPECT_FALSE(stats->FinishNavigation()) << Nimbo::WideToUtf8(url);
    stats->RequestNewWindow(url, false);
    stats->RequestNewWindow(url, true);
  }
  // Even a clicked new window on the browser's own origin opens nothing on the desktop.
  stats->RequestNewWindow(L"http://127.0.0.1:1/stats/next", true);
  EXPECT_TRUE(backend_->OpenedUris().empty());
  // Its own origin still loads.
  stats->NavigateByScript(L"http://127.0.0.1:1/stats/next?x=1");
  EXPECT_TRUE(stats->FinishNavigation());
}

TEST_F(MainWindowTest, ProductBrowserNeverLeavesItsOwnPage) {
  Open();
  Nimbo::ScriptedBrowser* page = StandIn(L"lumo_browser");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->FinishNavigation());
  // A clicked web link goes to the desktop's browser, the page stays.
  page->FollowLink(L"https://shop.example/item?id=1");
  EXPECT_FALSE(page->FinishNavigation());
  page->RequestNewWindow(L"http://shop.example/window", true);
  EXPECT_EQ(backend_->OpenedUris(), (std::vector<std::string>{"https://shop.example/item?id=1",
                                                              "http://shop.example/window"}));
  // Anything else, or anything the page does on its own, goes nowhere.
  for (const wchar_t* url :
       {L"https://shop.example/by-script", L"data:text/html,<p>x</p>", L"about:blank",
        L"file:///etc/passwd", L"tencent://Message/?Uin=1", L"javascript:alert(1)"}) {
    page->FollowLink(url);
    EXPECT_FALSE(page->FinishNavigation()) << Nimbo::WideToUtf8(url);
    page->NavigateByScript(url);
    EXPECT_FALSE(page->FinishNavigation()) << Nimbo::WideToUtf8(url);
    page->RequestNewWindow(url, false);
  }
  // A clicked new window with a non-web scheme opens nothing.
  page->RequestNewWindow(L"tencent://Message/?Uin=1", true);
  EXPECT_EQ(backend_->OpenedUris().size(), 3u);  // the by-script address clicked
  EXPECT_EQ(backend_->OpenedUris().back(), "https://shop.example/by-script");
  // Its own resources still load.
  page->NavigateByScript(CMainWnd::PageAddress() + L"#top");
  EXPECT_TRUE(page->FinishNavigation());
}

TEST_F(MainWindowTest, PagePolicyAdmitsPicturesFromTheCatalogueHostOnly) {
  Settings settings = TestSettings();
  settings.catalogueUrl = "https://API.Catalogue.example/v1/";
  Open(settings);
  Nimbo::ScriptedBrowser* page = StandIn(L"lumo_browser");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ContentSecurityPolicy(), PageContentSecurityPolicy(settings.catalogueUrl));
  // The host is lower-cased and the default https port 443 is written out.
  EXPECT_NE(page->ContentSecurityPolicy().find(L"img-src res: https://api.catalogue.example:443;"),
            std::wstring::npos);
}

TEST(PageContentSecurityPolicy, NamesTheCatalogueOriginAndNothingElse) {
  struct Case {
    std::string catalogueUrl;
    std::wstring pictures;
  };
  // Only http and https addresses add a picture origin, and an IPv6 literal keeps its brackets and
  // gets port 80. Another scheme, unparsable text, or an address carrying a policy separator
  // leaves img-src with res: alone.
  const Case cases[] = {
      {"http://127.0.0.1:8765/api/v1/", L"img-src res: http://127.0.0.1:8765;"},
      {"https://api.example/", L"img-src res: https://api.example:443;"},
      {"http://[::1]/x", L"img-src res: http://[::1]:80;"},
      {"ftp://files.example/", L"img-src res:;"},
      {"not a url", L"img-src res:;"},
      {"http://a.example; script-src *", L"img-src res:;"},
  };
  for (const Case& c : cases) {
    const std::wstring policy = PageContentSecurityPolicy(c.catalogueUrl);
    EXPECT_NE(policy.find(c.pictures), std::wstring::npos) << c.catalogueUrl;
    // Every policy denies by default, blocks frames, limits connections to res:, and contains
    // data: nowhere.
    for (const wchar_t* part : {L"default-src 'none'", L"frame-src 'none'", L"connect-src res:;"}) {
      EXPECT_NE(policy.find(part), std::wstring::npos) << c.catalogueUrl;
    }
    EXPECT_EQ(policy.find(L"data:"), std::wstring::npos) << c.catalogueUrl;
  }
}

TEST(WebOrigin, ComparesSchemeHostAndPort) {
  // Scheme and host compare without case, path, query and fragment are ignored, and a missing port
  // equals the scheme's default port.
  EXPECT_EQ(WebOrigin("http://127.0.0.1:1/stats"), WebOrigin("HTTP://127.0.0.1:1/other?x#y"));
  EXPECT_EQ(WebOrigin("https://Host.example/a"), WebOrigin("https://host.example:443/b"));
  EXPECT_NE(WebOrigin("http://127.0.0.1:1/"), WebOrigin("http://127.0.0.1:2/"));
  EXPECT_NE(WebOrigin("http://host/"), WebOrigin("https://host/"));
  // Addresses without a web origin, empty text among them, give an empty string.
  for (const char* url : {"", "tencent://Message/?Uin=1", "file:///etc", "data:text/html,x"}) {
    EXPECT_EQ(WebOrigin(url), "") << url;
  }
}

// --- Support button ---

TEST_F(MainWindowTest, SupportButtonOpensTheChatWithTheDesktopsHandler) {
  Open();
  Click(L"qq_btn");
  // Straight to the desktop's chat client; the hidden browser loads nothing for it (its
  // statistics page waits for the product page's first answer).
  EXPECT_EQ(backend_->OpenedUris(),
            std::vector<std::string>{"tencent://Message/?Uin=12345678&Menu=yes"});
  Nimbo::ScriptedBrowser* stats = StandIn(L"umeng_browser");
  ASSERT_NE(stats, nullptr);
  EXPECT_TRUE(stats->Navigations().empty());
}

TEST_F(MainWindowTest, SupportLinkNeedsANumber) {
  EXPECT_EQ(CMainWnd::SupportChatLink("800018888"), L"tencent://Message/?Uin=800018888&Menu=yes");
  // The refused cases are empty text, a number with an added parameter, a number with a space, and
  // full-width digits; each gives an empty link.
  for (const char* qq : {"", "123&Menu=no", "12 34", "１２３"}) {
    EXPECT_EQ(CMainWnd::SupportChatLink(qq), L"") << qq;
  }
  Settings settings = TestSettings();
  settings.supportQq = "x&y";
  Open(settings);
  // With an unusable number in the settings, the button opens nothing.
  Click(L"qq_btn");
  EXPECT_TRUE(backend_->OpenedUris().empty());
}

// Without its skin the window never opens: the window base shows its message and the
// program ends with exit code 1.
TEST(MainWindowDeathTest, WithoutTheSkinTheProgramEnds) {
  // With the threadsafe style, the statement runs in a newly started copy of the test program, so
  // the block installs its own backend and names a skin zip that does not exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Only the exit code is checked; any output is accepted.
  EXPECT_EXIT(
      {
        HeadlessBackend::Install();
        Nimbo::ResourceSettings::Instance().SetSkinZipFile(L"no-such-skin.zip", false);
        auto* window = new CMainWnd(TestSettings());
        window->Create(nullptr, L"Lumo v1.0", Nimbo::WS_OVERLAPPEDWINDOW, 0, 0, 0, 990, 690);
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace lumo
