// The message queue: order of sources, filters, quit, posting and sending across
// threads, and TranslateMessage.
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

#include "tests/platform/headless_fixture.h"
#include "ui/platform/thread_state.h"
#include "ui/platform/threads.h"

namespace Nimbo::testing {
namespace {

// Private message ids above WM_USER. kStop ends the worker test's loop.
constexpr UINT kPing = WM_USER + 1;
constexpr UINT kStop = WM_USER + 2;

class MessageQueueTest : public HeadlessTest {};

TEST_F(MessageQueueTest, PostedMessagesComeInOrderAndQuitEndsTheLoop) {
  HWND window = Create({0, 0, 100, 100});
  Dispatch();
  PostMessageW(window, kPing, 1, 10);
  PostMessageW(window, kPing, 2, 20);
  // The quit is posted between pings, yet the third ping is still returned before it.
  PostQuitMessage(7);
  PostMessageW(window, kPing, 3, 30);

  MSG message;
  std::vector<WPARAM> order;
  // GetMessageW returns 0 for WM_QUIT, which ends the loop with message holding the quit. Its
  // wParam is the exit code passed to PostQuitMessage.
  while (GetMessageW(&message, nullptr, 0, 0) > 0)
    order.push_back(message.wParam);
  EXPECT_EQ(order, (std::vector<WPARAM>{1, 2, 3}));  // WM_QUIT waits for posted messages
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 7u);
}

TEST_F(MessageQueueTest, PostFromAnotherThreadWakesABlockedGetMessage) {
  HWND window = Create({0, 0, 100, 100});
  Dispatch();
  std::thread worker([window] {
    // The pause lets the main thread block in GetMessageW before the post arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    PostMessageW(window, kPing, 42, 0);
  });
  MSG message;
  ASSERT_GT(GetMessageW(&message, nullptr, 0, 0), 0);
  worker.join();
  EXPECT_EQ(message.hwnd, window);
  EXPECT_EQ(message.message, kPing);
  EXPECT_EQ(message.wParam, 42u);
}

TEST_F(MessageQueueTest, MessagesSentFromAWorkerAreAnsweredInsideGetMessage) {
  HWND window = Create({0, 0, 100, 100});
  Handle(window, [](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == kPing) return static_cast<LRESULT>(wParam * 2);
    return std::nullopt;
  });
  Dispatch();
  std::atomic<LRESULT> answer{0};
  // The worker's SendMessageW waits until the owning thread answers, and that thread answers while
  // inside GetMessageW. The sent message is therefore never dispatched by the loop itself, and is
  // logged once with the answer 21 × 2 = 42. The kStop posted afterwards ends the loop.
  ASSERT_TRUE(StartWorkerThread([&answer, window] {
    answer = SendMessageW(window, kPing, 21, 0);
    PostMessageW(window, kStop, 0, 0);
  }));
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0 && message.message != kStop) {
    DispatchMessageW(&message);
  }
  EXPECT_EQ(answer.load(), 42);
  EXPECT_EQ(Logged(kPing).size(), 1u);
}

TEST_F(MessageQueueTest, SendMessageOnTheOwningThreadCallsTheProcedureAtOnce) {
  HWND window = Create({0, 0, 100, 100});
  Handle(window, [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == kPing) return lParam + 1;
    return std::nullopt;
  });
  // Called on the owning thread, the handler runs directly and its return value, 9 + 1, comes
  // back.
  EXPECT_EQ(SendMessageW(window, kPing, 0, 9), 10);
}

TEST_F(MessageQueueTest, PostingToAWindowThatIsGoneFails) {
  HWND window = Create({0, 0, 100, 100});
  DestroyWindow(window);
  // Posting fails and sets ERROR_INVALID_WINDOW_HANDLE, and sending yields 0.
  EXPECT_FALSE(PostMessageW(window, kPing, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(SendMessageW(window, kPing, 0, 0), 0);
}

// Messages that carry something to free, and a record of what the queue released.
class PostedReleaseTest : public MessageQueueTest {
 protected:
  // Messages of this kind have a release hook; other ids, such as kPing, do not.
  static constexpr UINT kCarry = WM_USER + 3;

  void SetUp() override {
    MessageQueueTest::SetUp();
    released_.clear();
    // The lambda captures nothing, so it records into static members. The mutex is needed because
    // a release can run on a worker thread as it ends.
    SetPostedMessageRelease(kCarry, [](UINT message, WPARAM, LPARAM lParam) {
      std::lock_guard lock(mutex_);
      released_.push_back({message, lParam});
    });
  }
  void TearDown() override {
    // Unregistering keeps later tests from recording into this fixture's statics.
    SetPostedMessageRelease(kCarry, nullptr);
    MessageQueueTest::TearDown();
  }
  static std::vector<std::pair<UINT, LPARAM>> Released() {
    std::lock_guard lock(mutex_);
    return released_;
  }

  static inline std::mutex mutex_;
  static inline std::vector<std::pair<UINT, LPARAM>> released_;
};

TEST_F(PostedReleaseTest, DestroyingTheWindowReleasesWhatItsQueuedMessagesCarry) {
  HWND window = Create({0, 0, 100, 100});
  HWND other = Create({0, 0, 100, 100});
  Dispatch();
  PostMessageW(window, kCarry, 0, 11);
  PostMessageW(window, kPing, 0, 12);  // no hook: nothing to release
  PostMessageW(other, kCarry, 0, 13);  // its window lives on
  PostMessageW(window, kCarry, 0, 14);
  DestroyWindow(window);
  // Destruction releases at once and in posting order, only for the destroyed window's kCarry
  // messages.
  EXPECT_EQ(Released(), (std::vector<std::pair<UINT, LPARAM>>{{kCarry, 11}, {kCarry, 14}}));

  // Delivered messages are the window's business, not the queue's.
  MSG message;
  // The destroyed window's messages have left the queue, so only the one for other remains.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.lParam, 13);
  // Taking a message off the queue does not release it.
  EXPECT_EQ(Released().size(), 2u);
}

// A post that found the window alive but reached the queue after the window was gone.
TEST_F(PostedReleaseTest, APostThatLosesTheRaceWithDestructionIsReleasedWhenTaken) {
  HWND window = Create({0, 0, 100, 100});
  Dispatch();
  DestroyWindow(window);
  // Posting straight to the current thread's queue puts messages for the destroyed window there
  // without PostMessageW's window check.
  CurrentThread().queue->Post(MSG{window, kCarry, 0, 21, 0, {}});
  CurrentThread().queue->Post(MSG{window, kCarry, 0, 22, 0, {}});
  MSG message;
  // Even a non-removing peek drops and releases the dead window's messages and reports nothing.
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(Released(), (std::vector<std::pair<UINT, LPARAM>>{{kCarry, 21}, {kCarry, 22}}));
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  // Each message is released only once.
  EXPECT_EQ(Released().size(), 2u);
}

TEST_F(PostedReleaseTest, AThreadEndingWithMessagesQueuedReleasesThem) {
  std::thread worker([] {
    // Thread messages posted on the worker's own queue are never read. When the thread ends, only
    // the kCarry one is released.
    PostMessageW(nullptr, kCarry, 0, 31);
    PostMessageW(nullptr, kPing, 0, 32);
  });
  worker.join();
  EXPECT_EQ(Released(), (std::vector<std::pair<UINT, LPARAM>>{{kCarry, 31}}));
}

TEST_F(MessageQueueTest, FiltersTakeOnlyMatchingMessages) {
  HWND first = Create({0, 0, 10, 10});
  HWND second = Create({20, 0, 30, 10});
  Dispatch();
  PostMessageW(first, kPing, 1, 0);
  PostMessageW(second, kStop, 2, 0);
  PostMessageW(first, WM_APP, 3, 0);

  MSG message;
  // A range filter takes kStop from behind the earlier ping and leaves the others in place.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, kStop, kStop, PM_REMOVE));
  EXPECT_EQ(message.wParam, 2u);
  // PM_NOREMOVE leaves WM_APP queued, so it is taken again below.
  ASSERT_TRUE(PeekMessageW(&message, first, WM_APP, WM_APP, PM_NOREMOVE));
  EXPECT_EQ(message.wParam, 3u);
  // A 0, 0 range means any message, so first's messages come in posting order, 1 then 3.
  ASSERT_TRUE(PeekMessageW(&message, first, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.wParam, 1u);
  ASSERT_TRUE(PeekMessageW(&message, first, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.wParam, 3u);
  EXPECT_FALSE(PeekMessageW(&message, first, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, ThreadMessagesHaveNoWindow) {
  PostMessageW(nullptr, kPing, 5, 0);
  MSG message;
  // A window filter of −1 takes only thread messages, those posted with no window.
  ASSERT_TRUE(PeekMessageW(&message, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(message.hwnd, nullptr);
  EXPECT_EQ(message.wParam, 5u);
}

TEST_F(MessageQueueTest, TranslateMessageTurnsControlKeysIntoCharacters) {
  HWND window = Create({0, 0, 100, 100});
  SetFocus(window);
  Dispatch();
  const struct {
    int key;
    WPARAM character;
  } cases[] = {{VK_RETURN, L'\r'}, {VK_TAB, L'\t'}, {VK_BACK, 8}, {VK_ESCAPE, 27}};
  for (const auto& c : cases) {
    ClearLog();
    backend_->KeyPress(c.key);
    Dispatch();
    const auto chars = Logged(WM_CHAR);
    ASSERT_EQ(chars.size(), 1u) << c.key;
    EXPECT_EQ(chars[0].wParam, c.character);
    // The character lands between its key down and key up.
    EXPECT_EQ(LoggedKinds(window), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  }
  ClearLog();
  backend_->KeyPress('A');
  Dispatch();
  EXPECT_TRUE(Logged(WM_CHAR).empty());  // printable text arrives as text input
}

TEST_F(MessageQueueTest, TypedTextArrivesAsCharactersForTheFocusWindow) {
  HWND window = Create({0, 0, 100, 100});
  SetFocus(window);
  Dispatch();
  ClearLog();
  // Each UTF-16 unit arrives as one WM_CHAR; each of these three characters fits in one unit.
  backend_->TypeText(L"连衣裙");
  Dispatch();
  std::wstring typed;
  for (const MSG& m : Logged(WM_CHAR)) {
    EXPECT_EQ(m.hwnd, window);
    typed += static_cast<wchar_t>(m.wParam);
  }
  EXPECT_EQ(typed, L"连衣裙");
}

TEST_F(MessageQueueTest, AltKeysAreSystemKeysWithTheirCharacter) {
  HWND window = Create({0, 0, 100, 100});
  SetFocus(window);
  Dispatch();
  ClearLog();
  backend_->KeyDown(VK_MENU);
  // The second argument gives the character the key produces, which arrives as WM_SYSCHAR while
  // Alt is held.
  backend_->KeyDown('F', L'f');
  Dispatch();
  const auto keys = Logged(WM_SYSKEYDOWN);
  // With Alt held, both key downs, Alt itself and F, become WM_SYSKEYDOWN.
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1].wParam, static_cast<WPARAM>('F'));
  // Bit 29 of lParam is the context code, set when Alt is down.
  EXPECT_TRUE(keys[1].lParam & (1 << 29));
  ASSERT_EQ(Logged(WM_SYSCHAR).size(), 1u);
  EXPECT_EQ(Logged(WM_SYSCHAR)[0].wParam, static_cast<WPARAM>(L'f'));
  EXPECT_LT(GetKeyState(VK_MENU), 0);
  backend_->KeyUp('F');
  backend_->KeyUp(VK_MENU);
  Dispatch();
  // Releasing Alt clears its state once the release is dispatched.
  EXPECT_EQ(GetKeyState(VK_MENU), 0);
}

}  // namespace
}  // namespace Nimbo::testing
