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

  void Navigate(std::wstring_view url) override { FollowLink(url); }
  void RunScript(std::wstring_view script) override { scripts_.emplace_back(script); }
  void Focus() override { focused_ = true; }
  void SetDocumentStartScript(std::wstring_view script) override { documentStartScript_ = script; }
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
    : child_(child), client_(client), documentStartScript_(options.documentStartScript) {
  g_scripted[child] = this;
}

ScriptedBrowser::~ScriptedBrowser() {
  const auto found = g_scripted.find(child_);
  if (found != g_scripted.end() && found->second == this) g_scripted.erase(found);
}

void ScriptedBrowser::FollowLink(std::wstring_view url) {
  navigations_.emplace_back(url);
  const std::wstring address(url);
  HWND child = child_;
  const bool allowed = AllowNavigation(client_, address);
  if (In(child) == this && allowed) pending_ = address;
}

void ScriptedBrowser::FinishNavigation() {
  if (pending_.empty()) return;
  const std::wstring url = std::move(pending_);
  pending_.clear();
  HWND child = child_;
  client_.OnNavigateComplete(url);
  if (In(child) == this) client_.OnDocumentComplete(url);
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

void ScriptedBrowser::RequestNewWindow(std::wstring_view url) {
  HandleNewWindow(client_, url);
}

bool ScriptedBrowser::RequestDownload(std::wstring_view url) {
  return client_.OnDownload(url);
}

std::wstring ScriptedBrowser::CallExternal(std::wstring_view method, std::wstring_view argument,
                                           bool isString) {
  return client_.OnExternalCall({std::wstring(method), std::wstring(argument), isString});
}

}  // namespace Nimbo
