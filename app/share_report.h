// How a share ended (a copy, a poster, a copy of several products), as the worker posts
// it with UM_COPY_DONE and as the page is told: wParam packs the kind, the outcome and
// the number of products; lParam is the item id of the card it started from (a posted
// text, see page_scripts.h), or 0.
#pragma once

#include <string>

#include "ui/base/win_types.h"

namespace lumo {

enum class ShareKind { kCopy = 0, kPoster = 1, kSelection = 2 };

// Outcome flags; 0 is a complete share.
inline constexpr unsigned kShareNoToken = 1;    // copied without the share token
inline constexpr unsigned kShareNoPicture = 2;  // a picture could not be fetched: text only
inline constexpr unsigned kShareFailed = 4;     // nothing reached the clipboard

struct ShareReport {
  ShareKind kind = ShareKind::kCopy;
  unsigned outcome = 0;
  int count = 0;    // products shared
  std::string key;  // the card's item id
};

Nimbo::WPARAM PackShareReport(const ShareReport& report);

// Posts UM_COPY_DONE with `report` to `window`; the text is freed when the post fails, or
// when the queue drops the message because the window went first.
bool PostShareReport(Nimbo::HWND window, const ShareReport& report);

// UM_COPY_DONE: the page's ShowShareResult(key, kind, outcome, count) for a report; takes
// the text (lParam) and releases it. Empty for a bare UM_COPY_DONE (lParam 0 and wParam
// 0), which shows nothing.
std::wstring OnShareDone(Nimbo::WPARAM wParam, Nimbo::LPARAM lParam);

}  // namespace lumo
