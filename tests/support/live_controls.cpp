// Linked into a test program, makes every test check that the controls it created are
// all destroyed by the time its fixture is gone, as a counting allocator checks memory.
#include <gtest/gtest.h>

#include "ui/engine/control.h"

namespace Nimbo::testing {
namespace {

class LiveControlCheck : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { atStart_ = CControlUI::LiveCount(); }
  // Runs after the fixture's destructor and counts as part of the test.
  void OnTestEnd(const ::testing::TestInfo&) override {
    EXPECT_EQ(CControlUI::LiveCount(), atStart_) << "controls left alive by the test";
  }

 private:
  int atStart_ = 0;
};

// Installed before main runs the tests; gtest owns the listener.
const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new LiveControlCheck);
  return true;
}();

}  // namespace
}  // namespace Nimbo::testing
