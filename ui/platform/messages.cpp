// The message queue API: posting, sending, retrieval with generated WM_PAINT and
// WM_TIMER, and timers.
#include <algorithm>

#include "ui/platform/platform_internal.h"
#include "ui/platform/window_api.h"

namespace Nimbo {
namespace {

// SetTimer raises any shorter interval to this, so a timer set to 0 ms falls due 10 ms after each
// delivery rather than on every look.
constexpr uint32_t kMinimumTimerElapse = 10;
// As a filter window, this handle accepts only messages posted with no window, that is, thread
// messages (see AcceptsWindow).
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

// The window and message range of one GetMessage or PeekMessage call. A null window accepts every
// window, and min and max both 0 accept every message.
struct MessageFilter {
  HWND window;
  UINT min;
  UINT max;

  bool AcceptsWindow(HWND target) const {
    if (!window) return true;
    if (window == kThreadMessagesOnly) return target == nullptr;
    // A window filter also takes messages for that window's descendants.
    return target == window || IsChild(window, target);
  }
  bool AcceptsMessage(UINT message) const {
    // Example: min 5 and max 7 accept 5, 6 and 7, while min 0 and max 1 accept only 0 and 1; just
    // the pair 0, 0 means all.
    return (min == 0 && max == 0) || (message >= min && message <= max);
  }
  bool Accepts(const MSG& m) const { return AcceptsWindow(m.hwnd) && AcceptsMessage(m.message); }
};

// Runs the window procedure for each send that other threads have queued for this thread. A send
// to a window that is gone answers 0. The result is stored before done is set, because the sender
// returns the result as soon as it sees done, and then its queue is woken.
void AnswerIncomingSends(ThreadState& thread) {
  while (auto send = thread.queue->TakeSend()) {
    const MSG& m = send->message;
    auto record = FindWindow(m.hwnd);
    send->result = record ? CallProcedure(record, m.message, m.wParam, m.lParam) : 0;
    send->done = true;
    if (send->replyTo) send->replyTo->Wake();
  }
}

// A hidden window keeps its update area but is not offered WM_PAINT until it is visible.
bool NeedsPaint(const WindowRecord& record) {
  return record.hasUpdate && IsWindowVisible(record.handle);
}

// The first window of the calling thread that needs WM_PAINT: parents before children,
// top-level windows in z-order.
HWND FindWindowToPaint(const MessageFilter& filter) {
  const ThreadState* current = &CurrentThread();
  std::vector<HWND> pending = TopLevelWindows();
  // The vector is used as a stack, reversed so that the first top-level window is popped first.
  // Children are pushed in reverse so that the first child comes out first.
  std::reverse(pending.begin(), pending.end());
  while (!pending.empty()) {
    HWND window = pending.back();
    pending.pop_back();
    auto record = FindWindow(window);
    // A window of another thread is skipped together with its whole subtree, because its children
    // are never pushed.
    if (!record || record->thread.get() != current) continue;
    if (NeedsPaint(*record) && filter.AcceptsWindow(window)) return window;
    pending.insert(pending.end(), record->children.rbegin(), record->children.rend());
  }
  return nullptr;
}

// Picks the earliest due timer that the filter accepts, and the first in the list on a tie. lParam
// carries the timer procedure for DispatchMessageW. With remove, the next due time is counted from
// now, so missed ticks collapse into one: a 100 ms timer due at 1000 and taken at 1350 is next due
// at 1450. A peek leaves it due, so it is found again.
std::optional<MSG> TakeDueTimer(const MessageFilter& filter, bool remove, uint64_t now) {
  if (!filter.AcceptsMessage(WM_TIMER)) return std::nullopt;
  ThreadState& thread = CurrentThread();
  TimerRecord* due = nullptr;
  for (TimerRecord& timer : thread.timers) {
    if (timer.due > now || !filter.AcceptsWindow(timer.window)) continue;
    if (!due || timer.due < due->due) due = &timer;
  }
  if (!due) return std::nullopt;
  MSG message{due->window,
              WM_TIMER,
              due->id,
              reinterpret_cast<LPARAM>(due->procedure),
              static_cast<DWORD>(now),
              thread.lastMouseScreen};
  if (remove) due->due = now + due->elapse;
  return message;
}

// One look at every source; true with a message, or with WM_QUIT in *quit.
bool LookForMessage(MSG* out, const MessageFilter& filter, bool remove, bool* quit) {
  ThreadState& thread = CurrentThread();
  AnswerIncomingSends(thread);
  // Sends are answered both before and after the native poll, because the poll can hand over more
  // sends.
  Backend().PollNativeEvents();
  AnswerIncomingSends(thread);
  const uint64_t now = Backend().NowMilliseconds();
  PostDueHover(now);
  while (auto posted =
             thread.queue->TakePosted([&](const MSG& m) { return filter.Accepts(m); }, remove)) {
    const MSG& message = posted->message;
    if (message.hwnd && !IsWindow(message.hwnd)) {
      // Posted while its window was being destroyed: dropped like the window's others.
      if (remove) ReleaseDroppedMessage(message);
      // This runs even when only peeking, because a non-removing take would otherwise return this
      // same message on the next pass.
      thread.queue->Forget(message.hwnd);
      continue;
    }
    *out = message;
    // The key state recorded with the message is adopted only when the message is removed; peeking
    // leaves messageKeys alone.
    if (remove && posted->keys) thread.messageKeys = *posted->keys;
    return true;
  }
  // The quit is read only after no posted message matched, so messages posted before
  // PostQuitMessage are still delivered. Neither the window nor the range filters it.
  if (auto code = thread.queue->TakeQuit(remove)) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(*code), 0, static_cast<DWORD>(now), {}};
    *quit = true;
    return true;
  }
  // WM_PAINT is generated here, not queued, and it is never removed: it keeps coming while the
  // window's update area stays, until BeginPaint or ValidateRect clears it.
  if (filter.AcceptsMessage(WM_PAINT)) {
    if (HWND window = FindWindowToPaint(filter)) {
      *out = MSG{window, WM_PAINT, 0, 0, static_cast<DWORD>(now), thread.lastMouseScreen};
      return true;
    }
  }
  if (auto timer = TakeDueTimer(filter, remove, now)) {
    *out = *timer;
    return true;
  }
  return false;
}

// Blocks until one of the calling thread's sources may have something.
void WaitForSources(uint64_t generation) {
  ThreadState& thread = CurrentThread();
  std::optional<uint32_t> timeout;
  // The timeout runs to the nearest timer or hover deadline and is capped at 60 s. A passed
  // deadline gives 0, and no deadline waits without a limit. Example: deadline 5000, now 4200,
  // timeout 800.
  if (auto deadline = NextThreadDeadline()) {
    const uint64_t now = Backend().NowMilliseconds();
    timeout =
        static_cast<uint32_t>(*deadline > now ? std::min<uint64_t>(*deadline - now, 60000) : 0);
  }
  // When the native wait answers false, the queue's own wait is used, keyed by the generation read
  // before the last look.
  if (!Backend().WaitForNativeEvents(timeout)) thread.queue->Wait(generation, timeout);
}

// GetMessage, PeekMessage and WaitMessage: 1 with a message, 0 for WM_QUIT (when
// waiting) or nothing (when not), -1 for a bad window filter.
BOOL Retrieve(MSG* out, HWND window, UINT min, UINT max, bool remove, bool wait) {
  // Only a handle that is neither null nor the thread-only marker is checked. An unknown one sets
  // ERROR_INVALID_WINDOW_HANDLE; GetMessage then answers -1 and PeekMessage answers 0.
  if (window && window != kThreadMessagesOnly && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return wait ? -1 : 0;
  }
  const MessageFilter filter{window, min, max};
  ThreadState& thread = CurrentThread();
  for (;;) {
    // The generation is read before looking, so anything queued during the look changes it and the
    // wait below ends at once.
    const uint64_t generation = thread.queue->Generation();
    bool quit = false;
    MSG found;
    if (LookForMessage(&found, filter, remove, &quit)) {
      if (out) *out = found;
      thread.lastMessageTime = found.time;
      // Only GetMessage (wait and remove) answers 0 for WM_QUIT. PeekMessage answers 1 with
      // WM_QUIT in the MSG, and WaitMessage answers 1 and leaves the quit queued.
      return (quit && wait && remove) ? 0 : 1;
    }
    if (!wait) return 0;
    WaitForSources(generation);
  }
}

}  // namespace

// Answers the record only for a window of the calling thread. Otherwise it answers null, and the
// last error tells an unknown handle apart from another thread's window.
std::shared_ptr<WindowRecord> OwnWindow(HWND window) {
  auto record = FindWindow(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (record->thread.get() != &CurrentThread()) {
    SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
    return nullptr;
  }
  return record;
}

LRESULT CallProcedure(const std::shared_ptr<WindowRecord>& record, UINT message, WPARAM wParam,
                      LPARAM lParam) {
  WNDPROC procedure = record->procedure;
  return procedure ? procedure(record->handle, message, wParam, lParam)
                   : DefWindowProcW(record->handle, message, wParam, lParam);
}

// Input for an unknown window is dropped without an error. The calling thread's keyDown state is
// queued along with the message.
void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT screen) {
  auto record = FindWindow(window);
  if (!record) return;
  record->thread->queue->PostInput(MSG{window, message, wParam, lParam, GetTickCount(), screen},
                                   CurrentThread().keyDown);
}

// The earliest of every timer's due time and, while a window is tracked for hover, the hover
// deadline; empty when there is neither.
std::optional<uint64_t> NextThreadDeadline() {
  ThreadState& thread = CurrentThread();
  std::optional<uint64_t> deadline;
  for (const TimerRecord& timer : thread.timers) {
    if (!deadline || timer.due < *deadline) deadline = timer.due;
  }
  if (thread.tracking.window && thread.tracking.hover) {
    if (!deadline || thread.tracking.hoverDue < *deadline) deadline = thread.tracking.hoverDue;
  }
  return deadline;
}

DWORD GetLastError() {
  return CurrentThread().lastError;
}

void SetLastError(DWORD error) {
  CurrentThread().lastError = error;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG posted{window, message, wParam, lParam, GetTickCount(), {}};
  // A thread message goes to the caller's own queue without waking the event loop.
  if (!window) {
    CurrentThread().queue->Post(posted);
    return 1;
  }
  auto record = FindWindow(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  record->thread->queue->Post(posted);
  // Wakes the event loop so that a thread blocked in its native wait sees the post.
  Backend().WakeEventLoop();
  return 1;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto record = FindWindow(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  ThreadState& thread = CurrentThread();
  // A send on the same thread is a plain call to the procedure, with no queueing.
  if (record->thread.get() == &thread) return CallProcedure(record, message, wParam, lParam);

  auto send = std::make_shared<CrossThreadSend>();
  send->message = MSG{window, message, wParam, lParam, GetTickCount(), {}};
  send->replyTo = thread.queue;
  record->thread->queue->SubmitSend(send);
  Backend().WakeEventLoop();
  // While it waits for the reply, this thread keeps answering sends made to it, so two threads
  // sending to each other still progress. The receiver wakes this queue through replyTo once it is
  // done.
  while (!send->done) {
    const uint64_t generation = thread.queue->Generation();
    AnswerIncomingSends(thread);
    if (send->done) break;
    thread.queue->Wait(generation, std::nullopt);
  }
  return send->result;
}

void PostQuitMessage(int exitCode) {
  CurrentThread().queue->PostQuit(exitCode);
}

BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
  return Retrieve(message, window, filterMin, filterMax, true, true);
}

BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
  return Retrieve(message, window, filterMin, filterMax, (remove & PM_REMOVE) != 0, false);
}

BOOL WaitMessage() {
  // Looks without removing, so a message already queued returns at once. The null filter can never
  // give -1, so the answer is TRUE.
  return Retrieve(nullptr, nullptr, 0, 0, false, true) >= 0;
}

BOOL TranslateMessage(const MSG* message) {
  // Only Return, Tab, Backspace and Escape make a WM_CHAR. It goes to the front of the owning
  // queue, so it is retrieved before anything already queued.
  if (!message || message->message != WM_KEYDOWN) return 0;
  wchar_t character = 0;
  switch (static_cast<int>(message->wParam)) {
    case VK_RETURN:
      character = L'\r';
      break;
    case VK_TAB:
      character = L'\t';
      break;
    case VK_BACK:
      character = L'\b';
      break;
    case VK_ESCAPE:
      character = 0x1B;
      break;
    default:
      return 0;
  }
  auto record = FindWindow(message->hwnd);
  if (!record) return 0;
  record->thread->queue->PostToFront(MSG{message->hwnd, WM_CHAR, static_cast<WPARAM>(character),
                                         message->lParam, message->time, message->pt});
  return 1;
}

LRESULT DispatchMessageW(const MSG* message) {
  if (!message) return 0;
  // A timer with a procedure calls that procedure with the current tick instead of the window
  // procedure. Timers with none go to the window.
  if (message->message == WM_TIMER && message->lParam) {
    auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
    procedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
    return 0;
  }
  // A message for another thread's window dispatches nothing and answers 0.
  auto record = OwnWindow(message->hwnd);
  if (!record) return 0;
  return CallProcedure(record, message->message, message->wParam, message->lParam);
}

DWORD GetMessageTime() {
  return CurrentThread().lastMessageTime;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  if (window && !OwnWindow(window)) return 0;
  ThreadState& thread = CurrentThread();
  const uint32_t interval = std::max<uint32_t>(elapse, kMinimumTimerElapse);
  const uint64_t due = Backend().NowMilliseconds() + interval;
  // Setting a (window, id) pair that already exists resets its interval, due time and procedure
  // instead of adding a second timer.
  for (TimerRecord& timer : thread.timers) {
    if (timer.window == window && timer.id == id) {
      timer.elapse = interval;
      timer.due = due;
      timer.procedure = procedure;
      return window ? (id ? id : 1) : id;
    }
  }
  // For a thread timer, an id that matched no timer above is replaced by a fresh one. The id given
  // only matters when it names an existing timer.
  if (!window) id = thread.nextThreadTimerId++;
  thread.timers.push_back(TimerRecord{window, id, interval, due, procedure});
  // A window timer answers its own id, or 1 when that id is 0.
  return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  auto& timers = CurrentThread().timers;
  // Removes only the exact (window, id) pair, and only among the calling thread's timers.
  const auto removed =
      std::erase_if(timers, [&](const TimerRecord& t) { return t.window == window && t.id == id; });
  return removed > 0;
}

DWORD GetTickCount() {
  // Cut to 32 bits, so the count wraps about every 49.7 days.
  return static_cast<DWORD>(Backend().NowMilliseconds());
}

}  // namespace Nimbo
