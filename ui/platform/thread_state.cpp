/*
 * Keeps a message queue per thread, plus hooks that free posted messages dropped undelivered. Each
 * queue guards its posted messages, cross-thread sends and quit code with one mutex, and every
 * change bumps a generation counter and notifies a condition variable. An owner reads Generation,
 * examines its sources, then calls Wait with that number. A process-wide list of weak queue
 * pointers lets WakeAllQueues reach every live thread, and each thread's state is created lazily
 * in thread-local storage.
 */
#include "ui/platform/thread_state.h"

#include <chrono>
#include <unordered_map>

#include "ui/base/win_constants.h"
#include "ui/platform/window_api.h"

namespace Nimbo {

namespace {

struct ReleaseHooks {
  std::mutex mutex;
  std::unordered_map<UINT, PostedMessageRelease> byMessage;
};

// Lives until the process ends: queues of threads that end during exit still drop.
ReleaseHooks& Hooks() {
  static ReleaseHooks* hooks = new ReleaseHooks;
  return *hooks;
}

}  // namespace

void SetPostedMessageRelease(UINT message, PostedMessageRelease release) {
  ReleaseHooks& hooks = Hooks();
  std::lock_guard lock(hooks.mutex);
  if (release != nullptr) {
    hooks.byMessage[message] = release;
  } else {
    hooks.byMessage.erase(message);
  }
}

// The hook is copied out and run after the lock is released, so a hook may call
// SetPostedMessageRelease without deadlocking on the non-recursive mutex.
void ReleaseDroppedMessage(const MSG& message) {
  PostedMessageRelease release = nullptr;
  {
    ReleaseHooks& hooks = Hooks();
    std::lock_guard lock(hooks.mutex);
    auto found = hooks.byMessage.find(message.message);
    if (found != hooks.byMessage.end()) release = found->second;
  }
  if (release != nullptr) release(message.message, message.wParam, message.lParam);
}

MessageQueue::~MessageQueue() {
  // Senders waiting on a thread that ends get an answer of 0.
  for (auto& send : sends_) {
    // done is set before the sender's queue is woken, so the woken sender sees it.
    send->done = true;
    if (send->replyTo) send->replyTo->Wake();
  }
  for (const QueuedMessage& queued : posted_)
    ReleaseDroppedMessage(queued.message);
}

void MessageQueue::NotifyLocked() {
  // Example: the owner reads generation 5 and finds nothing, then another thread posts and makes
  // it 6 before the owner waits; Wait(5) then returns at once.
  ++generation_;
  changed_.notify_all();
}

void MessageQueue::Post(const MSG& message) {
  std::lock_guard lock(mutex_);
  posted_.push_back(QueuedMessage{message, std::nullopt});
  NotifyLocked();
}

void MessageQueue::PostInput(const MSG& message, const KeyStates& keys) {
  std::lock_guard lock(mutex_);
  posted_.push_back(QueuedMessage{message, keys});
  NotifyLocked();
}

void MessageQueue::PostToFront(const MSG& message) {
  std::lock_guard lock(mutex_);
  posted_.push_front(QueuedMessage{message, std::nullopt});
  NotifyLocked();
}

void MessageQueue::PostQuit(int exitCode) {
  std::lock_guard lock(mutex_);
  // A later PostQuit replaces the earlier code; the quit is a flag, not an entry in posted_.
  quitCode_ = exitCode;
  NotifyLocked();
}

void MessageQueue::SubmitSend(std::shared_ptr<CrossThreadSend> send) {
  std::lock_guard lock(mutex_);
  sends_.push_back(std::move(send));
  NotifyLocked();
}

void MessageQueue::Wake() {
  std::lock_guard lock(mutex_);
  NotifyLocked();
}

std::optional<int> MessageQueue::TakeQuit(bool remove) {
  std::lock_guard lock(mutex_);
  std::optional<int> code = quitCode_;
  if (remove) quitCode_.reset();
  return code;
}

std::shared_ptr<CrossThreadSend> MessageQueue::TakeSend() {
  std::lock_guard lock(mutex_);
  if (sends_.empty()) return nullptr;
  auto send = std::move(sends_.front());
  sends_.pop_front();
  return send;
}

uint64_t MessageQueue::Generation() const {
  std::lock_guard lock(mutex_);
  return generation_;
}

void MessageQueue::Wait(uint64_t generation, std::optional<uint32_t> timeoutMs) {
  std::unique_lock lock(mutex_);
  // The predicate also absorbs spurious wakeups. On timeout Wait just returns, and the caller
  // re-examines its sources.
  auto arrived = [&] { return generation_ != generation; };
  if (timeoutMs) {
    changed_.wait_for(lock, std::chrono::milliseconds(*timeoutMs), arrived);
  } else {
    changed_.wait(lock, arrived);
  }
}

void MessageQueue::Forget(HWND window) {
  std::vector<MSG> dropped;
  {
    std::lock_guard lock(mutex_);
    std::erase_if(posted_, [&](const QueuedMessage& m) {
      if (m.message.hwnd != window) return false;
      dropped.push_back(m.message);
      return true;
    });
  }
  // Outside the lock: a hook may take locks of its own.
  for (const MSG& message : dropped)
    ReleaseDroppedMessage(message);
}

namespace {

struct QueueList {
  std::mutex mutex;
  std::vector<std::weak_ptr<MessageQueue>> queues;
};

QueueList& Queues() {
  static QueueList* list = new QueueList;
  return *list;
}

std::shared_ptr<ThreadState> NewThreadState() {
  auto state = std::make_shared<ThreadState>();
  QueueList& list = Queues();
  std::lock_guard lock(list.mutex);
  // Expired entries are pruned each time a thread creates its state.
  std::erase_if(list.queues, [](const std::weak_ptr<MessageQueue>& q) { return q.expired(); });
  list.queues.push_back(state->queue);
  return state;
}

}  // namespace

void WakeAllQueues() {
  QueueList& list = Queues();
  std::vector<std::shared_ptr<MessageQueue>> alive;
  {
    std::lock_guard lock(list.mutex);
    for (auto& weak : list.queues) {
      // Strong copies keep each queue alive through its Wake even if its thread ends meanwhile.
      // Waking outside the list lock means the list mutex and a queue mutex are never held
      // together.
      if (auto queue = weak.lock()) alive.push_back(std::move(queue));
    }
  }
  for (auto& queue : alive)
    queue->Wake();
}

std::shared_ptr<ThreadState> CurrentThreadShared() {
  // Destroyed at thread exit; the queue then ends with it unless a sender or WakeAllQueues still
  // holds it.
  thread_local std::shared_ptr<ThreadState> state = NewThreadState();
  return state;
}

ThreadState& CurrentThread() {
  // Caches the raw pointer so later calls skip copying the shared pointer; it stays valid while
  // the thread-local shared pointer above lives.
  thread_local ThreadState* state = CurrentThreadShared().get();
  return *state;
}

}  // namespace Nimbo
