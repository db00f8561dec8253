// DelegateList: the callbacks through which application code observes a control (its
// initialisation, teardown, size changes, events and notifications).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Nimbo {

template <typename Arg>
class DelegateList {
 public:
  using Callback = std::function<bool(Arg&)>;

  DelegateList() = default;
  DelegateList(const DelegateList&) = delete;
  DelegateList& operator=(const DelegateList&) = delete;

  // Appends a callback; answers the handle that Remove takes.
  int Add(Callback callback) {
    if (entries_ == nullptr) entries_ = std::make_unique<Entries>();
    entries_->list.push_back({++entries_->lastHandle, std::move(callback)});
    return entries_->lastHandle;
  }
  // Drops the callback of `handle`; false when there is none.
  bool Remove(int handle) {
    if (entries_ == nullptr) return false;
    std::vector<Entry>& list = entries_->list;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->handle == handle) {
        list.erase(it);
        return true;
      }
    }
    return false;
  }
  void Clear() {
    if (entries_ != nullptr) entries_->list.clear();
  }
  bool IsEmpty() const { return entries_ == nullptr || entries_->list.empty(); }
  int Count() const { return entries_ == nullptr ? 0 : static_cast<int>(entries_->list.size()); }

  // Calls the callbacks in order and stops at the first that answers false; answers
  // whether every callback answered true. Callbacks may add or remove callbacks of this
  // list: the call runs over the list as it was when it began.
  bool Invoke(Arg& arg) {
    if (IsEmpty()) return true;
    std::vector<Entry> snapshot = entries_->list;
    for (Entry& entry : snapshot) {
      if (entry.callback && !entry.callback(arg)) return false;
    }
    return true;
  }

 private:
  struct Entry {
    int handle;
    Callback callback;
  };
  // Handles stay unique across Clear, so a stale one never removes a newer callback.
  struct Entries {
    std::vector<Entry> list;
    int lastHandle = 0;
  };

  // Made by the first Add: most controls are never observed, and a control carries five
  // lists, which would otherwise keep its layout fields apart.
  std::unique_ptr<Entries> entries_;
};

}  // namespace Nimbo
