/*
 * Keeps one process-wide clipboard in a lazily made ClipboardState guarded by its mutex, with
 * format registration filling a name table. OpenClipboard, EmptyClipboard or SetClipboardData, and
 * CloseClipboard run in that order on one holding thread. Opening copies the published contents
 * into a pending list, and edits change only that list. Closing hands the list to the platform
 * backend, and it becomes the published contents only if the backend accepts it.
 */
#include "ui/platform/clipboard.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ui/base/text_case.h"
#include "ui/platform/platform_backend.h"
#include "ui/platform/window_api.h"

namespace Nimbo {
namespace {

// Registered formats are numbered from here up; lower nonzero numbers are taken as standard
// formats without a check.
constexpr UINT kFirstRegisteredFormat = 0xC000;

struct ClipboardState {
  std::mutex mutex;
  std::map<std::wstring, UINT> formatsByFoldedName;
  std::vector<std::wstring> formatNames;  // index = format - kFirstRegisteredFormat
  std::optional<std::thread::id> holder;
  bool changed = false;
  std::vector<ClipboardItem> contents;  // as last published
  std::vector<ClipboardItem> pending;   // while open
};

ClipboardState& State() {
  // Made on the heap and never deleted, so it is never destroyed and stays usable from code that
  // runs during static destruction.
  static ClipboardState* state = new ClipboardState;
  return *state;
}

bool HeldByThisThread(ClipboardState& state) {
  return state.holder == std::this_thread::get_id();
}

bool IsKnownFormat(ClipboardState& state, UINT format) {
  if (format >= kFirstRegisteredFormat)
    return format - kFirstRegisteredFormat < state.formatNames.size();
  return format != 0;
}

}  // namespace

UINT RegisterClipboardFormatW(const wchar_t* name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::wstring folded = FoldCase(name);
  ClipboardState& state = State();
  std::lock_guard lock(state.mutex);
  auto it = state.formatsByFoldedName.find(folded);
  if (it != state.formatsByFoldedName.end()) return it->second;
  // Numbers follow registration order: the first new name gets 0xC000, the next 0xC001; the stored
  // name keeps the letter case of its first registration.
  const UINT format = kFirstRegisteredFormat + static_cast<UINT>(state.formatNames.size());
  state.formatNames.emplace_back(name);
  state.formatsByFoldedName.emplace(std::move(folded), format);
  return format;
}

int GetClipboardFormatNameW(UINT format, wchar_t* buffer, int size) {
  ClipboardState& state = State();
  std::lock_guard lock(state.mutex);
  if (format < kFirstRegisteredFormat || !buffer || size <= 0 ||
      format - kFirstRegisteredFormat >= state.formatNames.size())
    return 0;
  const std::wstring& name = state.formatNames[format - kFirstRegisteredFormat];
  // Truncates to size - 1 characters to leave room for the terminator: a 10-character name with
  // size 4 copies 3 and answers 3.
  const int count = std::min<int>(static_cast<int>(name.size()), size - 1);
  std::copy_n(name.begin(), count, buffer);
  buffer[count] = L'\0';
  return count;
}

BOOL OpenClipboard(HWND) {
  ClipboardState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.holder && !HeldByThisThread(state)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  // A second open by the holder keeps its pending edits; only a fresh open snapshots the published
  // contents.
  if (!state.holder) {
    state.holder = std::this_thread::get_id();
    state.pending = state.contents;
    state.changed = false;
  }
  return 1;
}

BOOL EmptyClipboard() {
  ClipboardState& state = State();
  std::lock_guard lock(state.mutex);
  if (!HeldByThisThread(state)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  state.pending.clear();
  state.changed = true;
  return 1;
}

BOOL SetClipboardData(UINT format, const void* bytes, size_t size) {
  ClipboardState& state = State();
  std::lock_guard lock(state.mutex);
  if (!HeldByThisThread(state)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  if (!IsKnownFormat(state, format) || (!bytes && size > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ClipboardItem item;
  item.format = format;
  if (format >= kFirstRegisteredFormat)
    item.name = state.formatNames[format - kFirstRegisteredFormat];
  const auto* begin = static_cast<const uint8_t*>(bytes);
  item.bytes.assign(begin, begin + size);
  // At most one item per format stays pending; the newest data replaces the old.
  std::erase_if(state.pending, [format](const ClipboardItem& i) { return i.format == format; });
  state.pending.push_back(std::move(item));
  state.changed = true;
  return 1;
}

BOOL CloseClipboard() {
  ClipboardState& state = State();
  std::vector<ClipboardItem> publication;
  {
    std::lock_guard lock(state.mutex);
    if (!HeldByThisThread(state)) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return 0;
    }
    // Nothing changed: the holder is released without calling the backend.
    if (!state.changed) {
      state.holder.reset();
      return 1;
    }
    publication = state.pending;
  }
  // Published while still held, so that no other thread's changes interleave.
  const bool published = CurrentPlatformBackend().PublishClipboard(publication);
  std::lock_guard lock(state.mutex);
  // On refusal the published contents stay as they were and the pending edits are dropped.
  if (published) state.contents = std::move(publication);
  state.pending.clear();
  state.changed = false;
  state.holder.reset();
  return published ? 1 : 0;
}

void FlushClipboard() {
  CurrentPlatformBackend().StoreClipboard();
}

}  // namespace Nimbo
