// The WebKit browser in a child window: a res: page from the module's resources calls
// window.external synchronously and the title event carries what it got back.
#include <string>
#include <vector>

#include "tests/platform/gtk/desktop_fixture.h"
#include "ui/platform/gtk/webkit_browser.h"
#include "ui/platform/module_file.h"
#include "ui/platform/native_browser.h"

namespace Nimbo::testing {
namespace {

class EchoClient : public NativeBrowserClient {
 public:
  bool OnBeforeNavigate(std::wstring_view url) override {
    navigations.emplace_back(url);
    return true;
  }
  void OnNavigateComplete(std::wstring_view url) override {
    completed.emplace_back(url);
    if (windowToDestroy != nullptr) DestroyWindow(windowToDestroy);
  }
  void OnDocumentComplete(std::wstring_view url) override { documents.emplace_back(url); }
  bool OnNavigateError(std::wstring_view url) override {
    errors.emplace_back(url);
    return false;
  }
  void OnTitleChanged(std::wstring_view title) override {
    titles.emplace_back(title);
    if (destroyOnTitle) browser.reset();
  }
  bool OnContextMenu(POINT) override { return true; }
  bool OnNewWindow(std::wstring_view) override { return true; }
  bool OnDownload(std::wstring_view) override { return true; }
  std::wstring OnExternalCall(const ExternalCall& call) override {
    return call.method + L":" + call.argument + (call.isString ? L":s" : L":n");
  }

  std::vector<std::wstring> navigations;
  std::vector<std::wstring> completed;
  std::vector<std::wstring> documents;
  std::vector<std::wstring> errors;
  std::vector<std::wstring> titles;
  std::unique_ptr<NativeBrowser> browser;
  bool destroyOnTitle = false;
  HWND windowToDestroy = nullptr;
};

class DesktopBrowserTest : public DesktopTest {
 protected:
  NativeBrowserMaker Browsers() const override { return CreateWebKitBrowser; }
  void TearDown() override {
    client_.browser.reset();
    DesktopTest::TearDown();
  }

  // A window holding the browser in a child window at `slot`; null when either fails.
  HWND HostBrowser(RECT slot, const NativeBrowserOptions& options = {}) {
    HWND window = ShowWindowAt(L"browser host", RECT{100, 100, 500, 400});
    if (window == nullptr) return nullptr;
    HWND child = Create(L"", slot, WS_CHILD | WS_VISIBLE, 0, window);
    client_.browser = CreateNativeBrowser(child, client_, options);
    return client_.browser != nullptr ? window : nullptr;
  }

  std::wstring PageAddress() {
    wchar_t module[1024];
    const DWORD length = GetModuleFileNameW(nullptr, module, 1024);
    return L"res://" + std::wstring(module, length) + L"/EXTERNAL.html";
  }

  EchoClient client_;
};

TEST_F(DesktopBrowserTest, ResPageCallsTheExternalObjectAndReportsItsTitle) {
  HWND window = HostBrowser(RECT{10, 10, 390, 290}, {L"var marker = 1;"});
  ASSERT_NE(window, nullptr);

  client_.browser->Navigate(PageAddress());
  const std::wstring expected = L"Echo:\u8fde\u8863\u88d9 \"x\":s|Echo:12:n|number";
  EXPECT_TRUE(PumpUntil(
      [&] { return !client_.titles.empty() && client_.titles.back() == expected; }, 20000))
      << (client_.titles.empty()
              ? std::string("no title")
              : std::string(client_.titles.back().begin(), client_.titles.back().end()));
  EXPECT_TRUE(PumpUntil([&] { return !client_.completed.empty(); }, 10000));
  EXPECT_EQ(client_.navigations, std::vector<std::wstring>{PageAddress()});
  EXPECT_TRUE(client_.errors.empty());
}

TEST_F(DesktopBrowserTest, OnlyResPagesReachTheExternalObject) {
  HWND window = HostBrowser(RECT{10, 10, 390, 290});
  ASSERT_NE(window, nullptr);
  client_.browser->Navigate(
      L"data:text/html,<script>document.title='got:'+window.external.Echo('x')</script>");
  EXPECT_TRUE(PumpUntil([&] { return !client_.titles.empty(); }, 20000));
  ASSERT_FALSE(client_.titles.empty());
  EXPECT_EQ(client_.titles.back(), L"got:");
}

TEST_F(DesktopBrowserTest, ClientMayDestroyTheBrowserFromACallback) {
  HWND window = HostBrowser(RECT{10, 10, 390, 290});
  ASSERT_NE(window, nullptr);
  client_.destroyOnTitle = true;
  client_.browser->Navigate(PageAddress());
  EXPECT_TRUE(PumpUntil([&] { return client_.browser == nullptr; }, 20000));
  PumpFor(300);
  DestroyWindow(window);
  PumpFor(100);
}

TEST_F(DesktopBrowserTest, HostWindowMayBeDestroyedFromACallback) {
  HWND window = HostBrowser(RECT{10, 10, 390, 290});
  ASSERT_NE(window, nullptr);
  client_.windowToDestroy = window;
  client_.browser->Navigate(PageAddress());
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }, 20000));
  PumpFor(300);
  // The browser outlived its window; it still goes quietly.
  client_.browser->RunScript(L"document.title = 'late'");
  client_.browser.reset();
  PumpFor(100);
}

TEST_F(DesktopBrowserTest, PointerMovingIntoTheViewLeavesTheSkin) {
  HWND window = HostBrowser(RECT{200, 10, 390, 290});
  ASSERT_NE(window, nullptr);
  client_.browser->Navigate(PageAddress());
  ASSERT_TRUE(PumpUntil([&] { return !client_.completed.empty(); }, 20000));
  Handle(window, [](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_MOUSEMOVE) return std::nullopt;
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = hwnd;
    TrackMouseEvent(&track);
    return 0;
  });

  ASSERT_EQ(Run({"xdotool", "mousemove", "150", "200"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return !Logged(WM_MOUSEMOVE).empty(); }));
  ClearLog();
  ASSERT_EQ(Run({"xdotool", "mousemove", "400", "200"}).exitCode, 0);
  EXPECT_TRUE(PumpUntil([&] { return !Logged(WM_MOUSELEAVE).empty(); }));

  ClearLog();
  ASSERT_EQ(Run({"xdotool", "mousemove", "160", "210"}).exitCode, 0);
  EXPECT_TRUE(PumpUntil([&] { return !Logged(WM_MOUSEMOVE).empty(); }));
}

}  // namespace
}  // namespace Nimbo::testing
