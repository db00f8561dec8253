// DelegateList: the callbacks through which application code observes a control (its
// initialisation, teardown, size changes, events and notifications).
#pragma once

#include <functional>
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
    entries_.push_back({++lastHandle_, std::move(callback)});
    return lastHandle_;
  }
  // Drops the callback of `handle`; false when there is none.
  bool Remove(int handle) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->handle == handle) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  void Clear() { entries_.clear(); }
  bool IsEmpty() const { return entries_.empty(); }
  int Count() const { return static_cast<int>(entries_.size()); }

  // Calls the callbacks in order and stops at the first that answers false; answers
  // whether every callback answered true. Callbacks may add or remove callbacks of this
  // list: the call runs over the list as it was when it began.
  bool Invoke(Arg& arg) {
    if (entries_.empty()) return true;
    std::vector<Entry> snapshot = entries_;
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

  std::vector<Entry> entries_;
  int lastHandle_ = 0;
};

}  // namespace Nimbo
