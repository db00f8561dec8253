// The main window's private messages: outcomes that worker threads post to it.
#pragma once

#include "ui/base/win_constants.h"
#include "ui/base/win_types.h"

namespace lumo {

// wParam: page count or 0; lParam: a page JSON text (std::string*) or 0. See page_scripts.h.
constexpr Nimbo::UINT UM_PAGE_READY = Nimbo::WM_USER + 101;
// wParam: 0; lParam: a page JSON text (std::string*) or 0.
constexpr Nimbo::UINT UM_PAGE_ITEMS = Nimbo::WM_USER + 102;
// wParam: the page number the page should retry (0: none); lParam: 0.
constexpr Nimbo::UINT UM_PAGE_ERROR = Nimbo::WM_USER + 103;
// A copy, poster or copy of several has ended, whatever its outcome. wParam: the packed
// report; lParam: the card's item id (std::string*) or 0. See share_report.h.
constexpr Nimbo::UINT UM_COPY_DONE = Nimbo::WM_USER + 104;
// The hidden statistics page has loaded. wParam, lParam: 0.
constexpr Nimbo::UINT UM_STATS_LOADED = Nimbo::WM_USER + 105;

}  // namespace lumo
