#include "ui/platform/headless/scripted_browser.h"

#include <map>

#include "ui/platform/window_api.h"

namespace Nimbo {

namespace {

std::map<HWND, ScriptedBrowser*> g_scripted;

// The NativeBrowser side of the stand-in.
class StandInBrowser final : public ScriptedBrowser, public NativeBrowser {
 public:
  StandInBrowser(HWND child, NativeBrowserClient& client, const NativeBrowserOptions& options)
      : ScriptedBrowser(child, client, options) {}

  // The host's own navigation follows no gesture in the page.
  void Navigate(std::wstring_view url) override { BeginNavigation(url, false); }
  void RunScript(std::wstring_view script) override { scripts_.emplace_back(script); }
  void Focus() override { focused_ = true; }
  void SetDocumentStartScript(std::wstring_view script) override { documentStartScript_ = script; }
  void SetContentSecurityPolicy(std::wstring_view policy) override {
    contentSecurityPolicy_ = policy;
  }
};

}  // namespace

std::unique_ptr<NativeBrowser> CreateScriptedBrowser(HWND child, NativeBrowserClient& client,
                                                     const NativeBrowserOptions& options) {
  // The stand-in takes the slot too, so the slot follows the window as a view's would.
  if (AcquireHostSlot(child) == nullptr) return nullptr;
  return std::make_unique<StandInBrowser>(child, client, options);
}

ScriptedBrowser* ScriptedBrowser::In(HWND child) {
  const auto found = g_scripted.find(child);
  return found != g_scripted.end() ? found->second : nullptr;
}

ScriptedBrowser::ScriptedBrowser(HWND child, NativeBrowserClient& client,
                                 const NativeBrowserOptions& options)
    : child_(child),
      client_(client),
      documentStartScript_(options.documentStartScript),
      contentSecurityPolicy_(options.contentSecurityPolicy) {
  g_scripted[child] = this;
}

ScriptedBrowser::~ScriptedBrowser() {
  const auto found = g_scripted.find(child_);
  if (found != g_scripted.end() && found->second == this) g_scripted.erase(found);
}

void ScriptedBrowser::FollowLink(std::wstring_view url) {
  BeginNavigation(url, true);
}

void ScriptedBrowser::NavigateByScript(std::wstring_view url) {
  BeginNavigation(url, false);
}

void ScriptedBrowser::BeginNavigation(std::wstring_view url, bool userGesture) {
  navigations_.emplace_back(url);
  const std::wstring address(url);
  HWND child = child_;
  const bool allowed = AllowNavigation(client_, address, userGesture);
  if (In(child) == this && allowed) pending_ = address;
}

bool ScriptedBrowser::FinishNavigation() {
  if (pending_.empty()) return false;
  // Clearing after the move leaves pending_ empty for certain, so a second call returns false.
  const std::wstring url = std::move(pending_);
  pending_.clear();
  HWND child = child_;
  client_.OnNavigateComplete(url);
  if (In(child) == this) client_.OnDocumentComplete(url);
  return true;
}

bool ScriptedBrowser::FailNavigation() {
  if (pending_.empty()) return false;
  const std::wstring url = std::move(pending_);
  pending_.clear();
  return client_.OnNavigateError(url);
}

void ScriptedBrowser::SetTitle(std::wstring_view title) {
  client_.OnTitleChanged(title);
}

bool ScriptedBrowser::RequestContextMenu(POINT screen) {
  return client_.OnContextMenu(screen);
}

void ScriptedBrowser::RequestNewWindow(std::wstring_view url, bool userGesture) {
  HandleNewWindow(client_, url, userGesture);
}

bool ScriptedBrowser::RequestDownload(std::wstring_view url) {
  return client_.OnDownload(url);
}

std::wstring ScriptedBrowser::CallExternal(std::wstring_view method, std::wstring_view argument,
                                           bool isString) {
  return client_.OnExternalCall({std::wstring(method), std::wstring(argument), isString});
}

}  // namespace Nimbo
