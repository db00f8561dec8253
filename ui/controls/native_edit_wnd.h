// CNativeEditWnd: what the native "Edit" overlays of the edit box and the rich edit
// share: they are made with their owner's text and settings, take the focus with the
// caret at the end, close when they lose the focus and go with their owner.
// CNativeEditWndFor is the overlay of one kind of owner, NativeEditSlot the owner's
// hold on its overlay.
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

// The overlay of an `Owner` holding it in a NativeEditSlot named editWindow_: after its
// last message it repaints the owner, clears the slot and deletes itself.
template <typename Owner>
class CNativeEditWndFor : public CNativeEditWnd {
 public:
  explicit CNativeEditWndFor(Owner* owner) : owner_(owner) {}

  void ForgetOwner() override { owner_ = nullptr; }
  void AfterLastMessage(HWND /*window*/) override {
    if (owner_ != nullptr) {
      owner_->Invalidate();
      owner_->editWindow_.Release();
    }
    delete this;
  }

 protected:
  Owner* owner_;
};

// An edit control's overlay while it is open: at most one, made on demand and dismissed
// with the control.
template <typename Window>
class NativeEditSlot {
 public:
  NativeEditSlot() = default;
  NativeEditSlot(const NativeEditSlot&) = delete;
  NativeEditSlot& operator=(const NativeEditSlot&) = delete;
  ~NativeEditSlot() { Dismiss(); }

  // Makes the overlay of `owner` and its native window; null, keeping nothing, when no
  // native window could be made.
  template <typename Owner>
  Window* Open(Owner* owner) {
    window_ = new Window(owner);
    window_->Init();
    if (window_->Handle() == nullptr) {
      delete window_;
      window_ = nullptr;
    }
    return window_;
  }
  // The owner is going away: see CNativeEditWnd::Dismiss.
  void Dismiss() {
    CNativeEditWnd::Dismiss(window_);
    window_ = nullptr;
  }
  // The overlay has deleted itself.
  void Release() { window_ = nullptr; }

  bool IsOpen() const { return window_ != nullptr; }
  Window* Get() const { return window_; }
  // The native window while open, else null.
  HWND Handle() const { return window_ != nullptr ? window_->Handle() : nullptr; }

 private:
  Window* window_ = nullptr;
};

}  // namespace Nimbo
