// CButtonUI: a label with hot, pushed, focused and disabled looks (state images, colours)
// that sends "click" when activated by the mouse or the keyboard.
#pragma once

#include "ui/controls/label.h"

namespace Nimbo {

// Bits of a button's state.
inline constexpr UINT kButtonFocused = 0x01;
inline constexpr UINT kButtonSelected = 0x02;
inline constexpr UINT kButtonDisabled = 0x04;
inline constexpr UINT kButtonHot = 0x08;
inline constexpr UINT kButtonPushed = 0x10;
inline constexpr UINT kButtonCaptured = 0x40;

class CButtonUI : public CLabelUI {
 public:
  // Single line, centred both ways.
  CButtonUI();

  // ---- CControlUI -----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // kControlFlagSetCursor while enabled, kControlFlagTabStop while keyboard-enabled.
  UINT ControlFlags() const override;
  // Sends "click", then selects the bound tab page.
  bool Activate() override;
  // Disabling clears every state bit.
  void SetEnabled(bool enabled = true) override;
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  void PaintBackgroundColor(Canvas& dc) override;
  void PaintStateImages(Canvas& dc) override;
  void PaintForegroundImage(Canvas& dc) override;
  void PaintTextLayer(Canvas& dc) override;

  // ---- Images (each setter repaints) ----------------------------------------------------

  virtual const CUIString& GetNormalImage() const;
  virtual void SetNormalImage(const UIChar* image);
  virtual const CUIString& GetHotImage() const;
  virtual void SetHotImage(const UIChar* image);
  virtual const CUIString& GetPushedImage() const;
  virtual void SetPushedImage(const UIChar* image);
  virtual const CUIString& GetFocusedImage() const;
  virtual void SetFocusedImage(const UIChar* image);
  virtual const CUIString& GetDisabledImage() const;
  virtual void SetDisabledImage(const UIChar* image);
  virtual const CUIString& GetHotForeImage() const;
  virtual void SetHotForeImage(const UIChar* image);
  virtual const CUIString& GetStateImage() const;
  // Also empties the normal image, so that the state pictures are cut again.
  virtual void SetStateImage(const UIChar* image);

  UINT GetButtonState() const { return buttonState_; }
  int GetStateCount() const { return stateCount_; }
  void SetStateCount(int count);
  int GetBindTabIndex() const { return bindTabIndex_; }
  const CUIString& GetBindTabLayoutName() const { return bindTabLayoutName_; }

 protected:
  // Cuts `strip` (`count` pictures side by side) into image descriptions; false when the
  // strip has no usable image.
  bool CutStatePictures(const CUIString& strip, int count, CUIString* normal, CUIString* hot,
                        CUIString* pushed, CUIString* disabled);
  // The text colour for the current state.
  DWORD StateTextColor() const;

  UINT buttonState_ = 0;
  DWORD hotBkColor_ = 0;
  DWORD pushedBkColor_ = 0;
  DWORD hotTextColor_ = 0;
  DWORD pushedTextColor_ = 0;
  DWORD focusedTextColor_ = 0;
  CUIString normalImage_;
  CUIString hotImage_;
  CUIString pushedImage_;
  CUIString focusedImage_;
  CUIString disabledImage_;
  CUIString hotForeImage_;
  CUIString stateImage_;
  int stateCount_ = 0;
  int bindTabIndex_ = -1;
  CUIString bindTabLayoutName_;
};

}  // namespace Nimbo
