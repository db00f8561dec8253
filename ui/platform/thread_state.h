// Per-thread state of the shared platform code: the message queue (the one part other
// threads touch, under its lock) and the input state Win32 keeps per thread: focus,
// active window, capture, key states, mouse tracking and timers.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "ui/base/win_types.h"

namespace Nimbo {

// Runs the release hook registered for `message` (SetPostedMessageRelease), if any.
void ReleaseDroppedMessage(const MSG& message);

// Which virtual keys (VK_*, mouse buttons included) are down.
using KeyStates = std::array<bool, 256>;

// A posted message; input messages carry the key states as they were when the input
// was queued, which become GetKeyState's answers once the message is retrieved.
struct QueuedMessage {
  MSG message;
  std::optional<KeyStates> keys;
};

// Runs the release hook registered for `message` (SetPostedMessageRelease), if any.
void ReleaseDroppedMessage(const MSG& message);

// A message sent from another thread, answered by the owning thread.
struct CrossThreadSend {
  MSG message;
  LRESULT result = 0;
  std::atomic<bool> done{false};
  std::shared_ptr<class MessageQueue> replyTo;
};

class MessageQueue {
 public:
  MessageQueue() = default;
  ~MessageQueue();
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  // Any thread.
  void Post(const MSG& message);
  void PostInput(const MSG& message, const KeyStates& keys);
  void PostToFront(const MSG& message);
  void PostQuit(int exitCode);
  void SubmitSend(std::shared_ptr<CrossThreadSend> send);
  // Makes a waiting owner re-examine its sources (timers, clock, replies).
  void Wake();

  // Owner thread.
  // The first posted message that `accept` takes; removed when `remove`.
  template <typename Accept>
  std::optional<QueuedMessage> TakePosted(Accept accept, bool remove);
  std::optional<int> TakeQuit(bool remove);
  std::shared_ptr<CrossThreadSend> TakeSend();
  // The wake generation; pass it to Wait so that nothing posted after reading it is
  // missed.
  uint64_t Generation() const;
  // Blocks until something arrives or `timeoutMs` passes.
  void Wait(uint64_t generation, std::optional<uint32_t> timeoutMs);
  // Drops the messages posted to `window` (a destroyed window), releasing what they
  // carry.
  void Forget(HWND window);

 private:
  void NotifyLocked();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<QueuedMessage> posted_;
  std::deque<std::shared_ptr<CrossThreadSend>> sends_;
  std::optional<int> quitCode_;
  uint64_t generation_ = 0;
};

template <typename Accept>
std::optional<QueuedMessage> MessageQueue::TakePosted(Accept accept, bool remove) {
  std::lock_guard lock(mutex_);
  for (auto it = posted_.begin(); it != posted_.end(); ++it) {
    if (!accept(it->message)) continue;
    QueuedMessage found = *it;
    if (remove) posted_.erase(it);
    return found;
  }
  return std::nullopt;
}

struct TimerRecord {
  HWND window = nullptr;
  UINT_PTR id = 0;
  uint32_t elapse = 0;
  uint64_t due = 0;
  TIMERPROC procedure = nullptr;
};

// A TrackMouseEvent request outstanding on one window.
struct MouseTracking {
  HWND window = nullptr;
  bool hover = false;
  bool leave = false;
  uint32_t hoverTime = 400;
  uint64_t hoverDue = 0;
  POINT hoverOrigin;  // screen point where the pointer came to rest
};

// The last button press, for double-click detection.
struct LastPress {
  HWND window = nullptr;
  UINT button = 0;
  uint64_t time = 0;
  POINT screen;
  bool valid = false;
};

struct ThreadState {
  std::shared_ptr<MessageQueue> queue = std::make_shared<MessageQueue>();
  std::thread::id id = std::this_thread::get_id();
  DWORD lastError = 0;
  DWORD lastMessageTime = 0;

  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  HCURSOR cursor = nullptr;
  KeyStates keyDown{};      // as the backend last reported (GetAsyncKeyState)
  KeyStates messageKeys{};  // as of the input message last retrieved (GetKeyState)

  HWND mouseWindow = nullptr;  // the window the last mouse message went to
  POINT lastMouseScreen;
  MouseTracking tracking;
  LastPress lastPress;
  HWND moveSizeWindow = nullptr;  // interactive move or resize in progress

  std::vector<TimerRecord> timers;
  UINT_PTR nextThreadTimerId = 1;
};

// Makes every thread's waiting message loop look at its sources again. Any thread.
void WakeAllQueues();

// The calling thread's state, created on first use.
ThreadState& CurrentThread();
std::shared_ptr<ThreadState> CurrentThreadShared();

}  // namespace Nimbo
