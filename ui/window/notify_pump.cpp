/*
 * Routes a notification either to this pump's static entry tables or, when it names a virtual
 * window, to a registered sub-pump of that name. Tables chain from a class's own table to its
 * bases through `base`, each entry list ending at a kNotifyEnd entry.
 */
#include "ui/window/notify_pump.h"

#include "ui/engine/control.h"

namespace Nimbo {

namespace {

// Scans up to the terminator. An entry with the sender's exact name returns at once; otherwise the
// last matching-type entry with an empty control name is kept as the fallback. With (click,"ok")
// and (click,"") listed, a click from "ok" takes the first entry and a click from "cancel" takes
// the second.
const NotifyMapEntry* FindEntry(const NotifyMapEntry* entries, const UINotify& notify) {
  const CUIString senderName = notify.sender ? notify.sender->GetName() : CUIString();
  const NotifyMapEntry* fallback = nullptr;
  for (const NotifyMapEntry* entry = entries; entry->signature != kNotifyEnd; ++entry) {
    if (entry->type.Compare(notify.type.Data()) != 0) continue;
    if (entry->control.Compare(senderName.Data()) == 0) return entry;
    if (entry->control.IsEmpty()) fallback = entry;
  }
  return fallback;
}

}  // namespace

const NotifyMessageTable* CNotifyPump::MessageTable() const {
  // Holds only the terminator, and its null base ends every derived chain.
  static const NotifyMapEntry entries[] = {NotifyTableEnd()};
  static const NotifyMessageTable table{nullptr, entries};
  return &table;
}

// A name already registered is refused, so the pump added first keeps it.
bool CNotifyPump::AddVirtualWnd(const UIChar* name, CNotifyPump* pump) {
  if (name == nullptr || pump == nullptr || virtualWnds_.Lookup(name, false) != nullptr)
    return false;
  return virtualWnds_.Insert(name, pump);
}

bool CNotifyPump::RemoveVirtualWnd(const UIChar* name) {
  return name != nullptr && virtualWnds_.Remove(name);
}

void CNotifyPump::RouteNotification(UINotify& notify) {
  if (notify.virtualWnd.IsEmpty()) {
    DispatchToTables(notify);
    return;
  }
  // Stops at the first same-named sub-pump whose tables take the notification. If none takes it,
  // the notification is dropped; this pump's own tables are not tried.
  for (int i = 0; i < virtualWnds_.Count(); ++i) {
    const UIChar* key = virtualWnds_.KeyAt(i);
    if (key == nullptr || notify.virtualWnd.CompareIgnoreCase(key) != 0) continue;
    auto* pump = static_cast<CNotifyPump*>(virtualWnds_.Lookup(key, false));
    if (pump != nullptr && pump->DispatchToTables(notify)) return;
  }
}

bool CNotifyPump::DispatchToTables(UINotify& notify) {
  // Derived tables come before their bases. The first table holding a match decides, and an entry
  // with an unknown signature returns false without trying the bases.
  for (const NotifyMessageTable* table = MessageTable(); table != nullptr; table = table->base) {
    const NotifyMapEntry* entry = FindEntry(table->entries, notify);
    if (entry == nullptr) continue;
    if (entry->signature == kNotifyParams) {
      entry->onParams(*this, notify.wParam, notify.lParam);
    } else if (entry->signature == kNotifyWhole) {
      entry->onNotify(*this, notify);
    } else {
      return false;
    }
    return true;
  }
  return false;
}

}  // namespace Nimbo
