// CNativeEditWnd: what the native "Edit" overlays of the edit box and the rich edit
// share: they are made with their owner's text and settings, take the focus with the
// caret at the end, close when they lose the focus and go with their owner.
#pragma once

#include "ui/engine/window_wnd.h"

namespace Nimbo {

// What a native edit window starts with.
struct NativeEditStart {
  HFONT font = nullptr;
  int maxChar = 0;
  UIChar passwordChar = 0;  // 0: the text is shown
  const UIChar* text = L"";
  bool readOnly = false;
  bool enabled = true;
};

class CNativeEditWnd : public CWindowWnd {
 public:
  const UIChar* SuperclassName() const override;
  LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The owner is going away: the window no longer reports to it.
  virtual void ForgetOwner() = 0;
  // For an owner going away: `window` forgets it and closes; the object goes with its
  // native window, or at once when it has none.
  static void Dismiss(CNativeEditWnd* window);

 protected:
  // Creates the native window at `area` of `parent` and hands it `start`; false when no
  // window could be made.
  bool CreateWith(HWND parent, DWORD style, const RECT& area, const NativeEditStart& start);
  // Shows the window without activating it and focuses it with the caret at the end; its
  // changes are the user's from now on.
  void ShowFocused();
  // Whether ShowFocused has run: the text set while starting is no change of the user's.
  bool IsInitialised() const { return initialised_; }

 private:
  bool initialised_ = false;
};

}  // namespace Nimbo
