// CWebBrowserEventHandler: what an application hears from a CWebBrowserUI and how it
// shapes the page's host. Each hook gets the browser first; override what you need.
// Hooks that return an HRESULT answer for the browser; their defaults are the ones of a
// handler that changes nothing (no context menu, no external object).
//
// Raised here: BeforeNavigate2, NewWindow3 (the view's navigation and new-window policy
// decisions), NavigateComplete2, DocumentComplete (load committed and finished),
// NavigateError (load failed), TitleChange (the title changed), ShowContextMenu (the
// view's context menu), Download (a download started), GetHostInfo and GetExternal
// (when the view is made and for each document). The view keeps its own progress,
// command state, UI, accelerators and addresses, and takes no drops, so the other hooks
// are never raised on this platform; each says so below. They stay for handlers written against
// the whole set.
#pragma once

#include "ui/base/win_types.h"
#include "ui/platform/automation.h"

namespace Nimbo {

class CWebBrowserUI;

// How the host wants the page shown (GetHostInfo).
struct DOCHOSTUIINFO {
  ULONG cbSize = sizeof(DOCHOSTUIINFO);
  DWORD dwFlags = 0;
  DWORD dwDoubleClick = 0;
  OLECHAR* pchHostCss = nullptr;
  OLECHAR* pchHostNS = nullptr;
};

inline constexpr DWORD DOCHOSTUIFLAG_NO3DBORDER = 0x00000004;
inline constexpr DWORD DOCHOSTUIFLAG_NO3DOUTERBORDER = 0x00200000;

// ShowContextMenu's menu id for the page's ordinary menu.
inline constexpr DWORD CONTEXT_MENU_DEFAULT = 0;

// BeforeNavigate2's flags (VT_I4): the navigation follows the user's click or key press.
inline constexpr LONG navHyperlink = 0x40;
// NewWindow3's flags: the user asked for the window.
inline constexpr DWORD NWMF_USERINITIATED = 0x2;

class CWebBrowserEventHandler {
 public:
  CWebBrowserEventHandler() = default;
  virtual ~CWebBrowserEventHandler() = default;

  // ---- Navigation events ---------------------------------------------------------------
  // `frame` is null: no frame objects exist here. Completion and errors are the main
  // frame's; BeforeNavigate2 sees every navigation the view asks about, frames' too. URLs
  // are VT_BSTR variants. Addresses of other schemes than http(s), res, about and data are
  // never loaded: one the handler lets through goes to the desktop's link opener only
  // when the user's click led to it.

  // Setting *cancel to VARIANT_TRUE stops the navigation. `flags` is VT_I4: navHyperlink
  // when the navigation follows the user's click or key press, else 0.
  virtual void BeforeNavigate2(CWebBrowserUI* browser, IDispatch* frame, VARIANT* url,
                               VARIANT* flags, VARIANT* targetFrame, VARIANT* postData,
                               VARIANT* headers, VARIANT_BOOL* cancel);
  // `statusCode` is VT_I4 E_FAIL: the view reports no finer cause. Setting *cancel to
  // VARIANT_TRUE shows no error page.
  virtual void NavigateError(CWebBrowserUI* browser, IDispatch* frame, VARIANT* url,
                             VARIANT* targetFrame, VARIANT* statusCode, VARIANT_BOOL* cancel);
  // The new document is arriving.
  virtual void NavigateComplete2(CWebBrowserUI* browser, IDispatch* frame, VARIANT* url);
  // Never raised on this platform.
  virtual void ProgressChange(CWebBrowserUI* browser, LONG progress, LONG progressMax);
  // The page asked for a new window; `flags` has NWMF_USERINITIATED when the user asked
  // for it. Setting *cancel to VARIANT_TRUE opens nothing; otherwise the desktop's link
  // opener gets a web or launchable `url`, and only when the user asked. A dispatch stored
  // in *newWindow is released unused.
  virtual void NewWindow3(CWebBrowserUI* browser, IDispatch** newWindow, VARIANT_BOOL* cancel,
                          DWORD flags, BSTR urlContext, BSTR url);
  // Never raised on this platform.
  virtual void CommandStateChange(CWebBrowserUI* browser, LONG command, VARIANT_BOOL enabled);
  virtual void TitleChange(CWebBrowserUI* browser, BSTR title);
  // The document and its resources finished loading.
  virtual void DocumentComplete(CWebBrowserUI* browser, IDispatch* frame, VARIANT* url);

  // ---- Document host -------------------------------------------------------------------
  // Other interfaces than IDispatch are passed as IUnknown; the browser gives null.

  // S_OK: no menu; anything else: the browser's own menu. `point` is in screen pixels.
  virtual HRESULT ShowContextMenu(CWebBrowserUI* browser, DWORD menuId, POINT* point,
                                  IUnknown* commandTarget, IDispatch* objectHit);
  // Asked when the view is created and for every new document.
  virtual HRESULT GetHostInfo(CWebBrowserUI* browser, DOCHOSTUIINFO* info);
  // Never raised on this platform.
  virtual HRESULT ShowUI(CWebBrowserUI* browser, DWORD id, IUnknown* activeObject,
                         IUnknown* commandTarget, IUnknown* frame, IUnknown* documentWindow);
  // Never raised on this platform.
  virtual HRESULT HideUI(CWebBrowserUI* browser);
  // Never raised on this platform.
  virtual HRESULT UpdateUI(CWebBrowserUI* browser);
  // Never raised on this platform.
  virtual HRESULT EnableModeless(CWebBrowserUI* browser, BOOL enable);
  // Never raised on this platform.
  virtual HRESULT OnDocWindowActivate(CWebBrowserUI* browser, BOOL activate);
  // Never raised on this platform.
  virtual HRESULT OnFrameWindowActivate(CWebBrowserUI* browser, BOOL activate);
  // Never raised on this platform.
  virtual HRESULT ResizeBorder(CWebBrowserUI* browser, const RECT* border, IUnknown* window,
                               BOOL frameWindow);
  // Never raised on this platform.
  virtual HRESULT TranslateAccelerator(CWebBrowserUI* browser, MSG* message, const GUID* group,
                                       DWORD commandId);
  // Never raised on this platform.
  virtual HRESULT GetOptionKeyPath(CWebBrowserUI* browser, LPOLESTR* key, DWORD reserved);
  // Never raised on this platform.
  virtual HRESULT GetDropTarget(CWebBrowserUI* browser, IUnknown* dropTarget,
                                IUnknown** replacement);
  // S_OK with a referenced dispatch in *dispatch gives the page its window.external.
  virtual HRESULT GetExternal(CWebBrowserUI* browser, IDispatch** dispatch);
  // Never raised on this platform.
  virtual HRESULT TranslateUrl(CWebBrowserUI* browser, DWORD flags, LPOLESTR url, LPOLESTR* newUrl);
  // Never raised on this platform.
  virtual HRESULT FilterDataObject(CWebBrowserUI* browser, IUnknown* dataObject,
                                   IUnknown** replacement);
  // The page started a download; the address is in `redirect`, the rest is null or 0.
  // A success answer means the handler took it and the browser drops its own.
  virtual HRESULT Download(CWebBrowserUI* browser, IUnknown* moniker, IUnknown* bindContext,
                           DWORD bindVerb, LONG bindFlags, void* bindInfo, LPCOLESTR headers,
                           LPCOLESTR redirect, UINT codePage);
};

}  // namespace Nimbo
