// The control timers a paint manager keeps, driven by the headless clock.
#include "ui/engine/timer_table.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "tests/support/managed_window.h"

namespace Nimbo::testing {
namespace {

using Fired = std::set<std::pair<CControlUI*, UINT>>;

// Each test has its own TimerTable and two plain controls; a_ and b_ serve only as distinct keys
// and are never drawn.
class TimerTableTest : public ManagedWindowTest {
 protected:
  void SetUp() override {
    ManagedWindowTest::SetUp();
    // The hook sees each message of the window; a WM_TIMER is looked up by its wParam, so a timer
    // the table no longer holds as running records nothing even if one more message arrives.
    hook_ = [this](UINT message, WPARAM wParam, LPARAM) {
      if (message != WM_TIMER) return;
      if (const TimerTable::Entry* entry = table_.Running(window_, static_cast<UINT>(wParam)))
        fired_.insert({entry->control, entry->id});
    };
  }

  // The (control, id) pairs whose timers fire while the clock moves on.
  Fired Advance(uint32_t milliseconds) {
    // Cleared first, so each call answers only the timers that fired during this step of the
    // clock.
    fired_.clear();
    backend_->AdvanceClock(milliseconds);
    Dispatch();
    return fired_;
  }

  TimerTable table_;
  CControlUI a_;
  CControlUI b_;
  Fired fired_;
};

TEST_F(TimerTableTest, ARunningTimerDoesNotStartTwiceAndAStoppedOneRestarts) {
  EXPECT_TRUE(table_.Start(window_, &a_, 1, 10));
  EXPECT_FALSE(table_.Start(window_, &a_, 1, 10));
  // Ten milliseconds with a ten-millisecond interval fire a_'s timer; the refused second Start
  // left it running as it was.
  EXPECT_EQ(Advance(10), (Fired{{&a_, 1}}));

  EXPECT_TRUE(table_.Stop(window_, &a_, 1));
  EXPECT_FALSE(table_.Stop(window_, &a_, 1));
  EXPECT_EQ(Advance(50), Fired{});

  EXPECT_TRUE(table_.Start(window_, &a_, 1, 10));
  EXPECT_EQ(Advance(10), (Fired{{&a_, 1}}));
}

TEST_F(TimerTableTest, ControlsSharingAnIdKeepTheirOwnTimers) {
  ASSERT_TRUE(table_.Start(window_, &a_, 7, 10));
  ASSERT_TRUE(table_.Start(window_, &b_, 7, 10));
  EXPECT_EQ(Advance(10), (Fired{{&a_, 7}, {&b_, 7}}));

  // a_ and b_ share id 7, yet removing a_'s timers leaves b_'s firing.
  table_.RemoveAllOf(window_, &a_);
  EXPECT_EQ(Advance(10), (Fired{{&b_, 7}}));
  // Stop answers false, so RemoveAllOf dropped the entry rather than pausing it.
  EXPECT_FALSE(table_.Stop(window_, &a_, 7)) << "forgotten";

  table_.RemoveAll(window_);
  EXPECT_EQ(Advance(10), Fired{});
  EXPECT_FALSE(table_.Stop(window_, &b_, 7));
}

}  // namespace
}  // namespace Nimbo::testing
