// CNotifyPump: routes a notification to a member function chosen from a static table of
// (notification name, control name) entries, base tables chained, or first to a
// sub-pump chosen by the notification's virtual window name.
#pragma once

#include <cstdint>

#include "ui/core/string_ptr_map.h"
#include "ui/core/ui_string.h"
#include "ui/platform/win_types.h"
#include "ui/window/ui_event.h"

namespace Nimbo {

class CNotifyPump;

// Handler signatures of a table entry.
inline constexpr uint32_t kNotifyEnd = 0;     // ends a table's entries
inline constexpr uint32_t kNotifyParams = 1;  // handler takes (wParam, lParam)
inline constexpr uint32_t kNotifyWhole = 2;   // handler takes the notification

using NotifyWholeHandler = void (CNotifyPump::*)(UINotify& notify);
using NotifyParamsHandler = void (CNotifyPump::*)(WPARAM wParam, LPARAM lParam);

struct NotifyMapEntry {
  CUIString type;
  CUIString control;  // empty: any control
  uint32_t signature = kNotifyEnd;
  NotifyWholeHandler onNotify = nullptr;
  NotifyParamsHandler onParams = nullptr;
};

struct NotifyMessageTable {
  const NotifyMessageTable* base = nullptr;
  const NotifyMapEntry* entries = nullptr;
};

// Table entries for handlers of a class derived from CNotifyPump.
template <typename T>
NotifyMapEntry NotifyEntry(const UIChar* type, const UIChar* control,
                           void (T::*handler)(UINotify&)) {
  return NotifyMapEntry{type, control, kNotifyWhole, static_cast<NotifyWholeHandler>(handler),
                        nullptr};
}
template <typename T>
NotifyMapEntry NotifyEntry(const UIChar* type, const UIChar* control,
                           void (T::*handler)(WPARAM, LPARAM)) {
  return NotifyMapEntry{type, control, kNotifyParams, nullptr,
                        static_cast<NotifyParamsHandler>(handler)};
}
inline NotifyMapEntry NotifyTableEnd() {
  return NotifyMapEntry{};
}

class CNotifyPump {
 public:
  CNotifyPump() = default;
  virtual ~CNotifyPump() = default;
  CNotifyPump(const CNotifyPump&) = delete;
  CNotifyPump& operator=(const CNotifyPump&) = delete;

  // The class's table; the pump's own has no entries.
  virtual const NotifyMessageTable* MessageTable() const;

  // Sub-pumps by virtual window name; the pump does not own them.
  bool AddVirtualWnd(const UIChar* name, CNotifyPump* pump);
  bool RemoveVirtualWnd(const UIChar* name);

  // A notification with a virtual window name goes to the first sub-pump of that name
  // (ignoring case) that takes it; one without goes to this pump's tables.
  void RouteNotification(UINotify& notify);
  // Calls the matching entry's handler: one for the sender's name before one for any
  // control, the class's table before its bases. False when no entry matches.
  bool DispatchToTables(UINotify& notify);

 private:
  CStringPtrMap virtualWnds_;
};

}  // namespace Nimbo
