// DefWindowProc: the default processing the framework's windows rely on.
#include <algorithm>
#include <cwchar>

#include "ui/base/cairo_state_scope.h"
#include "ui/platform/platform_internal.h"
#include "ui/platform/window_api.h"

namespace Nimbo {
namespace {

POINT LParamPoint(LPARAM lParam) {
  return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// Maps a border hit code to the resize cursor of its axis; the caption, the client area and any
// other code get the arrow.
int SizeCursorFor(LRESULT hit) {
  switch (hit) {
    case HTLEFT:
    case HTRIGHT:
      return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
      return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      return IDC_SIZENESW;
    default:
      return IDC_ARROW;
  }
}

// A child's parent answers first, and a nonzero reply ends it. The hit code is the signed low word
// of lParam, so negative codes keep their sign. In the client area the class cursor is set, and 0
// is answered when the class has none.
LRESULT SetCursorDefault(const WindowRecord& record, WPARAM wParam, LPARAM lParam) {
  if (record.IsChild() && record.parent) {
    if (SendMessageW(record.parent, WM_SETCURSOR, wParam, lParam)) return 1;
  }
  const LRESULT hit = static_cast<int16_t>(LOWORD(lParam));
  if (hit == HTCLIENT) {
    if (!record.windowClass->cursor) return 0;
    SetCursor(record.windowClass->cursor);
    return 1;
  }
  SetCursor(LoadCursorW(nullptr, SizeCursorFor(hit)));
  return 1;
}

LRESULT SystemCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  // The mask strips the low four bits, which carry the hit code of SC_MOVE or the WMSZ_* edge of
  // SC_SIZE.
  const WPARAM command = wParam & 0xFFF0;
  switch (command) {
    case SC_CLOSE:
      SendMessageW(window, WM_CLOSE, 0, 0);
      break;
    case SC_MAXIMIZE:
      ShowWindow(window, SW_MAXIMIZE);
      break;
    case SC_MINIMIZE:
      ShowWindow(window, SW_MINIMIZE);
      break;
    case SC_RESTORE:
      ShowWindow(window, SW_RESTORE);
      break;
    case SC_MOVE:
      BeginMoveSize(window, static_cast<int>(HTCAPTION), LParamPoint(lParam));
      break;
    case SC_SIZE: {
      // The hit code is HTLEFT + edge - 1, so the WMSZ_* and HT* border constants must keep the
      // same order; values outside the WMSZ range start nothing.
      const int edge = static_cast<int>(wParam & 0xF);
      if (edge >= static_cast<int>(WMSZ_LEFT) && edge <= static_cast<int>(WMSZ_BOTTOMRIGHT))
        BeginMoveSize(window, static_cast<int>(HTLEFT) + edge - 1, LParamPoint(lParam));
      break;
    }
    default:
      break;
  }
  return 0;
}

// A press on a caption or border starts a move or a resize; the hit code picks which.
LRESULT NonClientPress(HWND window, WPARAM hit, LPARAM lParam) {
  if (static_cast<LRESULT>(hit) == HTCAPTION) {
    SendMessageW(window, WM_SYSCOMMAND, SC_MOVE | static_cast<WPARAM>(HTCAPTION), lParam);
  } else if (static_cast<LRESULT>(hit) >= HTLEFT && static_cast<LRESULT>(hit) <= HTBOTTOMRIGHT) {
    // The edge is packed into the low bits of SC_SIZE, the inverse of the mapping in
    // SystemCommand.
    SendMessageW(window, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + WMSZ_LEFT), lParam);
  }
  return 0;
}

LRESULT ForwardToParent(const WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam) {
  return (record.IsChild() && record.parent) ? SendMessageW(record.parent, message, wParam, lParam)
                                             : 0;
}

// WM_PRINT: the window draws itself into `canvas` (at its client origin) as its options
// ask; child windows follow, bottom first, each moved to its place. Windows have no
// non-client area to draw.
void PrintWindowInto(HWND window, Canvas* canvas, LPARAM options) {
  if (!canvas || ((options & PRF_CHECKVISIBLE) && !IsWindowVisible(window))) return;
  const auto dc = reinterpret_cast<WPARAM>(canvas);
  if (options & PRF_ERASEBKGND) SendMessageW(window, WM_ERASEBKGND, dc, 0);
  if ((options & PRF_CLIENT) && IsWindow(window)) SendMessageW(window, WM_PRINTCLIENT, dc, options);
  if (!(options & PRF_CHILDREN)) return;
  auto record = FindWindow(window);
  if (!record) return;
  // A reversed copy: the children are sent WM_PRINT bottom first, and the loop does not depend on
  // the child list staying unchanged while their messages run.
  const std::vector<HWND> children(record->children.rbegin(), record->children.rend());
  for (HWND child : children) {
    auto childRecord = FindWindow(child);
    if (!childRecord || !IsWindowVisible(child)) continue;
    // Each child gets its own state scope, so the translation to its place applies to that child
    // only.
    CairoStateScope state(*canvas);
    state.Translate(childRecord->rect.left, childRecord->rect.top);
    SendMessageW(child, WM_PRINT, dc, options);
  }
}

}  // namespace

LRESULT CopyTextToBuffer(const std::wstring& text, WPARAM size, LPARAM buffer) {
  auto* out = reinterpret_cast<wchar_t*>(buffer);
  if (!out || size == 0) return 0;
  // size counts the terminator: text "Hello" with size 4 writes "Hel" and answers 3; size 0 writes
  // nothing.
  const size_t count = std::min<size_t>(text.size(), size - 1);
  std::wmemcpy(out, text.data(), count);
  out[count] = L'\0';
  return static_cast<LRESULT>(count);
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto record = FindWindow(window);
  // Unknown handles get 0 for every message.
  if (!record) return 0;
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      // The creation title becomes the window text; a null name leaves the text as it is.
      if (create && create->lpszName) record->text = create->lpszName;
      return 1;
    }
    case WM_NCHITTEST: {
      RECT rect;
      GetWindowRect(window, &rect);
      // Windows have no non-client area, so every point inside the window rectangle is client and
      // every other point is nowhere.
      return PtInRect(&rect, LParamPoint(lParam)) ? HTCLIENT : HTNOWHERE;
    }
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const wchar_t*>(lParam);
      record->text = text ? text : L"";
      // Only top-level windows have a native title to update.
      if (record->role == NativeRole::TopLevel) Backend().SetNativeTitle(window, record->text);
      return 1;
    }
    case WM_GETTEXT:
      return CopyTextToBuffer(record->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(record->text.size());
    case WM_SETFONT:
      record->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(record->font);
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSCOMMAND:
      return SystemCommand(window, wParam, lParam);
    case WM_NCLBUTTONDOWN:
      return NonClientPress(window, wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
      // A double click on the caption toggles between maximized and restored.
      if (static_cast<LRESULT>(wParam) == HTCAPTION)
        SendMessageW(window, WM_SYSCOMMAND, IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      return 0;
    case WM_SETCURSOR:
      return SetCursorDefault(*record, wParam, lParam);
    case WM_MOUSEACTIVATE: {
      const LRESULT parentAnswer = ForwardToParent(*record, message, wParam, lParam);
      // A nonzero answer from the parent wins; otherwise the window is activated.
      return parentAnswer ? parentAnswer : MA_ACTIVATE;
    }
    case WM_ACTIVATE:
      // The high word is nonzero for a minimized window, which then gets no focus; deactivation
      // leaves the focus alone.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(window);
      return 0;
    case WM_NCACTIVATE:
      return 1;
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!pos) return 0;
      if (!(pos->flags & SWP_NOMOVE)) SendMessageW(window, WM_MOVE, 0, MAKELPARAM(pos->x, pos->y));
      // IsWindow is checked again because the WM_MOVE handler may have destroyed the window.
      if (!(pos->flags & SWP_NOSIZE) && IsWindow(window)) {
        const bool iconic = IsIconic(window);
        const WPARAM kind = iconic             ? SIZE_MINIMIZED
                            : IsZoomed(window) ? SIZE_MAXIMIZED
                                               : SIZE_RESTORED;
        // A minimized window reports a size of 0 by 0.
        SendMessageW(window, WM_SIZE, kind, iconic ? 0 : MAKELPARAM(pos->cx, pos->cy));
      }
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // An empty BeginPaint and EndPaint pair, for windows that draw nothing of their own.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: {
      auto* canvas = reinterpret_cast<Canvas*>(wParam);
      // With no canvas or no class background brush, the answer is 0 and nothing is erased.
      if (!canvas || !record->windowClass->background) return 0;
      const COLORREF color = BrushColor(record->windowClass->background);
      cairo_t* cr = canvas->Cairo();
      CairoStateScope state(cr);
      // SOURCE replaces every pixel, alpha included, so the background is opaque even on a
      // transparent surface.
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      // COLORREF holds red in the low byte: 0x000000FF paints pure red.
      cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                           ((color >> 16) & 0xFF) / 255.0);
      cairo_paint(cr);
      return 1;
    }
    case WM_PRINT:
      PrintWindowInto(window, reinterpret_cast<Canvas*>(wParam), lParam);
      return 0;
    case WM_RBUTTONUP: {
      POINT screen = LParamPoint(lParam);
      // WM_CONTEXTMENU carries screen coordinates, so the client point is converted first.
      ClientToScreen(window, &screen);
      SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                   MAKELPARAM(screen.x, screen.y));
      return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      // Context menus and wheel turns bubble to the parent; a top-level window answers 0.
      return ForwardToParent(*record, message, wParam, lParam);
    case WM_SYSKEYDOWN:
      // Bit 29 of lParam is the context code, set while Alt is held, so Alt+F4 closes the root
      // window of this window.
      if (static_cast<int>(wParam) == VK_F4 && (lParam & (1 << 29)))
        SendMessageW(GetAncestor(window, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    default:
      return 0;
  }
}

}  // namespace Nimbo
