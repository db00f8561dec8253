/*
 * Keeps a list of control timers, each mapped to a window timer that the table numbers itself.
 * Start reuses a stopped entry for the same window, control and id, or adds one with the next
 * window timer id. Stop kills the window timer but keeps the entry. The Remove methods kill what
 * still runs and drop the entries. Running maps a window timer message back to its entry.
 */
#include "ui/engine/timer_table.h"

#include <algorithm>

#include "ui/platform/window_api.h"

namespace Nimbo {
namespace {

// Window timer ids cycle below this bound.
constexpr UINT kWindowTimerIds = 0xF0;

}  // namespace

bool TimerTable::Start(HWND window, CControlUI* control, UINT id, UINT elapse) {
  for (Entry& entry : entries_) {
    if (entry.control != control || entry.window != window || entry.id != id) continue;
    if (!entry.stopped) return false;
    if (SetTimer(window, entry.windowTimerId, elapse, nullptr) == 0) return false;
    entry.stopped = false;
    return true;
  }
  // The counter starts at 0x1000, so the first new timer gets 0x1001 % 0xF0 = 17, then 18, and so
  // on, wrapping to 0 after 239.
  lastWindowTimerId_ = (lastWindowTimerId_ + 1) % kWindowTimerIds;
  if (SetTimer(window, lastWindowTimerId_, elapse, nullptr) == 0) return false;
  entries_.push_back(Entry{control, id, window, lastWindowTimerId_, false});
  return true;
}

bool TimerTable::Stop(HWND window, CControlUI* control, UINT id) {
  for (Entry& entry : entries_) {
    if (entry.control != control || entry.window != window || entry.id != id || entry.stopped) {
      continue;
    }
    // The entry is marked stopped even when the window is already gone.
    if (IsWindow(window)) KillTimer(entry.window, entry.windowTimerId);
    entry.stopped = true;
    return true;
  }
  return false;
}

void TimerTable::RemoveAllOf(HWND window, CControlUI* control) {
  std::erase_if(entries_, [&](const Entry& entry) {
    if (entry.control != control || entry.window != window) return false;
    if (!entry.stopped && IsWindow(window)) KillTimer(entry.window, entry.windowTimerId);
    return true;
  });
}

void TimerTable::RemoveAll(HWND window) {
  std::erase_if(entries_, [&](const Entry& entry) {
    if (entry.window != window) return false;
    if (!entry.stopped && window && IsWindow(window)) KillTimer(entry.window, entry.windowTimerId);
    return true;
  });
}

const TimerTable::Entry* TimerTable::Running(HWND window, UINT windowTimerId) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return entry.window == window && entry.windowTimerId == windowTimerId && !entry.stopped;
  });
  return it == entries_.end() ? nullptr : &*it;
}

}  // namespace Nimbo
