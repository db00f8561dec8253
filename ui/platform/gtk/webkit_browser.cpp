#include "ui/platform/gtk/webkit_browser.h"

#include <webkit2/webkit2.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "ui/base/gobject_ptr.h"
#include "ui/base/text_encoding.h"
#include "ui/platform/gtk/gtk_desktop.h"
#include "ui/platform/gtk/gtk_widget_host.h"
#include "ui/platform/native_browser.h"
#include "ui/platform/platform_backend.h"

namespace Nimbo {

namespace {

constexpr char kBrowserKey[] = "nimbo-native-browser";

using UserScriptPtr = ScopedRef<WebKitUserScript, webkit_user_script_ref, webkit_user_script_unref>;

// Pages follow the screen's scale as the skin does: the toolkit stretches nothing.
// WebKit already zooms by the screen's font resolution (Xft.dpi), so only the rest of
// the scale is asked for; else 150 % through Xft.dpi came out at 225 %.
double ZoomForScreen() {
  const double fontResolution = gdk_screen_get_resolution(gdk_screen_get_default());
  return CurrentPlatformBackend().ScreenDpi() / (fontResolution > 0 ? fontResolution : 96.0);
}

class WebKitBrowser;

WebKitBrowser* BrowserOf(WebKitWebView* view) {
  return view != nullptr
             ? static_cast<WebKitBrowser*>(g_object_get_data(G_OBJECT(view), kBrowserKey))
             : nullptr;
}

// Callbacks run inside the toolkit's polling, so a client callback may destroy this
// browser (or its window, or start a nested loop). Handlers therefore call the client
// last, and the destructor cuts every handler and scheme request off the view.
class WebKitBrowser final : public NativeBrowser {
 public:
  WebKitBrowser(NativeBrowserClient& client, GObjectPtr<WebKitWebView> held,
                GObjectPtr<WebKitUserContentManager> content)
      : client_(client), view_(std::move(held)), content_(std::move(content)) {
    WebKitWebView* view = view_.get();
    g_object_set_data(G_OBJECT(view), kBrowserKey, this);
    g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(view, "load-failed", G_CALLBACK(OnLoadFailed), this);
    g_signal_connect(view, "notify::title", G_CALLBACK(OnTitle), this);
    g_signal_connect(view, "context-menu", G_CALLBACK(OnContextMenu), this);
    g_signal_connect(view, "script-dialog", G_CALLBACK(OnScriptDialog), this);
    // A link or file dropped on the view would navigate it away from the host's page.
    gtk_drag_dest_unset(GTK_WIDGET(view));
  }

  ~WebKitBrowser() override {
    WebKitWebView* view = view_.get();
    g_signal_handlers_disconnect_by_data(view, this);
    g_object_set_data(G_OBJECT(view), kBrowserKey, nullptr);
    webkit_web_view_stop_loading(view);
    // The slot may already have let the view go with its window.
    if (gtk_widget_get_parent(GTK_WIDGET(view)) != nullptr) gtk_widget_destroy(GTK_WIDGET(view));
  }

  void Navigate(std::wstring_view url) override {
    webkit_web_view_load_uri(view_.get(), WideToUtf8(url).c_str());
  }

  void RunScript(std::wstring_view script) override {
    const std::string source = WideToUtf8(script);
    webkit_web_view_evaluate_javascript(view_.get(), source.c_str(),
                                        static_cast<gssize>(source.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  }

  void Focus() override { gtk_widget_grab_focus(GTK_WIDGET(view_.get())); }

  void SetDocumentStartScript(std::wstring_view script) override {
    webkit_user_content_manager_remove_all_scripts(content_.get());
    AddDocumentStartScript(content_.get(), script);
  }

  void SetContentSecurityPolicy(std::wstring_view policy) override {
    contentSecurityPolicy_ = WideToUtf8(policy);
  }

  std::wstring Answer(const ExternalCall& call) { return client_.OnExternalCall(call); }
  bool TakeDownload(std::wstring_view url) { return client_.OnDownload(url); }
  const std::string& ContentSecurityPolicy() const { return contentSecurityPolicy_; }

  // window.external first, then the client's script, before every top-frame res: document:
  // a web page never sees either.
  static void AddDocumentStartScript(WebKitUserContentManager* content, std::wstring_view script) {
    const std::string source = WideToUtf8(ExternalObjectScript() + L"\n" + std::wstring(script));
    static const char* const kResDocuments[] = {"res://*/*", nullptr};
    const UserScriptPtr userScript(webkit_user_script_new(
        source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kResDocuments, nullptr));
    webkit_user_content_manager_add_script(content, userScript.get());
  }

 private:
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
      // A page the view cannot show is offered as a download, as a browser does; the
      // client takes or leaves it in download-started.
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      if (!webkit_response_policy_decision_is_main_frame_main_resource(response) ||
          webkit_response_policy_decision_is_mime_type_supported(response)) {
        return FALSE;
      }
      webkit_policy_decision_download(decision);
      return TRUE;
    }
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const std::wstring url =
        Utf8ToWide(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    // The decision outlives this browser if the client destroys it.
    const auto held = GObjectPtr<WebKitPolicyDecision>::Share(decision);
    auto& client = static_cast<WebKitBrowser*>(self)->client_;
    const bool userGesture = webkit_navigation_action_is_user_gesture(action) != FALSE;
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      webkit_policy_decision_ignore(decision);
      HandleNewWindow(client, url, userGesture);
      return TRUE;
    }
    if (url.rfind(L"res://external/__external", 0) == 0) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    if (AllowNavigation(client, url, userGesture)) {
      webkit_policy_decision_use(held.get());
    } else {
      webkit_policy_decision_ignore(held.get());
    }
    return TRUE;
  }

  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* browser = static_cast<WebKitBrowser*>(self);
    // A failed load finishes too; it has no document to report.
    if (event == WEBKIT_LOAD_STARTED) browser->loadFailed_ = false;
    if (event == WEBKIT_LOAD_FINISHED && std::exchange(browser->loadFailed_, false)) return;
    if (event != WEBKIT_LOAD_COMMITTED && event != WEBKIT_LOAD_FINISHED) return;
    const char* uri = webkit_web_view_get_uri(view);
    const std::wstring url = Utf8ToWide(uri ? uri : "");
    auto& client = browser->client_;
    if (event == WEBKIT_LOAD_COMMITTED) {
      client.OnNavigateComplete(url);
    } else {
      client.OnDocumentComplete(url);
    }
  }

  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                               gpointer self) {
    auto* browser = static_cast<WebKitBrowser*>(self);
    browser->loadFailed_ = true;
    // A navigation we cancelled (or turned into a download) is no error.
    if (g_error_matches(error, WEBKIT_POLICY_ERROR,
                        WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
        g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
      return FALSE;
    }
    return browser->client_.OnNavigateError(Utf8ToWide(uri ? uri : "")) ? TRUE : FALSE;
  }

  static void OnTitle(WebKitWebView* view, GParamSpec*, gpointer self) {
    const char* title = webkit_web_view_get_title(view);
    static_cast<WebKitBrowser*>(self)->client_.OnTitleChanged(Utf8ToWide(title ? title : ""));
  }

  static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent* event,
                                WebKitHitTestResult*, gpointer self) {
    double x = 0;
    double y = 0;
    if (event != nullptr) gdk_event_get_root_coords(event, &x, &y);
    return static_cast<WebKitBrowser*>(self)->client_.OnContextMenu(
               POINT{static_cast<LONG>(x), static_cast<LONG>(y)})
               ? TRUE
               : FALSE;
  }

  // Script errors and alerts never become dialogs.
  static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog*, gpointer) { return TRUE; }

  NativeBrowserClient& client_;
  GObjectPtr<WebKitWebView> view_;
  GObjectPtr<WebKitUserContentManager> content_;
  std::string contentSecurityPolicy_;
  bool loadFailed_ = false;
  ScreenScaleFollower scale_{
      [this] { webkit_web_view_set_zoom_level(view_.get(), ZoomForScreen()); }};
};

// Downloads belong to the shared context; the view that started one tells whose it is.
void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
  WebKitBrowser* browser = BrowserOf(webkit_download_get_web_view(download));
  if (browser == nullptr) return;
  // The client may destroy the browser; the download stays ours until decided.
  const auto held = GObjectPtr<WebKitDownload>::Share(download);
  const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
  if (browser->TakeDownload(Utf8ToWide(uri ? uri : ""))) webkit_download_cancel(held.get());
}

// Extra answer headers: a name, then its value; null names none.
struct AnswerHeader {
  const char* name = nullptr;
  const char* value = nullptr;
};

void FinishWithText(WebKitURISchemeRequest* request, std::string_view bytes, const char* type,
                    std::initializer_list<AnswerHeader> extra = {}) {
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_data(
      g_memdup2(bytes.data(), bytes.size()), static_cast<gssize>(bytes.size()), g_free));
  GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(bytes.size())));
  webkit_uri_scheme_response_set_content_type(response.get(), type);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  for (const AnswerHeader& header : extra) {
    if (header.name != nullptr && header.value != nullptr && *header.value != '\0') {
      soup_message_headers_append(headers, header.name, header.value);
    }
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// The origin of the document whose script sent `request` ("res://…" for ours, "null"
// for an opaque one), or null when the engine sent none (a plain load by a tag). The
// engine sets the header; a page cannot.
const char* OriginOf(WebKitURISchemeRequest* request) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  return headers != nullptr ? soup_message_headers_get_one(headers, "Origin") : nullptr;
}

bool IsResOrigin(const char* origin) {
  return origin != nullptr && g_ascii_strncasecmp(origin, "res://", 6) == 0;
}

void FinishWithError(WebKitURISchemeRequest* request) {
  const GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found"));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

void OnResRequest(WebKitURISchemeRequest* request, gpointer) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  ExternalCall call;
  WebKitBrowser* browser = BrowserOf(webkit_uri_scheme_request_get_web_view(request));
  if (ParseExternalCall(uri, &call)) {
    // Answered here, on the UI thread, while the page's script waits for it. Only a
    // document of ours reaches the native side: the frame that asks must be a res: one,
    // whatever the view shows.
    const char* origin = OriginOf(request);
    if (browser == nullptr || !IsResOrigin(origin)) return FinishWithError(request);
    const std::string allowed = origin;
    const auto held = GObjectPtr<WebKitURISchemeRequest>::Share(request);
    const std::string answer = WideToUtf8(browser->Answer(call));
    // The call crosses from the page's origin to res://external; only that page may read it.
    return FinishWithText(held.get(), answer, "text/plain; charset=utf-8",
                          {{"Access-Control-Allow-Origin", allowed.c_str()}});
  }
  // Scripts of other origins never read our files.
  const char* origin = OriginOf(request);
  if (origin != nullptr && !IsResOrigin(origin)) return FinishWithError(request);
  const BrowserResource resource = FindBrowserResource(Utf8ToWide(uri));
  if (!resource) return FinishWithError(request);
  FinishWithText(request, resource.bytes, resource.mimeType,
                 {{"Content-Security-Policy",
                   browser != nullptr ? browser->ContentSecurityPolicy().c_str() : nullptr}});
}

WebKitWebContext* BrowserContext() {
  static WebKitWebContext* context = [] {
    WebKitWebContext* created = webkit_web_context_new_ephemeral();
    webkit_web_context_register_uri_scheme(created, "res", OnResRequest, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(created);
    webkit_security_manager_register_uri_scheme_as_secure(security, "res");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "res");
    g_signal_connect(created, "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
    return created;
  }();
  return context;
}

}  // namespace

std::unique_ptr<NativeBrowser> CreateWebKitBrowser(HWND child, NativeBrowserClient& client,
                                                   const NativeBrowserOptions& options) {
  GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  WebKitBrowser::AddDocumentStartScript(content.get(), options.documentStartScript);
  // The new view's floating reference becomes ours.
  GObjectPtr<WebKitWebView> view(WEBKIT_WEB_VIEW(
      g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", BrowserContext(),
                                     "user-content-manager", content.get(), nullptr))));
  webkit_web_view_set_zoom_level(view.get(), ZoomForScreen());
  if (!HostGtkWidget(child, GTK_WIDGET(view.get()))) {
    gtk_widget_destroy(GTK_WIDGET(view.get()));
    return nullptr;
  }
  auto browser = std::make_unique<WebKitBrowser>(client, std::move(view), std::move(content));
  browser->SetContentSecurityPolicy(options.contentSecurityPolicy);
  return browser;
}

}  // namespace Nimbo
