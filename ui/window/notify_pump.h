// CNotifyPump: routes a notification to a member function chosen from a static table of
// (notification name, control name) entries, base tables chained, or first to a
// sub-pump chosen by the notification's virtual window name.
#pragma once

#include <cstdint>
#include <type_traits>

#include "ui/base/win_types.h"
#include "ui/core/string_ptr_map.h"
#include "ui/core/ui_string.h"
#include "ui/engine/ui_event.h"

namespace Nimbo {

class CNotifyPump;

// Handler signatures of a table entry.
inline constexpr uint32_t kNotifyEnd = 0;     // ends a table's entries
inline constexpr uint32_t kNotifyParams = 1;  // handler takes (wParam, lParam)
inline constexpr uint32_t kNotifyWhole = 2;   // handler takes the notification

// Handlers are reached through small functions that cast the pump back to the class the
// entry was written for.
using NotifyWholeHandler = void (*)(CNotifyPump& pump, UINotify& notify);
using NotifyParamsHandler = void (*)(CNotifyPump& pump, WPARAM wParam, LPARAM lParam);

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

template <typename Member>
struct NotifyHandlerClass;
template <typename Class, typename... Arguments>
struct NotifyHandlerClass<void (Class::*)(Arguments...)> {
  using type = Class;
};

// A table entry for a member handler of a class derived from CNotifyPump, taking either
// the notification or its (wParam, lParam).
template <auto Handler>
NotifyMapEntry NotifyEntry(const UIChar* type, const UIChar* control) {
  using Class = typename NotifyHandlerClass<decltype(Handler)>::type;
  if constexpr (std::is_invocable_v<decltype(Handler), Class&, UINotify&>) {
    return NotifyMapEntry{
        type, control, kNotifyWhole,
        [](CNotifyPump& pump, UINotify& notify) { (static_cast<Class&>(pump).*Handler)(notify); },
        nullptr};
  } else {
    return NotifyMapEntry{type, control, kNotifyParams, nullptr,
                          [](CNotifyPump& pump, WPARAM wParam, LPARAM lParam) {
                            (static_cast<Class&>(pump).*Handler)(wParam, lParam);
                          }};
  }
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
