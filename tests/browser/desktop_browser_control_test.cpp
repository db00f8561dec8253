// The web browser control in a skinned window on a real X desktop, with WebKit: a res:
// page of the module gets the document-start script, calls window.external through the
// installed handler, reports its title, runs the application's script and takes typed
// keys once clicked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/browser/browser_test_support.h"
#include "tests/platform/gtk/desktop_fixture.h"
#include "tests/support/local_peer.h"
#include "tests/support/temp_folder.h"
#include "ui/platform/gtk/webkit_browser.h"
#include "ui/platform/module_file.h"
#include "ui/window/window_impl_base.h"

namespace Nimbo::testing {
namespace {

constexpr const UIChar* kTitle = L"browser control";

// A caption row over the page. When it owns itself it goes with its last message, as a
// program's main window does.
class PageWindow : public WindowImplBase {
 public:
  explicit PageWindow(bool ownsItself = false) : ownsItself_(ownsItself) {}
  const UIChar* WindowClassName() const override { return L"NimboBrowserDesktop"; }
  CUIString SkinFile() override {
    return CUIString(
        L"<Window size=\"500,360\" caption=\"0,0,0,40\"><VerticalLayout>"
        L"<HorizontalLayout height=\"40\" bkcolor=\"#FF203040\">"
        L"<Button name=\"btn\" width=\"100\"/></HorizontalLayout>"
        L"<WebBrowser name=\"page\"/>"
        L"</VerticalLayout></Window>");
  }
  void AfterLastMessage(HWND window) override {
    WindowImplBase::AfterLastMessage(window);
    if (ownsItself_) delete this;
  }

 private:
  bool ownsItself_;
};

class DesktopBrowserControlTest : public DesktopTest {
 protected:
  NativeBrowserMaker Browsers() const override { return CreateWebKitBrowser; }
  void TearDown() override {
    if (window_ && IsWindow(window_->Handle())) DestroyWindow(window_->Handle());
    PumpFor(100);
    window_.reset();
    DesktopTest::TearDown();
  }

  static std::wstring PageAddress() {
    wchar_t module[1024];
    const DWORD length = GetModuleFileNameW(nullptr, module, 1024);
    return L"res://" + std::wstring(module, length) + L"/CONTROL.html";
  }
  bool WaitForTitle(const std::wstring& title) {
    return PumpUntil(
        [&] {
          return !handler_.calls.empty() &&
                 std::find(handler_.calls.begin(), handler_.calls.end(), L"TitleChange " + title) !=
                     handler_.calls.end();
        },
        20000);
  }

  // Shows the page window and waits until its browser control has made its browser.
  void ShowPageWindow(CWebBrowserUI** browser) {
    window_ = std::make_unique<PageWindow>();
    ASSERT_NE(window_->Create(nullptr, kTitle, WS_POPUP | WS_VISIBLE, 0, 100, 100, 500, 360),
              nullptr);
    ASSERT_FALSE(WaitForVisible(kTitle).empty());
    *browser = static_cast<CWebBrowserUI*>(window_->Manager().ControlByName(L"page"));
    ASSERT_NE(*browser, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return (*browser)->Browser() != nullptr; }));
  }

  std::unique_ptr<PageWindow> window_;
  RecordingHandler handler_;
  EchoObject echo_;
  test_support::TempFolder folder_;
};

TEST_F(DesktopBrowserControlTest, PageTalksToTheHandlerAndTakesKeys) {
  CWebBrowserUI* browser = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowPageWindow(&browser));
  RECT host;
  GetWindowRect(browser->HostWindow(), &host);
  EXPECT_EQ(host, (RECT{100, 140, 600, 460}));

  handler_.external = &echo_;
  browser->InstallEventHandler(&handler_);
  browser->SetDocumentStartScript(L"window.lumoAppKey = 'key-1';");
  EXPECT_EQ(browser->Navigate2(PageAddress().c_str()), S_OK);
  EXPECT_TRUE(WaitForTitle(L"\u88d9\u8863\u8fde cba|key-1"));
  EXPECT_TRUE(PumpUntil([&] {
    return std::find(handler_.calls.begin(), handler_.calls.end(),
                     L"DocumentComplete " + PageAddress()) != handler_.calls.end();
  }));
  EXPECT_EQ(handler_.calls.front(), L"BeforeNavigate2 " + PageAddress());
  EXPECT_EQ(echo_.invocations, 1);

  browser->RunScript(L"document.title = 'ran:' + document.getElementById('answer').textContent");
  EXPECT_TRUE(WaitForTitle(L"ran:\u88d9\u8863\u8fde cba / key-1"));

  // The page is painted below the skin's caption.
  PumpFor(300);
  EXPECT_TRUE(WaitForScreenPixel(590, 450, 0x2e8b57, 10000));
  EXPECT_EQ(ScreenPixel(590, 120), 0x203040u);

  // The pointer going from a skin button into the page leaves the button: the skin sees
  // it over the page's control.
  CControlUI* button = window_->Manager().ControlByName(L"btn");
  ASSERT_EQ(Run({"xdotool", "mousemove", "150", "120"}).exitCode, 0);
  EXPECT_TRUE(PumpUntil([&] { return window_->Manager().HoverControl() == button; }));
  ASSERT_EQ(Run({"xdotool", "mousemove", "160", "125", "mousemove", "300", "300"}).exitCode, 0);
  EXPECT_TRUE(PumpUntil([&] { return window_->Manager().HoverControl() == browser; }));

  // A click into the page's field gives it the keys.
  ASSERT_EQ(Run({"xdotool", "mousemove", "200", "270", "click", "1"}).exitCode, 0);
  PumpFor(300);
  ASSERT_EQ(Run({"xdotool", "type", "--delay", "50", "xy"}).exitCode, 0);
  EXPECT_TRUE(WaitForTitle(L"typed:xy"));

  PumpFor(500);  // the web process paints on its own time
  const std::string shot = folder_.NativePath("browser.png");
  Run({"import", "-window", "root", shot});
  if (const char* keep = std::getenv("LUMO_KEEP_SCREENSHOT")) Run({"cp", shot, keep});
  EXPECT_EQ(echo_.references, 1u);
}

TEST_F(DesktopBrowserControlTest, ErrorsMenusAndDownloadsReachTheHandler) {
  CWebBrowserUI* browser = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowPageWindow(&browser));
  handler_.external = &echo_;
  browser->InstallEventHandler(&handler_);
  const auto called = [&](const std::wstring& call) {
    return PumpUntil(
        [&] {
          return std::find(handler_.calls.begin(), handler_.calls.end(), call) !=
                 handler_.calls.end();
        },
        20000);
  };

  const std::wstring missing = PageAddress().substr(0, PageAddress().rfind(L'/')) + L"/none.html";
  handler_.cancelErrors = true;  // no error page either
  browser->Navigate2(missing.c_str());
  EXPECT_TRUE(called(L"NavigateError " + missing));

  // A file the view cannot show is a download; the handler takes it.
  lumo::testing::LocalPeer peer;
  peer.Routes().Get("/file.bin", [](const httplib::Request&, httplib::Response& answer) {
    answer.set_content(std::string(64, 'x'), "application/octet-stream");
  });
  peer.Start();
  const std::string url = peer.Url("/file.bin");
  const std::wstring file(url.begin(), url.end());
  browser->Navigate2(file.c_str());
  EXPECT_TRUE(called(L"Download " + file));
  // Neither the failure (its error page cancelled) nor the download completes a document.
  for (const std::wstring& call : handler_.calls)
    EXPECT_EQ(call.rfind(L"DocumentComplete", 0), std::wstring::npos)
        << std::string(call.begin(), call.end());

  browser->Navigate2(PageAddress().c_str());
  EXPECT_TRUE(WaitForTitle(L"\u88d9\u8863\u8fde cba|undefined"));
  PumpFor(300);
  ASSERT_EQ(Run({"xdotool", "mousemove", "400", "400", "click", "3"}).exitCode, 0);
  EXPECT_TRUE(called(L"ShowContextMenu 400,400"));
}

TEST_F(DesktopBrowserControlTest, HandlerMayDestroyTheWindowFromAnEvent) {
  auto* window = new PageWindow(true);
  ASSERT_NE(window->Create(nullptr, kTitle, WS_POPUP | WS_VISIBLE, 0, 100, 100, 500, 360), nullptr);
  const HWND handle = window->Handle();
  ASSERT_FALSE(WaitForVisible(kTitle).empty());
  auto* browser = static_cast<CWebBrowserUI*>(window->Manager().ControlByName(L"page"));
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return browser->Browser() != nullptr; }));
  handler_.external = &echo_;
  handler_.destroyOn = L"TitleChange";
  handler_.windowToDestroy = handle;
  browser->InstallEventHandler(&handler_);
  browser->Navigate2(PageAddress().c_str());
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(handle); }, 20000));
  PumpFor(500);  // late events of the view reach nothing
  EXPECT_EQ(handler_.calls.back().rfind(L"TitleChange", 0), 0u);
}

}  // namespace
}  // namespace Nimbo::testing
