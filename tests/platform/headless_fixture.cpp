/*
 * Installs the headless backend and recording windows per test; teardown destroys them, empties
 * the queue and releases capture.
 */
#include "tests/platform/headless_fixture.h"

namespace Nimbo::testing {

void HeadlessTest::SetUp() {
  backend_ = &HeadlessBackend::Install();
  windows_.emplace(L"NimboTestWindow");
}

void HeadlessTest::TearDown() {
  windows_.reset();
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
  ReleaseCapture();
}

}  // namespace Nimbo::testing
