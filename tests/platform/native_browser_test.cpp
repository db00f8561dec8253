// The browser interface on the headless backend: the stand-in browser, the rules every
// browser shares (scheme hand-off, res: addresses, external calls) and the module path.
#include <functional>
#include <string>

#include "tests/platform/headless_fixture.h"
#include "ui/platform/module_file.h"
#include "ui/platform/native_browser.h"

namespace Nimbo::testing {
namespace {

// Options whose document-start script defines `marker`.
NativeBrowserOptions MarkerScript() {
  NativeBrowserOptions options;
  // The first test compares DocumentStartScript against this exact text, so a change here must be
  // matched there.
  options.documentStartScript = L"var marker = 1;";
  return options;
}

// Records the callbacks; may destroy the browser from inside one.
class RecordingClient : public NativeBrowserClient {
 public:
  // Each navigation is logged as "click " when the user-gesture flag is set and as "before "
  // otherwise, so tests can tell a followed link from a programmatic or script navigation.
  // Returning false for any URL containing "blocked" cancels it, and the cancellation cases depend
  // on that.
  bool OnBeforeNavigate(std::wstring_view url, bool userGesture) override {
    events.push_back((userGesture ? L"click " : L"before ") + std::wstring(url));
    return url.find(L"blocked") == std::wstring_view::npos;
  }
  void OnNavigateComplete(std::wstring_view url) override {
    events.push_back(L"complete " + std::wstring(url));
    // Resetting the owning pointer destroys the browser while it is still inside its own callback;
    // ClientMayDestroyTheBrowserInACallback checks that nothing is reported after this.
    if (destroyOnComplete) browser.reset();
  }
  void OnDocumentComplete(std::wstring_view url) override {
    events.push_back(L"document " + std::wstring(url));
  }
  bool OnNavigateError(std::wstring_view url) override {
    events.push_back(L"error " + std::wstring(url));
    return true;
  }
  void OnTitleChanged(std::wstring_view title) override {
    events.push_back(L"title " + std::wstring(title));
  }
  bool OnContextMenu(POINT) override { return true; }
  // Only URLs containing "mine" are accepted here. In the launch test a user-requested window for
  // .../mine opens nothing on the desktop, while .../item, which this rejects, is opened there.
  bool OnNewWindow(std::wstring_view url, bool) override {
    return url.find(L"mine") != std::wstring_view::npos;
  }
  bool OnDownload(std::wstring_view url) override {
    events.push_back(L"download " + std::wstring(url));
    return true;
  }
  std::wstring OnExternalCall(const ExternalCall& call) override {
    // The reply encodes the method, the argument and a trailing s or n for the string flag: method
    // HaoDanGouMai with argument {} and isString true gives "HaoDanGouMai({},s)".
    return call.method + L"(" + call.argument + (call.isString ? L",s)" : L",n)");
  }

  std::vector<std::wstring> events;
  // Holds the browser under test so that a callback can destroy it; the fixture resets it in
  // TearDown while the host window still exists.
  std::unique_ptr<NativeBrowser> browser;
  bool destroyOnComplete = false;
};

// Builds a top-level window with a visible child and creates the browser in the child, because
// only child windows can host one (see OnlyChildWindowsHostABrowser).
class NativeBrowserTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    parent_ = Create({0, 0, 400, 300});
    child_ = Create({10, 10, 210, 110}, WS_CHILD | WS_VISIBLE, 0, parent_);
    client_.browser = CreateNativeBrowser(child_, client_, MarkerScript());
    ASSERT_NE(client_.browser, nullptr);
    // ScriptedBrowser::In finds the backend's scriptable browser by its host window. Tests drive
    // page-side events through it: finishing or failing loads, link clicks, script navigation and
    // external calls.
    scripted_ = ScriptedBrowser::In(child_);
    ASSERT_NE(scripted_, nullptr);
  }
  void TearDown() override {
    // The browser goes first, before the base TearDown destroys the windows it lives in.
    client_.browser.reset();
    HeadlessTest::TearDown();
  }

  HWND parent_ = nullptr;
  HWND child_ = nullptr;
  RecordingClient client_;
  ScriptedBrowser* scripted_ = nullptr;
};

TEST_F(NativeBrowserTest, StandInRecordsNavigationsScriptsAndEvents) {
  EXPECT_EQ(scripted_->DocumentStartScript(), L"var marker = 1;");
  // Navigate and RunScript are only recorded; the client hears "complete" and "document" only once
  // FinishNavigation runs.
  client_.browser->Navigate(L"res://app/lumo.html");
  client_.browser->RunScript(L"show(1)");
  scripted_->FinishNavigation();
  scripted_->SetTitle(L"Lumo");
  EXPECT_EQ(scripted_->Navigations(), std::vector<std::wstring>{L"res://app/lumo.html"});
  EXPECT_EQ(scripted_->Scripts(), std::vector<std::wstring>{L"show(1)"});
  EXPECT_EQ(client_.events, (std::vector<std::wstring>{
                                L"before res://app/lumo.html", L"complete res://app/lumo.html",
                                L"document res://app/lumo.html", L"title Lumo"}));
  EXPECT_EQ(scripted_->CallExternal(L"HaoDanGouMai", L"{}", true), L"HaoDanGouMai({},s)");
  EXPECT_TRUE(scripted_->RequestContextMenu({5, 5}));
}

TEST_F(NativeBrowserTest, CancelledNavigationNeverCompletes) {
  // The client cancels this URL because it contains "blocked", so FinishNavigation finds nothing
  // pending and only the "before" event is logged.
  client_.browser->Navigate(L"http://host/blocked");
  scripted_->FinishNavigation();
  EXPECT_EQ(client_.events, std::vector<std::wstring>{L"before http://host/blocked"});
}

// Nothing a page does on its own reaches the desktop's handlers; the user's click does,
// for launchable schemes the client lets through.
TEST_F(NativeBrowserTest, OnlyTheUsersClickLaunchesAndOnlyLaunchableSchemes) {
  // Each case pairs an action with the exact URIs the backend must open for it, in order.
  struct Case {
    std::function<void()> action;
    std::vector<std::string> opened;
  };
  // Programmatic and script navigations to a launchable scheme open nothing. A followed link to
  // the custom scheme opens it, unless the client cancels it. file:, JavaScript:, view-source: and
  // scheme-less targets open nothing. A new window is opened on the desktop only with the user
  // flag set, only when OnNewWindow declines it, and not for res: or data: addresses.
  const Case cases[] = {
      {[&] { client_.browser->Navigate(L"tencent://message/?uin=1"); }, {}},
      {[&] { scripted_->NavigateByScript(L"smb://host/share"); }, {}},
      {[&] { scripted_->FollowLink(L"tencent://message/?uin=1"); }, {"tencent://message/?uin=1"}},
      {[&] { scripted_->FollowLink(L"tencent://blocked"); }, {}},  // the client cancels it
      {[&] { scripted_->FollowLink(L"file:///etc/passwd"); }, {}},
      {[&] { scripted_->FollowLink(L"JavaScript:alert(1)"); }, {}},
      {[&] { scripted_->FollowLink(L"view-source:http://host/"); }, {}},
      {[&] { scripted_->FollowLink(L"no scheme at all"); }, {}},
      {[&] { scripted_->RequestNewWindow(L"https://shop.example/item", false); }, {}},
      {[&] { scripted_->RequestNewWindow(L"https://shop.example/item", true); },
       {"https://shop.example/item"}},
      {[&] { scripted_->RequestNewWindow(L"https://shop.example/mine", true); }, {}},
      {[&] { scripted_->RequestNewWindow(L"res://app/lumo.html", true); }, {}},
      {[&] { scripted_->RequestNewWindow(L"data:text/html,x", true); }, {}},
      {[&] { scripted_->RequestNewWindow(L"mailto:a@example.com", true); },
       {"mailto:a@example.com"}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // OpenedUris accumulates across cases, so only the slice added after this count is compared.
    const size_t before = backend_->OpenedUris().size();
    cases[i].action();
    // Addresses the browser does not load never become its navigation.
    EXPECT_FALSE(scripted_->FinishNavigation()) << i;
    const std::vector<std::string> opened = backend_->OpenedUris();
    EXPECT_EQ(std::vector<std::string>(opened.begin() + before, opened.end()), cases[i].opened)
        << i;
  }
}

TEST_F(NativeBrowserTest, TheClientHearsEveryNavigationAndWhetherTheUserAskedForIt) {
  client_.browser->Navigate(L"http://host/a");
  // A script navigation to a scheme the browser does not load is still reported as a "before"
  // event, even though the launch test shows it opens nothing.
  scripted_->NavigateByScript(L"tencent://x");
  scripted_->FollowLink(L"http://host/b");
  EXPECT_EQ(client_.events,
            (std::vector<std::wstring>{L"before http://host/a", L"before tencent://x",
                                       L"click http://host/b"}));
}

TEST_F(NativeBrowserTest, ClientMayDestroyTheBrowserInACallback) {
  client_.destroyOnComplete = true;
  client_.browser->Navigate(L"res://app/lumo.html");
  scripted_->FinishNavigation();
  // Once the callback has destroyed the browser, the backend no longer has a scripted browser for
  // the child window.
  EXPECT_EQ(client_.browser, nullptr);
  EXPECT_EQ(ScriptedBrowser::In(child_), nullptr);
  // The destroyed browser reports nothing more.
  EXPECT_EQ(client_.events.back(), L"complete res://app/lumo.html");
}

TEST_F(NativeBrowserTest, FailuresDownloadsAndLaterStartScriptsReachTheClient) {
  client_.browser->Navigate(L"http://host/page");
  // The first failure consumes the pending navigation and reports "error"; the second finds
  // nothing to fail and returns false.
  EXPECT_TRUE(scripted_->FailNavigation());
  EXPECT_FALSE(scripted_->FailNavigation());  // nothing pending any more
  EXPECT_TRUE(scripted_->RequestDownload(L"http://host/file.zip"));
  EXPECT_EQ(client_.events,
            (std::vector<std::wstring>{L"before http://host/page", L"error http://host/page",
                                       L"download http://host/file.zip"}));
  // A start script set after creation replaces the one given in the options.
  client_.browser->SetDocumentStartScript(L"var key = 2;");
  EXPECT_EQ(scripted_->DocumentStartScript(), L"var key = 2;");
}

TEST_F(NativeBrowserTest, OnlyChildWindowsHostABrowser) {
  RecordingClient other;
  // Neither a top-level window nor a null handle can host a browser, so creation returns null for
  // both.
  EXPECT_EQ(CreateNativeBrowser(parent_, other, {}), nullptr);
  EXPECT_EQ(CreateNativeBrowser(nullptr, other, {}), nullptr);
}

TEST(BrowserResources, ResAddressesNameModuleResourcesWithoutRegardToCase) {
  wchar_t module[1024];
  // The returned length counts the characters written, without the terminator.
  const DWORD length = GetModuleFileNameW(nullptr, module, 1024);
  ASSERT_GT(length, 0u);
  ASSERT_EQ(module[0], L'/');
  const std::wstring prefix = L"res://" + std::wstring(module, length) + L"/";
  const struct {
    std::wstring url;
    bool found;
    std::string mimeType;
  } cases[] = {
      {prefix + L"test.html", true, "text/html"},
      {prefix + L"TEST.HTML?x=1#top", true, "text/html"},
      {prefix + L"JS/page.js", true, "text/javascript"},
      {L"RES://elsewhere/Test.Html", true, "text/html"},
      {prefix + L"missing.html", false, ""},
      {prefix, false, ""},
      {L"http://host/test.html", false, ""},
  };
  for (const auto& c : cases) {
    const BrowserResource resource = FindBrowserResource(c.url);
    // BrowserResource converts to bool for whether it was found. A found resource must have bytes
    // and the MIME type matching its extension, for example .js gives text/javascript.
    EXPECT_EQ(static_cast<bool>(resource), c.found) << std::string(c.url.begin(), c.url.end());
    if (c.found) {
      EXPECT_FALSE(resource.bytes.empty());
      EXPECT_EQ(resource.mimeType, c.mimeType);
    }
  }
}

// A 4-character buffer is filled completely: the call returns 4, and the string holds the first 3
// characters and a terminator. A size of 0 writes nothing and returns 0.
TEST(BrowserResources, ModuleFileNameTruncatesLikeWin32) {
  wchar_t full[1024];
  const DWORD length = GetModuleFileNameW(nullptr, full, 1024);
  // Requiring a path longer than 4 makes sure the small buffer actually truncates it.
  ASSERT_GT(length, 4u);
  wchar_t small[4];
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 4), 4u);
  EXPECT_EQ(std::wstring(small), std::wstring(full, 3));
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 0), 0u);
}

TEST(BrowserResources, ExternalCallsParseFromResAddresses) {
  const struct {
    const char* url;
    bool parsed;
    ExternalCall call;
  } cases[] = {
      {"res://external/__external?m=HaoDanGouMai&a=%7B%22a%22%3A1%7D&s=1",
       true,
       {L"HaoDanGouMai", L"{\"a\":1}", true}},
      {"res://external/__external?m=HaoDanPageCount&a=12&s=0",
       true,
       {L"HaoDanPageCount", L"12", false}},
      {"res://external/__external?m=M&a=%E8%BF%9E%26%3D&s=1", true, {L"M", L"\u8fde&=", true}},
      {"res://external/__external?a=1&s=1", false, {}},
      {"res://external/lumo.html?m=M", false, {}},
      {"http://host/__external?m=M&a=1&s=1", false, {}},
  };
  for (const auto& c : cases) {
    ExternalCall call;
    EXPECT_EQ(ParseExternalCall(c.url, &call), c.parsed) << c.url;
    // The fields of a call that failed to parse are not checked.
    if (!c.parsed) continue;
    EXPECT_EQ(call.method, c.call.method) << c.url;
    EXPECT_EQ(call.argument, c.call.argument) << c.url;
    EXPECT_EQ(call.isString, c.call.isString) << c.url;
  }
}

}  // namespace
}  // namespace Nimbo::testing
