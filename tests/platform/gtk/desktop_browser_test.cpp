// The WebKit browser in a child window: a res: page from the module's resources calls
// window.external synchronously and the title event carries what it got back; what pages,
// frames and clicks may reach (the bridge, res: files, the desktop's link handler), and
// the content-security policy of res: documents.
#include <algorithm>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "tests/platform/gtk/desktop_fixture.h"
#include "tests/platform/gtk/link_handler_home.h"
#include "tests/support/local_peer.h"
#include "ui/base/text_encoding.h"
#include "ui/platform/gtk/webkit_browser.h"
#include "ui/platform/module_file.h"
#include "ui/platform/native_browser.h"

namespace Nimbo::testing {
namespace {

// Options whose document-start script defines `marker`.
NativeBrowserOptions MarkerScript() {
  NativeBrowserOptions options;
  // The document-start script defines marker, so a page can tell whether the host's script was
  // injected into it.
  options.documentStartScript = L"var marker = 1;";
  return options;
}

// Shared by all tests; it records the links the desktop's handler was asked to open, and tests
// clear it with Forget before relying on it.
const LinkHandlerHome kLinkHome;

class EchoClient : public NativeBrowserClient {
 public:
  // Every navigation is allowed and recorded; those that followed a user gesture are also listed
  // in clicked.
  bool OnBeforeNavigate(std::wstring_view url, bool userGesture) override {
    navigations.emplace_back(url);
    if (userGesture) clicked.emplace_back(url);
    return true;
  }
  void OnNavigateComplete(std::wstring_view url) override {
    completed.emplace_back(url);
    // Destroying the host window from inside the completion callback checks that the browser
    // survives losing its window mid-callback.
    if (windowToDestroy != nullptr) DestroyWindow(windowToDestroy);
  }
  void OnDocumentComplete(std::wstring_view url) override { documents.emplace_back(url); }
  bool OnNavigateError(std::wstring_view url) override {
    errors.emplace_back(url);
    return false;
  }
  void OnTitleChanged(std::wstring_view title) override {
    titles.emplace_back(title);
    // Resetting the browser inside its own title callback checks that it can be destroyed while it
    // is calling out.
    if (destroyOnTitle) browser.reset();
  }
  bool OnContextMenu(POINT) override { return true; }
  bool OnNewWindow(std::wstring_view, bool) override { return false; }
  bool OnDownload(std::wstring_view) override { return true; }
  std::wstring OnExternalCall(const ExternalCall& call) override {
    // Echoes the call as method:argument:type, so Echo with the number 12 comes back as
    // "Echo:12:n" and a string argument ends in ":s".
    return call.method + L":" + call.argument + (call.isString ? L":s" : L":n");
  }

  std::vector<std::wstring> navigations;
  std::vector<std::wstring> clicked;  // navigations that followed the user's gesture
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
    // The browser is released before the base fixture's teardown runs.
    client_.browser.reset();
    DesktopTest::TearDown();
  }

  // A window holding the browser in a child window at `slot`; null when either fails.
  HWND HostBrowser(RECT slot, const NativeBrowserOptions& options = {}) {
    // The host spans 100 to 400 on screen, and the browser's child window sits at slot inside it.
    HWND window = ShowWindowAt(L"browser host", RECT{100, 100, 500, 400});
    if (window == nullptr) return nullptr;
    HWND child = Create(L"", slot, WS_CHILD | WS_VISIBLE, 0, window);
    client_.browser = CreateNativeBrowser(child, client_, options);
    // Returns null when creating the browser fails, so tests can stop with ASSERT_NE.
    return client_.browser != nullptr ? window : nullptr;
  }

  std::wstring PageAddress(const std::wstring& name = L"EXTERNAL.html") {
    wchar_t module[1024];
    const DWORD length = GetModuleFileNameW(nullptr, module, 1024);
    return L"res://" + std::wstring(module, length) + L"/" + name;
  }
  bool WaitForTitle(const std::wstring& title, int timeoutMs = 20000) {
    // Only the latest title counts, so earlier titles from the same page do not end the wait.
    return PumpUntil([&] { return !client_.titles.empty() && client_.titles.back() == title; },
                     timeoutMs);
  }
  std::string LastTitle() const {
    return client_.titles.empty() ? std::string("no title") : WideToUtf8(client_.titles.back());
  }

  EchoClient client_;
};

TEST_F(DesktopBrowserTest, ResPageCallsTheExternalObjectAndReportsItsTitle) {
  HWND window = HostBrowser(RECT{10, 10, 390, 290}, MarkerScript());
  ASSERT_NE(window, nullptr);

  client_.browser->Navigate(PageAddress());
  // Two calls, one with a string and one with a number, echoed back through OnExternalCall and
  // joined by the page into its title.
  const std::wstring expected = L"Echo:\u8fde\u8863\u88d9 \"x\":s|Echo:12:n|number";
  EXPECT_TRUE(PumpUntil(
      [&] { return !client_.titles.empty() && client_.titles.back() == expected; }, 20000))
      << (client_.titles.empty()
              ? std::string("no title")
              : std::string(client_.titles.back().begin(), client_.titles.back().end()));
  EXPECT_TRUE(PumpUntil([&] { return !client_.completed.empty(); }, 10000));
  // The page's calls to window.external made no navigation of their own: the only navigation is
  // the one asked for.
  EXPECT_EQ(client_.navigations, std::vector<std::wstring>{PageAddress()});
  EXPECT_TRUE(client_.errors.empty());
}

TEST_F(DesktopBrowserTest, OnlyResPagesReachTheExternalObject) {
  HWND window = HostBrowser(RECT{10, 10, 390, 290}, MarkerScript());
  ASSERT_NE(window, nullptr);
  // Neither the bridge nor the host's script (it carries the app key) is in a web page.
  client_.browser->Navigate(
      L"data:text/html,<script>var got; try { got = window.external.Echo('x'); } "
      L"catch (e) { got = 'none'; } document.title = 'got:' + got + ':' + typeof marker;"
      L"</script>");
  // In a data: page, window.external is absent so the call throws and gives 'none', and marker is
  // undefined because the document-start script was not injected.
  EXPECT_TRUE(WaitForTitle(L"got:none:undefined")) << LastTitle();
}

TEST_F(DesktopBrowserTest, FramesOfOtherOriginsReachNeitherTheBridgeNorResFiles) {
  HWND window = HostBrowser(RECT{10, 10, 390, 290});
  ASSERT_NE(window, nullptr);
  client_.browser->Navigate(PageAddress(L"FRAMES.html"));
  EXPECT_TRUE(WaitForTitle(L"frame:refused:refused")) << LastTitle();
}

// Nothing a page does on its own (frames, script, popups, a scripted click) reaches the
// desktop's handler; the user's click does.
TEST_F(DesktopBrowserTest, OnlyTheUsersClickReachesTheDesktopsHandler) {
  // Clears links recorded by earlier tests, since kLinkHome is shared.
  kLinkHome.Forget();
  HWND window = HostBrowser(RECT{10, 10, 390, 290});
  ASSERT_NE(window, nullptr);
  client_.browser->Navigate(PageAddress(L"DOORS.html"));
  ASSERT_TRUE(WaitForTitle(L"ready")) << LastTitle();
  EXPECT_TRUE(client_.clicked.empty());

  // A real pointer click sent through the X server, unlike the page's own scripted click.
  ASSERT_EQ(Run({"xdotool", "mousemove", "300", "250", "click", "1"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return !kLinkHome.Opened().empty(); }, 20000));
  // Only the clicked link reaches the desktop's handler, and it is the only navigation marked as
  // following a gesture.
  EXPECT_EQ(kLinkHome.Opened(), std::vector<std::string>{"nimbo-test:clicked"});
  EXPECT_EQ(client_.clicked, std::vector<std::wstring>{L"nimbo-test:clicked"});
  // The page's own attempts were asked about, and refused.
  for (const wchar_t* url : {L"nimbo-test:frame-1", L"nimbo-test:frame-2", L"nimbo-test:script"}) {
    EXPECT_NE(std::find(client_.navigations.begin(), client_.navigations.end(), url),
              client_.navigations.end())
        << WideToUtf8(url);
  }
}

// The drag-data-get handler of a toolkit window that offers one web link.
void OfferLink(GtkWidget*, GdkDragContext*, GtkSelectionData* selection, guint, guint, gpointer) {
  // The list holds one link and ends with the null pointer that gtk_selection_data_set_uris needs.
  gchar* uris[] = {const_cast<gchar*>("http://127.0.0.1:1/dropped"), nullptr};
  gtk_selection_data_set_uris(selection, uris);
}

void NoteDragEnd(GtkWidget*, GdkDragContext*, gpointer ended) {
  *static_cast<bool*>(ended) = true;
}

TEST_F(DesktopBrowserTest, ALinkDroppedOnTheViewGoesNowhere) {
  HWND window = HostBrowser(RECT{10, 10, 390, 290});
  ASSERT_NE(window, nullptr);
  client_.browser->Navigate(PageAddress());
  ASSERT_TRUE(PumpUntil([&] { return !client_.completed.empty(); }, 20000));

  // A separate toolkit window at 600,100 serves as the drag source, offering URI data with copy
  // and link actions.
  GtkWidget* other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(other), "link source");
  gtk_window_move(GTK_WINDOW(other), 600, 100);
  gtk_window_set_default_size(GTK_WINDOW(other), 250, 250);
  gtk_drag_source_set(other, GDK_BUTTON1_MASK, nullptr, 0,
                      static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_LINK));
  gtk_drag_source_add_uri_targets(other);
  bool ended = false;
  g_signal_connect(other, "drag-data-get", G_CALLBACK(OfferLink), nullptr);
  g_signal_connect(other, "drag-end", G_CALLBACK(NoteDragEnd), &ended);
  gtk_widget_show(other);
  ASSERT_FALSE(WaitForVisible(L"link source").empty());

  // The number of navigations before the drop; afterwards it must be unchanged, and the last
  // completed page still the one shown.
  const size_t navigations = client_.navigations.size();
  ASSERT_EQ(Run(DragCommand(POINT{700, 200}, POINT{300, 250}), 20000).exitCode, 0);
  const bool finished = PumpUntil([&] { return ended; }, 10000);
  // The source window is destroyed before the assertion, so a drag that never ended does not leave
  // it behind.
  gtk_widget_destroy(other);
  ASSERT_TRUE(finished) << "the drag never ended";
  EXPECT_EQ(client_.navigations.size(), navigations);
  EXPECT_EQ(client_.completed.back(), PageAddress());
}

TEST_F(DesktopBrowserTest, ResDocumentsKeepToTheirContentSecurityPolicy) {
  lumo::testing::LocalPeer peer;
  peer.Routes().Get("/picture.gif", [](const httplib::Request&, httplib::Response& answer) {
    // A transparent pixel.
    static const unsigned char kPixel[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00,
        0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
    answer.set_content(std::string(reinterpret_cast<const char*>(kPixel), sizeof kPixel),
                       "image/gif");
  });
  peer.Start();
  // The picture's address travels in the fragment, so the page itself decides what to load.
  const std::wstring page =
      PageAddress(L"PICTURES.html") + L"#" + Utf8ToWide(peer.Url("/picture.gif"));
  struct Case {
    std::wstring policy;
    std::wstring title;
  };
  // With no policy the picture loads; img-src res: alone blocks the picture from the local peer;
  // adding the peer's origin allows it again.
  const Case cases[] = {
      {L"", L"loaded"},
      {L"default-src 'none'; script-src 'unsafe-inline'; img-src res:", L"blocked"},
      {L"default-src 'none'; script-src 'unsafe-inline'; img-src res: " + Utf8ToWide(peer.Url("")),
       L"loaded"},
  };
  HWND window = HostBrowser(RECT{10, 10, 390, 290});
  ASSERT_NE(window, nullptr);
  for (const Case& c : cases) {
    client_.titles.clear();
    client_.browser->SetContentSecurityPolicy(c.policy);
    // Going to about:blank first makes each case load the page anew, under the policy just set.
    client_.browser->Navigate(L"about:blank");
    client_.browser->Navigate(page);
    EXPECT_TRUE(WaitForTitle(c.title)) << WideToUtf8(c.policy) << ": " << LastTitle();
  }
}

TEST_F(DesktopBrowserTest, ClientMayDestroyTheBrowserFromACallback) {
  HWND window = HostBrowser(RECT{10, 10, 390, 290});
  ASSERT_NE(window, nullptr);
  client_.destroyOnTitle = true;
  client_.browser->Navigate(PageAddress());
  // Success is the browser being gone without a crash while the callback that destroyed it
  // returned.
  EXPECT_TRUE(PumpUntil([&] { return client_.browser == nullptr; }, 20000));
  // Pumping afterwards lets any queued work of the freed browser run, which must not touch it.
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
  // The view fills only the right part of the host, leaving the host's own area to its left.
  HWND window = HostBrowser(RECT{200, 10, 390, 290});
  ASSERT_NE(window, nullptr);
  client_.browser->Navigate(PageAddress());
  ASSERT_TRUE(PumpUntil([&] { return !client_.completed.empty(); }, 20000));
  // On every WM_MOUSEMOVE the host asks to be told when the pointer leaves, which is how
  // WM_MOUSELEAVE gets logged.
  Handle(window, [](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_MOUSEMOVE) return std::nullopt;
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = hwnd;
    TrackMouseEvent(&track);
    return 0;
  });

  // The pointer first goes over the host's own area, which must log a move.
  ASSERT_EQ(Run({"xdotool", "mousemove", "150", "200"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return !Logged(WM_MOUSEMOVE).empty(); }));
  ClearLog();
  // Moving into the view must make the host see the pointer leave.
  ASSERT_EQ(Run({"xdotool", "mousemove", "400", "200"}).exitCode, 0);
  EXPECT_TRUE(PumpUntil([&] { return !Logged(WM_MOUSELEAVE).empty(); }));

  ClearLog();
  // Back on the host's area, moves arrive again once the pointer has left the view.
  ASSERT_EQ(Run({"xdotool", "mousemove", "160", "210"}).exitCode, 0);
  EXPECT_TRUE(PumpUntil([&] { return !Logged(WM_MOUSEMOVE).empty(); }));
}

}  // namespace
}  // namespace Nimbo::testing
