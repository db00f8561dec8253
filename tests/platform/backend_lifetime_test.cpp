// The installed platform backend lives until the process ends: detached workers and the
// destructors of other statics may still reach it while exit() runs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/window_api.h"

namespace Nimbo::testing {
namespace {

constexpr int kBackendGone = 3;
constexpr uint32_t kLateStep = 10;

HeadlessBackend* exitingBackend = nullptr;
DWORD clockAtExit = 0;

// What runs late in exit(): advances the backend's clock, which reports to the platform's
// event sink, and reads it back.
void UseTheBackendLate() {
  if (exitingBackend == nullptr) return;
  exitingBackend->AdvanceClock(kLateStep);
  if (GetTickCount() != clockAtExit + kLateStep) std::_Exit(kBackendGone);
}

// Registered while this file's statics are set up, before those of the platform (the
// test's objects come first in the link), so exit() runs it after the platform's
// destructors.
const bool kLateUseRegistered = std::atexit(UseTheBackendLate) == 0;

void ExitWithTheBackendInstalled() {
  HeadlessBackend& backend = HeadlessBackend::Install();
  backend.AdvanceClock(4321);
  clockAtExit = GetTickCount();
  exitingBackend = &backend;
  std::exit(0);
}

TEST(PlatformBackendLifetime, OutlivesTheDestructorsExitRuns) {
  ASSERT_TRUE(kLateUseRegistered);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitWithTheBackendInstalled(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Nimbo::testing
