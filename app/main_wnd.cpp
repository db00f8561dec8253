#include "app/main_wnd.h"

#include <algorithm>

#include "app/app_messages.h"
#include "app/browser_policy.h"
#include "app/log.h"
#include "app/page_scripts.h"
#include "app/share_report.h"
#include "app/shortcuts.h"
#include "app/window_state.h"
#include "ui/base/text_encoding.h"
#include "ui/core/resource_settings.h"
#include "ui/platform/module_file.h"
#include "ui/platform/shell.h"
#include "ui/platform/window_api.h"

namespace lumo {

namespace {

// Longer than Win32's 260 characters: a deep folder must not cut the page's address.
constexpr Nimbo::DWORD kModulePathCapacity = 4096;

// The window's own timers, above the ids the paint manager gives its controls' timers.
constexpr Nimbo::UINT_PTR kLoadStatsTimer = 0x4C01;
constexpr Nimbo::UINT_PTR kReleaseStatsTimer = 0x4C02;
// From the page's first answer until the statistics page loads: its web process would
// compete with the page's for the processor while the first cards are built and painted.
constexpr Nimbo::UINT kStatsDelayMs = 2000;
// From the statistics page's load until its browser is released, so that what it sends
// once loaded still leaves; then its web process (over 100 MB) ends.
constexpr Nimbo::UINT kStatsLingerMs = 3000;

}  // namespace

CMainWnd::CMainWnd(const Settings& settings)
    : appKey_(settings.catalogueAppKey),
      pagePolicy_(PageContentSecurityPolicy(settings.catalogueUrl)),
      statsUrl_(Nimbo::Utf8ToWide(settings.statsUrl)),
      supportQq_(settings.supportQq),
      statsHandler_(settings.statsUrl) {}

CMainWnd::~CMainWnd() {
  // The control tree outlives this object's members; without their native browsers the
  // controls report nothing more to the handlers.
  if (browser_ != nullptr) browser_->ReleaseHostedControl();
  if (statsBrowser_ != nullptr) statsBrowser_->ReleaseHostedControl();
}

const Nimbo::UIChar* CMainWnd::WindowClassName() const {
  return L"MainWnd";
}

void CMainWnd::AfterLastMessage(Nimbo::HWND window) {
  WindowImplBase::AfterLastMessage(window);
  delete this;
}

Nimbo::CUIString CMainWnd::SkinFile() {
  return Nimbo::CUIString(L"XML_MAIN");
}

const Nimbo::NotifyMessageTable* CMainWnd::MessageTable() const {
  static const Nimbo::NotifyMapEntry entries[] = {
      Nimbo::NotifyEntry<&CMainWnd::HandleClick>(L"click", L""),
      Nimbo::NotifyEntry<&CMainWnd::HandleReturn>(L"return", L""),
      Nimbo::NotifyEntry<&CMainWnd::HandleSetFocus>(L"setfocus", L""), Nimbo::NotifyTableEnd()};
  static const Nimbo::NotifyMessageTable table{WindowImplBase::MessageTable(), entries};
  return &table;
}

Nimbo::CWebBrowserUI* CMainWnd::BrowserNamed(const Nimbo::UIChar* name) {
  Nimbo::CControlUI* control = manager_.ControlByName(name);
  if (control == nullptr) return nullptr;
  return static_cast<Nimbo::CWebBrowserUI*>(control->QueryInterfaceByName(L"WebBrowser"));
}

void CMainWnd::AfterSkinLoaded() {
  ShowSupportContact();
  statsBrowser_ = BrowserNamed(L"umeng_browser");
  statsHandler_.ReportLoadsTo(window_);
  if (statsBrowser_ != nullptr) statsBrowser_->InstallEventHandler(&statsHandler_);
  browser_ = BrowserNamed(L"lumo_browser");
  if (browser_ == nullptr) return;
  pageHandler_ = std::make_unique<CHaoDanEventHandler>(window_);
  browser_->InstallEventHandler(pageHandler_.get());
  browser_->SetDocumentStartScript(AppKeyScript(appKey_).c_str());
  browser_->SetContentSecurityPolicy(pagePolicy_.c_str());
  browser_->Navigate2(PageAddress().c_str());
}

// Nothing of the statistics page is needed once it has loaded: it counts a start, and
// the support button opens its chat link itself.
void CMainWnd::ScheduleStatisticsPage() {
  if (statsScheduled_ || statsBrowser_ == nullptr || statsUrl_.empty()) return;
  statsScheduled_ = true;
  Nimbo::SetTimer(window_, kLoadStatsTimer, kStatsDelayMs, nullptr);
}

void CMainWnd::HandleTimer(Nimbo::WPARAM id) {
  Nimbo::KillTimer(window_, id);
  if (statsBrowser_ == nullptr) return;
  if (id == kLoadStatsTimer) {
    statsBrowser_->Navigate2(statsUrl_.c_str());
  } else {
    statsBrowser_->ReleaseHostedControl();
  }
}

// The skin cannot know the support contact: its button gets text and tooltip here.
void CMainWnd::ShowSupportContact() {
  Nimbo::CControlUI* button = manager_.ControlByName(L"qq_btn");
  if (button == nullptr) return;
  const std::wstring qq = Nimbo::Utf8ToWide(supportQq_);
  button->SetText((L"客服QQ：" + qq).c_str());
  button->SetToolTip((L"与客服QQ " + qq + L" 聊天").c_str());
}

std::wstring CMainWnd::PageAddress() {
  std::wstring path(kModulePathCapacity, L'\0');
  const Nimbo::DWORD length = Nimbo::GetModuleFileNameW(
      Nimbo::ResourceSettings::Instance().ModuleInstance(), path.data(), kModulePathCapacity);
  path.resize(std::min(length, kModulePathCapacity));
  return PageAddressFor(path);
}

std::wstring CMainWnd::PageAddressFor(std::wstring_view modulePath) {
  std::wstring address = L"res://";
  for (wchar_t c : modulePath) {
    if (c == L'%') {
      address += L"%25";
    } else if (c == L'#') {
      address += L"%23";
    } else if (c == L'?') {
      address += L"%3F";
    } else {
      address += c;
    }
  }
  return address + L"/lumo.html";
}

std::wstring CMainWnd::SupportChatLink(const std::string& qq) {
  const bool number =
      !qq.empty() && std::all_of(qq.begin(), qq.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!number) return std::wstring();
  return L"tencent://Message/?Uin=" + Nimbo::Utf8ToWide(qq) + L"&Menu=yes";
}

void CMainWnd::HandleClick(Nimbo::UINotify& notify) {
  if (notify.sender == nullptr) return;
  Nimbo::CUIString name = notify.sender->GetName();
  name.ToLower();
  if (name == L"closebtn") {
    SendMsg(Nimbo::WM_SYSCOMMAND, Nimbo::SC_CLOSE, 0);
  } else if (name == L"minbtn") {
    SendMsg(Nimbo::WM_SYSCOMMAND, Nimbo::SC_MINIMIZE, 0);
  } else if (name == L"maxbtn") {
    SendMsg(Nimbo::WM_SYSCOMMAND, Nimbo::SC_MAXIMIZE, 0);
  } else if (name == L"restorebtn") {
    SendMsg(Nimbo::WM_SYSCOMMAND, Nimbo::SC_RESTORE, 0);
  } else if (name == L"qq_btn") {
    const std::wstring link = SupportChatLink(supportQq_);
    if (!link.empty()) Nimbo::ShellOpenLink(Nimbo::WideToUtf8(link));
  } else if (name == L"btn.search") {
    Search();
  }
}

void CMainWnd::HandleReturn(Nimbo::UINotify& notify) {
  if (notify.sender == nullptr) return;
  Nimbo::CUIString name = notify.sender->GetName();
  name.ToLower();
  if (name == L"edit.search") Search();
}

void CMainWnd::HandleSetFocus(Nimbo::UINotify& notify) {
  if (notify.sender == nullptr || !LogEnabled(LogLevel::kDebug)) return;
  Log(LogLevel::kDebug, "focus: " + Nimbo::WideToUtf8(notify.sender->GetName().Data()));
}

void CMainWnd::Search() {
  Nimbo::CControlUI* edit = manager_.ControlByName(L"edit.search");
  if (edit == nullptr) return;
  const Nimbo::CUIString text = edit->GetText();
  RunScript(SearchScript(std::wstring_view(text.Data(), text.Length())));
}

void CMainWnd::ReloadList() {
  RunScript(L"ReloadList()");
}

Nimbo::LRESULT CMainWnd::FilterMessage(Nimbo::UINT message, Nimbo::WPARAM wParam,
                                       Nimbo::LPARAM lParam, bool& handled) {
  if (message != Nimbo::WM_KEYDOWN)
    return WindowImplBase::FilterMessage(message, wParam, lParam, handled);
  Nimbo::CControlUI* search = manager_.ControlByName(L"edit.search");
  const bool control = (Nimbo::GetKeyState(Nimbo::VK_CONTROL) & 0x8000) != 0;
  const bool inSearchBox = search != nullptr && search->IsFocused();
  switch (ShortcutOf(static_cast<int>(wParam), control, inSearchBox)) {
    case Shortcut::kFocusSearch:
      if (search != nullptr) search->SetFocus();
      break;
    case Shortcut::kClearSearch:
      search->SetText(L"");
      break;
    case Shortcut::kReload:
      ReloadList();
      break;
    case Shortcut::kClose:
      SendMsg(Nimbo::WM_SYSCOMMAND, Nimbo::SC_CLOSE, 0);
      break;
    case Shortcut::kNone:
      return WindowImplBase::FilterMessage(message, wParam, lParam, handled);
  }
  handled = true;
  return 0;
}

void CMainWnd::RunScript(const std::wstring& script) {
  if (browser_ != nullptr) browser_->RunScript(script.c_str());
}

bool CMainWnd::RestorePlacement() {
  const std::optional<WindowPlacement> placement = LoadWindowPlacement(WindowStateFile());
  if (!placement || !IsOnSomeMonitor(placement->bounds)) return false;
  const Nimbo::RECT& b = placement->bounds;
  normalBounds_ = b;
  Nimbo::MoveWindow(window_, b.left, b.top, b.right - b.left, b.bottom - b.top, 1);
  // Posted: a window maximised before it is first shown would be shown at its normal size.
  if (placement->maximised) {
    // The kept bounds stand: the window may not have taken them yet when it maximises.
    keepNormalBounds_ = true;
    Nimbo::PostMessageW(window_, Nimbo::WM_SYSCOMMAND, Nimbo::SC_MAXIMIZE, 0);
  }
  return true;
}

void CMainWnd::SavePlacement() {
  WindowPlacement placement;
  placement.maximised = Nimbo::IsZoomed(window_) != 0;
  if (placement.maximised) {
    placement.bounds = normalBounds_;
  } else {
    Nimbo::GetWindowRect(window_, &placement.bounds);
  }
  // Minimised, or maximised without ever having been seen at a normal size: nothing
  // worth keeping.
  if (Nimbo::IsIconic(window_) || placement.bounds.right <= placement.bounds.left) return;
  SaveWindowPlacement(WindowStateFile(), placement);
}

Nimbo::LRESULT CMainWnd::HandleSysCommand(Nimbo::UINT message, Nimbo::WPARAM wParam,
                                          Nimbo::LPARAM lParam, bool& handled) {
  if (wParam == Nimbo::SC_MAXIMIZE && !Nimbo::IsZoomed(window_)) {
    if (!keepNormalBounds_) Nimbo::GetWindowRect(window_, &normalBounds_);
    keepNormalBounds_ = false;
  }
  if (wParam == Nimbo::SC_RESTORE && Nimbo::IsZoomed(window_)) {
    const Nimbo::LRESULT result =
        WindowImplBase::HandleSysCommand(message, wParam, lParam, handled);
    // The desktop restores to the size it last saw, which for a window maximised at
    // start-up is the skin's size, not the kept one.
    const Nimbo::RECT& b = normalBounds_;
    if (b.right > b.left && b.bottom > b.top)
      Nimbo::MoveWindow(window_, b.left, b.top, b.right - b.left, b.bottom - b.top, 1);
    return result;
  }
  if (wParam == Nimbo::SC_CLOSE) {
    SavePlacement();
    Nimbo::PostQuitMessage(0);
    handled = true;
    return 0;
  }
  return WindowImplBase::HandleSysCommand(message, wParam, lParam, handled);
}

Nimbo::LRESULT CMainWnd::HandleOtherMessage(Nimbo::UINT message, Nimbo::WPARAM wParam,
                                            Nimbo::LPARAM lParam, bool& handled) {
  handled = false;
  switch (message) {
    case Nimbo::WM_DESTROY:
      Nimbo::PostQuitMessage(0);
      handled = true;
      break;
    case UM_PAGE_READY:
      RunScript(OnPageReady(wParam, lParam));
      ScheduleStatisticsPage();
      break;
    case UM_PAGE_ITEMS:
      RunScript(OnPageItems(lParam));
      ScheduleStatisticsPage();
      break;
    case UM_PAGE_ERROR:
      RunScript(OnPageError(wParam));
      ScheduleStatisticsPage();
      break;
    case UM_STATS_LOADED:
      Nimbo::SetTimer(window_, kReleaseStatsTimer, kStatsLingerMs, nullptr);
      break;
    case Nimbo::WM_TIMER:
      if (wParam != kLoadStatsTimer && wParam != kReleaseStatsTimer) break;
      HandleTimer(wParam);
      handled = true;
      break;
    case UM_COPY_DONE: {
      const std::wstring script = OnShareDone(wParam, lParam);
      if (!script.empty()) RunScript(script);
      break;
    }
    default:
      break;
  }
  return 0;
}

}  // namespace lumo
