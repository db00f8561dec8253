// A desktop of the test's own, for windows larger than the shared one (scripts/
// with-desktop.sh, whose screen other tests measure): Xvfb with a screen of the asked
// size and openbox, with DISPLAY pointing at it for this process and what it starts
// until the object goes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/child_process.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"

namespace lumo::e2e {

class PrivateDesktop {
 public:
  PrivateDesktop(int width, int height);
  PrivateDesktop(const PrivateDesktop&) = delete;
  PrivateDesktop& operator=(const PrivateDesktop&) = delete;

  // Empty once the desktop is up, else what failed.
  const std::string& Error() const { return error_; }
  // Adds X resources for programs started from now on ("Xft.dpi: 144"); false when
  // xrdb fails.
  bool MergeResources(const std::string& lines) const;

 private:
  // In the order they start; they end the other way round.
  test_support::TempFolder folder_;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> windowManager_;
  std::optional<test_support::ScopedEnvironmentVariable> display_;
  std::string error_;
};

}  // namespace lumo::e2e
