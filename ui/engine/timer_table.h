// The control timers of a paint manager: each (control, id) pair a control asks for runs
// on a window timer whose id the table chooses. A stopped timer keeps its entry, and so
// its window timer id, until the control or the window lets go of it.
#pragma once

#include <vector>

#include "ui/base/win_types.h"

namespace Nimbo {

class CControlUI;

class TimerTable {
 public:
  struct Entry {
    CControlUI* control = nullptr;
    UINT id = 0;  // chosen by the control
    HWND window = nullptr;
    UINT windowTimerId = 0;  // chosen by the table
    bool stopped = false;
  };

  TimerTable() = default;
  TimerTable(const TimerTable&) = delete;
  TimerTable& operator=(const TimerTable&) = delete;

  // False when the timer already runs or the window refuses a timer.
  bool Start(HWND window, CControlUI* control, UINT id, UINT elapse);
  // False when no such timer runs.
  bool Stop(HWND window, CControlUI* control, UINT id);
  // Kills and forgets the control's timers on the window.
  void RemoveAllOf(HWND window, CControlUI* control);
  // Kills and forgets every timer on the window.
  void RemoveAll(HWND window);
  // The running timer a window timer message stands for; null when none.
  const Entry* Running(HWND window, UINT windowTimerId) const;

 private:
  std::vector<Entry> entries_;
  UINT lastWindowTimerId_ = 0x1000;
};

}  // namespace Nimbo
