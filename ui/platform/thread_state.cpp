#include "ui/platform/thread_state.h"

#include <chrono>

#include "ui/platform/win_constants.h"

namespace Nimbo {

MessageQueue::~MessageQueue() {
  // Senders waiting on a thread that ends get an answer of 0.
  for (auto& send : sends_) {
    send->done = true;
    if (send->replyTo) send->replyTo->Wake();
  }
}

void MessageQueue::NotifyLocked() {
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
  auto arrived = [&] { return generation_ != generation; };
  if (timeoutMs) {
    changed_.wait_for(lock, std::chrono::milliseconds(*timeoutMs), arrived);
  } else {
    changed_.wait(lock, arrived);
  }
}

void MessageQueue::Forget(HWND window) {
  std::lock_guard lock(mutex_);
  std::erase_if(posted_, [window](const QueuedMessage& m) { return m.message.hwnd == window; });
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
      if (auto queue = weak.lock()) alive.push_back(std::move(queue));
    }
  }
  for (auto& queue : alive)
    queue->Wake();
}

std::shared_ptr<ThreadState> CurrentThreadShared() {
  thread_local std::shared_ptr<ThreadState> state = NewThreadState();
  return state;
}

ThreadState& CurrentThread() {
  thread_local ThreadState* state = CurrentThreadShared().get();
  return *state;
}

}  // namespace Nimbo
