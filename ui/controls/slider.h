// CSliderUI: a progress bar with a thumb the user drags. A press, a drag and the release
// map the pointer linearly onto [min, max], half a thumb kept free at both ends; the
// wheel and the arrow keys move by "step" (Home and End go to the ends, Page Up and Page
// Down a tenth of the range). "valuechanged" follows a release, a wheel step or a key
// that changed the value; while dragging, "movevaluechanged" follows each change when
// "sendmove" is set. Without thumb images the thumb is drawn as a framed box.
#pragma once

#include "ui/controls/progress.h"

namespace Nimbo {

class CSliderUI : public CProgressUI {
 public:
  // Thumb 10 × 10, step 1.
  CSliderUI();

  // ---- CControlUI -----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // kControlFlagSetCursor and kControlFlagTabStop while enabled.
  UINT ControlFlags() const override;
  void SetEnabled(bool enabled = true) override;
  void HandleEvent(UIEvent& event) override;
  // "thumbimage", "thumbhotimage", "thumbpushedimage", "thumbsize", "step", "sendmove";
  // others as CProgressUI.
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  void PaintForegroundImage(Canvas& dc) override;

  // ---- CProgressUI ----------------------------------------------------------------------

  // Up to the middle of the thumb.
  CUIRect ValueRect() const override;

  // ---- Slider ---------------------------------------------------------------------------

  int GetChangeStep() const { return step_; }
  void SetChangeStep(int step);
  CUISize GetThumbSize() const;  // scaled
  void SetThumbSize(SIZE size);
  bool IsSendMove() const { return sendMove_; }
  void SetSendMove(bool sendMove) { sendMove_ = sendMove; }
  const CUIString& GetThumbImage() const { return thumbImage_; }
  void SetThumbImage(const UIChar* image);
  const CUIString& GetThumbHotImage() const { return thumbHotImage_; }
  void SetThumbHotImage(const UIChar* image);
  const CUIString& GetThumbPushedImage() const { return thumbPushedImage_; }
  void SetThumbPushedImage(const UIChar* image);
  // kButtonHot, kButtonPushed and kButtonCaptured of button.h.
  UINT GetThumbState() const { return thumbState_; }

  // Where the thumb is drawn for the current value.
  CUIRect ThumbRect() const;
  // The value a press at `point` gives.
  int ValueAtPoint(POINT point) const;

 private:
  // Sets the value; sends `notification` when that changed it.
  void ChangeValue(int value, const UIChar* notification);
  void StepBy(int steps);
  // The free length the thumb's middle travels along.
  int TravelLength() const;

  int step_ = 1;
  CUISize thumbSize_{10, 10};
  bool sendMove_ = false;
  UINT thumbState_ = 0;
  int valueAtPress_ = 0;
  CUIString thumbImage_;
  CUIString thumbHotImage_;
  CUIString thumbPushedImage_;
};

}  // namespace Nimbo
