// A window on the real X desktop whose procedure hands every message to a paint manager:
// the fixture of the desktop tests that drive controls through a managed window.
#pragma once

#include <memory>
#include <string>

#include "tests/platform/gtk/desktop_fixture.h"
#include "ui/engine/paint_manager.h"

namespace Nimbo::testing {

class ManagedDesktopTest : public DesktopTest {
 protected:
  void TearDown() override;

  // A popup window titled `title` at `bounds` (screen pixels), not yet shown, with a paint
  // manager attached; the manager has no root until the test gives it one.
  void CreateManagedWindow(const std::wstring& title, RECT bounds);

  HWND window_ = nullptr;
  std::unique_ptr<CPaintManagerUI> manager_;

 private:
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static CPaintManagerUI* current_;
};

}  // namespace Nimbo::testing
