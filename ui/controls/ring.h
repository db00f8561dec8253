// CRingUI: a busy indicator. Its ring image ("bkimage", the name compared exactly) is
// drawn stretched over the control and turned 36° further every 100 ms on timer 100,
// back to 0° after 324°. Any other spelling of the attribute is the label's plain,
// unturned background image.
#pragma once

#include "ui/controls/label.h"

namespace Nimbo {

class CRingUI : public CLabelUI {
 public:
  static constexpr UINT kRotateTimerId = 100;
  static constexpr UINT kRotateElapse = 100;
  static constexpr int kAngleStep = 36;

  CRingUI();

  // ---- CControlUI -----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // Starts turning once attached with an image.
  void InitSelf() override;
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  void PaintBackgroundImage(Canvas& dc) override;

  // ---- Ring -----------------------------------------------------------------------------

  const CUIString& GetRingImage() const { return ringImage_; }
  // Starts the timer when attached; an empty image stops it.
  void SetRingImage(const UIChar* image);
  // Degrees the image is turned now: 0, 36, … 324.
  int GetAngle() const { return angle_; }

 private:
  void StartTurning();

  CUIString ringImage_;
  int angle_ = 0;
};

}  // namespace Nimbo
