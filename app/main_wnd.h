// CMainWnd: Lumo's one window. Its skin gives it a title bar (name, search box, window
// buttons), the product page in a browser and a footer with the support button. It
// loads the page with its external object, turns the worker threads' results into page
// scripts and runs the search; closing it ends the message loop.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/haodan_event_handler.h"
#include "app/settings.h"
#include "app/stats_event_handler.h"
#include "ui/browser/web_browser.h"
#include "ui/browser/web_browser_event_handler.h"
#include "ui/window/window_impl_base.h"

namespace lumo {

class CMainWnd : public Nimbo::WindowImplBase, public Nimbo::CWebBrowserEventHandler {
 public:
  // The app key, the statistics page and the support number come from `settings`.
  explicit CMainWnd(const Settings& settings);
  // The page's browser goes before the handler it reports to.
  ~CMainWnd() override;

  // ---- CWindowWnd ----------------------------------------------------------------------

  // "MainWnd".
  const Nimbo::UIChar* WindowClassName() const override;
  // The base's clean-up, then the object deletes itself: create it with new.
  void AfterLastMessage(Nimbo::HWND window) override;

  // ---- WindowImplBase ------------------------------------------------------------------

  // Installs the browsers' handlers and loads the page (with its content-security policy),
  // the statistics page and the support button's texts (the skin is static; these are
  // settings).
  void AfterSkinLoaded() override;
  // The window buttons (closing through SC_CLOSE), the support button (its chat link
  // straight to the desktop's handler) and the search button.
  void HandleClick(Nimbo::UINotify& notify) override;
  // "XML_MAIN", main.xml's id in the skin's index.
  Nimbo::CUIString SkinFile() override;
  // SC_CLOSE ends the message loop (the window stays until then); everything else as
  // the base, which swaps the maximise and restore buttons.
  Nimbo::LRESULT HandleSysCommand(Nimbo::UINT message, Nimbo::WPARAM wParam, Nimbo::LPARAM lParam,
                                  bool& handled) override;
  // WM_DESTROY ends the message loop; the workers' page results become page scripts,
  // their texts released whatever happens. The first of them starts the wait for the
  // statistics page, which loads once the first products had time to show, and is
  // released a while after it has loaded (WM_TIMER).
  Nimbo::LRESULT HandleOtherMessage(Nimbo::UINT message, Nimbo::WPARAM wParam, Nimbo::LPARAM lParam,
                                    bool& handled) override;
  const Nimbo::NotifyMessageTable* MessageTable() const override;
  // The keyboard shortcuts (shortcuts.h) of keys for the window or its search box; other
  // keys as the base.
  Nimbo::LRESULT FilterMessage(Nimbo::UINT message, Nimbo::WPARAM wParam, Nimbo::LPARAM lParam,
                               bool& handled) override;

  // ---- Main window ---------------------------------------------------------------------

  // Enter in the search box searches.
  virtual void HandleReturn(Nimbo::UINotify& notify);
  // Logs (debug) the control that took the focus, so keyboard paths can be followed.
  void HandleSetFocus(Nimbo::UINotify& notify);
  // Runs the page's search for the search box's text (an empty text clears it).
  void Search();
  // F5: the page asks for the list it shows again.
  void ReloadList();
  // Puts the window where the last run left it (window_state.h), maximised again if it
  // was; false when nothing usable was kept (no file, or a place on no monitor now).
  bool RestorePlacement();
  // The page's browser once the skin is loaded; null without one.
  Nimbo::CWebBrowserUI* Browser() const { return browser_; }

  // The page: res://<executable path>/lumo.html.
  static std::wstring PageAddress();
  // The page's address beside the executable at `modulePath`. "%", "#" and "?" in the
  // path are percent-encoded: as they are, they would end the path of the address.
  static std::wstring PageAddressFor(std::wstring_view modulePath);
  // The support contact's QQ chat link; empty unless `qq` is a number.
  static std::wstring SupportChatLink(const std::string& qq);

 private:
  void RunScript(const std::wstring& script);
  Nimbo::CWebBrowserUI* BrowserNamed(const Nimbo::UIChar* name);
  void ShowSupportContact();
  void SavePlacement();
  void ScheduleStatisticsPage();
  void HandleTimer(Nimbo::WPARAM id);

  std::string appKey_;
  std::wstring pagePolicy_;
  std::wstring statsUrl_;
  std::string supportQq_;
  Nimbo::CWebBrowserUI* browser_ = nullptr;
  Nimbo::CWebBrowserUI* statsBrowser_ = nullptr;
  // The bounds the window had before it was maximised, kept for the next run.
  Nimbo::RECT normalBounds_{};
  bool keepNormalBounds_ = false;
  bool statsScheduled_ = false;
  std::unique_ptr<CHaoDanEventHandler> pageHandler_;
  CStatsEventHandler statsHandler_;
};

}  // namespace lumo
