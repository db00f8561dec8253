// The gallery's window: every control class of the factory on four pages, each live,
// with the last notification any of them sent written in the status line.
#pragma once

#include "ui/window/window_impl_base.h"

namespace nimbo_gallery {

class CGalleryWnd : public Nimbo::WindowImplBase {
 public:
  // The status line's text for a notification; empty for the ones it does not show
  // (window set-up, timers, focus moves).
  static Nimbo::CUIString DescribeNotification(const Nimbo::UINotify& notify);

  const Nimbo::UIChar* WindowClassName() const override;
  Nimbo::CUIString SkinFile() override;
  void AfterSkinLoaded() override;
  void ReceiveNotification(Nimbo::UINotify& notify) override;
  void AfterLastMessage(Nimbo::HWND window) override;

 protected:
  // Closing ends the message loop and leaves the window to main: destroyed inside the
  // loop, the window object would be gone while the loop still reads it.
  Nimbo::LRESULT HandleClose(Nimbo::UINT message, Nimbo::WPARAM wParam, Nimbo::LPARAM lParam,
                             bool& handled) override;
};

}  // namespace nimbo_gallery
