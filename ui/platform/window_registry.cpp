/*
 * Keeps the process-wide tables of windows and window classes behind one mutex. Handles come from
 * a counter stepping by 4, records are keyed by handle value, and top-level handles are kept in
 * their own vector in z-order. Class names are case-folded for every lookup, and two built-in
 * classes are filed on first use. Lookups hand out shared_ptr copies, so a record stays alive for
 * a caller even after it is unregistered; the mutex guards only the tables, not the records'
 * contents.
 */
#include "ui/platform/window_registry.h"

#include <mutex>
#include <unordered_map>

#include "ui/base/canvas.h"
#include "ui/base/rect.h"
#include "ui/base/text_case.h"
#include "ui/base/win_constants.h"
#include "ui/platform/edit_control.h"
#include "ui/platform/tooltip_control.h"

namespace Nimbo {
namespace {

// topLevels must always match the top-level records in windows. RegisterWindow and
// UnregisterWindow update both under the same lock.
struct Registry {
  std::mutex mutex;
  std::unordered_map<uintptr_t, std::shared_ptr<WindowRecord>> windows;
  std::vector<HWND> topLevels;  // z-order, top first
  uintptr_t nextHandle = 0x10;
  std::unordered_map<std::wstring, std::shared_ptr<WindowClassRecord>> classes;
  ATOM nextAtom = 0xC000;
};

std::shared_ptr<WindowClassRecord> SystemClass(const wchar_t* name, WNDPROC procedure, UINT style) {
  auto record = std::make_shared<WindowClassRecord>();
  record->name = name;
  record->procedure = procedure;
  record->style = style;
  record->system = true;
  return record;
}

// Created once on first use, with thread-safe static initialisation, and never deleted, so it is
// never torn down while windows or classes remain registered.
Registry& TheRegistry() {
  static Registry* registry = [] {
    auto* created = new Registry;
    for (auto& record : {SystemClass(L"Edit", EditWindowProc, CS_DBLCLKS),
                         SystemClass(TOOLTIPS_CLASSW, TooltipWindowProc, CS_DBLCLKS)}) {
      // Built-in classes take atoms from the same counter as application classes, so no atom is
      // handed out twice.
      record->atom = created->nextAtom++;
      created->classes[FoldCase(record->name)] = record;
    }
    return created;
  }();
  return *registry;
}

}  // namespace

// An edit widget takes precedence over a host slot. A tooltip is never returned as a child widget.
NativeChild* WindowRecord::NativeChildWidget() const {
  if (edit) return edit.get();
  if (hostSlot) return hostSlot.get();
  return nullptr;
}

std::shared_ptr<WindowRecord> FindWindow(HWND window) {
  if (!window) return nullptr;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto it = registry.windows.find(reinterpret_cast<uintptr_t>(window));
  return it == registry.windows.end() ? nullptr : it->second;
}

// The handle is written into the record before filing. A new top-level window goes to the front of
// the z-order, which puts it on top.
HWND RegisterWindow(std::shared_ptr<WindowRecord> record) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  HWND handle = reinterpret_cast<HWND>(registry.nextHandle);
  registry.nextHandle += 4;
  record->handle = handle;
  if (!record->IsChild()) registry.topLevels.insert(registry.topLevels.begin(), handle);
  registry.windows.emplace(reinterpret_cast<uintptr_t>(handle), std::move(record));
  return handle;
}

// An unknown handle is ignored. Releasing the record after the lock is freed keeps a destructor
// that reaches back into the registry from blocking on the non-recursive mutex.
void UnregisterWindow(HWND window) {
  Registry& registry = TheRegistry();
  std::shared_ptr<WindowRecord> doomed;  // destroyed outside the lock
  {
    std::lock_guard lock(registry.mutex);
    auto it = registry.windows.find(reinterpret_cast<uintptr_t>(window));
    if (it == registry.windows.end()) return;
    doomed = std::move(it->second);
    registry.windows.erase(it);
    std::erase(registry.topLevels, window);
  }
}

// Returns a copy, so callers can iterate while windows are created, destroyed or restacked.
std::vector<HWND> TopLevelWindows() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.topLevels;
}

void RaiseTopLevel(HWND window, HWND insertAfter) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  RestackWindow(registry.topLevels, window, insertAfter);
}

std::shared_ptr<const WindowClassRecord> FindClass(const wchar_t* name) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto it = registry.classes.find(FoldCase(name != nullptr ? name : L""));
  return it == registry.classes.end() ? nullptr : it->second;
}

// A name that matches an existing class after case folding is refused with 0. The stored record is
// a copy with a freshly assigned atom.
ATOM AddClass(const WindowClassRecord& windowClass) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  std::wstring key = FoldCase(windowClass.name);
  if (registry.classes.count(key)) return 0;
  auto record = std::make_shared<WindowClassRecord>(windowClass);
  record->atom = registry.nextAtom++;
  registry.classes.emplace(std::move(key), record);
  return record->atom;
}

bool RemoveClass(const wchar_t* name) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto it = registry.classes.find(FoldCase(name != nullptr ? name : L""));
  // Built-in classes are marked system and can never be removed.
  if (it == registry.classes.end() || it->second->system) return false;
  registry.classes.erase(it);
  return true;
}

// Climbs while the record is a child and a parent record exists, returning the highest window
// found. Answers null for an unknown handle.
HWND TopLevelOf(HWND window) {
  auto record = FindWindow(window);
  while (record && record->IsChild() && record->parent) {
    auto parent = FindWindow(record->parent);
    if (!parent) break;
    record = parent;
  }
  return record ? record->handle : nullptr;
}

// Adds the offsets of every child ancestor and stops at the first non-child one, whose client
// origin is the reference. For example, a child at (5,5) inside a child at (10,20) gives (15,25).
RECT RectInTopLevel(const WindowRecord& record) {
  RECT rect = record.rect;
  if (!record.IsChild()) return {0, 0, WidthOf(rect), HeightOf(rect)};
  auto parent = FindWindow(record.parent);
  while (parent && parent->IsChild()) {
    rect.left += parent->rect.left;
    rect.right += parent->rect.left;
    rect.top += parent->rect.top;
    rect.bottom += parent->rect.top;
    parent = FindWindow(parent->parent);
  }
  return rect;
}

}  // namespace Nimbo
