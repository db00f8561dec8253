// CFadeButtonUI: a button that cross-fades between its normal and hot images when the
// mouse enters or leaves: the outgoing image drawn with "fade='255 − a'" under the
// incoming one with "fade='a'", a rising from 10 to 255 over the fade's frames.
#pragma once

#include "ui/controls/button.h"
#include "ui/controls/ui_animation.h"

namespace Nimbo {

class CFadeButtonUI : public CButtonUI, public CUIAnimation {
 public:
  // The fades: their timer ids, step and number of steps.
  static constexpr int kFadeInId = 8;   // normal → hot
  static constexpr int kFadeOutId = 9;  // hot → normal
  static constexpr UINT kFadeElapse = 40;
  static constexpr int kFadeFrames = 7;
  // The incoming image's alpha when a fade starts.
  static constexpr int kFirstAlpha = 10;

  CFadeButtonUI();

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // Entering starts the fade in, leaving the fade out; timers step them.
  void HandleEvent(UIEvent& event) override;
  // The two images of a running fade; otherwise as the button.
  void PaintStateImages(Canvas& dc) override;

  // The incoming image's alpha; 255 when no fade runs.
  int FadeAlpha() const { return alpha_; }
  bool IsFading() const;

  // ---- CUIAnimation -------------------------------------------------------------------

  void OnAnimationStart(int id, bool firstLoop) override;
  void OnAnimationStep(int frames, int currentFrame, int id) override;
  void OnAnimationStop(int id) override;

 private:
  // Starts the fade `id`, stopping the other one.
  void StartFade(int id);

  int alpha_ = 255;
  bool fadingIn_ = false;
};

}  // namespace Nimbo
